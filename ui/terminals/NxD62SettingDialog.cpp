/*
 * Loads a mobile terminal's name and its three lists into widgets and sends the edits back.
 * initBooks describes each list as a Book: its tab, its texts, how to fetch the cached rows and
 * how to collect the ticked ones; the base class's readBook, openBooks and storeBooks work from
 * that description. The constructor's order matters: the books come first, then the widgets filled
 * from them, and the edits last, because they start from what the widgets show. On OK the lists
 * follow only after the name's commit has succeeded.
 */
#include "ui/terminals/NxD62SettingDialog.h"

#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/services/NxSsTask.h"
#include "ui/base/NxTableStyle.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTipsInfo.h"
#include "ui_fD62SettingForm.h"

#include <QTableWidget>

NxD62SettingDialog::NxD62SettingDialog(NxD62* edited)
    : NxBookDialog(edited->terminalId)
    , ui(new Ui::fD62SettingForm)
    , d62(edited)
{
    ui->setupUi(this);
    initBooks();
    initWindow();
    initConnect();
    // The cache's removal signal feeds this watch, which initEdits hands to the name edit as well,
    // so it is set up first.
    deletedWatch().watchRecord(NxD62ListMgr::instance(), &NxD62ListMgr::d62Deleted);
    initEdits();
}

NxD62SettingDialog::~NxD62SettingDialog() = default;

void NxD62SettingDialog::initBooks()
{
    NxD62ListMgr* cache = NxD62ListMgr::instance();
    // Each contact goes with its own type text (column 2), as the call book codes it.
    talkRows.table = ui->fTalkTb;
    talkRows.typeColumn = 2;
    talkRows.typePart = [](const std::string& type) { return type; };
    // The same rule ticks the rows in initTalkList, so reading a row back and filling it agree on
    // which contact it stands for.
    talkRows.names = bookNames;
    talkRows.ownType = [](const NxBookItem& item) { return getTerminalTypeName(item.itemType); };
    talkBook = Book(282, 284, ui->tab1, QStringLiteral("通信名单"), QStringLiteral("读取通信名单失败，服务器上的名单保持不变"),
                    QStringLiteral("提交通信名单错误!"), [cache] { return cache->getCallBook(); },
                    [this](const NxBookItem& item) { return talkRows.itemText(item); },
                    [this] { return talkRows.checked(); });
    // Tasks and regions are told apart by id alone, so the plain id helpers serve both; a contact
    // needs its id and its kind, hence the typed rows above.
    taskBook = Book(285, 286, ui->tab4, QStringLiteral("音源任务名单"),
                    QStringLiteral("读取音源任务名单失败，服务器上的名单保持不变"), QStringLiteral("提交音源任务错误!"),
                    [cache] { return cache->getSoundSourceBook(); }, idText,
                    [this] { return checkedIdItems(ui->fSsTaskTb); });
    regionBook = Book(287, 288, ui->tab5, QStringLiteral("分区名单"), QStringLiteral("读取分区名单失败，服务器上的名单保持不变"),
                      QStringLiteral("提交分区配置错误!"), [cache] { return cache->getBroadBook(); }, idText,
                      [this] { return checkedIdItems(ui->fRegionTb); });
}

void NxD62SettingDialog::initEdits()
{
    openBooks({&talkBook, &taskBook, &regionBook});
    NxD62ListMgr* cache = NxD62ListMgr::instance();
    nameEdit = std::make_unique<NxRecordEdit<NxD62>>(*d62);
    // If name is inherited, &NxD62::name has the base class's pointer type; the cast turns it into
    // a member pointer of NxD62.
    nameEdit->field(QStringLiteral("名称"), static_cast<std::string NxD62::*>(&NxD62::name),
                    [](const std::string& name) { return QString::fromLocal8Bit(name.c_str()); });
    nameEdit->setName([](const NxD62& d) { return QString::fromLocal8Bit(d.name.c_str()); });
    nameEdit->setCurrentHeld([cache, id = d62->terminalId](NxD62& out) { return cache->getRecord(id, out); });
    nameEdit->setSend([this, cache](NxD62& sent, int* cseq) {
        const int result = cache->modD62(sent, cseq);
        // A result of 0 counts as sent. slot_ok_clicked clears the flag before each commit, so it
        // speaks for the current OK alone.
        nameStored = result == 0;
        return result;
    });
    nameEdit->followAnswers();
    nameEdit->setRefusedText(QStringLiteral("设置错误！"));
    nameEdit->setReread([cache] { cache->requestD62List(); });
    nameEdit->setWatch(&deletedWatch());
    // The starting value is read through shownName, just as on OK, so a character altered by the
    // 8-bit conversion is altered on both sides and does not look like an edit.
    nameEdit->opened(shownName());
}

