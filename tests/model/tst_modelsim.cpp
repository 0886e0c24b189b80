/*
 * Runs the client's caches against a simulated server in the same process and checks both sides of
 * each operation. A test calls a cache, looks at the result code, then compares the cache's copy
 * with the server's table or with the requests the simulator recorded. Signals are collected in
 * SignalLog objects and waited for, because answers and pushes arrive through the event loop. The
 * connection, the login and the server's tables are set up once and shared, so the tests depend on
 * their order: later ones see the terminals and tasks that earlier ones changed or removed.
 */
#include "common/SignalLog.h"
#include "common/LinkFixture.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxInstall.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "model/services/NxTaskManage.h"
#include "sim/SimMessage.h"
#include "sim/SimInstallation.h"

#include <QSignalSpy>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <random>

// The caches against the simulated installation over loopback.
class TestModelSim : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, cleanup() after each test and
    // cleanupTestCase() once at the end. The tests run in the order in which they are declared
    // here.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void playTermList();
    void playTermChanges();
    void playTermRefusals();
    void playTermRemoval();
    void serverSideEdit();
    void taskListAndChanges();
    void taskDelete();
    void xmlTaskManagersTakeTheirDeleteNotices();
    void playTermPushOutOfIdOrder_data();
    void playTermPushOutOfIdOrder();

private:
    std::unique_ptr<LinkFixture> m_link;
    std::shared_ptr<SimInstallation> m_installation;
};

void TestModelSim::initTestCase()
{
    // The handler, the managers and the view centre are in place before the login, so whatever the
    // login sets going finds them. The installation is shared with the simulator, which lets the
    // tests read and edit its tables directly.
    m_link.reset(new LinkFixture);
    m_installation = std::make_shared<SimInstallation>();
    m_link->sim.addHandler(m_installation);
    nxInstallManagers(m_link->center.get());
    NxViewCtrCenter::create(m_link->center.get());
    // If the login fails here, Qt Test runs none of the tests, which would only time out without a
    // connection.
    QVERIFY(m_link->loginOnline());
}

// A failed check must not leave the server's notices held for the next test.
void TestModelSim::cleanup()
{
    m_link->sim.setHoldBroadcasts(false);
}

void TestModelSim::cleanupTestCase()
{
    m_link.reset();
}

void TestModelSim::playTermList()
{
    NxPlayTermListMgr *cache = NxPlayTermListMgr::instance();
    SignalLog lists(cache, &NxPlayTermListMgr::gotPlayTermList);
    QCOMPARE(cache->requestPlayTermList(), 0);
    // A result of 0 from the request does not mean that the notice has been delivered; that takes
    // a turn of the event loop, so the count is polled.
    QTRY_COMPARE(lists.count(), 1);
    const QList<NxTerminal> terms = cache->listCopy();
    QCOMPARE(terms.size(), m_installation->rowsCopy("ipamp").size() + 0);
    // Strictly ascending, so this rules out duplicate ids as well as a wrong order.
    for (int i = 1; i < terms.size(); ++i)
        QVERIFY(terms[i - 1].terminalId < terms[i].terminalId);
    NxTerminal nameless;
    // This terminal has no name in the table; the cache shows its id as text instead.
    QVERIFY(cache->getPlayTerm(1010, nameless));
    QCOMPARE(nameless.name, std::string("1010"));

    const std::vector<SimRequest> sent = m_link->sim.received("GET", "SqlConfig");
    QCOMPARE(sent.back().packetSubtype(), std::string("TerminalList"));
    QCOMPARE(sent.back().body, std::string("select * from ipamp"));
    QCOMPARE(cache->requestPlayTermList(), 0);
    const std::vector<SimRequest> again = m_link->sim.received("GET", "SqlConfig");
    // The first list is a copy made before the second request, so its last entry still is the
    // earlier one. The two must not share a sequence number, by which answers are told apart.
    QVERIFY(again.back().cseq() != sent.back().cseq());
    // Waits for the second notice too, so that it is not still under way when the next test starts
    // counting.
    QTRY_COMPARE(lists.count(), 2);
}

