#include "ui/base/NxTableHelper.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableWidget>

void NxTableHelper::initTable(QTableWidget* table)
{
    if (!table)
        return;
    table->setWordWrap(true);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setHighlightSections(false);
    table->verticalHeader()->setHighlightSections(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
}

QTableWidgetItem* NxTableHelper::setItem(QTableWidget* table, const char* localText, int row,
                                         int col, int id)
{
    auto* item = new QTableWidgetItem(QString::fromLocal8Bit(localText ? localText : ""));
    item->setData(Qt::UserRole, id);
    table->setItem(row, col, item);
    return item;
}

QTableWidgetItem* NxTableHelper::setItemString(QTableWidget* table, const QString& text, int row,
                                               int col, qint64 id)
{
    auto* item = new QTableWidgetItem(text);
    item->setData(Qt::UserRole, static_cast<quint64>(id));
    table->setItem(row, col, item);
    return item;
}

int NxTableHelper::itemId(const QTableWidget* table, int row, int col)
{
    const QTableWidgetItem* item = table ? table->item(row, col) : nullptr;
    if (!item)
        return -1;
    // A 64-bit id (setItemString) is narrowed to its low 32 bits, which is the int it came from.
    return static_cast<int>(item->data(Qt::UserRole).toLongLong());
}

int NxTableHelper::chosenRow(const QTableWidget* table)
{
    if (!table)
        return -1;
    const int row = table->currentRow();
    return row >= 0 && table->selectionModel()->rowIntersectsSelection(row, QModelIndex()) ? row : -1;
}

QList<int> NxTableHelper::selectedIds(const QTableWidget* table)
{
    // From the selection model: the table's own selectedItems() leaves out hidden cells, and a
    // page may hide column 0 (the mobile-terminal page does), which would leave nothing to delete.
    const QModelIndexList items = table->selectionModel()->selectedIndexes();
    QList<int> ids;
    for (int i = items.size() - 1; i >= 0; --i) {
        if (items.at(i).column() != 0)
            continue;
        const int id = itemId(table, items.at(i).row(), 0);
        if (id != -1 && !ids.contains(id))
            ids << id;
    }
    return ids;
}

void NxTableHelper::swapRows(QTableWidget* table, int rowA, int rowB, int columnCount)
{
    if (!table)
        return;
    for (int col = 0; col < columnCount; ++col) {
        QTableWidgetItem* a = table->item(rowA, col);
        QTableWidgetItem* b = table->item(rowB, col);
        if (!a || !b)
            continue;
        const QString text = a->text();
        const QVariant id = a->data(Qt::UserRole);
        a->setText(b->text());
        a->setData(Qt::UserRole, b->data(Qt::UserRole));
        b->setText(text);
        b->setData(Qt::UserRole, id);
    }
    table->selectRow(rowA);
}

int NxTableHelper::clearTable(QTableWidget* table)
{
    if (!table)
        return -1;
    if (table->rowCount() > 0) {
        table->clearContents();
        table->setRowCount(0);
    }
    return 0;
}

int NxTableHelper::removeRow(QTableWidget* table, int row)
{
    if (!table)
        return -1;
    // Left alone, the view makes a neighbour of a removed current row current (a single-selection
    // view selects it too): a row nobody chose. The selection keeps the rows that were selected.
    if (table->currentRow() == row)
        table->selectionModel()->clearCurrentIndex();
    table->removeRow(row);
    return 0;
}

void NxTableHelper::setItemText(QTableWidgetItem* item, const char* localText, int id)
{
    if (!item)
        return;
    item->setText(QString::fromLocal8Bit(localText ? localText : ""));
    item->setData(Qt::UserRole, id);
}
