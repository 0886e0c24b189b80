/*
 * Edits one microphone's name, volumes and push-to-talk mode together with three lists kept on the
 * server: monitored terminals, sound-source tasks in a chosen order, and regions. Each list is
 * described by a book, which ties its tab, its messages and the callbacks that read the cache and
 * the table. The books are set up first, the tables are filled from them, and the edits are opened
 * last over what the widgets show. OK commits the basic fields first and goes on to the lists only
 * when that succeeded; the dialog closes once the lists are stored as well.
 */
#include "ui/terminals/NxD61SettingDialog.h"

#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/services/NxSsTask.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxMicBasicFields.h"
#include "ui/terminals/NxTerminalPageSupport.h"
#include "ui_fD61SettingForm.h"

#include <QTableWidget>

namespace {

// The server microphone's own type text; its monitor items keep it, every other kind is "IpAmp".
const char* const ServerMicType = "Dsk61";

// Serves both as typePart and inside ownType, so a listed row and a stored item are reduced to the
// same two texts before they are compared.
std::string monitorType(const std::string& type)
{
    return type == ServerMicType ? type : std::string("IpAmp");
}

} // namespace

// initBooks() must come before initWindow(), whose list fillers read through the books, and
// initEdits() must come last, because it records the filled widgets as the state at opening.
NxD61SettingDialog::NxD61SettingDialog(NxMic* edited)
    : NxBookDialog(edited->terminalId)
    , ui(new Ui::fD61SettingForm)
    , mic(edited)
{
    ui->setupUi(this);
    initBooks();
    initWindow();
    initConnect();
    deletedWatch().watchRecord(NxMicListMgr::instance(), &NxMicListMgr::micDeleted);
    initEdits();
}

NxD61SettingDialog::~NxD61SettingDialog() = default;

void NxD61SettingDialog::initBooks()
{
    NxMicListMgr* cache = NxMicListMgr::instance();
    // A monitored terminal is listed by its id; its row tells whether it is a server microphone.
    monitorRows.table = ui->fMonitorTb;
    monitorRows.typeColumn = 1;
    monitorRows.typePart = monitorType;
    monitorRows.names = [](const NxBookItem& item, int id, const std::string&) { return item.itemId == id; };
    monitorRows.ownType = [](const NxBookItem& item) { return monitorType(getTerminalTypeName(item.itemType)); };
    // The tables are still empty here. What is chosen is therefore given as a callback that reads
    // the table when it is called, not as a value taken now.
    monitorBook = Book(272, 273, ui->tab3, tr("Monitor list"),
                       tr("The monitor list could not be read; it is left unchanged on the server."),
                       tr("Setting Monitor List Error!"), [cache] { return cache->getMonitorBook(); },
                       [this](const NxBookItem& item) { return monitorRows.itemText(item); },
                       [this] { return monitorRows.checked(); });
    taskBook = Book(274, 275, ui->tab4, tr("Sound-source list"),
                    tr("The sound-source list could not be read; it is left unchanged on the server."),
                    tr("Setting Ss Task List Error!"), [cache] { return cache->getSoundSourceBook(); }, idText,
                    [this] { return chosenTasks(); });
    // The operator sets the order with the up and down buttons and chosenTasks() returns it row by
    // row, so the same tasks in another order are a different list.
    taskBook.ordered = true;
    taskBook.alwaysStored = true;
    // A question names the tasks, as the list shows them.
    taskBook.show = [](const std::vector<std::string>& items) {
        // An id without a matching task keeps its number: with task 7 named "Radio" and no task 9,
        // the items "7" and "9" read "Radio, 9".
        const QList<NxSsTask> tasks = soundSourceTasks();
        QStringList names;
        for (const std::string& item : items) {
            QString name = QString::fromStdString(item);
            for (const NxSsTask& task : tasks) {
                if (std::to_string(task.id) == item)
                    name = QString::fromLocal8Bit(task.name.c_str());
            }
            names << name;
        }
        return names.join(QStringLiteral(", "));
    };
    regionBook = Book(276, 277, ui->tab5, tr("Region list"),
                      tr("The region list could not be read; it is left unchanged on the server."),
                      tr("Setting Region List Error!"), [cache] { return cache->getBroadBook(); }, idText,
                      [this] { return checkedIdItems(ui->fRegionTb); });
}

