/*
 * Drives the singleton terminal cache and checks its return codes, its signals and what the
 * simulated server received. One fixture and one cache serve all the tests, and init() resets the
 * pause counters and the request log but not the cache, so a test starts from the list the
 * previous one left. Pauses are counted by a replaced sleeper instead of being waited out. Signals
 * that follow a server push are awaited with QTRY_COMPARE, because they arrive while the event
 * loop runs.
 */
#include "common/SignalLog.h"
#include "common/MicFixture.h"
#include "common/RequestParamSupport.h"
#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxD62Manage.h"
#include "sim/SimMessage.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>

// The mobile-terminal cache against the simulated installation over loopback.
class TestD62Cache : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    // Qt Test runs the slots in declaration order, and they rely on it: this one needs a cache
    // that has not yet asked for the list, and removal() needs the order {3, 5, 9} left by
    // changeAndPushesMoveToEnd().
    void beforeTheList();
    void listAndOrder();
    void changeAndPushesMoveToEnd();
    void refusedChange();
    void removal();
    void books();
    void bookCommits();
    void detailQuery();
    void emptyListAnswer();

private:
    QList<int> ids();
    MicFixture *f = nullptr;
    NxD62ListMgr *cache = nullptr;
};

namespace {

// The d62 rows are in neither rising nor falling id order, so a sorted list can be told from the
// server's order. Terminal 9 and the dsk52 row have empty names, which bring out the substitute
// names.
const char *const Tables = R"({
  "d62": [
    {"terminalId": "3", "type": "D62", "status": "1", "work": "0", "name": "Three", "ip": "10.0.0.3", "ver": "1"},
    {"terminalId": "9", "type": "D62", "status": "0", "work": "0", "name": "", "ip": "10.0.0.9", "ver": "1"},
    {"terminalId": "5", "type": "D62", "status": "1", "work": "1", "name": "Five", "ip": "10.0.0.5", "ver": "2"}
  ],
  "dsk52": [{"terminalId": "12", "name": "", "type": "DSK52", "status": "1"}],
  "d62call": [
    {"id": "1", "terminalId": "3", "contactId": "12", "contactType": "2", "orderId": "1"},
    {"id": "2", "terminalId": "3", "contactId": "5", "contactType": "8", "orderId": "2"}
  ],
  "d62broadcast": [{"id": "1", "terminalId": "3", "regionId": "6", "orderId": "1"}]
})";

std::atomic<int> pauses{0};
std::atomic<int> pausedMs{0};
void countPause(int ms)
{
    ++pauses;
    pausedMs += ms;
}

} // namespace

// Unlocks before anything is compared. QCOMPARE leaves the test function when it fails, so a
// comparison made under the lock would leave the list locked.
QList<int> TestD62Cache::ids()
{
    QList<int> out;
    QList<NxD62> *list = cache->lockD62List();
    for (const NxD62 &t : *list)
        out << t.terminalId;
    cache->unlockD62List();
    return out;
}

void TestD62Cache::initTestCase()
{
    f = new MicFixture(Tables);
    QVERIFY(f->loginOnline());
    NxRetry::setSleeper(&countPause);
    cache = NxD62ListMgr::instance();
}

// A failed check must not leave the server's notices held for the next test.
void TestD62Cache::cleanup()
{
    f->sim.setHoldBroadcasts(false);
}

void TestD62Cache::cleanupTestCase()
{
    NxRetry::setSleeper(nullptr);
    delete f;
}

void TestD62Cache::init()
{
    pauses = 0;
    pausedMs = 0;
    f->sim.clearReceived();
}

void TestD62Cache::beforeTheList()
{
    // Nothing is sent before the page asks for the list: no centre yet.
    NxD62 t;
    t.terminalId = 3;
    t.name = "x";
    QCOMPARE(cache->modD62(t), -1);
    QCOMPARE(cache->modD62Book(requestParam(284, 3, "")), -1);
    QVERIFY(f->sim.received("POST").empty());
    QVERIFY(ids().isEmpty());
}

void TestD62Cache::listAndOrder()
{
    SignalLog got(cache, &NxD62ListMgr::gotD62List);
    QCOMPARE(cache->requestD62List(), 0);
    // The server's order 3, 9, 5 becomes falling ids. The list is already filled when the call
    // returns; the signal may come later.
    QCOMPARE(ids(), (QList<int>{9, 5, 3}));
    QCOMPARE(pauses.load(), 1);
    QCOMPARE(pausedMs.load(), 10);
    QTRY_COMPARE(got.count(), 1);
    NxD62 t;
    QVERIFY(cache->getD62(9, t));
    QCOMPARE(t.name, std::string("D62_9"));
    QCOMPARE(t.ip, std::string("10.0.0.9"));
    // findD62 hands its caller an object to delete, hence the unique_ptr. An unknown id such as 4
    // gives null.
    std::unique_ptr<NxD62> copy(cache->findD62(5));
    QVERIFY(copy);
    QCOMPARE(copy->work, std::string("1"));
    QCOMPARE(copy->ver, std::string("2"));
    QVERIFY(!cache->findD62(4));
}

