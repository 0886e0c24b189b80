#pragma once

#include "model/devices/NxBaseTerminal.h"

#include <string>
#include <utility>
#include <vector>

// Fire-alarm interface: receives the contacts of a fire-alarm panel and starts broadcast tasks
// on its channels.
class NxFAlarm : public NxBaseTerminal {
public:
    NxFAlarm() = default;
    NxFAlarm(const NxFAlarm&) = default;
    NxFAlarm& operator=(const NxFAlarm&) = default;
    ~NxFAlarm() override = default;

    std::string ver;
    // The server's channel text: entries "name#$%taskId" joined by "!!!".
    std::string broadcast;
    int shortCircuit = 0; // bit n-1 set while channel n is triggered
    int broadcastTrigger = 0;
    int stopBroadcast = 0;
    int triggerType = 0; // 1 ordinary triggering, 2 fire-alarm triggering
};

// One channel of an interface as the settings dialog edits it.
struct NxFAlarmChannel {
    std::string name;
    int taskId = 0;
};

// Splits a channel text into its entries, in order (an entry without "#$%" is a name with task
// 0; a task id that is no whole positive id, readId of core/NxStringUtil.h, reads as 0: no
// task, never some other task).
std::vector<NxFAlarmChannel> splitFAlarmChannels(const std::string& text);

// One channel change, built by the settings dialog.
struct NxFAlarmTrigger {
    int terminalId = 0;
    std::string channelName; // local 8-bit text
    int channel = 0;         // from 1
    int sourceId = 0;        // task the channel starts, 0 for none
    int triggerSwitch = 0;   // 1 when the channel is configured
    int stopPlay = 0;
};

// Reads a list answer or push body into interfaces sorted by id descending (stable). False
// when the body is not a JSON array.
bool parseFAlarmList(const std::string& body, std::vector<NxFAlarm>& out);
