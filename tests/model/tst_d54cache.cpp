/*
 * Tests the LED-microphone cache, NxD54ListMgr, over a loopback connection to a simulated server
 * that starts out with the rows in Tables. modD54 sends a change as a POST; once the server has
 * accepted it the held record is updated and d54Changed is sent, and the server's own notice later
 * replaces the record again. Holding back the broadcasts or stopping the answers lets a test look
 * at one of these steps alone. Cache and server rows carry over from test to test, so the slot
 * order matters: listOnFirstUse sets the cache pointer the later tests use.
 */
#include "common/SignalLog.h"
#include "common/MicFixture.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxD54Manage.h"
#include "sim/SimMessage.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>

// The LED-microphone cache against the simulated installation over loopback.
class TestD54Cache : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void listOnFirstUse();
    void modes_data();
    void modes();
    void refusedChangeKeepsRecord_data();
    void refusedChangeKeepsRecord();
    void pushesAndDeletes();
    void buttonCall();

private:
    QList<int> ids() const;
    MicFixture *f = nullptr;
    NxD54ListMgr *cache = nullptr;
};

namespace {

// The rows differ in what they lack. 27 has no name and only "--" as exten, 8 has an exten but no
// name, so the cache has to build names for both. 15 is online and 8 offline, which decides
// whether the server lets them be deleted.
const char *const Tables = R"({
  "dsk54": [
    {"terminalId": "27", "name": "", "exten": "--", "type": "DSK54", "status": "1", "broVol": "75", "ledColor": "28",
     "switchMode": "2", "displayTime": "5", "ledTxt": "Welcome"},
    {"terminalId": "8", "name": "", "exten": "8012", "type": "DSK54", "status": "0"},
    {"terminalId": "15", "name": "Hall", "exten": "--", "type": "DSK54", "status": "1"}
  ],
  "ipamp": [
    {"terminalId": "1001", "name": "Amp", "type": "IP", "status": "1", "broVol": "50"}
  ]
})";

std::atomic<int> pauses{0};
// Called in place of NxRetry's real waiting: it counts the pause and returns at once.
void countPause(int) { ++pauses; }

} // namespace

// Gives the ids in list order, so a comparison also shows that a replaced record has kept its
// place.
QList<int> TestD54Cache::ids() const
{
    QList<int> out;
    for (const NxMic &m : cache->getD54List())
        out << m.terminalId;
    return out;
}

void TestD54Cache::initTestCase()
{
    f = new MicFixture(Tables);
    QVERIFY(f->loginOnline());
    NxRetry::setSleeper(&countPause);
}

void TestD54Cache::cleanupTestCase()
{
    NxRetry::setSleeper(nullptr);
    delete f;
}

void TestD54Cache::listOnFirstUse()
{
    cache = NxD54ListMgr::instance();
    QCOMPARE(ids(), (QList<int>{27, 8, 15}));
    QCOMPARE(pauses.load(), 0);
    NxMic m;
    QVERIFY(cache->getD54(27, m));
    // With an empty name and "--" as exten the name is built from "D54" and the id. Record 8 has
    // exten 8012, which gives "8012_8" below.
    QCOMPARE(m.name, std::string("D54_27"));
    QCOMPARE(m.ledColor, 28);
    QCOMPARE(m.ledTxt, std::string("Welcome"));
    QVERIFY(cache->getD54(8, m));
    QCOMPARE(m.name, std::string("8012_8"));
}

void TestD54Cache::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("packetType");
    QTest::addColumn<int>("code");
    QTest::newRow("0 settings") << 0 << QByteArray("ModTalkTerminal") << 241;
    QTest::newRow("1 led") << 1 << QByteArray("ModD54Led") << 244;
    QTest::newRow("2 broadcast volume") << 2 << QByteArray("IpAmpSet") << 241;
    QTest::newRow("7 led") << 7 << QByteArray("ModD54Led") << 244;
}

void TestD54Cache::modes()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, packetType);
    NxMic mic;
    QVERIFY(cache->getD54(15, mic));
    mic.name = "Hall " + std::to_string(mode);
    // Name and volume follow the mode, so a row's change differs from what the row before left
    // behind: mode 2 gives "Hall 2" and 42.
    mic.broVol = 40 + mode;
    mic.ledColor = 252;
    mic.ledTxt = " Exit ";
    mic.displayTime = 9;
    // Drops what was received earlier, so the single POST counted below is this change alone.
    f->sim.clearReceived();
    SignalLog changed(cache, &NxD54ListMgr::d54Changed);
    // The server's change notice is kept back until the console's own change has been looked at.
    f->sim.setHoldBroadcasts(true);
    QCOMPARE(cache->modD54(mic, mode), 0);
    QCOMPARE(int(f->sim.received("POST").size()), 1);
    QCOMPARE(QByteArray::fromStdString(f->sim.received("POST").front().packetType()), packetType);
    // This is the console's own signal, already sent when modD54 returns. The server's notice is
    // still held, so a count of 2 here would mean the change was announced twice.
    QCOMPARE(changed.count(), 1);
    NxMic held;
    QVERIFY(cache->getD54(15, held));
    QCOMPARE(held.name, mic.name); // the whole record is taken
    const Json::Value row = f->installation->rowCopy("dsk54", 15);
    // The packet type decides which fields are looked up in the server's row. The blanks around "
    // Exit " must survive the trip.
    if (packetType == "ModD54Led") {
        QCOMPARE(row["ledTxt"].asString(), std::string(" Exit "));
        QCOMPARE(row["ledColor"].asString(), std::string("252"));
    } else {
        QCOMPARE(row["broVol"].asString(), std::to_string(40 + mode));
    }
    // The play terminal with the same packet type is not touched.
    QCOMPARE(f->installation->rowCopy("ipamp", 1001)["broVol"].asString(), std::string("50"));
    // The server's notice then replaces the record with the server's row.
    f->sim.setHoldBroadcasts(false);
    // Waiting here also keeps the notice from landing in the next row's SignalLog and being
    // counted there.
    QTRY_COMPARE(changed.count(), 2);
    QVERIFY(cache->getD54(15, held));
    QCOMPARE(held.name, row["name"].asString());
}

