// The log pages, the talk-recording page and the CSV export against the private MariaDB
// instance of scripts/test.sh (NX_TEST_MYSQL_*) and an in-process ovp-sim with its file service.
#include "common/LogPageSupport.h"
#include "common/ModalScript.h"
#include "common/NxFileTestSupport.h"
#include "common/SimInstallFixture.h"
#include "common/TcpRelay.h"
#include "common/UiTestSupport.h"

#include "core/NxConfigValue.h"
#include "model/services/NxServiceLogMgr.h"
#include "model/services/TcpSocketClient.h"
#include "sim/SimFileService.h"
#include "sim/SimKinds.h"
#include "ui/app/NxStartup.h"
#include "ui/base/MsgTips.h"
#include "ui/system/LogExportDialog.h"
#include "ui/system/LogExportThread.h"
#include "ui/system/NxTalkLogInfoForm.h"
#include "ui/system/NxTalkRecordForm.h"
#include "ui/system/NxTermLogInfoForm.h"
#include "ui/system/NxUserLogInfoForm.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStandardPaths>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <QTextCodec>
#include <QTranslator>

#include <memory>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// While it lives, the calling thread (and every thread it starts meanwhile) is held to the file
// permissions as any other user is: a root test process drops the capabilities that override
// them from its effective set and takes them back at the end. Without root nothing changes.
class PermissionsBind
{
public:
    PermissionsBind()
    {
        if (geteuid() != 0 || syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct bound[2] = {m_saved[0], m_saved[1]};
        bound[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_dropped = syscall(SYS_capset, &m_header, bound) == 0;
    }
    ~PermissionsBind()
    {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_dropped = false;
};

QLabel* pageLabel(QWidget* page) { return page->findChild<QLabel*>("fPageLabel"); }
QLabel* sourceLabel(QWidget* page) { return page->findChild<QLabel*>("fDataSourceLabel"); }
QTableWidget* table(QWidget* page) { return page->findChild<QTableWidget*>("fTableWidget"); }
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
// A notice's text without the line breaks it is laid out with.
QString tipText(const MsgTips* tip)
{
    return tip ? tip->text().remove(QLatin1Char('\n')) : QString();
}
QString cell(QWidget* page, int row, int col)
{
    const QTableWidgetItem* item = table(page)->item(row, col);
    return item ? item->text() : QString();
}

std::unique_ptr<NxLogPageBase> makePage(const QString& kind, QWidget* parent = nullptr)
{
    if (kind == "talk")
        return std::make_unique<NxTalkLogInfoForm>(parent);
    if (kind == "user")
        return std::make_unique<NxUserLogInfoForm>(parent);
    if (kind == "record")
        return std::make_unique<NxTalkRecordForm>(parent);
    return std::make_unique<NxTermLogInfoForm>(parent);
}

QString tableOf(const QString& kind)
{
    if (kind == "talk" || kind == "record")
        return "talklog_bak";
    return kind == "user" ? "userlog" : "terminallog";
}

int unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A comment line the operator put at the top of ./config.ini; a write that rewrote the whole
// file (QSettings) would drop it.
const QByteArray operatorNote = "; kept by the operator\n";

void addOperatorNote()
{
    QFile file("config.ini");
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    file.close();
    if (text.startsWith(operatorNote))
        return;
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(operatorNote + text);
}

bool operatorNoteKept()
{
    QFile file("config.ini");
    return file.open(QIODevice::ReadOnly) && file.readAll().startsWith(operatorNote);
}

void saveGrab(QWidget* w, const QString& name)
{
    nxSaveGrab(w, name, QSize(800, 420));
}

} // namespace

class TestLogPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempWorkDir> work;
    SimInstallFixture fixture;
    NxTestLogDb db;
    QTemporaryDir mediaDir;
    QTemporaryDir recordDir;
    SimFileService mediaService;
    SimFileService recordService;

    void databaseMode()
    {
        QVERIFY(simSetTalkLogServer(*fixture.installation, db.host.toStdString() + ":" + std::to_string(db.port)));
    }
    void serverMode() { QVERIFY(simSetTalkLogServer(*fixture.installation, "127.0.0.1:0")); }

    // Points the log database at another port (the next open uses it); the guard points it
    // back, also when a check fails, and makes the temporary log tables again, which a dropped
    // connection takes along.
    auto aimDatabaseAt(int port)
    {
        db.writeConfig(port);
        return qScopeGuard([this] {
            db.writeConfig();
            if (openLogDatabase(db.host.toStdString()) == 0)
                nxMakeLogTables();
        });
    }

    // True once every answer to the log requests sent so far has reached the pages: the answer
    // to a later request (the user log's count) comes after them through the same server link
    // and the same queue of the GUI thread.
    static bool logAnswersSettled()
    {
        QObject receiver;
        bool settled = false;
        QObject::connect(NxServiceLogMgr::instance(), &NxServiceLogMgr::gotUserLogSize, &receiver,
                         [&settled] { settled = true; }, Qt::QueuedConnection);
        return NxServiceLogMgr::instance()->requestLog(0, 0) == 0
            && QTest::qWaitFor([&settled] { return settled; }, 10000);
    }

    // Export through the page's download button; the dialog is filled and run by the handler.
    struct ExportRun
    {
        QList<int> progress;
        QString message;        // msg_lable when the dialog stayed open
        int result = -1;
        bool exportVisible = true;
        QString cancelText;
    };

    ExportRun runExport(NxLogPageBase& page, ModalScript& modal, const QString& dir, const QString& name,
                        bool closeAtOnce = false)
    {
        ExportRun run;
        modal.onDialog<LogExportDialog>([&](LogExportDialog* d) {
            auto* bar = d->findChild<QProgressBar*>("export_bar");
            QObject::connect(bar, &QProgressBar::valueChanged, d, [&run](int v) { run.progress << v; });
            d->findChild<QComboBox*>("directoryComboBox")->setEditText(dir);
            d->findChild<QLineEdit*>("file_name_le")->setText(name);
            saveGrab(d, "LogExportDialog");
            button(d, "fExportBtn")->click();
            if (closeAtOnce) {
                QVERIFY(d->worker());
                button(d, "close_btn")->click();
                return;
            }
            (void)QTest::qWaitFor([d] { return d->result() == QDialog::Accepted || !d->isVisible()
                                         || d->findChild<QWidget*>("message_widget")->isVisible(); },
                            60000);
            run.message = d->findChild<QLabel*>("msg_lable")->text();
            run.exportVisible = !button(d, "fExportBtn")->isHidden();
            run.cancelText = button(d, "fCancelBtn")->text();
            if (d->result() != QDialog::Accepted)
                QVERIFY(button(d, "fCancelBtn")->isEnabled());
        });
        button(&page, "fLogDownloadBt")->click();
        run.result = modal.count();
        return run;
    }

private slots:
    void initTestCase()
    {
        nxInitResources();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
        // Under scripts/test.sh the database is always there: a missing one is a failure.
        QVERIFY2(db.fromEnvironment(), "no test log database: NX_TEST_MYSQL_* unset (scripts/test.sh, or "
                                       "source scripts/common.sh; nx_logdb_start <dir>)");
        work = std::make_unique<TempWorkDir>();
        db.writeConfig();
        QCOMPARE(openLogDatabase(db.host.toStdString()), 0);
        QVERIFY(nxMakeLogTables());
        QVERIFY(fixture.start());

        // Recordings: the media service on 127.0.0.1, the recording service on 127.0.0.2 (a
        // recording endpoint is used only when its host differs from the media host).
        const QString recDir = "/media/talk_record_file/2026-12-15/";
        for (int i = 1; i <= 7; ++i)
            QVERIFY(nxWriteFile(recordDir.path() + recDir + QString("rec_%1.mp3").arg(i), nxPattern(40000 + i)));
        QVERIFY(mediaService.start(mediaDir.path()));
        QVERIFY(recordService.start(recordDir.path(), 0, QHostAddress("127.0.0.2")));
        TcpSocketClient* worker = TcpSocketClient::instance();
        nxAimFileWorker(worker, mediaService.port());
        worker->setRecordServer("127.0.0.2", recordService.port());
        worker->start();
    }

    void cleanup()
    {
        fixture.clearFaults();
        recordService.clearFaults();
        QVERIFY(NxMySqlConnection::instance()->isConnected() || openLogDatabase(db.host.toStdString()) == 0);
    }

    void databasePages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("terminal, none") << "term" << 0 << 1;
        QTest::newRow("terminal, 100") << "term" << 100 << 1;
        QTest::newRow("terminal, 101") << "term" << 101 << 2;
        QTest::newRow("terminal, 250") << "term" << 250 << 3;
        QTest::newRow("user, 101") << "user" << 101 << 2;
        QTest::newRow("talk, 250") << "talk" << 250 << 3;
        QTest::newRow("record, 100") << "record" << 100 << 1;
    }

