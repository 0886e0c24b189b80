/*
 * Edits one call group through widgets filled from the caller's record and from the
 * server-microphone cache. The constructor lays out the form before anything else, since each
 * later step uses its widgets, and then fills the fields and the candidate table, with the group's
 * members ticked. The record is held by plain pointer and not owned, so it must outlive the
 * dialog. Nothing in it changes until writeRecord copies the widgets back.
 */
#include "ui/terminals/NxMicGroupEditDialog.h"

#include "model/devices/NxMicGroup.h"
#include "model/devices/NxMicListMgr.h"
#include "ui_fMicGroupEditDialog.h"

#include <QTableWidgetItem>

#include <algorithm>

NxMicGroupEditDialog::NxMicGroupEditDialog(NxMicGroup* group)
    : NxGroupMemberDialog()
    , group(group)
    , ui(new Ui::fMicGroupEditDialog)
{
    ui->setupUi(this);
    setupEditor({ui->iconLabel, ui->titleNameLabel, ui->dialogCloseBtn, ui->fNameEdit, ui->fAllCheckBox,
                 ui->fMicTableWidget, ui->fOkBtn, ui->fCancelBtn},
                {tr("ID"), tr("IP")});
    // The position of a text is its rule number less 1: "All Ring" at index 0 is rule 1, "Fixed
    // Order" at index 4 is rule 5. Reordering the texts would give stored rules another meaning.
    for (const char* rule : {QT_TR_NOOP("All Ring"), QT_TR_NOOP("Ring Least First"),
                             QT_TR_NOOP("Answer Least First"), QT_TR_NOOP("Talk Least First"),
                             QT_TR_NOOP("Fixed Order")})
        ui->ruleComboBox->addItem(QString::fromLocal8Bit(tr(rule).toLocal8Bit()));
    if (group->id != 0) {
        setTitle(tr("Mic Group Edit"));
        ui->fNameEdit->setText(QString::fromLocal8Bit(group->name.c_str()));
        // A ring time above the box's 99 seconds shows as 99; a rule outside 1 to 5 leaves the
        // box without a choice (index -1), never past its five entries.
        ui->timeSpinBox->setValue(group->ringTime);
        ui->ruleComboBox->setCurrentIndex(group->callWaitRule - 1);
    } else {
        setTitle(tr("Mic Group New"));
        ui->timeSpinBox->setValue(60);
    }
    fillMicTable();
    deletedWatch().watchMembers(NxMicListMgr::instance(), &NxMicListMgr::micDeleted, &NxMicListMgr::micChanged,
                                &NxMicListMgr::gotMicList);
}

NxMicGroupEditDialog::~NxMicGroupEditDialog() = default;

void NxMicGroupEditDialog::fillMicTable()
{
    NxMicListMgr* mics = NxMicListMgr::instance();
    const std::vector<int>& members = group->members;
    // The list is read between lock and unlock, so no path may leave the loop early without
    // unlocking. A null list needs no unlock and adds no rows.
    if (QList<NxMic>* list = mics->lockMicList()) {
        for (const NxMic& mic : *list) {
            const bool member = std::find(members.begin(), members.end(), mic.terminalId) != members.end();
            addCandidateRow(mic.name, mic.terminalId, member ? Qt::Checked : Qt::Unchecked, {mic.ip.c_str()});
        }
        mics->unlock();
    }
}

void NxMicGroupEditDialog::writeRecord(const QString& name)
{
    group->name = name.toLocal8Bit().toStdString();
    group->ringTime = ui->timeSpinBox->value();
    // Undoes the constructor's minus 1: index 2 is stored as rule 3.
    group->callWaitRule = ui->ruleComboBox->currentIndex() + 1;
    group->members.clear();
    for (const QTableWidgetItem* item : checkedItems())
        group->members.push_back(item->data(Qt::UserRole).toInt());
}
