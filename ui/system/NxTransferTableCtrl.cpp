/*
 * Gives the transfer queue a table to draw in and passes the operator's input back to it. The
 * queue works on rows and cells through the overridden methods, while connectQueue leads menu
 * entries, selection changes and clicks to the queue's slots. The four actions are addressed by
 * index throughout, so their order in the constructor, connectQueue and setActionsEnabled must
 * agree. Until connectQueue has run, the menu opens but its entries do nothing.
 */
#include "ui/system/NxTransferTableCtrl.h"

#include "model/services/NxDownAndUploadViewCtr.h"
#include "model/services/NxTransferJob.h"

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QMenu>
#include <QProgressBar>
#include <QTableWidget>

// The menu and the actions are children of the table, which deletes them, so the destructor has
// nothing to free. The table must outlive any use of this object.
NxTransferTableCtrl::NxTransferTableCtrl(QTableWidget* table)
    : m_table(table)
    , m_menu(new QMenu(table))
{
    // Not kept fitted: the page stretches the columns around their progress bars.
    NxTableHelper::initTable(m_table);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int i = 0; i < 4; ++i) {
        m_actions[i] = new QAction(NxTransferJob::stateText(i), m_table);
        m_menu->addAction(m_actions[i]);
    }
    connect(m_table, &QTableWidget::customContextMenuRequested, this, &NxTransferTableCtrl::showMediaMenu);
}

NxTransferTableCtrl::~NxTransferTableCtrl() = default;

void NxTransferTableCtrl::connectQueue(NxDownAndUploadViewCtr* queue)
{
    connect(m_actions[0], &QAction::triggered, queue, &NxDownAndUploadViewCtr::downloadAction);
    connect(m_actions[1], &QAction::triggered, queue, &NxDownAndUploadViewCtr::uploadAction);
    connect(m_actions[2], &QAction::triggered, queue, &NxDownAndUploadViewCtr::pauseAction);
    connect(m_actions[3], &QAction::triggered, queue, &NxDownAndUploadViewCtr::deleteAction);
    connect(m_table, &QTableWidget::itemSelectionChanged, queue, &NxDownAndUploadViewCtr::tableWidgetClick);
    // Only the operator's own clicks count as having seen a failure, not a selection that changes
    // because a finished row went.
    connect(m_table, &QTableWidget::cellClicked, queue, &NxDownAndUploadViewCtr::failuresSeen);
    // A right click on empty space counts as well, although showMediaMenu opens no menu there.
    connect(m_table, &QTableWidget::customContextMenuRequested, queue, &NxDownAndUploadViewCtr::failuresSeen);
}

QAction* NxTransferTableCtrl::action(int index) const
{
    return index >= 0 && index < 4 ? m_actions[index] : nullptr;
}

void NxTransferTableCtrl::showMediaMenu(const QPoint& pos)
{
    // The position is relative to the table's viewport while popup wants screen coordinates, so
    // the cursor's position is used for the menu.
    if (m_table->itemAt(pos))
        m_menu->popup(QCursor::pos());
}

int NxTransferTableCtrl::rowCount() const
{
    return m_table->rowCount();
}

int NxTransferTableCtrl::currentRow() const
{
    return m_table->currentRow();
}

void NxTransferTableCtrl::insertRow(int row)
{
    m_table->insertRow(row);
}

void NxTransferTableCtrl::removeRow(int row)
{
    NxTableHelper::removeRow(m_table, row);
}

bool NxTransferTableCtrl::hasItem(int row, int col) const
{
    return m_table->item(row, col) != nullptr;
}

int NxTransferTableCtrl::itemId(int row, int col) const
{
    return NxTableHelper::itemId(m_table, row, col);
}

void NxTransferTableCtrl::setItem(int row, int col, const QString& text, int id)
{
    setItemString(text, row, col, id);
}

// The table takes ownership of the bar. A second call for the same cell puts a new bar in place of
// the old one; setProgressValue moves the existing one.
void NxTransferTableCtrl::setProgressBar(int row, int col, int percent)
{
    auto* bar = new QProgressBar;
    bar->setRange(0, 100);
    bar->setValue(percent);
    m_table->setCellWidget(row, col, bar);
}

void NxTransferTableCtrl::setProgressValue(int row, int col, int percent)
{
    // A cell without a bar is left alone, and QProgressBar ignores a value outside 0 to 100.
    if (auto* bar = qobject_cast<QProgressBar*>(m_table->cellWidget(row, col)))
        bar->setValue(percent);
}

void NxTransferTableCtrl::removeProgressBar(int row, int col)
{
    m_table->removeCellWidget(row, col);
}

void NxTransferTableCtrl::setBackground(int row, int col, const QString& colour)
{
    if (QTableWidgetItem* item = m_table->item(row, col))
        item->setBackground(QBrush(QColor(colour), Qt::SolidPattern));
}

void NxTransferTableCtrl::setActionsEnabled(bool download, bool upload, bool pause, bool remove)
{
    m_actions[0]->setEnabled(download);
    m_actions[1]->setEnabled(upload);
    m_actions[2]->setEnabled(pause);
    m_actions[3]->setEnabled(remove);
}
