/*
 * Tests the call-microphone page end to end: what its table draws from the cache, and which
 * requests leave the console when the operator edits or deletes. An edit test registers a handler
 * for the modal dialog, selects a row and clicks the edit button; the handler fills in the dialog
 * and presses OK, and the test then compares the simulator's request log, the messages shown and
 * the stored key rows. The page, cache and simulator are shared by the tests, so the log is
 * emptied before each one and tests that rewrite key rows put them back. Helpers shared with other
 * pages come from the fixture base.
 */
#include "common/MicPageSupport.h"
#include "ui/terminals/NxD52InfoForm.h"
#include "ui/terminals/NxD52SettingDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QScopeGuard>

// The call-microphone page against the simulated installation: its cells, how it follows the
// cache, and the exact requests of its edit and delete.
class TestD52Page : public QObject, public MicPageFixture<NxD52InfoForm>
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { fx.clearFaults(); }

    void look();
    void cells_data();
    void cells();
    void changeRewritesNameStateAndIp();
    void editSendsSettingsThenFourRows();
    void editWithoutCallConfigSendsSettingsOnly();
    void editCancelledOrWithoutRowSendsNothing();
    void refusalKeepsTheDialog_data();
    void refusalKeepsTheDialog();
    void lateKeyRowsNotSentAgain();
    void keyRowsMergedOntoServer_data();
    void keyRowsMergedOntoServer();
    void lateMergedKeyRowsNotSentAgain();
    void removedRowStillHeldAfterTimeOutSentAgain();
    void newRecordAddedOnTopThenRemoved();
    void pushOfManyDrawnByARefill();
    // QtTest runs the slots in declaration order. This one works on 1204 as the record to be
    // removed, and cells and lateKeyRowsNotSentAgain need that record, so it stays behind them.
    void deleteOnlineRefusedOfflineRemoved();

};

void TestD52Page::initTestCase()
{
    QVERIFY(start());
}

void TestD52Page::init()
{
    // Runs before each data row as well, so the request counts below start from zero and are
    // exact.
    fx.sim.clearReceived();
}

void TestD52Page::look()
{
    QCOMPARE(child<QLabel>(page.get(), "tableNameLable")->text(), QStringLiteral("Call Mic"));
    // isHidden reads the button's own state. A button that was never hidden would fail here even
    // if the page were not on screen, where isVisible could not tell the two apart.
    QVERIFY(child<QPushButton>(page.get(), "fConfigBtn")->isHidden());
    QVERIFY(child<QPushButton>(page.get(), "fNewBtn")->isHidden());
    QCOMPARE(child<QPushButton>(page.get(), "fEditBtn")->text(), QStringLiteral("Attribute"));
    QCOMPARE(headers(), (QStringList{"Name", "Code", "Is AEC", "Is PPT", "Status", "IP"}));
    // The cache's order drawn reversed: its last record on top.
    const QList<NxMic> list = NxD52ListMgr::instance()->getD52List();
    QCOMPARE(table()->rowCount(), list.size());
    // The id is read from column 0, the column that carries it. With ids a, b, c in the cache, the
    // table shows c, b, a.
    QCOMPARE(page->itemId(0, 0), list.last().terminalId);
    QCOMPARE(page->itemId(table()->rowCount() - 1, 0), list.first().terminalId);
    page->resize(806, 565);
    saveGrab(page.get(), "NxD52InfoForm");
}

void TestD52Page::cells_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("aec");
    QTest::addColumn<QString>("ppt");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("red");
    // Across the samples a flag above zero reads "Yes" and zero or less reads "No": aec 2 gives
    // "Yes", aec -1 and ppt -1 give "No".
    QTest::newRow("aec 1, ppt 0, idle") << 1201 << "Yes" << "No" << "Idle" << false;
    QTest::newRow("aec 2, ppt -1") << 1205 << "Yes" << "No" << "Sound Source Broadcast" << false;
    QTest::newRow("aec 0, ppt 2") << 1206 << "No" << "Yes" << "Mic Broadcast" << false;
    QTest::newRow("aec -1") << 1207 << "No" << "No" << "Ring By Call" << false;
    QTest::newRow("status 0") << 1204 << "Yes" << "Yes" << "Login Out" << false;
    QTest::newRow("status 6") << 1209 << "No" << "No" << "Monitor" << false;
    QTest::newRow("status 7 red") << 1210 << "Yes" << "Yes" << "EmergencyBroadcast" << true;
    // 8 and, in the next row, -1 have no text of their own and read like status 0.
    QTest::newRow("status 8") << 1211 << "No" << "No" << "Login Out" << false;
    QTest::newRow("status -1") << 1212 << "No" << "No" << "Login Out" << false;
}

