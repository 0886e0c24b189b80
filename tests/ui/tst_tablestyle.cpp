#include "ui/base/NxTableStyle.h"
#include "ui/base/NxSlicedFill.h"

#include "common/LogPageSupport.h"
#include "common/SimInstallFixture.h"
#include "common/UiTestSupport.h"
#include "core/NxClock.h"
#include "core/NxLoginConfig.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/devices/NxTtsListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "model/services/TcpSocketClient.h"
#include "sim/SimFileService.h"
#include "sim/SimKinds.h"
#include "ui/app/InfoCenterMgr.h"
#include "ui/app/NxStartup.h"
#include "ui/system/NxTalkLogInfoForm.h"
#include "ui/system/NxTalkRecordForm.h"
#include "ui/system/NxTermLogInfoForm.h"
#include "ui/system/NxMediaMgrForm.h"
#include "ui/system/NxUserLogInfoForm.h"
#include "ui/tasks/NxPlanTaskMgrForm.h"
#include "ui/tasks/NxSsTaskMgrForm.h"
#include "ui/tasks/NxTimerTaskMgrForm.h"
#include "ui/terminals/NxCapInfoForm.h"
#include "ui/terminals/NxD52InfoForm.h"
#include "ui/terminals/NxD54InfoForm.h"
#include "ui/terminals/NxD62InfoForm.h"
#include "ui/terminals/NxFAlarmInfoForm.h"
#include "ui/terminals/NxMicGroupInfoForm.h"
#include "ui/terminals/NxMicInfoForm.h"
#include "ui/terminals/NxPlayerInfoForm.h"
#include "ui/terminals/NxRegionEditDialog.h"
#include "ui/terminals/NxRegionMgrForm.h"
#include "ui/terminals/NxTerDefaultSetCtr.h"
#include "ui/terminals/NxTtsInfoForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTextCodec>
#include <QThread>
#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    PaintCounter(QWidget* widget, int& paints)
        : QObject(widget)
        , m_paints(paints)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    int& m_paints;
};

// Rows of the long sliced fills: enough for many 10 ms slices. The sanitizer build draws a row
// many times slower (the widget tests take full malloc stacks), so fewer rows still take many
// slices there and end well inside the function limit on a busy machine.
#if defined(__SANITIZE_ADDRESS__)
constexpr int longFillRows = 1000;
// The region page measures its columns after every slice (each row goes on top), and a measure
// costs most in that build: a quarter of the rows are still several slices.
constexpr int fitEverySliceRows = 250;
#else
constexpr int longFillRows = 10000;
constexpr int fitEverySliceRows = 10000;
#endif

using PageMaker = std::function<QWidget*()>;

// Every list page the navigation opens, made as the main window makes it.
QMap<QString, PageMaker> listPages()
{
    return {
        {"play terminals", [] { return new NxPlayerInfoForm(); }},
        {"server microphones", [] { return new NxMicInfoForm(); }},
        {"text to speech", [] { return new NxTtsInfoForm(); }},
        {"capture units", [] { return new NxCapInfoForm(); }},
        {"call microphones", [] { return new NxD52InfoForm(nullptr); }},
        {"LED microphones", [] { return new NxD54InfoForm(nullptr); }},
        {"mobile terminals", [] { return new NxD62InfoForm(); }},
        {"fire alarms", [] { return new NxFAlarmInfoForm(); }},
        {"call groups", [] { return new NxMicGroupInfoForm(nullptr); }},
        {"regions", [] { return new NxRegionMgrForm(nullptr); }},
        {"sound-source tasks", [] { return new NxPlanTaskMgrForm(); }},
        {"manual tasks", [] { return new NxSsTaskMgrForm(2); }},
        {"timer tasks", [] { return new NxTimerTaskMgrForm(3); }},
        {"outside-started tasks", [] { return new NxSsTaskMgrForm(4); }},
        {"user log", [] { return new NxUserLogInfoForm(nullptr); }},
        {"talk log", [] { return new NxTalkLogInfoForm(nullptr); }},
        {"terminal log", [] { return new NxTermLogInfoForm(nullptr); }},
        {"talk recordings", [] { return new NxTalkRecordForm(nullptr); }},
    };
}

// The log behind each log page, filled in the log database.
QString logTableOf(const QString& page)
{
    if (page == "user log")
        return "userlog";
    if (page == "terminal log")
        return "terminallog";
    return page == "talk log" || page == "talk recordings" ? "talklog_bak" : QString();
}

// Room a cell's text needs in its section: the text, the item view's margin on each side and the
// grid line.
int cellNeed(const QTableWidget* table, const QTableWidgetItem* item)
{
    const QFontMetrics fm(item->font());
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    return fm.horizontalAdvance(item->text()) + 2 * margin + (table->showGrid() ? 1 : 0);
}

int headerNeed(const QHeaderView* header, const QString& text)
{
    return header->fontMetrics().horizontalAdvance(text)
        + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

// Room a text needs in a cell of the table's font.
int textNeed(const QTableWidget* table, const QString& text)
{
    QTableWidgetItem item(text);
    item.setFont(table->font());
    return cellNeed(table, &item);
}

// The first cell of the column that needs more room than its section gives, as a message; empty
// when each shows whole. A column cut to half the table (a longer text) counts as fitted.
QString cutCell(const QTableWidget* table, int col)
{
    const QHeaderView* header = table->horizontalHeader();
    const int size = header->sectionSize(col);
    if (size >= table->viewport()->width() / 2)
        return QString();
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, col);
        if (item && size < cellNeed(table, item))
            return QString("\"%1\" (row %2, column %3): %4 px for %5")
                .arg(item->text()).arg(row).arg(col).arg(size).arg(cellNeed(table, item));
    }
    return QString();
}

// The row whose cell in the column shows the text, -1 when none does.
int rowOfText(const QTableWidget* table, int col, const QString& text)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, col) && table->item(row, col)->text() == text)
            return row;
    }
    return -1;
}

// The name the list cache of a kind holds for an id, "" when it holds none; read without the
// event loop (the caches take pushes on the receive thread).
using CachedName = std::function<QString(int id)>;
using ListRequest = std::function<int(NxManageCenter*)>;
// A change of one record (its new name, or its removal) brought to the console.
using RecordChange = std::function<void(int id, const QString& name)>;
// A step on a shown page or dialog.
using PageStep = std::function<void(QWidget* page)>;

