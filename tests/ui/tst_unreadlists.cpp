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

private slots:
    void initTestCase()
    {
        TaskScreen::initUi();
        QVERIFY(zh.load(qEnvironmentVariable("NX_BINARY_DIR") + "/translate/zh.qm"));
        QCoreApplication::installTranslator(&zh);
        QVERIFY2(fx.start(), "the console did not log in to the simulated installation");
    }

    void cleanupTestCase() { QCoreApplication::removeTranslator(&zh); }

    void refusedThenAskedAgain_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("asksWhileRead");
        // Each list is first asked when the first page showing it is made, so a row comes before
        // any row whose pages read its list: the timer-task page reads the schemes, the region
        // page the microphones, the timer editor the regions.
        QTest::newRow("scheme pane") << "schemelist" << u("方案列表读取失败！") << false;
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
        QTest::newRow("call-group page") << "MicGroupList" << u("服务话筒组列表读取失败！") << false;
        QTest::newRow("region page") << "RegionList" << u("分区列表读取失败！") << false;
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

        // visit(n) makes the n-th visit (0-based) of a page showing the list; rows() counts the
        // rows that page draws from it.
        std::function<void(int)> visit;
        std::function<int()> rows;
        QStackedWidget stack;
        std::unique_ptr<NxTimerTaskEditDialog> editor;
        NxSsTask newTask;
        newTask.kind = 3;
        newTask.schemeId = 1;
        if (list == "SoundSourceList") {
            // 预案管理 as the console opens on it, then 定时任务 and 人工任务.
            auto* plan = new NxPlanTaskMgrForm;
            auto* timer = new NxTimerTaskMgrForm(3);
            auto* manual = new NxSsTaskMgrForm(2);
            stack.addWidget(plan);
            stack.addWidget(timer);
            stack.addWidget(manual);
            const QList<QWidget*> order{plan, timer, manual, plan};
            visit = [&stack, order](int n) {
                stack.setCurrentWidget(order.at(n));
                stack.show();
            };
            rows = [plan, timer, manual] {
                return tableOf(plan, "fTaskTableWidget")->rowCount() + tableOf(timer, "fTaskTableWidget")->rowCount()
                    + tableOf(manual, "fTaskTableWidget")->rowCount();
            };
        } else if (list != "AllPlayTerminalList") {
            // Another page, then the list's page (made on its first visit).
            const ListPage page = pageOf(list);
            QVERIFY2(page.make, "no page for that list");
            auto* other = new QWidget;
            stack.addWidget(other);
            visit = [&stack, other, page](int) {
                if (stack.count() == 1)
                    stack.addWidget(page.make());
                stack.setCurrentWidget(other);
                stack.show();
                stack.setCurrentIndex(1);
            };
            rows = [&stack, page] { return stack.count() < 2 ? 0 : tableOf(stack.widget(1), page.table)->rowCount(); };
        } else {
            visit = [&editor, &newTask](int) {
                editor.reset();
                editor.reset(new NxTimerTaskEditDialog(&newTask));
            };
            rows = [&editor] { return tableOf(editor.get(), "fTerminalTable")->rowCount(); };
        }

        // Two refusals: each is told once and leaves the page empty; the visit after the first
        // asks again. (The editor also says that no file service answers its media listing.)
        for (int n = 0; n < 2; ++n) {
            visit(n);
            QTRY_COMPARE(modal.texts().count(message), n + 1);
            QCOMPARE(modal.boxes.at(modal.texts().lastIndexOf(message)).title, u("提示"));
            QCOMPARE(asked(subtype), n + 1);
            QCOMPARE(rows(), 0);
        }
        // The third ask is answered and fills the page, without a message.
        visit(2);
        QTRY_COMPARE(asked(subtype), 3);
        QTRY_VERIFY2(rows() > 0, "the page did not fill from the answered list");
        const int filled = rows();
        // A later visit asks again only where the page reads the list afresh each time.
        visit(3);
        // A zero timer armed after the visit's runs after it.
        bool passed = false;
        QTimer::singleShot(0, [&passed] { passed = true; });
        QTRY_VERIFY(passed);
        QTRY_COMPARE(asked(subtype), asksWhileRead ? 4 : 3);
        QCOMPARE(rows(), filled);
        QCOMPARE(modal.texts().count(message), 2);
        QVERIFY(modal.unhandled.isEmpty());
    }
};

QTEST_MAIN(TestUnreadLists)
#include "tst_unreadlists.moc"
