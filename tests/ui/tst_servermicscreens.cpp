/*
 * Drives the server-microphone table and its settings dialog through their widgets, and compares
 * what they show, what they post and what the simulated installation stores. One fixture and one
 * page serve the whole class, so changes carry over from test to test: 1604 keeps its new name,
 * and the removal of 1605 takes the table from 11 rows to 10, which is why the tests that edit
 * 1605 stand before it. A dialog test usually creates its ModalScript first, gives the dialog a
 * copy of the cached record, and clears the request log just before OK so that only the posts of
 * that OK are counted.
 */
#include "common/BookDialogSupport.h"
#include "common/ModalScript.h"
#include "common/SettingPageSupport.h"
#include "common/TerminalScreenSupport.h"
#include "model/devices/NxMicListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/terminals/NxD61SettingDialog.h"
#include "ui/terminals/NxMicInfoForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

// The server-microphone page and its settings dialog against the simulated installation.
class TestServerMicScreens : public QObject
{
    Q_OBJECT

    SimInstallFixture fixture;
    // Built in initTestCase once the fixture runs. Declared after the fixture, it is destroyed
    // before it.
    std::unique_ptr<NxMicInfoForm> page;

    QTableWidget* pageTable() { return page->findChild<QTableWidget*>("fTermTableWidget"); }