void TestD62Cache::changeAndPushesMoveToEnd()
{
    SignalLog changed(cache, &NxD62ListMgr::d62Changed);
    // The server pushes the changed row, and the cache moves 5 from the middle of {9, 5, 3} to the
    // end. Terminal 4, unknown until its push, is added at the end too.
    QVERIFY(f->installation->setValue("d62", 5, "name", "Five again"));
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(ids(), (QList<int>{9, 3, 5}));
    f->sim.push(SimText::push("SqlConfig", "d62", "[{\"terminalId\":\"4\",\"name\":\"Four\"}]"));
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toInt(), 4);
    QCOMPARE(ids(), (QList<int>{9, 3, 5, 4}));
    SignalLog deleted(cache, &NxD62ListMgr::d62Deleted);
    f->sim.push(SimText::push("SqlConfig", "d62", "not json"));
    // Sent after the unreadable push, so once the removal has been seen the other has been read
    // too, and the count of 2 shows that it raised no signal.
    f->sim.push(SimText::remove("D62", 4));
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(ids(), (QList<int>{9, 3, 5}));

    // A change of our own moves the terminal to the end at once.
    NxD62 t;
    QVERIFY(cache->getD62(9, t));
    t.name = "Nine";
    // The server's push is kept back, so only the console's own change can show.
    f->sim.setHoldBroadcasts(true);
    QCOMPARE(cache->modD62(t), 0);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(2).at(0).toInt(), 9);
    QCOMPARE(ids(), (QList<int>{3, 5, 9}));
    QVERIFY(cache->getD62(9, t));
    QCOMPARE(t.name, std::string("Nine"));
    f->sim.setHoldBroadcasts(false);
    // The released push raises a second signal for the same change, but 9 is already last and the
    // order stays.
    QTRY_COMPARE(changed.count(), 4);
    QCOMPARE(changed.at(3).at(0).toInt(), 9);
    QCOMPARE(ids(), (QList<int>{3, 5, 9}));
    QCOMPARE(pausedMs.load(), 100);
    const auto posts = f->sim.received("POST", "ModTalkTerminal");
    QCOMPARE(int(posts.size()), 1);
    // Keys go out in alphabetical order, numbers as texts, with a closing line feed. The volumes
    // are 0 because the table rows give none.
    QCOMPARE(QByteArray::fromStdString(posts[0].body),
             QByteArray("{\"BellVol\":\"0\",\"BroVol\":\"0\",\"CallVol\":\"0\",\"CapVol\":\"0\",\"Id\":\"9\",\"Name\":\"Nine\"}\n"));
    QCOMPARE(f->installation->rowCopy("d62", 9)["name"].asString(), std::string("Nine"));
}

void TestD62Cache::refusedChange()
{
    NxD62 before;
    QVERIFY(cache->getD62(3, before));
    NxD62 t = before;
    t.name = ""; // the server refuses an empty name
    SignalLog changed(cache, &NxD62ListMgr::d62Changed);
    // 1 is the server's refusal, as against -1 for a call that sent nothing. Name and order must
    // be the same afterwards.
    QCOMPARE(cache->modD62(t), 1);
    NxD62 after;
    QVERIFY(cache->getD62(3, after));
    QCOMPARE(after.name, before.name);
    QCOMPARE(ids(), (QList<int>{3, 5, 9}));
    // Only this record counts: the server's push of the previous test's change may land now.
    int ownChanges = 0;
    for (const QList<QVariant> &args : changed.snapshot())
        ownChanges += args.at(0).toInt() == 3;
    QCOMPARE(ownChanges, 0);
}

void TestD62Cache::removal()
{
    SignalLog deleted(cache, &NxD62ListMgr::d62Deleted);
    NxD62 online;
    QVERIFY(cache->getD62(3, online));
    // Terminal 3 has status 1 and its removal is refused; terminal 9 has status 0 and can be
    // removed.
    QCOMPARE(cache->delD62(online), 1);
    QCOMPARE(ids(), (QList<int>{3, 5, 9}));
    NxD62 offline;
    QVERIFY(cache->getD62(9, offline));
    f->sim.setHoldBroadcasts(true);
    QCOMPARE(cache->delD62(offline), 0);
    QCOMPARE(ids(), (QList<int>{3, 5}));
    QCOMPARE(deleted.count(), 0); // the page removes its row itself
    // The server's DELETE notice then finds nothing to remove, so no signal either. A push
    // sent after it marks when the notice has been read.
    SignalLog changed(cache, &NxD62ListMgr::d62Changed);
    f->sim.setHoldBroadcasts(false);
    QVERIFY(f->installation->setValue("d62", 5, "name", "Five"));
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(ids(), (QList<int>{3, 5}));
}

