/*
 * Shows the device groups of the database in a table, opens the group editor on a new or chosen
 * group, and deletes groups. Everything shown comes from refresh, which runs at construction,
 * after an editor that ended with 1 and after a delete that did not fail. The table keeps a
 * group's id only in column 0, and the chosen row is resolved through the groups vector, so both
 * must be filled together. The editor works on the shared owner data, whose group is set just
 * before it opens.
 */
#include "ui/terminals/NxGroupInfoForm.h"

#include "model/services/NxGroupDatabase.h"
#include "ui/base/NxModal.h"
#include "ui_kGroupInfoForm.h"

#include <QAbstractButton>
#include <QTableWidget>

#include <algorithm>

NxGroupInfoForm::NxGroupInfoForm(int serverChoice, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::kGroupInfoForm)
    , serverChoice(serverChoice)
{
    ui->setupUi(this);
    initWindow();
    initConnect();
    refresh();
}

NxGroupInfoForm::~NxGroupInfoForm() = default;

QWidget* NxGroupInfoForm::widget()
{
    return this;
}

QTableWidget* NxGroupInfoForm::tableWidget()
{
    return ui->infoTableWidget;
}

void NxGroupInfoForm::initWindow()
{
    QTableWidget* table = ui->infoTableWidget;
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({tr("Name"), tr("Short Name")});
    initTable();
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // No row has been clicked yet; widget_item_clicked enables the two buttons.
    setButtonsEnabled(false);
}

void NxGroupInfoForm::initConnect()
{
    connect(ui->info_new_btn, &QPushButton::clicked, this, &NxGroupInfoForm::info_edit_btn_clicked);
    connect(ui->info_edit_btn, &QPushButton::clicked, this, &NxGroupInfoForm::info_edit_btn_clicked);
    connect(ui->info_delete_btn, &QPushButton::clicked, this, &NxGroupInfoForm::info_delete_btn_clicked);
    connect(ui->infoTableWidget, &QTableWidget::itemDoubleClicked, this,
            &NxGroupInfoForm::widget_item_double_clicked);
    connect(ui->infoTableWidget, &QTableWidget::itemClicked, this, &NxGroupInfoForm::widget_item_clicked);
}

void NxGroupInfoForm::setButtonsEnabled(bool enabled)
{
    ui->info_edit_btn->setEnabled(enabled);
    ui->info_delete_btn->setEnabled(enabled);
}

void NxGroupInfoForm::refresh()
{
    clearTable();
    NxGroupDb::loadGroups(groups);
    QTableWidget* table = ui->infoTableWidget;
    for (const NxDbGroup& g : groups) {
        const int row = table->rowCount();
        table->insertRow(row);
        // currentGroup reads the id from column 0; column 1 carries 0 and must not be used to find
        // a group.
        setItemString(QString::fromStdString(g.name), row, 0, g.id);
        setItemString(QString::fromStdString(g.pinyin), row, 1, 0);
    }
    table->resizeRowsToContents();
    NxGroupDb::loadGroupPlayers(playerLinks);
    NxGroupDb::loadGroupLeds(owner.groupLeds);
    // Has to come last: it builds its lists from the groups and LED links loaded above.
    loadOwnerLists();
}

// Camera links are read group by group and LED links come from one list. A device in several
// groups turns up several times, so the ids are collected first and made unique before entries are
// built.
void NxGroupInfoForm::loadOwnerLists()
{
    std::vector<int> cameraIds;
    std::vector<NxDbCameraEntry> entries;
    for (const NxDbGroup& g : groups) {
        NxGroupDb::loadGroupCameras(entries, g.id);
        for (const NxDbCameraEntry& e : entries)
            cameraIds.push_back(e.cameraId);
    }
    std::vector<int> ledIds;
    for (const NxDbGroupLink& link : owner.groupLeds)
        ledIds.push_back(link.memberId);
    for (std::vector<int>* ids : {&cameraIds, &ledIds}) {
        // Sorting comes first because std::unique drops only neighbouring duplicates: 7, 3, 7
        // becomes 3, 7, 7 and then 3, 7.
        std::sort(ids->begin(), ids->end());
        ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
    }
    owner.cameras.clear();
    for (int id : cameraIds)
        owner.cameras.push_back({id, tr("Camera %1").arg(id).toStdString(), std::string()});
    owner.leds.clear();
    for (int id : ledIds)
        owner.leds.push_back({id, tr("LED screen %1").arg(id).toStdString(), std::string()});
}

// Finds the group by id and not by row number. out is written only when the result is true, and it
// is a copy, so it stays valid when refresh rebuilds the vector.
bool NxGroupInfoForm::currentGroup(NxDbGroup& out)
{
    const int row = ui->infoTableWidget->currentRow();
    if (row < 0)
        return false;
    const int id = itemId(row, 0);
    auto it = std::find_if(groups.begin(), groups.end(), [id](const NxDbGroup& g) { return g.id == id; });
    if (it == groups.end())
        return false;
    out = *it;
    return true;
}

void NxGroupInfoForm::editGroup(const NxDbGroup& group)
{
    owner.group = group;
    GroupEditDialog dialog(serverChoice, this, &owner);
    // Only a result of 1 reloads the list; closing the editor any other way leaves table and owner
    // lists as they are.
    if (NxModal::exec(dialog) == 1)
        refresh();
}

void NxGroupInfoForm::info_edit_btn_clicked()
{
    // The new-group button shares this slot: a button other than the edit button opens an
    // empty group, so a first group can be made on an empty list.
    QObject* from = sender();
    if (qobject_cast<QAbstractButton*>(from) && from != ui->info_edit_btn) {
        editGroup(NxDbGroup());
        return;
    }
    if (ui->infoTableWidget->rowCount() == 0) {
        setButtonsEnabled(false);
        return;
    }
    NxDbGroup group;
    if (currentGroup(group))
        editGroup(group);
}

void NxGroupInfoForm::info_delete_btn_clicked()
{
    if (ui->infoTableWidget->rowCount() == 0) {
        setButtonsEnabled(false);
        return;
    }
    NxDbGroup group;
    // Without a current group the && skips the deletion and the list is merely reloaded. A
    // non-zero result is a failure: it is reported and the old rows stay.
    if (currentGroup(group) && NxGroupDb::deleteGroup(group.id) != 0) {
        NxModal::message(QStringLiteral("删除分组失败！"), 1, QStringLiteral("提交失败"));
        return;
    }
    refresh();
}

void NxGroupInfoForm::widget_item_double_clicked(QTableWidgetItem*)
{
    NxDbGroup group;
    if (currentGroup(group))
        editGroup(group);
}

void NxGroupInfoForm::widget_item_clicked(QTableWidgetItem*)
{
    setButtonsEnabled(true);
}
