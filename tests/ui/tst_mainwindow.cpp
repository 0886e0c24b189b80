/*
 * Drives the InfoCenterMgr main window through Qt Test and checks its pages, navigation, geometry,
 * clock and title. Each test builds its own window and reaches the widgets inside it by object
 * name. Server time comes from two namespace variables, which initTestCase hooks into the window
 * class before any window exists. The clock tests also swap process-wide objects (the clock
 * instance, the time zone, the management centre) and put them back through scope guards declared
 * before the window that uses them.
 */
#include "core/NxClock.h"
#include "core/NxManageCenter.h"
#include "core/NxProcessSettings.h"
#include "ui/app/NxStartup.h"
#include "sim/SimServer.h"
#include "ui/app/InfoCenterMgr.h"
#include "ui/system/NxSystemSettingForm.h"
#include "ui/tasks/NxSsTaskMgrForm.h"
#include "common/UiTestSupport.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTextCodec>
#include <QtTest>

#include <ctime>
#include <memory>

namespace {
// The text the window receives as the server's answer. Set before construction it is known from
// the start; set between two ticks it plays an answer that comes late.
std::string serverTimeText;
// Counts how often a window asked for the time; init() zeroes it, so startState can expect exactly
// the one request its own window made.
int timeRequests = 0;
}

// Qt Test runs the private slots as tests, calls init() and cleanup() around each data row as well
// as each plain test, and pairs a slot with the one named the same plus "_data".
class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempWorkDir> dir;

    // Looks up by objectName, and findChild gives null when nothing matches. Callers dereference
    // the result at once, so a widget renamed in the window must be renamed in these tests too.
    static QPushButton* button(InfoCenterMgr& w, const char* name) { return w.findChild<QPushButton*>(name); }
    static QStackedWidget* pages(InfoCenterMgr& w) { return w.findChild<QStackedWidget*>("fCenterRightStacked"); }
    static QStackedWidget* buttonPages(InfoCenterMgr& w) { return w.findChild<QStackedWidget*>("fCenterLeftStacked"); }
    // The left margin stands for the whole frame: the tests expect 0 while maximised and 6
    // otherwise.
    static int outerMargin(InfoCenterMgr& w)
    {
        return w.findChild<QGridLayout*>("centralWidgetGridLayout")->contentsMargins().left();
    }

