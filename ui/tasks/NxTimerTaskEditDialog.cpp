/*
 * Loads one task record into the form, lets the operator change its schedule, play content and
 * terminals, and writes the fields back into the same record. The constructor fills the tables
 * from the caches before it connects the editing signals. On OK a chain of checks both validates
 * and stores the fields, and the commit step runs only if all of them pass. `readAll` runs the
 * same checks for their storing effect alone, and `stateFields` tells the merge how to compare and
 * copy each field. Terminals and regions deleted meanwhile are hidden, not removed, so a tick
 * survives their return.
 */
#include "ui/tasks/NxTimerTaskEditDialog.h"

#include "core/NxRequestParam.h"
#include "core/NxStringUtil.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxMicManage.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/services/NxSsTask.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxUnanswered.h"
#include "ui/base/NxSelectTableCtrl.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/tasks/NxExecTimeViewCtrl.h"
#include "ui_fTimerTaskEditDialog.h"

#include <QDateTime>
#include <QTableWidget>

#include <algorithm>
#include <limits>

namespace {

// Equal to Qt::UserRole. In column 0 of the terminal and region tables it holds the member's id;
// in column 1 of the region table it holds the row's tick flag, 1 when ticked.
const int kIdRole = 256;

} // namespace

// The order matters: `setupUi` creates the widgets that everything after it uses, and the schedule
// and terminals are filled before `connectSignals`, so filling them does not run the editing
// slots. `editorReady` comes last, when the fields already show the record.
NxTimerTaskEditDialog::NxTimerTaskEditDialog(NxSsTask* t)
    : NxBaseTaskEditDialog(t)
    , ui(new Ui::fTimerTaskEditDialog)
{
    ui->setupUi(this);
    NxTaskEditWidgets w = nxTaskEditWidgets(*ui);
    w.content.sizeColumnToContents = true;
    initEditor(w);
    initSchedule();
    initTerminals();
    connectSignals();
    editorReady();
}

// Defined here, not in the header, because the smart pointers need the complete types of
// `Ui::fTimerTaskEditDialog` and `NxExecTimeViewCtrl` to delete them; the header only declares
// both.
NxTimerTaskEditDialog::~NxTimerTaskEditDialog() = default;

void NxTimerTaskEditDialog::initTexts()
{
    if (task->id != 0) {
        setWindowTitle(QStringLiteral("编辑"));
        ui->titleNameLabel->setText(QStringLiteral("任务编辑"));
        ui->fNameEdit->setText(QString::fromLocal8Bit(task->name.c_str()));
    } else {
        setWindowTitle(QStringLiteral("新建"));
        ui->titleNameLabel->setText(QStringLiteral("新建任务"));
        ui->fNameEdit->setText(QStringLiteral("新建任务"));
        ui->fNameEdit->setFocus();
    }
}

// Maps a bit of the weekday mask to its box. A bit outside 0..6 gives null; the callers here loop
// over 0..6 and so use the result untested.
QCheckBox* NxTimerTaskEditDialog::dayBox(int bit) const
{
    QCheckBox* const boxes[] = {ui->fMondayCb,   ui->fTuesdayCb,  ui->fWednesdayCb, ui->fThursdayCb,
                                ui->fFridayCb,   ui->fSaturdayCb, ui->fSundayCb};
    return bit >= 0 && bit < 7 ? boxes[bit] : nullptr;
}

// Monday, Wednesday and Sunday ticked give 1 + 4 + 64 = 69; all seven give 127, and none gives 0,
// which `checkSchedule` accepts.
int NxTimerTaskEditDialog::weekMask() const
{
    int mask = 0;
    for (int bit = 0; bit < 7; ++bit)
        if (dayBox(bit)->isChecked())
            mask |= 1 << bit;
    return mask;
}