void NxD61SettingDialog::initEdits()
{
    // Needs the filled tables, so it cannot move ahead of initWindow().
    openBooks({&monitorBook, &taskBook, &regionBook});
    NxMicListMgr* cache = NxMicListMgr::instance();
    basicEdit = std::make_unique<NxRecordEdit<NxMic>>(*mic);
    NxMicBasicFields::fields(*basicEdit);
    NxMicBasicFields::pttField(*basicEdit);
    // The id is copied into the callback, and the cache is asked on each call, so the edit sees
    // the record as it is held then and not as it was at opening.
    basicEdit->setCurrentHeld([cache, id = mic->terminalId](NxMic& out) { return cache->getMic(id, out); });
    // basicStored records that a send really went out and was answered with 0. It stays false when
    // commit() succeeds without sending, so slot_ok_clicked() does not report settings as stored
    // when none were sent.
    basicEdit->setSend([this, cache](NxMic& sent, int* cseq) {
        const int result = cache->modMic(sent, cseq);
        basicStored = result == 0;
        return result;
    });
    basicEdit->followAnswers();
    basicEdit->setRefusedText(tr("Setting Error!"));
    basicEdit->setReread([cache] { cache->requestMicList(); });
    basicEdit->setWatch(&deletedWatch());
    // Opened with the widgets' values, not with *mic: a value the widgets adjusted while loading
    // would otherwise look like a change made by the operator.
    basicEdit->opened(shownBasic());
}

// Starts from a copy of *mic so that the fields without a widget, the id among them, go along
// unchanged. Used at opening and on OK alike, so both states are read the same way.
NxMic NxD61SettingDialog::shownBasic() const
{
    NxMic shown = *mic;
    shown.name = ui->fNameEdit->text().toLocal8Bit().toStdString();
    shown.capVol = ui->fCapSpinBox->value();
    shown.callVol = ui->fTalkSpinBox->value();
    shown.bellVol = ui->fRingSpinBox->value();
    shown.broVol = ui->fBcastSpinBox->value();
    shown.pttMode = ui->fPTTcomboBox->currentIndex();
    return shown;
}

// Row order is the result's order. The ids come from the name cells, where addSelectedTask() put
// them.
std::vector<std::string> NxD61SettingDialog::chosenTasks() const
{
    std::vector<std::string> items;
    for (int row = 0; row < ui->fSeleSsTaskTb->rowCount(); ++row)
        items.push_back(std::to_string(NxTableHelper::itemId(ui->fSeleSsTaskTb, row, 0)));
    return items;
}

