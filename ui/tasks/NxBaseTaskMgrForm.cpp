/*
 * Shows one page of tasks as table rows and keeps them in step with the task cache. fillTable()
 * copies the page's tasks and draws them in slices; after that the cache's change and delete
 * notices update, add or remove single rows, and notices that come during a fill are noted and
 * gone over at its end. The buttons read ids from the rows and send requests through the cache,
 * without touching the rows themselves. The cache comes from taskCache() and may be null.
 */
#include "ui/tasks/NxBaseTaskMgrForm.h"

#include "model/devices/NxViewCtrCenter.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/base/NxEdit.h"
#include "ui/base/NxLateTell.h"
#include "ui/base/NxListVisit.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/NxUnanswered.h"
#include "ui_fTaskInfoForm.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QTableWidget>

#include <memory>

namespace {

// The page that sent the last delete. Every task page hears the cache's refusal signal; only
// this one shows it, so one refusal gives one message.
QPointer<NxBaseTaskMgrForm> deleteOwner;

// Indexed by type - 1, so type 4 reads entry 3. The macro just marks the texts for translation;
// tr() looks them up when a text is asked for.
const char* const typeTexts[] = {
    QT_TRANSLATE_NOOP("NxBaseTaskMgrForm", "File Play Broadcast"),
    QT_TRANSLATE_NOOP("NxBaseTaskMgrForm", "Cap Broadcast"),
    QT_TRANSLATE_NOOP("NxBaseTaskMgrForm", "TTS Broadcast"),
    QT_TRANSLATE_NOOP("NxBaseTaskMgrForm", "Mic Broadcast"),
};

// Indexed by the state itself; the rest of this code relies on 1 as running and 2 as idle.
const char* const stateTexts[] = {
    QT_TRANSLATE_NOOP("NxBaseTaskMgrForm", "Unknow"),
    QT_TRANSLATE_NOOP("NxBaseTaskMgrForm", "Running"),
    QT_TRANSLATE_NOOP("NxBaseTaskMgrForm", "Idle"),
    QT_TRANSLATE_NOOP("NxBaseTaskMgrForm", "Illegality"),
};

// Broadcast types 1..4 pick their text; any other value shows the text of 1.
const char* typeSource(int type)
{
    return (type >= 1 && type <= 4) ? typeTexts[type - 1] : typeTexts[0];
}

// States 0..3 pick their text; any other value shows the text of 3.
const char* stateSource(int state)
{
    return (state >= 0 && state <= 3) ? stateTexts[state] : stateTexts[3];
}

const char* const titleStyle = "font: 9pt \"微软雅黑\";\ncolor:white";

} // namespace

NxBaseTaskMgrForm::NxBaseTaskMgrForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::fTaskInfoForm)
{
    ui->setupUi(this);
    NxBaseTaskMgrForm::setupTexts();

    QTableWidget* table = ui->fTaskTableWidget;
    // Qt ignores header items for columns that do not exist yet, so the count comes first.
    table->setColumnCount(ColumnCount);
    const QStringList headers = {NxTipsInfo::nameText(), QStringLiteral("任务编号"), QStringLiteral("开始时间"),
                                 tr("Broadcast Type"),   tr("State"),               tr("Play Volume"),
                                 QStringLiteral("次数/时长"), QStringLiteral("播放内容")};
    for (int col = 0; col < ColumnCount; ++col)
        table->setHorizontalHeaderItem(col, new QTableWidgetItem(headers.at(col)));
    NxTableHelper::initTable(table);
    NxTableHelper::keepFitted(table);

    if (NxSsTaskDataMgr* cache = taskCache()) {
        connect(cache, &NxSsTaskDataMgr::taskChanged, this, [this](int id) {
            if (m_notices.take(this))
                slot_updateTaskRow(id);
        });
        connect(cache, &NxSsTaskDataMgr::taskDeleted, this, &NxBaseTaskMgrForm::slot_delTaskRow);
        connect(cache, &NxSsTaskDataMgr::taskDeleteFailed, this, &NxBaseTaskMgrForm::slot_delTaskFailed);
        // A list the server refused is told of and asked for again on the page's next visit;
        // its answer fills the page through the list signal.
        nxOnVisit(this, [cache] {
            nxVisitList(*cache, [cache] { cache->requestTaskList(); }, unreadText());
        });
        // A late refusal is told once, whichever page hears it.
        static QPointer<QObject> lateTeller;
        nxConnectOnce(lateTeller, [cache](QObject* context) {
            // Queued, so the message box opens from the event loop after the code that emitted the
            // signal has returned, not in the middle of it.
            connect(
                cache, &NxSsTaskDataMgr::taskDeleteRefusedLate, context,
                [](int, const QString& name, const QString& res) {
                    NxModal::message(lateDeleteRefusalText(name, res), 1, NxTipsInfo::tipsText());
                },
                Qt::QueuedConnection);
            connect(
                cache, &NxSsTaskDataMgr::taskRefusedLate, context,
                [](int op, int, const QString& name, const QString& res, int cseq) {
                    // An editor still open for it has told it, with what its OK does now.
                    if (!NxEdit::takeTold(cseq))
                        NxModal::message(lateRefusalText(op, name, res), 1, NxTipsInfo::tipsText());
                },
                Qt::QueuedConnection);
        });
    }
    // Connected here for derived pages too; a page that connected it again would run the delete
    // twice.
    connect(ui->fDelBtn, &QPushButton::clicked, this, &NxBaseTaskMgrForm::slot_deleteClicked);
}

