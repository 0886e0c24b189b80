// The play-terminal page against the simulated installation's demo terminals.
#include "core/NxClock.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxTtsListMgr.h"
#include "ui/base/BaseSetNameDialog.h"
#include "ui/base/NxSlicedFill.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/NxVolumeControl.h"
#include "ui/terminals/NxPlayerInfoForm.h"
#include "ui/terminals/NxSetAmpFormCtr.h"
#include "ui/terminals/NxSetTCPForm.h"
#include "ui/terminals/NxTerDefaultSetCtr.h"
#include "ui/terminals/NxTtsInfoForm.h"
#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"
#include "common/TerminalPageSupport.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace TerminalPage;

namespace {

// Terminals of the long lists: enough for many 10 ms slices. The sanitizer build draws a row
// many times slower, so fewer rows still take many slices there, and the tests stay well inside
// their limits on a busy machine.
#if defined(__SANITIZE_ADDRESS__)
constexpr int longListRows = 1000;
#else
constexpr int longListRows = 20000;
#endif

} // namespace

// While it lives the simulated installation holds `count` more play terminals (ids from 50001,
// on line), read by the cache and drawn by the page; at its end the installation holds its own
// rows again, read and drawn once more. A test of a long refill so leaves the installation, the
// cache and the page as it found them, whatever ran before it.
class LongTerminalList
{
public:
    LongTerminalList(SimInstallFixture& fx, QTableWidget* table, const NxPlayerInfoForm& page, int count)
        : m_fx(fx)
        , m_table(table)
        , m_page(page)
    {
        int rows = 0;
        {
            std::lock_guard<std::recursive_mutex> guard(fx.installation->lock());
            SimTable* terminals = fx.installation->table("ipamp");
            m_own = terminals->rows();
            Json::Value row = m_own[0];
            row["status"] = "1";
            for (int i = 0; i < count; ++i) {
                row["terminalId"] = std::to_string(50001 + i);
                row["name"] = "Bulk " + std::to_string(i);
                terminals->insert(row);
            }
            rows = terminals->size();
        }
        m_drawn = readAndDraw(rows);
    }
    ~LongTerminalList()
    {
        {
            std::lock_guard<std::recursive_mutex> guard(m_fx.installation->lock());
            m_fx.installation->table("ipamp")->rows() = m_own;
        }
        if (!readAndDraw(static_cast<int>(m_own.size())))
            qWarning("the installation's own play terminals were not drawn again");
    }
    bool drawn() const { return m_drawn; }

private:
    // Has the cache read the list and waits until the page has drawn all `rows` of it (a list
    // asked for before, that this ask supersedes, fills nothing). A long list that a busy
    // machine answers after the wait still fills the page when it comes.
    bool readAndDraw(int rows)
    {
        m_fx.clearFaults();
        const int result = NxPlayTermListMgr::instance()->requestPlayTermList();
        if (result != 0 && result != 3)
            return false;
        return QTest::qWaitFor([&] { return !m_page.filling() && m_table->rowCount() == rows; }, 60000);
    }

    SimInstallFixture& m_fx;
    QTableWidget* m_table;
    const NxPlayerInfoForm& m_page;
    Json::Value m_own;
    bool m_drawn = false;
};

class TestPlayerInfo : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;
    std::unique_ptr<NxPlayerInfoForm> page;
    QTableWidget* table = nullptr;
    QSlider* slider = nullptr;

    QPushButton* button(const char* name) { return page->findChild<QPushButton*>(name); }
    std::vector<SimRequest> sent(const char* type) { return fx.sim.received("POST", type); }
    NxTerminal cached(int id)
    {
        NxTerminal t;
        NxPlayTermListMgr::instance()->getPlayTerm(id, t);
        return t;
    }
    // A refill draws its rows in slices: a row not drawn yet is waited for until the refill ended,
    // and one that is still missing then reads as no text.
    QString cellText(int id, int col)
    {
        if (rowOf(table, id) < 0)
            (void)QTest::qWaitFor([&] { return rowOf(table, id) >= 0 && !page->filling(); }, 30000);
        const QTableWidgetItem* item = table->item(rowOf(table, id), col);
        return item ? item->text() : QString();
    }
    // The broadcast volume the simulated server holds for a terminal.
    int serverVolume(int id) { return std::stoi(SimInstallation::text(fx.installation->rowCopy("ipamp", id), "broVol")); }
    // Waits until the volume bar has nothing pending.
    bool volumeIdle()
    {
        auto* control = page->findChild<NxVolumeControl*>();
        return control && !control->settling() && !control->repeating();
    }

