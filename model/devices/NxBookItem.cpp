#include "model/devices/NxBookItem.h"

#include "model/devices/NxJsonRows.h"

bool parseBookRows(const std::string &body, const char *list, const char *itemKey, const char *typeKey,
                   std::vector<NxBookItem> &out)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    NxLeftOutRows badOwners(list, "terminalId");
    const size_t before = out.size();
    NxJson::forEachIdRow(rows, list, itemKey, [&](const Json::Value &row, int id) {
        NxBookItem item;
        if (!NxJson::readId(row, "terminalId", item.terminalId)) {
            badOwners.add(NxJson::text(row, "terminalId"));
            return;
        }
        item.itemId = id;
        item.orderId = NxJson::toInt(row, "orderId");
        item.itemType = typeKey ? NxJson::toInt(row, typeKey) : 0;
        out.push_back(item);
    });
    // Rows of which none could be read are no book: taken as one, it would read as emptied.
    return rows.size() == 0 || out.size() > before;
}