NxBaseTaskMgrForm::~NxBaseTaskMgrForm() = default;

void NxBaseTaskMgrForm::setupTexts()
{
    ui->fEditBtn->setText(tr("Edit"));
    ui->tableNameLable->setText(tr("Task List"));
    ui->tableNameLable->setStyleSheet(QString::fromUtf8(titleStyle));
}

QTableWidget* NxBaseTaskMgrForm::tableWidget()
{
    return ui->fTaskTableWidget;
}

QString NxBaseTaskMgrForm::unreadText()
{
    return tr("The task list could not be read from the server!");
}

QString NxBaseTaskMgrForm::lateDeleteRefusalText(const QString& name, const QString& serverText)
{
    return lateRefusalText(NxSsTask::OpDel, name, serverText);
}

QString NxBaseTaskMgrForm::lateRefusalText(int op, const QString& name, const QString& serverText)
{
    QString text;
    switch (op) {
    case NxSsTask::OpAdd:
        text = tr("The late answer has come: the server refused to add the task \"%1\".");
        break;
    case NxSsTask::OpDel:
        text = tr("The late answer has come: the server refused to delete the task \"%1\".");
        break;
    case NxSsTask::OpStart:
        text = tr("The late answer has come: the server refused to start the task \"%1\".");
        break;
    case NxSsTask::OpStop:
        text = tr("The late answer has come: the server refused to stop the task \"%1\".");
        break;
    default:
        text = tr("The late answer has come: the server refused the change of the task \"%1\".");
        break;
    }
    // The name goes in before the server's text is appended, so a %1 inside that text stays as it
    // is.
    text = text.arg(name);
    return serverText.isEmpty() ? text : text + QLatin1Char('\n') + serverText;
}

// Null while there is no NxViewCtrCenter, which is asked first; callers have to test the result.
NxSsTaskDataMgr* NxBaseTaskMgrForm::taskCache()
{
    return NxViewCtrCenter::instance() ? NxSsTaskDataMgr::instance() : nullptr;
}

QString NxBaseTaskMgrForm::broadcastTypeText(int type)
{
    return tr(typeSource(type));
}

QString NxBaseTaskMgrForm::taskStateText(int state)
{
    return tr(stateSource(state));
}

std::string NxBaseTaskMgrForm::broadcastTypeString(int type)
{
    return broadcastTypeText(type).toLocal8Bit().toStdString();
}

std::string NxBaseTaskMgrForm::taskStateString(int state)
{
    return taskStateText(state).toLocal8Bit().toStdString();
}

