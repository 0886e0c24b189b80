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
        static const char *const names[] = {"Announcer", "", "Library voice"};
        for (int i = 0; i < 3; ++i) {
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(7103 - i);
            row["name"] = names[i];
            row["type"] = "TTS71";
            row["status"] = i == 2 ? "0" : "1";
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