private slots:
    void initTestCase()
    {
        nxInitResources();
        // Conversions through the locale's codec use UTF-8 whatever the machine is set to, so
        // non-ASCII text does not depend on where the tests run.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
        // The first function supplies the answer, the second makes the request. Neither captures
        // anything; they read the namespace variables, so one installation serves all the tests.
        InfoCenterMgr::setTimeSource([] { return serverTimeText; }, [] { ++timeRequests; });
    }

    void init()
    {
        // The tests open config.ini by relative path, so each data row gets a new directory object
        // and starts from its own state.
        dir = std::make_unique<TempWorkDir>();
        serverTimeText.clear();
        timeRequests = 0;
    }

    // Destroys the old directory object before the next init() builds one; assignment alone would
    // build the new one first. Qt Test calls this after a failed test too.
    void cleanup() { dir.reset(); }

    void cleanupTestCase() { InfoCenterMgr::setTimeSource(nullptr, nullptr); }

    void startState()
    {
        InfoCenterMgr window(1);
        QCOMPARE(window.titlesList()->currentRow(), 0);
        QCOMPARE(window.titlesList()->count(), 5);
        // Entry 4 stays in the list but hidden, so the rows a user can reach are 0 to 3.
        QVERIFY(window.titlesList()->item(4)->isHidden());
        // The trailing space is part of the expected text; QCOMPARE matches it exactly.
        QCOMPARE(window.titlesList()->item(2)->text(), QString("Advanced Setup "));
        QCOMPARE(buttonPages(window)->currentWidget()->objectName(), QString("fTaskWidget"));
        QVERIFY(window.currentPage()->inherits("NxPlanTaskMgrForm"));
        // Nine pages exist at start, indexes 0 to 8. The title tests rely on this layout when they
        // fetch the system page at 2 + 6, the last one.
        QCOMPARE(pages(window)->count(), 2 + 7);
        QPushButton* ss = button(window, "fSsTaskMgrBtn");
        QCOMPARE(window.currentPageButton(), ss);
        QVERIFY(!ss->isEnabled());
        QVERIFY(ss->font().bold());
        QCOMPARE(ss->text(), QString::fromUtf8("预案管理"));
        // The window is never shown here, so isVisible() would be false for every button.
        // isHidden() is true only for those hidden explicitly, which is what tells them apart.
        for (const char* hidden : {"fSdkTaskMgrBtn", "fCallMicMgrBtn", "fEmMicMgrBtn", "fD62MgrBtn",
                                   "fMicGroupMgrBtn", "fTalkLogMgrBtn"})
            QVERIFY2(button(window, hidden)->isHidden(), hidden);
        // It starts maximised: the restore button shows instead of the maximise button.
        QVERIFY(window.isMaximised());
        QVERIFY(button(window, "max_btn")->isHidden());
        QVERIFY(!button(window, "show_normal_btn")->isHidden());
        QCOMPARE(outerMargin(window), 0);
        // Masking first compares this one flag and ignores the others the window may carry.
        QCOMPARE(window.windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
        QCOMPARE(timeRequests, 1);
    }

    void pagesCreatedOnce_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("pageClass");
        // Pages the first click adds to the stack: 1 when the page is made on demand, 0 when the
        // constructor has already made it.
        QTest::addColumn<int>("added");
        QTest::newRow("capture") << "fCapMgrBtn" << "NxCapInfoForm" << 1;
        QTest::newRow("text to speech") << "fTtsMgrBtn" << "NxTtsInfoForm" << 1;
        QTest::newRow("fire alarm") << "fFAlarmMgrBtn" << "NxFAlarmInfoForm" << 1;
        // Rows marked hidden still work because click() is refused by a disabled button, not by a
        // hidden one.
        QTest::newRow("call mic (hidden)") << "fCallMicMgrBtn" << "NxD52InfoForm" << 1;
        QTest::newRow("LED mic (hidden)") << "fEmMicMgrBtn" << "NxD54InfoForm" << 1;
        QTest::newRow("regions") << "fRegionMgrBtn" << "NxRegionMgrForm" << 1;
        QTest::newRow("timer tasks") << "fTimerTaskMgrBtn" << "NxTimerTaskMgrForm" << 1;
        // This row and the outside tasks row expect the same class; taskPageTypes tells the two
        // apart by their task type.
        QTest::newRow("manual tasks") << "fManualTaskMgrBtn" << "NxSsTaskMgrForm" << 1;
        QTest::newRow("outside tasks (hidden)") << "fSdkTaskMgrBtn" << "NxSsTaskMgrForm" << 1;
        QTest::newRow("talk log (hidden)") << "fTalkLogMgrBtn" << "NxTalkLogInfoForm" << 1;
        QTest::newRow("user log") << "fUserLogMgrBtn" << "NxUserLogInfoForm" << 1;
        QTest::newRow("terminal log") << "fTermLogMgrBtn" << "NxTermLogInfoForm" << 1;
        QTest::newRow("talk records") << "fTalkRecordMgrBtn" << "NxTalkRecordForm" << 1;
        QTest::newRow("player (at start)") << "fPlayerMgrBtn" << "NxPlayerInfoForm" << 0;
        QTest::newRow("server mic (at start)") << "fMicMgrBtn" << "NxMicInfoForm" << 0;
        QTest::newRow("media (at start)") << "fMediaMgrBtn" << "NxMediaMgrForm" << 0;
        QTest::newRow("mobile (at start, hidden)") << "fD62MgrBtn" << "NxD62InfoForm" << 0;
        QTest::newRow("call groups (at start)") << "fMicGroupMgrBtn" << "NxMicGroupInfoForm" << 0;
        QTest::newRow("system (at start)") << "fSystemSetMgrBtn" << "NxSystemSettingForm" << 0;
    }

    void pagesCreatedOnce()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, pageClass);
        QFETCH(int, added);
        InfoCenterMgr window(0);
        // Counted after construction, so the pages made at start are already included and only
        // those the click adds make a difference.
        const int before = pages(window)->count();
        QPushButton* b = button(window, buttonName.toLatin1().constData());
        b->click();
        QWidget* page = window.currentPage();
        // inherits() compares class names through the meta-object, so the page headers need not be
        // included. On failure the message gives the class that did appear.
        QVERIFY2(page->inherits(pageClass.toLatin1().constData()), page->metaObject()->className());
        QCOMPARE(pages(window)->count(), before + added);
        QVERIFY(!b->isEnabled());

        // Away and back: the same page object, nothing created.
        button(window, "fSsTaskMgrBtn")->click();
        // The visit to the other page in between is needed: b is disabled while its page shows,
        // and a click on a disabled button does nothing.
        b->click();
        QCOMPARE(window.currentPage(), page);
        QCOMPARE(pages(window)->count(), before + added);
    }

    void taskPageTypes()
    {
        InfoCenterMgr window(0);
        button(window, "fManualTaskMgrBtn")->click();
        // Both buttons open the same class, so only the task type, 2 here and 4 below, shows that
        // the right page came up.
        QCOMPARE(qobject_cast<NxSsTaskMgrForm*>(window.currentPage())->taskType(), 2);
        button(window, "fSdkTaskMgrBtn")->click();
        QCOMPARE(qobject_cast<NxSsTaskMgrForm*>(window.currentPage())->taskType(), 4);
    }

    void buttonStates()
    {
        InfoCenterMgr window(0);
        QPushButton* player = button(window, "fPlayerMgrBtn");
        QPushButton* mic = button(window, "fMicMgrBtn");
        player->click();
        QVERIFY(button(window, "fSsTaskMgrBtn")->isEnabled());
        mic->click();
        QVERIFY(player->isEnabled());
        // The bold font stays after the page is left; it is the disabled state that marks the
        // current page's button.
        QVERIFY(player->font().bold());
        QVERIFY(!mic->isEnabled());
        QCOMPARE(window.currentPageButton(), mic);
    }

    void navigation_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("buttonPage");
        QTest::addColumn<QString>("pageClass");
        QTest::newRow("terminals") << 1 << "fTerminalWidget" << "NxPlayerInfoForm";
        QTest::newRow("advanced") << 2 << "fSettingWidget" << "NxMediaMgrForm";
        QTest::newRow("logs") << 3 << "fLogCtrlWidget" << "NxUserLogInfoForm";
        QTest::newRow("back to tasks") << 0 << "fTaskWidget" << "NxPlanTaskMgrForm";
    }

    void navigation()
    {
        QFETCH(int, row);
        QFETCH(QString, buttonPage);
        QFETCH(QString, pageClass);
        InfoCenterMgr window(0);
        // Moves off row 0 first. The list starts there, and setting the row it already has signals
        // no change, so "back to tasks" would test nothing. For row 3 this call does the work and
        // the next changes nothing.
        window.titlesList()->setCurrentRow(3);
        window.titlesList()->setCurrentRow(row);
        QCOMPARE(buttonPages(window)->currentWidget()->objectName(), buttonPage);
        QVERIFY2(window.currentPage()->inherits(pageClass.toLatin1().constData()),
                 window.currentPage()->metaObject()->className());
    }

    void navigationKeysReachNoHiddenEntry_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Chooses the input: empty means the key and modifiers are pressed, otherwise this text is
        // typed and the two integers are ignored.
        QTest::addColumn<QString>("typed");
        const struct {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {
            {"Home", Qt::Key_Home, Qt::NoModifier},       {"End", Qt::Key_End, Qt::NoModifier},
            {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier}, {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
            {"PgUp", Qt::Key_PageUp, Qt::NoModifier},     {"PgDn", Qt::Key_PageDown, Qt::NoModifier},
            {"Left", Qt::Key_Left, Qt::NoModifier},       {"Right", Qt::Key_Right, Qt::NoModifier},
            {"Up", Qt::Key_Up, Qt::NoModifier},           {"Down", Qt::Key_Down, Qt::NoModifier},
            {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier}, {"Tab", Qt::Key_Tab, Qt::NoModifier},
            {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        };
        // Key and modifiers are cast to int because the columns are declared as int, and QFETCH
        // needs the same type as the column.
        for (const auto& k : keys)
            QTest::newRow(k.name) << int(k.key) << int(k.modifiers) << QString();
        // The hidden entry's source text, typed as a keyboard search.
        QTest::newRow("typing \"Record\"") << 0 << 0 << "Record";
    }

    // The navigation's hidden entry (the talk recordings) is out of the keyboard's reach as it is
    // out of the mouse's: from every shown entry, each key pressed three times into whatever has
    // the focus leaves the list off it and opens no talk-recording page.
    void navigationKeysReachNoHiddenEntry()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        InfoCenterMgr window(0);
        window.show();
        // Keyboard focus needs a window that is really on screen, so this test, unlike those that
        // only read state, shows it and waits.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QListWidget* list = window.titlesList();
        // Start -1: the focus where the window put it; then on the list at each shown entry.
        for (int start = -1; start < 4; ++start) {
            if (start >= 0) {
                list->setCurrentRow(start);
                list->setFocus();
                // Focus may arrive only once events are processed, so the check retries instead of
                // reading it once.
                QTRY_VERIFY(list->hasFocus());
            }
            for (int i = 0; i < 3; ++i) {
                // Read again before each press, because Tab or an arrow key may have moved the
                // focus. With no focus widget the key goes to the window itself.
                QWidget* focus = QApplication::focusWidget();
                if (!focus)
                    focus = &window;
                if (typed.isEmpty())
                    QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
                else
                    QTest::keyClicks(focus, typed);
                // Row 4 is the hidden entry. The message names the starting row, since one data
                // row covers five starts of three presses.
                QVERIFY2(list->currentRow() != 4, qPrintable(QString("from row %1").arg(start)));
                // findChild matches the object name anywhere in the window, inherits() the class
                // of the page in front; between them they notice a page created in the background
                // and one that was opened.
                QVERIFY2(!window.findChild<QWidget*>("NxTalkRecordForm") && !window.currentPage()->inherits("NxTalkRecordForm"),
                         qPrintable(QString("from row %1").arg(start)));
            }
        }
    }

    void windowStates()
    {
        InfoCenterMgr window(0);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The window fills the available area of the primary screen before any button is pressed,
        // though it was never shown.
        QCOMPARE(window.geometry(), available);
        QWidget* title = window.findChild<QWidget*>("title_widget");

        button(window, "show_normal_btn")->click();
        QVERIFY(!window.isMaximised());
        QCOMPARE(outerMargin(window), 6);
        QVERIFY(!button(window, "max_btn")->isHidden());
        QVERIFY(button(window, "show_normal_btn")->isHidden());

        // A double click on the title bar toggles: this one maximises, the next restores.
        QTest::mouseDClick(title, Qt::LeftButton);
        QVERIFY(window.isMaximised());
        QCOMPARE(outerMargin(window), 0);
        QCOMPARE(window.geometry(), available);

        QTest::mouseDClick(title, Qt::LeftButton);
        QVERIFY(!window.isMaximised());
        QCOMPARE(outerMargin(window), 6);
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        // Centred on the rectangle spanning all screens, not on the available area used when
        // maximised. Integer division drops the half pixel: a desktop 1920 wide and a window 1281
        // wide give 639 / 2 = 319.
        QCOMPARE(window.pos(), QPoint((desktop.width() - window.width()) / 2, (desktop.height() - window.height()) / 2));
    }

    void clockWithoutServerTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no answer") << "";
        QTest::newRow("empty answer") << "----";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-5";
        // The whole text has to be a number; reading just its leading digits would accept 12
        // seconds after 1970.
        QTest::newRow("not a number") << "12ab";
    }

    // Anything that is not a positive number is no server time: the local time shows, never 1970.
    void clockWithoutServerTime()
    {
        QFETCH(QString, text);
        serverTimeText = text.toStdString();
        InfoCenterMgr window(0);
        // Two ticks, because an answer is picked up at one tick and shown at the next; a bad text
        // must have no effect at either. Zero seconds means no server time is held.
        for (int i = 0; i < 2; ++i) {
            window.clockTick();
            QCOMPARE(window.serverSeconds(), quint64(0));
        }
        const QDateTime now = QDateTime::currentDateTime();
        auto* date = window.findChild<QLabel*>("mSrvDateLe");
        auto* time = window.findChild<QLabel*>("mSrvTimeLe");
        const QDateTime shown = QDateTime::fromString(date->text() + " " + time->text(), "yyyy-MM-dd hh:mm:ss");
        // The labels were written a little before now was read, so up to two seconds of difference
        // is allowed. Unparsable text fails on isValid() first.
        QVERIFY2(shown.isValid() && qAbs(shown.secsTo(now)) <= 2, qPrintable(date->text() + " " + time->text()));
    }

    // The clock shows the server's moment plus the time elapsed since it was taken, read from
    // the monotonic clock: ticks that never came while the GUI thread was held are not lost.
    void clockWithServerTime()
    {
        auto shownText = [](InfoCenterMgr& w) {
            return w.findChild<QLabel*>("mSrvDateLe")->text() + " " + w.findChild<QLabel*>("mSrvTimeLe")->text();
        };
        // Expected text goes through the same local time zone as the labels, so the test holds in
        // any zone.
        auto local = [](qint64 s) { return QDateTime::fromSecsSinceEpoch(s).toString("yyyy-MM-dd hh:mm:ss"); };
        NxManualClock clock;
        NxClock::setInstance(&clock);
        // Runs before the manual clock is destroyed, as locals go in reverse order, so the global
        // instance never points at a dead clock.
        auto restore = qScopeGuard([] { NxClock::setInstance(nullptr); });
        // Advancing the clock alone changes no label; the tick makes the window read it.
        auto tickAfter = [&](InfoCenterMgr& w, int ms) {
            clock.advanceMs(ms);
            w.clockTick();
        };

        // Known at construction: one second later it shows one second more.
        serverTimeText = "1700000000";
        {
            InfoCenterMgr window(0);
            tickAfter(window, 1000);
            QCOMPARE(window.serverSeconds(), quint64(1700000001));
            QCOMPARE(shownText(window), local(1700000001));
            // The GUI thread held for two minutes and a half: the one tick that comes after it
            // shows the time that passed.
            tickAfter(window, 150500);
            // 1000 + 150500 = 151500 ms since the answer, shown as 151 whole seconds.
            QCOMPARE(shownText(window), local(1700000151));
            tickAfter(window, 500);
            // The total is now 152000 ms, so 152 seconds. Rounding each tick down separately would
            // give 1 + 150 + 0 = 151 and lose the half seconds.
            QCOMPARE(shownText(window), local(1700000152));
        }

        // Arriving later: taken one tick after it came, then counted; later answers change nothing.
        serverTimeText.clear();
        InfoCenterMgr window(0);
        tickAfter(window, 1000);
        serverTimeText = "1700000000";
        tickAfter(window, 1000);
        // At this tick the count already stands at one second past the answer while the labels
        // still show local time; they switch to server time at the next tick, with 1700000002.
        QCOMPARE(window.serverSeconds(), quint64(1700000001));
        QVERIFY(shownText(window) != local(1700000001));
        tickAfter(window, 1000);
        QCOMPARE(shownText(window), local(1700000002));
        // A different answer after the first was taken must not move the clock: the next tick
        // shows 1700000003, one second on from the old count.
        serverTimeText = "1800000000";
        tickAfter(window, 1000);
        QCOMPARE(shownText(window), local(1700000003));
        tickAfter(window, 60000);
        QCOMPARE(shownText(window), local(1700000063));
    }

    // The last second the clock can show is taken; counted past 9999-12-31 23:59:59 the clock
    // shows the local time, never a five-digit year.
    void clockAtTheEndOfYear9999()
    {
        NxManualClock clock;
        NxClock::setInstance(&clock);
        // qgetenv gives a null array when the variable is unset and an empty one when it is set to
        // nothing; the guard uses that difference to unset it or put the old value back.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "UTC");
        // Makes the C library read TZ again; changing the variable alone need not affect its local
        // time conversions. UTC is needed because the expected date below is a fixed text.
        tzset();
        auto restore = qScopeGuard([zone] {
            NxClock::setInstance(nullptr);
            if (zone.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", zone);
            tzset();
        });
        // Nine seconds before the limit: 253402300790 + 9 = 253402300799, which is 9999-12-31
        // 23:59:59 in UTC. One more second would begin the year 10000.
        serverTimeText = "253402300790";
        InfoCenterMgr window(0);
        auto* date = window.findChild<QLabel*>("mSrvDateLe");
        auto* time = window.findChild<QLabel*>("mSrvTimeLe");
        clock.advanceMs(9000);
        window.clockTick();
        QCOMPARE(date->text() + " " + time->text(), QStringLiteral("9999-12-31 23:59:59"));
        clock.advanceMs(1000);
        window.clockTick();
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime shown = QDateTime::fromString(date->text() + " " + time->text(), "yyyy-MM-dd hh:mm:ss");
        QVERIFY2(shown.isValid() && qAbs(shown.secsTo(now)) <= 2, qPrintable(date->text() + " " + time->text()));
    }

    // The clock asks the logged-in centre for the server's time and counts from its answer.
    void clockFromServer()
    {
        SimServer sim;
        sim.addAccount("admin", "admin123");
        sim.setSystemTime("1700000000");
        QVERIFY(sim.start(0));
        NxManageCenter center;
        // The server was started with port 0, so the port to connect to is read back from it.
        center.setServer("127.0.0.1", sim.port());
        center.setUser("admin", "admin123");
        center.start();
        // The centre must be online before the window is built, because the window asks for the
        // time in its constructor.
        QTRY_COMPARE(center.state(), int(NxNetManage::StateOnline));
        g_manageCenter = &center;
        // Removes the test's own time source, so the window goes to the centre set just above.
        InfoCenterMgr::setTimeSource(nullptr, nullptr);
        // Declared after the centre, so it runs before the centre goes, on every way out.
        auto restore = qScopeGuard([&center] {
            g_manageCenter = nullptr;
            InfoCenterMgr::setTimeSource([] { return serverTimeText; }, [] { ++timeRequests; });
            center.stopAndWait();
        });
        InfoCenterMgr window(0);
        // The comma expression ticks by hand on each retry, since an arrived answer is taken only
        // at a tick, while the retry loop lets the network events run.
        QTRY_VERIFY_WITH_TIMEOUT((window.clockTick(), window.serverSeconds() != 0), 5000);
        // The server's moment plus the seconds counted since the answer came: 0 s when the
        // answer is already there at the first tick.
        QVERIFY2(window.serverSeconds() >= 1700000000 && window.serverSeconds() < 1700000010,
                 qPrintable(QString::number(window.serverSeconds())));
    }

    void title()
    {
        InfoCenterMgr window(0);
        // At construction the system page has no name yet.
        QCOMPARE(window.windowTitle(), QString());

        auto* system = qobject_cast<NxSystemSettingForm*>(
            window.findChild<QStackedWidget*>("fCenterRightStacked")->widget(2 + 6));
        QVERIFY(system);
        // Emitting the page's own signal tests the connection to the window as well as the slot
        // behind it.
        emit system->sendTitleString(QString::fromUtf8("北区 广播"));
        QCOMPARE(window.windowTitle(), QString::fromUtf8("北区 广播"));
        QCOMPARE(window.findChild<QLabel*>("title_name_le")->text(), QString::fromUtf8("北区 广播"));
        QCOMPARE(QSettings("config.ini", QSettings::IniFormat).value("Setting/Title").toString(),
                 QString::fromUtf8("北区 广播"));

        // The same name again does not rewrite config.ini.
        QFile file("config.ini");
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Append));
        // QSettings does not keep comments when it rewrites an INI file, so this line would vanish
        // if the file were saved again and the byte comparison would show it.
        file.write("; operator note\n");
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        window.slot_setTitleName(QString::fromUtf8("北区 广播"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // The operator's config.ini: a start that has not received the server's name leaves it
    // byte for byte; the server's name then replaces the title's value and nothing else.
    void titleKeepsTheOperatorsFile()
    {
        // The comment, the blank line and the second section are there to expose any rewrite that
        // keeps the values but not the layout.
        const QByteArray original = "; written by the operator\n"
                                    "[Setting]\n"
                                    "ServerIp=127.0.0.1\n"
                                    "Title=My Centre\n"
                                    "\n"
                                    "[Other]\n"
                                    "Key=value with blanks\n";
        auto readConfig = [] {
            QFile f("config.ini");
            // An absent file gives a marker instead of empty bytes, so a failed comparison shows
            // which of the two happened.
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
        };
        {
            // The inner scope closes the file, which flushes it, before the window is built and
            // can read it.
            QFile f("config.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(original);
        }
        InfoCenterMgr window(0);
        QCOMPARE(readConfig(), original);
        auto* system = qobject_cast<NxSystemSettingForm*>(
            window.findChild<QStackedWidget*>("fCenterRightStacked")->widget(2 + 6));
        QVERIFY(system);
        // Neither an empty name nor, just after, the name already stored may touch the file.
        emit system->sendTitleString(QString());
        QCOMPARE(readConfig(), original);
        emit system->sendTitleString(QStringLiteral("My Centre"));
        QCOMPARE(readConfig(), original);

        emit system->sendTitleString(QStringLiteral("North Hall"));
        QByteArray expected = original;
        // The expected bytes come from the original with only the title's value changed, so any
        // other difference in the file fails the comparison.
        expected.replace("Title=My Centre", "Title=North Hall");
        QCOMPARE(readConfig(), expected);
        QCOMPARE(QSettings("config.ini", QSettings::IniFormat).value("Setting/Title").toString(),
                 QStringLiteral("North Hall"));
    }
};

// The macro supplies main() with the application object that widgets need. The class has Q_OBJECT
// inside a .cpp, so its moc output is included after it, where the full definition is known.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
