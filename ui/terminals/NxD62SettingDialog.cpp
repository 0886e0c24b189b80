#include "ui/terminals/NxD62SettingDialog.h"

#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/app/NxTableStyle.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxTerminalPageSupport.h"
#include "ui_fD62SettingForm.h"

#include <QTableWidget>

#include <sstream>

NxD62SettingDialog::NxD62SettingDialog(NxD62* edited)
    : ui(new Ui::fD62SettingForm)
    , drag(this)
    , d62(edited)
{
    ui->setupUi(this);
    initWindow();
    initConnect();
}

NxD62SettingDialog::~NxD62SettingDialog() = default;

bool NxD62SettingDialog::bookNames(const NxBookItem& item, int terminalId, const std::string& typeText)
{
    if (item.itemId != terminalId)
        return false;
    const QString kind = QString::fromStdString(getTerminalTypeName(item.itemType));
    return !kind.isEmpty() && kind.compare(QString::fromStdString(typeText), Qt::CaseInsensitive) == 0;
}

void NxD62SettingDialog::initWindow()
{
    setMouseTracking(true);
    ui->iconLabel->setPixmap(QPixmap(":/images/edit20x20.png"));
    setWindowIcon(QIcon(":/images/edit20x20.png"));
    setWindowTitle(QStringLiteral("手机设置"));
    ui->titleNameLabel->setText(QStringLiteral("手机设置"));
    ui->fNameEdit->setText(QString::fromLocal8Bit(d62->name.c_str()));

    talkCtrl.initMultiSelect(ui->fTalkTb, ui->fTalkAllCb, 3);
    taskCtrl.initMultiSelect(ui->fSsTaskTb, ui->fSsTaskCb, 2);
    regionCtrl.initMultiSelect(ui->fRegionTb, ui->fRegionCb, 2);

    initTalkList();
    initTaskList();
    initRegionList();
}

void NxD62SettingDialog::initConnect()
{
    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxD62SettingDialog::slot_ok_clicked);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QDialog::close);
}

bool NxD62SettingDialog::readBook(int code)
{
    NxRequestParam param;
    param.code = code;
    param.id = d62->terminalId;
    return NxD62ListMgr::instance()->requestD62SubList(param) == 0;
}

// A list that could not be read stays as the server holds it: its tab is disabled and OK does
// not store it.
void NxD62SettingDialog::markUnread(QWidget* page)
{
    page->setEnabled(false);
    page->setToolTip(QStringLiteral("读取名单失败，服务器上的名单保持不变"));
}

void NxD62SettingDialog::initTalkList()
{
    talkRead = readBook(282);
    if (!talkRead) {
        markUnread(ui->tab1);
        return;
    }
    const QList<NxBookItem> book = NxD62ListMgr::instance()->getCallBook();
    auto add = [&](const NxBaseTerminal& t) {
        bool listed = false;
        for (const NxBookItem& item : book)
            listed = listed || bookNames(item, t.terminalId, t.type);
        talkCtrl.addRow(listed ? Qt::Checked : Qt::Unchecked, t.name, t.terminalId, t.type);
    };
    for (const NxMic& m : NxD52ListMgr::instance()->getD52List())
        add(m);
    for (const NxMic& m : NxD54ListMgr::instance()->getD54List())
        add(m);
    NxMicListMgr* mics = NxMicListMgr::instance();
    if (QList<NxMic>* list = mics->lockMicList()) {
        for (const NxMic& m : *list)
            add(m);
        mics->unlock();
    }
    NxD62ListMgr* phones = NxD62ListMgr::instance();
    QList<NxD62>* list = phones->lockD62List();
    for (const NxD62& t : *list) {
        if (t.terminalId != d62->terminalId)
            add(t);
    }
    phones->unlockD62List();
}

void NxD62SettingDialog::initTaskList()
{
    taskRead = readBook(285);
    if (!taskRead) {
        markUnread(ui->tab4);
        return;
    }
    const QList<NxBookItem> book = NxD62ListMgr::instance()->getSoundSourceBook();
    for (const NxSsTask& task : NxSsTaskDataMgr::instance()->getTaskList()) {
        if (task.kind == 1)
            addCheckRow(ui->fSsTaskTb, nxBookHolds(book, task.id) ? Qt::Checked : Qt::Unchecked, task.name, task.id,
                        std::string());
    }
}