// Sets the defaults first and then lets `loadSchedule` overwrite them for an existing task, so a
// value the record lacks keeps its default.
void NxTimerTaskEditDialog::initSchedule()
{
    // Kind 2 has no schedule: its group is hidden and the pre-open value fixed at 0. The two later
    // places that set this spin box test the kind again so that the 0 stays.
    if (task->kind == 2) {
        ui->fStartTimeGroupBox->hide();
        ui->fPreOpenAmpSpinBox->setValue(0);
        ui->fPreOpenAmpSpinBox->setEnabled(false);
    }
    QTableWidget* t = ui->fExecTimeTable;
    t->setColumnCount(2);
    t->setHorizontalHeaderLabels({NxTipsInfo::nameText(), QStringLiteral("执行时间")});
    NxTableHelper::initTable(t);
    // Created before `loadSchedule`, which passes the record's times to it; the add, edit and
    // delete slots use it without a null test.
    m_execTimes.reset(new NxExecTimeViewCtrl(t));

    // The record holds its dates as 32-bit seconds since 1970: a later date chosen in a field
    // would wrap to a negative count, stored as a start before 1970 or as no end at all.
    const QDateTime last = QDateTime::fromSecsSinceEpoch(std::numeric_limits<int>::max());
    // 2147483647 seconds falls on 2038-01-19 at 03:14:07 UTC. `checkSchedule` narrows both dates
    // to int and relies on this upper limit.
    ui->fStartDateEdit->setMaximumDateTime(last);
    ui->fStopDateEdit->setMaximumDateTime(last);
    // Today in both fields unless the task has its own dates, so ticking the end date of a
    // task without one proposes today rather than the editor's default of 2000-01-01.
    ui->fStartDateEdit->setDate(QDate::currentDate());
    ui->fStopDateEdit->setDate(QDate::currentDate());
    if (task->id != 0) {
        loadSchedule();
    } else {
        if (task->kind != 2)
            ui->fPreOpenAmpSpinBox->setValue(3);
        ui->fStopDateCb->setChecked(false);
        for (int bit = 0; bit < 7; ++bit)
            dayBox(bit)->setChecked(true);
    }
    // Set by hand because the check box's signal is not connected yet while the constructor fills
    // the form.
    ui->fStopDateEdit->setEnabled(ui->fStopDateCb->isChecked());
}

void NxTimerTaskEditDialog::loadSchedule()
{
    if (task->startDate >= 0)
        ui->fStartDateEdit->setDateTime(QDateTime::fromSecsSinceEpoch(task->startDate));
    // An end date of 0 means none: the box is left alone and the field keeps today's date.
    if (task->endDate > 0) {
        ui->fStopDateCb->setChecked(true);
        ui->fStopDateEdit->setDateTime(QDateTime::fromSecsSinceEpoch(task->endDate));
    }
    m_execTimes->setExecTimeList(task->execTimes);
    // The reverse of `weekMask`: a stored week of 31 ticks Monday to Friday and clears the
    // weekend.
    for (int bit = 0; bit < 7; ++bit)
        dayBox(bit)->setChecked(task->week & (1 << bit));
    if (task->kind != 2)
        ui->fPreOpenAmpSpinBox->setValue(task->openAmp);
}

void NxTimerTaskEditDialog::initTerminals()
{
    // The watch must exist before the list is asked for: `addTerminalRows` consults it to leave
    // out terminals already reported deleted.
    watchMembers();
    m_terminalList = new NxSelectTableCtrl(this);
    m_terminalList->initMultiSelect(ui->fTerminalTable, ui->fTerminalCb, 4);
    fillTerminalTable();
    m_regionList = new NxSelectTableCtrl(this);
    // Both lists share "全选": unticking a region clears the box, which after a select-all
    // would untick every terminal too. Before the region list's own click handling, so the
    // terminal list leaves its rows as they are; a region never unticks a terminal.
    connect(ui->fRegionTable, &QTableWidget::itemClicked, this, [this](QTableWidgetItem* item) {
        // The row's flag is still the one from before this click, so a set flag means the click is
        // about to untick the region.
        if (item && m_regionList->rowFlag(item->row()))
            m_terminalList->allChecked = false;
    });
    m_regionList->initMultiSelect(ui->fRegionTable, ui->fTerminalCb, 4);
    // After the list's own click handling, so the row is already toggled here.
    connect(ui->fRegionTable, &QTableWidget::itemClicked, this, &NxTimerTaskEditDialog::slot_regionTableItemClicked);
    fillRegionTable();
}

