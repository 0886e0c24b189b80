#include "ui/terminals/NxD62SettingDialog.h"

#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/services/NxSsTask.h"
#include "ui/base/NxTableStyle.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxTermMerge.h"
#include "ui_fD62SettingForm.h"

#include <QTableWidget>

NxD62SettingDialog::NxD62SettingDialog(NxD62* edited)
    : NxBookDialog(edited->terminalId, QStringLiteral("读取名单失败，服务器上的名单保持不变"))
    , ui(new Ui::fD62SettingForm)
    , d62(edited)
{
    ui->setupUi(this);
    initBooks();
    initWindow();
    initConnect();
    deletedWatch().watchRecord(NxD62ListMgr::instance(), &NxD62ListMgr::d62Deleted);
}

NxD62SettingDialog::~NxD62SettingDialog() = default;

void NxD62SettingDialog::initBooks()
{
    NxD62ListMgr* cache = NxD62ListMgr::instance();
    // Each contact goes with its own type text (column 2), as the call book codes it.
    talkRows.table = ui->fTalkTb;
    talkRows.typeColumn = 2;
    talkRows.typePart = [](const std::string& type) { return type; };
    talkRows.names = bookNames;
    talkRows.ownType = [](const NxBookItem& item) { return getTerminalTypeName(item.itemType); };
    talkBook = Book(282, 284, ui->tab1, QStringLiteral("提交通信名单错误!"), [cache] { return cache->getCallBook(); },
                    [this](const NxBookItem& item) { return talkRows.itemText(item); });
    taskBook = Book(285, 286, ui->tab4, QStringLiteral("提交音源任务错误!"),
                    [cache] { return cache->getSoundSourceBook(); }, idText);
    regionBook = Book(287, 288, ui->tab5, QStringLiteral("提交分区配置错误!"), [cache] { return cache->getBroadBook(); },
                      idText);
}

bool NxD62SettingDialog::bookNames(const NxBookItem& item, int terminalId, const std::string& typeText)
{
    if (item.itemId != terminalId)
        return false;
    const QString kind = QString::fromStdString(getTerminalTypeName(item.itemType));
    return !kind.isEmpty() && kind.compare(QString::fromStdString(typeText), Qt::CaseInsensitive) == 0;
}

void NxD62SettingDialog::initWindow()
{
    initHead(ui->iconLabel, ui->titleNameLabel, QStringLiteral("手机设置"));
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
    connectCloseButtons(ui->fCancelBtn, ui->dialogCloseBtn);
}

int NxD62SettingDialog::requestBook(NxRequestParam& param)
{
    return NxD62ListMgr::instance()->requestD62SubList(param);
}

int NxD62SettingDialog::sendBook(NxRequestParam& param)
{
    return NxD62ListMgr::instance()->modD62Book(param);
}

void NxD62SettingDialog::initTalkList()
{
    if (!readBook(talkBook))
        return;
    const QList<NxBookItem>& book = talkBook.base;
    auto add = [&](const NxBaseTerminal& t) {
        bool listed = false;
        for (const NxBookItem& item : book)
            listed = listed || bookNames(item, t.terminalId, t.type);
        talkCtrl.addRow(listed ? Qt::Checked : Qt::Unchecked, t.name, t.terminalId, t.type);
    };
    forEachMicCandidate(std::nullopt, add);
    // The edited terminal does not call itself.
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
    if (!readBook(taskBook))
        return;
    const QList<NxBookItem>& book = taskBook.base;
    for (const NxSsTask& task : soundSourceTasks())
        addCheckRow(ui->fSsTaskTb, bookState(book, task.id), task.name, task.id, std::string());
}

void NxD62SettingDialog::initRegionList()
{
    if (!readBook(regionBook))
        return;
    const QList<NxBookItem>& book = regionBook.base;
    for (const NxRegion& region : NxRegionListMgr::instance()->getRegionList())
        addCheckRow(ui->fRegionTb, bookState(book, region.id), region.name, region.id, std::string());
}

void NxD62SettingDialog::addCheckRow(QTableWidget* table, int state, const std::string& name, int id,
                                     const std::string& text)
{
    const int row = table->rowCount();
    table->insertRow(row);
    auto* nameItem = new QTableWidgetItem;
    NxPeerText::setCellText(nameItem, QString::fromLocal8Bit(name.c_str()));
    nameItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    nameItem->setCheckState(static_cast<Qt::CheckState>(state));
    nameItem->setData(Qt::UserRole, id);
    table->setItem(row, 0, nameItem);
    auto* idItem = new QTableWidgetItem(QString::number(id));
    idItem->setData(Qt::UserRole, state == Qt::Checked ? 1 : 0);
    table->setItem(row, 1, idItem);
    if (table->columnCount() > 2)
        table->setItem(row, 2, new QTableWidgetItem(NxPeerText::cellText(QString::fromUtf8(text.c_str()))));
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
    NxD62ListMgr* cache = NxD62ListMgr::instance();
    // The typed name goes onto the terminal as the server holds it now.
    NxD62 sent;
    if (!cache->getRecord(changed.terminalId, sent))
        sent = *d62;
    if (!NxTermMerge::onto(*d62, changed, sent))
        return false;
    // After a send whose answer did not come in time, the list read again decides first.
    const int result = nameChange.run([&] { return cache->modD62(sent); },
                                      [&] {
                                          NxD62 held;
                                          return cache->getRecord(changed.terminalId, held) && held.name == name;
                                      });
    if (result == NxUnanswered::NoAnswer) {
        NxUnanswered::tell(result, QString(), [cache] { cache->requestD62List(); });
        return false;
    }
    if (result != 0) {
        NxModal::message(QStringLiteral("设置错误！"), 1, NxTipsInfo::tipsText());
        return false;
    }
    *d62 = sent;
    return true;
}

bool NxD62SettingDialog::submitTalkList()
{
    return storeBook(talkBook, talkRows.checked(), talkCtrl.changed);
}

bool NxD62SettingDialog::submitTaskList()
{
    return storeBook(taskBook, checkedIdItems(ui->fSsTaskTb), taskCtrl.changed);
}

bool NxD62SettingDialog::submitRegionList()
{
    return storeBook(regionBook, checkedIdItems(ui->fRegionTb), regionCtrl.changed);
}

void NxD62SettingDialog::slot_ok_clicked()
{
    if (refuseDeleted() || !saveName())
        return;
    // Each list reports its own failure and the others are still stored. After a refusal the
    // dialog stays open with everything chosen, so the next OK sends again.
    const bool talk = submitTalkList();
    const bool tasks = submitTaskList();
    const bool regions = submitRegionList();
    if (talk && tasks && regions)
        accept();
}
