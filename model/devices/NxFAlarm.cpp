/*
 * Reads what the server says about fire-alarm interfaces: parseFAlarmList turns the JSON rows into
 * records and keeps the channel text as it came, and splitFAlarmChannels takes that text apart
 * when the single channels are needed.
 */
#include "model/devices/NxFAlarm.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxJsonRows.h"

#include <cstdint>

// Example: "Hall#$%12!!!Gate" gives Hall with task 12 and Gate with task 0.
std::vector<NxFAlarmChannel> splitFAlarmChannels(const std::string& text)
{
    static const std::string entrySep = "!!!";
    static const std::string fieldSep = "#$%";
    std::vector<NxFAlarmChannel> channels;
    size_t start = 0;
    // A closing "!!!" adds no entry, but an empty entry between two separators is kept, so later
    // channels hold their position.
    while (start < text.size()) {
        size_t end = text.find(entrySep, start);
        if (end == std::string::npos)
            end = text.size();
        const std::string entry = text.substr(start, end - start);
        NxFAlarmChannel channel;
        const size_t at = entry.find(fieldSep);
        // Without a field separator the position is npos and the whole entry becomes the name.
        channel.name = entry.substr(0, at);
        int id = 0;
        if (at != std::string::npos && readId(entry.substr(at + fieldSep.size()), id) && id > 0)
            channel.taskId = id;
        channels.push_back(channel);
        // After the last entry this lies past the end of the text, which stops the loop.
        start = end + entrySep.size();
    }
    return channels;
}

// Rows are added to what the vector already holds, and the sort then orders everything together.
bool parseFAlarmList(const std::string& body, std::vector<NxFAlarm>& out)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    NxJson::forEachIdRow(rows, "firealarm", "terminalId", [&out](const Json::Value& row, int id) {
        NxFAlarm alarm;
        const std::string idText = NxJson::text(row, "terminalId");
        alarm.terminalId = id;
        alarm.status = NxJson::toInt(row, "status");
        alarm.name = NxJson::text(row, "name");
        if (alarm.name.empty())
            alarm.name = "FAlarm_" + idText;
        alarm.type = NxJson::text(row, "type");
        alarm.ver = NxJson::text(row, "ver");
        alarm.ip = NxJson::text(row, "ip");
        // A text of channel entries, never a number.
        alarm.broadcast = NxJson::text(row, "broadcast");
        // A 32-bit mask the server may write signed or unsigned (channel 32 sets bit 31): its bits
        // as the number gives them, a value beyond 32 bits the nearer end rather than wrapped.
        const long long mask = readNumberText(NxJson::text(row, "shortCircuit"), INT32_MIN, UINT32_MAX).value;
        // Example: "2147483648" and "-2147483648" both end as the pattern with only bit 31 set,
        // which is channel 32.
        alarm.shortCircuit = static_cast<int>(static_cast<uint32_t>(mask));
        alarm.broadcastTrigger = NxJson::toInt(row, "broadcastTrigger");
        alarm.stopBroadcast = NxJson::toInt(row, "stopBroadcast");
        alarm.triggerType = NxJson::toInt(row, "triggerType");
        out.push_back(alarm);
    });
    sortByTerminalIdDescending(out);
    return true;
}
