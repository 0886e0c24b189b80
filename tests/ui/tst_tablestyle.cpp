#include "ui/base/NxTableStyle.h"

#include "common/LogPageSupport.h"
#include "common/SimInstallFixture.h"
#include "common/UiTestSupport.h"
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

#include <QApplication>
#include <QHeaderView>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTextCodec>
#include <QtTest>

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

} // namespace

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

QTEST_MAIN(TestTableStyle)
#include "tst_tablestyle.moc"
