#include "model/devices/NxCapListMgr.h"
#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxFAlarmListMgr.h"
#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/devices/NxTtsListMgr.h"
#include "model/services/NxSchemeListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/tasks/NxPlanTaskMgrForm.h"
#include "ui/tasks/NxSsTaskMgrForm.h"
#include "ui/tasks/NxTimerTaskEditDialog.h"
#include "ui/tasks/NxTimerTaskMgrForm.h"
#include "ui/tasks/QtSchemeInfo.h"
#include "ui/terminals/NxCapInfoForm.h"
#include "ui/terminals/NxD52InfoForm.h"
#include "ui/terminals/NxD54InfoForm.h"
#include "ui/terminals/NxD62InfoForm.h"
#include "ui/terminals/NxFAlarmInfoForm.h"
#include "ui/terminals/NxMicGroupInfoForm.h"
#include "ui/terminals/NxMicInfoForm.h"
#include "ui/terminals/NxPlayerInfoForm.h"
#include "ui/terminals/NxRegionMgrForm.h"
#include "ui/terminals/NxTtsInfoForm.h"
#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"
#include "common/TaskScreenSupport.h"

#include <QStackedWidget>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

QTableWidget* tableOf(QWidget* w, const char* name)
{
    return w->findChild<QTableWidget*>(QString::fromLatin1(name));
}

// A page that shows one list: how it is made and the table that draws the list.
struct ListPage
{
    std::function<QWidget*()> make;
    const char* table;
};

// The pages made on their first visit, by the name of the list they ask for.
ListPage pageOf(const QString& list)
{
    if (list == "FAlarmList")
        return {[] { return new NxFAlarmInfoForm; }, "fCommonTableWidget"};
    if (list == "schemelist")
        return {[] { return new QtSchemeInfo(nullptr, 0); }, "fTblSchemeList"};
    if (list == "TerminalList")
        return {[] { return new NxPlayerInfoForm; }, "fTerListViewWidget"};
    if (list == "CapList")
        return {[] { return new NxCapInfoForm; }, "fCommonTableWidget"};
    if (list == "TtsList")
        return {[] { return new NxTtsInfoForm; }, "fCommonTableWidget"};
    if (list == "D52List")
        return {[] { return new NxD52InfoForm(nullptr); }, "fCommonTableWidget"};
    if (list == "D54List")
        return {[] { return new NxD54InfoForm(nullptr); }, "fCommonTableWidget"};
    if (list == "MicList")
        return {[] { return new NxMicInfoForm; }, "fTermTableWidget"};
    if (list == "D62List")
        return {[] { return new NxD62InfoForm; }, "fCommonTableWidget"};
    if (list == "MicGroupList")
        return {[] { return new NxMicGroupInfoForm; }, "fGroupTableWidget"};
    if (list == "RegionList")
        return {[] { return new NxRegionMgrForm; }, "fGroupTableWidget"};
    return {};
}

// Builds the page (or editor) that shows `list`: visit(n) makes its n-th visit (0-based),
// rows() counts the rows it draws from the list.
struct Visits
{
    std::function<void(int)> visit;
    std::function<int()> rows;
    // Empties the tables that draw the list, so that the next rows drawn show an answer came.
    std::function<void()> clear;
    // Whether the page's visit is over: a page that reads its list aside (the group pages) has
    // its read answered or failed, and its rows drawn.
    std::function<bool()> settled = [] { return true; };
    QStackedWidget stack;
    std::unique_ptr<NxTimerTaskEditDialog> editor;
    NxSsTask newTask;
};

