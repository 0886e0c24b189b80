#include "ui/terminals/NxMicGroupInfoForm.h"

#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxMicGroupEditDialog.h"
#include "ui/terminals/NxNewIdStep.h"
#include "ui_fMicGroupInfoForm.h"

#include <QList>
#include <QTableWidget>

namespace {

const char* const ruleTexts[] = {
    QT_TRANSLATE_NOOP("NxMicGroupInfoForm", "All Ring"),
    QT_TRANSLATE_NOOP("NxMicGroupInfoForm", "Ring Least First"),
    QT_TRANSLATE_NOOP("NxMicGroupInfoForm", "Answer Least First"),
    QT_TRANSLATE_NOOP("NxMicGroupInfoForm", "Talk Least First"),
    QT_TRANSLATE_NOOP("NxMicGroupInfoForm", "Fixed Order"),
};

void tip(const QString& text)
{
    NxModal::message(text, 1, NxTipsInfo::tipsText());
}

QByteArray ringText(int seconds)
{
    return QByteArray::number(seconds) + " s";
}

} // namespace

QString NxMicGroupInfoForm::ruleText(int callWaitRule)
{
    // The rule comes from the server: anything outside 1 to 5 has no text of its own.
    if (callWaitRule < 1 || callWaitRule > 5)
        return tr("Unknown");
    return tr(ruleTexts[callWaitRule - 1]);
}

NxMicGroupInfoForm::NxMicGroupInfoForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::fMicGroupInfoForm)
{
    ui->setupUi(this);
    initWindow();
    initConnect();
    slot_showMicGroupList();
}

NxMicGroupInfoForm::~NxMicGroupInfoForm() = default;

QWidget* NxMicGroupInfoForm::widget()
{
    return this;
}

QTableWidget* NxMicGroupInfoForm::tableWidget()
{
    return ui->fGroupTableWidget;
}

void NxMicGroupInfoForm::initWindow()
{
    ui->fConfigBtn->hide();
    ui->fEditBtn->setText(tr("Edit"));
    ui->tableNameLable->setText(tr("Servet Group List"));
    ui->tableNameLable->setStyleSheet(QStringLiteral("font: 9pt \"微软雅黑\";\ncolor:white"));
    initTable();
    initMemberTable();
}

void NxMicGroupInfoForm::initTable()
{
    QTableWidget* table = ui->fGroupTableWidget;
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({NxTipsInfo::nameText(), tr("ID"), tr("Rule"), tr("Ring Time")});
    NxTableHelper::initTable(table);
}

void NxMicGroupInfoForm::initMemberTable()
{
    QTableWidget* table = ui->fTermTableWidget;
    table->setColumnCount(1);
    table->setHorizontalHeaderLabels({tr("Server Mic")});
    NxTableHelper::initTable(table);
}

void NxMicGroupInfoForm::initConnect()
{
    NxMicGroupListMgr* cache = NxMicGroupListMgr::instance();
    connect(cache, &NxMicGroupListMgr::gotGroupList, this, &NxMicGroupInfoForm::slot_showMicGroupList);
    connect(cache, &NxMicGroupListMgr::groupChanged, this, &NxMicGroupInfoForm::slot_updateMicGroupRow);
    connect(cache, &NxMicGroupListMgr::groupDeleted, this, &NxMicGroupInfoForm::slot_delMicGroupRow);
    connect(ui->fNewBtn, &QPushButton::clicked, this, &NxMicGroupInfoForm::slot_add_clicked);
    connect(ui->fEditBtn, &QPushButton::clicked, this, &NxMicGroupInfoForm::slot_edit_clicked);
    connect(ui->fDelBtn, &QPushButton::clicked, this, &NxMicGroupInfoForm::slot_delete_clicked);
    connect(ui->fGroupTableWidget, &QTableWidget::itemDoubleClicked, this,
            &NxMicGroupInfoForm::slot_edit_clicked);
    connect(ui->fGroupTableWidget, &QTableWidget::itemClicked, this,
            &NxMicGroupInfoForm::widget_item_clicked);
}

void NxMicGroupInfoForm::addRow(const NxMicGroup& group)
{
    ui->fGroupTableWidget->insertRow(0);
    setTopItem(group.name.c_str(), 0, group.id);
    setTopItem(QByteArray::number(group.id).constData(), 1, 0);
    setTopItem(ruleText(group.callWaitRule).toLocal8Bit().constData(), 2, 0);
    setTopItem(ringText(group.ringTime).constData(), 3, 0);
}

