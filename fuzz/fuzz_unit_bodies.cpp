// Bodies of the capture, fire-alarm, text-to-speech, level and broadcast-terminal messages: the
// first byte picks the reader, the rest is the body.
#include "NxFuzzQuiet.h"

#include "model/devices/NxBroadcastManage.h"
#include "model/devices/NxCap.h"
#include "model/devices/NxFAlarm.h"
#include "model/devices/NxLevelManage.h"
#include "model/devices/NxTts.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The selector read and the size - 1 below both need at least one byte.
    if (size == 0)
        return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
    case 0: {
        std::vector<NxCap> out;
        parseCapList(body, out);
        break;
    }
    case 1: {
        std::vector<NxFAlarm> out;
        // Channel texts are split only from a list that parsed, one call for each alarm row.
        if (parseFAlarmList(body, out))
            for (const NxFAlarm& a : out)
                splitFAlarmChannels(a.broadcast);
        break;
    }
    case 2: {
        std::vector<NxTts> out;
        parseTtsList(body, out);
        break;
    }
    case 3:
        NxLevelManage::parseLevelList(body);
        break;
    // Remainder 4, for example byte 9, sends the same body to the whole-list reader and to the one
    // that takes just the first record, as their rules for unreadable ids differ.
    default:
        NxBroadcastManage::parseBroadcastList(body);
        NxBroadcastManage::parseFirstBroadcast(body);
        break;
    }
    return 0;
}