void NxD61SettingDialog::initWindow()
{
    initHead(ui->iconLabel, ui->titleNameLabel, tr("Mic Setting"));
    ui->dialogCloseBtn->setFixedSize(23, 25);

    ui->fNameEdit->setText(QString::fromLocal8Bit(mic->name.c_str()));
    // Slider and spin box are each set by hand because initConnect(), which links them, runs only
    // after this method.
    ui->fCapSpinBox->setValue(mic->capVol);
    ui->fCapSlider->setValue(mic->capVol);
    ui->fTalkSpinBox->setValue(mic->callVol);
    ui->fTalkSlider->setValue(mic->callVol);
    ui->fRingSpinBox->setValue(mic->bellVol);
    ui->fRingSlider->setValue(mic->bellVol);
    ui->fBcastSpinBox->setValue(mic->broVol);
    ui->fBcastSlider->setValue(mic->broVol);
    // Any mode but 1 opens on the first entry: a stored 3 shows as index 0, and shownBasic() then
    // reads 0.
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

    // The task tables need their columns by now, since a cell can only be set in a column that
    // exists.
    initMonitorList();
    initTaskList();
    initRegionList();

    // Texts and current page are set by the form's own tab numbers, so this has to precede the
    // removals. Page 1 goes before page 0 to keep the numbers valid; pages 2, 3 and 4 end up as 0,
    // 1 and 2, with the monitor page still current.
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
    // The button removes the selected rows and takes no arguments; the double click below passes
    // its cell and removes that row alone. The slot's name is overloaded, so each connection has
    // to pick its version.
    connect(ui->fSeleDelSsTaskBtn, &QPushButton::clicked, this,
            qOverload<>(&NxD61SettingDialog::slot_delSelectedSsTask));
    connect(ui->fSeleSsTaskTb, &QTableWidget::cellDoubleClicked, this,
            qOverload<int, int>(&NxD61SettingDialog::slot_delSelectedSsTask));
    connect(ui->fSsTaskTb, &QTableWidget::cellDoubleClicked, this, &NxD61SettingDialog::slot_addSsPlan);
    connect(ui->fSsPlanAddBtn, &QPushButton::clicked, this, &NxD61SettingDialog::slot_addAllSelectedPlan);
    connectCloseButtons(ui->fCancelBtn, ui->dialogCloseBtn);

    const std::pair<QSlider*, QSpinBox*> pairs[] = {{ui->fCapSlider, ui->fCapSpinBox},
                                                    {ui->fTalkSlider, ui->fTalkSpinBox},
                                                    {ui->fRingSlider, ui->fRingSpinBox},
                                                    {ui->fBcastSlider, ui->fBcastSpinBox}};
    // Linking both ways does not loop, because setValue() signals only a real change: moving the
    // slider from 40 to 55 sets the spin box to 55, which sets the slider to the 55 it already
    // has, and the chain ends.
    for (const auto& p : pairs) {
        connect(p.first, &QSlider::valueChanged, p.second, &QSpinBox::setValue);
        connect(p.second, qOverload<int>(&QSpinBox::valueChanged), p.first, &QSlider::setValue);
    }
}

// Reading and sending both go to the microphone cache, the same one the books' callbacks take
// their lists from.
int NxD61SettingDialog::requestBook(NxRequestParam& param)
{
    return NxMicListMgr::instance()->requestMicSubList(param);
}

int NxD61SettingDialog::sendBook(NxRequestParam& param)
{
    return NxMicListMgr::instance()->modMicBook(param);
}

void NxD61SettingDialog::initMonitorList()
{
    // After a failed read the table stays empty, so no unticked rows appear that could pass for
    // the operator's choice. The task and region lists do the same.
    if (!readBook(monitorBook))
        return;
    const QList<NxBookItem>& book = monitorBook.base;
    auto add = [&](const NxBaseTerminal& t) {
        monitorCtrl.addRow(bookState(book, t.terminalId), t.name, t.terminalId, t.type);
    };
    // The microphone being edited does not monitor itself.
    forEachMicCandidate(mic->terminalId, add);
    NxPlayTermListMgr* terms = NxPlayTermListMgr::instance();
    // The list stays locked while its rows are added, and unlock() belongs to a non-null list
    // only. An early return from the loop would leave it locked.
    if (QList<NxTerminal>* list = terms->lockPlayTermList()) {
        for (const NxTerminal& t : *list)
            add(t);
        terms->unlock();
    }
}

