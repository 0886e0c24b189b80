#include "ui/terminals/NxD61SettingDialog.h"

#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxTerminalPageSupport.h"
#include "ui_fD61SettingForm.h"

#include <QTableWidget>

namespace {

// The server microphone's own type text; its monitor items keep it, every other kind is "IpAmp".
const char* const ServerMicType = "Dsk61";

} // namespace

NxD61SettingDialog::NxD61SettingDialog(NxMic* edited)
    : ui(new Ui::fD61SettingForm)
    , drag(this)
    , mic(edited)
{
    ui->setupUi(this);
    initWindow();
    initConnect();
}

NxD61SettingDialog::~NxD61SettingDialog() = default;

void NxD61SettingDialog::initWindow()
{
    setMouseTracking(true);
    ui->iconLabel->setPixmap(QPixmap(":/images/edit20x20.png"));
    setWindowIcon(QIcon(":/images/edit20x20.png"));
    setWindowTitle(tr("Mic Setting"));
    ui->titleNameLabel->setText(tr("Mic Setting"));
    ui->dialogCloseBtn->setFixedSize(23, 25);

    ui->fNameEdit->setText(QString::fromLocal8Bit(mic->name.c_str()));
    ui->fCapSpinBox->setValue(mic->capVol);
    ui->fCapSlider->setValue(mic->capVol);
    ui->fTalkSpinBox->setValue(mic->callVol);
    ui->fTalkSlider->setValue(mic->callVol);
    ui->fRingSpinBox->setValue(mic->bellVol);
    ui->fRingSlider->setValue(mic->bellVol);
    ui->fBcastSpinBox->setValue(mic->broVol);
    ui->fBcastSlider->setValue(mic->broVol);
    ui->fPTTcomboBox->setCurrentIndex(mic->pttMode == 1 ? 1 : 0);

    monitorCtrl.initMultiSelect(ui->fMonitorTb, ui->fMonitorAllCb, 1);
    regionCtrl.initMultiSelect(ui->fRegionTb, ui->fRegionCb, 4);

    ui->fSsTaskTb->setColumnCount(2);
    ui->fSsTaskTb->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("ID")});
    ui->fSsTaskTb->setColumnHidden(1, true);
    ui->fSeleSsTaskTb->setColumnCount(1);
    ui->fSeleSsTaskTb->setHorizontalHeaderLabels({QStringLiteral("名称")});
    NxTableHelper::initTable(ui->fSsTaskTb);
    NxTableHelper::initTable(ui->fSeleSsTaskTb);

    initMonitorList();
    initTaskList();
    initRegionList();

    ui->fConfigTabWidget->setTabText(2, QStringLiteral("选择监听终端"));
    ui->fConfigTabWidget->setTabText(3, QStringLiteral("选择音源"));
    ui->fConfigTabWidget->setTabText(4, QStringLiteral("选择分区"));
    ui->fConfigTabWidget->setCurrentIndex(2);
    ui->fConfigTabWidget->removeTab(1);
    ui->fConfigTabWidget->removeTab(0);
    ui->fSsTaskCb->hide();
}

void NxD61SettingDialog::initConnect()
{
    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxD61SettingDialog::slot_ok_clicked);
    connect(ui->fSsTaskUpBtn, &QPushButton::clicked, this, &NxD61SettingDialog::moveup_broad_file);
    connect(ui->fSsTaskDownBtn, &QPushButton::clicked, this, &NxD61SettingDialog::movedown_broad_file);
    connect(ui->fSeleDelSsTaskBtn, &QPushButton::clicked, this,
            qOverload<>(&NxD61SettingDialog::slot_delSelectedSsTask));
    connect(ui->fSeleSsTaskTb, &QTableWidget::cellDoubleClicked, this,
            qOverload<int, int>(&NxD61SettingDialog::slot_delSelectedSsTask));
    connect(ui->fSsTaskTb, &QTableWidget::cellDoubleClicked, this, &NxD61SettingDialog::slot_addSsPlan);
    connect(ui->fSsPlanAddBtn, &QPushButton::clicked, this, &NxD61SettingDialog::slot_addAllSelectedPlan);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QDialog::close);

    const std::pair<QSlider*, QSpinBox*> pairs[] = {{ui->fCapSlider, ui->fCapSpinBox},
                                                    {ui->fTalkSlider, ui->fTalkSpinBox},
                                                    {ui->fRingSlider, ui->fRingSpinBox},
                                                    {ui->fBcastSlider, ui->fBcastSpinBox}};
    for (const auto& p : pairs) {
        connect(p.first, &QSlider::valueChanged, p.second, &QSpinBox::setValue);
        connect(p.second, qOverload<int>(&QSpinBox::valueChanged), p.first, &QSlider::setValue);
    }
}

