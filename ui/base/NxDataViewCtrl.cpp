/*
 * Gives access to a table's cells by row and column, and maps rows to record ids on top of that.
 * The wrapper reads and writes items and copes with cells that have none; the controller keeps
 * each id as the number of the column 0 item. No separate index exists, so the ids move with their
 * rows when rows are inserted or removed.
 */
#include "ui/base/NxDataViewCtrl.h"

#include "ui/base/NxPeerText.h"
#include "ui/base/NxTableHelper.h"

#include <QTableWidget>

void NxTableWrapper::appendRow()
{
    table->insertRow(table->rowCount());
}

void NxTableWrapper::clear()
{
    table->setRowCount(0);
}

int NxTableWrapper::currentRow() const
{
    return table->currentRow();
}

QTableWidgetItem* NxTableWrapper::item(int row, int col) const
{
    return table->item(row, col);
}

QVariant NxTableWrapper::itemData(int row, int col) const
{
    const QTableWidgetItem* it = table->item(row, col);
    return it ? it->data(Qt::UserRole) : QVariant();
}

QString NxTableWrapper::itemText(int row, int col) const
{
    const QTableWidgetItem* it = table->item(row, col);
    return it ? NxPeerText::sourceText(it) : QString("");
}

void NxTableWrapper::setItem(int row, int col, QTableWidgetItem* item)
{
    // The table does not take an item outside its range, so rows are added first: row 5 in a table
    // of 3 rows makes it 6. Columns are not added; col must already exist.
    if (row >= table->rowCount())
        table->setRowCount(row + 1);
    table->setItem(row, col, item);
}

void NxTableWrapper::setItemText(int row, int col, const QString& text)
{
    QTableWidgetItem* it = table->item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    NxPeerText::setCellText(it, text);
}

void NxTableWrapper::removeRow(int row)
{
    NxTableHelper::removeRow(table, row);
}

void NxTableWrapper::setItemData(int row, int col, const QVariant& value)
{
    if (QTableWidgetItem* it = table->item(row, col))
        it->setData(Qt::UserRole, value);
}

void NxTableWrapper::selectRow(int row)
{
    // The range includes its last column, so 3 columns give 0 to 2; without columns the end would
    // be -1.
    if (table->columnCount() > 0)
        table->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, table->columnCount() - 1),
                                true);
}

NxDataViewCtrl::~NxDataViewCtrl() = default;

int NxDataViewCtrl::idAtRow(int row)
{
    const QTableWidgetItem* it = m_table.item(row, 0);
    // An item that holds no number gives 0, which differs from the -1 of a missing item.
    return it ? it->data(Qt::UserRole).toInt() : -1;
}

void NxDataViewCtrl::setRowId(int row, int id)
{
    setItemData(row, 0, id);
}

// Scans from the top and returns the first match, so with duplicate ids the upper row wins. Do not
// look up -1: a row without a column 0 item answers to it.
int NxDataViewCtrl::rowOfId(int id)
{
    for (int row = 0; row < m_table.table->rowCount(); ++row) {
        if (idAtRow(row) == id)
            return row;
    }
    return -1;
}

int NxDataViewCtrl::currentId()
{
    // Without a current row the index is -1, where the table has no item, so idAtRow gives -1.
    return idAtRow(m_table.currentRow());
}

void NxDataViewCtrl::setItemData(int row, int col, int value)
{
    // The item must exist first, because the wrapper's setItemData skips an empty cell.
    if (!m_table.item(row, col))
        m_table.setItem(row, col, new QTableWidgetItem);
    m_table.setItemData(row, col, value);
}
