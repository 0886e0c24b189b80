#include "sim/SimIdRows.h"
#include "sim/SimKinds.h"
#include "sim/SimUnitTables.h"

#include <atomic>

namespace {

// Whether the server stores a committed call group's members in the reverse order.
std::atomic<bool> g_reversed{false};

// Call groups of server microphones: table "callservergroup", keyed by "groupId".
class SimMicGroups : public SimListKind
{
public:
    SimMicGroups() : SimListKind("callservergroup", "groupId", "MicGroup", "MicGroupList") {}

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table(tableName());
        // Every call-wait rule 1 to 5 and one out of range (7); members are server
        // microphones (16xx), 1699 one that the server-microphone table does not hold.
        static const char *const demo[][5] = {
            {"1", "Front desk", "1", "60", "1601 1602"},
            {"2", "Security", "5", "30", "1603 1604 1605"},
            {"3", "Night duty", "2", "45", "1604"},
            {"4", "Office", "3", "20", "1602 1699 1601"},
            {"6", "Library desk", "4", "90", "1605"},
            {"8", "Legacy", "7", "120", ""},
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
        if (reply.status == 200 && g_reversed.load())
            simReverseMembers(t, request, "terminalId");
        return true;
    }
};

} // namespace

std::unique_ptr<SimKind> simMicGroups()
{
    return std::make_unique<SimMicGroups>();
}

void simSetMicGroupMembersReversed(bool on)
{
    g_reversed.store(on);
}