bool NxD61SettingDialog::readBook(int code)
{
    NxRequestParam param;
    param.code = code;
    param.id = mic->terminalId;
    return NxMicListMgr::instance()->requestMicSubList(param) == 0;
}

// A list that could not be read stays as the server holds it: its controls are disabled and OK
// does not store it.
void NxD61SettingDialog::markUnread(QWidget* page)
{
    page->setEnabled(false);
    page->setToolTip(tr("This list could not be read; it is left unchanged on the server."));
}

void NxD61SettingDialog::initMonitorList()
{
    monitorRead = readBook(272);
    if (!monitorRead) {
        markUnread(ui->tab3);
        return;
    }
    const QList<NxBookItem> book = NxMicListMgr::instance()->getMonitorBook();
    auto add = [&](const NxBaseTerminal& t) {
        monitorCtrl.addRow(nxBookHolds(book, t.terminalId) ? Qt::Checked : Qt::Unchecked, t.name, t.terminalId,
                           t.type);
    };
    for (const NxMic& m : NxD52ListMgr::instance()->getD52List())
        add(m);
    for (const NxMic& m : NxD54ListMgr::instance()->getD54List())
        add(m);
    NxMicListMgr* mics = NxMicListMgr::instance();
    if (QList<NxMic>* list = mics->lockMicList()) {
        for (const NxMic& m : *list) {
            if (m.terminalId != mic->terminalId)
                add(m);
        }
        mics->unlock();
    }
    NxPlayTermListMgr* terms = NxPlayTermListMgr::instance();
    if (QList<NxTerminal>* list = terms->lockPlayTermList()) {
        for (const NxTerminal& t : *list)
            add(t);
        terms->unlock();
    }
}

void NxD61SettingDialog::initTaskList()
{
    taskRead = readBook(274);
    if (!taskRead) {
        markUnread(ui->tab4);
        return;
    }
    const QList<NxBookItem> book = NxMicListMgr::instance()->getSoundSourceBook();
    QList<NxSsTask> eligible;
    for (const NxSsTask& task : NxSsTaskDataMgr::instance()->getTaskList()) {
        if (task.kind == 1 && task.broadcastType != 4)
            eligible << task;
    }
    for (const NxBookItem& item : book) {
        for (const NxSsTask& task : eligible) {
            if (task.id == item.itemId)
                addSelectedTask(QString::fromLocal8Bit(task.name.c_str()), task.id);
        }
    }
    QTableWidget* table = ui->fSsTaskTb;
    for (const NxSsTask& task : eligible) {
        const int row = table->rowCount();
        table->insertRow(row);
        auto* name = new QTableWidgetItem(QString::fromLocal8Bit(task.name.c_str()));
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        name->setData(Qt::UserRole, task.id);
        table->setItem(row, 0, name);
        auto* id = new QTableWidgetItem(QString::number(task.id));
        id->setData(Qt::UserRole, 0);
        table->setItem(row, 1, id);
    }
}

void NxD61SettingDialog::initRegionList()
{
    regionRead = readBook(276);
    if (!regionRead) {
        markUnread(ui->tab5);
        return;
    }
    const QList<NxBookItem> book = NxMicListMgr::instance()->getBroadBook();
    for (const NxRegion& region : NxRegionListMgr::instance()->getRegionList())
        regionCtrl.addRow(nxBookHolds(book, region.id) ? Qt::Checked : Qt::Unchecked, region.name, region.id,
                          std::string());
}

void NxD61SettingDialog::addSelectedTask(const QString& name, int id)
{
    QTableWidget* table = ui->fSeleSsTaskTb;
    const int row = table->rowCount();
    table->insertRow(row);
    auto* item = new QTableWidgetItem(name);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setData(Qt::UserRole, id);
    table->setItem(row, 0, item);
}

void NxD61SettingDialog::slot_addSsPlan(int, int)
{
    // Taken first: a message box below runs its own event loop.
    QList<QPair<QString, int>> picked;
    for (const QTableWidgetItem* item : ui->fSsTaskTb->selectedItems()) {
        if (item->column() == 0)
            picked << qMakePair(item->text(), item->data(Qt::UserRole).toInt());
    }
    for (const auto& task : picked) {
        bool chosen = false;
        for (int row = 0; row < ui->fSeleSsTaskTb->rowCount() && !chosen; ++row)
            chosen = NxTableHelper::itemId(ui->fSeleSsTaskTb, row, 0) == task.second;
        if (chosen)
            NxModal::message(QStringLiteral("已经选择!"), 1, QStringLiteral("提示"));
        else
            addSelectedTask(task.first, task.second);
    }
}

void NxD61SettingDialog::slot_addAllSelectedPlan()
{
    slot_addSsPlan(0, 0);
}