    void databasePages()
    {
        QFETCH(QString, kind);
        QFETCH(int, rows);
        QFETCH(int, pages);
        databaseMode();
        QVERIFY(nxFillLog(tableOf(kind), rows));
        auto page = makePage(kind);
        const QString word = kind == "record" ? "录音主机" : "日志主机";
        QCOMPARE(sourceLabel(page.get())->text(), "[ " + word + "：" + db.host + " ]");
        QCOMPARE(pageLabel(page.get())->text(), QString("1/%1").arg(pages));
        QCOMPARE(table(page.get())->rowCount(), qMin(rows, 100));
        if (rows > 0)
            QCOMPARE(page->shownRows().front().id, rows);  // newest on top
        if (rows == 0) {
            ModalScript modal;
            button(page.get(), "fLogDownloadBt")->click();
            QCOMPARE(modal.texts(), QStringList{"日志记录不存在!"});
            // The table is empty, but the log has rows now: the export is offered.
            QVERIFY(nxFillLog(tableOf(kind), 3));
            bool offered = false;
            modal.onDialog<LogExportDialog>([&offered](LogExportDialog* d) {
                offered = true;
                button(d, "close_btn")->click();
            });
            button(page.get(), "fLogDownloadBt")->click();
            QVERIFY(offered);
            QCOMPARE(modal.texts(), QStringList{"日志记录不存在!"});
            QVERIFY(nxFillLog(tableOf(kind), 0));
        }

        button(page.get(), "fPrevious")->click();  // nothing before page 1
        QCOMPARE(page->currentPage(), 1);
        for (int p = 2; p <= pages; ++p) {
            button(page.get(), "fNext")->click();
            QCOMPARE(pageLabel(page.get())->text(), QString("%1/%2").arg(p).arg(pages));
            QCOMPARE(page->shownRows().front().id, rows - (p - 1) * 100);
        }
        button(page.get(), "fNext")->click();  // nothing after the last page
        QCOMPARE(page->currentPage(), pages);
        QCOMPARE(table(page.get())->rowCount(), rows - (pages - 1) * 100);
        if (pages > 1) {
            button(page.get(), "fPrevious")->click();
            QCOMPARE(pageLabel(page.get())->text(), QString("%1/%2").arg(pages - 1).arg(pages));
        }
        if (rows > 100)
            saveGrab(page.get(), page->metaObject()->className());
    }

