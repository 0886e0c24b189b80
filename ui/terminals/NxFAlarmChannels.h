#pragma once

#include <string>
#include <vector>

// One input channel of a fire-alarm interface as its settings dialog shows it.
struct NxFAlarmChannelText
{
    std::string name; // local 8-bit text
    int taskId = 0;   // 0: no task
};

// Reads the channel text of an interface: channels separated by "!!!" in channel order, empty
// pieces included (so an empty text is one channel). A piece that "#$%" cuts into exactly two
// parts is the name and the task id; any other piece gets the default name and the task id read
// from its first part. A task id that is no whole positive id (readId of core/NxStringUtil.h)
// reads as 0.
std::vector<NxFAlarmChannelText> nxParseFAlarmChannels(const std::string& text);

// The default name of channel n: "通道" and the number.
std::string nxDefaultChannelName(int channel);

// Whether channel n (from 1) is triggered in the alarm mask (bit n-1). The mask is 32 bits wide;
// a channel above 32 has no bit and reads as not triggered.
bool nxChannelInAlarm(int mask, int channel);
