#include "ui/base/NxTableStyle.h"

#include "common/LogPageSupport.h"
#include "common/SimInstallFixture.h"
#include "common/UiTestSupport.h"
#include "core/NxClock.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxTtsListMgr.h"
#include "sim/SimKinds.h"
#include "ui/app/InfoCenterMgr.h"
#include "ui/app/NxStartup.h"
#include "ui/system/NxTalkLogInfoForm.h"
#include "ui/system/NxTalkRecordForm.h"
#include "ui/system/NxTermLogInfoForm.h"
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
#include "ui/terminals/NxRegionMgrForm.h"
#include "ui/terminals/NxTtsInfoForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTextCodec>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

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

// The name the list cache of a kind holds for an id, "" when it holds none; read without the
// event loop (the caches take pushes on the receive thread).
using CachedName = std::function<QString(int id)>;
using ListRequest = std::function<int(NxManageCenter*)>;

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

} // namespace

Q_DECLARE_METATYPE(CachedName)
Q_DECLARE_METATYPE(ListRequest)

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

private slots:
    void initTestCase();
    void styling();
    void columnsFitAfterFill_data();
    void columnsFitAfterFill();
    void longFillInSlices_data();
    void longFillInSlices();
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
    QTest::newRow("shared list controller") << "text to speech" << "tts71" << 710001 << 1 << QByteArray("showTtsList")
        << CachedName([](int id) {
               NxTts tts;
               return NxTtsListMgr::instance()->getTts(id, tts) ? QString::fromStdString(tts.name) : QString();
           }) << ListRequest(&centerGetTtsList) << false;
}

// A list of 10,000 records is drawn in slices, the event loop running between them; a record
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
    const int count = 10000;
    fixture.installation->fillCopies(serverTable.toStdString(), count, firstId,
                                     [](int id) { return "Row " + std::to_string(id); });
    // The cache reads the new list as it does after a login. A loaded or sanitizer build may
    // take longer than the answer limit to send and read 10,000 rows: the clock stands still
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
    QVERIFY(QMetaObject::invokeMethod(widget.get(), refill.constData()));
    QVERIFY2(table->rowCount() < count, "the whole list was drawn in one go");
    QCOMPARE(rowsOfId(table, changed), 0);
    QVERIFY(fixture.installation->setValue(serverTable.toStdString(), changed, "name", "Renamed meanwhile"));
    removeOnServer(fixture.sim, *fixture.installation, serverTable.toStdString(), removed);
    QVERIFY(cacheReaches(cached, changed, "Renamed meanwhile"));
    QVERIFY(cacheReaches(cached, removed, QString()));

    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), count - 1, 60000);
    // The notices were handled while the rows were still being drawn; nothing comes after them.
    QTest::qWait(50);
    QCOMPARE(table->rowCount(), count - 1);
    QCOMPARE(rowsOfId(table, removed), 0);
    QCOMPARE(rowsOfId(table, changed), 1);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->data(Qt::UserRole).toInt() == changed)
            QCOMPARE(table->item(row, nameColumn)->text(), QString("Renamed meanwhile"));
    }
}

// An open drop-down list marks the entry under the mouse and the current entry (moved on by a
// key meanwhile) each with a background of its own, and every entry's text reads on its
// background with a contrast of at least 4.5:1. Measured on the popup as the console draws it.
void TestTableStyle::comboEntriesReadable()
{
    QComboBox combo;
    combo.addItems({"Player", "Server Mic", "Capture", "TTS", "Region Mgr"});
    combo.setCurrentIndex(2);
    combo.resize(200, 24);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    QTRY_VERIFY(view->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    auto rectOf = [&](int row) { return view->visualRect(view->model()->index(row, 0)); };
    QTest::mouseMove(view->viewport(), rectOf(4).center());
    QTRY_COMPARE(view->currentIndex().row(), 4);
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(view->currentIndex().row(), 3);
    QCOMPARE(view->viewport()->mapFromGlobal(QCursor::pos()), rectOf(4).center());

    const QImage image = view->viewport()->grab().toImage();
    image.save(nxGrabPath("combo-popup"));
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
    combo.hidePopup();
}

QTEST_MAIN(TestTableStyle)
#include "tst_tablestyle.moc"