void TestD52Page::cells()
{
    QFETCH(int, id);
    QFETCH(QString, aec);
    QFETCH(QString, ppt);
    QFETCH(QString, state);
    QFETCH(bool, red);
    QCOMPARE(cell(id, 1), QString::number(id));
    QCOMPARE(cell(id, 2), aec);
    QCOMPARE(cell(id, 3), ppt);
    QCOMPARE(cell(id, 4), state);
    const int row = page->findRowById(id);
    // An item whose foreground was never set returns a default brush, whose colour is black, so
    // the uncoloured rows pass whether or not black is set explicitly.
    QCOMPARE(table()->item(row, 4)->foreground().color(), red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    // The address follows from the id: 1201 has 192.168.10.201.
    QCOMPARE(cell(id, 5), QStringLiteral("192.168.10.%1").arg(id - 1000));
    // Only column 0 identifies the record; the other cells have to report 0.
    for (int col = 1; col < 6; ++col)
        QCOMPARE(page->itemId(row, col), 0);
}

void TestD52Page::changeRewritesNameStateAndIp()
{
    const int rows = table()->rowCount();
    QVERIFY(fx.installation->setValue("dsk52", 1208, "aec", "0"));
    QVERIFY(fx.installation->setValue("dsk52", 1208, "status", "7"));
    QVERIFY(fx.installation->setValue("dsk52", 1208, "ip", "10.0.0.8"));
    // Written last and waited for first: once the name has arrived, the three earlier changes are
    // expected to be there and are compared without waiting.
    QVERIFY(fx.installation->setValue("dsk52", 1208, "name", "Lift hall 2"));
    QTRY_COMPARE(cell(1208, 0), QStringLiteral("Lift hall 2"));
    QCOMPARE(cell(1208, 4), QStringLiteral("EmergencyBroadcast"));
    QCOMPARE(cell(1208, 5), QStringLiteral("10.0.0.8"));
    QCOMPARE(cell(1208, 2), QStringLiteral("No")); // the flag cell keeps what the row was drawn with
    // The row is rewritten in place, neither added again nor dropped.
    QCOMPARE(table()->rowCount(), rows);
}

void TestD52Page::editSendsSettingsThenFourRows()
{
    ModalScript script;
    // Registered before the click, because the click opens the dialog and comes back only when the
    // dialog is done. The code after the click can therefore look at the finished exchange.
    script.onDialog<NxD52SettingDialog>([](NxD52SettingDialog* d) {
        child<QLineEdit>(d, "fNameEdit")->setText(QStringLiteral("Pharmacy 2"));
        // Without this check OK would send the settings alone, as the next test shows.
        child<QGroupBox>(d, "fCallConfigGroupBox")->setChecked(true);
        child<QCheckBox>(d, "fBlueMicCheckBox")->setChecked(true);
        auto* blue = child<QComboBox>(d, "fBlueMicComboBox");
        blue->setCurrentIndex(blue->findData(1602));
        child<QCheckBox>(d, "fRedLeftGroupCBox")->setChecked(true);
        auto* left = child<QComboBox>(d, "fRedLeftGroupCombo");
        left->setCurrentIndex(left->findData(2));
        child<QRadioButton>(d, "fOpenAlarmRadioButton")->setChecked(true);
        child<QPushButton>(d, "fOkBtn")->click();
    });
    select(1209);
    child<QPushButton>(page.get(), "fEditBtn")->click();
    QCOMPARE(script.count(), 0);
    // The comparison is on the exact text, including key order and the closing newline. Only the
    // name was edited, yet the four volumes go out with it, and numbers travel as strings.
    QCOMPARE(fx.lastBody("POST", "ModTalkTerminal"),
             std::string(R"({"BellVol":"70","BroVol":"80","CallVol":"80","CapVol":"60","Id":"1209","Name":"Pharmacy 2"})"
                         "\n"));
    // The four rows are split: three keys form the ButtonCalls list, and the alarm row becomes one
    // string of its two names joined by a space. The untouched right key is sent too, with both
    // targets 0.
    QCOMPARE(fx.lastBody("POST", "D52ButtonCall"),
             std::string(R"({"Action":"Mod","AlarmCall":"BackupShortPress BackupLongPress","ButtonCalls":[)"
                         R"({"CallServiceGroup":"0","Dsk61":"1602","StartCall":"ButtonPopUp","StopCall":"ButtonLongPress"},)"
                         R"({"CallServiceGroup":"2","Dsk61":"0","StartCall":"AlarmShortPress","StopCall":"AlarmLongPress"},)"
                         R"({"CallServiceGroup":"0","Dsk61":"0","StartCall":"Alarm2ShortPress","StopCall":"Alarm2LongPress"}],)"
                         R"("Id":"1209"})"
                         "\n"));
    // The settings request goes first; the row follows the cache's change.
    const auto posts = fx.sim.received("POST");
    QCOMPARE(posts.size(), size_t(2));
    QCOMPARE(posts[0].packetType(), std::string("ModTalkTerminal"));
    QTRY_COMPARE(cell(1209, 0), QStringLiteral("Pharmacy 2"));

    // Opened again, the dialog shows what was stored.
    script.onDialog<NxD52SettingDialog>([](NxD52SettingDialog* d) {
        QVERIFY(child<QCheckBox>(d, "fBlueMicCheckBox")->isChecked());
        QCOMPARE(child<QComboBox>(d, "fBlueMicComboBox")->currentData().toInt(), 1602);
        QCOMPARE(child<QComboBox>(d, "fRedLeftGroupCombo")->currentData().toInt(), 2);
        QVERIFY(child<QRadioButton>(d, "fOpenAlarmRadioButton")->isChecked());
        d->reject();
    });
    child<QPushButton>(page.get(), "fEditBtn")->click();
    // Looking at the dialog and rejecting it adds nothing to the two requests of the first edit.
    QCOMPARE(fx.sim.received("POST").size(), size_t(2));
}

void TestD52Page::editWithoutCallConfigSendsSettingsOnly()
{
    ModalScript script;
    // OK with nothing changed still sends the settings; only the key rows depend on the group box.
    script.onDialog<NxD52SettingDialog>([](NxD52SettingDialog* d) { d->slot_ok_clicked(); });
    select(1201);
    child<QPushButton>(page.get(), "fEditBtn")->click();
    QCOMPARE(sent("ModTalkTerminal"), size_t(1));
    QCOMPARE(sent("D52ButtonCall"), size_t(0));
    QCOMPARE(script.count(), 0);
}

void TestD52Page::editCancelledOrWithoutRowSendsNothing()
{
    ModalScript script;
    int opened = 0;
    script.onDialog<NxD52SettingDialog>([&opened](NxD52SettingDialog* d) {
        ++opened;
        d->reject();
    });
    select(1201);
    child<QPushButton>(page.get(), "fEditBtn")->click();
    QCOMPARE(opened, 1);
    // Clears the current cell, so the second click has no record to open. The counter staying at 1
    // shows that no dialog appeared.
    table()->setCurrentCell(-1, -1);
    child<QPushButton>(page.get(), "fEditBtn")->click();
    QCOMPARE(opened, 1);
    QCOMPARE(fx.sim.received("POST").size(), size_t(0));
}

// A refused request shows its message and gives the operator the dialog back with what was
// typed; nothing after the refused request goes out. A second OK, the server accepting, sends
// the settings and the key rows again and closes the dialog.
void TestD52Page::refusalKeepsTheDialog_data()
{
    QTest::addColumn<QString>("refuse");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("firstSent");  // what the refused OK sent
    QTest::addColumn<QString>("cachedName");     // the cache's name after the refusal
    QTest::addColumn<QStringList>("resent");     // what the second OK sends: what the server lacks
    // The settings go first, so their refusal stops the key rows as well. The server then lacks
    // both, the cache keeps the old name, and the second OK sends both.
    QTest::newRow("settings refused") << "ModTalkTerminal" << "Guard room 2" << "Setting Error!"
                                      << QStringList{"ModTalkTerminal"} << "Guard room"
                                      << QStringList{"ModTalkTerminal", "D52ButtonCall"};
    // The method in the fault's name limits the refusal to the write; reads of the same rows are
    // still answered. The settings were accepted before the refusal, so the cache has the new name
    // and only the key rows go out again.
    QTest::newRow("key rows refused") << "POST D52ButtonCall" << "Guard room 3" << "Button Call Config Setting Error!"
                                      << QStringList{"ModTalkTerminal", "D52ButtonCall"} << "Guard room 3"
                                      << QStringList{"D52ButtonCall"};
}

void TestD52Page::refusalKeepsTheDialog()
{
    QFETCH(QString, refuse);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QStringList, firstSent);
    QFETCH(QString, cachedName);
    QFETCH(QStringList, resent);
    // Both data rows rename 1202. A notice left over from the row before could otherwise change
    // the cached name that is checked after the refusal.
    QVERIFY(settleNotices(NxD52ListMgr::instance(), "dsk52", 1202, "name"));
    ModalScript script;
    bool open = false;
    QString keptName;
    int keptTarget = 0;
    QStringList sentFirst;
    QString nameSent;
    QString bellSent;
    NxMic afterRefusal;
    // Results are gathered in the outer locals and compared after the dialog has closed. The
    // handler must get as far as the second OK, which is what ends the dialog.
    script.onDialog<NxD52SettingDialog>([&](NxD52SettingDialog* d) {
        child<QLineEdit>(d, "fNameEdit")->setText(name);
        child<QSpinBox>(d, "fRingSpinBox")->setValue(33);
        child<QGroupBox>(d, "fCallConfigGroupBox")->setChecked(true);
        child<QCheckBox>(d, "fBlueMicCheckBox")->setChecked(true);
        auto* blue = child<QComboBox>(d, "fBlueMicComboBox");
        blue->setCurrentIndex(blue->findData(1603));
        // Set only now, so that the reads made while the dialog opened were answered normally.
        fx.refuse(refuse.toStdString());
        child<QPushButton>(d, "fOkBtn")->click();
        open = d->result() != QDialog::Accepted;
        keptName = child<QLineEdit>(d, "fNameEdit")->text();
        // 0 stands for a group box that lost its check, so one number covers both the box and the
        // chosen target.
        keptTarget = child<QGroupBox>(d, "fCallConfigGroupBox")->isChecked() ? blue->currentData().toInt() : 0;
        sentFirst = postTypes();
        // When the second OK will not repeat the settings, their fields exist only in the current
        // log and must be read before it is cleared. In the other case they are read after the
        // dialog has closed.
        if (!resent.contains("ModTalkTerminal")) {
            nameSent = sentField("ModTalkTerminal", "Name");
            bellSent = sentField("ModTalkTerminal", "BellVol");
        }
        // Read between the two OKs, while broadcasts are held, so a new name here cannot have come
        // from a server notice.
        NxD52ListMgr::instance()->getD52(1202, afterRefusal);
        fx.clearFaults();
        fx.sim.clearReceived();
        child<QPushButton>(d, "fOkBtn")->click();
    });
    select(1202);
    // Keeps the server's change notices back during the whole edit. They are let go after the
    // click, and the table cell is then waited for at the end.
    fx.sim.setHoldBroadcasts(true);
    child<QPushButton>(page.get(), "fEditBtn")->click();
    fx.sim.setHoldBroadcasts(false);
    // Exactly one message: the second OK went through without another.
    QCOMPARE(script.texts(), QStringList{message});
    QVERIFY(open);
    QCOMPARE(keptName, name);
    QCOMPARE(keptTarget, 1603);
    QCOMPARE(sentFirst, firstSent);
    QCOMPARE(QString::fromStdString(afterRefusal.name), cachedName);
    QCOMPARE(postTypes(), resent);
    if (resent.contains("ModTalkTerminal")) {
        nameSent = sentField("ModTalkTerminal", "Name");
        bellSent = sentField("ModTalkTerminal", "BellVol");
    }
    QCOMPARE(nameSent, name);
    QCOMPARE(bellSent, QStringLiteral("33"));
    // Matches just the start of the middle key's row, so the rows this test did not set do not
    // matter.
    QVERIFY(fx.lastBody("POST", "D52ButtonCall").find(R"({"CallServiceGroup":"0","Dsk61":"1603","StartCall":"ButtonPopUp")")
            != std::string::npos);
    QTRY_COMPARE(cell(1202, 0), name);
}

