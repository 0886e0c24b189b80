#include "sim/SimKinds.h"
#include "sim/SimTalkTerminals.h"

namespace {

// LED microphones: table "dsk54" keyed by "terminalId" (DELETE type "D54") and
// the one key assignment of each in "d54buttoncall".
class SimLedMics : public SimKind
{
public:
    void createTables(SimInstallation &installation) override
    {
        installation.addTable("dsk54", "terminalId", "D54");
        installation.addTable("d54buttoncall", "id", "");
    }

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *mics = installation.table("dsk54");
        static const char *const names[] = {"Lobby display", "", ""};
        static const char *const extens[] = {"--", "8012", "--"};
        for (int i = 0; i < 3; ++i) {
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(1301 + i);
            row["name"] = names[i];
            row["type"] = "DSK54";
            row["status"] = i == 2 ? "0" : "1";
            row["work"] = "0";
            row["exten"] = extens[i];
            row["ver"] = "2.1.0";
            row["ip"] = "192.168.10." + std::to_string(211 + i);
            row["broVol"] = "75";
            row["capVol"] = "50";
            row["bellVol"] = "60";
            row["callVol"] = "70";
            row["ledColor"] = i == 1 ? "28" : "224";
            row["switchMode"] = "2";
            row["displayTime"] = "5";
            row["ledTxt"] = i == 0 ? "Welcome" : "";
            mics->insert(row);
        }
        Json::Value call(Json::objectValue);
        call["startCall"] = "ButtonPushDown";
        call["stopCall"] = "ButtonLongPress";
        call["dsk61Id"] = "1601";
        call["groupId"] = "0";
        SimTalk::insertOwned(*installation.table("d54buttoncall"), 1301, call);
    }

    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override
    {
        SimTable &mics = *installation.table("dsk54");
        SimTable &calls = *installation.table("d54buttoncall");
        if (SimTalk::isQuery(request, "D54List")) {
            SimInstallation::answerList(mics, reply);
            return true;
        }
        if (SimTalk::isQuery(request, "D54ButtonCall")) {
            SimTalk::answerRowsOf(calls, request, reply);
            return true;
        }
        if (request.method != "POST")
            return false;
        const std::string type = request.packetType();
        if (type != "ModTalkTerminal" && type != "IpAmpSet" && type != "ModD54Led" && type != "D54ButtonCall")
            return false;
        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return true;
        const int id = atoi(SimInstallation::text(body, "Id").c_str());
        Json::Value *row = mics.find(id);
        // The broadcast-volume change and the talk-terminal change are shared
        // with other kinds: ids this table does not hold are theirs.
        if (!row && (type == "ModTalkTerminal" || type == "IpAmpSet"))
            return false;
        if (type == "ModTalkTerminal")
            return SimTalk::modTalkTerminal(mics, body, true, reply);
        if (!row) {
            SimInstallation::refuse(reply, "Terminal " + std::to_string(id) + " does not exist");
            return true;
        }
        if (type == "IpAmpSet")
            return setBroadcastVolume(mics, *row, body, reply);
        if (type == "ModD54Led")
            return setLed(mics, *row, body, reply);
        return setButtonCall(calls, id, body, reply);
    }

private:
    static bool setBroadcastVolume(SimTable &mics, Json::Value &row, const Json::Value &body, SimReply &reply)
    {
        int volume = 0;
        if (!SimTalk::number(SimInstallation::text(body, "BroVol"), 0, 100, volume)) {
            SimInstallation::refuse(reply, "Bad value of BroVol");
            return true;
        }
        row["broVol"] = std::to_string(volume);
        reply.status = 200;
        SimInstallation::pushChange(mics, row, reply);
        return true;
    }

    static bool setLed(SimTable &mics, Json::Value &row, const Json::Value &body, SimReply &reply)
    {
        int color = 0;
        int mode = 0;
        int time = 0;
        if (!SimTalk::number(SimInstallation::text(body, "LedColor"), 0, 255, color)
            || !SimTalk::number(SimInstallation::text(body, "SwitchMode"), 0, 5, mode)
            || !SimTalk::number(SimInstallation::text(body, "DisplayTime"), 1, 255, time)) {
            SimInstallation::refuse(reply, "Bad LED setting");
            return true;
        }
        row["ledColor"] = std::to_string(color);
        row["switchMode"] = std::to_string(mode);
        row["displayTime"] = std::to_string(time);
        row["ledTxt"] = SimInstallation::text(body, "LedTxt");
        reply.status = 200;
        SimInstallation::pushChange(mics, row, reply);
        return true;
    }

    // One flat row {Action, CallServiceGroup, Dsk61, Id, StartCall, StopCall}
    // replaces the microphone's key assignment.
    static bool setButtonCall(SimTable &calls, int id, const Json::Value &body, SimReply &reply)
    {
        Json::Value row;
        if (SimInstallation::text(body, "Action") != "Mod" || !SimTalk::buttonCallRow(body, row)) {
            SimInstallation::refuse(reply, "Bad button call");
            return true;
        }
        SimTalk::removeRowsOf(calls, id);
        SimTalk::insertOwned(calls, id, row);
        reply.status = 200;
        return true;
    }
};

} // namespace

std::unique_ptr<SimKind> simLedMics()
{
    return std::make_unique<SimLedMics>();
}
