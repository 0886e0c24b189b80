// The main window's clock over the real link: a server time outside the dates the clock shows is
// not taken, and the clock shows the local time.
#include "common/UiTestSupport.h"
#include "core/NxCommandRequest.h"
#include "core/NxManageCenter.h"
#include "core/NxProcessSettings.h"
#include "sim/SimServer.h"
#include "ui/app/InfoCenterMgr.h"
#include "ui/app/NxStartup.h"

#include <QDate>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextCodec>
#include <QtTest>

#include <memory>

// Runs InfoCenterMgr against a simulated server whose system time lies past the end of year 9999,
// and checks that the reply is dropped with a warning and the date label shows the local date.
// Each data row starts its own server and link, waits until the link is online, and publishes the
// center in g_manageCenter before the window is built. The window then asks for the time, and a
// second request on the same link marks the point at which that answer has been handled.
class TestServerClock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        nxInitResources();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    }

    void outOfRangeKeepsLocalTime_data()
    {
        QTest::addColumn<QByteArray>("systemTime");
        QTest::newRow("64-bit maximum") << QByteArray("9223372036854775807");
        // One second past 253402300799, the last second of 9999 in UTC, so this row tests the
        // upper bound itself.
        QTest::newRow("year 10000") << QByteArray("253402300800");
    }

    void outOfRangeKeepsLocalTime()
    {
        QFETCH(QByteArray, systemTime);
        TempWorkDir dir;
        SimServer sim;
        sim.addAccount("admin", "admin123");
        sim.setSystemTime(systemTime.toStdString());
        sim.addHandler(std::make_shared<SimFunctionHandler>([](const SimRequest& r, SimReply& reply) {
            if (r.packetType() != "Ok")
                return false;
            reply.status = 200;
            return true;
        }));
        QVERIFY(sim.start(0));
        NxManageCenter center;
        center.setServer("127.0.0.1", sim.port());
        center.setUser("admin", "admin123");
        center.start();
        QTRY_COMPARE(center.state(), int(NxNetManage::StateOnline));
        g_manageCenter = &center;
        InfoCenterMgr::setTimeSource(nullptr, nullptr);
        // Declared after center and before the window: the window is destroyed first with the
        // global still set, then the global is cleared and the link stopped, also when a check
        // returns early.
        const auto restore = qScopeGuard([&] {
            g_manageCenter = nullptr;
            center.stopAndWait();
        });

        // Registered before the window exists, because its request may be answered at once. QtTest
        // fails the test if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^dropped system time of message .*: SystemTime \"" +
                                                              QRegularExpression::escape(QString(systemTime)) +
                                                              "\" is outside 0..253402300799$"));
        InfoCenterMgr window(0);
        QTRY_VERIFY(!sim.received("GET", "GetSystemTime").empty());
        // The answer to this request follows the time's on the stream.
        QCOMPARE(center.requestBuilt(500, [](int cseq) { return NxCommandRequest().buildPost(cseq, "Ok", ""); }), 0);
        // The date is read on both sides of the tick, so a run across midnight still passes.
        const QString before = QDate::currentDate().toString("yyyy-MM-dd");
        window.clockTick();
        const QString after = QDate::currentDate().toString("yyyy-MM-dd");
        QCOMPARE(window.serverSeconds(), quint64(0));
        const QString shown = window.findChild<QLabel*>("mSrvDateLe")->text();
        QVERIFY2(shown == before || shown == after, qPrintable(shown));
    }
};

QTEST_MAIN(TestServerClock)
#include "tst_serverclock.moc"