// Removes a row on the server side and sends its DELETE notice, as another console's removal does.
void removeOnServer(SimServer& sim, SimInstallation& installation, const std::string& name, int id)
{
    std::string message;
    {
        std::lock_guard<std::recursive_mutex> lock(installation.lock());
        SimTable* t = installation.table(name);
        QVERIFY(t->remove(id));
        SimReply reply;
        SimInstallation::pushDelete(*t, id, reply);
        message = reply.broadcastAfter.front();
    }
    sim.push(message);
}

// Waits, with the GUI thread's events held back, until the cache holds `name` for the id.
bool cacheReaches(const CachedName& cached, int id, const QString& name)
{
    QElapsedTimer clock;
    clock.start();
    while (cached(id) != name) {
        if (clock.elapsed() > 10000)
            return false;
        QThread::msleep(1);
    }
    return true;
}

int rowsOfId(QTableWidget* table, int id)
{
    int rows = 0;
    for (int row = 0; row < table->rowCount(); ++row)
        rows += table->item(row, 0) && table->item(row, 0)->data(Qt::UserRole).toInt() == id;
    return rows;
}

// Drags the right edge of the column's header section with the left button until the section is
// `width` px wide, as the operator widens a column.
void dragSectionTo(QHeaderView* header, int col, int width)
{
    QWidget* view = header->viewport();
    const int y = view->height() / 2;
    const int left = header->sectionViewportPosition(col);
    const QPoint edge(left + header->sectionSize(col) - 1, y);
    const QPoint to(left + width - 1, y);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, edge);
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
}

// A play terminal's field as the play-terminal cache holds it.
QString cachedTerminalField(int id, const std::string& key)
{
    NxTerminal t;
    if (!NxPlayTermListMgr::instance()->getPlayTerm(id, t))
        return QString();
    if (key == "name")
        return QString::fromStdString(t.name);
    if (key == "status")
        return QString::number(t.status);
    return key == "broVol" ? QString::number(t.broVol) : QString();
}

// WCAG relative luminance and contrast ratio.
double luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Two backgrounds an operator tells apart at a glance: some channel differs by a fifth or more.
bool distinct(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)))) >= 48;
}

// An entry as drawn: its background (the commonest colour of its rectangle) and the contrast of
// the pixel that differs most from it (the core of the text's strokes).
struct DrawnEntry
{
    QRgb background = 0;
    double textContrast = 0;
};

DrawnEntry drawnEntry(const QImage& image, const QRect& rect)
{
    QHash<QRgb, int> counts;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    DrawnEntry out;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            out.background = it.key();
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        out.textContrast = qMax(out.textContrast, contrast(it.key(), out.background));
    return out;
}

// The text of the first row of the id in the column, "" when there is none.
QString textOfId(QTableWidget* table, int id, int col)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0) && table->item(row, 0)->data(Qt::UserRole).toInt() == id)
            return table->item(row, col) ? table->item(row, col)->text() : QString();
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(CachedName)
Q_DECLARE_METATYPE(ListRequest)
Q_DECLARE_METATYPE(RecordChange)
Q_DECLARE_METATYPE(PageStep)
Q_DECLARE_METATYPE(PageMaker)

// Row and cell styling of the list tables, and the column widths every list page gives its table
// after a fill.
class TestTableStyle : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempWorkDir> work;
    SimInstallFixture fixture;
    NxTestLogDb db;
    bool haveDb = false;
    // The size the main window gives a page at 1280 x 800.
    QSize pageArea;
    QTemporaryDir served;
    SimFileService files;

private slots:
    void initTestCase();
    void styling();
    void columnsFitAfterFill_data();
    void columnsFitAfterFill();
    void columnsFitAfterChange_data();
    void columnsFitAfterChange();
    void handSetWidthKept_data();
    void handSetWidthKept();
    void handSetWidthUntilRefill();
    void longTextCutAtHalfTheTable();
    void columnNarrowsWhenItsLongestRowGoes();
    void shorterTextKeepsTheWidthUntilTheRowsChange();
    void columnsFitAfterEverySlice();
    void rowsAddedWhereTheFitLooks_data();
    void rowsAddedWhereTheFitLooks();
    void longFillInSlices_data();
    void longFillInSlices();
    void shortRefillDrawnAtOnce_data();
    void shortRefillDrawnAtOnce();
    void paintsAfterEveryFill_data();
    void paintsAfterEveryFill();
    void comboEntriesReadable_data();
    void comboEntriesReadable();
};

void TestTableStyle::initTestCase()
{
    nxInitResources();
    applyStyleSheet();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    work = std::make_unique<TempWorkDir>();
    haveDb = db.fromEnvironment();
    if (haveDb) {
        db.writeConfig();
        QCOMPARE(openLogDatabase(db.host.toStdString()), 0);
        QVERIFY(nxMakeLogTables());
    }
    QVERIFY(fixture.start());
    if (haveDb)
        QVERIFY(simSetTalkLogServer(*fixture.installation, db.host.toStdString() + ":" + std::to_string(db.port)));
    // The media library of the file service, reached through the media port.
    QVERIFY(files.start(served.path()));
    auto* login = new NxLoginConfig("config.ini");
    login->setServerIp("127.0.0.1");
    NxLoginConfig::setInstance(login);
    TcpSocketClient::setMediaPort(files.port());

    InfoCenterMgr window(1);
    window.showNormal();
    window.resize(1280, 800);
    auto* stack = window.findChild<QStackedWidget*>("fCenterRightStacked");
    QVERIFY(stack);
    QTRY_COMPARE(window.size(), QSize(1280, 800));
    QTRY_VERIFY(stack->width() > 900);
    pageArea = stack->size();
}

