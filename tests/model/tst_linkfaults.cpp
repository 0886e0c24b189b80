// Hostile or broken server behaviour against the console's model logged in over loopback: in
// every case the console keeps running, the request reports its result, and the play-terminal
// cache keeps what it held.
#include "core/NxClock.h"
#include "core/NxLoginNetHandle.h"
#include "core/NxManageCenter.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxInstall.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "sim/SimInstallation.h"
#include "sim/SimMessage.h"
#include "sim/SimServer.h"

#include <QScopeGuard>
#include <QtTest>

#include <atomic>
#include <memory>

Q_DECLARE_METATYPE(std::string)

class TestLinkFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void faultKeepsCache_data();
    void faultKeepsCache();
    void invalidUtf8Name();
    void lateAnswer();

private:
    // The ids and names the cache holds.
    QStringList cacheRows() const;
    bool online();

    NxManualClock m_clock;
    SimServer m_sim;
    std::shared_ptr<SimInstallation> m_installation = std::make_shared<SimInstallation>();
    NxManageCenter *m_centre = nullptr;
    std::atomic<int> m_lost{0};
    QStringList m_before;
};

void TestLinkFaults::initTestCase()
{
    NxClock::setInstance(&m_clock);
    m_sim.addAccount("admin", "secret");
    m_sim.addHandler(m_installation);
    QVERIFY(m_sim.start(0));
    m_centre = new NxManageCenter; // lives as long as the process, as the caches do
    nxInstallManagers(m_centre);
    NxViewCtrCenter::create(m_centre);
    m_centre->setServer("127.0.0.1", m_sim.port());
    m_centre->setUser("admin", "secret");
    m_centre->setNetLostCallback([this] { ++m_lost; });
}

bool TestLinkFaults::online()
{
    if (m_centre->state() == NxNetManage::StateOnline)
        return true;
    m_sim.setCloseMidMessage(0);
    m_sim.setAnswerDelayMs(0);
    m_centre->start();
    if (!QTest::qWaitFor([this] { return m_centre->loginHandler()->loginState() == NxLoginNetHandle::LoggingIn; }, 5000))
        return false;
    m_clock.advanceSeconds(1); // lets the first login go out
    return QTest::qWaitFor([this] { return m_centre->state() == NxNetManage::StateOnline; }, 5000);
}

void TestLinkFaults::init()
{
    QVERIFY(online());
    QCOMPARE(NxPlayTermListMgr::instance()->requestPlayTermList(), 0);
    m_before = cacheRows();
    QVERIFY(m_before.size() > 10);
    m_lost = 0;
}

void TestLinkFaults::cleanup()
{
    m_sim.setCloseMidMessage(0);
    m_sim.setAnswerDelayMs(0);
}

void TestLinkFaults::cleanupTestCase()
{
    m_centre->stopAndWait();
    NxClock::setInstance(nullptr);
}

QStringList TestLinkFaults::cacheRows() const
{
    QStringList rows;
    for (const NxTerminal &t : NxPlayTermListMgr::instance()->listCopy())
        rows << QString("%1 %2 %3").arg(t.terminalId).arg(QString::fromStdString(t.name)).arg(t.broVol);
    return rows;
}

void TestLinkFaults::faultKeepsCache_data()
{
    QTest::addColumn<int>("closeAfter");      // setCloseMidMessage before the change (0: none)
    QTest::addColumn<std::string>("raw");     // bytes sent before the change
    QTest::addColumn<bool>("linkEnds");
    // The push of a changed row has a header of about 80 bytes and a body of about 300.
    QTest::newRow("closed mid-header") << 12 << std::string() << true;
    QTest::newRow("closed mid-body") << 120 << std::string() << true;
    QTest::newRow("Content-Length beyond the cap")
        << 0 << std::string("POST OVP/1.0\r\nPacket-Type:SqlConfig\r\nContent-Length:67108865\r\n\r\n[") << true;
    QTest::newRow("1 MB without a header end") << 0 << std::string(1024 * 1024, 'x') << false;
}

