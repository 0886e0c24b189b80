/*
 * Runs the table page and its settings dialog against a simulated server and compares what the
 * operator sees with what is posted and stored. One fixture and one page are set up in
 * initTestCase and shared by the tests after it, so changes to the server's rows carry over and
 * the order of the slots matters. A dialog test takes a copy of a terminal from the cache, opens a
 * dialog on it, clicks rows, clears the simulator's log and presses OK. It then reads the message
 * boxes from a ModalScript, the requests from the simulator and the rows from the installation.
 * The page tests change the server side and wait until the table follows.
 */
#include "common/BookDialogSupport.h"
#include "common/ModalScript.h"
#include "common/SettingPageSupport.h"
#include "common/TerminalScreenSupport.h"
#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "sim/SimMessage.h"
#include "ui/terminals/NxD62InfoForm.h"
#include "ui/terminals/NxD62SettingDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

// The mobile-terminal page and its settings dialog against the simulated installation.
class TestMobileScreens : public QObject
{
    Q_OBJECT

    SimInstallFixture fixture;
    // Declared after the fixture, so it is destroyed first, while the simulated server and the
    // link are still there. It is null until initTestCase has built it, so pageTable() must not be
    // called earlier.
    std::unique_ptr<NxD62InfoForm> page;

    // Looks the table up by object name at each call, so no test keeps a pointer from before the
    // page was built.
    QTableWidget* pageTable() { return page->findChild<QTableWidget*>("fCommonTableWidget"); }

    // Returns a copy, so a dialog that writes into it does not touch the cache. QVERIFY cannot be
    // used in a function that returns a value, hence qFatal, which ends the whole run when the id
    // is missing.
    static NxD62 cached(int id)
    {
        NxD62 d62;
        if (!NxD62ListMgr::instance()->getD62(id, d62))
            qFatal("mobile terminal %d not cached", id);
        return d62;
    }