private slots:
    void initTestCase()
    {
        useConsoleLook();
        QVERIFY(fx.start());
        page.reset(new NxPlayerInfoForm);
        table = page->findChild<QTableWidget*>("fTerListViewWidget");
        slider = page->findChild<QSlider*>("fVolumeSlider");
        QVERIFY(table && slider);
        const int rows = fx.installation->rowsCopy("ipamp").size();
        QTRY_COMPARE(table->rowCount(), rows);
        QTRY_VERIFY(!page->filling());
    }

    void cleanup()
    {
        fx.clearFaults();
        fx.sim.setAnswerDelayMs(0);
    }

    void formAndHiddenButtons()
    {
        QCOMPARE(page->size(), QSize(1009, 540));
        QCOMPARE(table->columnCount(), 9);
        QCOMPARE(table->horizontalHeaderItem(4)->text(), QStringLiteral("工作状态"));
        QVERIFY(table->isColumnHidden(7));
        QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
        for (const char* hidden : {"fDefaultSetBtn", "fSpeakerCheckBtn", "fTcpModeBtn"})
            QVERIFY2(!button(hidden)->isVisibleTo(page.get()), hidden);
        for (const char* shown : {"fAmpOpenBtn", "fAmpCloseBtn", "fSetTerNameBtn", "fDelTerBtn"})
            QVERIFY2(button(shown)->isVisibleTo(page.get()), shown);
        QCOMPARE(slider->maximum(), 100);
        QVERIFY(slider->styleSheet().startsWith("QSlider::groove:horizontal,QSlider::add-page:horizontal"
                                                "{height:8px;border-radius:4px;background:#FFFFFF;}"));
        page->resize(1009, 540);
        QVERIFY(saveGrab(page.get(), "NxPlayerInfoForm"));
    }

    void rowsInIdOrder()
    {
        const QList<int> ids = columnIds(table, 2);
        QList<int> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(ids, sorted);
        QCOMPARE(columnIds(table, 0), ids);
        QCOMPARE(cellText(1001, 2), QStringLiteral("1001"));
    }

    void cells_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QColor>("stateColour");
        QTest::addColumn<QString>("amp");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("speaker");
        QTest::addColumn<QColor>("speakerColour");

        const QColor black(0, 0, 0), red(255, 0, 0), grey(192, 192, 192);
        const QString celsius = QString::fromUtf8(" \u2103");
        const QString cross = QString::fromUtf8("\u00d7");
        QTest::newRow("IP idle") << 1001 << "IPTerm" << "Idle" << black << "open" << QString("35") + celsius
                                 << "Pass" << black;
        QTest::newRow("PR") << 1002 << "PRTerm" << "Idle" << black << "close" << "---" << "---" << grey;
        QTest::newRow("IP off line") << 1004 << "IPTerm" << "Off Line" << black << "open" << cross << cross << black;
        QTest::newRow("other model") << 1005 << "01Term" << "Idle" << black << "close" << "---" << "---" << grey;
        QTest::newRow("KRT-S broadcasting") << 1101 << "KRTSTerm" << "Broadcasting" << black << "open"
                                            << QString("41") + celsius << "Open Circuit" << red;
        QTest::newRow("KRT amp off") << 1102 << "KRTTerm" << "Mic Broadcast" << black << "close"
                                     << QString("55") + celsius << "Short Circuit" << red;
        QTest::newRow("CL warning") << 1103 << "CLTerm" << "Warning" << black << "close" << "---" << "---" << grey;
        QTest::newRow("emergency in red") << 1104 << "IPTerm" << "EmergencyBroadcast" << red << "open"
                                          << QString("63") + celsius << "Checking" << red;
        QTest::newRow("state 9") << 1105 << "01Term" << "Off Line" << black << "close" << "---" << "---" << grey;
        QTest::newRow("KRT on PR") << 1107 << "KRTTerm" << "Idle" << black << "close" << "---" << "---" << grey;
    }

    void cells()
    {
        QFETCH(int, id);
        const int row = rowOf(table, id);
        QVERIFY(row >= 0);
        QFETCH(QString, type);
        QFETCH(QString, state);
        QFETCH(QColor, stateColour);
        QFETCH(QString, amp);
        QFETCH(QString, temperature);
        QFETCH(QString, speaker);
        QFETCH(QColor, speakerColour);
        auto item = [&](int col) { return table->item(row, col); };
        QCOMPARE(item(0)->text(), type);
        QCOMPARE(item(4)->text(), state);
        QCOMPARE(item(4)->foreground().color(), stateColour);
        QCOMPARE(item(5)->text(), amp);
        QCOMPARE(item(6)->text(), temperature);
        QCOMPARE(item(7)->text(), speaker);
        QCOMPARE(item(7)->foreground().color(), speakerColour);
        if (speaker == "---") {
            QCOMPARE(item(6)->foreground().color(), speakerColour);
            QCOMPARE(item(6)->textAlignment(), int(Qt::AlignCenter));
        }
        for (int col : {0, 1, 2})
            QCOMPARE(item(col)->data(Qt::UserRole).toInt(), id);
        for (int col : {3, 4, 5, 6, 7, 8})
            QCOMPARE(item(col)->data(Qt::UserRole).toInt(), 0);
    }

    // The type names, looked up in the page's context held in a constant, come in Chinese on a
    // page built under the console's translation.
    void typeNamesInChinese()
    {
        QTranslator zh;
        QVERIFY(zh.load(qEnvironmentVariable("NX_BINARY_DIR") + "/translate/zh.qm"));
        QCoreApplication::installTranslator(&zh);
        auto restore = qScopeGuard([&zh] { QCoreApplication::removeTranslator(&zh); });
        NxPlayerInfoForm chinese;
        auto* shown = chinese.findChild<QTableWidget*>("fTerListViewWidget");
        QTRY_COMPARE(shown->rowCount(), table->rowCount());
        QTRY_VERIFY(!chinese.filling());
        QStringList types;
        for (int id : {1001, 1002, 1005, 1101, 1102, 1103})
            types << shown->item(rowOf(shown, id), 0)->text();
        QCOMPARE(types, (QStringList{"IP功放", "PR终端", "01终端", "KRT-S终端", "KRT终端", "CL终端"}));
    }

    void speakerFallback()
    {
        QCOMPARE(NxPlayerInfoForm::speakerText(4), QStringLiteral("Unknown"));
        QCOMPARE(NxPlayerInfoForm::speakerText(-1), QStringLiteral("Unknown"));
        QCOMPARE(NxPlayerInfoForm::stateText(-3), QStringLiteral("Off Line"));
        char out[8];
        QCOMPARE(NxPlayerInfoForm::gbkToUtf8("\xA1\xE6", 2, out, sizeof out), 3);
        QCOMPARE(QString::fromUtf8(out), QString::fromUtf8("\u2103"));
        QCOMPARE(NxPlayerInfoForm::gbkToUtf8("\xA1\xE6", 2, out, 2), -1); // no room
    }

    // Three quick clicks: the slider moves by three and one request follows about 500 ms after
    // the last release.
    void quickClicksSendOnce()
    {
        selectIds(table, {1001});
        const int start = cached(1001).broVol;
        QCOMPARE(slider->value(), start);
        const size_t before = sent("IpAmpSet").size();
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(button("fAddVolumnBtn"), Qt::LeftButton);
        QElapsedTimer sinceRelease;
        sinceRelease.start();
        QCOMPARE(slider->value(), start + 3);
        QTRY_VERIFY_WITH_TIMEOUT(sent("IpAmpSet").size() > before, 20000);
        const qint64 after = sinceRelease.elapsed();
        // 500 ms of a coarse timer (5 % early at most); how late depends on the machine's load.
        QVERIFY2(after >= 450, qPrintable(QString::number(after)));
        QTRY_VERIFY(volumeIdle());
        const auto got = bodies(sent("IpAmpSet"), before);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["Id"].toString(), QStringLiteral("1001"));
        QCOMPARE(got[0]["BroVol"].toString(), QString::number(start + 3));
        QCOMPARE(cellText(1001, 3), QString::number(start + 3));
        QCOMPARE(table->item(rowOf(table, 1001), 3)->data(Qt::UserRole).toInt(), start + 3);
    }

    void holdingSendsAfterRelease()
    {
        selectIds(table, {1002});
        const int start = cached(1002).broVol;
        const size_t before = sent("IpAmpSet").size();
        QCOMPARE(slider->value(), start);
        // The operator holds the button until it has stepped three times (the first tick is
        // skipped), however slowly a loaded machine ticks; nothing is sent meanwhile.
        QTest::mousePress(button("fDecVolumnBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(slider->value() <= start - 3, 20000);
        QCOMPARE(sent("IpAmpSet").size(), before);
        QTest::mouseRelease(button("fDecVolumnBtn"), Qt::LeftButton);
        // The release adds one step, and that value is what goes out.
        const int released = slider->value();
        QVERIFY2(released <= start - 4, qPrintable(QString::number(released)));
        QTRY_VERIFY_WITH_TIMEOUT(volumeIdle(), 20000);
        const auto got = bodies(sent("IpAmpSet"), before);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["Id"].toString(), QStringLiteral("1002"));
        QCOMPARE(got[0]["BroVol"].toString(), QString::number(released));
    }

    void sliderReleaseSendsEverySelectedRow()
    {
        selectIds(table, {1003, 1006, 1009});
        slider->setValue(33);
        const size_t before = sent("IpAmpSet").size();
        QTest::mouseRelease(slider, Qt::LeftButton);
        const auto got = bodies(sent("IpAmpSet"), before);
        QCOMPARE(got.size(), 3);
        QSet<QString> ids;
        for (const QJsonObject& b : got) {
            ids << b["Id"].toString();
            QCOMPARE(b["BroVol"].toString(), QStringLiteral("33"));
        }
        QCOMPARE(ids, (QSet<QString>{"1003", "1006", "1009"}));
        for (int id : {1003, 1006, 1009})
            QCOMPARE(cellText(id, 3), QStringLiteral("33"));
    }

    void noSelectionMovesOnlyTheSlider()
    {
        table->clearSelection();
        const size_t before = sent("IpAmpSet").size();
        const int value = slider->value();
        QTest::mouseClick(button("fAddVolumnBtn"), Qt::LeftButton);
        QCOMPARE(slider->value(), value + 1);
        QTRY_VERIFY(volumeIdle());
        QCOMPARE(sent("IpAmpSet").size(), before);
    }

    void refusedChangeKeepsTheRow_data()
    {
        QTest::addColumn<bool>("power");
        QTest::addColumn<bool>("unanswered");
        QTest::newRow("volume refused (1)") << false << false;
        QTest::newRow("volume no answer (3)") << false << true;
        QTest::newRow("power refused (1)") << true << false;
        QTest::newRow("power no answer (3)") << true << true;
    }

    // A volume or amplifier change the server refuses or never answers says so, once per
    // terminal, and leaves the row and the cache as they were.
    void refusedChangeKeepsTheRow()
    {
        QFETCH(bool, power);
        QFETCH(bool, unanswered);
        ModalScript modal;
        // A refill an earlier row started draws its rows in slices: its rows are read once it ended.
        QTRY_VERIFY(rowOf(table, 1010) >= 0 && !page->filling());
        selectIds(table, {1010});
        const int col = power ? 5 : 3;
        const QString shown = cellText(1010, col);
        QCOMPARE(shown, power ? QStringLiteral("open") : QStringLiteral("80"));
        const char* type = power ? "IpAmpPower" : "IpAmpSet";
        if (unanswered)
            fx.mute(type);
        else
            fx.refuse(type);
        const size_t before = sent(type).size();
        if (power) {
            button("fAmpCloseBtn")->click();
        } else {
            slider->setValue(12);
            QTest::mouseRelease(slider, Qt::LeftButton);
        }
        QCOMPARE(sent(type).size(), before + 1);
        QCOMPARE(modal.texts(), QStringList{unanswered ? "No answer came in time. The change may have been made: the "
                                                         "page shows what the server holds now."
                                                       : "Setting Error!"});
        // An unanswered change has the list read again, and the page refills in slices.
        QTRY_VERIFY(rowOf(table, 1010) >= 0 && !page->filling());
        QCOMPARE(cellText(1010, col), shown);
        QCOMPARE(cached(1010).broVol, 80);
        QVERIFY(cached(1010).power);
        if (!power)
            QCOMPARE(slider->value(), 80);
    }

    // A volume change not answered in time has the list read again, which keeps the operator's
    // rows selected. Rows the operator selects before that list comes are the ones it keeps: the
    // slider shows their volume, and the next "+" goes to them alone.
    void selectionMadeBeforeTheRereadStays()
    {
        NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
        // The spy counts a list as the cache announces it; the page, connected before it, has
        // its refill posted by then, and starts it when posted events are sent.
        QSignalSpy lists(cache, &NxPlayTermListMgr::gotPlayTermList);
        const auto refilled = [&] {
            if (lists.isEmpty())
                return false;
            QCoreApplication::sendPostedEvents();
            return !page->filling();
        };
        // Lists asked for before (a re-read of an earlier change) come before this one.
        QCOMPARE(cache->requestPlayTermList(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(refilled(), 30000);
        ModalScript modal;
        const int start = serverVolume(1008);
        selectIds(table, {1010});
        fx.mute("IpAmpSet");
        // The list read again is held past the no-answer box and the new choice.
        fx.sim.holdAnswer("TerminalList", 600000);
        auto unhold = qScopeGuard([this] {
            fx.sim.holdAnswer("TerminalList", 0, 0);
            fx.sim.releaseHeld();
        });
        const size_t before = sent("IpAmpSet").size();
        QTest::mouseClick(button("fAddVolumnBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(modal.count() == 1 && volumeIdle(), 20000);
        QCOMPARE(modal.texts(), QStringList{"No answer came in time. The change may have been made: the page shows "
                                            "what the server holds now."});
        fx.clearFaults();
        lists.clear();
        selectIds(table, {1008});
        QCOMPARE(lists.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(fx.sim.heldCount(), 1, 30000);
        fx.sim.releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(refilled(), 30000);
        QVERIFY(table->selectionModel()->isRowSelected(rowOf(table, 1008), QModelIndex()));
        QVERIFY(!table->selectionModel()->isRowSelected(rowOf(table, 1010), QModelIndex()));
        QCOMPARE(slider->value(), serverVolume(1008));
        QTest::mouseClick(button("fAddVolumnBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(sent("IpAmpSet").size() == before + 2 && volumeIdle(), 20000);
        const auto got = bodies(sent("IpAmpSet"), before + 1);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["Id"].toString(), QString("1008"));
        QCOMPARE(got[0]["BroVol"].toString(), QString::number(start + 1));
        QCOMPARE(modal.count(), 1);
    }

    void selectionMadeDuringTheRefill_data()
    {
        QTest::addColumn<bool>("startsOver");
        QTest::newRow("one refill") << false;
        QTest::newRow("the list comes again before it ends") << true;
    }

    // Rows the operator selects while the list read again after an unanswered change is drawn
    // are that choice: the rows selected when it was asked are not selected again when the
    // drawing ends, also when the list comes once more and its drawing starts over.
    void selectionMadeDuringTheRefill()
    {
        QFETCH(bool, startsOver);
        NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
        LongTerminalList many(fx, table, *page, longListRows);
        QVERIFY2(many.drawn(), "the long list is drawn");
        selectIds(table, {1010});
        page->rereadKeepingSelection();
        // Some rows are drawn, not all: the row of 1008 comes in the first slice. Looked at after
        // each turn of the event loop, so the choice comes a slice or so into the drawing.
        QVERIFY2(QTest::qWaitFor([&] { return page->filling() && rowOf(table, 1008) >= 0; }, 30000),
                 "the list read again is being drawn");
        // As a click on the row does.
        table->selectionModel()->setCurrentIndex(table->model()->index(rowOf(table, 1008), 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY2(page->filling(), "the choice is made while the rows are drawn");
        if (startsOver)
            emit cache->gotPlayTermList();
        QTRY_VERIFY_WITH_TIMEOUT(!page->filling(), 60000);
        QCOMPARE(table->rowCount(), cache->listCopy().size());
        QList<int> selected;
        for (const QModelIndex& index : table->selectionModel()->selectedRows(2))
            selected << index.data(Qt::UserRole).toInt();
        QCOMPARE(selected, QList<int>{1008});
        QCOMPARE(table->item(table->currentRow(), 2)->text(), QStringLiteral("1008"));
    }

    // The list read again after a change not answered in time may come while the operator steps
    // the volume again: selecting the rows again leaves the slider where the step put it, and
    // that value is sent.
    void rereadDuringAStepKeepsTheStep()
    {
        ModalScript modal;
        selectIds(table, {1008});
        const int start = serverVolume(1008);
        fx.mute("IpAmpSet");
        // The list read again never comes: the cache's announcement below stands for it.
        fx.mute("TerminalList");
        const size_t before = sent("IpAmpSet").size();
        QTest::mouseClick(button("fAddVolumnBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(modal.count() == 1 && volumeIdle(), 20000);
        fx.clearFaults();
        QCOMPARE(slider->value(), start);
        QTest::mouseClick(button("fAddVolumnBtn"), Qt::LeftButton);
        QCOMPARE(slider->value(), start + 1);
        emit NxPlayTermListMgr::instance()->gotPlayTermList();
        QTRY_VERIFY_WITH_TIMEOUT(sent("IpAmpSet").size() == before + 2 && volumeIdle() && !page->filling(), 20000);
        const auto got = bodies(sent("IpAmpSet"), before + 1);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["Id"].toString(), QString("1008"));
        QCOMPARE(got[0]["BroVol"].toString(), QString::number(start + 1));
        QVERIFY(table->selectionModel()->isRowSelected(rowOf(table, 1008), QModelIndex()));
        QCOMPARE(modal.count(), 1);
    }

    void sliderShowsTheServersVolume_data()
    {
        QTest::addColumn<bool>("late");
        QTest::newRow("refused") << false;
        QTest::newRow("answered after the wait") << true;
    }

    // "+" once whose change the server refuses, or answers after the wait (having made it): the
    // slider shows the volume the server holds, and the next "+" asks for that volume + 1.
    void sliderShowsTheServersVolume()
    {
        QFETCH(bool, late);
        ModalScript modal;
        selectIds(table, {1008});
        const int start = cached(1008).broVol;
        QCOMPARE(slider->value(), start);
        // Held until the no-answer box is shown, however long a busy machine takes to see that.
        if (late)
            fx.sim.holdAnswer("IpAmpSet", 600000);
        else
            fx.sim.refuseNext("IpAmpSet");
        auto release = qScopeGuard([this] {
            fx.sim.holdAnswer("IpAmpSet", 0, 0);
            fx.sim.releaseHeld();
        });
        const size_t before = sent("IpAmpSet").size();
        QTest::mouseClick(button("fAddVolumnBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(modal.count() == 1 && volumeIdle(), 20000);
        QCOMPARE(modal.texts(), QStringList{late ? "No answer came in time. The change may have been made: the "
                                                   "page shows what the server holds now."
                                                 : "Setting Error!"});
        QCOMPARE(fx.sim.heldCount(), late ? 1 : 0);
        fx.sim.releaseHeld();
        const int held = late ? start + 1 : start;
        QTRY_COMPARE(cached(1008).broVol, held);
        QCOMPARE(slider->value(), held);
        QCOMPARE(cellText(1008, 3), QString::number(held));
        QTest::mouseClick(button("fAddVolumnBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(sent("IpAmpSet").size() == before + 2 && volumeIdle(), 20000);
        QCOMPARE(bodies(sent("IpAmpSet"), before)[1]["BroVol"].toString(), QString::number(held + 1));
        QCOMPARE(modal.count(), 1);
    }

    // 开启功放 and 关闭功放 refused as the server refuses them, "400 FAILED" with its text (here the
    // server no longer holds the terminal): "Setting Error!", and the row and the cache keep the
    // amplifier as it was.
    void powerRefusedByTheServer_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::newRow("on") << 1102 << "fAmpOpenBtn" << "close";
        QTest::newRow("off") << 1010 << "fAmpCloseBtn" << "open";
    }

    void powerRefusedByTheServer()
    {
        QFETCH(int, id);
        QFETCH(QString, button);
        QFETCH(QString, shown);
        ModalScript modal;
        QCOMPARE(cellText(id, 5), shown);
        const bool power = cached(id).power;
        Json::Value held;
        {
            std::lock_guard<std::recursive_mutex> guard(fx.installation->lock());
            held = fx.installation->rowCopy("ipamp", id);
            QVERIFY(fx.installation->table("ipamp")->remove(id));
        }
        auto restore = qScopeGuard([&] {
            std::lock_guard<std::recursive_mutex> guard(fx.installation->lock());
            fx.installation->table("ipamp")->insert(held);
        });
        selectIds(table, {id});
        fx.sim.clearReceived();
        this->button(button.toLatin1().constData())->click();
        const auto got = bodies(sent("IpAmpPower"), 0);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["Id"].toString(), QString::number(id));
        QCOMPARE(modal.texts(), QStringList{"Setting Error!"});
        QCOMPARE(cellText(id, 5), shown);
        QCOMPARE(cached(id).power, power);
    }

    void powerPerSelectedRow()
    {
        selectIds(table, {1001, 1007});
        const size_t before = sent("IpAmpPower").size();
        button("fAmpCloseBtn")->click();
        auto got = bodies(sent("IpAmpPower"), before);
        QCOMPARE(got.size(), 2);
        QSet<QString> ids;
        for (const QJsonObject& b : got) {
            ids << b["Id"].toString();
            QCOMPARE(b["Power"].toString(), QStringLiteral("0"));
        }
        QCOMPARE(ids, (QSet<QString>{"1001", "1007"}));
        QVERIFY(!cached(1001).power);
        // The server's change push redraws the column.
        QTRY_COMPARE(cellText(1001, 5), QStringLiteral("close"));

        selectIds(table, {1001});
        button("fAmpOpenBtn")->click();
        got = bodies(sent("IpAmpPower"), before + 2);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["Power"].toString(), QStringLiteral("1"));
        QTRY_COMPARE(cellText(1001, 5), QStringLiteral("open"));
    }

    void rename_data()
    {
        QTest::addColumn<QString>("startName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sends");
        QTest::newRow("new name") << "Yard 3" << "Main hall" << 1;
        QTest::newRow("same name") << "Main hall" << "Main hall" << 0;
    }

    // The terminal starts with its row's name; the page writes the accepted name itself, while
    // the server's change notice is still held back. An OK that changes nothing sends nothing.
    void rename()
    {
        QFETCH(QString, startName);
        QFETCH(QString, name);
        QFETCH(int, sends);
        QVERIFY(fx.installation->setValue("ipamp", 1013, "name", startName.toStdString()));
        QTRY_COMPARE(cellText(1013, 1), startName);
        ModalScript modal;
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
            d->findChild<QLineEdit*>("fNameEdit")->setText(name);
            d->accept();
        });
        selectIds(table, {1013});
        const size_t before = sent("IpAmpSet").size();
        fx.sim.setHoldBroadcasts(true);
        button("fSetTerNameBtn")->click();
        const QString shown = cellText(1013, 1);
        const QString held = QString::fromStdString(cached(1013).name);
        fx.sim.setHoldBroadcasts(false);
        QCOMPARE(shown, name);
        QCOMPARE(held, name);
        const auto got = bodies(sent("IpAmpSet"), before);
        QCOMPARE(got.size(), sends);
        if (sends) {
            QCOMPARE(got[0]["Id"].toString(), QStringLiteral("1013"));
            QCOMPARE(got[0]["Name"].toString(), name);
        }
        QCOMPARE(modal.count(), 0);
    }

    // The name dialog stays open with the refused name; Cancel ends it.
    void refusedRenameKeepsTheName()
    {
        ModalScript modal;
        TerminalPage::RenameThenCancel rename(modal, "Never");
        fx.refuse("IpAmpSet");
        selectIds(table, {1014});
        const QString old = cellText(1014, 1);
        const size_t before = sent("IpAmpSet").size();
        button("fSetTerNameBtn")->click();
        QCOMPARE(rename.opened, 1);
        QVERIFY(rename.keptOpen);
        QCOMPARE(rename.shown, QStringLiteral("Never"));
        QCOMPARE(sent("IpAmpSet").size(), before + 1);
        QCOMPARE(modal.texts(), QStringList{"Setting Error!"});
        QCOMPARE(cellText(1014, 1), old);
        QCOMPARE(QString::fromStdString(cached(1014).name), old);
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<bool>("ttsPage");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("plainRefusal");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QStringList>("boxes");
        const QString confirm = "Delete current record?";
        QTest::newRow("on line") << false << 1001 << false << 0
                                 << QStringList{confirm, "Terminal can not be removed without offline!"};
        // Off line here, but still used by a region on the server: its text is shown.
        QTest::newRow("server's text") << false << 1106 << false << 1
                                       << QStringList{confirm, "Delete Error!",
                                                      "Terminal 1106 is used by region Hall and cannot be removed"};
        QTest::newRow("refusal without text") << false << 1016 << true << 1
                                              << QStringList{confirm, "Delete Error!", "Delete failed"};
        // Every removal goes through the play-terminal cache: this page also shows the server's
        // text when another page's removal is refused.
        QTest::newRow("another page's terminal")
            << true << 7101 << false << 1
            << QStringList{confirm, "Delete Error!", "Terminal 7101 is used by task Morning and cannot be removed"};
    }

    void deleteRefusals()
    {
        QFETCH(bool, ttsPage);
        QFETCH(int, id);
        QFETCH(bool, plainRefusal);
        QFETCH(int, requests);
        QFETCH(QStringList, boxes);
        std::unique_ptr<NxTtsInfoForm> tts;
        QTableWidget* from = table;
        QWidget* fromPage = page.get();
        if (ttsPage) {
            tts.reset(new NxTtsInfoForm);
            from = tts->findChild<QTableWidget*>("fCommonTableWidget");
            fromPage = tts.get();
            QVERIFY(fx.installation->setValue("tts71", id, "inUse", "task Morning"));
        }
        QTRY_VERIFY(rowOf(from, id) >= 0);
        if (plainRefusal)
            fx.refuse("RemoveDevice");
        ModalScript modal;
        const size_t before = fx.sim.received("POST", "RemoveDevice").size();
        selectIds(from, {id});
        fromPage->findChild<QPushButton*>(ttsPage ? "fDelBtn" : "fDelTerBtn")->click();
        // The server's text comes as a notice of its own, before or after the page's box.
        QTRY_COMPARE(modal.count(), boxes.size());
        QStringList shown = modal.texts();
        QCOMPARE(shown.takeFirst(), boxes.takeFirst());
        shown.sort();
        boxes.sort();
        QCOMPARE(shown, boxes);
        QCOMPARE(fx.sim.received("POST", "RemoveDevice").size(), before + requests);
        QVERIFY(rowOf(from, id) >= 0);
    }

    // A rename refused after its wait ran out, another console having renamed the terminal
    // meanwhile: the no-answer box, then the refusal told once by the name this operator sent;
    // the dialog's next OK asks over the other console's name and sends the name again.
    void lateRenameRefusalNamedAndSentAgain()
    {
        QTRY_VERIFY(rowOf(table, 1011) >= 0);
        QVERIFY(fx.installation->setValue("ipamp", 1011, "name", "Yard two"));
        QTRY_COMPARE(cellText(1011, 1), QStringLiteral("Yard two"));
        ModalScript modal;
        QStringList afterFirst;
        bool keptOpen = false;
        size_t sentAgain = 0;
        bool closed = false;
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
            d->findChild<QLineEdit*>("fNameEdit")->setText("Yard north");
            fx.refuse("IpAmpSet");
            // Held until the wait has run out, however long a busy machine takes to see that.
            fx.sim.holdAnswer("IpAmpSet", 600000);
            auto release = qScopeGuard([this] { fx.sim.releaseHeld(); });
            d->accept();
            keptOpen = d->result() != QDialog::Accepted;
            afterFirst = modal.texts().mid(0, 1);
            QVERIFY(fx.installation->setValue("ipamp", 1011, "name", "Yard far"));
            QTRY_COMPARE(QString::fromStdString(cached(1011).name), QStringLiteral("Yard far"));
            // The refusal comes once the wait ran out (it may come while the list is read again).
            release.dismiss();
            QCOMPARE(fx.sim.heldCount(), 1);
            fx.sim.releaseHeld();
            QTRY_COMPARE_WITH_TIMEOUT(modal.count(), 2, 15000);
            fx.clearFaults();
            const size_t before = sent("IpAmpSet").size();
            d->accept();
            sentAgain = sent("IpAmpSet").size() - before;
            closed = d->result() == QDialog::Accepted;
        });
        selectIds(table, {1011});
        button("fSetTerNameBtn")->click();
        QCOMPARE(afterFirst, QStringList{"No answer came in time. The change may have been made: the page shows "
                                         "what the server holds now."});
        QVERIFY(keptOpen);
        QCOMPARE(modal.texts().value(1),
                 QStringLiteral("The server refused the change of \"Yard north\" after all. OK sends it again."));
        QCOMPARE(modal.texts().value(2), QStringLiteral("Name was changed on the server meanwhile to \"Yard far\". "
                                                        "Replace it with \"Yard north\"?"));
        QCOMPARE(sentAgain, size_t(1));
        QVERIFY(closed);
        QCOMPARE(modal.count(), 3);
        QTRY_COMPARE(cellText(1011, 1), QStringLiteral("Yard north"));
    }

    // A rename whose answer has not come when the operator closes its dialog: the late refusal
    // is told by the page, naming what was sent.
    void lateRenameRefusalAfterTheDialogClosed()
    {
        QTRY_VERIFY(rowOf(table, 1012) >= 0);
        ModalScript modal;
        bool keptOpen = false;
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
            d->findChild<QLineEdit*>("fNameEdit")->setText("Yard south");
            fx.refuse("IpAmpSet");
            // Held until the wait has run out, however long a busy machine takes to see that.
            fx.sim.holdAnswer("IpAmpSet", 600000);
            d->accept();
            keptOpen = d->result() != QDialog::Accepted;
            // Another console renames the terminal before this dialog closes.
            QVERIFY(fx.installation->setValue("ipamp", 1012, "name", "Yard west"));
            QTRY_COMPARE(QString::fromStdString(cached(1012).name), QStringLiteral("Yard west"));
            d->reject();
        });
        auto release = qScopeGuard([this] {
            fx.sim.releaseHeld();
            fx.clearFaults();
        });
        selectIds(table, {1012});
        button("fSetTerNameBtn")->click();
        QVERIFY(keptOpen);
        QCOMPARE(modal.texts(), QStringList{"No answer came in time. The change may have been made: the page shows "
                                            "what the server holds now."});
        QCOMPARE(fx.sim.heldCount(), 1);
        fx.sim.releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(modal.count(), 2, 15000);
        QCOMPARE(modal.texts().value(1), QStringLiteral("The server refused the change of Yard south."));
        QCOMPARE(cellText(1012, 1), QStringLiteral("Yard west"));
    }

    void deleteUnanswered_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("refusedLate");
        QTest::newRow("removed, answer late") << 1024 << false;
        QTest::newRow("refused late") << 1028 << true;
    }

    // A removal whose answer comes after the wait: told as no answer, the list read again; the
    // server's DELETE takes the row out, and a late refusal is told naming the terminal.
    void deleteUnanswered()
    {
        QFETCH(int, id);
        QFETCH(bool, refusedLate);
        QTRY_VERIFY(rowOf(table, id) >= 0);
        const QString name = cellText(id, 1);
        if (refusedLate)
            fx.refuse("RemoveDevice");
        // Held until the wait has run out, however long a busy machine takes to see that.
        fx.sim.holdAnswer("RemoveDevice", 600000);
        auto release = qScopeGuard([this] { fx.sim.releaseHeld(); });
        ModalScript modal;
        auto listAsks = [this] {
            size_t n = 0;
            for (const SimRequest& r : fx.sim.received("GET", "SqlConfig"))
                n += r.packetSubtype() == "TerminalList";
            return n;
        };
        const size_t asksBefore = listAsks();
        selectIds(table, {id});
        button("fDelTerBtn")->click();
        // A late refusal may come while the list is read again, after these two.
        QCOMPARE(modal.texts().mid(0, 2), (QStringList{"Delete current record?",
                                             "No answer came in time. The change may have been made: the page "
                                             "shows what the server holds now."}));
        QCOMPARE(listAsks(), asksBefore + 1);
        release.dismiss();
        QCOMPARE(fx.sim.heldCount(), 1);
        fx.sim.releaseHeld();
        if (!refusedLate) {
            QTRY_VERIFY(rowOf(table, id) < 0);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(modal.count(), 3, 15000);
        QCOMPARE(modal.texts().last(), QStringLiteral("The server refused to delete %1.").arg(name));
        QVERIFY(rowOf(table, id) >= 0);
    }

    // Two off-line terminals deleted while a pushed new terminal makes the cache announce a new
    // list, which redraws every row during the first request.
    void listPushDuringDelete()
    {
        ModalScript modal;
        selectIds(table, {1008, 1012});
        // The first removal's answer is held until the push is out.
        fx.sim.holdAnswer("RemoveDevice", 600000);
        auto release = qScopeGuard([this] {
            fx.sim.holdAnswer("RemoveDevice", 0, 0);
            fx.sim.releaseHeld();
        });
        const size_t before = fx.sim.received("POST", "RemoveDevice").size();
        // Queued when the confirmation is answered: the first event the page runs after it is in
        // the first removal's wait, so the push goes out while that removal is pending.
        bool pushed = false;
        modal.onBox = [&](BaseMessageDialog*) {
            QTimer::singleShot(0, this, [&] {
                // Still pending: the cache drops the terminal only once the server took it.
                NxTerminal pending;
                pushed = NxPlayTermListMgr::instance()->getPlayTerm(1008, pending);
                fx.sim.push(SimText::push("SqlConfig", "ipamp",
                                          R"([{"terminalId":"1200","name":"New","type":"PR","status":"1"}])"));
                fx.sim.releaseHeld();
            });
        };
        button("fDelTerBtn")->click();
        NxClock::setInstance(nullptr);
        QVERIFY(pushed);
        QCOMPARE(fx.sim.received("POST", "RemoveDevice").size(), before + 2);
        QTRY_VERIFY(rowOf(table, 1200) >= 0 && !page->filling());
        QCOMPARE(rowOf(table, 1008), -1);
        QCOMPARE(rowOf(table, 1012), -1);
        QCOMPARE(modal.count(), 1);
    }

    // Only local terminals are listed; a spin-box change and the power buttons write the selected
    // rows, never a current row nobody selected; OK sends every listed terminal with the
    // defaults of its row.
    void defaultSettings()
    {
        ModalScript modal;
        int listed = 0;
        modal.onDialog<NxTerDefaultSetCtr>([&](NxTerDefaultSetCtr* d) {
            QTableWidget* t = d->findChild<QTableWidget*>("fTerTableWidget");
            auto* spin = d->findChild<QSpinBox*>("fVolumnSpinBox");
            listed = t->rowCount();
            QCOMPARE(rowOf(t, 20001), -1);
            QVERIFY(rowOf(t, 1001) >= 0);
            // The row shows the spin box's own value: the next change still counts.
            selectIds(t, {1001, 1002});
            QCOMPARE(spin->value(), 0);
            spin->setValue(30);
            QCOMPARE(t->item(rowOf(t, 1001), 1)->text(), QStringLiteral("30"));
            QCOMPARE(t->item(rowOf(t, 1002), 1)->data(Qt::UserRole).toInt(), 30);
            d->findChild<QPushButton*>("fOpenAmpBtn")->click();
            QCOMPARE(t->item(rowOf(t, 1001), 2)->text(), QStringLiteral("open"));
            QCOMPARE(t->item(rowOf(t, 1002), 2)->text(), QStringLiteral("open"));
            QCOMPARE(t->item(rowOf(t, 1003), 2)->text(), QStringLiteral("close"));
            // A current row with nothing selected changes nothing.
            t->clearSelection();
            t->setCurrentCell(rowOf(t, 1003), 0, QItemSelectionModel::NoUpdate);
            d->findChild<QPushButton*>("fOpenAmpBtn")->click();
            QCOMPARE(t->item(rowOf(t, 1003), 2)->text(), QStringLiteral("close"));
            selectIds(t, {1002});
            d->findChild<QPushButton*>("fCloseAmpBtn")->click();
            QCOMPARE(t->item(rowOf(t, 1002), 2)->text(), QStringLiteral("close"));
            QCOMPARE(t->item(rowOf(t, 1001), 2)->text(), QStringLiteral("open"));
            qobject_cast<QCheckBox*>(t->cellWidget(rowOf(t, 1001), 3))->setChecked(true);
            saveGrab(d, "NxTerDefaultSetCtr");
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        const size_t before = sent("Terminal").size();
        page->defaultSetClicked();
        QVERIFY(modal.unhandled.isEmpty());
        const auto got = bodies(sent("Terminal"), before);
        QCOMPARE(got.size(), listed);
        QCOMPARE(listed, table->rowCount() - 2); // the two cascaded terminals are not local
        for (const QJsonObject& b : got) {
            if (b["Id"].toString() == "1001") {
                QCOMPARE(b["DefaultVol"].toString(), QStringLiteral("30"));
                QCOMPARE(b["DefaultPower"].toString(), QStringLiteral("1"));
                QCOMPARE(b["DefaultFlag"].toString(), QStringLiteral("1"));
            }
        }
        QCOMPARE(cached(1001).defaultVolume, 30);
        QCOMPARE(cached(1002).defaultVolume, 30);
        QVERIFY(!cached(1002).defaultPower);

        modal.onDialog<NxTerDefaultSetCtr>([](NxTerDefaultSetCtr* d) { d->reject(); });
        page->defaultSetClicked();
        QCOMPARE(sent("Terminal").size(), before + listed);
    }

    // A default volume of -1 (the terminal keeps its own volume) is read, shown in the
    // default-setting dialog and sent back as -1, never as 0; a number beyond -1..100 as the
    // nearer end of that range.
    void defaultVolumeAsRead_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("held");
        QTest::newRow("keeps its own volume") << "-1" << -1;
        QTest::newRow("below -1") << "-5" << -1;
        QTest::newRow("below the int range") << "-4294967296" << -1;
        QTest::newRow("above 100") << "101" << 100;
        QTest::newRow("2^31") << "2147483648" << 100;
        QTest::newRow("inside") << "42" << 42;
    }

    void defaultVolumeAsRead()
    {
        QFETCH(QString, written);
        QFETCH(int, held);
        const int id = 1004;
        const std::string name = SimInstallation::text(fx.installation->rowCopy("ipamp", id), "name");
        auto restore = qScopeGuard([&] {
            fx.installation->setValue("ipamp", id, "defaultVol", "0");
            fx.installation->setValue("ipamp", id, "name", name);
            if (!QTest::qWaitFor([&] { return cached(id).name == name && cached(id).defaultVolume == 0; }, 10000))
                qWarning("the play-terminal cache did not take the terminal back");
        });
        // The pushes come in order: the rename behind the volume tells it has been read.
        const std::string marker = std::string("default ") + QTest::currentDataTag();
        QVERIFY(fx.installation->setValue("ipamp", id, "defaultVol", written.toStdString()));
        QVERIFY(fx.installation->setValue("ipamp", id, "name", marker));
        QTRY_COMPARE(cached(id).name, marker);
        QCOMPARE(cached(id).defaultVolume, held);

        ModalScript modal;
        QString shown;
        int spun = -100;
        modal.onDialog<NxTerDefaultSetCtr>([&](NxTerDefaultSetCtr* d) {
            QTableWidget* t = d->findChild<QTableWidget*>("fTerTableWidget");
            QVERIFY(rowOf(t, id) >= 0);
            shown = t->item(rowOf(t, id), 1)->text();
            selectIds(t, {id});
            spun = d->findChild<QSpinBox*>("fVolumnSpinBox")->value();
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        const size_t before = sent("Terminal").size();
        page->defaultSetClicked();
        QVERIFY(modal.unhandled.isEmpty());
        QCOMPARE(shown, QString::number(held));
        QCOMPARE(spun, held);
        QString sentVolume = QStringLiteral("<not sent>");
        for (const QJsonObject& b : bodies(sent("Terminal"), before)) {
            if (b["Id"].toString() == QString::number(id))
                sentVolume = b["DefaultVol"].toString();
        }
        QCOMPARE(sentVolume, QString::number(held));
    }

    void transportMode()
    {
        ModalScript modal;
        const size_t before = sent("Terminal").size();
        modal.onDialog<NxSetTCPForm>([](NxSetTCPForm* d) {
            QCOMPARE(d->kind(), 1);
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        page->tcpModeClicked();
        QCOMPARE(sent("Terminal").size(), before);

        int rows = 0;
        modal.onDialog<NxSetTCPForm>([&](NxSetTCPForm* d) {
            rows = d->findChild<QTableWidget*>("fTableWidget")->rowCount();
            d->findChild<QPushButton*>("fTcpBtn")->click();
            saveGrab(d, "NxSetTCPForm");
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        page->tcpModeClicked();
        auto got = bodies(sent("Terminal"), before);
        QCOMPARE(got.size(), rows);
        for (const QJsonObject& b : got)
            QCOMPARE(b["TcpMode"].toString(), QStringLiteral("1"));
        QCOMPARE(cached(1003).tcpTransport, 1);

        // Ticked as loaded now where the server took it (it refuses a terminal it does not hold,
        // such as one an earlier push showed only to this console); all on, then all off: every
        // terminal loaded as 1 goes back to 0.
        int held = 0;
        for (const QJsonObject& b : got)
            held += !fx.installation->rowCopy("ipamp", b["Id"].toString().toInt()).isNull();
        int loadedOn = 0;
        for (const NxTerminal& t : NxPlayTermListMgr::instance()->listCopy())
            loadedOn += t.tcpTransport == 1;
        QCOMPARE(loadedOn, held);
        modal.onDialog<NxSetTCPForm>([&](NxSetTCPForm* d) {
            QTableWidget* t = d->findChild<QTableWidget*>("fTableWidget");
            const int row = rowOf(t, 1003);
            QVERIFY(qobject_cast<QCheckBox*>(t->cellWidget(row, 2))->isChecked());
            QCOMPARE(t->item(row, 2)->data(Qt::UserRole).toInt(), 1);
            d->findChild<QPushButton*>("fTcpBtn")->click();
            d->findChild<QPushButton*>("fUdpBtn")->click();
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        page->tcpModeClicked();
        got = bodies(sent("Terminal"), before + rows);
        QCOMPARE(got.size(), loadedOn);
        for (const QJsonObject& b : got)
            QCOMPARE(b["TcpMode"].toString(), QStringLiteral("0"));
    }

    // The terminals a settings dialog returned are sent once it closed: the server's refusal
    // is told once, however many terminals it refused, and the cache keeps what it holds.
    void refusedSettingsTold()
    {
        ModalScript modal;
        const int held = cached(1003).tcpTransport;
        modal.onDialog<NxSetTCPForm>([&](NxSetTCPForm* d) {
            d->findChild<QPushButton*>(held == 1 ? "fUdpBtn" : "fTcpBtn")->click();
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        fx.refuse("Terminal");
        const size_t before = sent("Terminal").size();
        page->tcpModeClicked();
        QVERIFY(sent("Terminal").size() > before);
        QCOMPARE(modal.texts(), QStringList{"Setting Error!"});
        QCOMPARE(cached(1003).tcpTransport, held);
    }

    // The amplifier dialog lists terminals of kind 17, which no list answer fills: two are
    // marked here as the dialog's callers would.
    void amplifierSettings()
    {
        NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
        for (int id : {1001, 1007}) {
            NxTerminal t = cached(id);
            t.deviceKind = NxSetAmpFormCtr::AmpDeviceKind;
            QCOMPARE(cache->updatePlayTerm(&t), 0);
        }
        ModalScript modal;
        modal.onDialog<NxSetAmpFormCtr>([](NxSetAmpFormCtr* d) {
            QTableWidget* t = d->findChild<QTableWidget*>("fAmpTableWidget");
            QCOMPARE(columnIds(t), (QList<int>{1007, 1001})); // each on top of the one before
            auto* warn = d->findChild<QSpinBox*>("fVolumnSpinBox_2");
            warn->setValue(50); // no row chosen yet: changes nothing
            QCOMPARE(t->item(0, 1)->data(Qt::UserRole).toInt(), -1);
            selectIds(t, {1001});
            warn->setValue(70);
            d->findChild<QSpinBox*>("fVolumnSpinBox_4")->setValue(90);
            QCOMPARE(t->item(1, 1)->text(), QString::fromUtf8("70 \u2103"));
            QCOMPARE(t->item(1, 3)->text(), QStringLiteral("90"));
            QCOMPARE(t->item(0, 1)->text(), QString::fromUtf8("-1 \u2103"));
            saveGrab(d, "NxSetAmpFormCtr");
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        fx.sim.clearReceived();
        page->ampTmptSetClick();
        QVERIFY(modal.unhandled.isEmpty());
        std::vector<SimRequest> sets;
        for (const SimRequest& r : fx.sim.received("SET"))
            if (r.header("Command") == "PlayTermConfig")
                sets.push_back(r);
        QCOMPARE(int(sets.size()), 2);
        QCOMPARE(sets[0].header("Id"), std::string("1007"));
        QCOMPARE(sets[0].header("WarnTempThreshold"), std::string("-1"));
        QCOMPARE(sets[1].header("Id"), std::string("1001"));
        QCOMPARE(sets[1].header("WarnTempThreshold"), std::string("70"));
        QCOMPARE(sets[1].header("MaxVol"), std::string("90"));
        QCOMPARE(SimInstallation::text(fx.installation->rowCopy("ipamp", 1001), "maxVol"), std::string("90"));
    }

    // Hidden button, complete code: an idle amplifier is checked ("Checking" in magenta until the
    // server's push), a busy one is reported once, a PR terminal is skipped.
    void speakerCheck()
    {
        // Notices of earlier tests' changes may still be on their way and would redraw the row
        // from the cache: one sent now arrives after all of them.
        QVERIFY(fx.installation->setValue("ipamp", 1001, "ampTemp", "36"));
        QTRY_COMPARE(cellText(1001, 6), QString::fromUtf8("36 \u2103"));
        ModalScript modal;
        QCOMPARE(cellText(1001, 7), QStringLiteral("Pass"));
        selectIds(table, {1001, 1101, 1002});
        const size_t before = sent("IpAmpSpkCheck").size();
        // The reading the server pushes after the check is held back: what shows meanwhile is
        // the page's own.
        fx.sim.setHoldBroadcasts(true);
        page->speakerCheckClicked();
        const QTableWidgetItem* speaker = table->item(rowOf(table, 1001), 7);
        const QString shown = speaker->text();
        const QColor colour = speaker->foreground().color();
        const int held = cached(1001).speaker;
        fx.sim.setHoldBroadcasts(false);
        QCOMPARE(shown, QStringLiteral("Checking"));
        QCOMPARE(colour, QColor(255, 0, 255));
        QCOMPARE(held, 3);
        const auto got = bodies(sent("IpAmpSpkCheck"), before);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["Id"].toString(), QStringLiteral("1001"));
        QCOMPARE(modal.texts(), QStringList{"Can't check speaker when terminal not idle!"});
        QTRY_COMPARE(cellText(1001, 7), QStringLiteral("Pass"));
        QCOMPARE(cached(1001).speaker, 1);
    }

    // A check the server refuses (or never answers) is not running: the reading shown before
    // comes back in the row and the cache.
    void refusedSpeakerCheckKeepsTheReading_data()
    {
        QTest::addColumn<bool>("unanswered");
        QTest::newRow("refused (1)") << false;
        QTest::newRow("no answer (3)") << true;
    }

    void refusedSpeakerCheckKeepsTheReading()
    {
        QFETCH(bool, unanswered);
        ModalScript modal;
        QCOMPARE(cellText(1001, 7), QStringLiteral("Pass"));
        if (unanswered)
            fx.mute("IpAmpSpkCheck");
        else
            fx.refuse("IpAmpSpkCheck");
        selectIds(table, {1001});
        const size_t before = sent("IpAmpSpkCheck").size();
        page->speakerCheckClicked();
        QCOMPARE(sent("IpAmpSpkCheck").size(), before + 1);
        QCOMPARE(cellText(1001, 7), QStringLiteral("Pass"));
        QCOMPARE(table->item(rowOf(table, 1001), 7)->foreground().color(), QColor(0, 0, 0));
        QCOMPARE(cached(1001).speaker, 1);
    }

    void changePushRedrawsOneRow()
    {
        QVERIFY(fx.installation->setValue("ipamp", 1015, "status", "5"));
        QTRY_COMPARE(cellText(1015, 4), QStringLiteral("EmergencyBroadcast"));
        QCOMPARE(table->item(rowOf(table, 1015), 4)->foreground().color(), QColor(255, 0, 0));
    }

    // Every row action with no row selected, after the selected row was removed or the table
    // redrawn by a new list (a terminal the server added): the current row left behind is
    // nobody's choice, so rename is off and no action sends anything.
    void rowActionsNeedASelection_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("afterDelete");
        QTest::addColumn<int>("spare");
        int spare = 1900;
        for (const char* action : {"rename", "slider", "volume button", "power on", "power off", "delete",
                                   "speaker check"}) {
            for (bool afterDelete : {true, false})
                QTest::addRow("%s after %s", action, afterDelete ? "delete" : "refill")
                    << QString(action) << afterDelete << ++spare;
        }
    }

    void rowActionsNeedASelection()
    {
        QFETCH(QString, action);
        QFETCH(bool, afterDelete);
        QFETCH(int, spare);
        ModalScript modal;
        int opened = 0;
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
            ++opened;
            d->reject();
        });
        // An idle amplifier: every action would send something for it.
        const int chosen = afterDelete ? spare : 1013;
        auto addSpare = [&] {
            // An off-line terminal the server knows; as a new id it makes the cache announce a
            // new list, which redraws every row.
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(spare);
            row["name"] = "Spare";
            row["type"] = "PR";
            row["status"] = "0";
            return fx.installation->addRow("ipamp", row);
        };
        if (afterDelete) {
            QVERIFY(addSpare());
            QTRY_VERIFY(rowOf(table, spare) >= 0 && !page->filling());
        }
        selectIds(table, {chosen});
        QVERIFY(button("fSetTerNameBtn")->isEnabled());
        if (afterDelete) {
            button("fDelTerBtn")->click();
            QCOMPARE(rowOf(table, spare), -1);
        } else {
            QVERIFY(addSpare());
            QTRY_VERIFY(rowOf(table, spare) >= 0 && !page->filling());
        }
        QVERIFY(table->selectionModel()->selectedIndexes().isEmpty());
        QVERIFY(!button("fSetTerNameBtn")->isEnabled());
        // A current row the operator did not choose, as a removal leaves one (a refill may not).
        if (table->currentRow() < 0)
            table->setCurrentCell(rowOf(table, 1013), 1, QItemSelectionModel::NoUpdate);

        fx.sim.clearReceived();
        modal.boxes.clear();
        if (action == "rename") {
            button("fSetTerNameBtn")->click();
            // The slot itself, as the button would reach it if it were on.
            page->slot_setTermClicked();
        } else if (action == "slider") {
            slider->setValue(slider->value() == 20 ? 21 : 20);
            QTest::mouseRelease(slider, Qt::LeftButton);
        } else if (action == "volume button") {
            QTest::mouseClick(button("fAddVolumnBtn"), Qt::LeftButton);
            QTRY_VERIFY(volumeIdle());
        } else if (action == "power on") {
            button("fAmpOpenBtn")->click();
        } else if (action == "power off") {
            button("fAmpCloseBtn")->click();
        } else if (action == "delete") {
            button("fDelTerBtn")->click();
        } else {
            page->speakerCheckClicked();
        }
        QCOMPARE(opened, 0);
        QCOMPARE(modal.count(), 0);
        QVERIFY(fx.sim.received("POST").empty());
    }

    // A new list reaches the page while the removal of a selected terminal is pending, so its
    // row is cleared and the refill is still drawing from its copy when the removal is done: the
    // removed terminal must not come back once the refill ends.
    void deleteWhileRefilling()
    {
        NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
        const int target = 90001;
        {
            // An off-line terminal with the highest id, so the refill draws it last.
            std::lock_guard<std::recursive_mutex> guard(fx.installation->lock());
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(target);
            row["name"] = "Far end";
            row["type"] = "PR";
            row["status"] = "0";
            fx.installation->table("ipamp")->insert(row);
        }
        QList<NxTerminal> list = cache->listCopy();
        NxTerminal far;
        far.terminalId = target;
        far.name = "Far end";
        far.type = "PR";
        list << far;
        cache->storeList(list);
        emit cache->gotPlayTermList();
        QTRY_VERIFY(rowOf(table, target) >= 0 && !page->filling());
        // The next list is long enough to be drawn in many slices.
        for (int i = 0; i < longListRows / 2; ++i) {
            NxTerminal t;
            t.terminalId = 50001 + i;
            t.name = "Bulk " + std::to_string(i);
            t.type = "PR";
            t.status = 1;
            list << t;
        }
        cache->storeList(list);

        ModalScript modal;
        selectIds(table, {target});
        const size_t before = fx.sim.received("POST", "RemoveDevice").size();
        // The answer comes a second late on a clock that stands still, so the removal's wait
        // never ends as a time-out. The server's removal notice is held until the click is done:
        // however late a busy machine runs the wait's first event, the cache still holds the
        // terminal then, and drops it as the page's own step once the server took it.
        fx.sim.setAnswerDelayMs(1000);
        fx.sim.setHoldBroadcasts(true);
        auto releaseNotices = qScopeGuard([this] { fx.sim.setHoldBroadcasts(false); });
        static NxManualClock still;
        still.setMs(NxClock::nowMilliseconds());
        NxClock::setInstance(&still);
        auto liveClock = qScopeGuard([] { NxClock::setInstance(nullptr); });
        // Queued when the confirmation is answered: the first event the page runs after it is in
        // the removal's wait, so the new list comes while the removal is pending.
        bool pushed = false;
        modal.onBox = [&](BaseMessageDialog*) {
            QTimer::singleShot(0, this, [&] {
                // Still pending: the cache drops the terminal only once the server took it.
                pushed = std::unique_ptr<NxTerminal>(cache->findPlayTerm(target)) != nullptr;
                emit cache->gotPlayTermList();
            });
        };
        button("fDelTerBtn")->click();
        NxClock::setInstance(nullptr);
        fx.sim.setHoldBroadcasts(false);
        QVERIFY(pushed);
        QCOMPARE(fx.sim.received("POST", "RemoveDevice").size(), before + 1);
        QVERIFY(!std::unique_ptr<NxTerminal>(cache->findPlayTerm(target)));
        QTRY_VERIFY_WITH_TIMEOUT(!page->filling(), 60000);
        QCOMPARE(rowOf(table, target), -1);
        QCOMPARE(table->rowCount(), cache->listCopy().size());
        QCOMPARE(modal.count(), 1);
    }

    // One push of many new terminals onto a filled page: the cache announces each new id as a
    // new list, and the page draws them all with a few refills (one per event-loop turn the
    // notices arrive in), each in slices, not one refill per terminal.
    void pushOfManyNewTerminals()
    {
        LongTerminalList filled(fx, table, *page, longListRows / 4);
        QVERIFY(filled.drawn());
        const int before = table->rowCount();
        const int pushed = longListRows / 2;
        int fills = 0;
        int slicesOfLast = 0;
        NxSlicedFill::setWatcher([&](NxSlicedFill::Step step, const QTableWidget* filledTable) {
            if (filledTable != table)
                return;
            if (step == NxSlicedFill::Step::Started) {
                ++fills;
                slicesOfLast = 0;
            } else if (step == NxSlicedFill::Step::Slice) {
                ++slicesOfLast;
            }
        });
        const auto unwatch = qScopeGuard([] { NxSlicedFill::setWatcher({}); });
        Json::Value rows(Json::arrayValue);
        Json::Value row = fx.installation->rowCopy("ipamp", 1008);
        for (int i = 0; i < pushed; ++i) {
            row["terminalId"] = std::to_string(70001 + i);
            row["name"] = "Pushed " + std::to_string(i);
            rows.append(row);
        }
        fx.sim.push(SimText::push("SqlConfig", "ipamp", SimInstallation::rowsText(rows)));
        QVERIFY2(QTest::qWaitFor([&] { return table->rowCount() == before + pushed && !page->filling(); }, 120000),
                 qPrintable(QString("%1 rows of %2").arg(table->rowCount()).arg(before + pushed)));
        QVERIFY2(fills >= 1 && fills <= pushed / 10, qPrintable(QString("%1 refills for %2 new terminals").arg(fills).arg(pushed)));
        QVERIFY2(slicesOfLast >= 2, "the last refill drew its rows in one go");
        QCOMPARE(rowOf(table, 70001), before);
        QCOMPARE(cellText(70001 + pushed - 1, 1), QString("Pushed %1").arg(pushed - 1));
        const QList<int> ids = columnIds(table, 2);
        QVERIFY(std::is_sorted(ids.begin(), ids.end()));
    }

    // The shared list controller draws each new record as a new top row, moving every row below
    // it: past the first 64 of a turn, one push of many new text-to-speech units is drawn by a
    // refill, which ends with every unit, the last one on top.
    void pushOfManyNewRecordsOnTheSharedController()
    {
        NxTtsInfoForm tts;
        auto* ttsTable = tts.findChild<QTableWidget*>("fCommonTableWidget");
        QVERIFY(ttsTable);
        NxTtsListMgr* cache = NxTtsListMgr::instance();
        const int held = fx.installation->rowsCopy("tts71").size();
        QTRY_COMPARE(ttsTable->rowCount(), held);
        const int pushed = 300;
        int fills = 0;
        NxSlicedFill::setWatcher([&](NxSlicedFill::Step step, const QTableWidget* filledTable) {
            if (filledTable == ttsTable && step == NxSlicedFill::Step::Started)
                ++fills;
        });
        const auto restore = qScopeGuard([&] {
            NxSlicedFill::setWatcher({});
            // The simulated server never held the pushed units: the list read again drops them.
            cache->requestTtsList();
        });
        Json::Value rows(Json::arrayValue);
        Json::Value row = fx.installation->rowsCopy("tts71")[0];
        for (int i = 0; i < pushed; ++i) {
            row["terminalId"] = std::to_string(790001 + i);
            row["name"] = "Pushed " + std::to_string(i);
            rows.append(row);
        }
        fx.sim.push(SimText::push("SqlConfig", "tts71", SimInstallation::rowsText(rows)));
        QTRY_COMPARE_WITH_TIMEOUT(ttsTable->rowCount(), held + pushed, 60000);
        QVERIFY2(fills >= 1, "every new unit was inserted as a top row on its own");
        QTRY_COMPARE(rowOf(ttsTable, 790001 + pushed - 1), 0);
        QCOMPARE(rowOf(ttsTable, 790001), pushed - 1);
    }

    // Last: replaces the cache's list. A long list is drawn in slices; a change that comes
    // before the slice that draws its row still shows once the last slice is done.
    void longListInSlices()
    {
        NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
        std::vector<NxTerminal> many;
        for (int i = 0; i < longListRows; ++i) {
            NxTerminal t;
            t.terminalId = 50001 + i;
            t.name = "Bulk " + std::to_string(i);
            t.type = i % 3 ? "PR" : "IP";
            t.status = 1;
            many.push_back(t);
        }
        cache->storeList(many);
        emit cache->gotPlayTermList();
        QVERIFY(page->filling());
        const int lastId = 50001 + longListRows - 1;
        NxTerminal late = cached(lastId);
        late.name = "Changed late";
        QCOMPARE(cache->updatePlayTerm(&late), 0);
        page->updateTer(lastId);
        QTRY_VERIFY_WITH_TIMEOUT(!page->filling(), 60000);
        QCOMPARE(table->rowCount(), longListRows);
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("50001"));
        QCOMPARE(cellText(lastId, 1), QStringLiteral("Changed late"));
        const QList<int> ids = columnIds(table, 2);
        QVERIFY(std::is_sorted(ids.begin(), ids.end()));
    }
};

QTEST_MAIN(TestPlayerInfo)
#include "tst_playerinfo.moc"