void TestModelSim::playTermChanges()
{
    NxPlayTermListMgr *cache = NxPlayTermListMgr::instance();
    NxManageCenter *centre = NxViewCtrCenter::instance()->manageCenter();
    SignalLog changed(cache, &NxPlayTermListMgr::playTermChanged);

    NxTerminal t;
    QVERIFY(cache->getPlayTerm(1001, t));
    t.broVol = 77;
    t.name = "Main hall";
    // Each change's push from the server is kept back until the console's own change has been
    // looked at, then released and waited for.
    m_link->sim.setHoldBroadcasts(true);
    // The call returns after the server has answered: its table has the new name at once, with no
    // waiting. The cache is updated from the same answer, before any push.
    QCOMPARE(cache->setPlayTermVolume(t), 0);
    QCOMPARE(QString::fromStdString(SimInstallation::text(m_installation->rowCopy("ipamp", 1001), "name")),
             QString("Main hall"));
    NxTerminal back;
    QVERIFY(cache->getPlayTerm(1001, back));
    QCOMPARE(back.broVol, 77);
    QCOMPARE(back.name, std::string("Main hall"));
    QCOMPARE(changed.count(), 0); // the page updates its own row
    m_link->sim.setHoldBroadcasts(false);
    // The released push brings the values the cache already has and is still announced, exactly
    // once.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toInt(), 1001);
    QVERIFY(cache->getPlayTerm(1001, back));
    QCOMPARE(back.broVol, 77);

    // The "Terminal" change survives the push that follows it.
    t.defaultVolume = 35;
    // These members travel with the other kind of change. They are checked twice, before and after
    // the push, because a push that replaced the whole record would lose them.
    t.defaultPower = true;
    t.defaultFlag = true;
    t.tcpTransport = 1;
    changed.clear();
    m_link->sim.setHoldBroadcasts(true);
    QCOMPARE(cache->modPlayTerm(centre, &t), 0);
    QVERIFY(cache->getPlayTerm(1001, back));
    QCOMPARE(back.defaultVolume, 35);
    QVERIFY(back.defaultPower && back.defaultFlag);
    QCOMPARE(back.tcpTransport, 1);
    QCOMPARE(changed.count(), 0);
    m_link->sim.setHoldBroadcasts(false);
    QTRY_COMPARE(changed.count(), 1);
    QVERIFY(cache->getPlayTerm(1001, back));
    QCOMPARE(back.defaultVolume, 35);
    QVERIFY(back.defaultPower && back.defaultFlag);
    QCOMPARE(back.tcpTransport, 1);

    changed.clear();
    m_link->sim.setHoldBroadcasts(true);
    // The final argument sets the state: with 0 the power is off in both the cache and the table,
    // although the text says "on". It must still be off after the push.
    QCOMPARE(cache->setAmpPower(centre, 1001, "on", 0), 0);
    QVERIFY(cache->getPlayTerm(1001, back));
    QVERIFY(!back.power);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(SimInstallation::text(m_installation->rowCopy("ipamp", 1001), "power"), std::string("0"));
    m_link->sim.setHoldBroadcasts(false);
    QTRY_COMPARE(changed.count(), 1);
    QVERIFY(cache->getPlayTerm(1001, back));
    QVERIFY(!back.power);

    QCOMPARE(cache->speakerCheck(centre, &t), 0);
    t.warnTempThreshold = 72;
    t.fanTempThreshold = 50;
    t.maxVolume = 90;
    QCOMPARE(cache->setAmpConfig(centre, &t), 0);
    // Takes the latest SET request, so it has to be read directly after the configuration call.
    const std::vector<SimRequest> sets = m_link->sim.received("SET");
    QVERIFY(!sets.empty());
    QCOMPARE(sets.back().header("Command"), std::string("PlayTermConfig"));
    QCOMPARE(sets.back().intHeader("MaxVol"), 90);
    QCOMPARE(SimInstallation::text(m_installation->rowCopy("ipamp", 1001), "warnTemp"), std::string("72"));
}

