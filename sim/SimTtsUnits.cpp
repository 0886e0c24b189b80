#include "sim/SimKinds.h"

#include <cstdlib>

namespace {

// Text-to-speech units: table "tts71", keyed by "terminalId"; DELETE notices of type "Tts".
class SimTtsUnits : public SimKind
{
public:
    void createTables(SimInstallation &installation) override
    {
        installation.addTable("tts71", "terminalId", "Tts");
    }

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table("tts71");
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

    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override
    {
        SimTable &t = *installation.table("tts71");
        if (SimInstallation::isListQuery(request, "TtsList", "tts71")) {
            SimInstallation::answerList(t, reply);
            return true;
        }
        if (request.method != "POST" || request.packetType() != "TTs71Name")
            return false;
        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return true;
        const int id = atoi(SimInstallation::text(body, "Id").c_str());
        Json::Value *row = t.find(id);
        if (!row) {
            SimInstallation::refuse(reply, "Text-to-speech unit " + std::to_string(id) + " does not exist");
            return true;
        }
        (*row)["name"] = SimInstallation::text(body, "Name");
        reply.status = 200;
        SimInstallation::pushChange(t, *row, reply);
        return true;
    }
};

} // namespace

std::unique_ptr<SimKind> simTtsUnits()
{
    return std::make_unique<SimTtsUnits>();
}
