/*
 * Runs the three task list pages as real widgets against a simulated server and checks what an
 * operator would see and what the server receives. A test changes a row on the server or clicks a
 * button, waits until the change notice has travelled through NxSsTaskDataMgr into the table, then
 * compares cells, message boxes and recorded requests. The pages are built once, after login and
 * the first task list, and shared by the tests; before each one the twelve tasks are put back and
 * faults and recorded requests cleared. Message boxes and editors are answered by scripts, since
 * clicking a button would otherwise block on them.
 */
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/tasks/NxBaseTaskMgrForm.h"
#include "ui/tasks/NxPlanTaskMgrForm.h"
#include "ui/tasks/NxSsTaskMgrForm.h"
#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"
#include "common/TaskScreenSupport.h"

#include <QLabel>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

using TaskScreen::cell;
using TaskScreen::rowOf;

using TaskScreen::deletedMeanwhile;
using TaskScreen::unanswered;

namespace {

// Searches the page's children at all depths by object name. Renaming the widget in the form still
// compiles but turns the result here into null.
QTableWidget* tableOf(QWidget* page)
{
    return page->findChild<QTableWidget*>("fTaskTableWidget");
}

// The widget type is part of the match as well as the name, so an object with this name that is
// not a QPushButton gives null.
QPushButton* buttonOf(QWidget* page, const char* name)
{
    return page->findChild<QPushButton*>(name);
}

// Ids of the switch requests (start or stop) the server received, in order.
QList<int> switchIds(SimServer& sim, const char* action)
{
    // Kept in arrival order, which follows how the page walks its selection. Tests that do not
    // care about that order sort the list before comparing.
    QList<int> ids;
    for (const SimRequest& r : sim.received("POST", "SoundSourceSwitch")) {
        // The closing quote is part of the pattern, so the whole action value has to match and not
        // just its beginning.
        if (r.body.find(std::string("\"Action\":\"") + action + "\"") == std::string::npos)
            continue;
        const size_t at = r.body.find("\"Id\":\"");
        // The pattern "Id":" is 6 characters long, so at + 6 is the first digit, and atoi stops at
        // the closing quote: "Id":"11" gives 11. This relies on the id being sent as a quoted
        // string.
        ids << std::atoi(r.body.c_str() + at + 6);
    }
    return ids;
}

// Reads the console's cache, not the server or the table. A task missing from the cache gives -1,
// which differs from the states 1 (running) and 2 (idle) that the tests compare with.
int cachedState(int id)
{
    NxSsTask task;
    return NxSsTaskDataMgr::instance()->findTask(id, task) ? task.state : -1;
}

} // namespace

// The sound-source, manual and outside-started task pages against the simulated installation.
class TestTaskPages : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;
    // Declared after fx, so reverse destruction order takes the pages down before the fixture even
    // if cleanupTestCase has not run. The page objects outlive a single test: init resets the
    // tasks, not the widgets, so a test has to set the selection or current row it depends on.
    std::unique_ptr<NxPlanTaskMgrForm> plan;
    std::unique_ptr<NxSsTaskMgrForm> manual;
    std::unique_ptr<NxSsTaskMgrForm> outside;