void NxD61SettingDialog::moveup_broad_file()
{
    QTableWidget* table = ui->fSeleSsTaskTb;
    const int r = table->currentRow();
    if (r > 0)
        NxTableHelper::swapRows(table, r - 1, r, table->columnCount());
}

void NxD61SettingDialog::movedown_broad_file()
{
    QTableWidget* table = ui->fSeleSsTaskTb;
    const int r = table->currentRow();
    if (r < 0) {
        if (table->rowCount() > 0)
            table->selectRow(0);
        return;
    }
    if (r < table->rowCount() - 1)
        NxTableHelper::swapRows(table, r + 1, r, table->columnCount());
}

void NxD61SettingDialog::slot_delSelectedSsTask()
{
    // The table allows extended selection: remove from the highest row down so the rows still to
    // be removed keep their numbers.
    for (int row : nxSelectedRowsDescending(ui->fSeleSsTaskTb))
        ui->fSeleSsTaskTb->removeRow(row);
}

void NxD61SettingDialog::slot_delSelectedSsTask(int row, int)
{
    ui->fSeleSsTaskTb->removeRow(row);
}

bool NxD61SettingDialog::saveBasic()
{
    const QString name = ui->fNameEdit->text();
    if (name.isEmpty()) {
        NxModal::message(tr("The name cannot be empty!"), 1, NxTipsInfo::tipsText());
        return false;
    }
    NxMic changed = *mic;
    changed.name = name.toLocal8Bit().toStdString();
    changed.capVol = ui->fCapSpinBox->value();
    changed.callVol = ui->fTalkSpinBox->value();
    changed.bellVol = ui->fRingSpinBox->value();
    changed.broVol = ui->fBcastSpinBox->value();
    changed.pttMode = ui->fPTTcomboBox->currentIndex();
    if (changed.name == mic->name && changed.capVol == mic->capVol && changed.callVol == mic->callVol
        && changed.bellVol == mic->bellVol && changed.broVol == mic->broVol && changed.pttMode == mic->pttMode)
        return true;
    // The caller's copy keeps the values loaded at opening until the server took the new ones, so
    // a second OK after a refusal sends them again instead of finding nothing changed.
    if (NxMicListMgr::instance()->modMic(changed) != 0) {
        NxModal::message(tr("Setting Error!"), 1, NxTipsInfo::tipsText());
        return false;
    }
    *mic = changed;
    return true;
}

bool NxD61SettingDialog::submitMonitorList()
{
    if (!monitorRead || !monitorCtrl.changed)
        return true;
    QList<std::string> items;
    QTableWidget* table = ui->fMonitorTb;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* name = table->item(row, 0);
        if (!name || name->checkState() != Qt::Checked)
            continue;
        const QTableWidgetItem* type = table->item(row, 1);
        const std::string typeText = type ? type->text().toStdString() : std::string();
        const std::string part = typeText == ServerMicType ? typeText : std::string("IpAmp");
        items << part + "_" + std::to_string(name->data(Qt::UserRole).toInt());
    }
    NxRequestParam param;
    param.code = 273;
    param.id = mic->terminalId;
    param.text = nxJoinItems(items);
    if (NxMicListMgr::instance()->modMicBook(param) != 0) {
        NxModal::message(tr("Setting Monitor List Error!"), 1, NxTipsInfo::tipsText());
        return false;
    }
    return true;
}

bool NxD61SettingDialog::submitTaskList()
{
    if (!taskRead)
        return true;
    QList<std::string> items;
    for (int row = 0; row < ui->fSeleSsTaskTb->rowCount(); ++row)
        items << std::to_string(NxTableHelper::itemId(ui->fSeleSsTaskTb, row, 0));
    NxRequestParam param;
    param.code = 275;
    param.id = mic->terminalId;
    param.text = nxJoinItems(items);
    if (NxMicListMgr::instance()->modMicBook(param) != 0) {
        NxModal::message(tr("Setting Ss Task List Error!"), 1, NxTipsInfo::tipsText());
        return false;
    }
    return true;
}

bool NxD61SettingDialog::submitRegionList()
{
    if (!regionRead || !regionCtrl.changed)
        return true;
    QList<std::string> items;
    for (int id : nxCheckedIds(ui->fRegionTb))
        items << std::to_string(id);
    NxRequestParam param;
    param.code = 277;
    param.id = mic->terminalId;
    param.text = nxJoinItems(items);
    if (NxMicListMgr::instance()->modMicBook(param) != 0) {
        NxModal::message(tr("Setting Region List Error!"), 1, NxTipsInfo::tipsText());
        return false;
    }
    return true;
}

void NxD61SettingDialog::slot_ok_clicked()
{
    if (!saveBasic())
        return;
    // Each list reports its own failure; the others are still stored.
    submitMonitorList();
    submitTaskList();
    submitRegionList();
    accept();
}

void NxD61SettingDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxD61SettingDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxD61SettingDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
