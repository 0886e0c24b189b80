#include "common/MicPageSupport.h"
#include "ui/terminals/NxD54InfoForm.h"
#include "ui/terminals/NxD54SettingDialog.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTranslator>

#include <functional>

// The LED-microphone page against the simulated installation: its cells, the volume bar's
// timing and requests, and the edit sequence settings, key, LED with its failures.
class TestD54Page : public QObject, public MicPageFixture<NxD54InfoForm>
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { fx.clearFaults(); }

    void look();
    void cells_data();
    void cells();
    void cellsInChinese_data();
    void cellsInChinese();
    void rowClickMovesSlider();
    void plusClickSendsOneRequestLater();
    void secondClickCancelsPendingApply();
    void holdingMinusStepsWhileHeld();
    void sliderReleaseAppliesAtOnce();
    void refusedVolumeKeepsCell();
    void editSequence_data();
    void editSequence();
    void lateKeyRow_data();
    void lateKeyRow();
    void keyRowMergedOntoServer_data();
    void keyRowMergedOntoServer();
    void newRecordAddedOnTopThenRemoved();
    void pushOfManyDrawnByARefill();
    void deleteOffline();

private:
    QSlider* slider() { return child<QSlider>(page.get(), "fVolumeSlider"); }
    QPushButton* plus() { return child<QPushButton>(page.get(), "fAddVolumnBtn"); }
    QPushButton* minus() { return child<QPushButton>(page.get(), "fDecVolumnBtn"); }
};

void TestD54Page::initTestCase()
{
    QVERIFY(start());
    page->resize(806, 565);
    page->show();
}

void TestD54Page::init()
{
    fx.sim.clearReceived();
}

void TestD54Page::look()
{
    QCOMPARE(child<QLabel>(page.get(), "tableNameLable")->text(), QStringLiteral("Emergency Phone"));
    QVERIFY(child<QPushButton>(page.get(), "fConfigBtn")->isHidden());
    QCOMPARE(child<QPushButton>(page.get(), "fEditBtn")->text(), QStringLiteral("Attribute"));
    QCOMPARE(slider()->value(), 75);
    QCOMPARE(slider()->maximum(), 100);
    QCOMPARE(headers(), (QStringList{"Name", "Code", "Status", "广播音量", "IP", "Move Mode", "Color", "Text Content"}));
    const QList<NxMic> list = NxD54ListMgr::instance()->getD54List();
    QCOMPARE(table()->rowCount(), list.size());
    QCOMPARE(page->itemId(0, 0), list.last().terminalId);
    saveGrab(page.get(), "NxD54InfoForm");
}

void TestD54Page::cells_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("colour");
    QTest::newRow("mode 1, colour 3, status 7") << 1304 << "EmergencyBroadcast" << true << "40" << "Left Move" << "Red";
    QTest::newRow("mode 0, yellow") << 1305 << "Mic Broadcast" << false << "55" << "Left Move" << "Yellow";
    QTest::newRow("mode 7, colour 0, status 8") << 1306 << "Login Out" << false << "60" << "Left Move" << "Red";
    QTest::newRow("mode 3, green") << 1307 << "Talking" << false << "65" << "Right Move" << "Green";
    QTest::newRow("mode 4") << 1308 << "Ring By Call" << false << "70" << "Up Move" << "Yellow";
    QTest::newRow("mode 5, status -1") << 1309 << "Login Out" << false << "30" << "Down Move" << "Red";
    QTest::newRow("status 6") << 1311 << "Monitor" << false << "20" << "Left Move" << "Red";
}

void TestD54Page::cells()
{
    QFETCH(int, id);
    QFETCH(QString, state);
    QFETCH(bool, red);
    QFETCH(QString, volume);
    QFETCH(QString, mode);
    QFETCH(QString, colour);
    QCOMPARE(cell(id, 1), QString::number(id));
    QCOMPARE(cell(id, 2), state);
    QCOMPARE(table()->item(page->findRowById(id), 2)->foreground().color(), red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    QCOMPARE(cell(id, 3), volume);
    QCOMPARE(cell(id, 5), mode);
    QCOMPARE(cell(id, 6), colour);
    NxMic mic;
    QVERIFY(NxD54ListMgr::instance()->getD54(id, mic));
    QCOMPARE(cell(id, 7), QString::fromStdString(mic.ledTxt));
}

void TestD54Page::cellsInChinese_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("mode");
    QTest::newRow("status 7") << 1304 << "紧急广播" << "左移";
    QTest::newRow("status 8") << 1306 << "离线" << "左移";
    QTest::newRow("talking") << 1307 << "通话中" << "右移";
    QTest::newRow("ringing") << 1308 << "呼叫振铃" << "上移";
    QTest::newRow("status 6") << 1311 << "监听" << "左移";
}

