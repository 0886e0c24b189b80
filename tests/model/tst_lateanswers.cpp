#include "../common/SimInstallFixture.h"

#include "core/NxRequestParam.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxD62Manage.h"
#include "model/devices/NxListCache.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicManage.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/services/NxLogManage.h"
#include "model/services/NxSchemeListMgr.h"
#include "model/services/NxServiceLogMgr.h"
#include "model/services/NxSsTaskDataMgr.h"

#include "common/SignalLog.h"

#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <functional>

// An answer that comes after its request's wait ran out acts as a prompt one does, and when a
// second request of the same kind for another record has been built since, on its own
// request's record only. Each row starts from the demo installation, read afresh.
class TestLateAnswers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lateAnswerActsOnItsOwnRecord_data();
    void lateAnswerActsOnItsOwnRecord();
    void olderListAfterNewer_data();
    void olderListAfterNewer();

private:
    // Waits until no late entry is left, then sends one more request: the server answers in
    // order, so once its answer is in, the late one has been dispatched too.
    void waitForLateAnswer();

    SimInstallFixture fx;
};

void TestLateAnswers::initTestCase()
{
    QVERIFY2(fx.start(), "the console did not log in to the simulated installation");
    // The task, region and call-group lists are asked at their caches' first use: that ask
    // must not take a hold a row sets for its own.
    NxSsTaskDataMgr *tasks = NxSsTaskDataMgr::instance();
    QTRY_VERIFY_WITH_TIMEOUT(tasks->count() >= 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(NxRegionListMgr::instance()->hasList(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(NxMicGroupListMgr::instance()->hasList(), 10000);
}

void TestLateAnswers::init()
{
    fx.clearFaults();
    // The demo installation, and the console's lists read from it: what a row before changed
    // is gone on both sides.
    fx.installation->loadDemo();
    QCOMPARE(NxSchemeListMgr::instance()->requestSchemeList(0), 0);
    QCOMPARE(NxMicListMgr::instance()->requestMicList(), 0);
    QCOMPARE(NxD62ListMgr::instance()->requestD62List(), 0);
    QCOMPARE(NxSsTaskDataMgr::instance()->requestTaskList(), 0);
}

void TestLateAnswers::cleanup()
{
    for (const char *name : {"TimerPlan", "MicCallList", "SoundSource", "SqlLog", "D62CallList"})
        fx.sim.holdAnswer(name, 0, 0);
    // What a failed row still holds reaches the console now, not in a later row.
    fx.sim.releaseHeld();
    fx.sim.setHoldBroadcasts(false);
    fx.clearFaults();
    QTRY_COMPARE_WITH_TIMEOUT(fx.center->lateCount(), 0, 15000);
    QCOMPARE(centerGetSystemTime(fx.center), 0);
}

void TestLateAnswers::waitForLateAnswer()
{
    // Each held answer was asked for by a request whose wait has run out: they come now.
    fx.sim.releaseHeld();
    QTRY_COMPARE_WITH_TIMEOUT(fx.center->lateCount(), 0, 15000);
    QCOMPARE(centerGetSystemTime(fx.center), 0);
}

using Hazard = std::function<void(SimInstallFixture &, const std::function<void()> &)>;
Q_DECLARE_METATYPE(Hazard)

void TestLateAnswers::lateAnswerActsOnItsOwnRecord_data()
{
    QTest::addColumn<Hazard>("hazard");

    // Scheme A's delete answers late, its DELETE notice held back; scheme B's delete, built
    // meanwhile, is refused: A's late answer removes A, B stays.
    QTest::newRow("scheme delete") << Hazard([](SimInstallFixture &f, const std::function<void()> &waitLate) {
        NxSchemeListMgr *cache = NxSchemeListMgr::instance();
        NxScheme a;
        a.name = "Late A";
        NxScheme b;
        b.name = "Late B";
        QCOMPARE(cache->addScheme(a, 0), 0);
        QCOMPARE(cache->addScheme(b, 0), 0);
        QVERIFY(a.id > 1 && b.id > 1 && a.id != b.id);
        f.sim.setHoldBroadcasts(true);
        f.sim.holdAnswer("TimerPlan", 600000);
        QCOMPARE(cache->delScheme(a, 0), 3);
        NxScheme out;
        QVERIFY2(cache->findScheme(a.id, 0, out), "scheme A left the cache before its answer came");
        f.refuse("TimerPlan");
        QCOMPARE(cache->delScheme(b, 0), 1);
        f.clearFaults();
        waitLate();
        QVERIFY2(!cache->findScheme(a.id, 0, out), "the late answer of A's delete did not remove scheme A");
        QVERIFY2(cache->findScheme(b.id, 0, out), "the late answer of A's delete removed scheme B");
        QCOMPARE(out.name, std::string("Late B"));
    });

    // Microphone 1601's call book asked once and answered late fills the book; asked again
    // and answered late after 1602's has been asked for and read, it leaves 1602's rows.
    QTest::newRow("microphone call book") << Hazard([](SimInstallFixture &f, const std::function<void()> &waitLate) {
        NxMicListMgr *cache = NxMicListMgr::instance();
        NxRequestParam param;
        param.code = NxMicCode::CallBook;
        param.id = 1602;
        QCOMPARE(cache->requestMicSubList(param), 0);
        QCOMPARE(cache->getCallBook().size(), 1);
        param.id = 1601;
        f.sim.holdAnswer("MicCallList", 600000);
        QCOMPARE(cache->requestMicSubList(param), 3);
        // Emptied for the ask: 1602's rows are no answer for 1601.
        QCOMPARE(cache->getCallBook().size(), 0);
        waitLate();
        // (owner, contact) of each row.
        QList<QPair<int, int>> rows;
        for (const NxBookItem &item : cache->getCallBook())
            rows << qMakePair(item.terminalId, item.itemId);
        QCOMPARE(rows, (QList<QPair<int, int>>{{1601, 1602}, {1601, 1603}, {1601, 1604}}));

        f.sim.holdAnswer("MicCallList", 600000);
        QCOMPARE(cache->requestMicSubList(param), 3);
        param.id = 1602;
        QCOMPARE(cache->requestMicSubList(param), 0);
        QCOMPARE(cache->getCallBook().size(), 1);
        waitLate();
        const QList<NxBookItem> book = cache->getCallBook();
        QCOMPARE(book.size(), 1);
        QCOMPARE(book.at(0).terminalId, 1602);
        QCOMPARE(book.at(0).itemId, 1601);
    });

    // Phone 1401's call book (four contacts) asked once and answered late fills the book;
    // asked again and answered late after the empty book of phone 1403 has been read, it
    // leaves the book empty.
    QTest::newRow("mobile call book") << Hazard([](SimInstallFixture &f, const std::function<void()> &waitLate) {
        NxD62ListMgr *cache = NxD62ListMgr::instance();
        NxRequestParam param;
        param.code = NxD62Code::CallBook;
        param.id = 1403;
        QCOMPARE(cache->requestD62SubList(param), 0);
        QCOMPARE(cache->getCallBook().size(), 0);
        param.id = 1401;
        f.sim.holdAnswer("D62CallList", 600000);
        QCOMPARE(cache->requestD62SubList(param), 3);
        QCOMPARE(cache->getCallBook().size(), 0);
        waitLate();
        QCOMPARE(cache->getCallBook().size(), 4);
        QCOMPARE(cache->getCallBook().at(0).terminalId, 1401);

        f.sim.holdAnswer("D62CallList", 600000);
        QCOMPARE(cache->requestD62SubList(param), 3);
        param.id = 1403;
        QCOMPARE(cache->requestD62SubList(param), 0);
        QCOMPARE(cache->getCallBook().size(), 0);
        waitLate();
        QCOMPARE(cache->getCallBook().size(), 0);
    });

    // Task A's and task B's deletes both answer late, B's a refusal, and the server's DELETE
    // notice of A is held back: only A's own late answer can remove A, and it removes A alone.
    QTest::newRow("sound-source task delete") << Hazard([](SimInstallFixture &f, const std::function<void()> &waitLate) {
        NxSsTaskDataMgr *cache = NxSsTaskDataMgr::instance();
        const QList<NxSsTask> tasks = cache->getTaskList();
        QVERIFY(tasks.size() >= 2);
        const NxSsTask a = tasks.at(0);
        const NxSsTask b = tasks.at(1);
        SignalLog deleted(cache, &NxSsTaskDataMgr::taskDeleted);
        f.sim.setHoldBroadcasts(true);
        const auto release = qScopeGuard([&f] { f.sim.setHoldBroadcasts(false); });
        f.sim.holdAnswer("SoundSource", 600000, 2);
        QCOMPARE(cache->commitTask(&a, NxSsTask::OpDel), 3);
        f.refuse("SoundSource");
        QCOMPARE(cache->commitTask(&b, NxSsTask::OpDel), 3);
        f.clearFaults();
        waitLate();
        NxSsTask out;
        QVERIFY2(cache->findTask(b.id, out), "task B left the cache");
        QVERIFY2(!cache->findTask(a.id, out), "the late answer of A's delete did not remove task A");
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.at(0).at(0).toInt(), a.id);
    });

    // A change of task A and a start of task B, both refused late: each refusal names its own
    // operation and task, under the CSeq of its own request; the server's text comes with it.
    QTest::newRow("sound-source task change and start") << Hazard([](SimInstallFixture &f, const std::function<void()> &waitLate) {
        NxSsTaskDataMgr *cache = NxSsTaskDataMgr::instance();
        NxSsTask a;
        NxSsTask b;
        QVERIFY(cache->findTask(3, a) && cache->findTask(5, b));
        QCOMPARE(b.state, 2);
        // Task 99 does not exist: the server refuses its change with its own text.
        a.id = 99;
        a.name = "Renamed A";
        SignalLog refused(cache, &NxSsTaskDataMgr::taskRefusedLate);
        f.sim.holdAnswer("SoundSource", 600000);
        int changed = -1;
        QCOMPARE(cache->commitTask(&a, NxSsTask::OpMod, &changed), 3);
        f.refuse("SoundSourceSwitch");
        f.sim.holdAnswer("SoundSourceSwitch", 600000);
        int started = -1;
        QCOMPARE(cache->commitTask(&b, NxSsTask::OpStart, &started), 3);
        f.clearFaults();
        waitLate();
        QTRY_COMPARE(refused.count(), 2);
        QList<QVariantList> rows;
        for (const QList<QVariant> &r : refused.snapshot())
            rows << r;
        std::sort(rows.begin(), rows.end(), [](const QVariantList &x, const QVariantList &y) { return x.at(0).toInt() < y.at(0).toInt(); });
        QCOMPARE(rows.at(0), (QVariantList{NxSsTask::OpMod, 99, "Renamed A", "Task 99 does not exist", changed}));
        QCOMPARE(rows.at(1), (QVariantList{NxSsTask::OpStart, 5, "Fire evacuation", "", started}));
    });

    // The first page of the user log (ids 3000 down) asked once and answered late is the page
    // shown; asked again and answered late after the second page (2900 down) was asked for and
    // shown, the list keeps the second page and is not announced again.
    QTest::newRow("user log page") << Hazard([](SimInstallFixture &f, const std::function<void()> &waitLate) {
        NxServiceLogMgr *cache = NxServiceLogMgr::instance();
        SignalLog pages(cache, &NxServiceLogMgr::gotUserLogList);
        f.sim.holdAnswer("SqlLog", 600000);
        QCOMPARE(cache->requestLog(NxLogKind::UserPage, 0), 3);
        waitLate();
        QTRY_COMPARE(pages.count(), 1);
        std::vector<NxLogRecord> shown = cache->getUserLogList();
        QCOMPARE(int(shown.size()), 100);
        QCOMPARE(shown.front().id, 3000);

        f.sim.holdAnswer("SqlLog", 600000);
        QCOMPARE(cache->requestLog(NxLogKind::UserPage, 0), 3);
        QCOMPARE(cache->requestLog(NxLogKind::UserPage, 100), 0);
        QTRY_COMPARE(pages.count(), 2);
        waitLate();
        QCOMPARE(pages.count(), 2);
        shown = cache->getUserLogList();
        QCOMPARE(int(shown.size()), 100);
        QCOMPARE(shown.front().id, 2900);
    });
}

void TestLateAnswers::lateAnswerActsOnItsOwnRecord()
{
    QFETCH(Hazard, hazard);
    hazard(fx, [this] { waitForLateAnswer(); });
}

using Ask = std::function<int()>;
using NameOf = std::function<std::string(int id)>;
Q_DECLARE_METATYPE(Ask)
Q_DECLARE_METATYPE(NameOf)

void TestLateAnswers::olderListAfterNewer_data()
{
    QTest::addColumn<QString>("list"); // the Packet-Subtype of its ask
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("id");
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<NameOf>("cached");
    QTest::newRow("play terminals") << "TerminalList" << "ipamp" << 1101
        << Ask([] { return NxPlayTermListMgr::instance()->requestPlayTermList(); })
        << NameOf([](int id) { NxTerminal t; NxPlayTermListMgr::instance()->getPlayTerm(id, t); return t.name; });
    QTest::newRow("server microphones") << "MicList" << "dsk61" << 1601
        << Ask([] { return NxMicListMgr::instance()->requestMicList(); })
        << NameOf([](int id) { NxMic m; NxMicListMgr::instance()->getMic(id, m); return m.name; });
    QTest::newRow("mobile terminals") << "D62List" << "d62" << 1401
        << Ask([] { return NxD62ListMgr::instance()->requestD62List(); })
        << NameOf([](int id) { NxD62 d; NxD62ListMgr::instance()->getD62(id, d); return d.name; });
    QTest::newRow("regions") << "RegionList" << "region" << 1
        << Ask([] { return NxRegionListMgr::instance()->requestRegionList(); })
        << NameOf([](int id) { NxRegion r; NxRegionListMgr::instance()->getRegion(id, r); return r.name; });
    QTest::newRow("call groups") << "MicGroupList" << "callservergroup" << 1
        << Ask([] { return NxMicGroupListMgr::instance()->requestGroupList(); })
        << NameOf([](int id) { NxMicGroup g; NxMicGroupListMgr::instance()->getGroup(id, g); return g.name; });
    QTest::newRow("sound-source tasks") << "SoundSourceList" << "soundsource" << 1
        << Ask([] { return NxSsTaskDataMgr::instance()->requestTaskList(); })
        << NameOf([](int id) { NxSsTask t; NxSsTaskDataMgr::instance()->findTask(id, t); return t.name; });
    QTest::newRow("schemes") << "schemelist" << "timerplan" << 3
        << Ask([] { return NxSchemeListMgr::instance()->requestSchemeList(0); })
        << NameOf([](int id) { NxScheme s; NxSchemeListMgr::instance()->findScheme(id, 0, s); return s.name; });
}

// A list asked twice, the record renamed on the server in between, both answers late and the
// newer one first: the cache keeps what the newer one brought.
void TestLateAnswers::olderListAfterNewer()
{
    QFETCH(QString, list);
    QFETCH(QString, table);
    QFETCH(int, id);
    QFETCH(Ask, ask);
    QFETCH(NameOf, cached);
    const std::vector<int> asks = fx.askTwiceHeld(list.toStdString(), table.toStdString(), id, ask);
    QCOMPARE(asks.size(), size_t(2));
    fx.sim.releaseHeld(asks[1]);
    QTRY_COMPARE_WITH_TIMEOUT(cached(id), std::string("NEW-119"), 15000);
    fx.sim.releaseHeld(asks[0]);
    waitForLateAnswer();
    QCOMPARE(cached(id), std::string("NEW-119"));
}

QTEST_GUILESS_MAIN(TestLateAnswers)
#include "tst_lateanswers.moc"