// The key rows answered after the wait: told as no answer (the server may have stored them, as
// it did), the dialog kept; its next OK reads the rows again, finds them stored with the
// settings, sends nothing and closes.
void TestD52Page::lateKeyRowsNotSentAgain()
{
    // The test later waits for this record's new name, so earlier notices about it have to be out
    // of the way.
    QVERIFY(settleNotices(NxD52ListMgr::instance(), "dsk52", 1204, "name"));
    ModalScript script;
    QStringList afterFirst;
    bool openAfterFirst = false;
    QStringList sentSecond;
    size_t rowReadsSecond = 0;
    bool closedSecond = false;
    script.onDialog<NxD52SettingDialog>([&](NxD52SettingDialog* d) {
        child<QLineEdit>(d, "fNameEdit")->setText("Boiler room");
        child<QGroupBox>(d, "fCallConfigGroupBox")->setChecked(true);
        child<QCheckBox>(d, "fBlueMicCheckBox")->setChecked(true);
        auto* blue = child<QComboBox>(d, "fBlueMicComboBox");
        blue->setCurrentIndex(blue->findData(1602));
        // Held until the wait has run out, however long a busy machine takes to see that.
        fx.sim.holdAnswer("POST D52ButtonCall", 600000);
        // The waiting comparison below returns from the handler when it fails. The guard lifts the
        // hold and releases the pending answer on that way out too, or later tests would meet
        // them.
        auto release = qScopeGuard([this] {
            fx.sim.holdAnswer("POST D52ButtonCall", 0, 0);
            fx.sim.releaseHeld();
        });
        child<QPushButton>(d, "fOkBtn")->click();
        afterFirst = script.texts();
        // Taken before the second OK, which changes the result.
        openAfterFirst = d->result() != QDialog::Accepted;
        fx.sim.releaseHeld();
        // Waits for the rename to reach the table before the log is cleared, so the first OK has
        // been dealt with when the second is pressed.
        QTRY_COMPARE(cell(1204, 0), QStringLiteral("Boiler room"));
        fx.sim.clearReceived();
        child<QPushButton>(d, "fOkBtn")->click();
        sentSecond = postTypes();
        // The key rows are read through a general query, so the subtype picks out the right ones.
        // Each match adds 1.
        for (const SimRequest& r : fx.sim.received("GET", "SqlConfig"))
            rowReadsSecond += r.packetSubtype() == "D52ButtonCall";
        closedSecond = d->result() == QDialog::Accepted;
    });
    select(1204);
    child<QPushButton>(page.get(), "fEditBtn")->click();
    QCOMPARE(afterFirst, QStringList{"No answer came in time. The change may have been made."});
    QVERIFY(openAfterFirst);
    QCOMPARE(sentSecond, QStringList());
    // One read is enough to find that the rows are already stored; the absence of a POST alone
    // would not show that the server had been asked.
    QCOMPARE(rowReadsSecond, size_t(1));
    QVERIFY(closedSecond);
    // The second OK adds no message of its own.
    QCOMPARE(script.texts(), afterFirst);
}