void TestTableStyle::styling()
{
    QTableWidget table(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            table.setItem(r, c, new QTableWidgetItem(QString("%1,%2").arg(r).arg(c)));

    setTableRowColor(&table, 1, Qt::yellow);
    setTableRowColor(&table, 7, Qt::red); // outside: nothing
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(table.item(1, c)->background().color(), QColor(Qt::yellow));
        QVERIFY(table.item(0, c)->background().style() == Qt::NoBrush);
    }

    table.item(0, 2)->setSelected(true);
    table.item(2, 2)->setSelected(true);
    table.item(2, 1)->setSelected(true);
    setSelectedColumnText(&table, 2, "广播", 17);
    QCOMPARE(table.item(0, 2)->text(), QString::fromUtf8("广播"));
    QCOMPARE(table.item(2, 2)->data(Qt::UserRole).toInt(), 17);
    QCOMPARE(table.item(2, 1)->text(), QString("2,1"));
    QCOMPARE(table.item(1, 2)->text(), QString("1,2"));

    QCOMPARE(pickColor(3, 3, Qt::green, Qt::gray), QColor(Qt::green));
    QCOMPARE(pickColor(3, 4, Qt::green, Qt::gray), QColor(Qt::gray));

    setItemStyle(table.item(0, 0), Qt::AlignCenter, Qt::blue);
    QCOMPARE(table.item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(table.item(0, 0)->foreground().color(), QColor(Qt::blue));
}

void TestTableStyle::columnsFitAfterFill_data()
{
    QTest::addColumn<QString>("page");
    for (const QString& name : listPages().keys())
        QTest::newRow(qPrintable(name)) << name;
}

// At the main window's page size no header or cell text is cut (each section is as wide as the
// text plus the view's padding) and the last visible column reaches the table's right edge, or,
// where the columns together are wider than the table (the talk logs), keeps its own width.
void TestTableStyle::columnsFitAfterFill()
{
    QFETCH(QString, page);
    const QString log = logTableOf(page);
    if (!log.isEmpty()) {
        if (!haveDb) {
            if (LogDbEnv::required())
                QFAIL("no test log database although NX_REQUIRE_MYSQL=1");
            QSKIP("no test log database (NX_TEST_MYSQL_* unset; scripts/test.sh starts one)");
        }
        QVERIFY(nxFillLog(log, 30));
        // Long texts of the kind the operators meet: a user name, a content and a caller name.
        QVERIFY(nxLogSql("UPDATE userlog SET name = 'administrator.night-shift', "
                         "content = 'Changed the volume of Teaching building 3 room 12' WHERE id = 7"));
        QVERIFY(nxLogSql("UPDATE talklog_bak SET callerName = 'Teaching building north wing' WHERE id = 9"));
        QVERIFY(nxLogSql("UPDATE terminallog SET name = 'Teaching building north wing' WHERE id = 9"));
    }
    std::unique_ptr<QWidget> widget(listPages().value(page)());
    auto* ctrl = dynamic_cast<NxTerBaseCtr*>(widget.get());
    QVERIFY(ctrl);
    QTableWidget* table = ctrl->tableWidget();
    widget->resize(pageArea);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    QTRY_VERIFY2(table->rowCount() > 0, "the page shows no rows");
    QVERIFY(widget->width() >= pageArea.width());

    QHeaderView* header = table->horizontalHeader();
    // The columns are fitted in the event-loop turn after the rows came.
    for (int col = 0; col < table->columnCount(); ++col) {
        if (!header->isSectionHidden(col))
            QTRY_VERIFY2(cutCell(table, col).isEmpty(), qPrintable(cutCell(table, col)));
    }
    int lastVisible = -1;
    for (int col = 0; col < table->columnCount(); ++col) {
        if (header->isSectionHidden(col))
            continue;
        lastVisible = col;
        const QString title = table->horizontalHeaderItem(col)->text();
        QVERIFY2(header->sectionSize(col) >= headerNeed(header, title),
                 qPrintable(QString("header \"%1\": %2 px for %3").arg(title).arg(header->sectionSize(col))
                                .arg(headerNeed(header, title))));
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem* item = table->item(row, col);
            if (!item)
                continue;
            QVERIFY2(header->sectionSize(col) >= cellNeed(table, item),
                     qPrintable(QString("\"%1\" (row %2, column %3): %4 px for %5")
                                    .arg(item->text()).arg(row).arg(col).arg(header->sectionSize(col))
                                    .arg(cellNeed(table, item))));
        }
    }
    QVERIFY(lastVisible >= 0);
    // The last column takes what is left; only columns wider together than the table scroll.
    const int rightEdge = header->sectionPosition(lastVisible) + header->sectionSize(lastVisible);
    if (rightEdge != table->viewport()->width())
        QVERIFY2(rightEdge > table->viewport()->width() && !header->stretchLastSection(),
                 qPrintable(QString("the last column ends at %1 of %2 px").arg(rightEdge)
                                .arg(table->viewport()->width())));
    nxSaveGrab(widget.get(), "columns-" + QString(page).replace(' ', '-'));
}

// A long text of the kind the operators meet, narrower than half of any of the tables below.
const QString wideName = QStringLiteral("Teaching building north wing, room 12");

