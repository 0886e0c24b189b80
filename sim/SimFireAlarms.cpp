/*
 * Simulates the server's fire-alarm panels: it supplies their demo rows and carries out the two
 * change requests that SimUnitKind is told about. A panel is one row of text values, and its
 * broadcast channels share a single column as joined text. applyChange() edits the row it is given
 * in place and returns false once it has filled the reply with a refusal. For a trigger request it
 * passes the stored channel text through setChannel(), which takes it apart, replaces one entry
 * and joins it again.
 */
#include "sim/SimKinds.h"
#include "sim/SimUnitTables.h"

#include <cstdlib>
#include <vector>

namespace {

const char *const EntrySep = "!!!";
const char *const FieldSep = "#$%";

// Sets channel n (from 1) of a channel text ("name#$%taskId" entries joined by "!!!"),
// adding unnamed channels before it as needed.
std::string setChannel(const std::string &text, int channel, const std::string &name, int taskId)
{
    // Channel 4, name "Roof", task 7 on "Hall#$%1!!!Stairs#$%2" gives
    // "Hall#$%1!!!Stairs#$%2!!!#$%0!!!Roof#$%7": the skipped channel 3 appears with no name and
    // task 0.
    std::vector<std::string> entries;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(EntrySep, start);
        if (end == std::string::npos)
            end = text.size();
        entries.push_back(text.substr(start, end - start));
        // 3 is the length of EntrySep. After the last entry this puts start past the end of the
        // text, which ends the loop.
        start = end + 3;
    }
    while (static_cast<int>(entries.size()) < channel)
        entries.push_back(std::string(FieldSep) + "0");
    // The channel must be at least 1 here, which applyChange() checks first. The whole entry is
    // replaced, so the old name goes too.
    entries[channel - 1] = name + FieldSep + std::to_string(taskId);
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i)
        out += (i ? EntrySep : "") + entries[i];
    return out;
}

// Fire-alarm interfaces: table "firealarm", keyed by "terminalId"; DELETE notices of type
// "FAlarm". "broadcast" holds the channel text.
class SimFireAlarms : public SimUnitKind
{
public:
    // Highest channel a trigger request may name; it also bounds how far setChannel() can pad the
    // text.
    enum { MaxChannel = 16 };

    SimFireAlarms()
        : SimUnitKind("firealarm", "FAlarm", "FAlarmList", "Fire-alarm interface", {"SetFRName", "SetFRTrigger"})
    {
    }

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table(tableName());
        struct Demo { int id; const char *name; const char *status; const char *shortCircuit; const char *triggerType; const char *broadcast; };
        // The broadcast texts cover several channels, a channel with task 0 and a panel with no
        // channels.
        static const Demo demo[] = {
            {5101, "Building A panel", "1", "0", "2", "Hall#$%1!!!Stairs#$%2"},
            {5102, "Building B panel", "1", "2", "1", "Gate#$%5!!!Lobby#$%6!!!Roof#$%0"},
            {5103, "", "0", "0", "2", ""},
            // A fire-trigger panel in alarm, so the page's red fire-alarm state can be seen.
            {5100, "Car park panel", "1", "1", "2", "Ramp#$%5!!!Exit#$%0"},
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

protected:
    bool applyChange(const std::string &type, Json::Value &row, const Json::Value &body, SimReply &reply) override
    {
        if (type == "SetFRName") {
            row["name"] = SimInstallation::text(body, "Name");
            // Through atoi() the stored type is a plain number: a missing or non-numeric
            // TriggerType becomes "0".
            row["triggerType"] = std::to_string(atoi(SimInstallation::text(body, "TriggerType").c_str()));
            return true;
        }
        const int channel = atoi(SimInstallation::text(body, "Channel").c_str());
        // A missing Channel reads as 0 and is refused here as well.
        if (channel < 1 || channel > MaxChannel) {
            SimInstallation::refuse(reply, "Channel " + std::to_string(channel) + " does not exist");
            return false;
        }
        const bool on = SimInstallation::text(body, "TriggerSwitch") == "1";
        // Task 0 marks a channel that is off, so SourceId is ignored unless TriggerSwitch is "1".
        const int task = on ? atoi(SimInstallation::text(body, "SourceId").c_str()) : 0;
        row["broadcast"] = setChannel(SimInstallation::text(row, "broadcast"), channel,
                                      SimInstallation::text(body, "ChannelName"), task);
        return true;
    }
};

} // namespace

// The class is local to this file, so other files can get one only through this function.
std::unique_ptr<SimKind> simFireAlarms()
{
    return std::make_unique<SimFireAlarms>();
}
