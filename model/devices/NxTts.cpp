/*
 * Reads a JSON array of rows into text-to-speech units, appended in received order without
 * sorting, the order their cache keeps.
 */
#include "model/devices/NxTts.h"

#include "model/devices/NxJsonRows.h"

#include <cstdlib>

bool parseTtsList(const std::string& body, std::vector<NxTts>& out)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    NxJson::forEachIdRow(rows, "tts71", "terminalId", [&out](const Json::Value& row, int id) {
        NxTts tts;
        const std::string idText = NxJson::text(row, "terminalId");
        tts.terminalId = id;
        tts.status = NxJson::toInt(row, "status");
        tts.name = NxJson::text(row, "name");
        // A unit without a name takes its id text as the name, so "12" stands in for an empty one.
        if (tts.name.empty())
            tts.name = idText;
        tts.ver = NxJson::text(row, "ver");
        tts.ip = NxJson::text(row, "ip");
        tts.type = NxJson::text(row, "type");
        tts.exten = NxJson::text(row, "exten");
        out.push_back(tts);
    });
    return true;
}