bool makeVisits(const QString& list, Visits& v)
{
    v.newTask.kind = 3;
    v.newTask.schemeId = 1;
    QStackedWidget& stack = v.stack;
    if (list == "SoundSourceList") {
        // 预案管理 as the console opens on it, then 定时任务 and 人工任务.
        auto* plan = new NxPlanTaskMgrForm;
        auto* timer = new NxTimerTaskMgrForm(3);
        auto* manual = new NxSsTaskMgrForm(2);
        stack.addWidget(plan);
        stack.addWidget(timer);
        stack.addWidget(manual);
        const QList<QWidget*> order{plan, timer, manual, plan};
        v.visit = [&stack, order](int n) {
            stack.setCurrentWidget(order.at(n));
            stack.show();
        };
        v.rows = [plan, timer, manual] {
            return tableOf(plan, "fTaskTableWidget")->rowCount() + tableOf(timer, "fTaskTableWidget")->rowCount()
                + tableOf(manual, "fTaskTableWidget")->rowCount();
        };
        v.clear = [plan, timer, manual] {
            for (QWidget* page : QList<QWidget*>{plan, timer, manual})
                tableOf(page, "fTaskTableWidget")->setRowCount(0);
        };
    } else if (list != "AllPlayTerminalList") {
        // Another page, then the list's page (made on its first visit).
        const ListPage page = pageOf(list);
        if (!page.make)
            return false;
        auto* other = new QWidget;
        stack.addWidget(other);
        v.visit = [&stack, other, page](int) {
            if (stack.count() == 1)
                stack.addWidget(page.make());
            stack.setCurrentWidget(other);
            stack.show();
            stack.setCurrentIndex(1);
        };
        v.rows = [&stack, page] { return stack.count() < 2 ? 0 : tableOf(stack.widget(1), page.table)->rowCount(); };
        v.settled = [&stack] {
            auto* groups = stack.count() < 2 ? nullptr : qobject_cast<NxGroupListPageBase*>(stack.widget(1));
            return !groups || !groups->settling();
        };
        v.clear = [&stack, page] {
            if (stack.count() == 2)
                tableOf(stack.widget(1), page.table)->setRowCount(0);
        };
    } else {
        v.visit = [&v](int) {
            v.editor.reset();
            v.editor.reset(new NxTimerTaskEditDialog(&v.newTask));
        };
        v.rows = [&v] { return tableOf(v.editor.get(), "fTerminalTable")->rowCount(); };
        v.clear = [&v] { tableOf(v.editor.get(), "fTerminalTable")->setRowCount(0); };
    }
    return true;
}

// An ask for the list straight through its cache, as a page that is shown asks for it; null
// for the timer editor, which asks each time it opens.
std::function<int()> askOf(const QString& list)
{
    if (list == "schemelist")
        return [] { return NxSchemeListMgr::instance()->requestSchemeList(0); };
    if (list == "SoundSourceList")
        return [] { return NxSsTaskDataMgr::instance()->requestTaskList(); };
    if (list == "FAlarmList")
        return [] { return NxFAlarmListMgr::instance()->requestFAlarmList(); };
    if (list == "TerminalList")
        return [] { return NxPlayTermListMgr::instance()->requestPlayTermList(); };
    if (list == "CapList")
        return [] { return NxCapListMgr::instance()->requestCapList(); };
    if (list == "TtsList")
        return [] { return NxTtsListMgr::instance()->requestTtsList(); };
    if (list == "D52List")
        return [] { return NxD52ListMgr::instance()->requestList(); };
    if (list == "D54List")
        return [] { return NxD54ListMgr::instance()->requestList(); };
    if (list == "MicList")
        return [] { return NxMicListMgr::instance()->requestMicList(); };
    if (list == "D62List")
        return [] { return NxD62ListMgr::instance()->requestD62List(); };
    if (list == "MicGroupList")
        return [] { return NxMicGroupListMgr::instance()->requestGroupList(); };
    if (list == "RegionList")
        return [] { return NxRegionListMgr::instance()->requestRegionList(); };
    return {};
}

} // namespace

// Lists the server refuses: the operator is told once per refusal, the page stays empty, and the
// next visit of a page that shows the list asks for it again and fills the page.
class TestUnreadLists : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;
    QTranslator zh;

    int asked(const std::string& subtype)
    {
        int n = 0;
        for (const SimRequest& r : fx.sim.received("GET", "SqlConfig"))
            n += r.packetSubtype() == subtype;
        return n;
    }

    // The list whose answers a row holds back; cleanup() stops holding them and sends the held
    // ones, so that no answer of a row reaches a later one.
    std::string held;

    // Makes the page that shows `list` and reads the list, then has it asked again with its
    // answers held `holdMs`: the ask's wait runs out, the visit after it asks again, and that
    // ask's wait runs out too; the operator is told so once. The timer editor asks only when
    // it opens. Its asks so far in `asks`.
    void askedLate(const QString& list, int holdMs, ModalScript& modal, Visits& v, int& asks)
    {
        held = list.toStdString();
        QVERIFY2(makeVisits(list, v), "no page for that list");
        const std::function<int()> ask = askOf(list);
        v.visit(0);
        // The visit's own ask (a page that reads the list at each visit) is over before the
        // asks below: a zero timer armed after the visit's runs after it.
        bool visited = false;
        QTimer::singleShot(0, [&visited] { visited = true; });
        QTRY_VERIFY(visited);
        QTRY_VERIFY(v.settled());
        if (ask)
            QCOMPARE(ask(), 0);
        fx.sim.clearReceived();
        asks = ask ? 2 : 1;
        fx.sim.holdAnswer(held, holdMs, asks);
        // Asked again as a shown page asks for it.
        if (ask)
            QCOMPARE(ask(), 3);
        v.visit(1);
        QTRY_COMPARE_WITH_TIMEOUT(modal.texts().count(u("服务器未及时应答。列表一到即会显示。")), 1, 20000);
        QCOMPARE(asked(held), asks);
    }

