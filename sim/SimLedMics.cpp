#include "sim/SimKeyMics.h"
#include "sim/SimKinds.h"
#include "sim/SimTalkTerminals.h"

namespace {

// LED microphones: table "dsk54" keyed by "terminalId" (DELETE type "D54"), the one key
// assignment of each in "d54buttoncall" and fixed answers to the key query of some microphones
// in "d54buttoncallanswer".
class SimLedMics : public SimKeyMicKind
{
public:
    SimLedMics() : SimKeyMicKind("54", {"ModTalkTerminal", "IpAmpSet", "ModD54Led", "D54ButtonCall"}) {}

    void fillDemo(SimInstallation &installation) override
    {
        SimTable &table = mics(installation);
        // 1301-1303 as the model tests know them; the others add every state (also two outside
        // the known ones), move modes below 2 and above 5, and colours outside the three.
        struct Demo {
            const char *name;
            const char *status;
            const char *exten;
            const char *broVol;
            const char *color;
            const char *mode;
            const char *text;
        };
        static const Demo demo[] = {
            {"Lobby display", "1", "--", "75", "224", "2", "Welcome"},
            {"", "1", "8012", "75", "28", "2", ""},
            {"", "0", "--", "75", "224", "2", ""},
            {"Exit sign", "7", "--", "40", "3", "1", "Exit left"},
            {"Corridor", "3", "--", "55", "252", "0", "Quiet please"},
            {"Hall board", "8", "--", "60", "0", "7", "Hall"},
            {"Lab door", "5", "--", "65", "28", "3", "Lab"},
            {"Reception", "4", "--", "70", "252", "4", "Reception"},
            {"Waiting room", "-1", "--", "30", "224", "5", "Please wait"},
            {"Gym", "2", "--", "90", "224", "2", "Gym"},
            {"Pool", "6", "--", "20", "224", "2", "Pool"},
            {"Canteen", "1", "--", "50", "224", "2", "Canteen"},
            {"Library", "1", "--", "50", "224", "2", "Library"},
        };
        int id = 1301;
        for (const Demo &d : demo) {
            Json::Value row = micRow(id, d.name, d.status, "192.168.10." + std::to_string(id - 1090), "2.1.0", d.exten,
                                     {d.broVol, "50", "60", "70"});
            row["work"] = "0";
            row["ledColor"] = d.color;
            row["switchMode"] = d.mode;
            row["displayTime"] = "5";
            row["ledTxt"] = d.text;
            table.insert(row);
            ++id;
        }
        // 1301 calls a server microphone, 1302 and 1304 a call group; 1305 has no row (an empty
        // list).
        static const struct {
            int owner;
            const char *dsk61;
            const char *group;
        } keyRows[] = {{1301, "1601", "0"}, {1302, "0", "2"}, {1304, "0", "4"}};
        for (const auto &k : keyRows)
            addKey(keys(installation), k.owner, "ButtonPushDown", "ButtonLongPress", k.dsk61, k.group);
        addBrokenKeyAnswers(installation, 1312, 1313);
    }

protected:
    bool handleChange(SimTable &mics, SimTable &calls, const std::string &type, const Json::Value &body,
                      SimReply &reply) override
    {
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