// Another console's key assignment, stored while the dialog is open (the server sends no notice
// of key rows), stays: OK reads the rows again and sends the operator's change on top of them.
// A key both changed is asked, named with the targets; Cancel sends no key rows and keeps the
// dialog with what was chosen. A read again that fails (refused, unanswered, an answer that is no
// list) is asked: on the operator's word the change goes onto the rows read at opening.
void TestD52Page::keyRowsMergedOntoServer_data()
{
    QTest::addColumn<QStringList>("meanwhile"); // the rows another console stores, "start|stop|dsk61|group"
    QTest::addColumn<QString>("readAgain");     // the read again at OK: "" answered, "refused", "unanswered",
                                                // or the body it is answered with
    QTest::addColumn<int>("answer");            // to the question, 1 OK
    QTest::addColumn<QStringList>("texts");
    // Expected lists are in sorted order, not key order: "Alarm2" comes before "AlarmS", and a row
    // with an empty name, "|0|0", comes last because the bar sorts after letters.
    QTest::addColumn<QStringList>("stored");    // the rows the server holds after OK, "start|dsk61|group"
    const QString middle = "ButtonPopUp|ButtonLongPress|1601|0";
    const QString left = "AlarmShortPress|AlarmLongPress|0|1";
    const QString right = "Alarm2ShortPress|Alarm2LongPress|1603|0";
    const QString alarm = "BackupShortPress|BackupLongPress|0|0";
    const QString question =
        "Middle key was changed on the server meanwhile to \"Security\". Replace it with \"Head office\"?";
    // The operator changes only the middle key, 1601 to 1602. The left key was group 1 at opening
    // and is group 3 on the server, so the merge keeps 3 and asks nothing.
    QTest::newRow("left key changed meanwhile")
        << QStringList{middle, "AlarmShortPress|AlarmLongPress|0|3", right, alarm} << "" << 1 << QStringList()
        << QStringList{"Alarm2ShortPress|1603|0", "AlarmShortPress|0|3", "BackupShortPress|0|0", "ButtonPopUp|1602|0"};
    // An alarm row with empty names counts as the other console's change too and must not be
    // switched back on by the rows read at opening.
    QTest::newRow("alarm switched off meanwhile")
        << QStringList{middle, left, right, "||0|0"} << "" << 1 << QStringList()
        << QStringList{"Alarm2ShortPress|1603|0", "AlarmShortPress|0|1", "ButtonPopUp|1602|0", "|0|0"};
    // Three values meet on one key: 1601 at opening, 1604 on the server and 1602 chosen. Since
    // both sides moved away from 1601, the operator is asked.
    QTest::newRow("middle key both, replaced")
        << QStringList{"ButtonPopUp|ButtonLongPress|1604|0", left, right, alarm} << "" << 1 << QStringList{question}
        << QStringList{"Alarm2ShortPress|1603|0", "AlarmShortPress|0|1", "BackupShortPress|0|0", "ButtonPopUp|1602|0"};
    QTest::newRow("middle key both, cancelled")
        << QStringList{"ButtonPopUp|ButtonLongPress|1604|0", left, right, alarm} << "" << 0 << QStringList{question}
        << QStringList{"Alarm2ShortPress|1603|0", "AlarmShortPress|0|1", "BackupShortPress|0|0", "ButtonPopUp|1604|0"};
    // The console holds the rows read at opening: the operator's middle key goes onto them.
    const QStringList overOpened{"Alarm2ShortPress|1603|0", "AlarmShortPress|0|1", "BackupShortPress|0|0",
                                 "ButtonPopUp|1602|0"};
    // The left key differs from the opening state here, so the outcome tells which base was used:
    // group 1 means the rows read at opening, group 3 the server's own.
    const QStringList meanwhile{middle, "AlarmShortPress|AlarmLongPress|0|3", right, alarm};
    // A read again that fails is asked: Yes sends over the rows held, No sends nothing.
    const QStringList unread{
        "The server's record could not be read again: changes another console made since this console last read "
        "it would be replaced. Send anyway?"};
    QTest::newRow("read again refused") << meanwhile << "refused" << 1 << unread << overOpened;
    // Refusing leaves the server as the other console wrote it: left group 3, middle still 1601.
    QTest::newRow("read again refused, not sent")
        << meanwhile << "refused" << 0 << unread
        << QStringList{"Alarm2ShortPress|1603|0", "AlarmShortPress|0|3", "BackupShortPress|0|0", "ButtonPopUp|1601|0"};
    QTest::newRow("read again unanswered") << meanwhile << "unanswered" << 1 << unread << overOpened;
    QTest::newRow("read again answered {}") << meanwhile << "{}" << 1 << unread << overOpened;
    // A blank is used because an empty string already means an ordinary answer; it is trimmed to
    // an empty body before being handed to the simulator.
    QTest::newRow("read again answered with nothing") << meanwhile << " " << 1 << unread << overOpened;
    // Rows of which none names its microphone are no key rows, not every key cleared.
    QTest::newRow("read again answered with rows without ids")
        << meanwhile << R"([{"startCall":"ButtonPopUp","stopCall":"ButtonLongPress","dsk61Id":"1604","groupId":"0"}])"
        << 1 << unread << overOpened;
}