private slots:
    // The order matters: the UI is set up before any widget exists, and the pages are created once
    // the cache holds all 12 tasks. pagesAsBuilt can then find filled tables in the order of the
    // initial fill.
    void initTestCase()
    {
        TaskScreen::initUi();
        QVERIFY2(fx.start(), "the console did not log in to the simulated installation");
        QTRY_COMPARE(NxSsTaskDataMgr::instance()->getTaskList().size(), 12);
        plan.reset(new NxPlanTaskMgrForm);
        manual.reset(new NxSsTaskMgrForm(2));
        // The constructor argument is the task kind the page lists: 2 for the manual page, 4 for
        // the one with tasks started from outside.
        outside.reset(new NxSsTaskMgrForm(4));
    }

    // Destroys the pages while the fixture is still up, so none of them is left listening to the
    // data manager when the connection goes.
    void cleanupTestCase()
    {
        plan.reset();
        manual.reset();
        outside.reset();
    }

    // Runs before each test and each data row. Faults and the answer delay go first, because the
    // reset itself needs a server that answers normally.
    void init()
    {
        fx.clearFaults();
        fx.sim.setAnswerDelayMs(0);
        QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
        // The reset reaches the tables through notices, so the row counts show when it has
        // arrived: tasks 1 to 4 here, 11 and 12 on the outside page.
        QTRY_COMPARE(tableOf(plan.get())->rowCount(), 4);
        QTRY_COMPARE(tableOf(outside.get())->rowCount(), 2);
        // Must come last: the requests made by the reset would otherwise be counted by tests that
        // check what a click sent.
        fx.sim.clearReceived();
    }

    // Checks what sets the pages apart: titles, hidden columns, hidden buttons and row order. It
    // reads the rows before any test has changed a task.
    void pagesAsBuilt()
    {
        QTableWidget* table = tableOf(plan.get());
        QCOMPARE(plan->findChild<QLabel*>("tableNameLable")->text(), QString("预案列表"));
        QCOMPARE(table->columnCount(), 8);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Name"));
        QCOMPARE(table->horizontalHeaderItem(6)->text(), QString("次数/时长"));
        QVERIFY(table->isColumnHidden(1) && table->isColumnHidden(2));
        // isHidden reports whether the button itself was hidden. isVisible would also depend on
        // the page being on screen, and would be false for a button on a page that is not shown.
        QVERIFY(buttonOf(plan.get(), "fStartTask")->isHidden());
        QVERIFY(!buttonOf(plan.get(), "fStopTask")->isHidden());
        QVERIFY(plan->findChild<QLabel*>("fSchemeNameText")->isHidden());
        // Rows go on top, so the table shows the cache's order reversed.
        QCOMPARE(TaskScreen::rowIds(table), (std::vector<int>{4, 3, 2, 1}));

        QTableWidget* manualTable = tableOf(manual.get());
        QCOMPARE(manual->findChild<QLabel*>("tableNameLable")->text(), QString("Task List"));
        QCOMPARE(manual->taskType(), 2);
        QVERIFY(!manualTable->isColumnHidden(1));
        QVERIFY(manualTable->isColumnHidden(2));
        QVERIFY(!buttonOf(manual.get(), "fStartTask")->isHidden());
        QCOMPARE(TaskScreen::rowIds(manualTable), (std::vector<int>{6, 5}));

        QTableWidget* outsideTable = tableOf(outside.get());
        // Columns 0, 3 and 4 (name, broadcast type, state) stay visible and the other five must be
        // hidden. Looping over the 8 columns catches a column hidden by mistake as well as one
        // left showing.
        for (int col = 0; col < 8; ++col)
            QCOMPARE(outsideTable->isColumnHidden(col), !(col == 0 || col == 3 || col == 4));
        for (const char* name : {"fNewBtn", "fEditBtn", "fDelBtn", "fStartTask"})
            QVERIFY2(buttonOf(outside.get(), name)->isHidden(), name);
        QVERIFY(!buttonOf(outside.get(), "fStopTask")->isHidden());

        // A fixed size before grabbing keeps the saved pictures comparable from run to run,
        // whatever size the layout would choose.
        plan->resize(758, 655);
        QVERIFY(TaskScreen::saveGrab(plan.get(), "NxPlanTaskMgrForm"));
        manual->resize(758, 655);
        QVERIFY(TaskScreen::saveGrab(manual.get(), "NxSsTaskMgrForm"));
        // The outside-started page has no navigation entry, so no screenshot shows it.
        outside->resize(758, 655);
        QVERIFY(TaskScreen::saveGrab(outside.get(), "NxSsTaskMgrForm-outside"));
    }

    // One row per cell rule. With an empty key the task is read as the reset left it; otherwise
    // the key is first set on the server and the cell has to follow.
    void cells_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("key");   // a row member changed on the server first ("" none)
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::newRow("name") << 1 << "" << "" << 0 << "Morning music";
        QTest::newRow("number") << 5 << "" << "" << 1 << "5";
        QTest::newRow("no start time") << 1 << "" << "" << 2 << "------";
        // The entry in front of the !!! separator decides the text: 3600 seconds gives 01:00:00,
        // while the 60 of the second entry would have given 00:01:00.
        QTest::newRow("first start time") << 5 << "executeTime" << "B#$%3600!!!A#$%60" << 2 << "01:00:00";
        QTest::newRow("file") << 1 << "" << "" << 3 << "File Play Broadcast";
        QTest::newRow("mic") << 2 << "" << "" << 3 << "Mic Broadcast";
        QTest::newRow("tts") << 3 << "" << "" << 3 << "TTS Broadcast";
        QTest::newRow("capture") << 4 << "" << "" << 3 << "Cap Broadcast";
        QTest::newRow("type 0") << 1 << "sourceType" << "0" << 3 << "File Play Broadcast";
        QTest::newRow("type 7") << 1 << "sourceType" << "7" << 3 << "File Play Broadcast";
        QTest::newRow("idle") << 1 << "" << "" << 4 << "Idle";
        QTest::newRow("running") << 2 << "" << "" << 4 << "Running";
        QTest::newRow("illegal") << 4 << "" << "" << 4 << "Illegality";
        QTest::newRow("undefined") << 6 << "" << "" << 4 << "Unknow";
        // Task 1 starts out idle, so this row really sees the cell change. A state number without
        // a text of its own is expected to read like the illegal state.
        QTest::newRow("state 9") << 1 << "status" << "9" << 4 << "Illegality";
        QTest::newRow("volume") << 5 << "" << "" << 5 << "100";
        QTest::newRow("count") << 3 << "" << "" << 6 << "3";
        QTest::newRow("duration") << 4 << "" << "" << 6 << "00:01:30";
        QTest::newRow("long duration") << 2 << "" << "" << 6 << "00:30:00";
        // Task 4 shows its duration 00:01:30 as long as it has no play count, as the "duration"
        // row checks. Once playTimes is 3, the shared column has to switch to the count.
        QTest::newRow("count beats duration") << 4 << "playTimes" << "3" << 6 << "3";
        QTest::newRow("content") << 1 << "" << "" << 7 << "------";
    }

    void cells()
    {
        QFETCH(int, id);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, col);
        QFETCH(QString, text);
        // Tasks 5 and 6 are on the manual page, the other ids used in the data on the plan page.
        // The cast gives both branches of the conditional one pointer type.
        QTableWidget* table = tableOf(id == 5 || id == 6 ? static_cast<QWidget*>(manual.get()) : plan.get());
        if (!key.isEmpty()) {
            QVERIFY(fx.installation->setValue("soundsource", id, key.toStdString(), value.toStdString()));
            // The new value arrives with a notice, so this waits. The row is looked up again on
            // each try because a change can move it.
            QTRY_COMPARE(cell(table, rowOf(table, id), col), text);
        }
        QCOMPARE(cell(table, rowOf(table, id), col), text);
        const int row = rowOf(table, id);
        // Column 0 carries the task id in Qt::UserRole. The pages' actions can find the task from
        // it even where the number column is hidden.
        QCOMPARE(table->item(row, 0)->data(Qt::UserRole).toInt(), id);
        // Start and stop read the state from column 4's role 256.
        NxSsTask cached;
        QVERIFY(NxSsTaskDataMgr::instance()->findTask(id, cached));
        QCOMPARE(table->item(row, 4)->data(Qt::UserRole).toInt(), cached.state);
    }

    // Follows server changes into the tables: rewritten cells, a task that changes its kind, a new
    // task, a changed sort key and a change to the current row.
    void changesFollowTheCache()
    {
        QTableWidget* planTable = tableOf(plan.get());
        QTableWidget* manualTable = tableOf(manual.get());
        // A change that makes task 3 a manual task keeps its row here and adds one there.
        QVERIFY(fx.installation->setValue("soundsource", 3, "name", "Renamed"));
        QTRY_COMPARE(cell(planTable, rowOf(planTable, 3), 0), QString("Renamed"));
        QVERIFY(fx.installation->setValue("soundsource", 3, "sourceCategory", "2"));
        // The category change alters no cell that could be waited for in the plan table. This
        // second rename is the marker: once it shows, the change before it has been handled too,
        // and the manual table can be checked without waiting.
        QVERIFY(fx.installation->setValue("soundsource", 3, "name", "Renamed again"));
        QTRY_COMPARE(cell(planTable, rowOf(planTable, 3), 0), QString("Renamed again"));
        QVERIFY(rowOf(manualTable, 3) >= 0);

        // A new outside-started task appears on its page only.
        NxSsTask task;
        task.name = "From outside";
        task.kind = 4;
        // A return value of 0 means the server accepted the add. The reset leaves ids 1 to 12, so
        // the new task gets id 13, the id looked for on the other two pages below.
        QCOMPARE(NxSsTaskDataMgr::instance()->commitTask(&task, NxSsTask::OpAdd), 0);
        QTRY_COMPARE(tableOf(outside.get())->rowCount(), 3);
        QCOMPARE(rowOf(manualTable, 13), -1);
        QCOMPARE(rowOf(planTable, 13), -1);

        // Rows are ordered by the start-time text after a change: "------" before times.
        QVERIFY(fx.installation->setValue("soundsource", 6, "executeTime", "A#$%60"));
        QTRY_COMPARE(cell(manualTable, rowOf(manualTable, 6), 2), QString("00:01:00"));
        // The order is that of plain text: '-' (0x2D) comes before '0' (0x30), so "------" sorts
        // above 00:01:00 and task 6 moves to the last row.
        QCOMPARE(TaskScreen::rowIds(manualTable).back(), 6);

        // A change of the current row runs the click handling again, which enables Edit.
        manualTable->setCurrentCell(rowOf(manualTable, 5), 0);
        // Disabled by hand so that the later check proves something: the button can only be
        // enabled again if the change notice ran the click handling for the current row.
        buttonOf(manual.get(), "fEditBtn")->setEnabled(false);
        QVERIFY(fx.installation->setValue("soundsource", 5, "playVol", "33"));
        QTRY_COMPARE(cell(manualTable, rowOf(manualTable, 5), 5), QString("33"));
        QVERIFY(buttonOf(manual.get(), "fEditBtn")->isEnabled());
    }

    // Emits itemClicked directly, which runs the page's handler without a mouse event or a visible
    // page. Clicking the file task afterwards shows that both buttons come back and are not left
    // disabled.
    void micRowDisablesEditAndDelete()
    {
        QTableWidget* table = tableOf(plan.get());
        emit table->itemClicked(table->item(rowOf(table, 2), 3));
        QVERIFY(!buttonOf(plan.get(), "fEditBtn")->isEnabled());
        QVERIFY(!buttonOf(plan.get(), "fDelBtn")->isEnabled());
        emit table->itemClicked(table->item(rowOf(table, 1), 0));
        QVERIFY(buttonOf(plan.get(), "fEditBtn")->isEnabled());
        QVERIFY(buttonOf(plan.get(), "fDelBtn")->isEnabled());
    }

    // Selects tasks in mixed states and checks which of them are sent. Stop leaves out idle tasks
    // and start leaves out running ones, so a mixed selection is not an error and brings up no
    // extra box.
    void stopAndStartSkipTheirState()
    {
        ModalScript script;
        QTableWidget* table = tableOf(plan.get());
        // Running 2, idle 3, illegal 4: stop goes to the running and the illegal task.
        TaskScreen::selectIds(table, {2, 3, 4});
        buttonOf(plan.get(), "fStopTask")->click();
        // One question covers the whole selection: three tasks are selected, two requests go out,
        // and a single box is shown.
        QCOMPARE(script.count(), 1);
        QCOMPARE(script.boxes.at(0).type, 3);
        QCOMPARE(script.texts().at(0), QString("停止选择任务？"));
        QList<int> stopped = switchIds(fx.sim, "Stop");
        std::sort(stopped.begin(), stopped.end());
        QCOMPARE(stopped, (QList<int>{2, 4}));
        QTRY_COMPARE(cell(table, rowOf(table, 2), 4), QString("Idle"));

        // Idle 5, undefined 6: start goes to both; after that neither is sent again.
        QTableWidget* manualTable = tableOf(manual.get());
        TaskScreen::selectIds(manualTable, {5, 6});
        buttonOf(manual.get(), "fStartTask")->click();
        QCOMPARE(switchIds(fx.sim, "Start").size(), 2);
        // Waiting for both rows to read Running is needed before the second click, because start
        // decides from the state held in the row. Clicking earlier could send the tasks again.
        QTRY_COMPARE(cell(manualTable, rowOf(manualTable, 5), 4), QString("Running"));
        QTRY_COMPARE(cell(manualTable, rowOf(manualTable, 6), 4), QString("Running"));
        TaskScreen::selectIds(manualTable, {5, 6});
        buttonOf(manual.get(), "fStartTask")->click();
        // Still 2, not 4: the recorded requests were not cleared in between, so the second click
        // must have added none.
        QCOMPARE(switchIds(fx.sim, "Start").size(), 2);
        QCOMPARE(script.count(), 1); // start asks nothing
    }

    void stopCancelledOrOutside()
    {
        ModalScript script;
        // The answer 0 closes the question without agreeing, and 1 further down agrees. With 0, no
        // stop request may leave the console.
        script.boxAnswer = 0;
        TaskScreen::selectIds(tableOf(plan.get()), {2});
        buttonOf(plan.get(), "fStopTask")->click();
        QCOMPARE(script.count(), 1);
        QVERIFY(switchIds(fx.sim, "Stop").isEmpty());

        // The outside-started page stops every selected task that is not idle.
        script.boxAnswer = 1;
        QTableWidget* table = tableOf(outside.get());
        TaskScreen::selectIds(table, {11, 12});
        buttonOf(outside.get(), "fStopTask")->click();
        // Of the two selected tasks 12 is idle and is left out, so the list holds just 11.
        QCOMPARE(switchIds(fx.sim, "Stop"), (QList<int>{11}));
        // A double click there opens no editor.
        TaskScreen::EditorScript editors([](NxTaskEditors::Editor, NxSsTask&) { return true; });
        emit table->itemDoubleClicked(table->item(0, 0));
        QVERIFY(editors.seen.empty());
    }

    // While a stop or delete question is open, change notices keep arriving and rewrite the
    // rows, which replaces their items; the answer must still act on the selected tasks.
    void rowsRewrittenWhileAsked()
    {
        ModalScript script;
        QTableWidget* table = tableOf(plan.get());
        // Lets the callback do its work for one box per click. It is set again before the delete,
        // whose question needs its own rewrite.
        bool rewrite = true;
        script.onBox = [&](BaseMessageDialog*) {
            if (!rewrite)
                return;
            // Cleared before the waiting below, which runs the event loop; a box opened meanwhile
            // then returns at once instead of starting a second rewrite.
            rewrite = false;
            QVERIFY(fx.installation->setValue("soundsource", 2, "playVol", "33"));
            QVERIFY(fx.installation->setValue("soundsource", 4, "playVol", "34"));
            // The wait handles the notices while the question is still open, which is the
            // situation under test. Task 4 is changed last, so its new volume implies that task
            // 2's row was rewritten as well. A failing check in here leaves just the lambda, but
            // the test is still marked as failed.
            QTRY_COMPARE(cell(table, rowOf(table, 4), 5), QString("34"));
        };
        TaskScreen::selectIds(table, {2, 4});
        buttonOf(plan.get(), "fStopTask")->click();
        QCOMPARE(cell(table, rowOf(table, 2), 5), QString("33"));
        QList<int> stopped = switchIds(fx.sim, "Stop");
        std::sort(stopped.begin(), stopped.end());
        QCOMPARE(stopped, (QList<int>{2, 4}));

        rewrite = true;
        script.onBox = [&](BaseMessageDialog*) {
            if (!rewrite)
                return;
            rewrite = false;
            QVERIFY(fx.installation->setValue("soundsource", 3, "name", "Renamed"));
            QTRY_COMPARE(cell(table, rowOf(table, 3), 0), QString("Renamed"));
        };
        // Neither 1 nor 3 is running, so both can be deleted. Only row 3 is rewritten during the
        // question, giving a selection with one replaced and one untouched row.
        TaskScreen::selectIds(table, {1, 3});
        buttonOf(plan.get(), "fDelBtn")->click();
        QTRY_COMPARE(TaskScreen::rowIds(table), (std::vector<int>{4, 2}));
        QVERIFY(fx.installation->rowCopy("soundsource", 3).isNull());
    }

    // "refused" is an answer that says no, "no answer" is a request that runs into its wait limit.
    // The operator has to be told which of the two happened.
    void switchFailuresReported_data()
    {
        QTest::addColumn<bool>("mute");
        QTest::newRow("refused") << false;
        QTest::newRow("no answer") << true;
    }

    void switchFailuresReported()
    {
        QFETCH(bool, mute);
        mute ? fx.mute("SoundSourceSwitch") : fx.refuse("SoundSourceSwitch");
        ModalScript script;
        TaskScreen::selectIds(tableOf(manual.get()), {5});
        buttonOf(manual.get(), "fStartTask")->click();
        const QString failed = mute ? unanswered() : QString("Start Error!");
        // Start asks no question, so the failure is the sole box so far.
        QCOMPARE(script.texts(), QStringList{failed});
        TaskScreen::selectIds(tableOf(plan.get()), {2});
        buttonOf(plan.get(), "fStopTask")->click();
        // The texts add up over the test: the start failure, then the stop question, then the stop
        // failure. A second report of either failure would make the list longer and fail here.
        QCOMPARE(script.texts(),
                 (QStringList{failed, "停止选择任务？", mute ? unanswered() : QString("Stop Error!")}));
        // A stop that did not succeed must not change the row in advance; the state shown stays
        // the last one the server reported.
        QCOMPARE(cell(tableOf(plan.get()), rowOf(tableOf(plan.get()), 2), 4), QString("Running"));
    }

    // A start or stop whose answer the server holds past the wait: the late refusal is told
    // once, naming the task; a late success tells nothing, the row shows the state.
    void switchAnsweredLate_data()
    {
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("told"); // after the no-answer box; empty: nothing
        QTest::addColumn<QString>("state"); // of the row in the end
        QTest::newRow("start refused")
            << true << true << "The late answer has come: the server refused to start the task \"Fire evacuation\"."
            << "Idle";
        QTest::newRow("stop refused")
            << false << true << "The late answer has come: the server refused to stop the task \"Lobby microphone\"."
            << "Running";
        QTest::newRow("start made") << true << false << QString() << "Running";
        QTest::newRow("stop made") << false << false << QString() << "Idle";
    }

    void switchAnsweredLate()
    {
        QFETCH(bool, start);
        QFETCH(bool, refused);
        QFETCH(QString, told);
        QFETCH(QString, state);
        // A failing check returns from the function at once. The guard still ends the hold and
        // lets held answers go, so they cannot spill into the next test.
        auto release = qScopeGuard([&] {
            fx.sim.holdAnswer("SoundSourceSwitch", 0, 0);
            fx.sim.releaseHeld();
        });
        NxBaseTaskMgrForm* page = start ? static_cast<NxBaseTaskMgrForm*>(manual.get()) : plan.get();
        // Task 5 is idle and can be started, task 2 is running and can be stopped. A task in the
        // wrong state would be skipped and no request would be held.
        const int id = start ? 5 : 2;
        QTableWidget* table = tableOf(page);
        ModalScript script;
        if (refused)
            fx.refuse("SoundSourceSwitch");
        // The hold is far longer than the console's wait, so the answer stays back until
        // releaseHeld and the timing of the test does not depend on it.
        fx.sim.holdAnswer("SoundSourceSwitch", 600000);
        // Taken as a base instead of expecting 0: the count must go up by one when the wait runs
        // out and return to this value when the late answer is in.
        const int late = fx.center->lateCount(); // requests of earlier tests never answered
        TaskScreen::selectIds(table, {id});
        buttonOf(page, start ? "fStartTask" : "fStopTask")->click();
        // The fault is cleared while the answer is still held, so the refusal has to be settled
        // already when the request comes in. Requests sent from here on, such as the task list
        // below, are answered normally.
        fx.clearFaults();
        const QStringList asked = start ? QStringList{unanswered()} : QStringList{"停止选择任务？", unanswered()};
        QCOMPARE(script.texts(), asked);
        QCOMPARE(fx.center->lateCount(), late + 1);
        fx.sim.releaseHeld();
        QTRY_COMPARE(fx.center->lateCount(), late);
        // Every notice sent before this list's answer has been handled once it is in.
        QCOMPARE(NxSsTaskDataMgr::instance()->requestTaskList(), 0);
        QCoreApplication::processEvents();
        QTRY_COMPARE(cell(table, rowOf(table, id), 4), state);
        // A late success adds no box, so the texts stay as they were after the wait ran out. A
        // late refusal adds exactly one.
        QCOMPARE(script.texts(), told.isEmpty() ? asked : asked + QStringList{told});
    }

    // Mixes tasks 1 and 3, which can be deleted, with the running task 2. The running one is
    // reported and skipped without stopping the others, which leaves rows 4 and 2 and two delete
    // requests.
    void deleteSelection()
    {
        ModalScript script;
        QTableWidget* table = tableOf(plan.get());
        TaskScreen::selectIds(table, {1, 2, 3});
        buttonOf(plan.get(), "fDelBtn")->click();
        QCOMPARE(script.texts(), (QStringList{"Delete current record?", "Task is runnig, it is not editable!"}));
        QTRY_COMPARE(TaskScreen::rowIds(table), (std::vector<int>{4, 2}));
        QCOMPARE(fx.sim.received("POST", "SoundSource").size(), size_t(2));
        QVERIFY(fx.installation->rowCopy("soundsource", 1).isNull());
        QVERIFY(!fx.installation->rowCopy("soundsource", 2).isNull());
    }

    // Covers two ways in which nothing is sent: the question is closed, or there is no selection
    // and so no question. The box count of 1 carries over from the first part to the second.
    void deleteDeclined()
    {
        ModalScript script;
        script.boxAnswer = 0; // the title-bar close
        TaskScreen::selectIds(tableOf(plan.get()), {1});
        buttonOf(plan.get(), "fDelBtn")->click();
        QCOMPARE(script.count(), 1);
        QVERIFY(fx.sim.received("POST", "SoundSource").empty());
        // Nothing selected: nothing asked.
        tableOf(plan.get())->clearSelection();
        buttonOf(plan.get(), "fDelBtn")->click();
        QCOMPARE(script.count(), 1);
    }

    void deleteFailures_data()
    {
        QTest::addColumn<QString>("fault"); // "gone": the server no longer holds the task; "plain"; "mute"
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<int>("readMs"); // how long the operator reads the refusal box
        QTest::addColumn<QString>("message");
        QTest::newRow("refused: the server's text, once") << "gone" << false << 0 << "Task 5 does not exist";
        QTest::newRow("refusal read for 2.5 s: only the refusal") << "gone" << false << 2500 << "Task 5 does not exist";
        QTest::newRow("refused without a text") << "plain" << false << 0 << "Delete failed";
        QTest::newRow("refused without a text, translated") << "plain" << true << 0 << "删除失败";
        QTest::newRow("no answer") << "mute" << false << 0 << unanswered();
    }

    void deleteFailures()
    {
        QFETCH(QString, fault);
        QFETCH(bool, chinese);
        QFETCH(int, readMs);
        QFETCH(QString, message);
        if (fault == "gone") {
            // The row is taken out of the server's table directly, under its lock, and the page
            // goes on listing task 5 so that it can still be selected. The lock ends with this
            // block, before the delete is sent.
            std::lock_guard<std::recursive_mutex> lock(fx.installation->lock());
            QVERIFY(fx.installation->table("soundsource")->remove(5));
        }
        if (fault == "plain")
            fx.refuse("SoundSource");
        if (fault == "mute")
            fx.mute("SoundSource");
        // If a check returns early, the translator's destructor removes it from the application,
        // so the Chinese texts do not reach later tests.
        QTranslator zh;
        if (chinese) {
            QVERIFY(zh.load(qEnvironmentVariable("NX_BINARY_DIR") + "/translate/zh.qm"));
            QCoreApplication::installTranslator(&zh);
        }
        std::unique_ptr<TaskScreen::OperatorClock> clock(readMs > 0 ? new TaskScreen::OperatorClock : nullptr);
        // A late answer, so the refusal box opens while the delete still waits for it (on
        // loopback the answer is usually there before the wait begins).
        fx.sim.setAnswerDelayMs(readMs > 0 ? 100 : 0);
        ModalScript script;
        bool answered = true;
        script.onBox = [&](BaseMessageDialog*) {
            // Box 1 is the delete question and box 2 the refusal, so the reading time is spent on
            // the refusal. Without a clock, the rows with readMs 0, the box is answered straight
            // away.
            if (clock && script.count() == 2)
                answered = clock->readBox(fx.center, readMs);
        };
        QTableWidget* table = tableOf(manual.get());
        TaskScreen::selectIds(table, {5});
        buttonOf(manual.get(), "fDelBtn")->click();
        QTRY_VERIFY(script.count() >= 2);
        // Every page hears the refusal; only the page that sent the delete shows it, once.
        QTest::qWait(50);
        // Removed before the comparisons, by which time the recorded box texts have already been
        // produced in the language under test.
        QCoreApplication::removeTranslator(&zh);
        fx.sim.setAnswerDelayMs(0);
        // mid(1) drops the question. What remains must be exactly one message, so a second report
        // from another page would fail here.
        QCOMPARE(script.texts().mid(1), QStringList{message});
        QVERIFY2(answered, "the refusal did not come while its box was open");
        QVERIFY(rowOf(table, 5) >= 0);
        // After a failed delete the task is still cached and idle (state 2), even where the server
        // no longer holds it: the console drops a row on notice, not on a refusal.
        QCOMPARE(cachedState(5), 2);
    }

    // A current row that nobody selected (left by a removal or a refill): no row action may use
    // it.
    void rowActionsNeedASelection_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("removed"); // the selected task that goes, leaving its neighbour current
        QTest::addColumn<QString>("button");
        // fStartTask is left out for this page because the button is hidden there; the manual page
        // below has all four.
        for (const char* button : {"fEditBtn", "fDelBtn", "fStopTask"})
            QTest::newRow(qPrintable(QString("sound source %1").arg(button))) << "plan" << 4 << button;
        for (const char* button : {"fEditBtn", "fDelBtn", "fStartTask", "fStopTask"})
            QTest::newRow(qPrintable(QString("manual %1").arg(button))) << "manual" << 6 << button;
        QTest::newRow("outside-started fStopTask") << "outside" << 12 << "fStopTask";
    }

    void rowActionsNeedASelection()
    {
        QFETCH(QString, page);
        QFETCH(int, removed);
        QFETCH(QString, button);
        QWidget* shown = page == "plan" ? static_cast<QWidget*>(plan.get())
                         : page == "manual" ? static_cast<QWidget*>(manual.get()) : outside.get();
        QTableWidget* table = tableOf(shown);
        table->setCurrentCell(rowOf(table, removed), 0);
        NxSsTask task;
        QVERIFY(NxSsTaskDataMgr::instance()->findTask(removed, task));
        // findTask has filled a copy, and the delete is committed from that copy through the data
        // manager, not through the page. The page therefore loses its row by notice alone, without
        // a question.
        QCOMPARE(NxSsTaskDataMgr::instance()->commitTask(&task, NxSsTask::OpDel), 0);
        QTRY_COMPARE(rowOf(table, removed), -1);
        // The removal leaves no current row; a refill or a push may still leave one that nobody
        // selected, and that is the row no action may use.
        QVERIFY(table->selectedItems().isEmpty());
        // NoUpdate moves the current index without touching the selection, while setCurrentCell
        // would select the row too. This gives a current row 0 that nobody chose.
        table->selectionModel()->setCurrentIndex(table->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        QVERIFY2(table->currentRow() >= 0 && table->selectedItems().isEmpty(), "no unselected current row is left");
        fx.sim.clearReceived();
        ModalScript script;
        TaskScreen::EditorScript editors([](NxTaskEditors::Editor, NxSsTask& t) {
            t.name = "Unchosen";
            return true;
        });
        // The click goes through even on a page that is not shown. An action that used currentRow
        // instead of the selection would open a box or an editor or send a request, and the three
        // checks below cover these outcomes.
        buttonOf(shown, qPrintable(button))->click();
        QCOMPARE(script.texts(), QStringList());
        QVERIFY(editors.seen.empty());
        QVERIFY(fx.sim.received("POST").empty());
    }

    // Clicks New on the plan and the manual page with an editor that fills in a task, and checks
    // what the editor was given, what was sent and what row appears.
    void addCommitsWhatTheEditorReturns()
    {
        ModalScript script;
        TaskScreen::EditorScript editors([](NxTaskEditors::Editor, NxSsTask& task) {
            task.name = "Edited new";
            // State 1 and kind 3 are set on purpose as values the page must not take over: the
            // request has to carry category 1 and the new row has to read Idle.
            task.state = 1;
            task.kind = 3;
            task.broadcastType = 3;
            task.content = "Hello";
            return true;
        });
        buttonOf(plan.get(), "fNewBtn")->click();
        QCOMPARE(int(editors.seen.size()), 1);
        QVERIFY(editors.editors.at(0) == NxTaskEditors::Editor::SoundSource);
        // The record holds the task as it was handed to the editor, before the callback's changes;
        // id 0 marks a task the server has not numbered yet.
        QCOMPARE(editors.seen.at(0).id, 0);
        const std::string body = fx.lastBody("POST", "SoundSource");
        QVERIFY2(body.find("\"SourceCategory\":\"1\"") != std::string::npos, body.c_str());
        QVERIFY(body.find("\"Action\":\"Add\"") != std::string::npos);
        QTableWidget* table = tableOf(plan.get());
        QTRY_VERIFY(rowOf(table, 13) >= 0);
        QCOMPARE(cell(table, rowOf(table, 13), 0), QString("Edited new"));
        QCOMPARE(cell(table, rowOf(table, 13), 4), QString("Idle"));
        QCOMPARE(script.count(), 0);

        // The manual page hands the editor kind 2, id 0 and state 2.
        buttonOf(manual.get(), "fNewBtn")->click();
        QCOMPARE(int(editors.seen.size()), 2);
        QVERIFY(editors.editors.at(1) == NxTaskEditors::Editor::Timer);
        // The callback sets kind 3 and state 1 here as well, so the 2 and 2 expected below are the
        // page's own starting values and not the callback's.
        QCOMPARE(editors.seen.at(1).kind, 2);
        QCOMPARE(editors.seen.at(1).id, 0);
        QCOMPARE(editors.seen.at(1).state, 2);
    }

    void addAndEditFailures_data()
    {
        QTest::addColumn<bool>("mute");
        QTest::newRow("refused") << false;
        QTest::newRow("no answer") << true;
    }

    // Adds on one page and edits on the other under the same fault. The editor accepts both times,
    // so the failure comes from the commit and not from a cancelled editor.
    void addAndEditFailures()
    {
        QFETCH(bool, mute);
        mute ? fx.mute("SoundSource") : fx.refuse("SoundSource");
        ModalScript script;
        TaskScreen::EditorScript editors([](NxTaskEditors::Editor, NxSsTask& task) {
            task.name = "Try";
            return true;
        });
        buttonOf(plan.get(), "fNewBtn")->click();
        const QString addFailed = mute ? unanswered() : QString("Add Error!");
        QCOMPARE(script.texts(), QStringList{addFailed});
        QTableWidget* table = tableOf(manual.get());
        table->setCurrentCell(rowOf(table, 5), 0);
        buttonOf(manual.get(), "fEditBtn")->click();
        QCOMPARE(script.texts(), (QStringList{addFailed, mute ? unanswered() : QString("Edit Error!")}));
        // The edit set the name "Try". Since the commit failed, the row must keep the old name,
        // which shows that the table is filled from the cache and not from the editor's copy.
        QCOMPARE(cell(table, rowOf(table, 5), 0), QString("Fire evacuation"));
    }

    // The manual page refuses to edit a running task before any editor opens, and reports a
    // refused add; both texts come from the page's own translation context.
    void manualPageRules_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("source texts") << false
                                      << QStringList{"Task is runnig, it is not editable!", "Add Error!"};
        QTest::newRow("translated") << true << QStringList{"任务正在运行，不可以编辑!", "添加错误!"};
    }

    void manualPageRules()
    {
        QFETCH(bool, chinese);
        QFETCH(QStringList, messages);
        QVERIFY(fx.installation->setValue("soundsource", 5, "status", "1"));
        // Waits for the cache to hold the running state, as the edit rule depends on it; clicking
        // before the notice is in would open the editor.
        QTRY_VERIFY(cachedState(5) == 1);
        fx.refuse("SoundSource");
        QTranslator zh;
        if (chinese) {
            QVERIFY(zh.load(qEnvironmentVariable("NX_BINARY_DIR") + "/translate/zh.qm"));
            QCoreApplication::installTranslator(&zh);
        }
        ModalScript script;
        TaskScreen::EditorScript editors([](NxTaskEditors::Editor, NxSsTask& task) {
            task.name = "Try";
            return true;
        });
        QTableWidget* table = tableOf(manual.get());
        table->setCurrentCell(rowOf(table, 5), 0);
        buttonOf(manual.get(), "fEditBtn")->click();
        // Counted before New is clicked, since that click opens an editor of its own. This
        // separates "Edit opened none" from "New opened one", which the total of 1 could not show.
        const size_t editorsAfterEdit = editors.seen.size();
        buttonOf(manual.get(), "fNewBtn")->click();
        QCoreApplication::removeTranslator(&zh);
        QCOMPARE(script.texts(), messages);
        QCOMPARE(int(editorsAfterEdit), 0);
        QCOMPARE(int(editors.seen.size()), 1);
        QCOMPARE(editors.seen.at(0).kind, 2);
    }

    // Goes through the edit rules in turn: a microphone task, a running task, an idle task whose
    // change is sent, and finally an editor that is cancelled.
    void editRules()
    {
        ModalScript script;
        TaskScreen::EditorScript editors([](NxTaskEditors::Editor, NxSsTask& task) {
            task.volume = 42;
            return true;
        });
        QTableWidget* table = tableOf(plan.get());
        // Task 2 is a running microphone broadcast: the broadcast type is tested first.
        table->setCurrentCell(rowOf(table, 2), 0);
        emit table->itemDoubleClicked(table->item(rowOf(table, 2), 0));
        buttonOf(plan.get(), "fEditBtn")->click();
        // The double click and the Edit button each give the message once, so both ways of editing
        // pass the same test.
        QCOMPARE(script.texts(), (QStringList{"Mic broadcast it is not editable!", "Mic broadcast it is not editable!"}));
        QVERIFY(fx.installation->setValue("soundsource", 3, "status", "1"));
        QTRY_COMPARE(cell(table, rowOf(table, 3), 4), QString("Running"));
        table->setCurrentCell(rowOf(table, 3), 0);
        buttonOf(plan.get(), "fEditBtn")->click();
        QCOMPARE(script.texts().last(), QString("Task is runnig, it is not editable!"));
        QVERIFY(editors.seen.empty());

        table->setCurrentCell(rowOf(table, 1), 0);
        buttonOf(plan.get(), "fEditBtn")->click();
        QCOMPARE(int(editors.seen.size()), 1);
        QCOMPARE(editors.seen.at(0).id, 1);
        // The volume set by the editor comes back through the server's notice, so the cell has to
        // be waited for.
        QTRY_COMPARE(cell(table, rowOf(table, 1), 5), QString("42"));
        QVERIFY(fx.lastBody("POST", "SoundSource").find("\"Action\":\"Mod\"") != std::string::npos);

        // A cancelled editor sends nothing.
        fx.sim.clearReceived();
        // This script takes over from the one above, which is still in scope. Returning false
        // stands for cancelling, and then neither Edit nor New may send anything.
        TaskScreen::EditorScript cancel([](NxTaskEditors::Editor, NxSsTask&) { return false; });
        buttonOf(plan.get(), "fEditBtn")->click();
        buttonOf(plan.get(), "fNewBtn")->click();
        QVERIFY(fx.sim.received("POST", "SoundSource").empty());
    }
};

// Supplies a main with a QApplication, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestTaskPages)
#include "tst_taskpages.moc"