void TestTableStyle::columnsFitAfterChange_data()
{
    QTest::addColumn<PageMaker>("make");
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<PageStep>("change");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    const PageStep none;
    SimInstallation* sim = fixture.installation.get();

    // The reported one: an empty scheme's table fitted to its headers, then a task comes.
    QTest::newRow("timer task added to an empty scheme")
        << PageMaker([] { return new NxTimerTaskMgrForm(3); }) << "fTaskTableWidget"
        << PageStep([sim](QWidget* page) {
               QVERIFY(QMetaObject::invokeMethod(page, "slot_showTaskList", Q_ARG(int, 4)));
               QCOMPARE(page->findChild<QTableWidget*>("fTaskTableWidget")->rowCount(), 0);
               Json::Value row(Json::objectValue);
               row["sourceId"] = "901";
               row["name"] = wideName.toStdString();
               row["status"] = "2";
               row["sourceCategory"] = "3";
               row["sourceType"] = "1";
               row["timerPlanId"] = "4";
               row["sourceContent"] = "/media/Mp3Root/bell.mp3";
               row["playVol"] = "70";
               row["playTimes"] = "1";
               row["duration"] = "0";
               row["executeTime"] = "Start#$%28800";
               row["terminalId"] = "1001";
               QVERIFY(sim->addRow("soundsource", row));
           })
        << int(NxBaseTaskMgrForm::ColName) << wideName;
    QTest::newRow("play terminal renamed by the server")
        << PageMaker([] { return new NxPlayerInfoForm(); }) << "fTerListViewWidget"
        << PageStep([sim](QWidget*) { QVERIFY(sim->setValue("ipamp", 1001, "name", "Hall 1, " + wideName.toStdString())); })
        << int(NxPlayerInfoForm::NameColumn) << "Hall 1, " + wideName;
    // The pages of the shared list controller.
    QTest::newRow("text-to-speech unit renamed by the server")
        << PageMaker([] { return new NxTtsInfoForm(); }) << "fCommonTableWidget"
        << PageStep([sim](QWidget*) {
               const int id = std::stoi(sim->rowsCopy("tts71")[0]["terminalId"].asString());
               QVERIFY(sim->setValue("tts71", id, "name", "TTS " + wideName.toStdString()));
           })
        << 1 << "TTS " + wideName;
    // Regions change only through the console's own commits.
    QTest::newRow("region renamed by the console")
        << PageMaker([] { return new NxRegionMgrForm(nullptr); }) << "fGroupTableWidget"
        << PageStep([](QWidget*) {
               QList<NxRegion> regions = NxRegionListMgr::instance()->getRegionList();
               QVERIFY(!regions.isEmpty());
               NxRegion region = regions.first();
               region.name = ("Region " + wideName).toStdString();
               QCOMPARE(NxRegionListMgr::instance()->commitRegion(region, 5), 0);
           })
        << 0 << "Region " + wideName;
    // A dialog that lists terminals: the region editor's candidate members.
    QTest::newRow("region editor's terminals")
        << PageMaker([sim] {
               static NxRegion region;
               const bool renamed = sim->setValue("ipamp", 1002, "name", "Gate 1, " + wideName.toStdString());
               std::unique_ptr<NxTerminal> named;
               const bool cached = QTest::qWaitFor([&] {
                   named.reset(NxPlayTermListMgr::instance()->findPlayTerm(1002));
                   return renamed && named && named->name == "Gate 1, " + wideName.toStdString();
               }, 10000);
               if (!cached)
                   qWarning("the play-terminal cache did not take the rename");
               region = NxRegionListMgr::instance()->getRegionList().value(0);
               return new NxRegionEditDialog(&region);
           })
        << "fTableWidget" << none << 0 << "Gate 1, " + wideName;
    // The dialogs that list play terminals with their settings: the list read again after the
    // server renamed a terminal.
    QTest::newRow("default-setting dialog's terminals")
        << PageMaker([] {
               auto* dialog = new NxTerDefaultSetCtr();
               dialog->setTerminals();
               return dialog;
           })
        << "fTerTableWidget"
        << PageStep([sim](QWidget* page) {
               const std::string name = "Library 1, west stair, " + wideName.toStdString();
               QVERIFY(sim->setValue("ipamp", 1003, "name", name));
               QTRY_COMPARE_WITH_TIMEOUT(cachedTerminalField(1003, "name"), QString::fromStdString(name), 10000);
               dynamic_cast<NxTerDefaultSetCtr*>(page)->setTerminals();
           })
        << 0 << "Library 1, west stair, " + wideName;
    // The operator enters a folder of the library that holds a long file name.
    QTest::newRow("media file table")
        << PageMaker([this] {
               const QString folder = files.folder() + files.mediaRoot() + "/Recordings";
               QDir().mkpath(folder);
               QFile file(folder + "/" + wideName + " recording.mp3");
               file.open(QIODevice::WriteOnly);
               file.write("ID3");
               file.close();
               return new NxMediaMgrForm();
           })
        << "fMediaTableWidget"
        << PageStep([](QWidget* page) {
               auto* table = page->findChild<QTableWidget*>("fMediaTableWidget");
               QTRY_VERIFY(rowOfText(table, 0, "Recordings") >= 0);
               // As the media page tests open a folder: its row made current, then its double click.
               const int row = rowOfText(table, 0, "Recordings");
               table->setCurrentCell(row, 0);
               emit table->cellDoubleClicked(row, 0);
           })
        << 0 << wideName + " recording.mp3";
}

// After a change of a shown table's rows, every cell shows whole (or, for a text longer than half
// the table, is cut at that).
void TestTableStyle::columnsFitAfterChange()
{
    QFETCH(PageMaker, make);
    QFETCH(QString, tableName);
    QFETCH(PageStep, change);
    QFETCH(int, column);
    QFETCH(QString, text);
    std::unique_ptr<QWidget> page(make());
    auto* table = page->findChild<QTableWidget*>(tableName);
    QVERIFY(table);
    if (!qobject_cast<QDialog*>(page.get()))
        page->resize(pageArea);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    if (change) {
        QTRY_VERIFY2(table->rowCount() > 0, "the page shows no rows");
        // The change comes after the first fit.
        for (int col = 0; col < table->columnCount(); ++col) {
            if (!table->isColumnHidden(col))
                QTRY_VERIFY2(cutCell(table, col).isEmpty(), qPrintable(cutCell(table, col)));
        }
        change(page.get());
        if (QTest::currentTestFailed())
            return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(rowOfText(table, column, text) >= 0, 10000);
    for (int col = 0; col < table->columnCount(); ++col) {
        if (!table->isColumnHidden(col))
            QTRY_VERIFY2(cutCell(table, col).isEmpty(), qPrintable(cutCell(table, col)));
    }
    nxSaveGrab(page.get(), "columns-after-change-" + QString(QTest::currentDataTag()).replace(' ', '-'));
}

void TestTableStyle::handSetWidthKept_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("changedColumn");
    QTest::addColumn<QString>("shown");
    QTest::newRow("state pushed") << int(NxPlayerInfoForm::StateColumn) << "status" << "2"
                                  << int(NxPlayerInfoForm::StateColumn) << "Broadcasting";
    QTest::newRow("volume pushed") << int(NxPlayerInfoForm::VolumeColumn) << "broVol" << "35"
                                   << int(NxPlayerInfoForm::VolumeColumn) << "35";
    QTest::newRow("longer name pushed") << int(NxPlayerInfoForm::StateColumn) << "name" << "Hall 5, " + wideName
                                        << int(NxPlayerInfoForm::NameColumn) << "Hall 5, " + wideName;
}

// A column the operator widened (its header's edge dragged to 300 px) keeps that width through the
// server's change pushes: a state or a volume that fits in it, and a longer name of another
// column, which that column, sized by nobody, still widens for.
void TestTableStyle::handSetWidthKept()
{
    QFETCH(int, column);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, changedColumn);
    QFETCH(QString, shown);
    const int id = 1005;
    const std::string field = key.toStdString();
    const std::string before = SimInstallation::text(fixture.installation->rowCopy("ipamp", id), field.c_str());
    // The terminal gets its value back for the tests after this one, also when this one fails.
    auto restore = qScopeGuard([&] {
        fixture.installation->setValue("ipamp", id, field, before);
        if (!QTest::qWaitFor([&] { return cachedTerminalField(id, field) == QString::fromStdString(before); }, 10000))
            qWarning("the play-terminal cache did not take the value back");
    });
    NxPlayerInfoForm page;
    QTableWidget* table = page.tableWidget();
    page.resize(pageArea);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY(rowOfText(table, NxPlayerInfoForm::IdColumn, QString::number(id)) >= 0);
    QHeaderView* header = table->horizontalHeader();
    QTRY_VERIFY2(cutCell(table, changedColumn).isEmpty(), qPrintable(cutCell(table, changedColumn)));
    QVERIFY(textOfId(table, id, changedColumn) != shown);
    dragSectionTo(header, column, 300);
    QCOMPARE(header->sectionSize(column), 300);

    QVERIFY(fixture.installation->setValue("ipamp", id, field, value.toStdString()));
    QTRY_COMPARE_WITH_TIMEOUT(textOfId(table, id, changedColumn), shown, 10000);
    // The columns follow a change in the event-loop turn after it.
    QCoreApplication::processEvents();
    QCOMPARE(header->sectionSize(column), 300);
    if (changedColumn != column)
        QVERIFY2(header->sectionSize(changedColumn) >= textNeed(table, shown),
                 qPrintable(QString("%1 px for %2").arg(header->sectionSize(changedColumn)).arg(textNeed(table, shown))));
}