void TestModelSim::playTermRefusals()
{
    NxPlayTermListMgr *cache = NxPlayTermListMgr::instance();
    NxManageCenter *centre = NxViewCtrCenter::instance()->manageCenter();
    NxTerminal ghost;
    ghost.terminalId = 999;
    ghost.name = "ghost";
    const int before = cache->count();
    // Terminal 999 is not held, and each kind of change gives 1. The unchanged count shows that a
    // refused change does not create an entry.
    QCOMPARE(cache->setPlayTermVolume(ghost), 1);
    QCOMPARE(cache->modPlayTerm(centre, &ghost), 1);
    QCOMPARE(cache->setAmpPower(centre, 999, "on", 1), 1);
    QCOMPARE(cache->count(), before);
    NxTerminal none;
    QVERIFY(!cache->getPlayTerm(999, none));

    // A refused change of a held terminal (gone on the server) leaves it as it was.
    NxTerminal held;
    QVERIFY(cache->getPlayTerm(1002, held));
    // Kept so that the row can be put back as it was at the end of the test.
    const Json::Value row = m_installation->rowCopy("ipamp", 1002);
    {
        // The table is edited behind the server's back, so its lock is needed. The inner block
        // releases it before the requests below, whose handling needs the table too. The cache
        // hears nothing of this and goes on holding 1002.
        std::lock_guard<std::recursive_mutex> lock(m_installation->lock());
        m_installation->table("ipamp")->remove(1002);
    }
    NxTerminal edited = held;
    edited.name = "never stored";
    edited.defaultVolume = 12;
    QCOMPARE(cache->setPlayTermVolume(edited), 1);
    QCOMPARE(cache->modPlayTerm(centre, &edited), 1);
    // Asks for the opposite of the current state; asking for the same one could not show whether a
    // refused change was stored.
    QCOMPARE(cache->setAmpPower(centre, 1002, "on", !held.power), 1);
    NxTerminal after;
    QVERIFY(cache->getPlayTerm(1002, after));
    QCOMPARE(after.name, held.name);
    QCOMPARE(after.defaultVolume, held.defaultVolume);
    QCOMPARE(after.power, held.power);
    {
        std::lock_guard<std::recursive_mutex> lock(m_installation->lock());
        // Without this, the next full read of the list would drop 1002 from the cache.
        m_installation->table("ipamp")->insert(row);
    }
}

void TestModelSim::playTermRemoval()
{
    NxPlayTermListMgr *cache = NxPlayTermListMgr::instance();
    SignalLog refused(cache, &NxPlayTermListMgr::delTermError);
    SignalLog deleted(cache, &NxPlayTermListMgr::playTermDeleted);

    NxTerminal online;
    QVERIFY(cache->getPlayTerm(1001, online));
    QVERIFY(online.status != 0);
    // An online terminal may not be removed. The refusal comes both as the result 1 and as a
    // signal, the reason can be read from the cache, and the terminal stays held.
    QCOMPARE(cache->delPlayTerm(online), 1);
    QTRY_COMPARE(refused.count(), 1);
    QVERIFY(cache->lastErrorText().find("online") != std::string::npos);
    QVERIFY(cache->getPlayTerm(1001, online));

    NxTerminal offline;
    QVERIFY(cache->getPlayTerm(1004, offline));
    QCOMPARE(offline.status, 0);
    // With status 0 the removal goes through, and the terminal is gone from the cache as soon as
    // the call returns.
    QCOMPARE(cache->delPlayTerm(offline), 0);
    QVERIFY(!cache->getPlayTerm(1004, offline));
    QVERIFY(m_installation->rowCopy("ipamp", 1004).isNull());
    const std::vector<SimRequest> removes = m_link->sim.received("POST", "RemoveDevice");
    QCOMPARE(removes.back().body, std::string("{\"Id\":\"1004\",\"Type\":\"IP\"}\n"));

    // A removal elsewhere reaches the cache as a DELETE notice.
    // (The notice of our own removal may arrive before the answer is applied, so
    // 1004 may be announced too.)
    m_link->sim.push(SimText::remove("01", 1008));
    QTRY_VERIFY(!deleted.isEmpty() && deleted.last().at(0).toInt() == 1008);
    NxTerminal gone;
    QVERIFY(!cache->getPlayTerm(1008, gone));
    // Still the one refusal from the online terminal: neither removal after it raised an error.
    QCOMPARE(refused.count(), 1);
}