void TestD52Page::keyRowsMergedOntoServer()
{
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, readAgain);
    QFETCH(int, answer);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, stored);
    const int id = 1206;
    // Declared before the guard, so the copy is still alive when the guard writes it back.
    const Json::Value keyRows = fx.installation->rowsCopy("d52buttoncall");
    // Runs on every way out, including a failed comparison, and undoes each kind of fault this
    // test can set before it restores the rows.
    auto restore = qScopeGuard([&] {
        fx.clearFaults();
        fx.sim.holdAnswer("D52ButtonCall", 0, 0);
        fx.sim.refuseNext("D52ButtonCall", 0);
        fx.sim.answerNextWith("D52ButtonCall", "", 0);
        fx.sim.releaseHeld();
        // The installation's lock is held while its rows are replaced, because the table is shared
        // with the simulated server.
        std::lock_guard<std::recursive_mutex> guard(fx.installation->lock());
        fx.installation->table("d52buttoncall")->rows() = keyRows;
    });
    // Gives each data row the same starting point, stored before the dialog opens so that it
    // becomes the dialog's opening state.
    setKeys("d52buttoncall", id,
            {"ButtonPopUp|ButtonLongPress|1601|0", "AlarmShortPress|AlarmLongPress|0|1",
             "Alarm2ShortPress|Alarm2LongPress|1603|0", "BackupShortPress|BackupLongPress|0|0"});
    ModalScript script;
    script.boxAnswers = {answer};
    bool closed = false;
    int keptMiddle = 0;
    script.onDialog<NxD52SettingDialog>([&](NxD52SettingDialog* d) {
        // By now the dialog has read its rows, so this change is known to the server alone.
        setKeys("d52buttoncall", id, meanwhile);
        // The read again only: the next request of its subtype.
        if (readAgain == "refused")
            fx.sim.refuseNext("D52ButtonCall");
        // Held past the wait, and released when the row ends.
        else if (readAgain == "unanswered")
            fx.sim.holdAnswer("D52ButtonCall", 600000);
        else if (!readAgain.isEmpty())
            fx.sim.answerNextWith("D52ButtonCall", readAgain.trimmed().toStdString());
        child<QGroupBox>(d, "fCallConfigGroupBox")->setChecked(true);
        // The microphone box needs no click: the stored 1601 has already checked it, and only its
        // target moves.
        auto* blue = child<QComboBox>(d, "fBlueMicComboBox");
        blue->setCurrentIndex(blue->findData(1602));
        child<QPushButton>(d, "fOkBtn")->click();
        closed = d->result() == QDialog::Accepted;
        // Read before the reject below, while the dialog still shows what the operator chose.
        keptMiddle = child<QCheckBox>(d, "fBlueMicCheckBox")->isChecked() ? blue->currentData().toInt() : 0;
        // A dialog that OK kept open has to be ended here, or the click that opened it would not
        // return.
        if (!closed)
            d->reject();
    });
    select(id);
    clickButton("fEditBtn");
    QCOMPARE(script.texts(), texts);
    // Data rows that raise no question also carry 1, so this one value decides whether rows are
    // sent and the dialog closes.
    const bool sendsRows = answer == 1;
    QCOMPARE(closed, sendsRows);
    // The choice stays in the widgets whether the operator agreed or cancelled.
    QCOMPARE(keptMiddle, 1602);
    QCOMPARE(sent("D52ButtonCall"), size_t(sendsRows ? 1 : 0));
    QCOMPARE(storedKeys("d52buttoncall", id), stored);
}