// The states, marked in the call-microphone page's context and looked up in this page's own,
// come in Chinese on a page built under the console's translation.
void TestD54Page::cellsInChinese()
{
    QFETCH(int, id);
    QFETCH(QString, state);
    QFETCH(QString, mode);
    QTranslator zh;
    QVERIFY(zh.load(qEnvironmentVariable("NX_BINARY_DIR") + "/translate/zh.qm"));
    QCoreApplication::installTranslator(&zh);
    auto restore = qScopeGuard([&zh] { QCoreApplication::removeTranslator(&zh); });
    NxD54InfoForm chinese(nullptr);
    QTRY_VERIFY(chinese.findRowById(id) >= 0);
    const int row = chinese.findRowById(id);
    QCOMPARE(chinese.tableWidget()->item(row, 2)->text(), state);
    QCOMPARE(chinese.tableWidget()->item(row, 5)->text(), mode);
}

void TestD54Page::rowClickMovesSlider()
{
    click(1307);
    QCOMPARE(slider()->value(), 65);
    QCOMPARE(sent("IpAmpSet"), size_t(0));
}

void TestD54Page::plusClickSendsOneRequestLater()
{
    click(1301);
    QCOMPARE(slider()->value(), 75);
    QTest::mousePress(plus(), Qt::LeftButton);
    QTest::mouseRelease(plus(), Qt::LeftButton);
    QElapsedTimer since;
    since.start();
    QCOMPARE(slider()->value(), 76);
    QCOMPARE(sent("IpAmpSet"), size_t(0));
    QTRY_COMPARE_WITH_TIMEOUT(sent("IpAmpSet"), size_t(1), 5000);
    QVERIFY2(since.elapsed() >= 450, qPrintable(QString::number(since.elapsed())));
    QCOMPARE(fx.lastBody("POST", "IpAmpSet"), std::string(R"({"BroVol":"76","Id":"1301","Name":"Lobby display"})" "\n"));
    QCOMPARE(cell(1301, 3), QStringLiteral("76"));
    QTest::qWait(700);
    QCOMPARE(sent("IpAmpSet"), size_t(1));
}

void TestD54Page::secondClickCancelsPendingApply()
{
    click(1310);
    const int start = slider()->value();
    for (int i = 0; i < 2; ++i) {
        QTest::mousePress(plus(), Qt::LeftButton);
        QTest::mouseRelease(plus(), Qt::LeftButton);
    }
    QTRY_COMPARE_WITH_TIMEOUT(sent("IpAmpSet"), size_t(1), 5000);
    QTest::qWait(700);
    QCOMPARE(sent("IpAmpSet"), size_t(1));
    QCOMPARE(fx.lastBody("POST", "IpAmpSet"),
             "{\"BroVol\":\"" + std::to_string(start + 2) + "\",\"Id\":\"1310\",\"Name\":\"Gym\"}\n");
}