void TestModelSim::serverSideEdit()
{
    NxPlayTermListMgr *cache = NxPlayTermListMgr::instance();
    SignalLog changed(cache, &NxPlayTermListMgr::playTermChanged);
    // An edit in the server's table is pushed to the client by itself; the test sends no request.
    QVERIFY(m_installation->setValue("ipamp", 1005, "status", "0"));
    QTRY_COMPARE(changed.count(), 1);
    NxTerminal t;
    QVERIFY(cache->getPlayTerm(1005, t));
    QCOMPARE(t.status, 0);
}

void TestModelSim::taskListAndChanges()
{
    NxSsTaskDataMgr *cache = NxSsTaskDataMgr::instance();
    // No request is made here: the tasks are already on their way or held by now, so the test only
    // waits until the twelve are there.
    QTRY_COMPARE(cache->getTaskList().size(), 12);
    const QList<NxSsTask> tasks = cache->getTaskList();
    QCOMPARE(tasks.first().id, 1);
    QCOMPARE(tasks.at(6).execTimes.size(), size_t(3));

    SignalLog changed(cache, &NxSsTaskDataMgr::taskChanged);
    NxSsTask added;
    added.name = "Added";
    added.terminalIdText = "1001 1002";
    added.executeTime = "Noon#$%43200";
    QCOMPARE(cache->commitTask(&added, NxSsTask::OpAdd), 0);
    QTRY_COMPARE(changed.count(), 1);
    // The new task was committed without an id. The server gave it the next one after its twelve,
    // 13, and the cache learnt it from there.
    QCOMPARE(changed.at(0).at(0).toInt(), 13);
    QCOMPARE(cache->getTaskList().last().name, std::string("Added"));
    // The cache holds the terminals as numbers, split from the space-separated text that was
    // committed.
    QCOMPARE(cache->getTaskList().last().terminalIds, (std::vector<int>{1001, 1002}));

    NxSsTask third;
    QVERIFY(cache->findTask(3, third));
    third.name = "Changed";
    third.volume = 45;
    QCOMPARE(cache->commitTask(&third, NxSsTask::OpMod), 0);
    QTRY_COMPARE(changed.count(), 2);
    // A changed task keeps its place in the list; it is not removed and appended at the end.
    QCOMPARE(cache->getTaskList().at(2).name, std::string("Changed")); // in place
    QCOMPARE(cache->getTaskList().at(2).volume, 45);

    QCOMPARE(cache->commitTask(&third, NxSsTask::OpStart), 0);
    QTRY_COMPARE(changed.count(), 3);
    // Fetched again because the local task is a copy, which a start does not update.
    QVERIFY(cache->findTask(3, third));
    QCOMPARE(third.state, 1);
    const std::vector<SimRequest> switches = m_link->sim.received("POST", "SoundSourceSwitch");
    QCOMPARE(switches.back().body, std::string("{\"Action\":\"Start\",\"Id\":\"3\"}\n"));

    NxSsTask ghost;
    ghost.id = 500;
    // The two failures differ: 1 when a valid operation is refused, as for the unknown task 500,
    // and -1 for an operation number that does not exist.
    QCOMPARE(cache->commitTask(&ghost, NxSsTask::OpMod), 1); // the real result
    QCOMPARE(cache->commitTask(&ghost, 7), -1);
}