void TestD62Cache::books()
{
    // Code 282 fills the call book, 287 the broadcast book and 285 the sound source book. The two
    // call rows point at dsk52 12 (type 2) and d62 5 (type 8).
    QCOMPARE(cache->requestD62SubList(requestParam(282, 3)), 0);
    QList<NxBookItem> call = cache->getCallBook();
    QCOMPARE(call.size(), 2);
    QCOMPARE(call[0].itemId, 12);
    QCOMPARE(call[0].itemType, 2);
    QCOMPARE(call[1].itemType, 8);
    QCOMPARE(call[1].orderId, 2);
    QCOMPARE(cache->requestD62SubList(requestParam(287, 3)), 0);
    QCOMPARE(cache->getBroadBook().size(), 1);
    QCOMPARE(cache->getBroadBook()[0].itemId, 6);
    // An empty book empties only itself.
    QCOMPARE(cache->requestD62SubList(requestParam(285, 3)), 0);
    QVERIFY(cache->getSoundSourceBook().isEmpty());
    QCOMPARE(cache->getCallBook().size(), 2);
    QCOMPARE(pauses.load(), 3);
    QCOMPARE(pausedMs.load(), 30);

    // The callable list joins terminals 3 and 5, left after removal(), with the dsk52 row 12,
    // whose empty name becomes DSK52_12.
    QCOMPARE(cache->requestD62SubList(requestParam(283, 0)), 0);
    const QList<NxD62> callable = cache->getAllCallD62List();
    QCOMPARE(callable.size(), 3);
    QCOMPARE(callable[0].terminalId, 3);
    QCOMPARE(callable[1].terminalId, 5);
    QCOMPARE(callable[2].name, std::string("DSK52_12"));

    // Codes of other lists send nothing.
    f->sim.clearReceived();
    for (int code : {278, 284, 286, 288, 266})
        QCOMPARE(cache->requestD62SubList(requestParam(code, 3)), -1);
    QVERIFY(f->sim.received("GET").empty());

    // Another terminal's book that gets no answer: failure, and terminal 3's
    // contacts are gone rather than shown for terminal 5.
    f->stopAnswering();
    f->expireWhileWaiting();
    QCOMPARE(cache->requestD62SubList(requestParam(282, 5)), 3);
    QVERIFY(f->answerAgain());
    QVERIFY(cache->getCallBook().isEmpty());
    QCOMPARE(cache->getBroadBook().size(), 1);
}

void TestD62Cache::bookCommits()
{
    // The call book is sent as names parted by spaces: DSK52_12 is read back as id 12 with type 2,
    // D62_3 as id 3 with type 8, in the order given. The other two books take bare ids, and an
    // empty text clears the broadcast book.
    QCOMPARE(cache->modD62Book(requestParam(284, 5, "DSK52_12 D62_3")), 0);
    QCOMPARE(pausedMs.load(), 100);
    QVERIFY(cache->getCallBook().isEmpty()); // the commit changes no book held
    QCOMPARE(cache->requestD62SubList(requestParam(282, 5)), 0);
    const QList<NxBookItem> call = cache->getCallBook();
    QCOMPARE(call.size(), 2);
    QCOMPARE(call[0].terminalId, 5);
    QCOMPARE(call[0].itemId, 12);
    QCOMPARE(call[0].itemType, 2);
    QCOMPARE(call[1].itemId, 3);
    QCOMPARE(call[1].itemType, 8);

    QCOMPARE(cache->modD62Book(requestParam(286, 5, "4 9")), 0);
    QCOMPARE(cache->requestD62SubList(requestParam(285, 5)), 0);
    QCOMPARE(cache->getSoundSourceBook().size(), 2);
    QCOMPARE(cache->getSoundSourceBook()[1].itemId, 9);
    QCOMPARE(cache->modD62Book(requestParam(288, 5, "")), 0);
    QCOMPARE(cache->requestD62SubList(requestParam(287, 5)), 0);
    QVERIFY(cache->getBroadBook().isEmpty());

    // An unknown contact and an unknown terminal both get 1; the reading code 282 gets -1.
    QCOMPARE(cache->modD62Book(requestParam(284, 5, "NOPE_1")), 1);
    QCOMPARE(cache->modD62Book(requestParam(286, 77, "1")), 1);
    QCOMPARE(cache->modD62Book(requestParam(282, 5, "1")), -1);
}

void TestD62Cache::detailQuery()
{
    QCOMPARE(cache->requestD62Detail(nullptr, 5), -1);
    QCOMPARE(cache->requestD62Detail(f->center.get(), 77), -1);
    const QList<int> before = ids();
    QCOMPARE(cache->requestD62Detail(f->center.get(), 5), 0);
    // One request after three calls: the null centre and the unknown terminal 77 sent nothing.
    QCOMPARE(int(f->sim.received("GET").size()), 1);
    QCOMPARE(ids(), before); // the answer adds no empty terminal
}

void TestD62Cache::emptyListAnswer()
{
    // An empty array is a valid answer: the cached terminals go and the signal is still raised.
    QVERIFY(f->installation->loadJson("{\"d62\": []}"));
    SignalLog got(cache, &NxD62ListMgr::gotD62List);
    QCOMPARE(cache->requestD62List(), 0);
    QVERIFY(ids().isEmpty());
    QTRY_COMPARE(got.count(), 1);
}

QTEST_GUILESS_MAIN(TestD62Cache)
#include "tst_d62cache.moc"