// The merged key rows answered after the wait: the next OK reads the rows again, finds what was
// sent (another console's left key with the operator's middle key) stored, and sends nothing.
void TestD52Page::lateMergedKeyRowsNotSentAgain()
{
    // The same microphone as in the merge test, which is why the stored rows are saved here and
    // put back on leaving.
    const int id = 1206;
    const Json::Value keyRows = fx.installation->rowsCopy("d52buttoncall");
    auto restore = qScopeGuard([&] {
        fx.sim.holdAnswer("POST D52ButtonCall", 0, 0);
        fx.sim.releaseHeld();
        std::lock_guard<std::recursive_mutex> guard(fx.installation->lock());
        fx.installation->table("d52buttoncall")->rows() = keyRows;
    });
    setKeys("d52buttoncall", id,
            {"ButtonPopUp|ButtonLongPress|1601|0", "AlarmShortPress|AlarmLongPress|0|1",
             "Alarm2ShortPress|Alarm2LongPress|1603|0", "BackupShortPress|BackupLongPress|0|0"});
    ModalScript script;
    QStringList afterFirst;
    QStringList sentSecond;
    bool closedSecond = false;
    script.onDialog<NxD52SettingDialog>([&](NxD52SettingDialog* d) {
        // Only the left key moves, group 1 to group 3, while the dialog is open. What OK sends
        // therefore differs from both the opening rows and the operator's view.
        setKeys("d52buttoncall", id,
                {"ButtonPopUp|ButtonLongPress|1601|0", "AlarmShortPress|AlarmLongPress|0|3",
                 "Alarm2ShortPress|Alarm2LongPress|1603|0", "BackupShortPress|BackupLongPress|0|0"});
        child<QGroupBox>(d, "fCallConfigGroupBox")->setChecked(true);
        auto* blue = child<QComboBox>(d, "fBlueMicComboBox");
        blue->setCurrentIndex(blue->findData(1602));
        fx.sim.holdAnswer("POST D52ButtonCall", 600000);
        child<QPushButton>(d, "fOkBtn")->click();
        afterFirst = script.texts();
        fx.sim.releaseHeld();
        // Clears the first OK's requests, so the list taken below belongs to the second alone.
        fx.sim.clearReceived();
        child<QPushButton>(d, "fOkBtn")->click();
        sentSecond = postTypes();
        closedSecond = d->result() == QDialog::Accepted;
        if (!closedSecond)
            d->reject();
    });
    select(id);
    clickButton("fEditBtn");
    QCOMPARE(afterFirst, QStringList{"No answer came in time. The change may have been made."});
    QCOMPARE(sentSecond, QStringList());
    QVERIFY(closedSecond);
    // Shows that the late request did carry the merge: left group 3 from the other console
    // together with middle 1602 from the operator.
    QCOMPARE(storedKeys("d52buttoncall", id),
             (QStringList{"Alarm2ShortPress|1603|0", "AlarmShortPress|0|3", "BackupShortPress|0|0",
                          "ButtonPopUp|1602|0"}));
}

