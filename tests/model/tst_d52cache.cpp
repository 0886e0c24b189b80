#include "common/SignalLog.h"
#include "common/MicFixture.h"
#include "model/devices/NxD52ListMgr.h"
#include "sim/SimMessage.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>

// The call-microphone cache against the simulated installation over loopback.
class TestD52Cache : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void listOnFirstUse();
    void pushes();
    void changeAppliedOnlyWhenDone_data();
    void changeAppliedOnlyWhenDone();
    void removal();
    void deleteNotices();
    void buttonCallsBelongToTheMicAskedFor();
    void buttonCallCommit();

private:
    QList<int> ids() const;
    MicFixture *f = nullptr;
    NxD52ListMgr *cache = nullptr;
};

namespace {

const char *const Tables = R"({
  "dsk52": [
    {"terminalId": "5", "name": "Desk", "type": "DSK52", "status": "1", "ppt": "1", "capVol": "60", "bellVol": "70",
     "callVol": "80", "broVol": "90"},
    {"terminalId": "3", "name": "Gate", "type": "DSK52", "status": "1"},
    {"terminalId": "9", "name": "", "type": "DSK52", "status": "0"}
  ],
  "d52buttoncall": [
    {"id": "1", "terminalId": "5", "startCall": "ButtonPopUp", "stopCall": "ButtonLongPress", "dsk61Id": "1101", "groupId": "0"},
    {"id": "2", "terminalId": "5", "startCall": "AlarmShortPress", "stopCall": "AlarmLongPress", "dsk61Id": "0", "groupId": "2"}
  ]
})";

std::atomic<int> pauses{0};
void countPause(int) { ++pauses; }

NxMicBtnCall key(int id, const char *start, const char *stop, int dsk61 = 0, int group = 0)
{
    NxMicBtnCall k;
    k.terminalId = id;
    k.startCall = start;
    k.stopCall = stop;
    k.dsk61Id = dsk61;
    k.groupId = group;
    return k;
}

} // namespace

QList<int> TestD52Cache::ids() const
{
    QList<int> out;
    for (const NxMic &m : cache->getD52List())
        out << m.terminalId;
    return out;
}

void TestD52Cache::initTestCase()
{
    f = new MicFixture(Tables);
    QVERIFY(f->loginOnline());
    NxRetry::setSleeper(&countPause);
}

// A failed check must not leave the server's notices held for the next test.
void TestD52Cache::cleanup()
{
    f->sim.setHoldBroadcasts(false);
}

void TestD52Cache::cleanupTestCase()
{
    NxRetry::setSleeper(nullptr);
    delete f;
}

void TestD52Cache::listOnFirstUse()
{
    cache = NxD52ListMgr::instance();
    QCOMPARE(NxD52ListMgr::instance(), cache);
    // The answer is in before instance() returns, in reply order.
    QCOMPARE(ids(), (QList<int>{5, 3, 9}));
    QCOMPARE(int(f->sim.received("GET", "SqlConfig").size()), 1);
    QCOMPARE(pauses.load(), 0); // a busy list request is repeated at once
    NxMic m;
    QVERIFY(cache->getD52(9, m));
    QCOMPARE(m.name, std::string("D52_9"));
    QVERIFY(!cache->getD52(4, m));
    QCOMPARE(m.terminalId, 9); // left as it was
}

