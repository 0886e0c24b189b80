/*
 * Builds the table from which a region's members are picked and turns the ticked rows back into a
 * member list. The constructor passes its widgets to the base class, fills the rows from the three
 * terminal caches and registers the caches' deleted, changed and list signals with the deletion
 * watch. writeRecord later replaces the name and members in the caller's region, so that record
 * has to stay valid as long as the dialog may use it.
 */
#include "ui/terminals/NxRegionEditDialog.h"

#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegion.h"
#include "ui/base/NxPeerText.h"
#include "ui_fRegionEditDialog.h"

#include <QTableWidgetItem>

#include <algorithm>

NxRegionEditDialog::NxRegionEditDialog(NxRegion* region)
    : NxGroupMemberDialog()
    , region(region)
    , ui(new Ui::fRegionEditDialog)
{
    ui->setupUi(this);
    setupEditor({ui->iconLabel, ui->titleNameLabel, ui->dialogCloseBtn, ui->fNameEdit, ui->fAllCheckBox,
                 ui->fTableWidget, ui->fOkBtn, ui->fCancelBtn},
                {tr("ID"), tr("Type"), tr("IP")});
    // An id of 0 stands for a region not yet created: the title says so and the name field is not
    // filled. The region is dereferenced here, so it must not be null.
    setTitle(region->id != 0 ? tr("Region Edit") : tr("Region New"));
    if (region->id != 0)
        ui->fNameEdit->setText(QString::fromLocal8Bit(region->name.c_str()));
    fillTerminalTable();
    // A pushed terminal that is new to the cache comes as a list notice.
    deletedWatch().watchMembers(NxPlayTermListMgr::instance(), &NxPlayTermListMgr::playTermDeleted,
                                &NxPlayTermListMgr::playTermChanged, &NxPlayTermListMgr::gotPlayTermList);
    deletedWatch().watchMembers(NxD52ListMgr::instance(), &NxD52ListMgr::d52Deleted, &NxD52ListMgr::d52Changed,
                                &NxD52ListMgr::gotD52List);
    deletedWatch().watchMembers(NxD54ListMgr::instance(), &NxD54ListMgr::d54Deleted, &NxD54ListMgr::d54Changed,
                                &NxD54ListMgr::gotD54List);
}

NxRegionEditDialog::~NxRegionEditDialog() = default;

void NxRegionEditDialog::fillTerminalTable()
{
    // Compares by terminal id alone, so a member stays ticked after a rename. A region without
    // members leaves all rows unticked.
    const auto member = [this](int id) {
        const auto& m = region->members;
        return std::any_of(m.begin(), m.end(), [id](const NxBaseTerminal& t) { return t.terminalId == id; })
                   ? Qt::Checked
                   : Qt::Unchecked;
    };
    NxPlayTermListMgr* players = NxPlayTermListMgr::instance();
    // The rows are built while the cache's own list is locked; unlock pairs only with a lock that
    // returned a list.
    if (QList<NxTerminal>* list = players->lockPlayTermList()) {
        for (const NxTerminal& t : *list)
            addCandidateRow(t.name, t.terminalId, member(t.terminalId), {t.type.c_str(), t.ip.c_str()});
        players->unlock();
    }
    for (const NxMic& m : NxD52ListMgr::instance()->getD52List())
        addCandidateRow(m.name, m.terminalId, member(m.terminalId), {m.type.c_str(), m.ip.c_str()});
    for (const NxMic& m : NxD54ListMgr::instance()->getD54List())
        addCandidateRow(m.name, m.terminalId, member(m.terminalId), {m.type.c_str(), m.ip.c_str()});
}

void NxRegionEditDialog::writeRecord(const QString& name)
{
    region->name = name.toLocal8Bit().toStdString();
    // The members follow the table: ticked play terminals, then call and LED microphones.
    region->members.clear();
    for (const QTableWidgetItem* item : checkedItems()) {
        NxBaseTerminal member;
        // The id and the source name come from the item's stored data, not from the text the cell
        // displays.
        member.terminalId = item->data(Qt::UserRole).toInt();
        member.name = NxPeerText::sourceText(item).toLocal8Bit().toStdString();
        region->members.push_back(member);
    }
}
