/*
 * Restyles or rewrites cells that already exist; a position without an item is skipped, so a row
 * must be filled before it is coloured.
 */
#include "ui/base/NxTableStyle.h"

#include "core/NxStringUtil.h"
#include "ui/base/NxPeerText.h"

#include <QTableWidget>

void setTableRowColor(QTableWidget *table, int row, const QColor &color)
{
    if (!table || row < 0 || row >= table->rowCount())
        return;
    for (int col = 0; col < table->columnCount(); ++col) {
        if (QTableWidgetItem *item = table->item(row, col))
            item->setBackground(color);
    }
}

void setSelectedColumnText(QTableWidget *table, int column, const char *text, int id)
{
    if (!table)
        return;
    const QString decoded = localToQString(text);
    // selectedItems() answers a list of its own, so writing to cells does not disturb the loop.
    for (QTableWidgetItem *item : table->selectedItems()) {
        if (item->column() != column)
            continue;
        NxPeerText::setCellText(item, decoded);
        // With column 0 this replaces the record id of each selected row, and they all get the
        // same one.
        item->setData(Qt::UserRole, id);
    }
}

QColor pickColor(int a, int b, const QColor &ifEqual, const QColor &ifNot)
{
    return a == b ? ifEqual : ifNot;
}

void setItemStyle(QTableWidgetItem *item, int alignment, const QColor &color)
{
    if (!item)
        return;
    item->setTextAlignment(alignment);
    item->setForeground(color);
}
