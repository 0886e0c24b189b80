/*
 * Writes number and amplifier cells, and rebuilds the table from the cached play terminals of one
 * device kind. Until the inheriting class sets volumeColumn and ampColumn they are -1, where no
 * item is found, so setVolumeCell and setAmpCell do nothing.
 */
#include "ui/base/NxTermTbCtrl.h"

#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxTerminal.h"

#include <QTableWidget>

QString NxTerTableWidgetStr::ampStateText(unsigned state) const
{
    switch (state) {
    case 0:
        return tr("close");
    case 1:
        return tr("open");
    default:
        return QString();
    }
}

void NxTermTbCtrl::setNumberCell(int row, int col, int value)
{
    QTableWidget* table = tableWidget();
    QTableWidgetItem* item = table ? table->item(row, col) : nullptr;
    if (!item)
        return;
    item->setText(QString::number(value));
    item->setData(Qt::UserRole, value);
}

void NxTermTbCtrl::setAmpCell(int row, int state)
{
    QTableWidget* table = tableWidget();
    QTableWidgetItem* item = table ? table->item(row, ampColumn) : nullptr;
    if (!item)
        return;
    // A negative state turns into a large unsigned value and shows an empty text, while the role
    // keeps the number as given.
    item->setText(tableTexts.ampStateText(static_cast<unsigned>(state)));
    item->setData(Qt::UserRole, state);
}

// Selects by the terminal's device-kind code, which the dialogs may set and no list answer fills.
void NxTermTbCtrl::showTerminalsOfType(int kind)
{
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    QList<NxTerminal>* list = cache->lockPlayTermList();
    if (!list)
        return;
    // Cleared only once the list is held, so a failed lock leaves the old rows in place.
    clearTable();
    for (NxTerminal& terminal : *list) {
        if (terminal.deviceKind == kind)
            addTerminalRow(&terminal);
    }
    // The rows are built from pointers into the locked list, so the lock is held until the last
    // one is added.
    cache->unlock();
    if (QTableWidget* table = tableWidget())
        table->resizeColumnToContents(1);
}