// The page's next fill from the server's list gives a column the operator sized its fitted width
// again.
void TestTableStyle::handSetWidthUntilRefill()
{
    NxPlayerInfoForm page;
    QTableWidget* table = page.tableWidget();
    page.resize(pageArea);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY(table->rowCount() > 0);
    QHeaderView* header = table->horizontalHeader();
    const int column = NxPlayerInfoForm::StateColumn;
    QTRY_VERIFY(cutCell(table, column).isEmpty());
    dragSectionTo(header, column, 300);
    QCOMPARE(header->sectionSize(column), 300);
    QSignalSpy listed(NxPlayTermListMgr::instance(), &NxPlayTermListMgr::gotPlayTermList);
    NxPlayTermListMgr::instance()->requestPlayTermList();
    QTRY_VERIFY_WITH_TIMEOUT(listed.count() > 0, 10000);
    QTRY_VERIFY2(header->sectionSize(column) < 300, qPrintable(QString("%1 px").arg(header->sectionSize(column))));
    QVERIFY2(cutCell(table, column).isEmpty(), qPrintable(cutCell(table, column)));
}

// A name longer than half the table is cut there, the other columns stay in view, and the cell's
// tooltip shows the whole name as plain text.
void TestTableStyle::longTextCutAtHalfTheTable()
{
    NxTtsInfoForm page;
    QTableWidget* table = page.tableWidget();
    page.resize(pageArea);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY(table->rowCount() > 0);
    const Json::Value unit = fixture.installation->rowsCopy("tts71")[0];
    const int id = std::stoi(unit["terminalId"].asString());
    const std::string name = unit["name"].asString();
    // Under the cell bound for server texts, so the cell holds the whole name.
    const QString longName = "Hall <b>north</b>" + QString(" wing").repeated(40);
    QVERIFY(fixture.installation->setValue("tts71", id, "name", longName.toStdString()));
    // The unit gets its name back for the tests after this one, also when this one fails.
    const std::shared_ptr<void> restore(nullptr, [this, id, name](void*) {
        fixture.installation->setValue("tts71", id, "name", name);
        NxTts tts;
        if (!QTest::qWaitFor([&] { return NxTtsListMgr::instance()->getTts(id, tts) && tts.name == name; }, 10000))
            qWarning("the text-to-speech cache did not take the name back");
    });
    QTRY_VERIFY(rowOfText(table, 1, longName) >= 0);
    QHeaderView* header = table->horizontalHeader();
    QTRY_COMPARE(header->sectionSize(1), table->viewport()->width() / 2);
    for (int col = 0; col < table->columnCount(); ++col) {
        if (!table->isColumnHidden(col))
            QVERIFY2(header->sectionViewportPosition(col) < table->viewport()->width(),
                     qPrintable(QString("column %1 starts at %2").arg(col).arg(header->sectionViewportPosition(col))));
    }

    const QRect cell = table->visualItemRect(table->item(rowOfText(table, 1, longName), 1));
    QHelpEvent help(QEvent::ToolTip, cell.center(), table->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(table->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), "<p>Hall &lt;b&gt;north&lt;/b&gt;" + QString(" wing").repeated(40) + "</p>");
    QToolTip::hideText();
    // A cell shown whole gets no tooltip of the fit.
    const QRect other = table->visualItemRect(table->item(rowOfText(table, 1, longName), 0));
    QHelpEvent plain(QEvent::ToolTip, other.center(), table->viewport()->mapToGlobal(other.center()));
    QApplication::sendEvent(table->viewport(), &plain);
    QVERIFY2(!plain.isAccepted(), "a tooltip for a cell shown whole");
    nxSaveGrab(&page, "columns-cut-at-half");
}

// The column of a long name narrows again when its row goes (the server's DELETE), so a column
// is never left wide and empty beside cut names.
void TestTableStyle::columnNarrowsWhenItsLongestRowGoes()
{
    NxTtsInfoForm page;
    QTableWidget* table = page.tableWidget();
    page.resize(pageArea);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY(table->rowCount() > 1);
    const Json::Value rows = fixture.installation->rowsCopy("tts71");
    const int id = std::stoi(rows[rows.size() - 1]["terminalId"].asString());
    const QString name = "Gone " + wideName;
    QVERIFY(fixture.installation->setValue("tts71", id, "name", name.toStdString()));
    QHeaderView* header = table->horizontalHeader();
    QTRY_VERIFY(header->sectionSize(1) >= textNeed(table, name));
    removeOnServer(fixture.sim, *fixture.installation, "tts71", id);
    QTRY_COMPARE(rowsOfId(table, id), 0);
    QTRY_VERIFY2(header->sectionSize(1) < textNeed(table, name),
                 qPrintable(QString("%1 px stay for the removed %2").arg(header->sectionSize(1)).arg(textNeed(table, name))));
}

