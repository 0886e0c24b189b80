/*
 * Reads a JSON array of rows into terminals in id order. Both the list answer and the push of
 * NxTerminalManage go through it. Rows are appended to the caller's vector, and the sort at the
 * end covers whatever that vector already held.
 */
#include "model/devices/NxTerminal.h"

#include "model/devices/NxJsonRows.h"

#include <algorithm>
#include <utility>

bool parseTerminalList(const std::string &body, std::vector<NxTerminal> &out)
{
    Json::Value rows;
    // Returns before the vector is touched, so a false result leaves it as it was.
    if (!NxJson::parseArray(body, rows))
        return false;
    NxJson::forEachIdRow(rows, "ipamp", "terminalId", [&out](const Json::Value &row, int id) {
        NxTerminal t;
        const std::string idText = NxJson::text(row, "terminalId");
        t.terminalId = id;
        t.status = NxJson::toInt(row, "status");
        t.work = NxJson::text(row, "work");
        t.name = NxJson::text(row, "name");
        // A terminal without a name is shown by its id text, for instance "1001".
        if (t.name.empty())
            t.name = idText;
        t.type = NxJson::text(row, "type");
        t.exten = NxJson::text(row, "exten");
        t.ver = NxJson::text(row, "ver");
        t.ip = NxJson::text(row, "ip");
        t.broVol = NxJson::volume(row, "broVol");
        t.broVolText = NxJson::text(row, "broVol");
        t.input = NxJson::toInt(row, "input") != 0;
        t.power = NxJson::toInt(row, "power") != 0;
        t.ampTemp = NxJson::toInt(row, "ampTemp");
        t.localTemp = NxJson::toInt(row, "localTemp");
        t.speaker = NxJson::toInt(row, "speaker");
        // The fields of the "Terminal" change come back in the rows once stored.
        const std::string defVol = NxJson::text(row, "defaultVol");
        // The presence of defaultVol decides for all four settings: a row without it leaves them
        // at the values of a new NxTerminal, even when it holds defaultPower or tcpMode.
        if (!defVol.empty()) {
            // -1: the terminal keeps its own volume.
            t.defaultVolume = NxJson::toInt(row, "defaultVol", -1, 100);
            t.defaultPower = NxJson::toInt(row, "defaultPower") != 0;
            t.defaultFlag = NxJson::toInt(row, "defaultFlag") != 0;
            t.tcpTransport = NxJson::toInt(row, "tcpMode");
        }
        out.push_back(std::move(t));
    });
    // Servers send the rows in id order; a sorted list is left as it is.
    const auto byId = [](const NxTerminal &a, const NxTerminal &b) { return a.terminalId < b.terminalId; };
    // The stable sort keeps rows of equal id in received order, so the last one received stays the
    // last of them.
    if (!std::is_sorted(out.begin(), out.end(), byId))
        std::stable_sort(out.begin(), out.end(), byId);
    return true;
}