void NxTimerTaskEditDialog::fillTerminalTable()
{
    // Without a view centre the console is not logged in: there is no list to ask for.
    if (!NxViewCtrCenter::instance())
        return;
    NxMicListMgr* mics = NxMicListMgr::instance();
    NxRequestParam param;
    param.code = NxMicCode::AllPlayTerms;
    param.id = 0;
    const int result = mics->requestMicSubList(param);
    if (result == NxResult::NoAnswer) {
        // No refusal: the list is drawn when its answer comes, while the editor is open.
        if (!m_terminalsAwaited) {
            // Set before the message below is shown, and cleared by the first matching answer, so
            // a later list of the same code does not append every terminal a second time.
            m_terminalsAwaited = true;
            connect(mics, &NxMicListMgr::gotSubList, this, [this](int code) {
                if (code != NxMicCode::AllPlayTerms || !m_terminalsAwaited)
                    return;
                m_terminalsAwaited = false;
                addTerminalRows();
                // The ticks shown now are the task's terminals as the editor opened on them.
                readOpenedAgain([this] { checkTerminals(); });
            });
        }
        NxModal::message(NxUnanswered::listText(), 1, NxTipsInfo::tipsText());
        return;
    }
    // A refused ask is told; the next opening of the editor asks again.
    if (result > NxResult::Done)
        NxModal::message(tr("The terminal list could not be read from the server!"), 1, NxTipsInfo::tipsText());
    // Any other result that is not Done ends here without a message, and the table stays empty.
    if (result != NxResult::Done)
        return;
    addTerminalRows();
}

// Appends one row per cached terminal without clearing the table, so it must run once per editor.
// The id list decides the ticks, or the id text when that list is empty: with no list and the text
// "3 7", terminals 3 and 7 are ticked. A new task starts with none ticked.
void NxTimerTaskEditDialog::addTerminalRows()
{
    NxMicListMgr* mics = NxMicListMgr::instance();
    std::vector<int> chosen = task->terminalIds;
    if (chosen.empty())
        splitInts(task->terminalIdText, chosen, " ");
    const bool existing = task->id != 0;
    // The pointer belongs to the cache and is used only up to the unlock below; the rows are built
    // from the entries while the lock is held.
    QList<NxMic>* list = mics->lockAllPlayTermList();
    if (list) {
        for (const NxMic& t : *list) {
            if (m_deletedTerminals && m_deletedTerminals->deletedMembers().contains(t.terminalId))
                continue;
            const bool checked = existing && std::find(chosen.begin(), chosen.end(), t.terminalId) != chosen.end();
            m_terminalList->addRow(checked ? Qt::Checked : Qt::Unchecked, t.name, t.terminalId, t.type);
        }
    }
    mics->unlockAllPlayTermList();
}

// Without a view centre no watch is made and `m_deletedTerminals` stays null, which is why its
// users test it first.
void NxTimerTaskEditDialog::watchMembers()
{
    // `memberDeleted` is overloaded; the cast picks the form that passes a single id.
    const auto deletedSignal = static_cast<void (NxDeletedWatch::*)(int)>(&NxDeletedWatch::memberDeleted);
    if (!NxViewCtrCenter::instance())
        return;
    NxPlayTermListMgr* terminals = NxPlayTermListMgr::instance();
    m_deletedTerminals = new NxDeletedWatch(this);
    m_deletedTerminals->watchMembers(terminals, &NxPlayTermListMgr::playTermDeleted,
                                     &NxPlayTermListMgr::playTermChanged, &NxPlayTermListMgr::gotPlayTermList);
    connect(m_deletedTerminals, deletedSignal, this, [this](int id) { setMemberShown(ui->fTerminalTable, id, false); });
    connect(m_deletedTerminals, &NxDeletedWatch::memberBack, this, [this](int id) {
        setMemberShown(ui->fTerminalTable, id, true);
        // Forgetting that the terminal was named lets a second deletion be told again on the next
        // OK.
        m_toldDropped.remove(id);
    });
    NxRegionListMgr* regionCache = NxRegionListMgr::instance();
    NxDeletedWatch* regions = new NxDeletedWatch(this);
    regions->watchMembers(regionCache, &NxRegionListMgr::regionDeleted, &NxRegionListMgr::regionChanged,
                          &NxRegionListMgr::gotRegionList);
    connect(regions, deletedSignal, this, [this](int id) { setMemberShown(ui->fRegionTable, id, false); });
    connect(regions, &NxDeletedWatch::memberBack, this, [this](int id) { setMemberShown(ui->fRegionTable, id, true); });
}