void TestLinkFaults::faultKeepsCache()
{
    QFETCH(int, closeAfter);
    QFETCH(std::string, raw);
    QFETCH(bool, linkEnds);
    if (!raw.empty())
        m_sim.sendRaw(raw);
    if (closeAfter)
        m_sim.setCloseMidMessage(closeAfter);
    // A server-side change: its push is the message the fault cuts, or it follows the bytes.
    m_installation->setValue("ipamp", 1001, "name", "Changed");
    NxTerminal t;
    if (linkEnds) {
        QVERIFY(QTest::qWaitFor([this] { return m_centre->state() == NxNetManage::StateClosed; }, 5000));
        QVERIFY(QTest::qWaitFor([this] { return m_lost.load() == 1; }, 5000));
        QCOMPARE(centerSetPlayTermPower(m_centre, 1002, "x", 1), 4);
        QCOMPARE(cacheRows(), m_before);
    } else {
        // Bytes without a header end become the front of the next message's first line, which
        // is still classified by what it contains: the push and later answers go through.
        QVERIFY(QTest::qWaitFor([&] {
            return NxPlayTermListMgr::instance()->getPlayTerm(1001, t) && t.name == "Changed";
        }, 5000));
        QCOMPARE(centerSetPlayTermPower(m_centre, 1002, "x", 1), 0);
        QCOMPARE(m_centre->state(), int(NxNetManage::StateOnline));
        QCOMPARE(cacheRows().mid(1), m_before.mid(1));
    }
    QVERIFY(online());
    // The link (a new one after a fault) reads the server's state again.
    QCOMPARE(NxPlayTermListMgr::instance()->requestPlayTermList(), 0);
    QVERIFY(NxPlayTermListMgr::instance()->getPlayTerm(1001, t));
    QCOMPARE(t.name, std::string("Changed"));
    m_installation->setValue("ipamp", 1001, "name", "Hall 1");
}

void TestLinkFaults::invalidUtf8Name()
{
    // Bytes that are no UTF-8 in a pushed name: the record is stored, nothing else changes, and
    // the link goes on.
    const std::string bad = "Gate \xff\xfe\xc3";
    const std::string body = "[{\"terminalId\":\"1003\",\"name\":\"" + bad + "\",\"broVol\":\"44\"}]";
    m_sim.push(SimText::push("SqlConfig", "ipamp", body));
    NxTerminal t;
    QVERIFY(QTest::qWaitFor([&] { return NxPlayTermListMgr::instance()->getPlayTerm(1003, t) && t.broVol == 44; }, 5000));
    QVERIFY(!t.name.empty());
    QStringList after = cacheRows();
    QCOMPARE(after.size(), m_before.size());
    for (int i = 0; i < after.size(); ++i) {
        if (!after[i].startsWith("1003 "))
            QCOMPARE(after[i], m_before[i]);
    }
    QCOMPARE(centerSetPlayTermPower(m_centre, 1002, "x", 1), 0);
    QCOMPARE(m_centre->state(), int(NxNetManage::StateOnline));
}

void TestLinkFaults::lateAnswer()
{
    // An answer after the 2 s limit: the request reports no answer and the cache keeps the old
    // record until the server's change push arrives; the late answer is dropped.
    NxTerminal before;
    QVERIFY(NxPlayTermListMgr::instance()->getPlayTerm(1004, before));
    // The answer and the change notice are held until the wait has run out, however long a
    // busy machine takes to see that; the clock passes the limit at the wait's first pass.
    m_sim.setHoldBroadcasts(true);
    m_sim.holdAnswer("IpAmpPower", 600000);
    auto release = qScopeGuard([this] {
        m_sim.holdAnswer("IpAmpPower", 0, 0);
        m_sim.setHoldBroadcasts(false);
        m_sim.releaseHeld();
    });
    QTimer::singleShot(0, [this] { m_clock.advanceSeconds(3); });
    QCOMPARE(NxPlayTermListMgr::instance()->setAmpPower(m_centre, 1004, "x", before.power ? 0 : 1), 3);
    NxTerminal now;
    QVERIFY(NxPlayTermListMgr::instance()->getPlayTerm(1004, now));
    QCOMPARE(now.power, before.power);
    // The notice, then the answer, as the server sends them.
    m_sim.setHoldBroadcasts(false);
    QVERIFY(QTest::qWaitFor([&] {
        NxTerminal t;
        return NxPlayTermListMgr::instance()->getPlayTerm(1004, t) && t.power != before.power;
    }, 15000));
    QCOMPARE(m_sim.heldCount(), 1);
    m_sim.releaseHeld();
    QVERIFY(QTest::qWaitFor([this] { return m_centre->lateCount() == 0 && m_centre->pendingCount() == 0; }, 15000));
    QCOMPARE(centerSetPlayTermPower(m_centre, 1004, "x", before.power ? 1 : 0), 0);
    QCOMPARE(cacheRows().size(), m_before.size());
}

QTEST_GUILESS_MAIN(TestLinkFaults)
#include "tst_linkfaults.moc"
