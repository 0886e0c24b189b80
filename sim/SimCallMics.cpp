#include "sim/SimKinds.h"
#include "sim/SimTalkTerminals.h"

namespace {

// Call microphones: table "dsk52" keyed by "terminalId" (DELETE type "D52") and
// their key assignments in "d52buttoncall" (one row per key, own row ids).
class SimCallMics : public SimKind
{
public:
    void createTables(SimInstallation &installation) override
    {
        installation.addTable("dsk52", "terminalId", "D52");
        installation.addTable("d52buttoncall", "id", "");
    }

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *mics = installation.table("dsk52");
        static const char *const names[] = {"Front desk", "Guard room", "", "Nurse station"};
        for (int i = 0; i < 4; ++i) {
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(1201 + i);
            row["name"] = names[i];
            row["type"] = "DSK52";
            row["status"] = i == 3 ? "0" : "1";
            row["ver"] = "1.4.2";
            row["ip"] = "192.168.10." + std::to_string(201 + i);
            row["exten"] = "--";
            row["ppt"] = i % 2 ? "1" : "0";
            row["aec"] = "1";
            row["broVol"] = "80";
            row["capVol"] = "60";
            row["bellVol"] = "70";
            row["callVol"] = "80";
            mics->insert(row);
        }
        SimTable *calls = installation.table("d52buttoncall");
        static const char *const events[][2] = {{"ButtonPopUp", "ButtonLongPress"},
                                                {"AlarmShortPress", "AlarmLongPress"},
                                                {"Alarm2ShortPress", "Alarm2LongPress"},
                                                {"BackupShortPress", "BackupLongPress"}};
        for (int k = 0; k < 4; ++k) {
            Json::Value row(Json::objectValue);
            row["startCall"] = events[k][0];
            row["stopCall"] = events[k][1];
            row["dsk61Id"] = k == 0 ? "1601" : "0";
            row["groupId"] = k == 1 ? "1" : "0";
            SimTalk::insertOwned(*calls, 1201, row);
        }
    }

    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override
    {
        SimTable &mics = *installation.table("dsk52");
        SimTable &calls = *installation.table("d52buttoncall");
        if (SimTalk::isQuery(request, "D52List")) {
            SimInstallation::answerList(mics, reply);
            return true;
        }
        if (SimTalk::isQuery(request, "D52ButtonCall")) {
            SimTalk::answerRowsOf(calls, request, reply);
            return true;
        }
        if (request.method != "POST")
            return false;
        const std::string type = request.packetType();
        if (type != "ModTalkTerminal" && type != "D52ButtonCall")
            return false;
        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return true;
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