void NxTimerTaskEditDialog::setMemberShown(QTableWidget* table, int id, bool shown)
{
    // The row keeps its place and its tick, for the member may stand again.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 0);
        if (item && item->data(kIdRole).toInt() == id)
            table->setRowHidden(row, !shown);
    }
}

// Regions start unticked for existing tasks too: the record stores terminals only, and a region is
// just a quick way to tick its members.
void NxTimerTaskEditDialog::fillRegionTable()
{
    if (!NxViewCtrCenter::instance())
        return;
    for (const NxRegion& region : NxRegionListMgr::instance()->getRegionList())
        m_regionList->addRow(Qt::Unchecked, region.name, region.id, std::string());
}

void NxTimerTaskEditDialog::connectSignals()
{
    connect(ui->fStopDateCb, &QCheckBox::stateChanged, this, &NxTimerTaskEditDialog::slot_setStopDateStateChanged);
    connect(ui->fTimeAddBtn, &QPushButton::clicked, this, &NxTimerTaskEditDialog::slot_addExecTime);
    connect(ui->fTimeEditBtn, &QPushButton::clicked, this, &NxTimerTaskEditDialog::slot_editExecTime);
    // The signal's row and column are dropped; the slot edits the table's current execution time,
    // as the button does.
    connect(ui->fExecTimeTable, &QTableWidget::cellDoubleClicked, this, &NxTimerTaskEditDialog::slot_editExecTime);
    connect(ui->fTimeDelBtn, &QPushButton::clicked, this, &NxTimerTaskEditDialog::slot_delExecTime);
    connect(ui->fPlayTableWidget, &QTableWidget::cellDoubleClicked, this, &NxTimerTaskEditDialog::slot_delPlayFile);
    connect(ui->fAddPlayListBtn, &QPushButton::clicked, this, &NxTimerTaskEditDialog::slot_addAllSelectedFiles);
    connect(ui->fPlayListDelBtn, &QPushButton::clicked, this, &NxTimerTaskEditDialog::slot_delAllSelectedFiles);
    connect(ui->fPlayListUpBtn, &QPushButton::clicked, this, &NxTimerTaskEditDialog::moveup_broad_file);
    connect(ui->fPlayListDownBtn, &QPushButton::clicked, this, &NxTimerTaskEditDialog::movedown_broad_file);
}

// Texts for the shared checks; the schedule and terminal checks in this class carry their own. In
// `refusedNames`, %1 takes the names of the refused files.
NxTaskEditTexts NxTimerTaskEditDialog::texts() const
{
    NxTaskEditTexts t;
    t.idHeader = tr("ID");
    t.ipHeader = tr("IP");
    t.emptyName = QStringLiteral("任务名称不能为空!");
    t.noPlayMode = tr("Play times or counts must be selected!");
    t.zeroTime = QStringLiteral("播放时长不能为0!");
    t.zeroCount = QStringLiteral("播放次数不能为0!");
    t.noPlayFile = tr("Please select play file!");
    t.noCapUnit = QStringLiteral("请选择采集终端!");
    t.emptyTts = QStringLiteral("请输入TTS内容!");
    t.refusedNames = tr("The file name must not contain \"@#$%\", \"#$%\" or \"!!!\":\n%1");
    return t;
}

void NxTimerTaskEditDialog::slot_okClicked()
{
    // The first failing check ends the chain, so the operator gets one complaint at a time. The
    // checks before it have already written their fields into the record, even though nothing is
    // committed.
    if (checkNameVolume() && checkPlayMode() && checkSchedule() && checkTerminals() && checkContent())
        acceptIfCommitted();
}