void TestModelSim::taskDelete()
{
    NxSsTaskDataMgr *cache = NxSsTaskDataMgr::instance();
    SignalLog deleted(cache, &NxSsTaskDataMgr::taskDeleted);
    SignalLog failed(cache, &NxSsTaskDataMgr::taskDeleteFailed);
    NxSsTask task;
    QVERIFY(cache->findTask(5, task));
    // After the commit the task must be gone from both sides, and its id is announced once.
    QCOMPARE(cache->commitTask(&task, NxSsTask::OpDel), 0);
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), 5);
    QVERIFY(!cache->findTask(5, task));
    QVERIFY(m_installation->rowCopy("soundsource", 5).isNull());

    // Gone on the server but still held: the refusal keeps it and says why.
    NxSsTask held;
    QVERIFY(cache->findTask(6, held));
    {
        std::lock_guard<std::recursive_mutex> lock(m_installation->lock());
        // Taken out of the table directly, so the cache still holds task 6 and its deletion is
        // refused by the server, not by the client.
        m_installation->table("soundsource")->remove(6);
    }
    QCOMPARE(cache->commitTask(&held, NxSsTask::OpDel), 1);
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains("does not exist"));
    QVERIFY(cache->findTask(6, held));
    // Still only task 5: a refused deletion raises the failure signal and not the one for deleted
    // tasks.
    QCOMPARE(deleted.count(), 1);
}

// The installed XML task managers see the DELETE notices of their own type name only.
void TestModelSim::xmlTaskManagersTakeTheirDeleteNotices()
{
    NxManageCenter *centre = m_link->center.get();
    NxPlayTaskManage *play = centre->findManager<NxPlayTaskManage>();
    NxPlanManage *plan = centre->findManager<NxPlanManage>();
    QVERIFY(play && plan && play != plan);
    // Different pointers alone do not tell which kind each is. The cast rules out that the lookup
    // for the play-task manager returned a plan manager.
    QVERIFY(!dynamic_cast<NxPlanManage *>(play));
    std::atomic<int> playDeleted{0}, planDeleted{0}, playCalls{0}, planCalls{0};
    // The id is stored before the counter goes up, so once the counters have been seen the ids are
    // valid. They are atomic because the callbacks may run while the test is polling.
    play->setDeleteCallback([&](int id) { playDeleted = id; ++playCalls; });
    plan->setDeleteCallback([&](int id) { planDeleted = id; ++planCalls; });
    m_link->sim.push(SimText::remove("Task", 31));
    m_link->sim.push(SimText::remove("PlanTask", 32));
    QTRY_COMPARE(playCalls.load() + planCalls.load(), 2);
    QCOMPARE(playDeleted.load(), 31);
    QCOMPARE(planDeleted.load(), 32);
    // The wait was for the sum, which two calls to the same manager would satisfy too; one call
    // each shows that the notices were kept apart.
    QCOMPARE(playCalls.load(), 1);
    QCOMPARE(planCalls.load(), 1);
    // The callbacks refer to local variables of this test, so they are replaced before those go
    // out of scope; the managers live on.
    play->setDeleteCallback([](int) {});
    plan->setDeleteCallback([](int) {});
}


void TestModelSim::playTermPushOutOfIdOrder_data()
{
    // The word chooses the shape of the push in the test. The last row combines shuffling with a
    // second set of rows for the same ids.
    QTest::addColumn<QString>("order");
    QTest::newRow("descending") << "descending";
    QTest::newRow("shuffled") << "shuffled";
    QTest::newRow("each id twice") << "repeated";
}

