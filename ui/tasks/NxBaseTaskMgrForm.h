#pragma once

#include "model/services/NxSsTask.h"
#include "ui/base/NxNoticeBurst.h"
#include "ui/base/NxSlicedFill.h"
#include "ui/base/NxTerBaseCtr.h"
#include "ui/tasks/NxTaskEditors.h"

#include <QList>
#include <QScopedPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class NxSsTaskDataMgr;
class QTableWidgetItem;

namespace Ui { class fTaskInfoForm; }

// The list page every task page derives from: the tasks of one kind in an eight-column table that
// follows the task cache, with delete, start and stop over the selected rows. A derived page fills
// the table, creates and edits tasks, and picks the buttons and columns it shows; the wiring of
// the buttons and the timer-task editor's add and edit flow are shared here, with the messages
// passed in from the page so that they keep the page's translation context.
class NxBaseTaskMgrForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    enum Column { ColName, ColNumber, ColStart, ColType, ColState, ColVolume, ColCount, ColContent, ColumnCount };

    explicit NxBaseTaskMgrForm(QWidget* parent = nullptr);
    ~NxBaseTaskMgrForm() override;

    virtual void setupTexts();

    QWidget* widget() override { return this; }
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

    int pageKind() const { return m_pageKind; }
    int currentSchemeId() const { return m_schemeId; }

    // Texts of a broadcast type (1..4, anything else as 1) and of a task state (0..3, anything
    // else as 3), translated in this page's context.
    static QString broadcastTypeText(int type);
    static QString taskStateText(int state);
    static std::string broadcastTypeString(int type);
    static std::string taskStateString(int state);
    // "hh:mm:ss" of a number of seconds.
    static QString hmsText(long long seconds);

    // The task cache, or null while no view centre exists (then the page sends nothing).
    static NxSsTaskDataMgr* taskCache();
    // The message of a task list the server did not give.
    static QString unreadText();
    // The message of a delete the server refused after its wait ran out, naming the task, with
    // the server's text when it gave one.
    static QString lateDeleteRefusalText(const QString& name, const QString& serverText);
    // The message of an operation (NxSsTask::Operation) the server refused after its wait ran
    // out, for a page that holds no editor of it, naming the task, with the server's text when
    // it gave one.
    static QString lateRefusalText(int op, const QString& name, const QString& serverText);

public slots:
    virtual void slot_showTaskList() = 0;
    virtual void slot_addClicked() = 0;
    virtual void slot_editClicked() = 0;
    virtual void slot_deleteClicked();
    virtual void widget_item_clicked(QTableWidgetItem* widget_item);
    virtual void slot_startTaskClicked();
    void slot_stopTaskClicked();
    void slot_updateTaskRow(int id);
    void slot_delTaskRow(int id);
    void slot_delTaskFailed(QString res);

protected:
    void addTaskRow(const NxSsTask& task);
    void setTaskRow(int row, const NxSsTask& task);
    void startOrStopTask(bool start);
    // Connects the cache's list signal and the New, Edit, Stop and (withStart) Start buttons to
    // this page's slots.
    void connectPageSignals(bool withStart);
    // A double click on a row edits its task; a click enables Edit and Delete.
    void connectRowClicks();
    // False, with runningText shown, for a running task, which may be neither edited nor deleted.
    static bool notRunning(const NxSsTask& task, const QString& runningText);
    // Creation and editing through the timer-task editor (manual, outside-started and timer
    // pages): a new task of this page's kind in its scheme, or the current row's task unless it
    // runs. The texts are the page's own.
    void addInTimerEditor(const QString& errorText);
    void editInTimerEditor(const QString& runningText, const QString& errorText);
    // How an editor sends a task add or change of this page: through the task cache, with the
    // page's error text and its re-read of the task list.
    static NxTaskEditors::Commit commitStep(const QString& errorText, int* lastResult = nullptr);
    // Asks for the task list again, after a change whose answer did not come in time.
    static void rereadTasks();
    // Runs the timer-task editor on `task`, which sends it once its checks passed (an add for a
    // task without an id; `op` is kept for the callers). With
    // an error text a refused request shows it and keeps the editor open with what was typed;
    // without one the editor closes on any answer. The last request's result (0 done), 0 when the
    // editor was cancelled before any request.
    static int execTimerEditor(NxSsTask* task, int op, QWidget* parent, const QString& errorText);
    // Clears the table and adds a row (on top) for every cached task that belongsToPage(); a long
    // list in slices (NxSlicedFill), after which `afterFill` runs.
    void fillTable(std::function<void()> afterFill = {});
    virtual bool belongsToPage(const NxSsTask& task) const;
    // The page of outside-started tasks (kind 4) only shows and stops them: hides the start, edit,
    // new and delete buttons and the volume, count and content columns.
    void showAsOutsideTaskPage();
    // The id in column 0 of the current row, -1 when there is none or it is not selected.
    int currentTaskId();
    // Copies the cached task with that id; false for -1, without a cache or when not cached.
    static bool findCachedTask(int id, NxSsTask& task);
    // Sends one task operation and returns the request's real result (-1 without a cache).
    static int commit(const NxSsTask& task, int op);

    int m_schemeId = -1;
    QScopedPointer<Ui::fTaskInfoForm> ui;
    int m_pageKind = 1;

private:
    void writeCells(int row, const NxSsTask& task, bool withNumber);
    // Changes and removals that came while a fill drew from its copy.
    void redrawChangedRows();

    // The tasks being drawn by a fill, and the ids changed or removed meanwhile.
    QList<NxSsTask> m_fill;
    NxSlicedFill m_slices;
    // Each change notice sorts the rows again: a burst beyond the first few of a turn (a push of
    // many tasks) is drawn by one refill of the page in the next turn.
    NxNoticeBurst m_notices{8, [this] { slot_showTaskList(); }};
};