void NxMicGroupInfoForm::setRow(int row, const NxMicGroup& group)
{
    QTableWidget* table = ui->fGroupTableWidget;
    if (QTableWidgetItem* item = table->item(row, 0))
        setItemText(item, group.name.c_str(), group.id);
    if (QTableWidgetItem* item = table->item(row, 2))
        setItemText(item, ruleText(group.callWaitRule).toLocal8Bit().constData(), 0);
    if (QTableWidgetItem* item = table->item(row, 3))
        setItemText(item, ringText(group.ringTime).constData(), 0);
}

void NxMicGroupInfoForm::updateRow(int row, int id)
{
    NxMicGroup group;
    if (NxMicGroupListMgr::instance()->getGroup(id, group))
        setRow(row, group);
}

void NxMicGroupInfoForm::slot_showMicGroupList()
{
    const QList<NxMicGroup> groups = NxMicGroupListMgr::instance()->getGroupList();
    clearTable();
    for (const NxMicGroup& group : groups)
        addRow(group);
}

void NxMicGroupInfoForm::slot_updateMicGroupRow(int id)
{
    const int row = findRowById(id);
    if (row < 0) {
        NxMicGroup group;
        if (NxMicGroupListMgr::instance()->getGroup(id, group))
            addRow(group);
        return;
    }
    updateRow(row, id);
    if (row == ui->fGroupTableWidget->currentRow())
        widget_item_clicked(nullptr);
}

void NxMicGroupInfoForm::slot_delMicGroupRow(int id)
{
    removeRowById(id);
    clearMembers();
}

void NxMicGroupInfoForm::widget_item_double_clicked(QTableWidgetItem*) {}

void NxMicGroupInfoForm::widget_item_clicked(QTableWidgetItem*)
{
    ui->fEditBtn->setEnabled(true);
    ui->fDelBtn->setEnabled(true);
    const int id = itemId(ui->fGroupTableWidget->currentRow(), 0);
    NxMicGroup group;
    if (NxMicGroupListMgr::instance()->getGroup(id, group))
        showMembers(group);
}

void NxMicGroupInfoForm::clearMembers()
{
    QTableWidget* table = ui->fTermTableWidget;
    for (int row = table->rowCount() - 1; row >= 0; --row)
        table->removeRow(row);
}

void NxMicGroupInfoForm::showMembers(const NxMicGroup& group)
{
    clearMembers();
    // Members the server-microphone cache does not hold are left out.
    for (int id : group.members) {
        NxMic mic;
        if (NxMicListMgr::instance()->getMic(id, mic))
            addMemberRow(mic);
    }
}

void NxMicGroupInfoForm::addMemberRow(const NxMic& mic)
{
    QTableWidget* table = ui->fTermTableWidget;
    table->insertRow(0);
    NxTableHelper::setItem(table, mic.name.c_str(), 0, 0, mic.terminalId);
}

int NxMicGroupInfoForm::editGroup(NxMicGroup& group, int kind)
{
    NxMicGroupEditDialog dialog(&group);
    if (NxModal::exec(dialog) != QDialog::Accepted)
        return 0;
    NxMicGroupListMgr* cache = NxMicGroupListMgr::instance();
    if (kind == 4)
        group.id = NxNewIdStep::newId(cache->getMaxGroupId());
    if (cache->commitGroup(group, kind) == -1) {
        tip(tr("Setting Error!"));
        return -1;
    }
    return 0;
}

void NxMicGroupInfoForm::slot_add_clicked()
{
    NxMicGroup group;
    group.id = 0;
    group.callWaitRule = 1;
    group.ringTime = 60;
    if (editGroup(group, 4) != 0)
        tip(tr("Add Error!"));
}

void NxMicGroupInfoForm::slot_edit_clicked()
{
    const int id = itemId(ui->fGroupTableWidget->currentRow(), 0);
    if (id == -1)
        return;
    NxMicGroup group;
    if (!NxMicGroupListMgr::instance()->getGroup(id, group))
        return;
    if (editGroup(group, 5) != 0)
        tip(tr("Edit Error!"));
}

void NxMicGroupInfoForm::slot_delete_clicked()
{
    QTableWidget* table = ui->fGroupTableWidget;
    if (table->selectedItems().isEmpty())
        return;
    if (NxModal::message(NxTipsInfo::deleteRecordText(), 1, NxTipsInfo::tipsText()) != 1)
        return;
    // Every accepted delete removes its row at once, so the ids are taken before the first one.
    const QList<int> ids = NxTableHelper::selectedIds(table);
    NxMicGroupListMgr* cache = NxMicGroupListMgr::instance();
    for (int id : ids) {
        NxMicGroup group;
        if (!cache->getGroup(id, group))
            continue;
        if (cache->commitGroup(group, 6) != 0)
            tip(tr("Delete Error!"));
    }
}