// The alarm input switched off, its key rows answered after the wait; the server then still
// holds the alarm row (the change did not stand): the next OK reads the rows again, finds the
// removal not made and sends it again.
void TestD52Page::removedRowStillHeldAfterTimeOutSentAgain()
{
    const int id = 1206;
    const Json::Value keyRows = fx.installation->rowsCopy("d52buttoncall");
    auto restore = qScopeGuard([&] {
        fx.sim.holdAnswer("POST D52ButtonCall", 0, 0);
        fx.sim.releaseHeld();
        std::lock_guard<std::recursive_mutex> guard(fx.installation->lock());
        fx.installation->table("d52buttoncall")->rows() = keyRows;
    });
    // Kept in a variable because it is stored twice: as the starting point and again after the
    // timed-out OK.
    const QStringList opened{"ButtonPopUp|ButtonLongPress|1601|0", "AlarmShortPress|AlarmLongPress|0|1",
                             "Alarm2ShortPress|Alarm2LongPress|1603|0", "BackupShortPress|BackupLongPress|0|0"};
    setKeys("d52buttoncall", id, opened);
    ModalScript script;
    QStringList afterFirst;
    QStringList sentSecond;
    bool closedSecond = false;
    script.onDialog<NxD52SettingDialog>([&](NxD52SettingDialog* d) {
        child<QGroupBox>(d, "fCallConfigGroupBox")->setChecked(true);
        // Confirms that the alarm starts switched on; otherwise switching it off would change
        // nothing and there would be no removal to follow.
        QVERIFY(child<QRadioButton>(d, "fOpenAlarmRadioButton")->isChecked());
        child<QRadioButton>(d, "fCloseAlarmradioButton")->setChecked(true);
        fx.sim.holdAnswer("POST D52ButtonCall", 600000);
        child<QPushButton>(d, "fOkBtn")->click();
        afterFirst = script.texts();
        // Puts the opening rows back over whatever the timed-out request stored, so the next read
        // finds the alarm row still named.
        setKeys("d52buttoncall", id, opened);
        fx.sim.clearReceived();
        child<QPushButton>(d, "fOkBtn")->click();
        sentSecond = postTypes();
        closedSecond = d->result() == QDialog::Accepted;
        if (!closedSecond)
            d->reject();
    });
    select(id);
    clickButton("fEditBtn");
    QCOMPARE(afterFirst, QStringList{"No answer came in time. The change may have been made."});
    // The settings are not repeated: only the key rows are still missing on the server.
    QCOMPARE(sentSecond, QStringList{"D52ButtonCall"});
    QVERIFY(closedSecond);
    // The removed alarm row is held as a row with empty names, "|0|0", and the three keys keep
    // their opening targets.
    QCOMPARE(storedKeys("d52buttoncall", id),
             (QStringList{"Alarm2ShortPress|1603|0", "AlarmShortPress|0|1", "ButtonPopUp|1601|0", "|0|0"}));
}

void TestD52Page::newRecordAddedOnTopThenRemoved()
{
    // Only the id and name are set; the other fields keep their defaults. The id must not be in
    // the cache yet, or the record would count as a change instead of a new row.
    NxMic mic;
    mic.terminalId = 1290;
    mic.name = "Annex";
    NxD52ListMgr* cache = NxD52ListMgr::instance();
    // The two lambdas fit this cache's own update and remove calls to the shared check, which
    // knows neither by name.
    checkNewRecordAddedOnTopThenRemoved(
        mic, 4, [cache](const NxMic& m) { cache->updateD52(m); }, [cache](int id) { cache->removeD52(id); });
}

void TestD52Page::deleteOnlineRefusedOfflineRemoved()
{
    // The first id is the one that is online, the second the one that is offline: in the cell
    // samples 1201 reads "Idle" and 1204 "Login Out".
    checkDeleteFlow(NxD52ListMgr::instance(), 1201, 1204, "DSK52");
}

void TestD52Page::pushOfManyDrawnByARefill()
{
    checkPushOfManyDrawnByARefill(NxD52ListMgr::instance(), "dsk52");
}

QTEST_MAIN(TestD52Page)
#include "tst_d52page.moc"