void NxD61SettingDialog::initTaskList()
{
    if (!readBook(taskBook))
        return;
    const QList<NxBookItem>& book = taskBook.base;
    // A task broadcast from a microphone is not offered to a microphone.
    QList<NxSsTask> eligible;
    for (const NxSsTask& task : soundSourceTasks()) {
        if (task.broadcastType != 4)
            eligible << task;
    }
    // The stored list drives the outer loop so that the rows keep its order: stored ids 9, 4 give
    // rows 9, 4 even when the tasks are listed as 4, 9. A stored id with no eligible task gets no
    // row, and chosenTasks() does not return it.
    for (const NxBookItem& item : book) {
        for (const NxSsTask& task : eligible) {
            if (task.id == item.itemId)
                addSelectedTask(QString::fromLocal8Bit(task.name.c_str()), task.id);
        }
    }
    QTableWidget* table = ui->fSsTaskTb;
    // Tasks already chosen are offered here as well; slot_addSsPlan() turns down a second pick.
    for (const NxSsTask& task : eligible) {
        const int row = table->rowCount();
        table->insertRow(row);
        auto* name = new QTableWidgetItem;
        NxPeerText::setCellText(name, QString::fromLocal8Bit(task.name.c_str()));
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // The code reads the id from this cell; the ID column is hidden.
        name->setData(Qt::UserRole, task.id);
        table->setItem(row, 0, name);
        auto* id = new QTableWidgetItem(QString::number(task.id));
        id->setData(Qt::UserRole, 0);
        table->setItem(row, 1, id);
    }
}

void NxD61SettingDialog::initRegionList()
{
    if (!readBook(regionBook))
        return;
    const QList<NxBookItem>& book = regionBook.base;
    for (const NxRegion& region : NxRegionListMgr::instance()->getRegionList())
        regionCtrl.addRow(bookState(book, region.id), region.name, region.id, std::string());
}

// Appends at the end without looking for duplicates; that is left to the caller. The cell is not
// editable, and it carries the id along with the name.
void NxD61SettingDialog::addSelectedTask(const QString& name, int id)
{
    QTableWidget* table = ui->fSeleSsTaskTb;
    const int row = table->rowCount();
    table->insertRow(row);
    auto* item = new QTableWidgetItem;
    NxPeerText::setCellText(item, name);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setData(Qt::UserRole, id);
    table->setItem(row, 0, item);
}

// Ignores the cell it is given and works on the whole selection, which is why the add button can
// call it with 0, 0.
void NxD61SettingDialog::slot_addSsPlan(int, int)
{
    // Taken first: a message box below runs its own event loop.
    QList<QPair<QString, int>> picked;
    for (const QTableWidgetItem* item : ui->fSsTaskTb->selectedItems()) {
        if (item->column() == 0)
            picked << qMakePair(NxPeerText::sourceText(item), item->data(Qt::UserRole).toInt());
    }
    // The chosen table is searched again for each pick, so rows added in this same pass count too.
    // Picking three tasks of which two are already chosen shows two messages and adds one row.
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
    // Covers both the top row and no current row, for which currentRow() is -1.
    if (r > 0)
        NxTableHelper::swapRows(table, r - 1, r, table->columnCount());
}

void NxD61SettingDialog::movedown_broad_file()
{
    QTableWidget* table = ui->fSeleSsTaskTb;
    const int r = table->currentRow();
    // With no current row the first press only selects the top row; the next one moves it.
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

void NxD61SettingDialog::slot_ok_clicked()
{
    if (ui->fNameEdit->text().isEmpty()) {
        NxModal::message(tr("The name cannot be empty!"), 1, NxTipsInfo::tipsText());
        return;
    }
    // Reset on each OK, since an earlier one may have stored the settings and then stayed open
    // over a refused list.
    basicStored = false;
    // A refusal here ends the OK before any list is sent, and *mic is not written.
    if (!basicEdit->commit(*this, shownBasic()))
        return;
    // The caller's copy keeps the values loaded at opening until the server took the new ones.
    *mic = basicEdit->sent();
    // Each list reports its own failure and the others are still stored. After a refusal the
    // dialog stays open with everything chosen, so the next OK sends what is not stored yet.
    if (storeBooks({&monitorBook, &taskBook, &regionBook},
                   basicStored ? tr("The microphone's settings were stored. %1") : QString()))
        accept();
}