// A change that needs no more room than its column has does not fit the table again: a shorter
// name pushed into the row that made the column wide leaves the width as it is, also through
// resizes of the window, until the next change of the table's rows narrows it.
void TestTableStyle::shorterTextKeepsTheWidthUntilTheRowsChange()
{
    const int id = 7104;
    const int added = 7190;
    const std::string name = SimInstallation::text(fixture.installation->rowCopy("tts71", id), "name");
    auto restore = qScopeGuard([&] {
        fixture.installation->removeRow("tts71", added);
        fixture.installation->setValue("tts71", id, "name", name);
        NxTts tts;
        if (!QTest::qWaitFor([&] { return NxTtsListMgr::instance()->getTts(id, tts) && tts.name == name
                                          && !NxTtsListMgr::instance()->getTts(added, tts); }, 10000))
            qWarning("the text-to-speech cache did not take the units back");
    });
    NxTtsInfoForm page;
    QTableWidget* table = page.tableWidget();
    page.resize(pageArea);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY(textOfId(table, id, 1) == QString::fromStdString(name));
    QHeaderView* header = table->horizontalHeader();
    const QString wide = "Wide " + wideName;
    QVERIFY(fixture.installation->setValue("tts71", id, "name", wide.toStdString()));
    QTRY_VERIFY(header->sectionSize(1) >= textNeed(table, wide));
    const int width = header->sectionSize(1);

    QVERIFY(fixture.installation->setValue("tts71", id, "name", "Short"));
    QTRY_COMPARE(textOfId(table, id, 1), QStringLiteral("Short"));
    // A fit would come in the event-loop turn after the change.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(header->sectionSize(1), width);
    const int viewWidth = table->viewport()->width();
    page.resize(pageArea + QSize(120, 0));
    QTRY_COMPARE(table->viewport()->width(), viewWidth + 120);
    QCoreApplication::processEvents();
    QCOMPARE(header->sectionSize(1), width);
    page.resize(pageArea);
    QTRY_COMPARE(table->viewport()->width(), viewWidth);
    QCoreApplication::processEvents();
    QCOMPARE(header->sectionSize(1), width);

    Json::Value unit = fixture.installation->rowCopy("tts71", id);
    unit["terminalId"] = std::to_string(added);
    unit["name"] = "Added";
    QVERIFY(fixture.installation->addRow("tts71", unit));
    QTRY_VERIFY(textOfId(table, added, 1) == QStringLiteral("Added"));
    QTRY_VERIFY2(header->sectionSize(1) < textNeed(table, wide),
                 qPrintable(QString("%1 px stay after the rows changed").arg(header->sectionSize(1))));
}

// A list drawn in several slices is fitted after each of them: the region page inserts each
// region at the top, so the region drawn in the last slice is the top row, in view.
void TestTableStyle::columnsFitAfterEverySlice()
{
    const int count = fitEverySliceRows;
    const int firstId = 100001;
    const int lastId = firstId + count - 1;
    fixture.installation->fillCopies("region", count, firstId, [](int id) { return "Region " + std::to_string(id); });
    QVERIFY(fixture.installation->setValue("region", lastId, "name", "Last " + wideName.toStdString()));
    // As in longFillInSlices: the clock stands still while the long answer is sent and read.
    static NxManualClock still;
    still.setMs(NxClock::nowMilliseconds());
    NxClock::setInstance(&still);
    const int listed = centerGetRegionList(fixture.center);
    NxClock::setInstance(nullptr);
    QCOMPARE(listed, 0);
    NxRegion last;
    QTRY_VERIFY_WITH_TIMEOUT(NxRegionListMgr::instance()->getRegion(lastId, last) && last.name == "Last " + wideName.toStdString(),
                             30000);

    NxRegionMgrForm page(nullptr);
    QTableWidget* table = page.tableWidget();
    QVERIFY2(table->rowCount() < count, "the whole list was drawn in one go");
    page.resize(pageArea);
    page.show();
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), count, 60000);
    QCOMPARE(table->item(0, 0)->text(), "Last " + wideName);
    QTRY_VERIFY2(cutCell(table, 0).isEmpty(), qPrintable(cutCell(table, 0)));
}

void TestTableStyle::rowsAddedWhereTheFitLooks_data()
{
    QTest::addColumn<int>("rows");     // rows before the wide one is added
    QTest::addColumn<bool>("scrolled"); // the view shows the last rows when it is added
    QTest::addColumn<bool>("hidden");   // rows 50-349 are hidden, so a fit's rows reach the end
    QTest::newRow("fewer rows than a fit measures") << 150 << false << false;
    QTest::newRow("view at the end of a long table") << 1000 << true << false;
    QTest::newRow("hidden rows") << 400 << false << true;
}

// A row added at the end of a kept-fitted table is measured whenever the rows a fit measures
// (those in view and next to them) reach it, also after the operator scrolled since the last fit.
void TestTableStyle::rowsAddedWhereTheFitLooks()
{
    QFETCH(int, rows);
    QFETCH(bool, scrolled);
    QFETCH(bool, hidden);
    QTableWidget table(rows, 2);
    for (int row = 0; row < rows; ++row) {
        table.setItem(row, 0, new QTableWidgetItem(QStringLiteral("Short")));
        table.setItem(row, 1, new QTableWidgetItem(QString::number(row)));
    }
    table.resize(pageArea);
    NxTableHelper::keepFitted(&table);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QHeaderView* header = table.horizontalHeader();
    QTRY_VERIFY(header->sectionSize(0) >= textNeed(&table, QStringLiteral("Short")));
    QVERIFY(header->sectionSize(0) < textNeed(&table, wideName));
    for (int row = 50; hidden && row < 350; ++row)
        table.setRowHidden(row, true);
    if (scrolled) {
        table.scrollToBottom();
        QCoreApplication::processEvents();
    }
    table.insertRow(rows);
    table.setItem(rows, 0, new QTableWidgetItem(wideName));
    QTRY_VERIFY2(header->sectionSize(0) >= textNeed(&table, wideName),
                 qPrintable(QString("%1 px for %2").arg(header->sectionSize(0)).arg(textNeed(&table, wideName))));
}