    // Returns a copy, so a dialog given its address writes to the test's own record and not to the
    // cache; tests read the dialog's result from that copy. A missing id aborts the run with
    // qFatal, because QVERIFY returns without a value and cannot be used in a function that
    // returns a record.
    static NxMic cached(int id)
    {
        NxMic mic;
        if (!NxMicListMgr::instance()->getMic(id, mic))
            qFatal("microphone %d not cached", id);
        return mic;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startTerminalScreens(fixture));
        page = std::make_unique<NxMicInfoForm>();
        // The rows may arrive after the constructor returns, so the count is waited for. Later
        // tests rely on these 11 rows.
        QTRY_COMPARE(pageTable()->rowCount(), 11);
    }

    // Runs after every test function and every data row, so a refusal left behind by a check that
    // returned early does not reach the next one.
    void cleanup() { fixture.clearFaults(); }

    void stateTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("off line") << 0 << "Off Line";
        QTest::newRow("idle") << 1 << "Idle";
        QTest::newRow("broadcast") << 2 << "Mic to Broadcast";
        QTest::newRow("ringing") << 3 << "Mic Call Ring";
        QTest::newRow("talking") << 4 << "Talkbacking";
        QTest::newRow("monitor") << 5 << "Monitor Terminal";
        QTest::newRow("stopped") << 6 << "Mic Stop Service";
        QTest::newRow("emergency") << 7 << "EmergencyHelp";
        // 8 is one past the last state text and -1 lies below the first; both must fall back to
        // the text of state 0 instead of reading outside the table.
        QTest::newRow("past the table") << 8 << "Off Line";
        QTest::newRow("negative") << -1 << "Off Line";
    }
    void stateTexts()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(NxMicInfoForm::stateText(status), text);
    }

    void rowsFollowTheCache()
    {
        QTableWidget* table = pageTable();
        // Every row goes on top: the table shows the cache's order reversed.
        QList<int> reversed;
        // Prepending turns a cache order of a, b, c into c, b, a, which is the order inserting
        // each row at the top gives.
        for (const NxMic& mic : NxMicListMgr::instance()->listCopy())
            reversed.prepend(mic.terminalId);
        QCOMPARE(columnIds(table), reversed);
        const int row = rowWithId(table, 1601);
        QCOMPARE(table->item(row, 1)->text(), QString("1601"));
        QCOMPARE(table->item(row, 2)->text(), QString("Idle"));
        QCOMPARE(table->item(row, 3)->text(), QString("192.168.3.1"));
        // isHidden tells whether the button itself was hidden. isVisible would also be false
        // merely because the page is not on screen.
        QVERIFY(page->findChild<QPushButton*>("fTcpModeBtn")->isHidden());
        // The demo holds a microphone in every state the page names.
        QStringList states;
        for (int r = 0; r < table->rowCount(); ++r) {
            if (!states.contains(table->item(r, 2)->text()))
                states << table->item(r, 2)->text();
        }
        for (const char* text : {"Off Line", "Idle", "Mic to Broadcast", "Mic Call Ring", "Talkbacking",
                                 "Monitor Terminal", "Mic Stop Service", "EmergencyHelp"})
            QVERIFY2(states.contains(QString(text)), text);

        // The value is changed on the server side only, so the new text proves that the change
        // reached the page. The row is looked up again on each try because an update may move it,
        // and the count below shows that the microphone was updated in place and not added a
        // second time.
        QVERIFY(installation().setValue("dsk61", 1604, "status", "4"));
        QTRY_COMPARE(table->item(rowWithId(table, 1604), 2)->text(), QString("Talkbacking"));
        QCOMPARE(table->rowCount(), 11);
        // Back to idle, which leaves the shared installation as the later tests expect it.
        QVERIFY(installation().setValue("dsk61", 1604, "status", "1"));
        QTRY_COMPARE(table->item(rowWithId(table, 1604), 2)->text(), QString("Idle"));
        QVERIFY(saveGrab(page.get(), "NxMicInfoForm"));
    }

    // OK without a change sends no settings and stores the sound-source list (which OK always
    // stores) as the server holds it: task 2 of 1601's book is broadcast from a microphone, so
    // the list does not show it, and it stays. The monitor and region lists go only when
    // touched. The record default -1 for push-to-talk shows "是" and, untouched, stays -1.
    void okWithoutChanges_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("tasks");
        // The tasks are one string in posting order, separated by blanks. For 1601 the hidden task
        // 2 stays in front of task 1, as in the stored book.
        QTest::newRow("push-to-talk 0") << 1601 << "2 1";
        QTest::newRow("push-to-talk 1") << 1602 << "3";
        // The empty text still stands for a post: an empty book is sent as an empty list, not left
        // out.
        QTest::newRow("push-to-talk not reported") << 1603 << "";
    }
    void okWithoutChanges()
    {
        QFETCH(int, id);
        QFETCH(QString, tasks);
        ModalScript script;
        NxMic mic = cached(id);
        NxD61SettingDialog dialog(&mic);
        // Cleared after the dialog has been built, so that its opening requests do not count.
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(script.count(), 0);
        QVERIFY(fixture.sim.received("POST", "ModTalkTerminal").empty());
        // postedField gives one entry per post, so comparing with a one-element list also proves
        // that the list went out exactly once.
        QCOMPARE(postedField(fixture.sim, "D61SoundSource", "SoundSource"), QStringList{tasks});
        QVERIFY(fixture.sim.received("POST", "D61MonitorBook").empty());
        QVERIFY(fixture.sim.received("POST", "D61BroadBook").empty());
    }

    void openingLayout()
    {
        ModalScript script;
        NxMic mic = cached(1601);
        NxD61SettingDialog dialog(&mic);
        auto* tabs = child<QTabWidget>(&dialog, "fConfigTabWidget");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QString("选择监听终端"));
        QCOMPARE(tabs->tabText(1), QString("选择音源"));
        QCOMPARE(child<QLineEdit>(&dialog, "fNameEdit")->text(), QString("Front desk"));
        QCOMPARE(child<QSpinBox>(&dialog, "fCapSpinBox")->value(), 60);
        QCOMPARE(child<QSpinBox>(&dialog, "fRingSpinBox")->value(), 70);
        // Book {1001, 1002}; the edited microphone is no candidate.
        auto* monitor = child<QTableWidget>(&dialog, "fMonitorTb");
        QCOMPARE(checkedIds(monitor), (QList<int>{1001, 1002}));
        QCOMPARE(rowWithId(monitor, 1601), -1);
        QVERIFY(rowWithId(monitor, 1602) >= 0);
        QVERIFY(rowWithId(monitor, 1201) >= 0);
        QVERIFY(rowWithId(monitor, 1301) >= 0);
        // Candidates: call, LED and server microphones, then play terminals.
        QVERIFY(rowWithId(monitor, 1201) < rowWithId(monitor, 1301));
        QVERIFY(rowWithId(monitor, 1301) < rowWithId(monitor, 1602));
        QVERIFY(rowWithId(monitor, 1602) < rowWithId(monitor, 1001));
        // Candidates are the sound-source tasks not broadcast from a microphone (task 2 is).
        QCOMPARE(columnIds(child<QTableWidget>(&dialog, "fSsTaskTb")), (QList<int>{1, 3, 4}));
        QCOMPARE(checkedIds(child<QTableWidget>(&dialog, "fRegionTb")), (QList<int>{1, 2}));
        QVERIFY(saveGrab(&dialog, "NxD61SettingDialog"));
    }

    // The posted text follows the rows of the table and not the clicks. 1604 is clicked before
    // 1201 but goes out after it, and 1003, ticked from the start, comes last because play
    // terminals end the table. 1301 is ticked and cleared, so it must be absent. The prefix
    // depends on the kind of terminal: IpAmp_ for 1201 and 1003, Dsk61_ for the server microphone
    // 1604.
    void monitorTextInTableOrder()
    {
        ModalScript script;
        NxMic mic = cached(1602);
        NxD61SettingDialog dialog(&mic);
        auto* monitor = child<QTableWidget>(&dialog, "fMonitorTb");
        QCOMPARE(checkedIds(monitor), (QList<int>{1003}));
        clickRow(monitor, rowWithId(monitor, 1604));
        clickRow(monitor, rowWithId(monitor, 1201));
        clickRow(monitor, rowWithId(monitor, 1301));
        clickRow(monitor, rowWithId(monitor, 1301)); // ticked and cleared again
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(script.count(), 0);
        QCOMPARE(postedField(fixture.sim, "D61MonitorBook", "Monitor"),
                 QStringList{"IpAmp_1201 Dsk61_1604 IpAmp_1003"});
        const Json::Value rows = installation().rowsCopy("d61monitor");
        QStringList stored;
        // The table holds the books of all microphones, so the rows are filtered by owner. Their
        // order must equal the posted order.
        for (const Json::Value& row : rows) {
            if (row["terminalId"].asString() == "1602")
                stored << QString::fromStdString(row["monitorId"].asString());
        }
        QCOMPARE(stored, (QStringList{"1201", "1604", "1003"}));
    }

    void failedReadLeavesTheServerList()
    {
        ModalScript script;
        // Reads the stored book straight from the installation, so the final comparison does not
        // depend on what the dialog or the cache believes.
        auto storedTasks = [this] {
            QStringList ids;
            for (const Json::Value& row : installation().rowsCopy("d61soundsource")) {
                if (row["terminalId"].asString() == "1601")
                    ids << QString::fromStdString(row["sourceId"].asString());
            }
            return ids;
        };
        const QStringList before = storedTasks();
        // With an empty book at the start, the comparison at the end could not tell a kept list
        // from an erased one.
        QVERIFY(!before.isEmpty());
        // The refusals must be set before the dialog is built, since its constructor reads the
        // three books.
        fixture.refuse("FixMonitorList");
        fixture.refuse("FixSsTaskList");
        fixture.refuse("FixRegionList");
        NxMic mic = cached(1601);
        NxD61SettingDialog dialog(&mic);
        // From here the server would accept everything, so a post that is missing after OK was
        // held back by the dialog and not lost to a refusal.
        fixture.clearFaults();
        auto* monitor = child<QTableWidget>(&dialog, "fMonitorTb");
        QCOMPARE(monitor->rowCount(), 0);
        QVERIFY(!monitor->isEnabled());
        QVERIFY(!child<QTableWidget>(&dialog, "fSeleSsTaskTb")->isEnabled());
        // Even a select-all box touched in code does not store the unread lists.
        child<QCheckBox>(&dialog, "fMonitorAllCb")->setChecked(true);
        child<QCheckBox>(&dialog, "fRegionCb")->setChecked(true);
        fixture.sim.clearReceived();
        pressOk(&dialog);
        // Unread lists do not keep the dialog open: with nothing else to store, OK closes it as
        // accepted.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(fixture.sim.received("POST", "D61MonitorBook").empty());
        QVERIFY(fixture.sim.received("POST", "D61SoundSource").empty());
        QVERIFY(fixture.sim.received("POST", "D61BroadBook").empty());
        QCOMPARE(storedTasks(), before);
    }

    // After "Setting Error!" the record still holds the loaded values, so the second OK sends
    // the settings again rather than closing as if saved.
    void refusedSettingsThenSecondOk()
    {
        ModalScript script;
        NxMic mic = cached(1604);
        NxD61SettingDialog dialog(&mic);
        child<QLineEdit>(&dialog, "fNameEdit")->setText("Gatehouse");
        child<QSpinBox>(&dialog, "fBcastSpinBox")->setValue(33);
        fixture.refuse("ModTalkTerminal");
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(script.texts(), QStringList{"Setting Error!"});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(mic.name, std::string("Security"));
        // The settings go first, and their refusal ends this OK before any list is sent.
        QVERIFY(fixture.sim.received("POST", "D61SoundSource").empty());

        fixture.clearFaults();
        pressOk(&dialog);
        // Still the one box of the first OK, so the second attempt succeeded without a message.
        QCOMPARE(script.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A refused post is logged like an accepted one, hence the name appears twice, once for
        // each OK.
        QCOMPARE(postedField(fixture.sim, "ModTalkTerminal", "Name"), (QStringList{"Gatehouse", "Gatehouse"}));
        QCOMPARE(mic.name, std::string("Gatehouse"));
        QCOMPARE(mic.broVol, 33);
        QCOMPARE(installation().rowCopy("dsk61", 1604)["broVol"].asString(), std::string("33"));
        // The page takes the new name from the server's change and not from the dialog, so it is
        // waited for.
        QTRY_COMPARE(pageTable()->item(rowWithId(pageTable(), 1604), 0)->text(), QString("Gatehouse"));
    }

    void emptyNameStaysOpen()
    {
        ModalScript script;
        NxMic mic = cached(1601);
        NxD61SettingDialog dialog(&mic);
        child<QLineEdit>(&dialog, "fNameEdit")->clear();
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(script.texts(), QStringList{"The name cannot be empty!"});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Asked without a packet type, so this covers settings and lists alike: the name is
        // checked before anything is sent.
        QVERIFY(fixture.sim.received("POST").empty());
    }

    void chosenTasks()
    {
        ModalScript script;
        NxMic mic = cached(1602);
        NxD61SettingDialog dialog(&mic);
        auto* candidates = child<QTableWidget>(&dialog, "fSsTaskTb");
        auto* chosen = child<QTableWidget>(&dialog, "fSeleSsTaskTb");
        QCOMPARE(columnIds(chosen), QList<int>{3});
        // An already chosen task is refused.
        candidates->selectRow(rowWithId(candidates, 3));
        // The box that refuses the task is answered by the script, which records its title and
        // text. Without the script, click() would block on the modal box.
        child<QPushButton>(&dialog, "fSsPlanAddBtn")->click();
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes.at(0).title, QString("提示"));
        QCOMPARE(script.boxes.at(0).text.trimmed(), QString("已经选择!"));
        QCOMPARE(columnIds(chosen), QList<int>{3});
        // New tasks are appended in the order they are chosen, so 3 becomes 3, 1, 4. A double
        // click on a candidate does the same as the add button.
        for (int id : {1, 4}) {
            candidates->selectRow(rowWithId(candidates, id));
            emit candidates->cellDoubleClicked(rowWithId(candidates, id), 0);
        }
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(columnIds(chosen), (QList<int>{3, 1, 4}));

        // Up on the first row and Down on the last change nothing.
        chosen->setCurrentCell(0, 0);
        child<QPushButton>(&dialog, "fSsTaskUpBtn")->click();
        QCOMPARE(columnIds(chosen), (QList<int>{3, 1, 4}));
        chosen->setCurrentCell(2, 0);
        child<QPushButton>(&dialog, "fSsTaskDownBtn")->click();
        QCOMPARE(columnIds(chosen), (QList<int>{3, 1, 4}));
        // Task 4 is still current in row 2 after the Down that did nothing. The first Up gives 3,
        // 4, 1 and the second 4, 3, 1. This works only because the current row moves along with
        // the task; otherwise the second Up would move a different one.
        child<QPushButton>(&dialog, "fSsTaskUpBtn")->click();
        child<QPushButton>(&dialog, "fSsTaskUpBtn")->click();
        QCOMPARE(columnIds(chosen), (QList<int>{4, 3, 1}));
        QCOMPARE(chosen->currentRow(), 0);
        // Down from row 0 swaps 4 and 3 and gives 3, 4, 1.
        child<QPushButton>(&dialog, "fSsTaskDownBtn")->click();
        QCOMPARE(columnIds(chosen), (QList<int>{3, 4, 1}));

        // Extended selection: the two selected rows go, whatever order they were picked in.
        chosen->clearSelection();
        // The last row is picked first. In 3, 4, 1 rows 0 and 2 must go and leave 4. Removing row
        // 0 first would shift task 1 from row 2 to row 1, so the removal must not use row numbers
        // that have already moved.
        chosen->selectionModel()->select(chosen->model()->index(2, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        chosen->selectionModel()->select(chosen->model()->index(0, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        child<QPushButton>(&dialog, "fSeleDelSsTaskBtn")->click();
        QCOMPARE(columnIds(chosen), QList<int>{4});
        // Task 1 was just removed, so it may be chosen again. The list becomes 4, 1, and the
        // double click on chosen row 0 then removes 4.
        candidates->selectRow(rowWithId(candidates, 1));
        emit candidates->cellDoubleClicked(rowWithId(candidates, 1), 0);
        emit chosen->cellDoubleClicked(0, 0);
        QCOMPARE(columnIds(chosen), QList<int>{1});

        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(postedField(fixture.sim, "D61SoundSource", "SoundSource"), QStringList{"1"});
    }

    // A refused list shows its error; the other lists are still stored, and the operator gets
    // the dialog back with every tick: the second OK sends again and closes. Where the OK stored
    // the settings too, the box says so.
    void refusedListKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("name"); // empty: left as it is
        QTest::addColumn<QString>("error");
        QTest::newRow("monitor list") << "D61MonitorBook" << "" << "Setting Monitor List Error!";
        QTest::newRow("sound-source list") << "D61SoundSource" << "" << "Setting Ss Task List Error!";
        QTest::newRow("region list") << "D61BroadBook" << "" << "Setting Region List Error!";
        QTest::newRow("sound-source list, the settings stored")
            << "D61SoundSource" << "Stage door"
            << "The microphone's settings were stored. Setting Ss Task List Error!";
    }
    void refusedListKeepsTheDialog()
    {
        QFETCH(QString, refused);
        QFETCH(QString, name);
        QFETCH(QString, error);
        const std::string loaded = cached(1605).name;
        // One data row really stores a new name for 1605. The guard puts the loaded one back even
        // when a check fails, so the following rows and editAndDelete find the microphone
        // unchanged.
        auto restore = qScopeGuard([&] { fixture.installation->setValue("dsk61", 1605, "name", loaded); });
        ModalScript script;
        // 1605's region and monitor books start empty.
        for (const char* book : {"d61broadcast", "d61monitor"}) {
            // rows is a reference into the installation's own table, so the lock is held until the
            // filtered array has replaced it. It is released at the end of each turn of the loop,
            // before the dialog sends its requests.
            std::lock_guard<std::recursive_mutex> guard(installation().lock());
            Json::Value& rows = installation().table(book)->rows();
            // The rows to keep are copied to a new array, since removing elements while iterating
            // over the same array would upset the loop.
            Json::Value kept(Json::arrayValue);
            for (const Json::Value& row : rows) {
                if (row["terminalId"].asString() != "1605")
                    kept.append(row);
            }
            rows = kept;
        }
        NxMic mic = cached(1605);
        NxD61SettingDialog dialog(&mic);
        auto* regions = child<QTableWidget>(&dialog, "fRegionTb");
        auto* monitor = child<QTableWidget>(&dialog, "fMonitorTb");
        // Region 7 is clicked before region 2, yet both the ticks and the post list 2 first, in
        // row order.
        clickRow(regions, rowWithId(regions, 7));
        clickRow(regions, rowWithId(regions, 2));
        clickRow(monitor, rowWithId(monitor, 1201));
        if (!name.isEmpty())
            child<QLineEdit>(&dialog, "fNameEdit")->setText(name);
        // Only the storing request is refused, and only after the dialog has read its books, so
        // the lists are enabled and can be edited.
        fixture.refuse(refused.toStdString());
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(script.texts(), QStringList{error});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Without a new name no settings post is expected at all. With one, the settings go out
        // once, before the refused list.
        QCOMPARE(postedField(fixture.sim, "ModTalkTerminal", "Name"), name.isEmpty() ? QStringList() : QStringList{name});
        QCOMPARE(checkedIds(regions), (QList<int>{2, 7}));
        QCOMPARE(checkedIds(monitor), QList<int>{1201});
        // Region rows in the cache's order (1, 2, 4, 7).
        QCOMPARE(postedField(fixture.sim, "D61BroadBook", "RegionId"), QStringList{"2 7"});
        // The expected posts are the same in every data row, because a refused list is logged too
        // and does not stop the others.
        QCOMPARE(postedField(fixture.sim, "D61MonitorBook", "Monitor"), QStringList{"IpAmp_1201"});
        QCOMPARE(postedField(fixture.sim, "D61SoundSource", "SoundSource"), QStringList{""});

        secondOkSendsAgain(fixture, dialog, script, refused);
    }

    // Each row gives a book as the dialog opened it, the book another console stored meanwhile,
    // the item the operator ticks and the merged result. In the first row the base is 1001, 1002
    // and the other console holds 1002, 1003, 1602. Ticking 1201 must give 1002, 1003, 1602, 1201:
    // the other console's additions stay, 1001 stays removed, and the operator's item goes to the
    // end. The last two lists belong to a second book that the operator leaves alone.
    void okMergesOverTheServersBook_data()
    {
        bookMergeColumns();
        // A SimBook names the table, the column of the item id and the column of the item's type.
        // The type column is empty for books whose items have no type, and their items are then
        // written as bare ids instead of type:id.
        const SimBook monitor{"d61monitor", "monitorId", "monitorType"};
        const SimBook tasks{"d61soundsource", "sourceId", ""};
        const SimBook regions{"d61broadcast", "regionId", ""};
        // The server stores a listed terminal's own type code: 0 for a play terminal.
        QTest::newRow("monitor list")
            << 1601 << monitor << QStringList{"0:1001", "0:1002"} << QStringList{"0:1002", "0:1003", "3:1602"}
            << "fMonitorTb" << 1201 << QStringList{"0:1002", "0:1003", "3:1602", "2:1201"} << regions
            << QStringList{"1", "2"} << QStringList{"2", "4"};
        // The sound-source list goes on every OK, but not over another console's, which keeps the
        // task the dialog does not offer.
        QTest::newRow("region list") << 1601 << regions << QStringList{"1", "2"} << QStringList{"2", "7"}
                                     << "fRegionTb" << 4 << QStringList{"2", "7", "4"} << tasks
                                     << QStringList{"2", "1"} << QStringList{"3", "2"};
    }
    void okMergesOverTheServersBook()
    {
        QFETCH(int, owner);
        KeptTables kept(installation(), {"d61monitor", "d61soundsource", "d61broadcast"});
        ModalScript script;
        NxMic mic = cached(owner);
        // The check receives a function that builds the dialog, not a finished dialog, so it can
        // prepare the book before the dialog reads it.
        checkBookMerge(fixture.sim, installation(), script,
                       [&mic] { return std::make_unique<NxD61SettingDialog>(&mic); });
    }

    // Here the book can be read when the dialog opens but not when it is read again on OK. Without
    // a usable second reading there is nothing to merge with, so the result is the opened book
    // with the operator's item. In the monitor list 1201 comes before 1003 because call
    // microphones stand above play terminals, while a chosen task is appended, giving 1, 4.
    void failedReadAgainStoresOverTheOpenedBook_data()
    {
        failedReadAgainColumns();
        // The operator's list goes in the table's order.
        QTest::newRow("monitor list refused")
            << 1606 << SimBook{"d61monitor", "monitorId", "monitorType"} << QStringList{"0:1003"} << "fMonitorTb"
            << 1201 << "FixMonitorList" << "D61MonitorBook" << "refused" << QStringList{"2:1201", "0:1003"};
        QTest::newRow("region list answered late")
            << 1606 << SimBook{"d61broadcast", "regionId", ""} << QStringList{"2"} << "fRegionTb" << 4
            << "FixRegionList" << "D61BroadBook" << "late" << QStringList{"2", "4"};
        QTest::newRow("sound-source list answered {}")
            << 1606 << SimBook{"d61soundsource", "sourceId", ""} << QStringList{"1"} << "fSsTaskTb" << 4
            << "FixSsTaskList" << "D61SoundSource" << "{}" << QStringList{"1", "4"};
        QTest::newRow("region list answered with nothing")
            << 1606 << SimBook{"d61broadcast", "regionId", ""} << QStringList{"2"} << "fRegionTb" << 4
            << "FixRegionList" << "D61BroadBook" << " " << QStringList{"2", "4"};
        // Rows of which none carries an id are no book, not one the server emptied.
        QTest::newRow("sound-source list answered with rows without ids")
            << 1606 << SimBook{"d61soundsource", "sourceId", ""} << QStringList{"1"} << "fSsTaskTb" << 4
            << "FixSsTaskList" << "D61SoundSource" << R"([{"terminalId":"1606","orderId":"1"}])"
            << QStringList{"1", "4"};
        // This row has the item id but no owner, the reverse of the sound-source row above, so a
        // row missing either id does not count as part of a book.
        QTest::newRow("region list answered with rows without ids")
            << 1606 << SimBook{"d61broadcast", "regionId", ""} << QStringList{"2"} << "fRegionTb" << 4
            << "FixRegionList" << "D61BroadBook" << R"([{"regionId":"2","orderId":"1"}])" << QStringList{"2", "4"};
    }
    void failedReadAgainStoresOverTheOpenedBook()
    {
        QFETCH(int, owner);
        KeptTables kept(installation(), {"d61monitor", "d61soundsource", "d61broadcast"});
        ModalScript script;
        NxMic mic = cached(owner);
        checkFailedReadAgain(fixture, script, [&mic] { return std::make_unique<NxD61SettingDialog>(&mic); });
    }

    // The sound-source list, whose order the operator sets, reordered while another console
    // stored it too: asked like any field both changed, the values named by their tasks. While
    // the server holds the book as read, the operator's order is stored without a question.
    void reorderedBookBothChangedIsAsked_data()
    {
        QTest::addColumn<QStringList>("theirs"); // empty: the server keeps the book as read
        // 1 confirms the replacement and lets the dialog close; 0 cancels, which keeps the dialog
        // open and the other console's book in place.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("the server holds the base") << QStringList() << 1 << false << QStringList{"3", "1"};
        QTest::newRow("another console added a task, replaced")
            << QStringList{"1", "3", "4"} << 1 << true << QStringList{"3", "1"};
        QTest::newRow("another console added a task, cancelled")
            << QStringList{"1", "3", "4"} << 0 << true << QStringList{"1", "3", "4"};
    }
    void reorderedBookBothChangedIsAsked()
    {
        QFETCH(QStringList, theirs);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QStringList, stored);
        KeptTables kept(installation(), {"d61monitor", "d61soundsource", "d61broadcast"});
        const SimBook tasks{"d61soundsource", "sourceId", ""};
        // Stored before the dialog is built, so tasks 1, 3 are the base that later changes are
        // measured against.
        storeBookMeanwhile(installation(), tasks, 1606, {"1", "3"});
        ModalScript script;
        script.boxAnswers = {answer};
        NxMic mic = cached(1606);
        NxD61SettingDialog dialog(&mic);
        auto* chosen = child<QTableWidget>(&dialog, "fSeleSsTaskTb");
        QCOMPARE(columnIds(chosen), (QList<int>{1, 3}));
        // Task 3 in row 1 moves up, which makes the operator's order 3, 1 with the same tasks as
        // the base. Only the order differs, so a comparison of the tasks as a set would miss the
        // edit.
        chosen->setCurrentCell(1, 0);
        child<QPushButton>(&dialog, "fSsTaskUpBtn")->click();
        // The other console stores its book between the dialog's reading and its OK, which is the
        // only moment that creates the conflict.
        if (!theirs.isEmpty())
            storeBookMeanwhile(installation(), tasks, 1606, theirs);
        pressOk(&dialog);
        const QString question = "Sound-source list was changed on the server meanwhile to \"%1\". Replace it "
                                 "with \"%2\"?";
        // Passing both names to one arg call fills the two places in a single pass, so a percent
        // sign within a task name cannot be taken for a place marker.
        QCOMPARE(script.texts(), asked ? QStringList{question.arg(taskNames({1, 3, 4}), taskNames({3, 1}))}
                                       : QStringList());
        QCOMPARE(dialog.result(), int(answer == 1 ? QDialog::Accepted : QDialog::Rejected));
        // Replacing stores 3, 1 and drops the other console's task 4; cancelling leaves 1, 3, 4
        // untouched.
        QCOMPARE(storedBook(installation(), tasks, 1606), stored);
    }

    // A sound-source list nobody touched whose read again fails does not hold the dialog once the
    // settings went out: nothing is told, and the list is not stored over the unread book.
    void untouchedUnreadBookDoesNotHoldTheDialog()
    {
        KeptTables kept(installation(), {"d61monitor", "d61soundsource", "d61broadcast"});
        auto restore = qScopeGuard([this] { fixture.sim.refuseNext("FixSsTaskList", 0); });
        ModalScript script;
        NxMic mic = cached(1606);
        const std::string name = mic.name;
        NxD61SettingDialog dialog(&mic);
        child<QLineEdit>(&dialog, "fNameEdit")->setText("Night desk");
        // Set only now, so the reading at opening succeeds and the one made on OK fails.
        fixture.sim.refuseNext("FixSsTaskList");
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(script.texts(), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(postedField(fixture.sim, "ModTalkTerminal", "Name"), QStringList{"Night desk"});
        QVERIFY(fixture.sim.received("POST", "D61SoundSource").empty());
        // The microphone table is not among the tables listed in kept, so the name is put back
        // here for the tests that follow.
        QVERIFY(fixture.installation->setValue("dsk61", 1606, "name", name));
    }

    void editAndDelete()
    {
        ModalScript script;
        QTableWidget* table = pageTable();
        int opened = 0;
        // The settings button opens the dialog modally, so click() returns only after this handler
        // has rejected it. The counter then proves that exactly one dialog came up.
        script.onDialog<NxD61SettingDialog>([&](NxD61SettingDialog* d) {
            ++opened;
            QCOMPARE(d->findChild<QLineEdit*>("fNameEdit")->text(), QString("Head office"));
            d->reject();
        });
        table->setCurrentCell(rowWithId(table, 1602), 0);
        page->findChild<QPushButton*>("fSetBtn")->click();
        QCOMPARE(opened, 1);

        // 1601 is on line, 1605 off line: one refusal, one removal.
        selectIds(table, {1601, 1605});
        // The first question is answered with no: nothing is posted and all 11 rows stay.
        script.boxAnswers = {0};
        fixture.sim.clearReceived();
        page->findChild<QPushButton*>("fDelBtn")->click();
        QVERIFY(fixture.sim.received("POST", "RemoveDevice").empty());
        QCOMPARE(table->rowCount(), 11);

        // The scripted answer is used up, so the second question is confirmed by default. The two
        // selected rows share one question. 1601 is then refused because it is on line, and only
        // 1605 is posted and leaves the table.
        page->findChild<QPushButton*>("fDelBtn")->click();
        QCOMPARE(script.texts(), (QStringList{"Delete current record?", "Delete current record?",
                                              "Terminal can not be removed without offline!"}));
        QCOMPARE(postedField(fixture.sim, "RemoveDevice", "Id"), QStringList{"1605"});
        QCOMPARE(rowWithId(table, 1605), -1);
        QVERIFY(rowWithId(table, 1601) >= 0);
        QCOMPARE(table->rowCount(), 10);
    }

    // Without a current row neither the dialog opens nor a detail request goes out; with one,
    // the detail request names its microphone, the settings button is enabled and the row is
    // selected again after the request.
    void currentRowEntries()
    {
        ModalScript script;
        QTableWidget* table = pageTable();
        auto* setBtn = page->findChild<QPushButton*>("fSetBtn");
        fixture.sim.clearReceived();
        QVERIFY(runWithoutCurrentRow(page.get(), table));
        // No dialog handler is registered in this test, so a settings dialog that opened would be
        // recorded as unhandled.
        QVERIFY(script.unhandled.isEmpty());
        QCOMPARE(simDataQueryIds(fixture.sim, "Mic"), QStringList{});

        // A row whose microphone has left the cache opens nothing and asks for nothing.
        const int stale = table->rowCount();
        // The row is added by hand with id 1699, which the cache does not hold. It stands for a
        // row that outlived its microphone.
        table->insertRow(stale);
        auto* item = new QTableWidgetItem("Gone");
        item->setData(Qt::UserRole, 1699);
        table->setItem(stale, 0, item);
        table->setCurrentCell(stale, 0);
        // invokeMethod calls the slot by name and returns false if no such slot exists, so a
        // renamed slot fails the test instead of passing as one that did nothing.
        QVERIFY(QMetaObject::invokeMethod(page.get(), "slot_editClicked"));
        QVERIFY(QMetaObject::invokeMethod(page.get(), "micTableSelected"));
        // Removed before the next lookup, so the table again holds only rows that belong to cached
        // microphones.
        table->removeRow(stale);
        QVERIFY(script.unhandled.isEmpty());
        QCOMPARE(simDataQueryIds(fixture.sim, "Mic"), QStringList{});

        // Disabled first, so that the check at the end shows the selection enabled the button and
        // not that it had been enabled all along.
        setBtn->setEnabled(false);
        const int row = rowWithId(table, 1603);
        QCOMPARE(selectedRowsAfterDetail(page.get(), table, row), QList<int>{row});
        QCOMPARE(simDataQueryIds(fixture.sim, "Mic"), QStringList{"1603"});
        QVERIFY(setBtn->isEnabled());
        QCOMPARE(script.count(), 0);
    }

    // The texts the dialog hands to its shared base go through the dialog's own translation.
    void translatedTexts()
    {
        QTranslator zh;
        // The path comes from the environment. Without NX_BINARY_DIR it does not lead to the
        // build's translation, and load returns false.
        QVERIFY(zh.load(QString(qgetenv("NX_BINARY_DIR")) + "/translate/zh.qm"));
        // Installed before the dialog is built, because the title and the tooltips are translated
        // while it is being set up.
        QCoreApplication::installTranslator(&zh);
        // The other tests compare English texts. The guard also runs before zh is destroyed, so
        // the application is never left with a dead translator.
        auto restore = qScopeGuard([&zh] { QCoreApplication::removeTranslator(&zh); });
        ModalScript script;
        fixture.refuse("FixMonitorList");
        NxMic mic = cached(1601);
        NxD61SettingDialog dialog(&mic);
        fixture.clearFaults();
        QCOMPARE(dialog.windowTitle(), QString("话筒设置"));
        QCOMPARE(child<QLabel>(&dialog, "titleNameLabel")->text(), QString("话筒设置"));
        QWidget* monitorPage = child<QWidget>(&dialog, "tab3");
        QVERIFY(!monitorPage->isEnabled());
        QCOMPARE(monitorPage->toolTip(), QString("监听名单读取失败，服务器上的名单保持不变。"));
        // Only the monitor book was refused, so only its tab is disabled and explained; the tab
        // whose list was read carries no tooltip.
        QVERIFY(child<QWidget>(&dialog, "tab4")->toolTip().isEmpty());
        child<QLineEdit>(&dialog, "fNameEdit")->clear();
        pressOk(&dialog);
        QCOMPARE(script.texts(), QStringList{"名称不能为空！"});
        QCOMPARE(script.boxes.at(0).title, QString("提示"));
    }

private:
    // Gives the installation itself and not a copy, so writes through it change what the simulated
    // server answers. It is valid only once initTestCase has started the fixture.
    SimInstallation& installation() { return *fixture.installation; }
    // The names of the tasks, as the sound-source list shows them, joined as a question shows them.
    static QString taskNames(const QList<int>& ids)
    {
        QStringList names;
        // The ids form the outer loop, so the names keep the order asked for: 3, 1 and 1, 3 give
        // different texts, which the reorder question depends on. An id without a task adds no
        // name.
        for (int id : ids) {
            for (const NxSsTask& task : NxSsTaskDataMgr::instance()->getTaskList()) {
                if (task.id == id)
                    names << QString::fromLocal8Bit(task.name.c_str());
            }
        }
        return names.join(", ");
    }
};

QTEST_MAIN(TestServerMicScreens)
#include "tst_servermicscreens.moc"