void TestD52Cache::pushes()
{
    SignalLog changed(cache, &NxD52ListMgr::d52Changed);
    // A server-side edit of a held microphone: replaced in place, every field.
    QVERIFY(f->installation->setValue("dsk52", 5, "name", "Front"));
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 5);
    NxMic m;
    QVERIFY(cache->getD52(5, m));
    QCOMPARE(m.name, std::string("Front"));
    QCOMPARE(m.ppt, 1);
    QCOMPARE(ids(), (QList<int>{5, 3, 9}));

    // A row without "ppt" clears the flag; a new id is appended at the end.
    f->sim.push(SimText::push("SqlConfig", "dsk52",
                              "[{\"terminalId\":\"5\",\"name\":\"Front\"},{\"terminalId\":\"11\",\"name\":\"New\"}]"));
    QTRY_COMPARE(changed.count(), 3);
    QCOMPARE(changed.at(2).at(0).toInt(), 11);
    QCOMPARE(ids(), (QList<int>{5, 3, 9, 11}));
    QVERIFY(cache->getD52(5, m));
    QCOMPARE(m.ppt, 0);
    QCOMPARE(m.ledColor, 224);

    // Pushes of other tables, and unreadable ones, change nothing.
    f->sim.push(SimText::push("SqlConfig", "dsk54", "[{\"terminalId\":\"3\",\"name\":\"X\"}]"));
    f->sim.push(SimText::push("SqlConfig", "dsk52", "{\"terminalId\":\"3\"}"));
    f->sim.push(SimText::push("SqlConfig", "dsk52", "[{\"terminalId\":\"3\",\"name\":\"Gate 2\"}]"));
    QTRY_COMPARE(changed.count(), 4);
    QVERIFY(cache->getD52(3, m));
    QCOMPARE(m.name, std::string("Gate 2"));
}

void TestD52Cache::changeAppliedOnlyWhenDone_data()
{
    QTest::addColumn<int>("fault"); // 0 none, 1 refused (bad volume), 2 no answer
    QTest::addColumn<int>("result");
    QTest::newRow("done") << 0 << 0;
    QTest::newRow("refused") << 1 << -1;
    QTest::newRow("no answer") << 2 << 3;
}

void TestD52Cache::changeAppliedOnlyWhenDone()
{
    QFETCH(int, fault);
    QFETCH(int, result);
    NxMic before;
    QVERIFY(cache->getD52(3, before));
    NxMic mic = before;
    mic.name = "Changed " + std::to_string(fault);
    mic.bellVol = fault == 1 ? 150 : 33;
    SignalLog changed(cache, &NxD52ListMgr::d52Changed);
    if (fault == 2) {
        f->stopAnswering();
        f->expireWhileWaiting();
    }
    // The server's change notice is kept back, so only the console's own change can show.
    f->sim.setHoldBroadcasts(true);
    QCOMPARE(cache->modD52(mic), result);
    if (fault == 2)
        QVERIFY(f->answerAgain());
    NxMic after;
    QVERIFY(cache->getD52(3, after));
    if (result == 0) {
        QCOMPARE(changed.count(), 1); // at once, before the server's push
        QCOMPARE(changed.at(0).at(0).toInt(), 3);
        QCOMPARE(after.name, mic.name);
        QCOMPARE(after.bellVol, 33);
        QCOMPARE(f->installation->rowCopy("dsk52", 3)["bellVol"].asString(), std::string("33"));
        // Then the server's push; waited for, so it cannot land in the next row.
        f->sim.setHoldBroadcasts(false);
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toInt(), 3);
        QVERIFY(cache->getD52(3, after));
        QCOMPARE(after.name, mic.name);
        QCOMPARE(after.bellVol, 33);
    } else {
        f->sim.setHoldBroadcasts(false);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(after.name, before.name);
        QCOMPARE(after.bellVol, before.bellVol);
    }
    QCOMPARE(ids(), (QList<int>{5, 3, 9, 11}));
}

void TestD52Cache::removal()
{
    SignalLog deleted(cache, &NxD52ListMgr::d52Deleted);
    NxMic online;
    QVERIFY(cache->getD52(3, online));
    QCOMPARE(cache->delD52(online), -1); // the server refuses an online terminal
    QVERIFY(cache->getD52(3, online));

    NxMic offline;
    QVERIFY(cache->getD52(9, offline));
    QCOMPARE(cache->delD52(offline), 0);
    // The server's DELETE notice may remove the record first; its signal then arrives queued.
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), 9);
    QCOMPARE(ids(), (QList<int>{5, 3, 11}));
    // The server's DELETE notice for it finds nothing more to remove.
    QTest::qWait(100);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(cache->delD52(offline), -1); // no longer on the server
}

