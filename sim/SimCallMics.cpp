#include "sim/SimKeyMics.h"
#include "sim/SimKinds.h"
#include "sim/SimTalkTerminals.h"

namespace {

// Call microphones: table "dsk52" keyed by "terminalId" (DELETE type "D52"), their key
// assignments in "d52buttoncall" (one row per key, own row ids) and fixed answers to the key
// query of some microphones in "d52buttoncallanswer".
class SimCallMics : public SimKeyMicKind
{
public:
    SimCallMics() : SimKeyMicKind("52", {"ModTalkTerminal", "D52ButtonCall"}) {}

    void fillDemo(SimInstallation &installation) override
    {
        SimTable &table = mics(installation);
        // 1201-1204 as the model tests know them; 1205-1214 add every state (also two outside
        // the known ones) and flag values beyond 0 and 1.
        struct Demo {
            const char *name;
            const char *status;
            const char *ppt;
            const char *aec;
        };
        static const Demo demo[] = {
            {"Front desk", "1", "0", "1"}, {"Guard room", "1", "1", "1"},  {"", "1", "0", "1"},
            {"Nurse station", "0", "1", "1"}, {"Ward A", "2", "-1", "2"}, {"Ward B", "3", "2", "0"},
            {"Ward C", "4", "0", "-1"},    {"Lift hall", "5", "1", "0"},  {"Pharmacy", "6", "0", "0"},
            {"Main gate", "7", "1", "1"},  {"Car park", "8", "0", "0"},   {"Stairs", "-1", "0", "0"},
            {"Store room", "1", "0", "0"}, {"Kitchen", "1", "0", "0"},
        };
        static const Volumes volumes = {"80", "60", "70", "80"};
        int id = 1201;
        for (const Demo &d : demo) {
            Json::Value row = micRow(id, d.name, d.status, "192.168.10." + std::to_string(id - 1000), "1.4.2", "--",
                                     volumes);
            row["ppt"] = d.ppt;
            row["aec"] = d.aec;
            table.insert(row);
            ++id;
        }
        // 1201: every key, the middle one calling a server microphone, the left one a group, and
        // the alarm on. 1202: the middle key a group, the left a mobile terminal, the right a
        // server microphone, the alarm off. 1205 has no rows (an empty list).
        struct Call {
            int owner;
            const char *start;
            const char *stop;
            const char *dsk61;
            const char *group;
        };
        static const Call keyRows[] = {
            {1201, "ButtonPopUp", "ButtonLongPress", "1601", "0"},
            {1201, "AlarmShortPress", "AlarmLongPress", "0", "1"},
            {1201, "Alarm2ShortPress", "Alarm2LongPress", "0", "0"},
            {1201, "BackupShortPress", "BackupLongPress", "0", "0"},
            {1202, "ButtonPopUp", "ButtonLongPress", "0", "2"},
            {1202, "AlarmShortPress", "AlarmLongPress", "1401", "0"},
            {1202, "Alarm2ShortPress", "Alarm2LongPress", "1602", "3"},
            {1202, "", "", "0", "0"},
        };
        for (const Call &c : keyRows)
            addKey(keys(installation), c.owner, c.start, c.stop, c.dsk61, c.group);
        addBrokenKeyAnswers(installation, 1213, 1214);
    }

protected:
    bool handleChange(SimTable &mics, SimTable &calls, const std::string &type, const Json::Value &body,
                      SimReply &reply) override
    {
        if (type == "ModTalkTerminal")
            return SimTalk::modTalkTerminal(mics, body, true, reply);
        return commitButtonCalls(mics, calls, body, reply);
    }

private:
    // {"Action":"Mod","AlarmCall":"start stop","ButtonCalls":[...],"Id"}: the
    // array rows and the alarm row replace the microphone's key assignments.
    static bool commitButtonCalls(SimTable &mics, SimTable &calls, const Json::Value &body, SimReply &reply)
    {
        int id = 0;
        if (!SimTalk::changedTerminal(mics, body, id, reply))
            return true;
        const Json::Value &list = body["ButtonCalls"];
        if (!list.isNull() && !list.isArray()) {
            SimInstallation::refuse(reply, "ButtonCalls is not a list");
            return true;
        }
        Json::Value rows(Json::arrayValue);
        for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i) {
            Json::Value row;
            if (!SimTalk::buttonCallRow(list[i], row)) {
                SimInstallation::refuse(reply, "Bad button call");
                return true;
            }
            rows.append(row);
        }
        if (body.isMember("AlarmCall")) {
            const std::string alarm = SimInstallation::text(body, "AlarmCall");
            const size_t blank = alarm.find(' ');
            Json::Value row(Json::objectValue);
            row["startCall"] = alarm.substr(0, blank);
            row["stopCall"] = blank == std::string::npos ? std::string() : alarm.substr(blank + 1);
            row["dsk61Id"] = "0";
            row["groupId"] = "0";
            rows.append(row);
        }
        SimTalk::replaceRowsOf(calls, id, rows);
        reply.status = 200;
        return true;
    }
};

} // namespace

std::unique_ptr<SimKind> simCallMics()
{
    return std::make_unique<SimCallMics>();
}
