#include "../common/SimInstallFixture.h"

#include "core/NxRequestParam.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxD62Manage.h"
#include "model/devices/NxListCache.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxMicManage.h"
#include "model/services/NxLogManage.h"
#include "model/services/NxSchemeListMgr.h"
#include "model/services/NxServiceLogMgr.h"
#include "model/services/NxSsTaskDataMgr.h"

#include "common/SignalLog.h"

#include <QScopeGuard>
#include <QtTest>

#include <functional>

// An answer that comes after its request's wait ran out, when a second request of the same kind
// for another record has been built since, acts on its own request's record only.
class TestLateAnswers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lateAnswerActsOnItsOwnRecord_data();
    void lateAnswerActsOnItsOwnRecord();

private:
    // Waits until no late entry is left, then sends one more request: the server answers in
    // order, so once its answer is in, the late one has been dispatched too.
    void waitForLateAnswer();

    SimInstallFixture fx;
};

void TestLateAnswers::initTestCase()
{
    QVERIFY2(fx.start(), "the console did not log in to the simulated installation");
    QCOMPARE(NxSchemeListMgr::instance()->requestSchemeList(0), 0);
    QCOMPARE(NxMicListMgr::instance()->requestMicList(), 0);
    QCOMPARE(NxD62ListMgr::instance()->requestD62List(), 0);
    NxSsTaskDataMgr *tasks = NxSsTaskDataMgr::instance();
    QTRY_VERIFY_WITH_TIMEOUT(tasks->count() >= 2, 10000);
}

void TestLateAnswers::init()
{
    fx.clearFaults();
}

void TestLateAnswers::cleanup()
{
    fx.sim.holdAnswer("TimerPlan", 0, 0);
    fx.sim.holdAnswer("MicCallList", 0, 0);
    fx.sim.holdAnswer("SoundSource", 0, 0);
    fx.sim.holdAnswer("SqlLog", 0, 0);
    fx.sim.holdAnswer("D62CallList", 0, 0);
    fx.clearFaults();
}

void TestLateAnswers::waitForLateAnswer()
{
    QTRY_COMPARE_WITH_TIMEOUT(fx.center->lateCount(), 0, 15000);
    QCOMPARE(centerGetSystemTime(fx.center), 0);
}

using Hazard = std::function<void(SimInstallFixture &, const std::function<void()> &)>;
Q_DECLARE_METATYPE(Hazard)

void TestLateAnswers::lateAnswerActsOnItsOwnRecord_data()
{
    QTest::addColumn<Hazard>("hazard");

    // Scheme A's delete answers late; scheme B's delete, built meanwhile, is refused: B stays.
    QTest::newRow("scheme delete") << Hazard([](SimInstallFixture &f, const std::function<void()> &waitLate) {
        NxSchemeListMgr *cache = NxSchemeListMgr::instance();
        NxScheme a;
        a.name = "Late A";
        NxScheme b;
        b.name = "Late B";
        QCOMPARE(cache->addScheme(a, 0), 0);
        QCOMPARE(cache->addScheme(b, 0), 0);
        QVERIFY(a.id > 1 && b.id > 1 && a.id != b.id);
        f.sim.holdAnswer("TimerPlan", 6000);
        QCOMPARE(cache->delScheme(a, 0), 3);
        f.refuse("TimerPlan");
        QCOMPARE(cache->delScheme(b, 0), 1);
        f.clearFaults();
        waitLate();
        NxScheme out;
        QVERIFY2(cache->findScheme(b.id, 0, out), "the late answer of A's delete removed scheme B");
        QCOMPARE(out.name, std::string("Late B"));
    });

    // Microphone 1601's call book answers late, after 1602's has been asked for and read: the
    // book keeps 1602's rows.
    QTest::newRow("microphone call book") << Hazard([](SimInstallFixture &f, const std::function<void()> &waitLate) {
        NxMicListMgr *cache = NxMicListMgr::instance();
        NxRequestParam param;
        param.code = NxMicCode::CallBook;
        param.id = 1601;
        f.sim.holdAnswer("MicCallList", 6000);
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

    // Phone 1401's call book (four contacts) answers late, after the empty book of phone 1403
    // has been read: the book stays empty.
    QTest::newRow("mobile call book") << Hazard([](SimInstallFixture &f, const std::function<void()> &waitLate) {
        NxD62ListMgr *cache = NxD62ListMgr::instance();
        NxRequestParam param;
        param.code = NxD62Code::CallBook;
        param.id = 1401;
        f.sim.holdAnswer("D62CallList", 6000);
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
        f.sim.holdAnswer("SoundSource", 6000, 2);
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

    // The first page of the user log answers late, after the second page was asked for and
    // shown: the list keeps the second page and is not announced again.
    QTest::newRow("user log page") << Hazard([](SimInstallFixture &f, const std::function<void()> &waitLate) {
        NxServiceLogMgr *cache = NxServiceLogMgr::instance();
        f.sim.holdAnswer("SqlLog", 6000);
        QCOMPARE(cache->requestLog(NxLogKind::UserPage, 0), 3);
        SignalLog pages(cache, &NxServiceLogMgr::gotUserLogList);
        QCOMPARE(cache->requestLog(NxLogKind::UserPage, 100), 0);
        QTRY_COMPARE(pages.count(), 1);
        const std::vector<NxLogRecord> second = cache->getUserLogList();
        QVERIFY(!second.empty());
        waitLate();
        QCOMPARE(pages.count(), 1);
        const std::vector<NxLogRecord> shown = cache->getUserLogList();
        QCOMPARE(int(shown.size()), int(second.size()));
        QCOMPARE(shown.front().id, second.front().id);
    });
}

void TestLateAnswers::lateAnswerActsOnItsOwnRecord()
{
    QFETCH(Hazard, hazard);
    hazard(fx, [this] { waitForLateAnswer(); });
}

QTEST_GUILESS_MAIN(TestLateAnswers)
#include "tst_lateanswers.moc"
