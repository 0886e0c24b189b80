/*
 * Turns a JSON array of rows into capture-unit records, field by field, and leaves them in the
 * order the unit list uses.
 */
#include "model/devices/NxCap.h"

#include "model/devices/NxJsonRows.h"

#include <cstdint>
#include <cstdlib>

bool parseCapList(const std::string& body, std::vector<NxCap>& out)
{
    Json::Value rows;
    // A failed parse leaves `out` untouched. On success rows are appended, and the final sort
    // covers whatever the caller already had in it.
    if (!NxJson::parseArray(body, rows))
        return false;
    NxJson::forEachIdRow(rows, "capd53", "terminalId", [&out](const Json::Value& row, int id) {
        NxCap cap;
        const std::string idText = NxJson::text(row, "terminalId");
        cap.terminalId = id;
        cap.status = NxJson::toInt(row, "status");
        cap.name = NxJson::text(row, "name");
        // The fallback name uses the id text as received, not the parsed number: terminalId "12"
        // without a name gives "Cap_12".
        if (cap.name.empty())
            cap.name = "Cap_" + idText;
        cap.type = NxJson::text(row, "type");
        cap.exten = NxJson::text(row, "exten");
        cap.ver = NxJson::text(row, "ver");
        cap.ip = NxJson::text(row, "ip");
        cap.capVol = NxJson::volume(row, "capVol");
        cap.capSamplerate = NxJson::toInt(row, "capSamplerate");
        out.push_back(cap);
    });
    sortByTerminalIdDescending(out);
    return true;
}
