#include "ui/terminals/NxTerminalPageSupport.h"

#include <QItemSelectionModel>
#include <QTableWidget>

#include <algorithm>
#include <functional>

// Reads the selection model: the table's selectedItems() leaves out cells of hidden columns.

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