void TestD54Page::holdingMinusStepsWhileHeld()
{
    click(1310);
    const int start = slider()->value();
    QElapsedTimer since;
    since.start();
    QTest::mousePress(minus(), Qt::LeftButton);
    // The first tick (100 ms) only clears the skip flag; the first step comes with the second.
    QTRY_VERIFY_WITH_TIMEOUT(slider()->value() < start, 5000);
    QVERIFY2(since.elapsed() >= 180, qPrintable(QString::number(since.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(slider()->value() <= start - 2, 5000);
    QCOMPARE(sent("IpAmpSet"), size_t(0)); // holding sends nothing
    const int held = slider()->value();
    QTest::mouseRelease(minus(), Qt::LeftButton);
    const int released = slider()->value();
    QCOMPARE(released, held - 1); // the release adds one more step down
    QTRY_COMPARE_WITH_TIMEOUT(sent("IpAmpSet"), size_t(1), 5000);
    QCOMPARE(fx.lastBody("POST", "IpAmpSet"),
             "{\"BroVol\":\"" + std::to_string(released) + "\",\"Id\":\"1310\",\"Name\":\"Gym\"}\n");
}

void TestD54Page::sliderReleaseAppliesAtOnce()
{
    click(1311);
    slider()->setValue(33);
    QTest::mouseRelease(slider(), Qt::LeftButton);
    QCOMPARE(sent("IpAmpSet"), size_t(1));
    QCOMPARE(fx.lastBody("POST", "IpAmpSet"), std::string(R"({"BroVol":"33","Id":"1311","Name":"Pool"})" "\n"));
    QCOMPARE(cell(1311, 3), QStringLiteral("33"));
}

void TestD54Page::refusedVolumeKeepsCell()
{
    ModalScript script;
    click(1308);
    fx.refuse("IpAmpSet");
    slider()->setValue(12);
    QTest::mouseRelease(slider(), Qt::LeftButton);
    QCOMPARE(script.texts(), QStringList{"Setting Error!"});
    QCOMPARE(cell(1308, 3), QStringLiteral("70"));
    NxMic mic;
    QVERIFY(NxD54ListMgr::instance()->getD54(1308, mic));
    QCOMPARE(mic.broVol, 70);
}

void TestD54Page::editSequence_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");     // empty: unchanged
    QTest::addColumn<QString>("text");     // LED text; empty: unchanged
    QTest::addColumn<int>("keyTarget");    // server microphone of the key; 0: call box off
    QTest::addColumn<QString>("refuse");   // packet type the server refuses
    QTest::addColumn<QStringList>("sent"); // packet types sent, in order
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("cachedText"); // the cache's LED text after the first OK
    // A refusal keeps the dialog with what was typed; a second OK, the server accepting, sends
    // these and closes it.
    QTest::addColumn<QStringList>("resent");
    const QStringList settings{"ModTalkTerminal"};
    QTest::newRow("name only") << 1310 << "Gym hall" << "" << 0 << "" << settings << "" << "Gym" << QStringList();
    QTest::newRow("LED text only") << 1310 << "" << "Gym open" << 0 << "" << QStringList{"ModTalkTerminal", "ModD54Led"}
                                   << "" << "Gym open" << QStringList();
    QTest::newRow("key") << 1310 << "" << "" << 1603 << "" << QStringList{"ModTalkTerminal", "D54ButtonCall"} << ""
                         << "Gym open" << QStringList();
    // Mode 1 opens on "Left Move", which the operator did not touch: the server keeps mode 1 and
    // the untouched dialog sends no LED settings.
    QTest::newRow("mode 1 left as the server holds it") << 1304 << "" << "" << 0 << "" << settings << ""
                                                        << "Exit left" << QStringList();
    const QStringList all{"ModTalkTerminal", "D54ButtonCall", "ModD54Led"};
    QTest::newRow("settings refused") << 1311 << "" << "Pool shut" << 1603 << "ModTalkTerminal" << settings
                                      << "Setting Error!" << "Pool" << all;
    // The second OK sends what the server does not hold yet: the settings went with the first.
    QTest::newRow("key refused") << 1310 << "" << "Gym shut" << 1603 << "POST D54ButtonCall"
                                 << QStringList{"ModTalkTerminal", "D54ButtonCall"} << "Button Call Config Setting Error!"
                                 << "Gym open" << QStringList{"D54ButtonCall", "ModD54Led"};
    QTest::newRow("LED refused") << 1309 << "Waiting 2" << "Wait here" << 0 << "ModD54Led"
                                 << QStringList{"ModTalkTerminal", "ModD54Led"} << "Led Config Setting Error!"
                                 << "Please wait" << QStringList{"ModD54Led"};
}

void TestD54Page::editSequence()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, keyTarget);
    QFETCH(QString, refuse);
    QFETCH(QStringList, sent);
    QFETCH(QString, message);
    QFETCH(QString, cachedText);
    QFETCH(QStringList, resent);
    QVERIFY(settleNotices(NxD54ListMgr::instance(), "dsk54", id, "ledTxt"));
    auto cachedLed = [id] {
        NxMic held;
        NxD54ListMgr::instance()->getD54(id, held);
        return QString::fromStdString(held.ledTxt);
    };
    ModalScript script;
    QStringList sentFirst;
    QString heldText;
    bool keptOpen = false;
    QString keptText;
    int keptTarget = 0;
    script.onDialog<NxD54SettingDialog>([&](NxD54SettingDialog* d) {
        if (!name.isEmpty())
            child<QLineEdit>(d, "fNameEdit")->setText(name);
        if (!text.isEmpty())
            child<QLineEdit>(d, "fDispTextLineEdit")->setText(text);
        if (keyTarget) {
            child<QGroupBox>(d, "fCallConfigGroupBox")->setChecked(true);
            child<QCheckBox>(d, "fBlueMicCheckBox")->setChecked(true);
            auto* mics = child<QComboBox>(d, "fBlueMicComboBox");
            mics->setCurrentIndex(mics->findData(keyTarget));
        }
        // Refused from here: the dialog has read the key rows. A key refusal names the change
        // request alone, as OK reads the rows again with a query of the same subtype.
        if (!refuse.isEmpty())
            fx.refuse(refuse.toStdString());
        child<QPushButton>(d, "fOkBtn")->click();
        sentFirst = postTypes();
        NxMic held;
        NxD54ListMgr::instance()->getD54(id, held);
        heldText = QString::fromStdString(held.ledTxt);
        if (resent.isEmpty())
            return;
        keptOpen = d->result() != QDialog::Accepted;
        keptText = child<QLineEdit>(d, "fDispTextLineEdit")->text();
        keptTarget = child<QGroupBox>(d, "fCallConfigGroupBox")->isChecked()
                         ? child<QComboBox>(d, "fBlueMicComboBox")->currentData().toInt()
                         : 0;
        fx.clearFaults();
        fx.sim.clearReceived();
        child<QPushButton>(d, "fOkBtn")->click();
    });
    click(id);
    // The server's notices are held back, so the cache shows what the page itself stored.
    fx.sim.setHoldBroadcasts(true);
    child<QPushButton>(page.get(), "fEditBtn")->click();
    fx.sim.setHoldBroadcasts(false);
    QCOMPARE(heldText, cachedText);
    QCOMPARE(sentFirst, sent);
    QCOMPARE(script.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!resent.isEmpty()) {
        // The dialog came back with the typed text and key, and the second OK sent them.
        QVERIFY(keptOpen);
        QCOMPARE(keptText, text);
        QCOMPARE(keptTarget, keyTarget);
        QCOMPARE(postTypes(), resent);
        QCOMPARE(sentField("ModD54Led", "LedTxt"), text);
        cachedText = text;
    }
    if (keyTarget && (refuse.isEmpty() || !resent.isEmpty()))
        QCOMPARE(fx.lastBody("POST", "D54ButtonCall"),
                 "{\"Action\":\"Mod\",\"CallServiceGroup\":\"0\",\"Dsk61\":\"" + std::to_string(keyTarget) + "\",\"Id\":\""
                     + std::to_string(id) + "\",\"StartCall\":\"ButtonPushDown\",\"StopCall\":\"ButtonLongPress\"}\n");
    if (id == 1304)
        QCOMPARE(fx.installation->rowCopy("dsk54", id)["switchMode"].asString(), std::string("1"));
    fx.clearFaults();
    // The server holds only what it took. Its notices, now released, pass through the settings
    // request's record (still with the old LED text) on their way to the last one: the cache is
    // read once a notice of another record sent after them has come, so it holds what the last
    // one brought, and the page's row follows.
    QCOMPARE(QString::fromStdString(fx.installation->rowCopy("dsk54", id)["ledTxt"].asString()), cachedText);
    QVERIFY(settleNotices(NxD54ListMgr::instance(), "dsk54", id == 1301 ? 1302 : 1301, "name"));
    QCOMPARE(cachedLed(), cachedText);
    QTRY_COMPARE(cell(id, 7), cachedText);
}

