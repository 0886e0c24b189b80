/*
 * Shows the owner's regions as a pick list and numbers them in place when add is clicked. The rows
 * are drawn once, in the constructor, so later changes to the owner's list do not appear.
 */
#include "ui/terminals/NxMicRegionList.h"

#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"

#include <QPushButton>
#include <QTableWidget>

NxMicRegionList::NxMicRegionList(NxMicRegionOwnerData* owner, QWidget* parent)
    : NxPickListDialog(tr("Region List"), {NxTipsInfo::nameText(), NxTipsInfo::idText()}, parent)
    , owner(owner)
{
    QTableWidget* table = tableWidget();
    table->setColumnWidth(0, 240);
    const int count = static_cast<int>(owner->regions.size());
    table->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const NxMicRegionItem& region = owner->regions[static_cast<size_t>(row)];
        NxTableHelper::setItem(table, region.name.c_str(), row, 0, region.id);
        NxTableHelper::setItemString(table, QString::number(region.id), row, 1, 0);
    }
    connect(addButton(), &QPushButton::clicked, this, &NxMicRegionList::addRegionClicked);
}

void NxMicRegionList::addRegionClicked()
{
    // The loop writes through references into the owner's records, whichever row is selected:
    // three regions get 1, 2 and 3.
    int order = 1;
    for (NxMicRegionItem& region : owner->regions)
        region.order = order++;
    accept();
}