    // Every page reads the row count again on a refresh, so a grown log gets its new pages.
    void refreshReadsTheCountAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("terminal") << "term";
        QTest::newRow("user") << "user";
        QTest::newRow("talk") << "talk";
        QTest::newRow("record") << "record";
    }

    void refreshReadsTheCountAgain()
    {
        QFETCH(QString, kind);
        databaseMode();
        QVERIFY(nxFillLog(tableOf(kind), 250));
        auto page = makePage(kind);
        button(page.get(), "fNext")->click();
        button(page.get(), "fNext")->click();
        QCOMPARE(pageLabel(page.get())->text(), QString("3/3"));
        QVERIFY(nxFillLog(tableOf(kind), 200, true, 251));  // the log grows to 450 rows

        QPushButton* refresh = button(page.get(), "fRefreshButton");
        refresh->click();
        QElapsedTimer t;
        t.start();
        QVERIFY(!refresh->isEnabled());
        QCOMPARE(pageLabel(page.get())->text(), QString("1/5"));
        QCOMPARE(page->shownRows().front().id, 450);
        QTRY_VERIFY_WITH_TIMEOUT(refresh->isEnabled(), 3000);
        QVERIFY2(t.elapsed() > 800, "the refresh button comes back after a second");
        for (int p = 2; p <= 5; ++p)
            button(page.get(), "fNext")->click();
        QCOMPARE(pageLabel(page.get())->text(), QString("5/5"));
        QCOMPARE(page->shownRows().front().id, 50);
    }

    void unreachableDatabase()
    {
        databaseMode();
        db.writeConfig(unusedPort());
        QCOMPARE(openLogDatabase(db.host.toStdString()), -1);  // drops the shared connection
        ModalScript modal;
        for (const QString kind : {"term", "talk", "user", "record"}) {
            auto page = makePage(kind);
            QCOMPARE(modal.texts().last(), QString("Talkback log server connect error!"));
            // The form's placeholders never show: the page names its source and page 1 of 1.
            const QString word = kind == "record" ? "录音主机" : "日志主机";
            QCOMPARE(sourceLabel(page.get())->text(), "[ " + word + "：" + db.host + " ]");
            QCOMPARE(pageLabel(page.get())->text(), QString("1/1"));
            QCOMPARE(table(page.get())->rowCount(), 0);
            button(page.get(), "fNext")->click();
            QCOMPARE(page->currentPage(), 1);
        }
        QCOMPARE(modal.count(), 4);
        db.writeConfig();
        QCOMPARE(openLogDatabase(db.host.toStdString()), 0);
        QVERIFY(nxMakeLogTables());
    }

    // The log database is out of reach while the page is built, comes back, goes away and comes
    // back again: each refresh reads the count and the rows, or says that the database cannot be
    // reached and keeps the page it shows, and the download says so instead of calling the log
    // empty. The database is reached through a relay whose port is closed, then served; a
    // session through it has none of this test's temporary tables and sees the seeded logs (a
    // terminal log of 205 rows).
    void databaseComesBack()
    {
        databaseMode();
        NxTcpRelay relay(quint16(db.port));
        const auto restore = aimDatabaseAt(relay.port());
        QCOMPARE(openLogDatabase(db.host.toStdString()), -1);
        ModalScript modal;
        NxTermLogInfoForm page;
        QCOMPARE(modal.texts(), QStringList{"Talkback log server connect error!"});
        QCOMPARE(sourceLabel(&page)->text(), "[ 日志主机：" + db.host + " ]");
        QCOMPARE(pageLabel(&page)->text(), QString("1/1"));
        button(&page, "fLogDownloadBt")->click();
        QCOMPARE(modal.texts().last(), QString("Talkback log server connect error!"));

        QVERIFY(relay.open());
        QPushButton* refresh = button(&page, "fRefreshButton");
        refresh->click();
        QCOMPARE(pageLabel(&page)->text(), QString("1/3"));
        QCOMPARE(table(&page)->rowCount(), 100);
        QCOMPARE(page.shownRows().front().id, 205);
        button(&page, "fNext")->click();
        QCOMPARE(pageLabel(&page)->text(), QString("2/3"));
        QCOMPARE(page.shownRows().front().id, 105);

        relay.close();
        QTRY_VERIFY(refresh->isEnabled());
        refresh->click();
        QCOMPARE(modal.texts().last(), QString("Talkback log server connect error!"));
        QCOMPARE(pageLabel(&page)->text(), QString("2/3"));
        QCOMPARE(table(&page)->rowCount(), 100);
        QCOMPARE(cell(&page, 0, 0),  // row 105, the newest of page 2
                 QDateTime::fromSecsSinceEpoch(1700006300).toString("yyyy/MM/dd hh:mm:ss"));

        QVERIFY(relay.open());
        QTRY_VERIFY(refresh->isEnabled());
        refresh->click();
        QCOMPARE(pageLabel(&page)->text(), QString("1/3"));
        QCOMPARE(table(&page)->rowCount(), 100);
        QCOMPARE(modal.count(), 3);
    }

    // The log database goes away while a page shows its second page: next, previous and refresh
    // each say so and leave the rows, the page and its label as they were; once the database is
    // back, next reads the third page, so the failed step did not move the page. A page built
    // during the outage says so too. The rows are temporary tables of the session through the
    // relay, made again for the session that follows the outage.
    void outageKeepsThePage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("terminal") << "term";
        QTest::newRow("user") << "user";
        QTest::newRow("talk") << "talk";
        QTest::newRow("record") << "record";
    }

    void outageKeepsThePage()
    {
        QFETCH(QString, kind);
        databaseMode();
        NxTcpRelay relay(quint16(db.port));
        QVERIFY(relay.open());
        const auto restore = aimDatabaseAt(relay.port());
        QCOMPARE(openLogDatabase(db.host.toStdString()), 0);
        QVERIFY(nxFillLog(tableOf(kind), 250));
        auto page = makePage(kind);
        button(page.get(), "fNext")->click();
        QCOMPARE(pageLabel(page.get())->text(), QString("2/3"));
        // Row 150 is the newest of page 2, dated 1700000000 + 150 * 60.
        const QString top = QDateTime::fromSecsSinceEpoch(1700009000).toString("yyyy/MM/dd hh:mm:ss");
        QCOMPARE(cell(page.get(), 0, 0), top);

        ModalScript modal;
        QStringList errors;
        for (const char* name : {"fNext", "fPrevious", "fRefreshButton"}) {
            relay.close();
            button(page.get(), name)->click();
            errors << "Talkback log server connect error!";
            QCOMPARE(modal.texts(), errors);
            QCOMPARE(pageLabel(page.get())->text(), QString("2/3"));
            QCOMPARE(table(page.get())->rowCount(), 100);
            QCOMPARE(cell(page.get(), 0, 0), top);
            QCOMPARE(cell(page.get(), 99, 0),
                     QDateTime::fromSecsSinceEpoch(1700003060).toString("yyyy/MM/dd hh:mm:ss"));  // row 51

            QVERIFY(relay.open());
            QCOMPARE(openLogDatabase(db.host.toStdString()), 0);
            QVERIFY(nxFillLog(tableOf(kind), 250));
            button(page.get(), "fNext")->click();
            QCOMPARE(modal.texts(), errors);
            QCOMPARE(pageLabel(page.get())->text(), QString("3/3"));
            QCOMPARE(table(page.get())->rowCount(), 50);
            QCOMPARE(cell(page.get(), 0, 0),
                     QDateTime::fromSecsSinceEpoch(1700003000).toString("yyyy/MM/dd hh:mm:ss"));  // row 50
            QCOMPARE(cell(page.get(), 49, 0),
                     QDateTime::fromSecsSinceEpoch(1700000060).toString("yyyy/MM/dd hh:mm:ss"));  // row 1
            button(page.get(), "fPrevious")->click();
            QCOMPARE(pageLabel(page.get())->text(), QString("2/3"));
            QCOMPARE(cell(page.get(), 0, 0), top);
        }
        relay.close();
        auto another = makePage(kind);
        QCOMPARE(modal.count(), 4);
        QCOMPARE(table(another.get())->rowCount(), 0);
        QCOMPARE(pageLabel(another.get())->text(), QString("1/1"));
    }

    // The connect error is looked up in the context of the page that is being built, which the
    // shared frame finds at run time: each page shows its own Chinese text.
    void unreachableDatabaseTranslated_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("talk") << "talk";
        QTest::newRow("terminal") << "term";
        QTest::newRow("user") << "user";
        QTest::newRow("record") << "record";
    }

    void unreachableDatabaseTranslated()
    {
        QFETCH(QString, kind);
        databaseMode();
        const auto restore = aimDatabaseAt(unusedPort());
        QCOMPARE(openLogDatabase(db.host.toStdString()), -1);
        QTranslator zh;
        QVERIFY(zh.load(QString(qgetenv("NX_BINARY_DIR")) + "/translate/zh.qm"));
        QCoreApplication::installTranslator(&zh);
        ModalScript modal;
        auto page = makePage(kind);
        QCoreApplication::removeTranslator(&zh);
        QCOMPARE(modal.texts(), QStringList{QStringLiteral("对讲日志服务器连接错误!")});
        QCOMPARE(modal.boxes[0].title, QStringLiteral("提示"));
    }

    void talkCells_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("talkText");
        QTest::addColumn<QString>("recordText");
        QTest::newRow("0") << "0" << "EmergencyHelp" << "Tts";
        QTest::newRow("2") << "2" << "Broadcast" << "Broadcast";
        QTest::newRow("3") << "3" << "Talkback" << "Unknown";
        QTest::newRow("10") << "10" << "TalkingMonitor" << "Unknown";
        QTest::newRow("11, past the table") << "11" << "Unknown" << "Unknown";
        QTest::newRow("negative") << "-1" << "Unknown" << "Unknown";
        QTest::newRow("huge") << "99999999999" << "Unknown" << "Unknown";
        QTest::newRow("not a number") << "abc" << "EmergencyHelp" << "Tts";
        QTest::newRow("NULL") << "NULL" << "EmergencyHelp" << "Tts";
    }

    void talkCells()
    {
        QFETCH(QString, type);
        QFETCH(QString, talkText);
        QFETCH(QString, recordText);
        databaseMode();
        QVERIFY(nxFillLog("talklog_bak", 0));
        const QString typeValue = type == "NULL" ? "NULL" : nxSqlText(type);
        QVERIFY(nxLogSql("INSERT INTO talklog_bak VALUES (5, '0', 'x', 101, NULL, '大厅', NULL, " + typeValue
                         + ", 'Call', NULL)"));
        NxTalkLogInfoForm talk;
        QCOMPARE(cell(&talk, 0, 0), QDateTime::fromSecsSinceEpoch(0).toString("yyyy/MM/dd hh:mm:ss"));
        QCOMPARE(cell(&talk, 0, 1), QDateTime::fromSecsSinceEpoch(0).toString("yyyy/MM/dd hh:mm:ss"));
        QCOMPARE(cell(&talk, 0, 2), QString("101"));
        QCOMPARE(cell(&talk, 0, 3), QString("大厅"));
        QCOMPARE(cell(&talk, 0, 4), QString("0"));
        QCOMPARE(cell(&talk, 0, 6), talkText);
        QCOMPARE(cell(&talk, 0, 7), QString("Call"));
        NxTalkRecordForm record;
        QCOMPARE(cell(&record, 0, 6), recordText);
        QCOMPARE(cell(&record, 0, 8), QString("------"));
        QCOMPARE(table(&record)->item(0, 0)->data(Qt::UserRole).toInt(), 5);
        QCOMPARE(table(&talk)->item(0, 0)->data(Qt::UserRole).toInt(), 0);
    }

    void terminalAndUserCells()
    {
        databaseMode();
        QVERIFY(nxFillLog("terminallog", 0));
        QVERIFY(nxLogSql("INSERT INTO terminallog VALUES (1, '1700000000', 1203, '门口', NULL, '10.0.0.9', 'online')"));
        NxTermLogInfoForm term;
        QCOMPARE(table(&term)->columnCount(), 6);
        QCOMPARE(cell(&term, 0, 0), QDateTime::fromSecsSinceEpoch(1700000000).toString("yyyy/MM/dd hh:mm:ss"));
        QCOMPARE(cell(&term, 0, 1), QString("1203"));
        QCOMPARE(cell(&term, 0, 2), QString("门口"));
        QCOMPARE(cell(&term, 0, 3), QString("0"));
        QCOMPARE(cell(&term, 0, 5), QString("online"));
        NxUserLogInfoForm user;
        QCOMPARE(table(&user)->columnCount(), 4);
        QCOMPARE(table(&user)->horizontalHeaderItem(2)->text(), QString("IP"));
    }

    // With the console's Chinese translation: the form's and each page's own texts, the type
    // tables and their fallback come through their contexts; the user log's "IP" stays as it is.
    void translatedTexts()
    {
        QTranslator zh;
        QVERIFY(zh.load(QString(qgetenv("NX_BINARY_DIR")) + "/translate/zh.qm"));
        QCoreApplication::installTranslator(&zh);
        auto removeTranslator = qScopeGuard([&zh] { QCoreApplication::removeTranslator(&zh); });
        databaseMode();
        QVERIFY(nxFillLog("talklog_bak", 0));
        QVERIFY(nxLogSql("INSERT INTO talklog_bak VALUES (1, '0', '0', 1, 2, 'a', 'b', '0', 'S', 'r/rec.mp3'), "
                         "(2, '0', '0', 1, 2, 'a', 'b', '11', 'S', '')"));
        auto header = [](QWidget* page, int col) { return table(page)->horizontalHeaderItem(col)->text(); };
        auto title = [](QWidget* page) { return page->findChild<QLabel*>("tableNameLable")->text(); };
        NxTalkLogInfoForm talk;
        QCOMPARE(title(&talk), QString("对讲日志"));
        QCOMPARE(header(&talk, 0), QString("开始时间"));
        QCOMPARE(button(&talk, "fPrevious")->text(), QString("上一页"));
        QCOMPARE(button(&talk, "fNext")->text(), QString("下一页"));
        QCOMPARE(cell(&talk, 0, 6), QString("未知"));
        QCOMPARE(cell(&talk, 1, 6), QString("紧急求助"));
        NxTalkRecordForm record;
        QCOMPARE(title(&record), QString("录音列表"));
        QCOMPARE(header(&record, 8), QString("下载"));
        QCOMPARE(cell(&record, 1, 6), QString("语音合成"));
        QCOMPARE(cell(&record, 0, 6), QString("未知"));
        ModalScript modal;
        modal.fileAnswers << QStringList{};
        record.slot_cellDoubleClicked(record.findRowById(1), 8);
        QCOMPARE(modal.fileAsks.last().caption, QString("保存文件"));
        NxTermLogInfoForm term;
        QCOMPARE(title(&term), QString("终端日志"));
        QCOMPARE(header(&term, 5), QString("动作"));
        NxUserLogInfoForm user;
        QCOMPARE(title(&user), QString("用户日志"));
        QCOMPARE(header(&user, 1), QString("用户名"));
        QCOMPARE(header(&user, 2), QString("IP"));

        db.writeConfig(unusedPort());
        QCOMPARE(openLogDatabase(db.host.toStdString()), -1);
        for (const QString kind : {"term", "talk", "user", "record"})
            makePage(kind);
        QCOMPARE(modal.count(), 4);
        for (const ModalScript::Box& box : modal.boxes) {
            QCOMPARE(box.title, QString("提示"));
            QCOMPARE(box.text.trimmed(), QString("对讲日志服务器连接错误!"));
        }
        db.writeConfig();
        QCOMPARE(openLogDatabase(db.host.toStdString()), 0);
        QVERIFY(nxMakeLogTables());
    }

    void serverModePages()
    {
        serverMode();
        QVERIFY(simSetServiceLogRows(*fixture.installation, "terminallog", 250));
        NxTermLogInfoForm page;
        QCOMPARE(sourceLabel(&page)->text(), QString("[ 日志主机：Local ]"));
        QTRY_COMPARE(pageLabel(&page)->text(), QString("1/3"));
        QTRY_COMPARE(table(&page)->rowCount(), 100);
        QCOMPARE(page.shownRows().front().id, 250);
        QCOMPARE(page.shownRows().at(3).name, std::string("终端 \"3\", 楼道\n北"));  // id 247

        button(&page, "fNext")->click();
        QTRY_COMPARE(pageLabel(&page)->text(), QString("2/3"));
        QCOMPARE(page.shownRows().front().id, 150);

        // Unanswered and refused requests leave the page where it is.
        fixture.mute("SqlLog");
        button(&page, "fNext")->click();
        QCOMPARE(page.currentPage(), 2);
        QCOMPARE(pageLabel(&page)->text(), QString("2/3"));
        fixture.clearFaults();
        fixture.refuse("SqlLog");
        button(&page, "fPrevious")->click();
        QCOMPARE(page.currentPage(), 2);
        fixture.clearFaults();
        QVERIFY(logAnswersSettled());
        QCOMPARE(pageLabel(&page)->text(), QString("2/3"));
        QCOMPARE(table(&page)->rowCount(), 100);
        QCOMPARE(page.shownRows().front().id, 150);

        button(&page, "fNext")->click();
        QTRY_COMPARE(pageLabel(&page)->text(), QString("3/3"));
        QCOMPARE(table(&page)->rowCount(), 50);

        // A refresh asks for the count again: the grown log has five pages.
        QVERIFY(simSetServiceLogRows(*fixture.installation, "terminallog", 450));
        button(&page, "fRefreshButton")->click();
        QTRY_COMPARE(pageLabel(&page)->text(), QString("1/5"));
        QTRY_COMPARE(page.shownRows().front().id, 450);

        ModalScript modal;
        button(&page, "fLogDownloadBt")->click();
        QCOMPARE(modal.texts(), QStringList{"日志主机不存在，请选配主机!"});
    }

    // A refresh asks the server for the count again on every page: the grown log has five pages.
    void serverModeRefreshReadsTheCount_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("log");
        QTest::newRow("terminal") << "term" << "terminallog";
        QTest::newRow("user") << "user" << "userlog";
        QTest::newRow("talk") << "talk" << "talklog";
        QTest::newRow("record") << "record" << "talklog";
    }

    void serverModeRefreshReadsTheCount()
    {
        QFETCH(QString, kind);
        QFETCH(QString, log);
        serverMode();
        QVERIFY(simSetServiceLogRows(*fixture.installation, log.toStdString(), 250));
        auto page = makePage(kind);
        QTRY_COMPARE(pageLabel(page.get())->text(), QString("1/3"));
        QTRY_COMPARE(table(page.get())->rowCount(), 100);
        QVERIFY(simSetServiceLogRows(*fixture.installation, log.toStdString(), 450));
        button(page.get(), "fRefreshButton")->click();
        QTRY_COMPARE(pageLabel(page.get())->text(), QString("1/5"));
        QTRY_COMPARE(page->shownRows().front().id, 450);
    }

    // Row counts of the server's count answer near and beyond 2^31 and 2^63, negative, or no
    // count: a count reads as 64-bit, anything else as 0, and the label shows the pages it makes.
    void serverModeCounts_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("asNumber");  // a JSON number rather than a text
        QTest::addColumn<QString>("label");
        QTest::newRow("2^31 - 1") << "2147483647" << false << "1/21474837";
        QTest::newRow("2^31 - 99") << "2147483549" << false << "1/21474836";
        QTest::newRow("2^31") << "2147483648" << false << "1/21474837";
        QTest::newRow("2^31 as a number") << "2147483648" << true << "1/21474837";
        QTest::newRow("11 digits") << "99999999999" << false << "1/1000000000";
        QTest::newRow("2^63 - 1") << "9223372036854775807" << false << "1/92233720368547759";
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << false << "1/1";
        QTest::newRow("negative") << "-500" << false << "1/1";
        QTest::newRow("digits and more") << "12abc" << false << "1/1";
        QTest::newRow("empty") << "" << false << "1/1";
    }

    void serverModeCounts()
    {
        QFETCH(QString, count);
        QFETCH(bool, asNumber);
        QFETCH(QString, label);
        serverMode();
        QVERIFY(simSetServiceLogRows(*fixture.installation, "terminallog", 250));
        const Json::Value answer = asNumber ? Json::Value(Json::Int64(count.toLongLong())) : Json::Value(count.toStdString());
        QVERIFY(simSetServiceLogCount(*fixture.installation, "terminallog", &answer));
        const auto restore = qScopeGuard([this] { simSetServiceLogCount(*fixture.installation, "terminallog", nullptr); });
        NxTermLogInfoForm page;
        QTRY_COMPARE(pageLabel(&page)->text(), label);
        QTRY_COMPARE(table(&page)->rowCount(), 100);
        if (label == "1/1")
            return;
        // The next page is asked for at row 100 and counted against the same page count.
        button(&page, "fNext")->click();
        QTRY_COMPARE(pageLabel(&page)->text(), "2" + label.mid(1));
        QVERIFY(fixture.lastBody("GET", "SqlLog").find("limit 100, 100") != std::string::npos);
    }

    // Each page follows the count and list notices of its own log only: the other logs hold
    // other row counts, so a page wired to another log's notices shows the wrong pages.
    void serverModeOwnLog_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<int>("rows");
        QTest::newRow("talk") << "talk" << "1/3" << 100;
        QTest::newRow("terminal") << "term" << "1/1" << 30;
        QTest::newRow("user") << "user" << "1/2" << 100;
    }

    void serverModeOwnLog()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pages);
        QFETCH(int, rows);
        serverMode();
        QVERIFY(simSetServiceLogRows(*fixture.installation, "talklog", 250));
        QVERIFY(simSetServiceLogRows(*fixture.installation, "terminallog", 30));
        QVERIFY(simSetServiceLogRows(*fixture.installation, "userlog", 150));
        auto page = makePage(kind);
        QTRY_COMPARE(pageLabel(page.get())->text(), pages);
        QTRY_COMPARE(table(page.get())->rowCount(), rows);
        QCOMPARE(page->logRowCount(), kind == "talk" ? 250 : kind == "user" ? 150 : 30);
    }

    void serverModeEmptyLog()
    {
        serverMode();
        QVERIFY(simSetServiceLogRows(*fixture.installation, "userlog", 0));
        NxUserLogInfoForm page;
        QTRY_COMPARE(pageLabel(&page)->text(), QString("1/1"));
        QCOMPARE(table(&page)->rowCount(), 0);
        NxTalkRecordForm record;
        QCOMPARE(sourceLabel(&record)->text(), QString("[ 录音主机：Local ]"));
        QTRY_COMPARE(table(&record)->rowCount(), 100);
    }

    // One page of the simulator's talk log holds every type text either page draws, the
    // fallback of a number past the tables included.
    void serverModeDemoShowsEveryType()
    {
        serverMode();
        QVERIFY(simSetServiceLogRows(*fixture.installation, "talklog", 250));
        auto typesShown = [](QWidget* page) {
            QSet<QString> texts;
            for (int row = 0; row < table(page)->rowCount(); ++row)
                texts << cell(page, row, 6);
            return texts;
        };
        NxTalkLogInfoForm talk;
        QTRY_COMPARE(table(&talk)->rowCount(), 100);
        QCOMPARE(typesShown(&talk),
                 (QSet<QString>{"EmergencyHelp", "Talkback", "Broadcast", "Login Out", "Idle", "Sound Source Broadcast",
                                "Mic Broadcast", "Ring By Call", "TalkingMonitor", "Unknown"}));
        NxTalkRecordForm record;
        QTRY_COMPARE(table(&record)->rowCount(), 100);
        QCOMPARE(typesShown(&record), (QSet<QString>{"Tts", "Talkback", "Broadcast", "Unknown"}));
    }

    void exportDialogFolders()
    {
        // A home folder of the test's own, at first without a desktop folder.
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        const auto restoreHome = qScopeGuard([&oldHome] { qputenv("HOME", oldHome); });
        QSettings("config.ini", QSettings::IniFormat).remove("LogLastFilePath");
        const struct { int kind; const char* name; } kinds[] = {
            {1, "nx_user_log"}, {2, "nx_talkback_log"}, {3, "nx_terminal_log"}};
        for (const auto& k : kinds) {
            LogExportDialog d(nullptr, {"序号"}, k.kind);
            QCOMPARE(d.findChild<QLineEdit*>("file_name_le")->text(), QString(k.name));
            QCOMPARE(d.windowTitle(), QString("日志导出"));
        }
        auto comboOf = [](LogExportDialog& d) { return d.findChild<QComboBox*>("directoryComboBox"); };
        {
            // No desktop folder: the home folder is offered, also by the desktop button.
            LogExportDialog d(nullptr, {"序号"}, 1);
            QCOMPARE(comboOf(d)->currentText(), home.path());
            button(&d, "desktop_btn")->click();
            QCOMPARE(comboOf(d)->currentText(), home.path());
            QCOMPARE(comboOf(d)->count(), 1);
        }
        QVERIFY(QDir(home.path()).mkdir("Desktop"));
        const QString desktop = home.path() + "/Desktop";
        LogExportDialog d(nullptr, {"序号"}, 1);
        QComboBox* combo = comboOf(d);
        QCOMPARE(combo->currentText(), desktop);  // nothing stored yet
        ModalScript modal;
        modal.fileAnswers << QStringList{"/srv/exports"} << QStringList{};
        button(&d, "user_defined_btn")->click();
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QString("/srv/exports"));
        QCOMPARE(modal.fileAsks.last().caption, QString("选择目录"));
        QCOMPARE(modal.fileAsks.last().kind, NxModal::FileKind::Directory);
        button(&d, "user_defined_btn")->click();  // cancelled: nothing changes
        QCOMPARE(combo->currentText(), QString("/srv/exports"));
        button(&d, "desktop_btn")->click();
        button(&d, "desktop_btn")->click();
        QCOMPARE(combo->count(), 2);  // the desktop once
        QCOMPARE(combo->currentText(), desktop);
        QVERIFY(!d.findChild<QWidget*>("progress_widget")->isVisibleTo(&d));
        QVERIFY(!d.findChild<QWidget*>("message_widget")->isVisibleTo(&d));

        // The remembered folder is offered while it exists, the home folder once it is gone.
        auto last = std::make_unique<QTemporaryDir>();
        const QString lastPath = last->path();
        QSettings("config.ini", QSettings::IniFormat).setValue("LogLastFilePath", lastPath);
        LogExportDialog again(nullptr, {"序号"}, 1);
        QCOMPARE(comboOf(again)->currentText(), lastPath);
        last.reset();
        LogExportDialog gone(nullptr, {"序号"}, 1);
        QCOMPARE(comboOf(gone)->currentText(), home.path());
    }

    void exportFile_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("progress");
        QTest::newRow("250 rows") << 250 << QList<int>{33, 66, 100};
        QTest::newRow("100 rows") << 100 << QList<int>{100};
    }

    void exportFile()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, progress);
        databaseMode();
        QVERIFY(nxFillLog("userlog", rows));
        // Names outside text could use to shift columns or rows; an emoji GBK cannot hold.
        const QString quoted = "值班员 \"老王\", 二号台\n夜班";
        const QString emoji = QString::fromUtf8("张三한");
        QVERIFY(nxLogSql("UPDATE userlog SET name = " + nxSqlText(quoted) + " WHERE id = " + QString::number(rows)));
        QVERIFY(nxLogSql("UPDATE userlog SET name = " + nxSqlText(emoji) + ", content = '\"' WHERE id = "
                         + QString::number(rows - 1)));
        NxUserLogInfoForm page;
        QTemporaryDir out;
        ModalScript modal;
        addOperatorNote();
        const ExportRun run = runExport(page, modal, out.path(), "report");
        QCOMPARE(modal.texts(), QStringList{"日志下载完成！"});
        QCOMPARE(run.progress, progress);

        bool ok = false;
        const QList<QStringList> records = nxReadGbkCsv(out.filePath("report.csv"), &ok);
        QVERIFY2(ok, "the file reads back as CSV");
        QCOMPARE(records.size(), rows + 1);
        QCOMPARE(records.at(0), (QStringList{"序号", "Date", "User Name", "IP", "Content"}));
        for (int i = 1; i <= rows; ++i)
            QCOMPARE(records.at(i).size(), 5);
        QCOMPARE(records.at(1).at(0), QString("1"));
        QCOMPARE(records.at(1).at(2), quoted);
        QCOMPARE(records.at(2).at(2), QString("张三?"));
        QCOMPARE(records.at(2).at(4), QString("\""));
        QCOMPARE(records.at(rows).at(0), QString::number(rows));
        QCOMPARE(records.at(rows).at(2), QString("user1"));
        QCOMPARE(records.at(rows).at(1), QDateTime::fromSecsSinceEpoch(1700000060).toString("yyyy/MM/dd hh:mm:ss"));
        QCOMPARE(QSettings("config.ini", QSettings::IniFormat).value("LogLastFilePath").toString(), out.path());
        QVERIFY2(operatorNoteKept(), "the folder is stored without rewriting config.ini");
    }

    void exportTalkAndTerminalFields()
    {
        databaseMode();
        QVERIFY(nxFillLog("talklog_bak", 0));
        QVERIFY(nxLogSql("INSERT INTO talklog_bak VALUES (1, '1700000000', '1700000030', 101, 205, 'Lobby', "
                         "'Gate', '1', 'Call', ''), (2, 'x', '', 1, 2, 'a', 'b', '7', 'S', ''), "
                         "(3, '1', '2', 3, 4, 'c', 'd', '2', 'B', '')"));
        QVERIFY(nxFillLog("terminallog", 3));
        QVERIFY(nxLogSql("UPDATE terminallog SET type = NULL, ip = NULL WHERE id = 2"));
        QTemporaryDir out;
        ModalScript modal;
        NxTalkLogInfoForm talk;
        runExport(talk, modal, out.path(), "talk.csv");
        NxTermLogInfoForm term;
        runExport(term, modal, out.path(), "term.CSV");
        QCOMPARE(modal.texts(), (QStringList{"日志下载完成！", "日志下载完成！"}));
        bool ok = false;
        const QList<QStringList> t = nxReadGbkCsv(out.filePath("talk.csv"), &ok);
        QVERIFY(ok);
        QCOMPARE(t.size(), 4);
        QCOMPARE(t.at(0).size(), 9);
        const QString begin = QDateTime::fromSecsSinceEpoch(1700000000).toString("yyyy/MM/dd hh:mm:ss");
        const QString end = QDateTime::fromSecsSinceEpoch(1700000030).toString("yyyy/MM/dd hh:mm:ss");
        QCOMPARE(t.at(3), (QStringList{"3", begin, end, "101", "Lobby", "205", "Gate", "对讲", "Call"}));
        QCOMPARE(t.at(2).at(7), QString("UNKNOW"));  // while the page shows "Sound Source Broadcast"
        QCOMPARE(t.at(1).at(7), QString("广播"));
        QVERIFY(QFile::exists(out.filePath("term.CSV.csv")));
        const QList<QStringList> m = nxReadGbkCsv(out.filePath("term.CSV.csv"), &ok);
        QVERIFY(ok);
        QCOMPARE(m.at(0), (QStringList{"序号", "Date", "Terminal Id", "Name", "Type", "IP", "Action"}));
        QCOMPARE(m.at(1), (QStringList{"1", QDateTime::fromSecsSinceEpoch(1700000180).toString("yyyy/MM/dd hh:mm:ss"),
                                       "103", "Term3", "IP", "10.0.0.3", "event 3"}));
        QCOMPARE(m.at(2).mid(4, 2), (QStringList{"0", ""}));  // NULL type reads "0", NULL ip empty
    }

    void exportFailures()
    {
        databaseMode();
        QTemporaryDir out;
        ModalScript modal;
        NxUserLogInfoForm page;  // built on a log with rows, so the button opens the dialog
        QVERIFY(table(&page)->rowCount() > 0 || nxFillLog("userlog", 3));
        if (table(&page)->rowCount() == 0)
            button(&page, "fRefreshButton")->click();
        QVERIFY(table(&page)->rowCount() > 0);

        // An empty folder is refused before anything is written.
        ExportRun run = runExport(page, modal, "", "report");
        QCOMPARE(run.message, QString("请选择保存目录！"));

        // The file cannot be created: the message names the folder and the reason, and the
        // export can be tried again. A folder of the file's name stands in the way; a folder
        // that is not there; the same in Chinese.
        QVERIFY(QDir(out.path()).mkdir("busy.csv"));
        run = runExport(page, modal, out.path(), "busy");
        QCOMPARE(run.message, "Cannot create the file in " + out.path() + ": Filename refers to a directory");
        QVERIFY(run.exportVisible);
        run = runExport(page, modal, out.filePath("gone"), "report");
        QCOMPARE(run.message, "Cannot create the file in " + out.filePath("gone") + ": No such file or directory");
        QVERIFY(run.exportVisible);
        {
            QTranslator zh;
            QVERIFY(zh.load(QString(qgetenv("NX_BINARY_DIR")) + "/translate/zh.qm"));
            QCoreApplication::installTranslator(&zh);
            run = runExport(page, modal, out.filePath("gone"), "report");
            QCoreApplication::removeTranslator(&zh);
            QCOMPARE(run.message, "无法在 " + out.filePath("gone") + " 中创建文件：No such file or directory");
        }

        // An empty log is a whole export: its file is there, empty, in place of an earlier one.
        QVERIFY(nxFillLog("userlog", 0));
        QVERIFY(nxWriteFile(out.filePath("empty.csv"), "an earlier export"));
        run = runExport(page, modal, out.path(), "empty");
        QCOMPARE(run.message, QString("日志空！"));
        QCOMPARE(run.cancelText, QString("确定"));
        QVERIFY(!run.exportVisible);
        QVERIFY2(QFileInfo::exists(out.filePath("empty.csv")), "an empty log's export leaves its file");
        QCOMPARE(QFileInfo(out.filePath("empty.csv")).size(), 0);

        db.writeConfig(unusedPort());
        QCOMPARE(openLogDatabase(db.host.toStdString()), -1);
        run = runExport(page, modal, out.path(), "nodb");
        QCOMPARE(run.message, QString("数据库连接失败！"));
        QCOMPARE(run.cancelText, QString("退出"));
        QVERIFY2(!QFileInfo::exists(out.filePath("nodb.csv")), "a failed export leaves no file");
        db.writeConfig();
        QCOMPARE(openLogDatabase(db.host.toStdString()), 0);
        QVERIFY(nxMakeLogTables());
        QVERIFY(!modal.texts().contains("日志下载完成！"));
    }

    // An earlier export of the same name is replaced only after a question naming it; No keeps
    // its bytes, starts no export and leaves the dialog as it was.
    void exportAsksBeforeReplacing()
    {
        databaseMode();
        QVERIFY(nxFillLog("userlog", 3));
        NxUserLogInfoForm page;
        QTemporaryDir out;
        const QString earlier = out.filePath("report.csv");
        QVERIFY(nxWriteFile(earlier, "an earlier export"));
        ModalScript modal;
        modal.boxAnswer = 0;
        bool started = true;
        bool exportEnabled = false;
        bool stillOpen = false;
        modal.onDialog<LogExportDialog>([&](LogExportDialog* d) {
            d->findChild<QComboBox*>("directoryComboBox")->setEditText(out.path());
            d->findChild<QLineEdit*>("file_name_le")->setText("report");
            button(d, "fExportBtn")->click();
            started = d->worker() != nullptr || d->findChild<QWidget*>("progress_widget")->isVisible();
            exportEnabled = button(d, "fExportBtn")->isEnabled() && button(d, "fCancelBtn")->isEnabled();
            stillOpen = d->isVisible() && d->result() != QDialog::Accepted
                && d->findChild<QLineEdit*>("file_name_le")->text() == "report";
            button(d, "fCancelBtn")->click();
        });
        button(&page, "fLogDownloadBt")->click();
        QCOMPARE(modal.texts(), QStringList{earlier + " already exists.\nReplace it?"});
        QCOMPARE(modal.boxes[0].type, 3);
        QVERIFY2(!started, "no export started");
        QVERIFY(exportEnabled);
        QVERIFY(stillOpen);
        QCOMPARE(nxReadFile(earlier), QByteArray("an earlier export"));

        modal.boxAnswer = 1;
        const ExportRun run = runExport(page, modal, out.path(), "report");
        QCOMPARE(modal.texts().mid(1), (QStringList{earlier + " already exists.\nReplace it?", "日志下载完成！"}));
        bool ok = false;
        QCOMPARE(nxReadGbkCsv(earlier, &ok).size(), 4);
        QVERIFY(ok);
    }

    void exportFailureKeepsTheFile_data()
    {
        QTest::addColumn<QString>("fault");     // "stopped": before the export; "cut": within the rows
        QTest::addColumn<bool>("earlier");      // an earlier export of the name is there
        // The folder read-only, its file writable: the export is written in place.
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("stopped, over an earlier export") << "stopped" << true << false;
        QTest::newRow("stopped, no file before") << "stopped" << false << false;
        QTest::newRow("cut within the rows, over an earlier export") << "cut" << true << false;
        QTest::newRow("cut within the rows, no file before") << "cut" << false << false;
        QTest::newRow("stopped, in place over an earlier export") << "stopped" << true << true;
        QTest::newRow("cut within the first rows, in place over an earlier export") << "cut" << true << true;
    }

    // The log database stops before the export or in the middle of its rows: the dialog says so,
    // an earlier export of the name keeps its bytes, and nothing else is left in the folder (no
    // empty, partial or temporary file). The rows are temporary tables of the session through the
    // relay. Written in place, the file is opened only once the first rows are read, so a failure
    // before them leaves it whole there too.
    void exportFailureKeepsTheFile()
    {
        QFETCH(QString, fault);
        QFETCH(bool, earlier);
        QFETCH(bool, inPlace);
        databaseMode();
        NxTcpRelay relay(quint16(db.port));
        QVERIFY(relay.open());
        const auto restore = aimDatabaseAt(relay.port());
        QCOMPARE(openLogDatabase(db.host.toStdString()), 0);
        QVERIFY(nxFillLog("userlog", 3000));
        NxUserLogInfoForm page;
        QCOMPARE(table(&page)->rowCount(), 100);
        QTemporaryDir out;
        const QString file = out.filePath("nx_user_log.csv");
        if (earlier)
            QVERIFY(nxWriteFile(file, "an earlier export\n"));
        const QFile::Permissions open = QFile(out.path()).permissions();
        const auto reopen = qScopeGuard([&] { QFile::setPermissions(out.path(), open); });
        std::unique_ptr<PermissionsBind> bind;
        if (inPlace) {
            QVERIFY(QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
            bind = std::make_unique<PermissionsBind>();
            QFile probe(out.filePath("probe"));
            QVERIFY2(!probe.open(QIODevice::WriteOnly), "the folder refuses a new file");
        }
        ModalScript modal;
        modal.boxAnswer = 1;
        if (fault == "stopped")
            relay.close();
        else
            relay.cutAfter(20000);      // past the count, inside the first rows
        const ExportRun run = runExport(page, modal, out.path(), "nx_user_log");
        bind.reset();
        QCOMPARE(run.message, QString("数据库连接失败！"));
        QCOMPARE(modal.texts(), earlier ? QStringList{file + " already exists.\nReplace it?"} : QStringList{});
        const QStringList left = QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left, earlier ? QStringList{"nx_user_log.csv"} : QStringList{});
        if (earlier)
            QCOMPARE(nxReadFile(file), QByteArray("an earlier export\n"));
    }

    // A folder where the operator may replace the file but not create one (read-only, the file
    // inside writable): no file can be made beside it, so the export is written in place, and the
    // file holds the new export.
    void exportReplacesWhereNothingCanBeCreated()
    {
        databaseMode();
        QVERIFY(nxFillLog("userlog", 3));
        NxUserLogInfoForm page;
        QTemporaryDir out;
        const QString file = out.filePath("report.csv");
        QVERIFY(nxWriteFile(file, "an earlier export"));
        const QFile::Permissions open = QFile(out.path()).permissions();
        QVERIFY(QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        const auto reopen = qScopeGuard([&] { QFile::setPermissions(out.path(), open); });
        PermissionsBind bind;
        {
            QFile probe(out.filePath("probe"));
            QVERIFY2(!probe.open(QIODevice::WriteOnly), "the folder refuses a new file");
            QFile existing(file);
            QVERIFY2(existing.open(QIODevice::ReadWrite), "the file in it may be written");
        }
        ModalScript modal;
        modal.boxAnswer = 1;
        runExport(page, modal, out.path(), "report");
        QCOMPARE(modal.texts(), (QStringList{file + " already exists.\nReplace it?", "日志下载完成！"}));
        bool ok = false;
        QCOMPARE(nxReadGbkCsv(file, &ok).size(), 4);
        QVERIFY(ok);
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"report.csv"});
    }

    // A recording of the same name in the chosen folder is replaced only after a question naming
    // it. The folder chooser opens on the folder of a remembered file (the media page's uploads
    // remember one).
    void recordingAsksBeforeReplacing()
    {
        databaseMode();
        QVERIFY(nxFillLog("talklog_bak", 3));  // ids 1 and 3 have rec_<id>.mp3
        QWidget parent;
        parent.resize(600, 285);
        NxTalkRecordForm page(&parent);
        QTemporaryDir out;
        const QString local = out.filePath("rec_1.mp3");
        QVERIFY(nxWriteFile(local, "the operator's own recording"));
        QVERIFY(nxWriteFile(out.filePath("upload.mp3"), "x"));
        QCOMPARE(NxConfigValue::write("MediaLastFilePath", out.filePath("upload.mp3")), 0);
        ModalScript modal;
        modal.boxAnswer = 0;
        recordService.clearRequests();
        modal.fileAnswers << QStringList{out.path()} << QStringList{out.path()};
        page.slot_cellDoubleClicked(page.findRowById(1), 8);
        QCOMPARE(modal.fileAsks.last().dir, out.path());
        QCOMPARE(modal.texts(), QStringList{local + " already exists.\nReplace it?"});
        QCOMPARE(modal.boxes[0].type, 3);
        QVERIFY(!page.tipsGroup()->findTips("rec_1.mp3"));

        // Yes: the download that follows is the only one the recording service gets.
        modal.boxAnswer = 1;
        page.slot_cellDoubleClicked(page.findRowById(1), 8);
        QCOMPARE(modal.count(), 2);
        QTRY_VERIFY(tipText(page.tipsGroup()->findTips("rec_1.mp3")).contains("下载完成！ [100%]"));
        QCOMPARE(nxReadFile(local), nxPattern(40001));
        QCOMPARE(recordService.requests().size(), 1);

        // Yes, and the service closes in the middle of the file: the operator's file keeps its
        // bytes and nothing else is left in the folder.
        const QString other = out.filePath("rec_3.mp3");
        QVERIFY(nxWriteFile(other, "another recording of the operator"));
        recordService.setTruncateDownloads(20000);
        modal.fileAnswers << QStringList{out.path()};
        page.slot_cellDoubleClicked(page.findRowById(3), 8);
        QCOMPARE(modal.texts().last(), other + " already exists.\nReplace it?");
        QTRY_VERIFY(tipText(page.tipsGroup()->findTips("rec_3.mp3")).contains("下载失败！"));
        QCOMPARE(nxReadFile(other), QByteArray("another recording of the operator"));
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"rec_1.mp3", "rec_3.mp3", "upload.mp3"}));
    }

    // A folder where the recording may replace its file but nothing can be made beside it: the
    // download is written in place, opened only with its first bytes, so a service that closes
    // before them leaves the operator's file whole; the next download replaces it.
    void recordingInPlaceKeepsTheFileUntilItsBytes()
    {
        databaseMode();
        QVERIFY(nxFillLog("talklog_bak", 3));  // id 1 has rec_1.mp3
        QWidget parent;
        parent.resize(600, 285);
        NxTalkRecordForm page(&parent);
        QTemporaryDir out;
        const QString local = out.filePath("rec_1.mp3");
        QVERIFY(nxWriteFile(local, "the operator's own recording"));
        const QFile::Permissions open = QFile(out.path()).permissions();
        TcpSocketClient* worker = TcpSocketClient::instance();
        const auto restartWorker = [worker] {
            worker->requestInterruption();
            worker->wait();
            worker->start();
        };
        const auto restore = qScopeGuard([&] {
            recordService.clearFaults();
            QFile::setPermissions(out.path(), open);
            restartWorker();  // on a thread with the test process's own rights again
        });
        QVERIFY(QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        {
            // The worker's thread, started now, is held to the folder's permissions too.
            PermissionsBind bind;
            QFile probe(out.filePath("probe"));
            QVERIFY2(!probe.open(QIODevice::WriteOnly), "the folder refuses a new file");
            restartWorker();
        }
        ModalScript modal;
        modal.boxAnswer = 1;
        recordService.setTruncateDownloads(0);
        modal.fileAnswers << QStringList{out.path()};
        page.slot_cellDoubleClicked(page.findRowById(1), 8);
        QCOMPARE(modal.texts(), QStringList{local + " already exists.\nReplace it?"});
        QTRY_VERIFY(tipText(page.tipsGroup()->findTips("rec_1.mp3")).contains("下载失败！"));
        QCOMPARE(nxReadFile(local), QByteArray("the operator's own recording"));
        QTRY_VERIFY_WITH_TIMEOUT(!page.tipsGroup()->findTips("rec_1.mp3"), 6000);  // freed after 4 s

        recordService.clearFaults();
        modal.fileAnswers << QStringList{out.path()};
        page.slot_cellDoubleClicked(page.findRowById(1), 8);
        QTRY_VERIFY(tipText(page.tipsGroup()->findTips("rec_1.mp3")).contains("下载完成！ [100%]"));
        QCOMPARE(nxReadFile(local), nxPattern(40001));
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"rec_1.mp3"});
    }

    void exportWhileThePageReads()
    {
        databaseMode();
        QVERIFY(nxFillLog("terminallog", 60000));
        NxTermLogInfoForm page;
        QTemporaryDir out;
        ModalScript modal;
        bool pagesRight = true;
        int reads = 0;
        modal.onDialog<LogExportDialog>([&](LogExportDialog* d) {
            d->findChild<QComboBox*>("directoryComboBox")->setEditText(out.path());
            button(d, "fExportBtn")->click();
            QPointer<LogExportThread> worker = d->worker();
            // The page reads its own pages on the same connection while the worker runs.
            while (worker && worker->isRunning()) {
                button(&page, reads++ % 2 ? "fPrevious" : "fNext")->click();
                pagesRight = pagesRight && page.shownRows().size() == 100
                    && page.shownRows().front().id == 60000 - (page.currentPage() - 1) * 100;
            }
            (void)QTest::qWaitFor([d] { return d->result() == QDialog::Accepted; }, 30000);
        });
        button(&page, "fLogDownloadBt")->click();
        QVERIFY(reads > 0);
        QVERIFY(pagesRight);
        QCOMPARE(modal.texts(), QStringList{"日志下载完成！"});
        bool ok = false;
        const QList<QStringList> records = nxReadGbkCsv(out.filePath("nx_terminal_log.csv"), &ok);
        QVERIFY(ok);
        QCOMPARE(records.size(), 60001);
        for (int i = 1; i <= 60000; i += 997) {
            QCOMPARE(records.at(i).at(0), QString::number(i));
            QCOMPARE(records.at(i).at(6), QString("event %1").arg(60001 - i));
        }
    }

    void closingTheDialogStopsTheExport()
    {
        databaseMode();
        QVERIFY(nxFillLog("terminallog", 60000));
        NxTermLogInfoForm page;
        QTemporaryDir out;
        ModalScript modal;
        QPointer<LogExportThread> worker;
        bool runningAtClose = false;
        modal.onDialog<LogExportDialog>([&](LogExportDialog* d) {
            d->findChild<QComboBox*>("directoryComboBox")->setEditText(out.path());
            button(d, "fExportBtn")->click();
            worker = d->worker();
            runningAtClose = worker && worker->isRunning();
            button(d, "close_btn")->click();
        });
        button(&page, "fLogDownloadBt")->click();
        QVERIFY(runningAtClose);
        QVERIFY2(!worker || worker->isFinished(), "closing the dialog stops the worker");
        QTRY_VERIFY(worker.isNull());
        QVERIFY2(!QFile::exists(out.filePath("nx_terminal_log.csv")), "an unfinished file is removed");
        QVERIFY(modal.texts().isEmpty());
    }

    void noticeText()
    {
        const QString name = "abcdefghijklmnop.mp3";  // 20 characters
        const QString message = "录音文件 " + name + " 下载中... [0%]";
        QCOMPARE(message.size(), 37);
        const QString text = NxTalkRecordForm::noticeText(message);
        QCOMPARE(text.indexOf('\n'), 14);
        QCOMPARE(text.indexOf('\n', 15), 33);
        QCOMPARE(text.mid(34), QString(" [0%]"));
    }

    void recordingDownloads()
    {
        databaseMode();
        QVERIFY(nxFillLog("talklog_bak", 7));  // odd ids have rec_<id>.mp3
        QVERIFY(nxLogSql("UPDATE talklog_bak SET recordfile = '/media/talk_record_file/2026-12-15/..' WHERE id = 2"));
        QVERIFY(nxLogSql("UPDATE talklog_bak SET recordfile = '/media/talk_record_file/2026-12-15/' WHERE id = 4"));
        QWidget parent;
        parent.resize(600, 285);  // room for two notices
        NxTalkRecordForm page(&parent);
        QCOMPARE(page.tipsGroup()->count(), 2);
        auto rowOf = [&page](int id) { return page.findRowById(id); };
        QTemporaryDir out;
        ModalScript modal;
        recordService.clearRequests();
        mediaService.clearRequests();

        page.slot_cellDoubleClicked(rowOf(1), 7);  // not the download column
        QCOMPARE(modal.fileAsks.size(), 0);
        QCOMPARE(modal.count(), 0);

        modal.fileAnswers << QStringList{out.path()};
        addOperatorNote();
        page.slot_cellDoubleClicked(rowOf(1), 8);
        MsgTips* tip = page.tipsGroup()->findTips("rec_1.mp3");
        QVERIFY(tip);
        QTRY_VERIFY(tipText(tip).contains("下载完成！ [100%]"));
        QCOMPARE(nxReadFile(out.filePath("rec_1.mp3")), nxPattern(40001));
        QCOMPARE(recordService.requests().size(), 1);
        QCOMPARE(mediaService.requests().size(), 0);
        QCOMPARE(QSettings("config.ini", QSettings::IniFormat).value("MediaLastFilePath").toString(), out.path());
        QVERIFY2(operatorNoteKept(), "the folder is stored without rewriting config.ini");
        QCOMPARE(modal.fileAsks.last().dir, QDir::homePath());  // nothing chosen before
        QCOMPARE(modal.fileAsks.last().caption, QString("save file"));
        saveGrab(&parent, "NxTalkRecordForm-notices");
        QTRY_VERIFY_WITH_TIMEOUT(!page.tipsGroup()->findTips("rec_1.mp3"), 6000);  // freed after 4 s

        // Rows whose recording path names no file.
        for (int id : {2, 4}) {
            const int asks = modal.fileAsks.size();
            page.slot_cellDoubleClicked(rowOf(id), 8);
            QCOMPARE(modal.texts().last(), QString("录音文件不存在！"));
            QCOMPARE(modal.fileAsks.size(), asks);  // refused before the folder is asked for
        }

        QVERIFY(nxLogSql("UPDATE talklog_bak SET recordfile = '' WHERE id = 2"));
        button(&page, "fRefreshButton")->click();
        page.slot_cellDoubleClicked(rowOf(2), 8);
        QCOMPARE(modal.texts().last(), QString("录音文件不存在！"));

        // A stalled recording: while it hangs the same name cannot start again, and with both
        // notices in use a third download is refused; the stall ends as a failure notice that
        // frees its place.
        recordService.setStalledDownloads({"rec_3.mp3"});
        modal.fileAnswers << QStringList{out.path()} << QStringList{out.path()} << QStringList{out.path()}
                          << QStringList{out.path()};
        page.slot_cellDoubleClicked(rowOf(3), 8);
        QCOMPARE(modal.fileAsks.last().dir, out.path());  // the folder chosen last time
        MsgTips* stalled = page.tipsGroup()->findTips("rec_3.mp3");
        QVERIFY(stalled);
        QTRY_VERIFY(tipText(stalled).contains("[49%]"));
        page.slot_cellDoubleClicked(rowOf(3), 8);
        QCOMPARE(modal.texts().last(), QString("录音文件下载中，请等待任务完成！"));
        page.slot_cellDoubleClicked(rowOf(5), 8);  // queued behind the stalled one
        QVERIFY(page.tipsGroup()->findTips("rec_5.mp3"));
        page.slot_cellDoubleClicked(rowOf(7), 8);
        QCOMPARE(modal.texts().last(), QString("下载任务已满，请等待之前的任务结束。"));

        QTRY_VERIFY_WITH_TIMEOUT(tipText(stalled).contains("下载失败！ [49%]"), 5000);
        QVERIFY(!QFile::exists(out.filePath("rec_3.mp3")));
        QTRY_VERIFY_WITH_TIMEOUT(page.tipsGroup()->findTips("rec_5.mp3")
                                     && tipText(page.tipsGroup()->findTips("rec_5.mp3")).contains("完成"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!page.tipsGroup()->findTips("rec_3.mp3"), 6000);
        QCOMPARE(nxReadFile(out.filePath("rec_5.mp3")), nxPattern(40005));
        QVERIFY(modal.unhandled.isEmpty());
    }

    void recordingServerMode()
    {
        serverMode();
        QVERIFY(simSetServiceLogRows(*fixture.installation, "talklog", 3));
        QWidget parent;
        parent.resize(600, 400);
        NxTalkRecordForm page(&parent);
        QTRY_COMPARE(table(&page)->rowCount(), 3);
        // Row 3 (odd) names the demo recording rec_0002.mp3 (1 + 3 / 2 % 3).
        QCOMPARE(cell(&page, 0, 8), QString("双击下载"));
        QCOMPARE(cell(&page, 1, 8), QString("------"));
        QVERIFY(nxWriteFile(recordDir.path() + "/media/talk_record_file/2026-12-15/rec_0002.mp3", nxPattern(3000)));
        QTemporaryDir out;
        ModalScript modal;
        modal.fileAnswers << QStringList{out.path()};
        page.slot_cellDoubleClicked(0, 8);
        QVERIFY(page.tipsGroup()->findTips("rec_0002.mp3"));
        QTRY_COMPARE(nxReadFile(out.filePath("rec_0002.mp3")), nxPattern(3000));
        saveGrab(&page, "NxTalkRecordForm");
    }
};

QTEST_MAIN(TestLogPages)
#include "tst_logpages.moc"