    // Gives the owner's talk list straight from the server's table as "kind:id" texts, such as
    // "2:1201", in the order of the stored rows. Comparing two results therefore also notices a
    // changed order. Ids are kept as text in the rows, so the owner is turned into text before the
    // comparison.
    QStringList storedContacts(int owner)
    {
        QStringList out;
        for (const Json::Value& row : fixture.installation->rowsCopy("d62call")) {
            if (row["terminalId"].asString() == std::to_string(owner))
                out << QString::fromStdString(row["contactType"].asString() + ":" + row["contactId"].asString());
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the test functions, so none of them runs without a
        // server.
        QVERIFY(startTerminalScreens(fixture));
        NxMicListMgr::instance()->requestMicList();
        // Building the page is what registers the cache with the link and asks for the list.
        page = std::make_unique<NxD62InfoForm>();
        QTRY_COMPARE(pageTable()->rowCount(), 3);
        // The page's rows alone are not enough: the dialogs also take their data from the caches.
        // Both lists arrive through the event loop, which QTRY_VERIFY keeps running while it
        // waits.
        QTRY_VERIFY(NxMicListMgr::instance()->hasList() && NxD62ListMgr::instance()->count() == 3);
    }

    // Qt Test calls this after each test function and each data row, also after a failed one, so a
    // refusal set by one test cannot reach the next.
    void cleanup() { fixture.clearFaults(); }

    // The type table spells "DSK52", the book code reads back as "Dsk52": the same kind.
    void bookRowNamesCandidate_data()
    {
        QTest::addColumn<int>("itemType");
        QTest::addColumn<int>("itemId");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("named");
        QTest::newRow("call mic") << 2 << 1201 << "DSK52" << 1201 << true;
        QTest::newRow("led mic") << 4 << 1301 << "DSK54" << 1301 << true;
        QTest::newRow("server mic") << 3 << 7 << "Dsk61" << 7 << true;
        QTest::newRow("phone") << 8 << 1403 << "D62" << 1403 << true;
        // Kind and id must both agree. Here the kind fits and the id does not; in the next row the
        // id fits, but code 2 stands for DSK52 and not DSK54.
        QTest::newRow("other id") << 2 << 1201 << "DSK52" << 1202 << false;
        QTest::newRow("other kind") << 2 << 1301 << "DSK54" << 1301 << false;
        QTest::newRow("server mic by another text") << 3 << 7 << "MIC" << 7 << false;
        // A code that has no known kind must not count as a match just because the ids agree.
        QTest::newRow("unknown code, no type") << 9 << 5 << "" << 5 << false;
    }
    // bookNames is static, so the comparison is checked on a bare NxBookItem without opening a
    // dialog or asking the server.
    void bookRowNamesCandidate()
    {
        QFETCH(int, itemType);
        QFETCH(int, itemId);
        QFETCH(QString, type);
        QFETCH(int, id);
        QFETCH(bool, named);
        NxBookItem item;
        item.itemId = itemId;
        item.itemType = itemType;
        QCOMPARE(NxD62SettingDialog::bookNames(item, id, type.toStdString()), named);
    }

    void ticksBookRowsOfEveryType()
    {
        ModalScript script;
        NxD62 d62 = cached(1401);
        NxD62SettingDialog dialog(&d62);
        auto* talk = child<QTableWidget>(&dialog, "fTalkTb");
        QCOMPARE(checkedIds(talk), (QList<int>{1201, 1301, 1601, 1403}));
        // A terminal is not offered as its own contact: the dialog is open for 1401, and rowWithId
        // gives -1 for an id that has no row.
        QCOMPARE(rowWithId(talk, 1401), -1);
        QCOMPARE(talk->item(rowWithId(talk, 1201), 2)->text(), QString("DSK52"));
        QCOMPARE(checkedIds(child<QTableWidget>(&dialog, "fRegionTb")), QList<int>{1});
        QVERIFY(saveGrab(&dialog, "NxD62SettingDialog"));

        // Untouched: nothing is sent and the dialog closes.
        fixture.sim.clearReceived();
        // The log was cleared after the dialog opened, so the check below sees only what OK itself
        // sends.
        pressOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(fixture.sim.received("POST").empty());
        QCOMPARE(script.count(), 0);
    }

    // A row clicked twice is no change: the list is not stored, and the next opening ticks the
    // same contacts with their kinds.
    void talkListRoundTrip()
    {
        ModalScript script;
        const QStringList before = storedContacts(1401);
        {
            NxD62 d62 = cached(1401);
            NxD62SettingDialog dialog(&d62);
            auto* talk = child<QTableWidget>(&dialog, "fTalkTb");
            // 1202 is not in the stored list, so the first click ticks it and the second takes the
            // tick away. The dialog has to compare the final ticks with the opened ones; a mere
            // "was clicked" flag would send the list.
            clickRow(talk, rowWithId(talk, 1202));
            clickRow(talk, rowWithId(talk, 1202));
            fixture.sim.clearReceived();
            pressOk(&dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(fixture.sim.received("POST", "D62CallBook").empty());
        }
        QCOMPARE(storedContacts(1401), before);
        // The first dialog is gone by now, and this one is built from a fresh copy, so its ticks
        // come from what the server holds and not from the earlier widgets.
        NxD62 d62 = cached(1401);
        NxD62SettingDialog again(&d62);
        QCOMPARE(checkedIds(child<QTableWidget>(&again, "fTalkTb")), (QList<int>{1201, 1301, 1601, 1403}));
        QCOMPARE(script.count(), 0);
    }

    void tasksAndRegions()
    {
        ModalScript script;
        NxD62 d62 = cached(1403);
        NxD62SettingDialog dialog(&d62);
        auto* tasks = child<QTableWidget>(&dialog, "fSsTaskTb");
        // Only sound-source tasks (kind 1) are offered.
        QCOMPARE(columnIds(tasks), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(checkedIds(tasks), (QList<int>{1, 3}));
        auto* regions = child<QTableWidget>(&dialog, "fRegionTb");
        QCOMPARE(checkedIds(regions), (QList<int>{2, 4}));
        // Region 7 joins 2 and 4, which gives the single field "2 4 7". Tasks 1 and 3 were the
        // only ticked ones, so clicking both leaves no task.
        clickRow(regions, rowWithId(regions, 7));
        clickRow(tasks, rowWithId(tasks, 1));
        clickRow(tasks, rowWithId(tasks, 3));
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(postedField(fixture.sim, "D62BroadBook", "RegionId"), QStringList{"2 4 7"});
        // An emptied list is still a change and must be sent, once and with an empty field.
        // Leaving the request out would keep tasks 1 and 3 on the server. The talk list and the
        // name were not touched, so neither is posted.
        QCOMPARE(postedField(fixture.sim, "D62SoundSource", "SoundSource"), QStringList{""});
        QVERIFY(fixture.sim.received("POST", "D62CallBook").empty());
        QVERIFY(fixture.sim.received("POST", "ModTalkTerminal").empty());
    }

    void failedReadLeavesTheServerList()
    {
        ModalScript script;
        const QStringList before = storedContacts(1401);
        // The refusal must be in place before the dialog is constructed, because that is when the
        // talk list is read. It is lifted straight afterwards, so a store request would succeed
        // and its absence below is the dialog's own decision.
        fixture.refuse("D62CallList");
        NxD62 d62 = cached(1401);
        NxD62SettingDialog dialog(&d62);
        fixture.clearFaults();
        auto* talk = child<QTableWidget>(&dialog, "fTalkTb");
        QCOMPARE(talk->rowCount(), 0);
        QVERIFY(!talk->isEnabled());
        // Ticking "all" over a list that was never read must not turn it into an edited list.
        // Storing the empty table would wipe the contacts the server still has.
        child<QCheckBox>(&dialog, "fTalkAllCb")->setChecked(true);
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(fixture.sim.received("POST", "D62CallBook").empty());
        QCOMPARE(storedContacts(1401), before);
    }

    void refusedNameThenSecondOk()
    {
        ModalScript script;
        NxD62 d62 = cached(1402);
        const std::string loaded = d62.name;
        NxD62SettingDialog dialog(&d62);
        child<QLineEdit>(&dialog, "fNameEdit")->setText("Porter phone");
        fixture.refuse("ModTalkTerminal");
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(script.texts(), QStringList{"设置错误！"});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The dialog writes the new name into the caller's record only once the server has taken
        // it. After a refusal the record still holds the loaded name.
        QCOMPARE(d62.name, loaded);
        fixture.clearFaults();
        pressOk(&dialog);
        QCOMPARE(script.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The log was not cleared between the two presses, so both attempts are listed: the
        // refused one and the accepted one.
        QCOMPARE(postedField(fixture.sim, "ModTalkTerminal", "Name"), (QStringList{"Porter phone", "Porter phone"}));
        QCOMPARE(d62.name, std::string("Porter phone"));
        QCOMPARE(fixture.installation->rowCopy("d62", 1402)["name"].asString(), std::string("Porter phone"));

        // The dialog object still exists after it was accepted, so one more OK can be pressed on
        // it. An empty name is answered with a message box.
        child<QLineEdit>(&dialog, "fNameEdit")->clear();
        pressOk(&dialog);
        QCOMPARE(script.texts().last(), QString("名称不能为空！"));
    }

    // A refused list shows its error; the other lists are still stored, and the operator gets
    // the dialog back with every tick: the second OK sends again and closes. Where the OK stored
    // the name too, the box says so.
    void refusedListKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("name"); // empty: left as it is
        QTest::addColumn<QString>("error");
        QTest::newRow("talk list") << "D62CallBook" << "" << "提交通信名单错误!";
        QTest::newRow("sound-source list") << "D62SoundSource" << "" << "提交音源任务错误!";
        QTest::newRow("region list") << "D62BroadBook" << "" << "提交分区配置错误!";
        // The name goes to the server in a request of its own and can succeed while a list fails.
        // The box then has to say both, so the operator does not take the name for lost.
        QTest::newRow("talk list, the name stored") << "D62CallBook" << "Porter desk"
                                                    << "The name was stored. 提交通信名单错误!";
    }
    void refusedListKeepsTheDialog()
    {
        QFETCH(QString, refused);
        QFETCH(QString, name);
        QFETCH(QString, error);
        const std::string loaded = cached(1403).name;
        // Puts the name back even when a comparison fails and returns early. pageEditEntry runs
        // later in the same installation and expects the original name of 1403.
        auto restore = qScopeGuard([&] { fixture.installation->setValue("d62", 1403, "name", loaded); });
        ModalScript script;
        NxD62 d62 = cached(1403);
        NxD62SettingDialog dialog(&d62);
        if (!name.isEmpty())
            child<QLineEdit>(&dialog, "fNameEdit")->setText(name);
        QList<QTableWidget*> lists;
        // This loop variable hides the fetched name only inside the loop; further down, name is
        // the operator's text again.
        for (const char* name : {"fTalkTb", "fSsTaskTb", "fRegionTb"})
            lists << child<QTableWidget>(&dialog, name);
        QList<QList<int>> ticked;
        for (QTableWidget* list : lists) {
            // A click on the first row flips its tick whatever it was, so all three lists differ
            // from their opened state and each has to be sent.
            clickRow(list, 0);
            ticked << checkedIds(list);
        }
        fixture.refuse(refused.toStdString());
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(script.texts(), QStringList{error});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(postedField(fixture.sim, "ModTalkTerminal", "Name"), name.isEmpty() ? QStringList() : QStringList{name});
        for (int i = 0; i < lists.size(); ++i)
            QCOMPARE(checkedIds(lists.at(i)), ticked.at(i));
        // One request of each type shows that a refused list does not stop the others, and that no
        // list is sent twice by a single OK.
        for (const char* type : {"D62CallBook", "D62SoundSource", "D62BroadBook"})
            QVERIFY2(fixture.sim.received("POST", type).size() == 1, type);

        secondOkSendsAgain(fixture, dialog, script, refused);
    }
    void okMergesOverTheServersBook_data()
    {
        bookMergeColumns();
        const SimBook talk{"d62call", "contactId", "contactType", "D62CallBook"};
        const SimBook tasks{"d62soundsource", "sourceId", "", "D62SoundSource"};
        const SimBook regions{"d62broadcast", "regionId", "", "D62BroadBook"};
        // Opened with 1201, 1301, 1601 and 1403; meanwhile the server dropped 1201 and 1403 and
        // gained 1402. The operator only ticked 1202, so the result is the server's three contacts
        // with 1202 added at the end. Sending the ticks as they stand would bring back the two
        // dropped contacts and lose 1402.
        QTest::newRow("talk list") << 1401 << talk << QStringList{"2:1201", "4:1301", "3:1601", "8:1403"}
                                   << QStringList{"4:1301", "3:1601", "8:1402"} << "fTalkTb" << 1202
                                   << QStringList{"4:1301", "3:1601", "8:1402", "2:1202"} << regions
                                   << QStringList{"1"} << QStringList{"1", "2"};
        QTest::newRow("sound-source list") << 1403 << tasks << QStringList{"3", "1"} << QStringList{"1", "2"}
                                           << "fSsTaskTb" << 4 << QStringList{"1", "2", "4"} << regions
                                           << QStringList{"2", "4"} << QStringList{"4"};
        // Opened with 2 and 4, while the server now holds 4 and 7. The operator unticked 4, so
        // only 7 remains. Region 2 still has its tick in the dialog but is not stored again, since
        // the operator did not change it.
        QTest::newRow("region list, one unticked")
            << 1403 << regions << QStringList{"2", "4"} << QStringList{"4", "7"} << "fRegionTb" << 4
            << QStringList{"7"} << tasks << QStringList{"3", "1"} << QStringList{"2"};
    }
    void okMergesOverTheServersBook()
    {
        QFETCH(int, owner);
        KeptTables kept(*fixture.installation, {"d62call", "d62soundsource", "d62broadcast"});
        ModalScript script;
        NxD62 d62 = cached(owner);
        // The factory captures d62 by reference, so each dialog it makes works on the same local
        // record, which has to outlive the call.
        checkBookMerge(fixture.sim, *fixture.installation, script,
                       [&d62] { return std::make_unique<NxD62SettingDialog>(&d62); });
    }

    // When the list cannot be read again at OK, the operator's change is applied to the book as it
    // was opened. In the sound-source row the book opened with 3 and task 4 is clicked, so 3 and 4
    // are stored.
    void failedReadAgainStoresOverTheOpenedBook_data()
    {
        failedReadAgainColumns();
        // The operator's list goes in the table's order.
        QTest::newRow("talk list refused")
            << 1403 << SimBook{"d62call", "contactId", "contactType"} << QStringList{"8:1401"} << "fTalkTb" << 1202
            << "D62CallList" << "D62CallBook" << "refused" << QStringList{"2:1202", "8:1401"};
        QTest::newRow("sound-source list answered late")
            << 1403 << SimBook{"d62soundsource", "sourceId", ""} << QStringList{"3"} << "fSsTaskTb" << 4
            << "FixSsTaskList" << "D62SoundSource" << "late" << QStringList{"3", "4"};
        QTest::newRow("region list answered {}")
            << 1403 << SimBook{"d62broadcast", "regionId", ""} << QStringList{"2"} << "fRegionTb" << 4
            << "FixRegionList" << "D62BroadBook" << "{}" << QStringList{"2", "4"};
        // The answer is a proper array, yet no region can be read from it. It has to count as a
        // failed read: taken for an empty book, it would leave only the clicked region 4 and drop
        // region 2.
        QTest::newRow("region list answered with rows without ids")
            << 1403 << SimBook{"d62broadcast", "regionId", ""} << QStringList{"2"} << "fRegionTb" << 4
            << "FixRegionList" << "D62BroadBook" << R"([{"terminalId":"1403"}])" << QStringList{"2", "4"};
    }
    void failedReadAgainStoresOverTheOpenedBook()
    {
        QFETCH(int, owner);
        KeptTables kept(*fixture.installation, {"d62call", "d62soundsource", "d62broadcast"});
        ModalScript script;
        NxD62 d62 = cached(owner);
        checkFailedReadAgain(fixture, script, [&d62] { return std::make_unique<NxD62SettingDialog>(&d62); });
    }

    void pageRows()
    {
        QTableWidget* table = pageTable();
        // Column 0 carries the id by which the row helpers find a terminal; it is hidden because
        // the operator sees the code in column 1.
        QVERIFY(table->isColumnHidden(0));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Code"));
        // The cache holds descending ids and every row goes on top.
        QCOMPARE(columnIds(table), (QList<int>{1401, 1402, 1403}));
        QCOMPARE(table->item(1, 1)->text(), QString("1402"));
        QCOMPARE(table->item(1, 2)->text(), QString("断线"));
        QCOMPARE(table->item(0, 2)->text(), QString("空闲"));
        QCOMPARE(table->item(0, 3)->text(), QString("192.168.10.221"));
        // A state outside the known ones, below or above, is shown with the idle text and not left
        // blank.
        QCOMPARE(NxD62InfoForm::stateText(-1), QString("空闲"));
        QCOMPARE(NxD62InfoForm::stateText(2), QString("空闲"));
        // isHidden() reads the button's own flag, so it gives the right answer even while the page
        // itself is not on screen.
        for (const char* name : {"fConfigBtn", "fNewBtn", "fEditBtn"})
            QVERIFY2(page->findChild<QPushButton*>(name)->isHidden(), name);
        QVERIFY(!page->findChild<QPushButton*>("fDelBtn")->isHidden());
        QVERIFY(saveGrab(page.get(), "NxD62InfoForm"));
    }

    // Pushes and DELETE notices reach the page now that it registered the cache.
    void pageFollowsTheServer()
    {
        QTableWidget* table = pageTable();
        QVERIFY(fixture.installation->setValue("d62", 1403, "status", "0"));
        // The row is looked up by id at each attempt, because an update may rebuild the table and
        // move its rows.
        QTRY_COMPARE(table->item(rowWithId(table, 1403), 2)->text(), QString("断线"));
        QVERIFY(fixture.installation->setValue("d62", 1403, "status", "1"));
        QTRY_COMPARE(table->item(rowWithId(table, 1403), 2)->text(), QString("空闲"));
        // Only the notice is sent; the row stays in the installation. That is why requesting the
        // list again below brings the terminal back.
        fixture.sim.push(SimText::remove("D62", 1403));
        QTRY_COMPARE(rowWithId(table, 1403), -1);
        QCOMPARE(table->rowCount(), 2);
        // The server still has it: the next list brings it back.
        NxD62ListMgr::instance()->requestD62List();
        QTRY_COMPARE(table->rowCount(), 3);
    }

    void pageEditEntry()
    {
        ModalScript script;
        QString shown;
        script.onDialog<NxD62SettingDialog>([&](NxD62SettingDialog* d) {
            shown = d->findChild<QLineEdit*>("fNameEdit")->text();
            d->reject();
        });
        pageTable()->setCurrentCell(rowWithId(pageTable(), 1403), 1);
        // The page hides its edit button, so the slot is invoked by name. The call is direct
        // within one thread: the scripted dialog has opened and closed when it returns, and shown
        // is already filled.
        QVERIFY(QMetaObject::invokeMethod(page.get(), "slot_editClicked"));
        QCOMPARE(shown, QString("Duty phone"));
    }

    // Without a current row neither the dialog opens nor a detail request goes out; with one,
    // the detail request names its terminal and the row is selected again afterwards.
    void pageCurrentRowEntries()
    {
        ModalScript script;
        QTableWidget* table = pageTable();
        fixture.sim.clearReceived();
        QVERIFY(runWithoutCurrentRow(page.get(), table));
        // No dialog handler is set in this test, so a dialog opened by mistake would leave its
        // class name in unhandled.
        QVERIFY(script.unhandled.isEmpty());
        QCOMPARE(simDataQueryIds(fixture.sim, "D62"), QStringList{});

        const int row = rowWithId(table, 1402);
        QCOMPARE(selectedRowsAfterDetail(page.get(), table, row), QList<int>{row});
        QCOMPARE(simDataQueryIds(fixture.sim, "D62"), QStringList{"1402"});
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(script.count(), 0);
    }

    // Removes 1402 from the server for good, so tests that need that terminal have to stand before
    // this one.
    void pageDelete()
    {
        ModalScript script;
        QTableWidget* table = pageTable();
        // The on-line terminal is refused by the page, the off-line one removed at once. (A
        // refusal by the server is shown by the play-terminal page: tst_rowactions.)
        selectIds(table, {1401, 1402});
        fixture.sim.clearReceived();
        page->findChild<QPushButton*>("fDelBtn")->click();
        QCOMPARE(script.texts(), (QStringList{"Delete current record?",
                                              "Terminal can not be removed without offline!"}));
        QCOMPARE(postedField(fixture.sim, "RemoveDevice", "Id"), QStringList{"1402"});
        QCOMPARE(rowWithId(table, 1402), -1);
        QVERIFY(rowWithId(table, 1401) >= 0);
        QVERIFY(!fixture.installation->rowCopy("d62", 1402).isMember("terminalId"));
    }

    // The name's answer after the wait (held 6 s): no answer in time is said, the dialog stays
    // with the name, and its second OK finds the name on the terminal read again and closes
    // without sending it again. A terminal the server deleted while its dialog is open gets
    // nothing from OK but the word that it was deleted.
    void lateOrDeletedTerminal_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("name answered after the wait") << false;
        QTest::newRow("terminal deleted meanwhile") << true;
    }
    void lateOrDeletedTerminal()
    {
        QFETCH(bool, deleted);
        ModalScript script;
        NxD62ListMgr* cache = NxD62ListMgr::instance();
        // A terminal of its own, made from the first one the server holds.
        const int id = deleted ? 1450 : 1451;
        Json::Value row = fixture.installation->rowsCopy("d62")[0];
        row["terminalId"] = std::to_string(id);
        QVERIFY(fixture.installation->addRow("d62", row));
        NxD62 held;
        // The new row reaches the cache as a push, so the copy for the dialog can be taken only
        // after this wait.
        QTRY_VERIFY(cache->getD62(id, held));
        NxD62 d62 = cached(id);
        NxD62SettingDialog dialog(&d62);
        child<QLineEdit>(&dialog, "fNameEdit")->setText("Night porter");
        fixture.sim.clearReceived();
        if (deleted) {
            bool heard = false;
            // Connected before the row is removed, so the notice cannot be missed. The flag stays
            // set once 1450 was named, whatever other deletions follow.
            connect(cache, &NxD62ListMgr::d62Deleted, &dialog, [&heard](int gone) { heard = heard || gone == 1450; });
            QVERIFY(fixture.installation->removeRow("d62", 1450));
            QTRY_VERIFY(heard);
            pressOk(&dialog);
            QCOMPARE(script.texts(), QStringList{"This record was deleted on the server meanwhile. Nothing was sent for it."});
            QVERIFY(fixture.sim.received("POST").empty());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            return;
        }
        // Held until the second OK is done, however long a busy machine takes to see the wait
        // run out.
        fixture.sim.holdAnswer("ModTalkTerminal", 600000);
        const int late = fixture.center->lateCount(); // requests of earlier tests never answered
        // Ends the hold and lets the kept answers go even when a check below fails, so no later
        // request is left waiting.
        auto release = qScopeGuard([this] {
            fixture.sim.holdAnswer("ModTalkTerminal", 0, 0);
            fixture.sim.releaseHeld();
        });
        pressOk(&dialog);
        QCOMPARE(script.texts(), QStringList{"No answer came in time. The change may have been made: the page shows "
                                             "what the server holds now."});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(child<QLineEdit>(&dialog, "fNameEdit")->text(), QString("Night porter"));
        // The simulator has stored the name although its answer is still held. The second OK finds
        // the name there, so the log keeps one post and the script one box.
        pressOk(&dialog);
        QCOMPARE(script.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(postedField(fixture.sim, "ModTalkTerminal", "Name"), QStringList{"Night porter"});
        QCOMPARE(cached(id).name, std::string("Night porter"));
        // The late answer, a success, tells nothing.
        QCOMPARE(fixture.sim.heldCount(), 1);
        fixture.sim.releaseHeld();
        // The count falls back to its earlier value once the released answer has come in. Only
        // then does an unchanged box count prove that the late answer was handled silently.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.center->lateCount(), late, 15000);
        QCOMPARE(script.count(), 1);
        QVERIFY(fixture.installation->removeRow("d62", id));
    }
};

// Supplies main() with a QApplication, without which no widget can be created.
QTEST_MAIN(TestMobileScreens)
#include "tst_mobilescreens.moc"