private slots:
    void initTestCase()
    {
        TaskScreen::initUi();
        QVERIFY(zh.load(qEnvironmentVariable("NX_BINARY_DIR") + "/translate/zh.qm"));
        QCoreApplication::installTranslator(&zh);
        QVERIFY2(fx.start(), "the console did not log in to the simulated installation");
    }

    void cleanupTestCase() { QCoreApplication::removeTranslator(&zh); }

    void cleanup()
    {
        if (held.empty())
            return;
        fx.sim.holdAnswer(held, 0, 0);
        fx.sim.releaseHeld();
        held.clear();
        QTRY_COMPARE_WITH_TIMEOUT(fx.center->lateCount(), 0, 20000);
    }

    void refusedThenAskedAgain_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("asksWhileRead");
        // Each list is first asked when the first page showing it is made, so a row comes before
        // any row whose pages read its list: the timer-task page reads the schemes, the region
        // page the microphones, the timer editor the regions.
        // The scheme pane reads the schemes afresh each time it is shown: no notice tells it of
        // another console's change.
        QTest::newRow("scheme pane") << "schemelist" << u("方案列表读取失败！") << true;
        // The task list is first asked when the first task page is made, as at login.
        QTest::newRow("tasks on their pages") << "SoundSourceList" << u("任务列表读取失败！") << false;
        QTest::newRow("fire-alarm page") << "FAlarmList" << u("消防联动列表读取失败！") << false;
        QTest::newRow("play-terminal page") << "TerminalList" << u("广播终端列表读取失败！") << false;
        QTest::newRow("capture-unit page") << "CapList" << u("采集列表读取失败！") << false;
        QTest::newRow("TTS page") << "TtsList" << u("TTS列表读取失败！") << false;
        QTest::newRow("call-microphone page") << "D52List" << u("呼叫话筒列表读取失败！") << false;
        QTest::newRow("LED-microphone page") << "D54List" << u("紧急话筒列表读取失败！") << false;
        QTest::newRow("server-microphone page") << "MicList" << u("服务话筒列表读取失败！") << false;
        QTest::newRow("mobile-terminal page") << "D62List" << u("移动设备列表读取失败！") << false;
        // The call-group and region pages read their lists afresh at each visit: there is no
        // notice of another console's change either.
        QTest::newRow("call-group page") << "MicGroupList" << u("服务话筒组列表读取失败！") << true;
        QTest::newRow("region page") << "RegionList" << u("分区列表读取失败！") << true;
        // The timer editor reads the terminals afresh each time it opens.
        QTest::newRow("timer editor terminals") << "AllPlayTerminalList" << u("终端列表读取失败！") << true;
    }

    void refusedThenAskedAgain()
    {
        QFETCH(QString, list);
        QFETCH(QString, message);
        QFETCH(bool, asksWhileRead);
        const std::string subtype = list.toStdString();
        ModalScript modal;
        fx.sim.clearReceived();
        fx.sim.refuseNext(subtype, 2);
        Visits v;
        QVERIFY2(makeVisits(list, v), "no page for that list");

        // Two refusals: each is told once and leaves the page empty; the visit after the first
        // asks again. (The editor also says that no file service answers its media listing.)
        for (int n = 0; n < 2; ++n) {
            v.visit(n);
            QTRY_COMPARE(modal.texts().count(message), n + 1);
            QCOMPARE(modal.boxes.at(modal.texts().lastIndexOf(message)).title, u("提示"));
            QCOMPARE(asked(subtype), n + 1);
            QCOMPARE(v.rows(), 0);
        }
        // The third ask is answered and fills the page, without a message.
        v.visit(2);
        QTRY_COMPARE(asked(subtype), 3);
        QTRY_VERIFY2(v.rows() > 0, "the page did not fill from the answered list");
        const int filled = v.rows();
        // A later visit asks again only where the page reads the list afresh each time.
        v.visit(3);
        // A zero timer armed after the visit's runs after it.
        bool passed = false;
        QTimer::singleShot(0, [&passed] { passed = true; });
        QTRY_VERIFY(passed);
        QTRY_COMPARE(asked(subtype), asksWhileRead ? 4 : 3);
        QCOMPARE(v.rows(), filled);
        QCOMPARE(modal.texts().count(message), 2);
        QVERIFY(modal.unhandled.isEmpty());
    }

    void answeredLate_data() { refusedThenAskedAgain_data(); }

    // A list whose answer comes after the ask's wait ran out: the operator is told that no
    // answer came in time, never that the list could not be read, and the answer that comes
    // fills the page and reads the list: the next visit does not ask again.
    void answeredLate()
    {
        QFETCH(QString, list);
        QFETCH(QString, message);
        QFETCH(bool, asksWhileRead);
        const std::string subtype = list.toStdString();
        const QString late = u("服务器未及时应答。列表一到即会显示。");
        ModalScript modal;
        Visits v;
        int asks = 0;
        askedLate(list, 600000, modal, v, asks);
        if (QTest::currentTestFailed())
            return;
        // The page drew the list it held before: what it draws once the held answers come is
        // the late answer.
        v.clear();
        fx.sim.releaseHeld();
        QTRY_VERIFY2_WITH_TIMEOUT(v.rows() > 0, "the late answer did not fill the page", 20000);

        v.visit(2);
        bool passed = false;
        QTimer::singleShot(0, [&passed] { passed = true; });
        QTRY_VERIFY(passed);
        // Only a page or editor that reads the list at each visit asks again.
        QTRY_COMPARE(asked(subtype), asks + (asksWhileRead ? 1 : 0));
        QVERIFY(v.rows() > 0);
        QCOMPARE(modal.texts().count(message), 0);
        QCOMPARE(modal.texts().count(late), 1);
        QVERIFY(modal.unhandled.isEmpty());
    }

    void neverAnswered_data() { refusedThenAskedAgain_data(); }

    // A list asked and not answered is unread as a refused one is: told, and asked again at the
    // next visit, whose answer fills the page.
    void neverAnswered()
    {
        QFETCH(QString, list);
        QFETCH(QString, message);
        const std::string subtype = list.toStdString();
        const QString late = u("服务器未及时应答。列表一到即会显示。");
        ModalScript modal;
        Visits v;
        int asks = 0;
        // Held past the row: cleanup sends them, after a newer ask has read the list.
        askedLate(list, 600000, modal, v, asks);
        if (QTest::currentTestFailed())
            return;
        v.clear();
        v.visit(2);
        QTRY_COMPARE(asked(subtype), asks + 1);
        QTRY_VERIFY2(v.rows() > 0, "the ask after the unanswered one did not fill the page");
        QCOMPARE(modal.texts().count(late), 1);
        QCOMPARE(modal.texts().count(message), 0);
        QVERIFY(modal.unhandled.isEmpty());
    }

    void askedAtLoginNeverAnswered_data()
    {
        QTest::addColumn<int>("unansweredAsks");
        QTest::newRow("answered at the first visit") << 1;
        QTest::newRow("not answered at the first visit either") << 2;
    }

    // The play-terminal list asked at login, as the page made at start-up asks for it, and not
    // answered: the page's first visit asks again. An answer fills the page without a message;
    // an ask that is not answered either is told once, and its late answer fills the page.
    void askedAtLoginNeverAnswered()
    {
        QFETCH(int, unansweredAsks);
        const QString late = u("服务器未及时应答。列表一到即会显示。");
        ModalScript modal;
        QStackedWidget stack;
        auto* other = new QWidget;
        stack.addWidget(other);
        auto* page = new NxPlayerInfoForm;
        stack.addWidget(page);
        stack.setCurrentWidget(other);
        stack.show();
        QTableWidget* table = tableOf(page, "fTerListViewWidget");
        table->setRowCount(0);
        held = "TerminalList";
        fx.sim.clearReceived();
        fx.sim.holdAnswer(held, 600000, unansweredAsks);
        QCOMPARE(NxPlayTermListMgr::instance()->requestPlayTermList(), 3);
        QCOMPARE(asked(held), 1);

        stack.setCurrentWidget(page);
        QTRY_COMPARE(asked(held), 2);
        if (unansweredAsks == 1) {
            QTRY_VERIFY2(table->rowCount() > 0, "the first visit's ask did not fill the page");
            QCOMPARE(modal.count(), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(modal.texts(), QStringList{late}, 20000);
            QCOMPARE(table->rowCount(), 0);
            // The first visit's answer, not the login's: the older one fills nothing.
            const std::vector<SimRequest> asks = fx.sim.received("GET", "SqlConfig");
            QCOMPARE(asks.back().packetSubtype(), held);
            fx.sim.releaseHeld(asks.back().cseq());
            QTRY_VERIFY2(table->rowCount() > 0, "the first visit's late answer did not fill the page");
        }
        QVERIFY(modal.unhandled.isEmpty());
    }
};

QTEST_MAIN(TestUnreadLists)
#include "tst_unreadlists.moc"