namespace {

QString dateText(int seconds)
{
    // 0 is the record's "no date", so it is shown as dashes and not as 1970-01-01.
    return seconds == 0 ? QStringLiteral("------")
                        : QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The execution times as the editor writes them, so a text the server spelt otherwise is no
// change of its own.
QString execTimesText(const NxSsTask& t)
{
    // The text decides whether there are times at all: for kind 2 `checkSchedule` clears
    // `executeTime` but leaves the list as it was.
    return t.executeTime.empty() ? QString() : QString::fromLocal8Bit(nxExecTimeText(t.execTimes).c_str());
}

// A task's terminals as a set: the order of the text is no change of its own.
std::vector<int> terminalsOf(const NxSsTask& t)
{
    std::vector<int> ids;
    splitTerminalIds(t.terminalIdText, ids);
    // Sorted so that "7 3" and "3 7" compare equal.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The execution times, compared as the editor writes them.
struct ExecTimes
{
    // `text` is the normalised form used for comparing and display; `wire` and `list` carry the
    // record's own two forms, so copying a value keeps the original spelling.
    QString text;
    std::string wire;
    std::vector<NxSsExecTime> list;
    bool operator==(const ExecTimes& other) const { return text == other.text; }
};

} // namespace

// Unlike `slot_okClicked` it ignores the results, so a field that fails its check does not keep
// the later ones from being read into the record.
void NxTimerTaskEditDialog::readAll()
{
    checkNameVolume();
    checkPlayMode();
    checkSchedule();
    checkTerminals();
    checkContent();
}

// A schedule or terminal field added to this editor needs an entry here as well as in its check,
// or the merge does not know of it.
void NxTimerTaskEditDialog::stateFields(NxRecordEdit<NxSsTask>& edit) const
{
    NxBaseTaskEditDialog::stateFields(edit);
    edit.field(tr("Pre-open seconds"), &NxSsTask::openAmp);
    edit.field(tr("Weekdays"), &NxSsTask::week);
    edit.field(tr("Start date"), &NxSsTask::startDate, dateText);
    edit.field(tr("End date"), &NxSsTask::endDate, dateText);
    edit.fieldBy(
        tr("Execution times"),
        [](const NxSsTask& t) { return ExecTimes{execTimesText(t), t.executeTime, t.execTimes}; },
        [](NxSsTask& to, const ExecTimes& v) {
            to.executeTime = v.wire;
            to.execTimes = v.list;
        },
        [](const ExecTimes& v) { return v.text; });
    // The operator's ticks and unticks over the server's terminals now.
    edit.members(
        tr("Play terminals"), terminalsOf,
        [](NxSsTask& to, const std::vector<int>& ids) {
            // Both forms are written together, because `addTerminalRows` looks at the id list
            // first while `terminalsOf` reads the text.
            to.terminalIds = ids;
            to.terminalIdText = NxRecordEdit<NxSsTask>::valueText(ids).toStdString();
        },
        [](const std::vector<int>& ids) { return NxRecordEdit<NxSsTask>::valueText(ids); }, false);
}

// Weekdays are stored for every kind. For kind 2 the remaining schedule fields are reset and the
// check passes; other kinds need at least one execution time.
bool NxTimerTaskEditDialog::checkSchedule()
{
    task->week = weekMask();
    if (task->kind == 2) {
        task->startDate = 0;
        task->endDate = 0;
        task->executeTime.clear();
        task->openAmp = 0;
        return true;
    }
    task->openAmp = ui->fPreOpenAmpSpinBox->value();
    task->startDate = static_cast<int>(ui->fStartDateEdit->dateTime().toSecsSinceEpoch());
    // An unticked box stores 0, which `loadSchedule` reads back as no end date, whatever the
    // disabled field shows.
    task->endDate =
        ui->fStopDateCb->isChecked() ? static_cast<int>(ui->fStopDateEdit->dateTime().toSecsSinceEpoch()) : 0;
    m_execTimes->getExecTimeList(task->execTimes);
    if (task->execTimes.empty())
        return fail(QStringLiteral("请添加执行时间！"));
    task->executeTime = nxExecTimeText(task->execTimes);
    return true;
}

// Builds the space-separated id text from the ticked rows, in table order. With 3, 7 and 9 ticked
// and 7 deleted on the server, the record gets "3 9" and 7 is named once. That notice does not
// stop the OK as long as another terminal remains.
bool NxTimerTaskEditDialog::checkTerminals()
{
    std::string ids;
    QStringList dropped;
    QTableWidget* t = ui->fTerminalTable;
    for (int row = 0; row < t->rowCount(); ++row) {
        const QTableWidgetItem* item = t->item(row, 0);
        if (!item || item->checkState() != Qt::Checked)
            continue;
        const int id = item->data(kIdRole).toInt();
        if (t->isRowHidden(row)) {
            // A terminal that stands again (a list read again holds it) is a terminal again; a
            // ticked one still deleted is named once and left out.
            if (m_deletedTerminals && m_deletedTerminals->isMemberDeleted(id)) {
                // In a quiet read the deleted terminal is still left out, but it is not marked as
                // told, so the next real OK can name it.
                if (!quiet() && !m_toldDropped.contains(id)) {
                    m_toldDropped.insert(id);
                    dropped << item->text();
                }
                continue;
            }
            // A quiet read takes the id but leaves the table and the told set untouched.
            if (!quiet()) {
                t->setRowHidden(row, false);
                m_toldDropped.remove(id);
            }
        }
        if (!ids.empty())
            ids += ' ';
        ids += std::to_string(id);
    }
    if (!dropped.isEmpty())
        NxModal::message(NxDeletedWatch::memberDeletedText(dropped.join(QStringLiteral(", "))), 1,
                         NxTipsInfo::tipsText());
    // With nothing left to send, the check fails and the record keeps its previous id text.
    if (ids.empty())
        return fail(QStringLiteral("请选择播放终端!"));
    task->terminalIdText = ids;
    return true;
}

void NxTimerTaskEditDialog::slot_setStopDateStateChanged(int)
{
    ui->fStopDateEdit->setEnabled(ui->fStopDateCb->isChecked());
}

// Ticks the region's member terminals in the terminal table. Unticking a region changes no
// terminal, and a region gone from the cache does nothing.
void NxTimerTaskEditDialog::slot_regionTableItemClicked(QTableWidgetItem* item)
{
    if (!item || !NxViewCtrCenter::instance())
        return;
    QTableWidget* regions = ui->fRegionTable;
    const int row = item->row();
    const QTableWidgetItem* flag = regions->item(row, 1);
    if (!flag || flag->data(kIdRole).toInt() != 1)
        return;
    const int regionId = NxTableHelper::itemId(regions, row, 0);
    NxRegion region;
    if (!NxRegionListMgr::instance()->getRegion(regionId, region))
        return;
    QTableWidget* t = ui->fTerminalTable;
    for (const NxBaseTerminal& member : region.members) {
        for (int r = 0; r < t->rowCount(); ++r) {
            const QTableWidgetItem* name = t->item(r, 0);
            // Rows already ticked are skipped: with members 3 and 7 and 3 ticked, only 7 is
            // marked. Hidden rows can be marked too; `checkTerminals` drops those still deleted.
            if (name && t->item(r, 1) && name->data(kIdRole).toInt() == member.terminalId && !m_terminalList->rowFlag(r))
                m_terminalList->markRow(r, true);
        }
    }
}

void NxTimerTaskEditDialog::slot_addExecTime()
{
    m_execTimes->addExecTimeByDialog();
}

void NxTimerTaskEditDialog::slot_editExecTime()
{
    m_execTimes->editCurrentExecTimeByDialog();
}

void NxTimerTaskEditDialog::slot_delExecTime()
{
    m_execTimes->delCurrentExecTime();
}

void NxTimerTaskEditDialog::slot_addAllSelectedFiles()
{
    // The names that could not be added come back from the call and are shown to the operator.
    showRefusedNames(content->addSelectedFiles());
}

// The clicked cell is ignored: the selection decides what is removed, as with the delete button.
void NxTimerTaskEditDialog::slot_delPlayFile(int, int)
{
    content->removeSelectedPlayRows();
}

void NxTimerTaskEditDialog::slot_delAllSelectedFiles()
{
    content->removeSelectedPlayRows();
}

void NxTimerTaskEditDialog::moveup_broad_file()
{
    content->moveUp();
}

void NxTimerTaskEditDialog::movedown_broad_file()
{
    content->moveDown();
}