void TestD54Cache::refusedChangeKeepsRecord_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("fault"); // 1 refused, 2 no answer
    QTest::newRow("volume refused") << 2 << 1;
    QTest::newRow("volume no answer") << 2 << 2;
    QTest::newRow("led refused") << 1 << 1;
    QTest::newRow("settings refused") << 0 << 1;
}

void TestD54Cache::refusedChangeKeepsRecord()
{
    QFETCH(int, mode);
    QFETCH(int, fault);
    NxMic before;
    QVERIFY(cache->getD54(27, before));
    NxMic mic = before;
    mic.name = "Never";
    // For a refusal all three fields get bad values at once, so one set serves every mode in the
    // table. For "no answer" they are ordinary values, which leaves the silence as the reason for
    // the failure.
    mic.broVol = fault == 1 ? 101 : 10;
    mic.capVol = fault == 1 ? 101 : 10;
    mic.displayTime = fault == 1 ? 0 : 5;
    SignalLog changed(cache, &NxD54ListMgr::d54Changed);
    if (fault == 2) {
        f->stopAnswering();
        f->expireWhileWaiting();
    }
    // No answer in time is told apart from a refusal.
    QCOMPARE(cache->modD54(mic, mode), fault == 2 ? 3 : -1);
    if (fault == 2)
        QVERIFY(f->answerAgain());
    NxMic after;
    QVERIFY(cache->getD54(27, after));
    QCOMPARE(after.name, before.name);
    QCOMPARE(after.broVol, before.broVol);
    // Only this record counts: the server's push of the previous test's change may land now.
    int ownChanges = 0;
    // The signal's first argument is the terminal id; the comparison adds 1 for record 27 and 0
    // for another.
    for (const QList<QVariant> &args : changed.snapshot())
        ownChanges += args.at(0).toInt() == 27;
    QCOMPARE(ownChanges, 0);
}

void TestD54Cache::pushesAndDeletes()
{
    SignalLog changed(cache, &NxD54ListMgr::d54Changed);
    SignalLog deleted(cache, &NxD54ListMgr::d54Deleted);
    // A pushed row replaces the record in place; one without a colour sets 0.
    f->sim.push(SimText::push("SqlConfig", "dsk54", "[{\"terminalId\":\"27\",\"name\":\"Pushed\",\"exten\":\"--\"}]"));
    QTRY_COMPARE(changed.count(), 1);
    NxMic m;
    QVERIFY(cache->getD54(27, m));
    QCOMPARE(m.name, std::string("Pushed"));
    QCOMPARE(m.ledColor, 0);
    QCOMPARE(ids(), (QList<int>{27, 8, 15}));

    f->sim.push(SimText::remove("", 27));
    f->sim.push(SimText::remove("D52", 27));
    f->sim.push(SimText::remove("D54", 27));
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(ids(), (QList<int>{8, 15}));

    NxMic offline;
    QVERIFY(cache->getD54(8, offline));
    // Record 8 has status 0, so the server agrees and the cache drops it. Record 15 is online: the
    // server refuses, delD54 returns -1 and the record stays.
    QCOMPARE(cache->delD54(offline), 0);
    QCOMPARE(ids(), (QList<int>{15}));
    NxMic online;
    QVERIFY(cache->getD54(15, online));
    QCOMPARE(cache->delD54(online), -1);
    QCOMPARE(ids(), (QList<int>{15}));

    // A code of no LED-microphone result (234 is the call microphones' every-key list) and a
    // missing record change nothing.
    const int deletions = deleted.count();
    std::vector<NxMicBtnCall> every(2);
    QCOMPARE(NxD54ListMgr::onD54Result(234, &every), 0);
    QCOMPARE(NxD54ListMgr::onD54Result(238, nullptr), 0);
    QCOMPARE(NxD54ListMgr::onD54Result(242, nullptr), 0);
    QCOMPARE(ids(), (QList<int>{15}));
    QCOMPARE(deleted.count(), deletions);
}

void TestD54Cache::buttonCall()
{
    NxMic mic;
    QVERIFY(cache->getD54(15, mic));
    NxMicBtnCall row;
    row.terminalId = 15;
    row.startCall = "ButtonPushDown";
    row.stopCall = "ButtonLongPress";
    row.dsk61Id = 5;
    QCOMPARE(cache->modD54BtnCall(row), 0);
    QCOMPARE(cache->requestD54BtnCallList(&mic), 0);
    QList<NxMicBtnCall> rows = cache->getD54BtnCallList();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].terminalId, 15);
    QCOMPARE(rows[0].dsk61Id, 5);
    QCOMPARE(rows[0].startCall, std::string("ButtonPushDown"));

    // No answer in time: failure, and the earlier row is gone.
    f->stopAnswering();
    f->expireWhileWaiting();
    // Asks for another id on purpose: the row held for 15 must go even though the failed request
    // was for 99.
    NxMic other = mic;
    other.terminalId = 99;
    QCOMPARE(cache->requestD54BtnCallList(&other), -1);
    QVERIFY(f->answerAgain());
    QVERIFY(cache->getD54BtnCallList().isEmpty());

    row.dsk61Id = -3;
    QCOMPARE(cache->modD54BtnCall(row), 1); // refused by the server: the request result
}

QTEST_GUILESS_MAIN(TestD54Cache)
#include "tst_d54cache.moc"