void TestD52Cache::deleteNotices()
{
    SignalLog deleted(cache, &NxD52ListMgr::d52Deleted);
    f->sim.push(SimText::remove("D54", 11));
    f->sim.push(SimText::remove("", 11));
    f->sim.push(SimText::remove("D52", 77));
    f->sim.push(SimText::remove("D52", 11));
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), 11);
    QCOMPARE(ids(), (QList<int>{5, 3}));
}

void TestD52Cache::buttonCallsBelongToTheMicAskedFor()
{
    NxMic five;
    NxMic three;
    QVERIFY(cache->getD52(5, five));
    QVERIFY(cache->getD52(3, three));
    QCOMPARE(cache->requestD52BtnCallList(&five), 0);
    QList<NxMicBtnCall> rows = cache->getD52BtnCallList();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].dsk61Id, 1101);
    QCOMPARE(rows[1].groupId, 2);

    QCOMPARE(cache->requestD52BtnCallList(&three), 0);
    QVERIFY(cache->getD52BtnCallList().isEmpty()); // an empty answer empties the rows

    // No answer in time: failure, and microphone 5's rows are not left behind
    // for a dialog of another microphone.
    QCOMPARE(cache->requestD52BtnCallList(&five), 0);
    f->stopAnswering();
    f->expireWhileWaiting();
    QCOMPARE(cache->requestD52BtnCallList(&three), -1);
    QVERIFY(f->answerAgain());
    QVERIFY(cache->getD52BtnCallList().isEmpty());
    QCOMPARE(cache->requestD52BtnCallList(nullptr), -1);

    // Every key row (result 234, which no request produces) goes to a list of
    // its own and leaves the rows of the microphone asked for alone.
    QCOMPARE(cache->requestD52BtnCallList(&five), 0);
    SignalLog all(cache, &NxD52ListMgr::gotD52BtnCallList);
    std::vector<NxMicBtnCall> every{key(3, "a", "b"), key(9, "c", "d")};
    QCOMPARE(NxD52ListMgr::onD52Result(234, &every), 0);
    QCOMPARE(all.count(), 1);
    QCOMPARE(cache->getD52BtnCallList().size(), 2);
    QCOMPARE(cache->getD52BtnCallList().at(0).terminalId, 5);
    QCOMPARE(cache->setD52BtnCallList(nullptr), -1);
    QCOMPARE(cache->getD52BtnCallList().size(), 2);
}

void TestD52Cache::buttonCallCommit()
{
    NxMic three;
    QVERIFY(cache->getD52(3, three));
    const std::vector<NxMicBtnCall> rows{key(3, "ButtonPopUp", "ButtonLongPress", 1101),
                                         key(3, "AlarmShortPress", "AlarmLongPress", 0, 2),
                                         key(3, "Alarm2ShortPress", "Alarm2LongPress"),
                                         key(3, "BackupShortPress", "BackupLongPress")};
    QCOMPARE(cache->modD52BtnCall(rows), 0);
    // The server keeps the four keys; read back they are the rows sent.
    QCOMPARE(cache->requestD52BtnCallList(&three), 0);
    const QList<NxMicBtnCall> back = cache->getD52BtnCallList();
    QCOMPARE(back.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(back[i].terminalId, 3);
        QCOMPARE(back[i].startCall, rows[i].startCall);
        QCOMPARE(back[i].stopCall, rows[i].stopCall);
        QCOMPARE(back[i].dsk61Id, rows[i].dsk61Id);
        QCOMPARE(back[i].groupId, rows[i].groupId);
    }

    // Any other row count is refused before anything is sent.
    const size_t posts = f->sim.received("POST", "D52ButtonCall").size();
    for (size_t n : {size_t(0), size_t(1), size_t(3), size_t(5)}) {
        std::vector<NxMicBtnCall> other(rows.begin(), rows.begin() + std::min(n, rows.size()));
        while (other.size() < n)
            other.push_back(key(3, "x", "y"));
        QCOMPARE(cache->modD52BtnCall(other), -1);
    }
    QCOMPARE(f->sim.received("POST", "D52ButtonCall").size(), posts);
    QCOMPARE(int(f->installation->rowsCopy("d52buttoncall").size()), 6);
}

QTEST_GUILESS_MAIN(TestD52Cache)
#include "tst_d52cache.moc"
