#include "sim/SimIdRows.h"
#include "sim/SimKinds.h"
#include "sim/SimUnitTables.h"

#include <atomic>

namespace {

// Whether the server stores a committed region's members in the reverse order.
std::atomic<bool> g_reversed{false};

// Broadcast regions: table "region", keyed by "regionId"; "terminalId" holds the members.
class SimRegions : public SimListKind
{
public:
    SimRegions() : SimListKind("region", "regionId", "Region", "RegionList") {}

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table(tableName());
        // Members of every kind: play terminals (10xx), call microphones (12xx), LED
        // microphones (13xx), and 1099, which no terminal table holds.
        static const char *const demo[][3] = {
            {"1", "Teaching building", "1001 1002 1003 1004 1005"},
            {"2", "Playground", "1006 1007 1008"},
            {"4", "Library", "1003 1009 1201 1301"},
            {"5", "Front office", "1301 1202 1010 1201 1302 1099"},
            {"7", "Whole campus", "1001 1002 1003 1004 1005 1006 1007 1008 1009 1010"},
            {"9", "Empty", ""},
        };
        for (const auto &d : demo) {
            Json::Value row(Json::objectValue);
            row["regionId"] = d[0];
            row["name"] = d[1];
            row["terminalId"] = d[2];
            t->insert(row);
        }
    }

protected:
    bool handleChange(SimTable &t, const SimRequest &request, SimReply &reply) override
    {
        if (request.method != "POST" || request.packetType() != "BroadRegion")
            return false;
        simCommitIdRow(t, request, {{"Name", "name"}, {"TerminalId", "terminalId"}}, reply);
        if (reply.status == 200 && g_reversed.load())
            simReverseMembers(t, request, "terminalId");
        return true;
    }
};

} // namespace

std::unique_ptr<SimKind> simRegions()
{
    return std::make_unique<SimRegions>();
}

void simSetRegionMembersReversed(bool on)
{
    g_reversed.store(on);
}
