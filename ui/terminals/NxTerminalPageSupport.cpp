#include "ui/terminals/NxTerminalPageSupport.h"

#include "ui/base/NxTableHelper.h"

#include <QItemSelectionModel>
#include <QTableWidget>

#include <algorithm>
#include <functional>

// Both read the selection model: the table's selectedItems() leaves out cells of hidden columns.

QList<int> nxSelectedIds(const QTableWidget* table)
{
    QList<int> ids;
    const QModelIndexList items = table->selectionModel()->selectedIndexes();
    for (int i = items.size() - 1; i >= 0; --i) {
        if (items.at(i).column() != 0)
            continue;
        const int id = NxTableHelper::itemId(table, items.at(i).row(), 0);
        if (id != -1 && !ids.contains(id))
            ids << id;
    }
    return ids;
}

QList<int> nxSelectedRowsDescending(const QTableWidget* table)
{
    QList<int> rows;
    for (const QModelIndex& item : table->selectionModel()->selectedIndexes()) {
        if (!rows.contains(item.row()))
            rows << item.row();
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

std::string nxJoinItems(const QList<std::string>& items)
{
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty())
            out += ' ';
        out += item;
    }
    return out;
}
