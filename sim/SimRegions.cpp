#include "sim/SimIdRows.h"
#include "sim/SimKinds.h"

namespace {

// Broadcast regions: table "region", keyed by "regionId"; "terminalId" holds the members.
class SimRegions : public SimKind
{
public:
    void createTables(SimInstallation &installation) override
    {
        installation.addTable("region", "regionId", "Region");
    }

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table("region");
        static const char *const demo[][3] = {
            {"1", "Teaching building", "1001 1002 1003 1004 1005"},
            {"2", "Playground", "1006 1007 1008"},
            {"4", "Library", "1003 1009"},
            {"7", "Whole campus", "1001 1002 1003 1004 1005 1006 1007 1008 1009 1010"},
        };
        for (const auto &d : demo) {
            Json::Value row(Json::objectValue);
            row["regionId"] = d[0];
            row["name"] = d[1];
            row["terminalId"] = d[2];
            t->insert(row);
        }
    }

    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override
    {
        SimTable &t = *installation.table("region");
        if (SimInstallation::isListQuery(request, "RegionList", "region")) {
            SimInstallation::answerList(t, reply);
            return true;
        }
        if (request.method != "POST" || request.packetType() != "BroadRegion")
            return false;
        simCommitIdRow(t, request, {{"Name", "name"}, {"TerminalId", "terminalId"}}, reply);
        return true;
    }
};

} // namespace

std::unique_ptr<SimKind> simRegions()
{
    return std::make_unique<SimRegions>();
}