void TestTableStyle::longFillInSlices_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("serverTable");
    QTest::addColumn<int>("firstId");
    QTest::addColumn<int>("nameColumn");
    QTest::addColumn<QByteArray>("refill");
    QTest::addColumn<CachedName>("cached");
    QTest::addColumn<ListRequest>("listRequest");
    // The records a fill draws last: the first of the list where the rows are appended from the
    // last record up, the last where each record is inserted at the top.
    QTest::addColumn<bool>("drawnLastAtEnd");
    // How a rename and a removal reach the cache of the kind. A cache that takes no push for one
    // of them has it only from the console's own request: that request runs on a thread of its
    // own, since on the GUI thread it would run the event loop, and the fill with it, while it
    // waits for its answer.
    QTest::addColumn<RecordChange>("rename");
    QTest::addColumn<RecordChange>("remove");
    const auto pushedRename = [this](const std::string& table) {
        return RecordChange([this, table](int id, const QString& name) {
            QVERIFY(fixture.installation->setValue(table, id, "name", name.toStdString()));
        });
    };
    const auto pushedRemoval = [this](const std::string& table) {
        return RecordChange([this, table](int id, const QString&) {
            removeOnServer(fixture.sim, *fixture.installation, table, id);
        });
    };
    QTest::newRow("shared list controller") << "text to speech" << "tts71" << 710001 << 1 << QByteArray("showTtsList")
        << CachedName([](int id) {
               NxTts tts;
               return NxTtsListMgr::instance()->getTts(id, tts) ? QString::fromStdString(tts.name) : QString();
           }) << ListRequest(&centerGetTtsList) << false << pushedRename("tts71") << pushedRemoval("tts71");
    // The server pushes no region change, only its DELETE.
    QTest::newRow("region page") << "regions" << "region" << 200001 << 0 << QByteArray("slot_showRegionList")
        << CachedName([](int id) {
               NxRegion region;
               return NxRegionListMgr::instance()->getRegion(id, region) ? QString::fromStdString(region.name) : QString();
           }) << ListRequest(&centerGetRegionList) << true
        << RecordChange([](int id, const QString& name) {
               int result = -1;
               std::thread commit([&] {
                   NxRegion region;
                   if (NxRegionListMgr::instance()->getRegion(id, region)) {
                       region.name = name.toStdString();
                       result = NxRegionListMgr::instance()->commitRegion(region, 5);
                   }
               });
               commit.join();
               QCOMPARE(result, 0);
           }) << pushedRemoval("region");
    // The server pushes a changed task, but a removal only answers the console's own delete.
    QTest::newRow("task pages") << "sound-source tasks" << "soundsource" << 300001 << 0 << QByteArray("slot_showTaskList")
        << CachedName([](int id) {
               NxSsTask task;
               return NxSsTaskDataMgr::instance()->findTask(id, task) ? QString::fromStdString(task.name) : QString();
           }) << ListRequest(&centerGetSsTaskList) << false << pushedRename("soundsource")
        << RecordChange([](int id, const QString&) {
               int result = -1;
               std::thread commit([&] {
                   NxSsTask task;
                   if (NxSsTaskDataMgr::instance()->findTask(id, task))
                       result = NxSsTaskDataMgr::instance()->commitTask(&task, NxSsTask::OpDel);
               });
               commit.join();
               QCOMPARE(result, 0);
           });
}

// A long list is drawn in slices, the event loop running between them; a record
// changed and one removed while the rows are drawn from the older copy end up as the cache has
// them: one row with the new name, no row for the removed one. The GUI thread is held while the
// cache takes the two pushes on the receive thread, so the fill is still running when their
// notices come.
void TestTableStyle::longFillInSlices()
{
    QFETCH(QString, page);
    QFETCH(QString, serverTable);
    QFETCH(int, firstId);
    QFETCH(int, nameColumn);
    QFETCH(QByteArray, refill);
    QFETCH(CachedName, cached);
    QFETCH(ListRequest, listRequest);
    QFETCH(bool, drawnLastAtEnd);
    QFETCH(RecordChange, rename);
    QFETCH(RecordChange, remove);
    const int count = longFillRows;
    fixture.installation->fillCopies(serverTable.toStdString(), count, firstId,
                                     [](int id) { return "Row " + std::to_string(id); });
    // The cache reads the new list as it does after a login. A loaded or sanitizer build may
    // take longer than the answer limit to send and read the rows: the clock stands still
    // meanwhile, so the wait ends with the answer. The clock lives on, since the receive thread
    // may still read it after it is taken out.
    static NxManualClock still;
    still.setMs(NxClock::nowMilliseconds());
    NxClock::setInstance(&still);
    const int listed = listRequest(fixture.center);
    NxClock::setInstance(nullptr);
    QCOMPARE(listed, 0);
    const int lastId = firstId + count - 1;
    QTRY_COMPARE_WITH_TIMEOUT(cached(lastId), QString("Row %1").arg(lastId), 30000);
    std::unique_ptr<QWidget> widget(listPages().value(page)());
    QTableWidget* table = dynamic_cast<NxTerBaseCtr*>(widget.get())->tableWidget();
    widget->resize(pageArea);
    widget->show();
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), count, 60000);

    const int changed = drawnLastAtEnd ? lastId - 1 : firstId + 1;
    const int removed = drawnLastAtEnd ? lastId - 2 : firstId + 2;
    // The refill first removes the old rows in slices (the row of `changed` may still be an old
    // one), then draws the new ones; `changed` is among the last it draws.
    bool refilled = false;
    NxSlicedFill::setWatcher([&refilled, table](NxSlicedFill::Step step, const QTableWidget* filled) {
        if (filled == table && step == NxSlicedFill::Step::Finished)
            refilled = true;
    });
    const auto unwatch = qScopeGuard([] { NxSlicedFill::setWatcher({}); });
    QVERIFY(QMetaObject::invokeMethod(widget.get(), refill.constData()));
    QVERIFY2(table->rowCount() < count, "the whole list was drawn in one go");
    QVERIFY2(!refilled, "the refill ended in one go");
    // A commit on its own thread waits for its answer on the still clock too: the server takes
    // as long over its rows as it took over the list.
    still.setMs(NxClock::nowMilliseconds());
    NxClock::setInstance(&still);
    rename(changed, "Renamed meanwhile");
    remove(removed, QString());
    NxClock::setInstance(nullptr);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(cacheReaches(cached, changed, "Renamed meanwhile"));
    QVERIFY(cacheReaches(cached, removed, QString()));

    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), count - 1, 60000);
    // The notices were handled while the rows were still being drawn; nothing comes after them.
    // A later rename comes the same way after them: once its row shows it, any late effect of
    // theirs would have come too.
    const int marker = firstId + count / 2;
    still.setMs(NxClock::nowMilliseconds());
    NxClock::setInstance(&still);
    rename(marker, "Marker after the fill");
    NxClock::setInstance(nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(textOfId(table, marker, nameColumn), QString("Marker after the fill"), 10000);
    QCOMPARE(table->rowCount(), count - 1);
    QCOMPARE(rowsOfId(table, removed), 0);
    QCOMPARE(rowsOfId(table, changed), 1);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->data(Qt::UserRole).toInt() == changed)
            QCOMPARE(table->item(row, nameColumn)->text(), QString("Renamed meanwhile"));
    }
}

void TestTableStyle::shortRefillDrawnAtOnce_data()
{
    QTest::addColumn<int>("oldRows");
    QTest::addColumn<int>("newRows");
    QTest::newRow("four rows over four") << 4 << 4;
    QTest::newRow("63 rows over a full chunk") << NxSlicedFill::EmptyRows << 63;
    QTest::newRow("onto an empty table") << 0 << 3;
}