// One push from the server of new terminals whose ids run before and after the held ones, in
// any order and with repeats: each is held once, in id order, with its last row's values, and
// the new terminals are announced by a list notice or two, not one each.
void TestModelSim::playTermPushOutOfIdOrder()
{
    QFETCH(QString, order);
    NxPlayTermListMgr *cache = NxPlayTermListMgr::instance();
    SignalLog lists(cache, &NxPlayTermListMgr::gotPlayTermList);
    QCOMPARE(cache->requestPlayTermList(), 0);
    QTRY_COMPARE(lists.count(), 1);
    const int held = cache->count();
    // The list is read again at the end: the server's table never held the pushed terminals.
    const auto reread = qScopeGuard([cache, held] {
        // Runs on every way out, including a failed check, so the pushed terminals do not stay in
        // the shared cache. Waiting for the old count makes sure that the read has been applied.
        cache->requestPlayTermList();
        QTRY_COMPARE(cache->count(), held);
    });
    const int added = 3000;
    std::vector<int> ids;
    // Half of the new ids are negative, -1 down to -1500, and half are high, 299999 down to
    // 298500. The terminals already held lie between them, so the new ones have to be merged in on
    // both sides.
    for (int i = 1; i <= added / 2; ++i)
        ids.push_back(-i);
    for (int i = 0; i < added / 2; ++i)
        ids.push_back(299999 - i);
    // The generator has a fixed seed, so that a failure can be repeated with the same order.
    if (order != "descending")
        std::shuffle(ids.begin(), ids.end(), std::mt19937(3));
    Json::Value rows(Json::arrayValue);
    const auto row = [](int id, const std::string &name) {
        Json::Value r(Json::objectValue);
        r["terminalId"] = std::to_string(id);
        r["name"] = name;
        // Keeps the volume between 0 and 89 for negative ids too, as the remainder takes the sign
        // of the id: for -1 it is -1, then 89 after adding 90, and the second remainder leaves 89.
        r["broVol"] = std::to_string((id % 90 + 90) % 90);
        return r;
    };
    for (int id : ids)
        rows.append(row(id, order == "repeated" ? "first" : "T" + std::to_string(id)));
    if (order == "repeated") {
        // The second set comes in the opposite order, so the repeats are scattered. Its names
        // differ from "first", which shows whether the later row has won.
        std::reverse(ids.begin(), ids.end());
        for (int id : ids)
            rows.append(row(id, "T" + std::to_string(id)));
        // Must be registered before the push. It accepts the warning about 3000 repeated rows and
        // also demands it: the test fails if the message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QString("^SqlConfig_ipamp: %1 rows repeat an id").arg(added)));
    }
    SignalLog changed(cache, &NxPlayTermListMgr::playTermChanged);
    // The notices of the reads before (this row's and the last row's read again) were posted
    // before their requests returned: delivered now, so that only the push's are counted.
    QCoreApplication::processEvents();
    lists.clear();
    m_link->sim.push(SimText::push("SqlConfig", "ipamp", SimInstallation::rowsText(rows)));
    // The exact sum shows that repeated ids were held once and that no terminal held before was
    // lost.
    QTRY_COMPARE(cache->count(), held + added);
    QTRY_VERIFY(!lists.isEmpty());
    // Delivers notices that are still queued, so that one notice per terminal could not slip past
    // the limit below.
    QCoreApplication::processEvents();
    QVERIFY2(lists.count() <= 2, qPrintable(QString("%1 list notices").arg(lists.count())));
    // New terminals are announced through the list only; the signal for a changed terminal is kept
    // for ones already held.
    QCOMPARE(changed.count(), 0);
    const QList<NxTerminal> list = cache->listCopy();
    for (int i = 1; i < list.size(); ++i)
        QVERIFY2(list[i - 1].terminalId < list[i].terminalId, qPrintable(QString::number(list[i].terminalId)));
    for (int id : ids) {
        NxTerminal t;
        // Looks each terminal up by id after the order has been checked, so a lookup that relies
        // on sorted ids is tested at both ends of the list.
        QVERIFY2(cache->getPlayTerm(id, t), qPrintable(QString::number(id)));
        QCOMPARE(t.name, "T" + std::to_string(id));
        QCOMPARE(t.broVol, (id % 90 + 90) % 90);
    }
}

QTEST_GUILESS_MAIN(TestModelSim)
#include "tst_modelsim.moc"