void NxD62SettingDialog::initRegionList()
{
    regionRead = readBook(287);
    if (!regionRead) {
        markUnread(ui->tab5);
        return;
    }
    const QList<NxBookItem> book = NxD62ListMgr::instance()->getBroadBook();
    for (const NxRegion& region : NxRegionListMgr::instance()->getRegionList())
        addCheckRow(ui->fRegionTb, nxBookHolds(book, region.id) ? Qt::Checked : Qt::Unchecked, region.name, region.id,
                    std::string());
}

void NxD62SettingDialog::addCheckRow(QTableWidget* table, int state, const std::string& name, int id,
                                     const std::string& text)
{
    const int row = table->rowCount();
    table->insertRow(row);
    auto* nameItem = new QTableWidgetItem(QString::fromLocal8Bit(name.c_str()));
    nameItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    nameItem->setCheckState(static_cast<Qt::CheckState>(state));
    nameItem->setData(Qt::UserRole, id);
    table->setItem(row, 0, nameItem);
    auto* idItem = new QTableWidgetItem(QString::number(id));
    idItem->setData(Qt::UserRole, state == Qt::Checked ? 1 : 0);
    table->setItem(row, 1, idItem);
    if (table->columnCount() > 2)
        table->setItem(row, 2, new QTableWidgetItem(QString::fromUtf8(text.c_str())));
    if (state == Qt::Checked) {
        setTableRowColor(table, row, nxSelectedRowColor);
        table->selectRow(row);
    }
}

bool NxD62SettingDialog::saveName()
{
    const QString text = ui->fNameEdit->text();
    if (text.isEmpty()) {
        NxModal::message(QStringLiteral("名称不能为空！"), 1, NxTipsInfo::tipsText());
        return false;
    }
    const std::string name = text.toLocal8Bit().toStdString();
    if (name == d62->name)
        return true;
    // The caller's copy keeps the loaded name until the server took the new one, so a second OK
    // after a refusal sends it again.
    NxD62 changed = *d62;
    changed.name = name;
    if (NxD62ListMgr::instance()->modD62(changed) != 0) {
        NxModal::message(QStringLiteral("设置错误！"), 1, NxTipsInfo::tipsText());
        return false;
    }
    *d62 = changed;
    return true;
}

bool NxD62SettingDialog::submitBook(int code, const std::string& text, const QString& error)
{
    NxRequestParam param;
    param.code = code;
    param.id = d62->terminalId;
    param.text = text;
    if (NxD62ListMgr::instance()->modD62Book(param) != 0) {
        NxModal::message(error, 1, NxTipsInfo::tipsText());
        return false;
    }
    return true;
}

bool NxD62SettingDialog::submitTalkList()
{
    if (!talkRead || !talkCtrl.changed)
        return true;
    std::ostringstream out;
    bool first = true;
    QTableWidget* table = ui->fTalkTb;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* name = table->item(row, 0);
        if (!name || name->checkState() != Qt::Checked)
            continue;
        const QTableWidgetItem* type = table->item(row, 2);
        if (!first)
            out << ' ';
        first = false;
        out << (type ? type->text().toStdString() : std::string()) << '_' << name->data(Qt::UserRole).toInt();
    }
    return submitBook(284, out.str(), QStringLiteral("提交通信名单错误!"));
}

bool NxD62SettingDialog::submitTaskList()
{
    if (!taskRead || !taskCtrl.changed)
        return true;
    QList<std::string> items;
    for (int id : nxCheckedIds(ui->fSsTaskTb))
        items << std::to_string(id);
    return submitBook(286, nxJoinItems(items), QStringLiteral("提交音源任务错误!"));
}

bool NxD62SettingDialog::submitRegionList()
{
    if (!regionRead || !regionCtrl.changed)
        return true;
    QList<std::string> items;
    for (int id : nxCheckedIds(ui->fRegionTb))
        items << std::to_string(id);
    return submitBook(288, nxJoinItems(items), QStringLiteral("提交分区配置错误!"));
}

void NxD62SettingDialog::slot_ok_clicked()
{
    if (!saveName())
        return;
    submitTalkList();
    submitTaskList();
    submitRegionList();
    accept();
}

void NxD62SettingDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxD62SettingDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxD62SettingDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