// A short list replaces the rows of a short table before start() returns, even when the machine
// is so busy that removing the old rows takes longer than a slice (here every removal sleeps a
// whole slice): a page refilled by a list answer shows the new rows in the same turn.
void TestTableStyle::shortRefillDrawnAtOnce()
{
    QFETCH(int, oldRows);
    QFETCH(int, newRows);
    QObject owner;
    QTableWidget table(oldRows, 1);
    for (int row = 0; row < oldRows; ++row) {
        auto* item = new QTableWidgetItem(QString("old %1").arg(row));
        item->setData(Qt::UserRole, row + 1);
        table.setItem(row, 0, item);
    }
    QObject::connect(table.model(), &QAbstractItemModel::rowsRemoved, &owner,
                     [] { QThread::msleep(NxSlicedFill::SliceMs); });
    NxSlicedFill fill;
    bool finished = false;
    fill.start(&owner, &table, newRows,
               [&table](int i) {
                   const int row = table.rowCount();
                   table.insertRow(row);
                   table.setItem(row, 0, new QTableWidgetItem(QString("new %1").arg(i)));
               },
               [&finished] { finished = true; });
    QVERIFY(!fill.filling());
    QVERIFY(finished);
    QCOMPARE(table.rowCount(), newRows);
    QCOMPARE(table.item(newRows - 1, 0)->text(), QString("new %1").arg(newRows - 1));
}

void TestTableStyle::paintsAfterEveryFill_data()
{
    // How the second fill comes: after the first ended, while the first still removes the old
    // rows (it replaces the first), or not at all (the first is stopped while it removes them).
    QTest::addColumn<QString>("second");
    QTest::newRow("refill over the filled rows") << "after";
    QTest::newRow("refill while the old rows go") << "replacing";
    QTest::newRow("fill stopped while the old rows go") << "stop";
}

// The table is not painted while its old rows go, and paints again once they are gone: after
// every fill, also one that another replaced or that was stopped meanwhile, its updates are on
// and a change of a cell reaches the screen.
void TestTableStyle::paintsAfterEveryFill()
{
    QFETCH(QString, second);
    const int rows = NxSlicedFill::EmptyRows * 160;
    QWidget owner;
    QTableWidget table(0, 2, &owner);
    table.resize(400, 300);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    int paints = 0;
    PaintCounter counter(table.viewport(), paints);
    NxSlicedFill fill;
    const auto add = [&table](int i) {
        const int row = table.rowCount();
        table.insertRow(row);
        auto* item = new QTableWidgetItem(QString("row %1").arg(i));
        item->setData(Qt::UserRole, i + 1);
        table.setItem(row, 0, item);
    };
    const auto paintsAgain = [&] {
        if (!table.updatesEnabled() || !table.viewport()->updatesEnabled())
            return false;
        paints = 0;
        table.item(0, 0)->setText("changed");
        return QTest::qWaitFor([&paints] { return paints > 0; }, 5000);
    };
    fill.start(&owner, &table, rows, add);
    QTRY_VERIFY_WITH_TIMEOUT(!fill.filling(), 60000);
    QVERIFY2(paintsAgain(), "the first fill left the table unpainted");
    // The next fill removes the old rows in slices; it holds the paint from its first slice.
    fill.start(&owner, &table, rows, add);
    QVERIFY(fill.filling());
    QVERIFY2(table.rowCount() > 0, "the old rows went in one go");
    if (second == "replacing") {
        fill.start(&owner, &table, 10, add);
        QTRY_VERIFY_WITH_TIMEOUT(!fill.filling(), 60000);
        QCOMPARE(table.rowCount(), 10);
    } else if (second == "stop") {
        fill.stop();
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!fill.filling(), 60000);
        QCOMPARE(table.rowCount(), rows);
    }
    QVERIFY2(paintsAgain(), "the table stays unpainted after the fill");
}

void TestTableStyle::comboEntriesReadable_data()
{
    QTest::addColumn<QString>("around"); // the style sheet of the box the combo sits in
    QTest::newRow("in a window") << "";
    // The log export dialog's folder list sits in a box painted white.
    QTest::newRow("in a white box") << "background-color:white;";
}

// An open drop-down list marks the entry under the mouse and the current entry (moved on by a
// key meanwhile) each with a background of its own, and every entry's text reads on its
// background with a contrast of at least 4.5:1. Measured on the popup as the console draws it.
void TestTableStyle::comboEntriesReadable()
{
    QFETCH(QString, around);
    QWidget box;
    box.setStyleSheet(around);
    box.resize(260, 200);
    auto* combo = new QComboBox(&box);
    combo->addItems({"Player", "Server Mic", "Capture", "TTS", "Region Mgr"});
    combo->setCurrentIndex(2);
    combo->setGeometry(10, 10, 200, 24);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QTRY_VERIFY(view->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    auto rectOf = [&](int row) { return view->visualRect(view->model()->index(row, 0)); };
    // From another entry first: a move to where the cursor already is (the last row's popup
    // opened at the same place) sends no event.
    QTest::mouseMove(view->viewport(), rectOf(0).center());
    QTRY_COMPARE(view->currentIndex().row(), 0);
    QTest::mouseMove(view->viewport(), rectOf(4).center());
    QTRY_COMPARE(view->currentIndex().row(), 4);
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(view->currentIndex().row(), 3);
    QCOMPARE(view->viewport()->mapFromGlobal(QCursor::pos()), rectOf(4).center());

    const QImage image = view->viewport()->grab().toImage();
    image.save(nxGrabPath("combo-popup-" + QString(QTest::currentDataTag()).replace(' ', '-')));
    QList<DrawnEntry> entries;
    for (int row = 0; row < 5; ++row) {
        entries << drawnEntry(image, rectOf(row));
        QVERIFY2(entries.last().textContrast >= 4.5,
                 qPrintable(QString("entry %1: text contrast %2 on %3").arg(row).arg(entries.last().textContrast)
                                .arg(QColor(entries.last().background).name())));
    }
    const QRgb plain = entries[0].background;
    for (int row : {1, 2})
        QCOMPARE(QColor(entries[row].background).name(), QColor(plain).name());
    QVERIFY2(distinct(entries[3].background, plain),
             qPrintable("current entry " + QColor(entries[3].background).name() + " on " + QColor(plain).name()));
    QVERIFY2(distinct(entries[4].background, plain),
             qPrintable("hovered entry " + QColor(entries[4].background).name() + " on " + QColor(plain).name()));
    QVERIFY2(distinct(entries[3].background, entries[4].background),
             qPrintable("current and hovered entry both " + QColor(entries[3].background).name()));
    combo->hidePopup();
}

QTEST_MAIN(TestTableStyle)
#include "tst_tablestyle.moc"
