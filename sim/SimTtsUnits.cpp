#include "sim/SimKinds.h"
#include "sim/SimUnitTables.h"

namespace {

// Text-to-speech units: table "tts71", keyed by "terminalId"; DELETE notices of type "Tts".
class SimTtsUnits : public SimUnitKind
{
public:
    SimTtsUnits() : SimUnitKind("tts71", "Tts", "TtsList", "Text-to-speech unit", {"TTs71Name"}) {}

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table(tableName());
        // Every state the units report (0 off line, 1 idle, 2 begin work, 3 working, 4 end work)
        // and one they do not (7).
        struct Unit
        {
            int id;
            const char *name, *status;
        };
        static const Unit units[] = {
            {7103, "Announcer", "1"}, {7102, "", "3"},      {7101, "Library voice", "0"},
            {7104, "Gate voice", "2"}, {7105, "Hall voice", "4"}, {7106, "Spare voice", "7"},
        };
        for (int i = 0; i < 6; ++i) {
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(units[i].id);
            row["name"] = units[i].name;
            row["type"] = "TTS71";
            row["status"] = units[i].status;
            row["exten"] = "--";
            row["ver"] = "2.1.0";
            row["ip"] = "192.168.40." + std::to_string(21 + i);
            t->insert(row);
        }
    }

protected:
    bool applyChange(const std::string &, Json::Value &row, const Json::Value &body, SimReply &) override
    {
        row["name"] = SimInstallation::text(body, "Name");
        return true;
    }
};

} // namespace

std::unique_ptr<SimKind> simTtsUnits()
{
    return std::make_unique<SimTtsUnits>();
}