// The key row answered after the wait: told as no answer, not as refused (the server may have
// stored it), and the dialog kept. The answer comes before the next OK, which reads the rows
// again: the settings the server took are not sent again, nor a key row it stored; a key row it
// refused late is sent again, and LED settings typed, never sent, go out once.
void TestD54Page::lateKeyRow_data()
{
    QTest::addColumn<bool>("refusedLate");
    QTest::addColumn<int>("target");         // server microphone the key is given
    QTest::addColumn<QString>("text");       // LED text typed; empty: unchanged
    QTest::addColumn<QStringList>("resent"); // what the next OK sends
    QTest::newRow("stored") << false << 1601 << "" << QStringList();
    QTest::newRow("stored, LED text typed") << false << 1602 << "Stairs open" << QStringList{"ModD54Led"};
    QTest::newRow("refused") << true << 1603 << "" << QStringList{"D54ButtonCall"};
}

void TestD54Page::lateKeyRow()
{
    QFETCH(bool, refusedLate);
    QFETCH(int, target);
    QFETCH(QString, text);
    QFETCH(QStringList, resent);
    const int id = 1302;
    QVERIFY(settleNotices(NxD54ListMgr::instance(), "dsk54", id, "ledTxt"));
    // The installation's key rows and LED text come back at the end of the row.
    const Json::Value keyRows = fx.installation->rowsCopy("d54buttoncall");
    const std::string ledText = fx.installation->rowCopy("dsk54", id)["ledTxt"].asString();
    auto restore = qScopeGuard([&] {
        fx.sim.holdAnswer("POST D54ButtonCall", 0, 0);
        fx.sim.releaseHeld();
        {
            std::lock_guard<std::recursive_mutex> guard(fx.installation->lock());
            fx.installation->table("d54buttoncall")->rows() = keyRows;
        }
        fx.installation->setValue("dsk54", id, "ledTxt", ledText);
    });
    const std::string keyBody = "{\"Action\":\"Mod\",\"CallServiceGroup\":\"0\",\"Dsk61\":\"" + std::to_string(target)
                                + "\",\"Id\":\"1302\",\"StartCall\":\"ButtonPushDown\",\"StopCall\":\"ButtonLongPress\"}\n";
    ModalScript script;
    QStringList afterFirst;
    QStringList sentFirst;
    bool openAfterFirst = false;
    bool answeredLate = false;
    QStringList sentSecond;
    size_t rowReadsSecond = 0;
    bool closedSecond = false;
    script.onDialog<NxD54SettingDialog>([&](NxD54SettingDialog* d) {
        if (!text.isEmpty())
            child<QLineEdit>(d, "fDispTextLineEdit")->setText(text);
        child<QGroupBox>(d, "fCallConfigGroupBox")->setChecked(true);
        child<QCheckBox>(d, "fBlueMicCheckBox")->setChecked(true);
        auto* mics = child<QComboBox>(d, "fBlueMicComboBox");
        mics->setCurrentIndex(mics->findData(target));
        // From here: the dialog has read the key rows. The change request alone is named, as OK
        // reads the rows again with a query of the same subtype.
        if (refusedLate)
            fx.refuse("POST D54ButtonCall");
        // Held until the wait has run out, however long a busy machine takes to see that.
        fx.sim.holdAnswer("POST D54ButtonCall", 600000);
        child<QPushButton>(d, "fOkBtn")->click();
        afterFirst = script.texts();
        sentFirst = postTypes();
        openAfterFirst = d->result() != QDialog::Accepted;
        answeredLate = fx.sim.heldCount() == 1;
        fx.sim.releaseHeld();
        fx.clearFaults();
        fx.sim.clearReceived();
        child<QPushButton>(d, "fOkBtn")->click();
        sentSecond = postTypes();
        for (const SimRequest& r : fx.sim.received("GET", "SqlConfig"))
            rowReadsSecond += r.packetSubtype() == "D54ButtonCall";
        closedSecond = d->result() == QDialog::Accepted;
        if (!closedSecond)
            d->reject();
    });
    click(id);
    child<QPushButton>(page.get(), "fEditBtn")->click();
    QCOMPARE(afterFirst, QStringList{"No answer came in time. The change may have been made."});
    QCOMPARE(sentFirst, (QStringList{"ModTalkTerminal", "D54ButtonCall"}));
    QVERIFY(openAfterFirst);
    QVERIFY2(answeredLate, "the held answer came");
    QCOMPARE(sentSecond, resent);
    QCOMPARE(rowReadsSecond, size_t(1));
    QVERIFY(closedSecond);
    QCOMPARE(script.texts(), afterFirst);
    QCOMPARE(fx.lastBody("POST", "D54ButtonCall"), refusedLate ? keyBody : std::string());
    const Json::Value stored = fx.installation->rowsCopy("d54buttoncall");
    int storedTarget = 0;
    for (const Json::Value& r : stored) {
        if (r["terminalId"].asString() == "1302" && r["startCall"].asString() == "ButtonPushDown")
            storedTarget = std::stoi(r["dsk61Id"].asString());
    }
    QCOMPARE(storedTarget, target);
    if (!text.isEmpty())
        QCOMPARE(sentField("ModD54Led", "LedTxt"), text);
}

