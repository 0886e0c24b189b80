#include "model/devices/NxCap.h"

#include "model/devices/NxJsonRows.h"

#include <cstdint>
#include <cstdlib>

namespace {
// Leading decimal digits as atoi reads them; a value outside the 32-bit range reads as 0, like a
// text that is no number, rather than wrapping onto some other unit's id.
int capId(const std::string& text)
{
    const long long id = std::strtoll(text.c_str(), nullptr, 10);
    return id < INT32_MIN || id > INT32_MAX ? 0 : static_cast<int>(id);
}
} // namespace

bool parseCapList(const std::string& body, std::vector<NxCap>& out)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    NxJson::forEachRow(rows, [&out](const Json::Value& row) {
        NxCap cap;
        const std::string idText = NxJson::text(row, "terminalId");
        cap.terminalId = capId(idText);
        cap.status = NxJson::toInt(row, "status");
        cap.name = NxJson::text(row, "name");
        if (cap.name.empty())
            cap.name = "Cap_" + idText;
        cap.type = NxJson::text(row, "type");
        cap.exten = NxJson::text(row, "exten");
        cap.ver = NxJson::text(row, "ver");
        cap.ip = NxJson::text(row, "ip");
        cap.capVol = NxJson::toInt(row, "capVol");
        cap.capSamplerate = NxJson::toInt(row, "capSamplerate");
        out.push_back(cap);
    });
    sortByTerminalIdDescending(out);
    return true;
}
