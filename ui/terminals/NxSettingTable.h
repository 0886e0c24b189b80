#pragma once

#include "model/devices/NxViewCtrCenter.h"
#include "ui/base/NxCommonTableCtrl.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"

#include <QTableWidgetItem>

#include <functional>

class NxManageCenter;

// The shared list controller of a page whose settings dialog edits a copy of the cached record
// (the server-microphone and mobile-terminal pages): besides refill, change and the delete flow
// it opens that dialog on the current row and sends the detail request of the current row.
template <typename Record>
class NxSettingTable : public NxCommonTable<Record>
{
public:
    using NxCommonTable<Record>::NxCommonTable;

    // Runs Dialog(Record*) modally on a copy of the chosen row's cached record; nothing
    // without a chosen row or when the cache no longer holds the record. The dialog sends its
    // own changes and the page follows the cache's notices, so its result is not used.
    template <typename Dialog>
    void editCurrent()
    {
        const int id = this->selectedId();
        if (id == -1)
            return;
        Record record;
        if (!this->find || !this->find(id, record))
            return;
        Dialog dialog(&record);
        NxModal::exec(dialog);
    }

    // Sends request(central manager, id) for the current row; nothing without the view-side
    // centre or a current row. The request waits with events running, so afterwards the row is
    // found again by id and selected.
    void requestCurrentDetail(const std::function<int(NxManageCenter*, int)>& request)
    {
        NxViewCtrCenter* centre = NxViewCtrCenter::instance();
        if (!centre)
            return;
        const int id = this->currentId();
        if (id == -1)
            return;
        request(centre->manageCenter(), id);
        const int row = this->m_page.findRowById(id);
        if (row >= 0)
            this->table()->selectRow(row);
    }

    // Rewrites every cell of the row, column 0 included, keeping the items that are there (the
    // id stays in column 0's role 256); for a page whose column 0 shows a text that changes.
    // Each cell gets the drawn form of its text, as a filled row does.
    void rewriteRow(int row, const Record& record)
    {
        const QStringList texts = this->cells ? this->cells(record) : QStringList();
        for (int col = 0; col < texts.size(); ++col) {
            const int id = col == 0 ? record.terminalId : 0;
            if (QTableWidgetItem* item = this->table()->item(row, col)) {
                NxPeerText::setCellText(item, texts.at(col));
                item->setData(Qt::UserRole, id);
            } else {
                NxCommonTableDetail::setCell(this->table(), row, col, texts.at(col), id);
            }
        }
    }
};
