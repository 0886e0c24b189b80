#include "sim/SimKinds.h"

#include <cstdlib>
#include <vector>

namespace {

const char *const EntrySep = "!!!";
const char *const FieldSep = "#$%";

// Sets channel n (from 1) of a channel text ("name#$%taskId" entries joined by "!!!"),
// adding unnamed channels before it as needed.
std::string setChannel(const std::string &text, int channel, const std::string &name, int taskId)
{
    std::vector<std::string> entries;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(EntrySep, start);
        if (end == std::string::npos)
            end = text.size();
        entries.push_back(text.substr(start, end - start));
        start = end + 3;
    }
    while (static_cast<int>(entries.size()) < channel)
        entries.push_back(std::string(FieldSep) + "0");
    entries[channel - 1] = name + FieldSep + std::to_string(taskId);
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i)
        out += (i ? EntrySep : "") + entries[i];
    return out;
}

// Fire-alarm interfaces: table "firealarm", keyed by "terminalId"; DELETE notices of type
// "FAlarm". "broadcast" holds the channel text.
class SimFireAlarms : public SimKind
{
public:
    enum { MaxChannel = 16 };

    void createTables(SimInstallation &installation) override
    {
        installation.addTable("firealarm", "terminalId", "FAlarm");
    }

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table("firealarm");
        struct Demo { int id; const char *name; const char *status; const char *shortCircuit; const char *triggerType; const char *broadcast; };
        static const Demo demo[] = {
            {5101, "Building A panel", "1", "0", "2", "Hall#$%1!!!Stairs#$%2"},
            {5102, "Building B panel", "1", "2", "1", "Gate#$%3"},
            {5103, "", "0", "0", "2", ""},
        };
        for (const Demo &d : demo) {
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(d.id);
            row["type"] = "FR";
            row["status"] = d.status;
            row["name"] = d.name;
            row["ip"] = "192.168.50." + std::to_string(d.id % 100);
            row["ver"] = "1.0.3";
            row["shortCircuit"] = d.shortCircuit;
            row["broadcast"] = d.broadcast;
            row["broadcastTrigger"] = "0";
            row["stopBroadcast"] = "0";
            row["triggerType"] = d.triggerType;
            t->insert(row);
        }
    }

    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override
    {
        SimTable &t = *installation.table("firealarm");
        if (SimInstallation::isListQuery(request, "FAlarmList", "firealarm")) {
            SimInstallation::answerList(t, reply);
            return true;
        }
        if (request.method != "POST")
            return false;
        const std::string type = request.packetType();
        if (type != "SetFRName" && type != "SetFRTrigger")
            return false;
        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return true;
        const int id = atoi(SimInstallation::text(body, "Id").c_str());
        Json::Value *row = t.find(id);
        if (!row) {
            SimInstallation::refuse(reply, "Fire-alarm interface " + std::to_string(id) + " does not exist");
            return true;
        }
        if (type == "SetFRName") {
            (*row)["name"] = SimInstallation::text(body, "Name");
            (*row)["triggerType"] = std::to_string(atoi(SimInstallation::text(body, "TriggerType").c_str()));
        } else {
            const int channel = atoi(SimInstallation::text(body, "Channel").c_str());
            if (channel < 1 || channel > MaxChannel) {
                SimInstallation::refuse(reply, "Channel " + std::to_string(channel) + " does not exist");
                return true;
            }
            const bool on = SimInstallation::text(body, "TriggerSwitch") == "1";
            const int task = on ? atoi(SimInstallation::text(body, "SourceId").c_str()) : 0;
            (*row)["broadcast"] = setChannel(SimInstallation::text(*row, "broadcast"), channel,
                                             SimInstallation::text(body, "ChannelName"), task);
        }
        reply.status = 200;
        SimInstallation::pushChange(t, *row, reply);
        return true;
    }
};

} // namespace

std::unique_ptr<SimKind> simFireAlarms()
{
    return std::make_unique<SimFireAlarms>();
}
