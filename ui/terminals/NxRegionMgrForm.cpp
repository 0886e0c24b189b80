#include "ui/terminals/NxRegionMgrForm.h"

#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxNewIdStep.h"
#include "ui/terminals/NxRegionEditDialog.h"
#include "ui_fRegionInfoForm.h"

#include <QList>
#include <QTableWidget>

namespace {

void tip(const QString& text)
{
    NxModal::message(text, 1, NxTipsInfo::tipsText());
}

} // namespace

NxRegionMgrForm::NxRegionMgrForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::fRegionInfoForm)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("NxRegionMgrForm"));
    initWindow();
    initConnect();
    slot_showRegionList();
}

NxRegionMgrForm::~NxRegionMgrForm() = default;

QWidget* NxRegionMgrForm::widget()
{
    return this;
}

QTableWidget* NxRegionMgrForm::tableWidget()
{
    return ui->fGroupTableWidget;
}

void NxRegionMgrForm::initWindow()
{
    ui->fConfigBtn->hide();
    ui->fEditBtn->setText(tr("Edit"));
    ui->tableNameLable->setText(tr("Region List"));
    ui->tableNameLable->setStyleSheet(QStringLiteral("font: 9pt \"微软雅黑\";\ncolor:white"));
    initTable();
    initMemberTable();
}

void NxRegionMgrForm::initTable()
{
    QTableWidget* table = ui->fGroupTableWidget;
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({NxTipsInfo::nameText(), tr("ID")});
    NxTableHelper::initTable(table);
}

void NxRegionMgrForm::initMemberTable()
{
    QTableWidget* table = ui->fTermTableWidget;
    table->setColumnCount(1);
    table->setHorizontalHeaderLabels({tr("Player")});
    NxTableHelper::initTable(table);
}

void NxRegionMgrForm::initConnect()
{
    NxRegionListMgr* cache = NxRegionListMgr::instance();
    connect(cache, &NxRegionListMgr::gotRegionList, this, &NxRegionMgrForm::slot_showRegionList);
    connect(cache, &NxRegionListMgr::regionChanged, this, &NxRegionMgrForm::slot_updateRegionRow);
    connect(cache, &NxRegionListMgr::regionDeleted, this, &NxRegionMgrForm::slot_delRegionRow);
    connect(ui->fNewBtn, &QPushButton::clicked, this, &NxRegionMgrForm::slot_add_clicked);
    connect(ui->fEditBtn, &QPushButton::clicked, this, &NxRegionMgrForm::slot_edit_clicked);
    connect(ui->fDelBtn, &QPushButton::clicked, this, &NxRegionMgrForm::slot_delete_clicked);
    connect(ui->fGroupTableWidget, &QTableWidget::itemDoubleClicked, this,
            &NxRegionMgrForm::slot_edit_clicked);
    connect(ui->fGroupTableWidget, &QTableWidget::itemClicked, this,
            &NxRegionMgrForm::widget_item_clicked);
}

void NxRegionMgrForm::addRow(const NxRegion& region)
{
    QTableWidget* table = ui->fGroupTableWidget;
    table->insertRow(0);
    setTopItem(region.name.c_str(), 0, region.id);
    setTopItem(QByteArray::number(region.id).constData(), 1, 0);
}

void NxRegionMgrForm::updateRow(int row, int id)
{
    NxRegion region;
    if (!NxRegionListMgr::instance()->getRegion(id, region))
        return;
    if (QTableWidgetItem* item = ui->fGroupTableWidget->item(row, 0))
        setItemText(item, region.name.c_str(), region.id);
}

void NxRegionMgrForm::slot_showRegionList()
{
    const QList<NxRegion> regions = NxRegionListMgr::instance()->getRegionList();
    clearTable();
    for (const NxRegion& region : regions)
        addRow(region);
}

void NxRegionMgrForm::slot_updateRegionRow(int id)
{
    const int row = findRowById(id);
    if (row < 0) {
        NxRegion region;
        if (NxRegionListMgr::instance()->getRegion(id, region))
            addRow(region);
        return;
    }
    updateRow(row, id);
    if (row == ui->fGroupTableWidget->currentRow())
        widget_item_clicked(nullptr);
}

void NxRegionMgrForm::slot_delRegionRow(int id)
{
    removeRowById(id);
}

void NxRegionMgrForm::widget_item_clicked(QTableWidgetItem*)
{
    ui->fEditBtn->setEnabled(true);
    ui->fDelBtn->setEnabled(true);
    const int id = itemId(ui->fGroupTableWidget->currentRow(), 0);
    NxRegion region;
    if (NxRegionListMgr::instance()->getRegion(id, region))
        showMembers(region);
}

void NxRegionMgrForm::addMemberRow(int id, std::string name)
{
    QTableWidget* table = ui->fTermTableWidget;
    table->insertRow(0);
    NxTableHelper::setItem(table, name.c_str(), 0, 0, id);
}

void NxRegionMgrForm::showMembers(const NxRegion& region)
{
    QTableWidget* table = ui->fTermTableWidget;
    for (int row = table->rowCount() - 1; row >= 0; --row)
        table->removeRow(row);
    // Three backward walks inserting at the top: LED microphones end up first, then the call
    // microphones, then the play terminals, each in the region's member order.
    const auto& members = region.members;
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        NxTerminal t;
        if (NxPlayTermListMgr::instance()->getPlayTerm(it->terminalId, t))
            addMemberRow(t.terminalId, t.name);
    }
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        NxMic m;
        if (NxD52ListMgr::instance()->getD52(it->terminalId, m))
            addMemberRow(m.terminalId, m.name);
    }
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        NxMic m;
        if (NxD54ListMgr::instance()->getD54(it->terminalId, m))
            addMemberRow(m.terminalId, m.name);
    }
}

int NxRegionMgrForm::editRegion(NxRegion& region, int kind)
{
    NxRegionEditDialog dialog(&region);
    if (NxModal::exec(dialog) != QDialog::Accepted)
        return 0;
    NxRegionListMgr* cache = NxRegionListMgr::instance();
    if (kind == 4)
        region.id = NxNewIdStep::newId(cache->getMaxRegionId());
    if (cache->commitRegion(region, kind) == -1) {
        tip(tr("Setting Error!"));
        return -1;
    }
    return 0;
}

void NxRegionMgrForm::slot_add_clicked()
{
    NxRegion region;
    region.id = 0;
    if (editRegion(region, 4) == -1)
        tip(tr("Add Error!"));
}

void NxRegionMgrForm::slot_edit_clicked()
{
    const int id = itemId(ui->fGroupTableWidget->currentRow(), 0);
    if (id == -1)
        return;
    NxRegion region;
    if (!NxRegionListMgr::instance()->getRegion(id, region))
        return;
    if (editRegion(region, 5) == -1)
        tip(tr("Edit Error!"));
}

void NxRegionMgrForm::slot_delete_clicked()
{
    QTableWidget* table = ui->fGroupTableWidget;
    if (table->selectedItems().isEmpty())
        return;
    if (NxModal::message(NxTipsInfo::deleteRecordText(), 1, NxTipsInfo::tipsText()) != 1)
        return;
    // Every accepted delete removes its row at once, so the ids are taken before the first one.
    const QList<int> ids = NxTableHelper::selectedIds(table);
    NxRegionListMgr* cache = NxRegionListMgr::instance();
    for (int id : ids) {
        NxRegion region;
        if (!cache->getRegion(id, region))
            continue;
        if (cache->commitRegion(region, 6) != 0)
            tip(tr("Delete Error!"));
    }
}