// Hours are not wrapped at a day: 5405 gives 01:30:05 and 90000 gives 25:00:00. Negative values
// show as 00:00:00.
QString NxBaseTaskMgrForm::hmsText(long long seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

// The last argument of a cell is a number kept with it. The name cell holds the task id, which
// currentTaskId() and the delete read, and the state cell holds the state that startOrStopTask()
// reads. withNumber is false for a redraw, since the row's task keeps its number.
void NxBaseTaskMgrForm::writeCells(int row, const NxSsTask& task, bool withNumber)
{
    setItem(task.name.c_str(), row, ColName, task.id);
    if (withNumber)
        setItemString(QString::number(task.id), row, ColNumber, task.id);
    // With several execution times the first alone is shown; with none, dashes.
    setItemString(task.execTimes.empty() ? QStringLiteral("------") : hmsText(task.execTimes.front().seconds), row,
                  ColStart, 0);
    setItem(broadcastTypeString(task.broadcastType).c_str(), row, ColType, 0);
    setItem(taskStateString(task.state).c_str(), row, ColState, task.state);
    setItemString(QString::number(task.volume), row, ColVolume, 0);
    setItemString(task.playTimes != 0 ? QString::number(task.playTimes) : hmsText(task.duration), row, ColCount, 0);
    setItemString(QStringLiteral("------"), row, ColContent, 0);
}

void NxBaseTaskMgrForm::addTaskRow(const NxSsTask& task)
{
    tableWidget()->insertRow(0);
    writeCells(0, task, true);
}

void NxBaseTaskMgrForm::setTaskRow(int row, const NxSsTask& task)
{
    writeCells(row, task, false);
}

void NxBaseTaskMgrForm::updateRow(int row, int id)
{
    NxSsTaskDataMgr* cache = taskCache();
    NxSsTask task;
    if (cache && cache->findTask(id, task))
        setTaskRow(row, task);
}

// The scheme counts for kind 3 alone: a page of kind 3 and scheme 5 refuses a task of scheme 6,
// while a page of kind 1 does not look at the scheme.
bool NxBaseTaskMgrForm::belongsToPage(const NxSsTask& task) const
{
    return task.kind == m_pageKind && (m_pageKind != 3 || task.schemeId == m_schemeId);
}

void NxBaseTaskMgrForm::showAsOutsideTaskPage()
{
    ui->fStartTask->hide();
    ui->fEditBtn->hide();
    ui->fNewBtn->hide();
    ui->fDelBtn->hide();
    ui->fTaskTableWidget->hideColumn(ColVolume);
    ui->fTaskTableWidget->hideColumn(ColCount);
    ui->fTaskTableWidget->hideColumn(ColContent);
}

// m_fill is a member because drawing can go on after this method returns. Without a cache the
// table is emptied and afterFill is not called.
void NxBaseTaskMgrForm::fillTable(std::function<void()> afterFill)
{
    NxSsTaskDataMgr* cache = taskCache();
    if (!cache) {
        clearTable();
        return;
    }
    // A copy of the list, so no lock is held while rows are drawn.
    m_fill.clear();
    for (const NxSsTask& task : cache->getTaskList()) {
        if (belongsToPage(task))
            m_fill << task;
    }
    // From the last task to the first, each row appended: the rows a top insert of each task in
    // list order gives, without moving every row drawn before.
    const int count = m_fill.size();
    QTableWidget* table = tableWidget();
    // Three tasks A, B, C give count 3: step 0 appends entry 2 (C) and step 2 entry 0 (A), so the
    // rows read C, B, A.
    m_slices.start(this, table, count,
                   [this, table, count](int i) {
                       const int row = table->rowCount();
                       table->insertRow(row);
                       writeCells(row, m_fill.at(count - 1 - i), true);
                   },
                   [this, afterFill] {
                       // Changes noted during the fill are worked off before afterFill, so that it
                       // finds the rows up to date.
                       m_fill.clear();
                       redrawChangedRows();
                       if (afterFill)
                           afterFill();
                   });
}

// An id noted during the fill is judged by the cache as it is now: redrawn or added when still
// held, removed when not.
void NxBaseTaskMgrForm::redrawChangedRows()
{
    NxSsTaskDataMgr* cache = taskCache();
    m_slices.redrawChanged(
        [cache](int id) {
            NxSsTask task;
            return cache && cache->findTask(id, task);
        },
        [this](int id) { slot_updateTaskRow(id); }, [this](int id) { removeRowById(id); });
}

// -1 stands for no selected row, and findCachedTask() refuses it without asking the cache.
int NxBaseTaskMgrForm::currentTaskId()
{
    const int row = NxTableHelper::selectedCurrentRow(tableWidget());
    return row < 0 ? -1 : itemId(row, ColName);
}

bool NxBaseTaskMgrForm::findCachedTask(int id, NxSsTask& task)
{
    NxSsTaskDataMgr* cache = taskCache();
    return id != -1 && cache && cache->findTask(id, task);
}

int NxBaseTaskMgrForm::commit(const NxSsTask& task, int op)
{
    NxSsTaskDataMgr* cache = taskCache();
    return cache ? cache->commitTask(&task, op) : -1;
}

// Meant to run once per page, since Qt runs a slot again for a repeated connection. Without
// withStart the start button stays unconnected here.
void NxBaseTaskMgrForm::connectPageSignals(bool withStart)
{
    if (NxSsTaskDataMgr* cache = taskCache())
        connect(cache, &NxSsTaskDataMgr::gotTaskList, this, &NxBaseTaskMgrForm::slot_showTaskList);
    connect(ui->fNewBtn, &QPushButton::clicked, this, &NxBaseTaskMgrForm::slot_addClicked);
    connect(ui->fEditBtn, &QPushButton::clicked, this, &NxBaseTaskMgrForm::slot_editClicked);
    if (withStart)
        connect(ui->fStartTask, &QPushButton::clicked, this, &NxBaseTaskMgrForm::slot_startTaskClicked);
    connect(ui->fStopTask, &QPushButton::clicked, this, &NxBaseTaskMgrForm::slot_stopTaskClicked);
}

void NxBaseTaskMgrForm::connectRowClicks()
{
    connect(ui->fTaskTableWidget, &QTableWidget::itemDoubleClicked, this, &NxBaseTaskMgrForm::slot_editClicked);
    connect(ui->fTaskTableWidget, &QTableWidget::itemClicked, this, &NxBaseTaskMgrForm::widget_item_clicked);
}

// State 1 is running. The message is shown here, so callers simply stop or skip the task on false.
bool NxBaseTaskMgrForm::notRunning(const NxSsTask& task, const QString& runningText)
{
    if (task.state != 1)
        return true;
    NxModal::message(runningText, 1, NxTipsInfo::tipsText());
    return false;
}

void NxBaseTaskMgrForm::rereadTasks()
{
    if (NxSsTaskDataMgr* cache = taskCache())
        cache->requestTaskList();
}

// The cache is fetched at the time of sending, as it may have gone since the editor opened.
// lastResult is written after a send, so the int has to live as long as the editor does.
NxTaskEditors::Commit NxBaseTaskMgrForm::commitStep(const QString& errorText, int* lastResult)
{
    NxTaskEditors::Commit commit;
    commit.send = [](NxSsTask& task, int op, int* cseq) {
        NxSsTaskDataMgr* cache = taskCache();
        return cache ? cache->commitTask(&task, op, cseq) : -1;
    };
    commit.refusedText = errorText;
    commit.reread = &NxBaseTaskMgrForm::rereadTasks;
    commit.lastResult = lastResult;
    return commit;
}

// 0 comes back for a null task and also when the editor closes without sending; otherwise it is
// the last send's result. That result is a local, so editTimerTask() must not return before the
// editor is finished with it.
int NxBaseTaskMgrForm::execTimerEditor(NxSsTask* task, int, QWidget* parent, const QString& errorText)
{
    if (!task)
        return 0;
    int result = 0;
    NxTaskEditors::editTimerTask(*task, parent, commitStep(errorText, &result));
    return result;
}

void NxBaseTaskMgrForm::addInTimerEditor(const QString& errorText)
{
    NxSsTask task;
    task.kind = m_pageKind;
    task.schemeId = m_schemeId;
    // Id 0 marks the task as new to the editor, and state 2 is idle. Kind and scheme are the
    // page's own, so that the stored task passes belongsToPage().
    task.id = 0;
    task.state = 2;
    execTimerEditor(&task, NxSsTask::OpAdd, this, errorText);
}

void NxBaseTaskMgrForm::editInTimerEditor(const QString& runningText, const QString& errorText)
{
    NxSsTask task;
    // The order matters: notRunning() reads the task that findCachedTask() has just filled in.
    // With no row selected the method ends without a message.
    if (!findCachedTask(currentTaskId(), task) || !notRunning(task, runningText))
        return;
    execTimerEditor(&task, NxSsTask::OpMod, this, errorText);
}

void NxBaseTaskMgrForm::widget_item_clicked(QTableWidgetItem*)
{
    ui->fEditBtn->setEnabled(true);
    ui->fDelBtn->setEnabled(true);
}

void NxBaseTaskMgrForm::slot_updateTaskRow(int id)
{
    QTableWidget* table = tableWidget();
    const int row = findRowById(id);
    // A row not drawn yet comes when the fill ends.
    if (m_slices.noteChanged(id)) {
        // During a fill a drawn row is refreshed in place and nothing is inserted or sorted;
        // redrawChangedRows() calls this slot again once the fill has ended.
        if (row >= 0)
            updateRow(row, id);
        return;
    }
    if (row < 0) {
        NxSsTaskDataMgr* cache = taskCache();
        NxSsTask task;
        if (cache && cache->findTask(id, task) && belongsToPage(task))
            addTaskRow(task);
    } else {
        updateRow(row, id);
        if (row == table->currentRow())
            widget_item_clicked(nullptr);
    }
    // Cells are compared as text; hmsText() pads to two digits, so 08:05:00 sorts before 10:00:00.
    table->sortItems(ColStart, Qt::AscendingOrder);
}

void NxBaseTaskMgrForm::slot_delTaskRow(int id)
{
    removeRowById(id);
    // The fill may not have drawn the row yet.
    m_slices.noteChanged(id);
}

void NxBaseTaskMgrForm::slot_delTaskFailed(QString res)
{
    // deleteOwner turns null when its page is destroyed, and then no page shows the refusal.
    if (deleteOwner != this)
        return;
    NxModal::message(res, 1, NxTipsInfo::tipsText());
}

void NxBaseTaskMgrForm::slot_deleteClicked()
{
    if (tableWidget()->selectedItems().isEmpty())
        return;
    if (NxModal::message(NxTipsInfo::deleteRecordText(), 1, NxTipsInfo::tipsText()) != 1)
        return;
    // The question ran an event loop in which change notices may have replaced the items: take
    // the selection afresh. Ids first: the requests below process events, which may redraw or
    // remove rows.
    const QList<QTableWidgetItem*> selected = tableWidget()->selectedItems();
    QList<int> ids;
    for (int i = selected.size() - 1; i >= 0; --i) {
        // Selected items come per cell, so two full rows of eight cells give sixteen. Taking the
        // name column alone yields each id once.
        if (selected.at(i)->column() == ColName)
            ids << selected.at(i)->data(Qt::UserRole).toInt();
    }
    NxSsTaskDataMgr* cache = taskCache();
    if (!cache)
        return;
    bool unanswered = false;
    for (int id : ids) {
        NxSsTask task;
        // A task that went away while the question was open or an earlier request ran is passed
        // over in silence.
        if (!cache->findTask(id, task))
            continue;
        // A running task is told of and skipped; the loop goes on with the others.
        if (!notRunning(task, tr("Task is runnig, it is not editable!")))
            continue;
        // Set before the request, because the refusal signal may arrive while commitTask() is
        // still running.
        deleteOwner = this;
        const int result = cache->commitTask(&task, NxSsTask::OpDel);
        // A refusal (1) comes back as taskDeleteFailed with the server's text; a delete whose
        // answer did not come may have been made: the list is read again. Any other failure
        // (no link, link closed) would otherwise pass in silence.
        if (result == NxUnanswered::NoAnswer)
            unanswered = true;
        else if (result != 0 && result != 1)
            NxModal::message(tr("Delete Error!"), 1, NxTipsInfo::tipsText());
    }
    // One message and one reread cover the whole selection, however many answers were missing.
    if (unanswered) {
        NxUnanswered::tellChange();
        rereadTasks();
    }
}

void NxBaseTaskMgrForm::slot_startTaskClicked()
{
    startOrStopTask(true);
}

void NxBaseTaskMgrForm::slot_stopTaskClicked()
{
    startOrStopTask(false);
}

void NxBaseTaskMgrForm::startOrStopTask(bool start)
{
    if (tableWidget()->selectedItems().isEmpty())
        return;
    // Starting goes ahead without a question; for stopping, answer 0 leaves before anything is
    // sent.
    if (!start && NxModal::message(QStringLiteral("停止选择任务？"), 3, NxTipsInfo::tipsText()) == 0)
        return;
    // The question ran an event loop in which change notices may have replaced the items: take
    // the selection afresh. Ids and states first: the requests below process events, which may
    // redraw the rows.
    const QList<QTableWidgetItem*> selected = tableWidget()->selectedItems();
    QList<QPair<int, int>> rows;
    QTableWidget* table = tableWidget();
    for (int i = selected.size() - 1; i >= 0; --i) {
        const QTableWidgetItem* item = selected.at(i);
        if (item->column() != ColName)
            continue;
        const int row = item->row();
        rows << qMakePair(item->data(Qt::UserRole).toInt(), NxTableHelper::itemId(table, row, ColState));
    }
    int failed = 0;
    bool unanswered = false;
    for (const auto& idState : rows) {
        // A running task is not started again and an idle one not stopped. Other states, such as 0
        // or 3, are sent either way.
        if ((start && idState.second == 1) || (!start && idState.second == 2))
            continue;
        // The cached task, so that a late refusal can name it; the request sends only the id.
        NxSsTask task;
        // A task missing from the cache is still sent, with its id alone.
        if (!findCachedTask(idState.first, task))
            task.id = idState.first;
        const int result = commit(task, start ? NxSsTask::OpStart : NxSsTask::OpStop);
        if (result == NxUnanswered::NoAnswer)
            unanswered = true;
        else if (result != 0)
            ++failed;
    }
    // Failures are counted so that five rows with two refusals give one message.
    if (failed > 0)
        NxModal::message(start ? tr("Start Error!") : tr("Stop Error!"), 1, NxTipsInfo::tipsText());
    // A start or stop whose answer did not come may have been made: the states are read again.
    if (unanswered) {
        NxUnanswered::tellChange();
        rereadTasks();
    }
}