NxD62 NxD62SettingDialog::shownName() const
{
    // Starting from a full copy carries the fields this dialog does not show along unchanged.
    NxD62 shown = *d62;
    shown.name = ui->fNameEdit->text().toLocal8Bit().toStdString();
    return shown;
}

bool NxD62SettingDialog::bookNames(const NxBookItem& item, int terminalId, const std::string& typeText)
{
    if (item.itemId != terminalId)
        return false;
    const QString kind = QString::fromStdString(getTerminalTypeName(item.itemType));
    // An empty kind matches nothing; without that test it would equal a terminal whose type text
    // is empty too.
    return !kind.isEmpty() && kind.compare(QString::fromStdString(typeText), Qt::CaseInsensitive) == 0;
}

void NxD62SettingDialog::initWindow()
{
    initHead(ui->iconLabel, ui->titleNameLabel, QStringLiteral("手机设置"));
    // The record holds the name as local 8-bit text; shownName converts it back the same way.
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
    // This override and sendBook lead the base class's reading and storing of books to the mobile
    // terminals' cache.
    return NxD62ListMgr::instance()->requestD62SubList(param);
}

int NxD62SettingDialog::sendBook(NxRequestParam& param)
{
    return NxD62ListMgr::instance()->modD62Book(param);
}

void NxD62SettingDialog::initTalkList()
{
    // After a failed read the table stays empty; listing every candidate unticked would pass for a
    // list with nobody chosen.
    if (!readBook(talkBook))
        return;
    const QList<NxBookItem>& book = talkBook.base;
    // Taking the base type lets microphones and mobile terminals share this code. One book row
    // with the same id and kind is enough to tick the candidate.
    auto add = [&](const NxBaseTerminal& t) {
        bool listed = false;
        for (const NxBookItem& item : book)
            listed = listed || bookNames(item, t.terminalId, t.type);
        talkCtrl.addRow(listed ? Qt::Checked : Qt::Unchecked, t.name, t.terminalId, t.type);
    };
    forEachMicCandidate(std::nullopt, add);
    // The edited terminal does not call itself.
    NxD62ListMgr* phones = NxD62ListMgr::instance();
    // The list stays locked until unlockD62List below, so the loop must not be left by an early
    // return.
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

// Appends one row: column 0 holds the name, the tick box and the id as user data, column 1 the id
// as text.
void NxD62SettingDialog::addCheckRow(QTableWidget* table, int state, const std::string& name, int id,
                                     const std::string& text)
{
    const int row = table->rowCount();
    table->insertRow(row);
    auto* nameItem = new QTableWidgetItem;
    NxPeerText::setCellText(nameItem, QString::fromLocal8Bit(name.c_str()));
    // Without the editable flag the name cannot be typed over, while its box can still be clicked.
    nameItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    nameItem->setCheckState(static_cast<Qt::CheckState>(state));
    nameItem->setData(Qt::UserRole, id);
    table->setItem(row, 0, nameItem);
    auto* idItem = new QTableWidgetItem(QString::number(id));
    idItem->setData(Qt::UserRole, state == Qt::Checked ? 1 : 0);
    table->setItem(row, 1, idItem);
    // The task and region lists pass an empty text, which is used only if their table has a third
    // column.
    if (table->columnCount() > 2)
        table->setItem(row, 2, new QTableWidgetItem(NxPeerText::cellText(QString::fromUtf8(text.c_str()))));
    if (state == Qt::Checked) {
        setTableRowColor(table, row, nxSelectedRowColor);
        table->selectRow(row);
    }
}

void NxD62SettingDialog::slot_ok_clicked()
{
    // Checked before anything is sent, so an empty name holds back the lists too.
    if (ui->fNameEdit->text().isEmpty()) {
        NxModal::message(QStringLiteral("名称不能为空！"), 1, NxTipsInfo::tipsText());
        return;
    }
    // Cleared here because a commit that does not run the send callback would otherwise leave the
    // value of an earlier OK.
    nameStored = false;
    if (!nameEdit->commit(*this, shownName()))
        return;
    // The caller's copy keeps the loaded name until the server took the new one.
    *d62 = nameEdit->sent();
    // Each list reports its own failure and the others are still stored. After a refusal the
    // dialog stays open with everything chosen, so the next OK sends what is not stored yet.
    if (storeBooks({&talkBook, &taskBook, &regionBook}, nameStored ? tr("The name was stored. %1") : QString()))
        accept();
}
