/*
 * Small stateless helpers for the terminal pages: they look up an id in a book, collect checked or
 * selected rows from a table, and join strings.
 */
#include "ui/terminals/NxTerminalPageSupport.h"

#include "model/devices/NxBookItem.h"

#include <QItemSelectionModel>
#include <QTableWidget>

#include <algorithm>

bool nxBookHolds(const QList<NxBookItem>& book, int id)
{
    for (const NxBookItem& item : book) {
        if (item.itemId == id)
            return true;
    }
    return false;
}

// A row without a column-0 item is skipped, and a partly checked box does not count.
QList<int> nxCheckedIds(const QTableWidget* table)
{
    QList<int> ids;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* name = table->item(row, 0);
        if (name && name->checkState() == Qt::Checked)
            ids << name->data(Qt::UserRole).toInt();
    }
    return ids;
}

// Reads the selection model: the table's selectedItems() leaves out cells of hidden columns.

QList<int> nxSelectedRowsDescending(const QTableWidget* table)
{
    QList<int> rows;
    for (const QModelIndex& item : table->selectionModel()->selectedIndexes()) {
        if (!rows.contains(item.row()))
            rows << item.row();
    }
    // With rows 2 and 5 selected the result is 5, 2: removing row 5 first leaves row 2 at its
    // index.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

// An empty list gives an empty string; "4", "7", "9" give "4 7 9".
std::string nxJoinItems(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty())
            out += ' ';
        out += item;
    }
    return out;
}
