#include "ui/tasks/NxMediaTableCtrl.h"

#include "ui/base/NxPeerText.h"

#include <QHeaderView>
#include <QIcon>
#include <QTableWidget>
#include <QTableWidgetItem>

NxMediaTableCtrl::NxMediaTableCtrl() = default;

NxMediaTableCtrl::~NxMediaTableCtrl() = default;

void NxMediaTableCtrl::setHeaderMode(QTableWidget* table, int mode)
{
    m_table = table;
    QStringList labels;
    switch (mode) {
    case 1: labels << tr("Media Name"); break;
    case 2: labels << tr("Media Name") << tr("File Size"); break;
    default: labels << tr("Media Name") << tr("Duration") << tr("File Size"); break;
    }
    setHeaderLabels(table, labels);
}

void NxMediaTableCtrl::setHeaderLabels(QTableWidget* table, const QStringList& labels)
{
    if (!table)
        return;
    table->setColumnCount(labels.size());
    table->setHorizontalHeaderLabels(labels);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setProperty("showSortIndicator", true);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setVisible(false);
}

void NxMediaTableCtrl::addMediaRow(std::string name)
{
    if (!m_table)
        return;
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* item = new QTableWidgetItem(QIcon(QStringLiteral(":/images/file_mp3_24px.png")), QString());
    NxPeerText::setCellText(item, QString::fromLocal8Bit(name.c_str()));
    m_table->setItem(row, 0, item);
}