// Another console's key assignment, stored while the dialog is open (the server sends no notice
// of key rows), stays unless the operator changes the key too: then the question names both
// targets; OK replaces it, Cancel sends no key row and keeps the dialog. A key the operator left
// alone is not sent over another console's. A read again that the server refuses is asked: on the
// operator's word the key goes onto the row read at opening.
void TestD54Page::keyRowMergedOntoServer_data()
{
    QTest::addColumn<int>("target");  // server microphone the operator gives the key; 0: left as shown
    QTest::addColumn<bool>("readRefused");
    QTest::addColumn<int>("answer");  // to the question, 1 OK
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("sendsRow");
    QTest::addColumn<QString>("stored"); // the row the server holds after OK, "start|dsk61|group"
    const QString question =
        "Call key was changed on the server meanwhile to \"Night duty\". Replace it with \"Head office\"?";
    QTest::newRow("changed meanwhile only") << 0 << false << 1 << QStringList() << false << "ButtonPushDown|0|3";
    QTest::newRow("both, replaced") << 1602 << false << 1 << QStringList{question} << true << "ButtonPushDown|1602|0";
    QTest::newRow("both, cancelled") << 1602 << false << 0 << QStringList{question} << false << "ButtonPushDown|0|3";
    // A read again that fails is asked: Yes sends the key over the row held, No sends nothing.
    const QStringList unread{
        "The server's record could not be read again: changes another console made since this console last read "
        "it would be replaced. Send anyway?"};
    QTest::newRow("read again refused") << 1602 << true << 1 << unread << true << "ButtonPushDown|1602|0";
    QTest::newRow("read again refused, not sent") << 1602 << true << 0 << unread << false << "ButtonPushDown|0|3";
}

