#include "model/devices/NxFAlarm.h"

#include "model/devices/NxJsonRows.h"

#include <cstdlib>

std::vector<NxFAlarmChannel> splitFAlarmChannels(const std::string& text)
{
    static const std::string entrySep = "!!!";
    static const std::string fieldSep = "#$%";
    std::vector<NxFAlarmChannel> channels;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(entrySep, start);
        if (end == std::string::npos)
            end = text.size();
        const std::string entry = text.substr(start, end - start);
        NxFAlarmChannel channel;
        const size_t at = entry.find(fieldSep);
        channel.name = entry.substr(0, at);
        if (at != std::string::npos)
            channel.taskId = atoi(entry.c_str() + at + fieldSep.size());
        channels.push_back(channel);
        start = end + entrySep.size();
    }
    return channels;
}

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
        alarm.shortCircuit = NxJson::toInt(row, "shortCircuit");
        alarm.broadcastTrigger = NxJson::toInt(row, "broadcastTrigger");
        alarm.stopBroadcast = NxJson::toInt(row, "stopBroadcast");
        alarm.triggerType = NxJson::toInt(row, "triggerType");
        out.push_back(alarm);
    });
    sortByTerminalIdDescending(out);
    return true;
}
