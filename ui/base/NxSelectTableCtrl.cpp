/*
 * Runs a table as a pick list in which one row or several can be checked. An init call sets the
 * columns for the mode and connects the click slots, then addRow fills the rows. A row's state
 * lives as a 0 or 1 flag in the user role of its column-1 item, and markRow sets the check box,
 * the flag and the row colour together. The single pick remembers its row in lastCheckedRow; the
 * multiple pick works with the select-all box through allChecked.
 */
#include "ui/base/NxSelectTableCtrl.h"

#include "ui/base/NxPeerText.h"
#include "ui/base/NxTableStyle.h"
#include "ui/base/NxTableHelper.h"

#include <QCheckBox>
#include <QTableWidget>

void NxSelectTableCtrl::initSingleSelect(QTableWidget* t, int m)
{
    table = t;
    mode = m;
    selectAllBox = nullptr;
    initTable(mode, false);
    // Call this once per table: a second connection would run the slot twice for one click,
    // marking the row and clearing it again.
    connect(table, &QTableWidget::itemClicked, this,
            &NxSelectTableCtrl::slot_singleTableItemClicked);
}

void NxSelectTableCtrl::initMultiSelect(QTableWidget* t, QCheckBox* selectAll, int m)
{
    table = t;
    mode = m;
    selectAllBox = selectAll;
    initTable(mode, false);
    // The box is optional; without it rows are still toggled one by one.
    if (selectAllBox)
        connect(selectAllBox, &QCheckBox::stateChanged, this,
                &NxSelectTableCtrl::slot_checkBoxStateChanged);
    connect(table, &QTableWidget::itemClicked, this, &NxSelectTableCtrl::slot_tableItemClicked);
}

void NxSelectTableCtrl::initTable(int m, bool multi)
{
    QStringList headers;
    switch (m) {
    case 1:
        headers << QStringLiteral("名称") << QStringLiteral("类型");
        break;
    case 2:
    case 4:
        headers << QStringLiteral("名称") << QStringLiteral("ID");
        break;
    default:
        headers << QStringLiteral("名称") << QStringLiteral("ID") << QStringLiteral("类型");
        break;
    }
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    // Mode 4 hides column 1 but keeps it, since its items still carry the row flags.
    table->setColumnHidden(1, m == 4);
    NxTableHelper::initTable(table);
    NxTableHelper::keepFitted(table);
    table->setRowCount(0);
    table->setSelectionMode(multi ? QAbstractItemView::MultiSelection
                                  : QAbstractItemView::SingleSelection);
}

void NxSelectTableCtrl::addRow(int state, const std::string& name, int id,
                               const std::string& text)
{
    const int row = table->rowCount();
    table->insertRow(row);

    auto* nameItem = new QTableWidgetItem;
    // The name is read in the local 8-bit encoding, the text below as UTF-8.
    NxPeerText::setCellText(nameItem, QString::fromLocal8Bit(name.c_str()));
    nameItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    nameItem->setCheckState(static_cast<Qt::CheckState>(state));
    nameItem->setData(Qt::UserRole, id);
    table->setItem(row, 0, nameItem);

    const QString idText = QString::number(id);
    const QString rowText = NxPeerText::cellText(QString::fromUtf8(text.c_str()));
    QTableWidgetItem* flagItem;
    // Mode 3 shows the id in column 1 and the text in column 2; mode 4 puts the id in the hidden
    // column. In each case the flag item goes to column 1, where rowFlag and markRow look for it.
    if (table->columnCount() == 3 && mode == 3) {
        flagItem = new QTableWidgetItem(idText);
        table->setItem(row, 2, new QTableWidgetItem(rowText));
    } else if (mode == 4) {
        flagItem = new QTableWidgetItem(idText);
    } else {
        flagItem = new QTableWidgetItem(rowText);
    }
    flagItem->setData(Qt::UserRole, 0);
    table->setItem(row, 1, flagItem);

    // A row added as checked becomes the one that the next single pick clears.
    if (state == Qt::Checked) {
        flagItem->setData(Qt::UserRole, 1);
        setTableRowColor(table, row, nxSelectedRowColor);
        lastCheckedRow = row;
    }
}

bool NxSelectTableCtrl::rowFlag(int row) const
{
    // A row without a column-1 item counts as unchecked.
    const QTableWidgetItem* flag = table->item(row, 1);
    return flag && flag->data(Qt::UserRole).toInt() != 0;
}

void NxSelectTableCtrl::markRow(int row, bool checked)
{
    if (QTableWidgetItem* name = table->item(row, 0))
        name->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    if (QTableWidgetItem* flag = table->item(row, 1))
        flag->setData(Qt::UserRole, checked ? 1 : 0);
    setTableRowColor(table, row, checked ? nxSelectedRowColor : nxNormalRowColor);
}

void NxSelectTableCtrl::slot_singleTableItemClicked(QTableWidgetItem* item)
{
    if (!item)
        return;
    const int row = item->row();
    // The flag is read and not the check state, because a click on the check box itself has
    // toggled that state before itemClicked arrives.
    if (rowFlag(row)) {
        markRow(row, false);
        table->clearSelection();
        lastCheckedRow = -1;
        return;
    }
    // The range test covers -1 and an index past the last row. With row 2 checked, a click on row
    // 5 clears 2, then marks 5.
    if (lastCheckedRow >= 0 && lastCheckedRow < table->rowCount())
        markRow(lastCheckedRow, false);
    lastCheckedRow = row;
    markRow(row, true);
}

void NxSelectTableCtrl::slot_tableItemClicked(QTableWidgetItem* item)
{
    if (!item)
        return;
    const int row = item->row();
    if (rowFlag(row)) {
        markRow(row, false);
        // allChecked must be false before the box changes, so that its slot leaves the other
        // rows checked.
        allChecked = false;
        if (selectAllBox)
            selectAllBox->setChecked(false);
        table->clearSelection();
    } else {
        markRow(row, true);
    }
    changed = true;
}

void NxSelectTableCtrl::slot_checkBoxStateChanged(int state)
{
    if (state == Qt::Checked) {
        for (int row = 0; row < table->rowCount(); ++row)
            markRow(row, true);
        // Lets a later uncheck of the box clear the rows; checking rows one by one does not set
        // it.
        allChecked = true;
    } else if (allChecked && table->rowCount() > 0) {
        for (int row = 0; row < table->rowCount(); ++row)
            markRow(row, false);
        table->clearSelection();
        allChecked = false;
    }
    changed = true;
}

void NxSelectTableCtrl::slot_cellTableChanged(int row, int col)
{
    if (QTableWidgetItem* item = table ? table->item(row, col) : nullptr)
        (void)item->checkState();
}