void TestD54Page::keyRowMergedOntoServer()
{
    QFETCH(int, target);
    QFETCH(bool, readRefused);
    QFETCH(int, answer);
    QFETCH(QStringList, texts);
    QFETCH(bool, sendsRow);
    QFETCH(QString, stored);
    const int id = 1307;
    const Json::Value keyRows = fx.installation->rowsCopy("d54buttoncall");
    auto restore = qScopeGuard([&] {
        fx.clearFaults();
        fx.sim.refuseNext("D54ButtonCall", 0);
        std::lock_guard<std::recursive_mutex> guard(fx.installation->lock());
        fx.installation->table("d54buttoncall")->rows() = keyRows;
    });
    setKeys("d54buttoncall", id, {"ButtonPushDown|ButtonLongPress|1601|0"});
    ModalScript script;
    script.boxAnswers = {answer};
    bool closed = false;
    int keptTarget = 0;
    script.onDialog<NxD54SettingDialog>([&](NxD54SettingDialog* d) {
        setKeys("d54buttoncall", id, {"ButtonPushDown|ButtonLongPress|0|3"});
        // The read again only: the next request of its subtype.
        if (readRefused)
            fx.sim.refuseNext("D54ButtonCall");
        child<QGroupBox>(d, "fCallConfigGroupBox")->setChecked(true);
        auto* mics = child<QComboBox>(d, "fBlueMicComboBox");
        if (target)
            mics->setCurrentIndex(mics->findData(target));
        child<QPushButton>(d, "fOkBtn")->click();
        closed = d->result() == QDialog::Accepted;
        keptTarget = child<QCheckBox>(d, "fBlueMicCheckBox")->isChecked() ? mics->currentData().toInt() : 0;
        if (!closed)
            d->reject();
    });
    click(id);
    clickButton("fEditBtn");
    QCOMPARE(script.texts(), texts);
    QCOMPARE(closed, answer == 1);
    QCOMPARE(keptTarget, target ? target : 1601);
    QCOMPARE(sent("D54ButtonCall"), size_t(sendsRow ? 1 : 0));
    QCOMPARE(storedKeys("d54buttoncall", id), QStringList{stored});
}

void TestD54Page::newRecordAddedOnTopThenRemoved()
{
    NxMic mic;
    mic.terminalId = 1390;
    mic.name = "Annex board";
    NxD54ListMgr* cache = NxD54ListMgr::instance();
    checkNewRecordAddedOnTopThenRemoved(
        mic, 2, [cache](const NxMic& m) { cache->updateD54(m); }, [cache](int id) { cache->removeD54(id); });
}

void TestD54Page::deleteOffline()
{
    checkDeleteFlow(NxD54ListMgr::instance(), 1301, 1303, "DSK54");
}

void TestD54Page::pushOfManyDrawnByARefill()
{
    checkPushOfManyDrawnByARefill(NxD54ListMgr::instance(), "dsk54");
}

QTEST_MAIN(TestD54Page)
#include "tst_d54page.moc"
