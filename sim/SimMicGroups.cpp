#include "sim/SimIdRows.h"
#include "sim/SimKinds.h"
#include "sim/SimUnitTables.h"

namespace {

// Call groups of server microphones: table "callservergroup", keyed by "groupId".
class SimMicGroups : public SimListKind
{
public:
    SimMicGroups() : SimListKind("callservergroup", "groupId", "MicGroup", "MicGroupList") {}

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table(tableName());
        static const char *const demo[][5] = {
            {"1", "Front desk", "1", "60", "1201 1202"},
            {"2", "Security", "5", "30", "1203 1204 1205"},
            {"3", "Night duty", "2", "45", "1206"},
        };
        for (const auto &d : demo) {
            Json::Value row(Json::objectValue);
            row["groupId"] = d[0];
            row["name"] = d[1];
            row["callWaitRule"] = d[2];
            row["ringTime"] = d[3];
            row["terminalId"] = d[4];
            t->insert(row);
        }
    }

protected:
    bool handleChange(SimTable &t, const SimRequest &request, SimReply &reply) override
    {
        if (request.method != "POST" || request.packetType() != "CallService")
            return false;
        simCommitIdRow(t, request,
                       {{"Name", "name"}, {"Dsk61Id", "terminalId"}, {"CallWaitRule", "callWaitRule"},
                        {"RingTime", "ringTime"}},
                       reply);
        return true;
    }
};

} // namespace

std::unique_ptr<SimKind> simMicGroups()
{
    return std::make_unique<SimMicGroups>();
}
