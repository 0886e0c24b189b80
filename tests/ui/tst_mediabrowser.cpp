// The remote media browsers and the play-list table on real tables, against the simulated file
// service on loopback.

#include "common/MediaLibrarySupport.h"
#include "common/ModalScript.h"
#include "model/services/NxFtpClient.h"
#include "model/services/TcpSocketClient.h"
#include "ui/app/NxStartup.h"
#include "ui/base/NxMediaViewCtrl.h"
#include "ui/tasks/NxMediaTableCtrl.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace MediaLibrary;

namespace {

// Entries of the long listing: enough for many 10 ms slices. The sanitizer build draws a row
// many times slower, so fewer entries still take many slices there, and the test stays well
// inside its limits on a busy machine.
#if defined(__SANITIZE_ADDRESS__)
constexpr int longListingEntries = 1000;
#else
constexpr int longListingEntries = 20000;
#endif

QStringList names(const QTableWidget& t)
{
    QStringList out;
    for (int row = 0; row < t.rowCount(); ++row)
        out << (t.item(row, 0) ? t.item(row, 0)->text() : QString("<none>"));
    return out;
}

int rowOf(const QTableWidget& t, const QString& name)
{
    for (int row = 0; row < t.rowCount(); ++row)
        if (t.item(row, 0) && t.item(row, 0)->text() == name)
            return row;
    return -1;
}

void doubleClick(QTableWidget& t, const QString& name)
{
    const int row = rowOf(t, name);
    QVERIFY2(row >= 0, qPrintable(name));
    t.setCurrentCell(row, 0);
    emit t.cellDoubleClicked(row, 0);
}

// The media page's browser over its four-column table, registered with the file client.
struct PageBrowser
{
    QTableWidget table{0, 4};
    NxMediaViewCtrl view{&table};
    QStringList shown;

    PageBrowser()
    {
        NxFtpManage::instance()->getClient()->setMediaView(&view);
        QObject::connect(&view, &NxMediaViewCtrl::updateMediaPath, &view,
                         [this](QString p) { shown << p; });
    }
};

} // namespace

class TestMediaBrowser : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    SimFileService sim;

    // Waits until everything queued on the worker before now has reached the service and ended
    // (a listing of a folder no browser shows, queued last, has), and no task listing runs; the
    // signals the worker sent meanwhile are delivered. False when that took longer than the
    // worker's limits allow.
    bool settleWorker()
    {
        const QString marker = kRoot + "/music/classic";
        const int before = listedDirs(sim).count(marker);
        TcpSocketClient::instance()->addListTask(marker);
        const bool settled = QTest::qWaitFor(
            [&] {
                return listedDirs(sim).count(marker) > before && TcpSocketClient::instance()->pendingCount() == 0
                    && TcpSocketClient::instance()->runningListings() == 0;
            },
            60000);
        QCoreApplication::processEvents();
        return settled;
    }

    // A browser at the root with the root listing drawn.
    bool openRoot(PageBrowser& b)
    {
        b.view.slot_setMediaRoot(kRoot);
        return QTest::qWaitFor([&] { return names(b.table) == rootNames(); }, 5000);
    }

private slots:
    void initTestCase()
    {
        nxInitResources();
        applyStyleSheet();
        QVERIFY(sim.start(dir.path()));
        QVERIFY(fill(sim));
        TcpSocketClient* worker = TcpSocketClient::instance();
        nxAimFileWorker(worker, sim.port());
        worker->start();
    }

    void init()
    {
        sim.clearFaults();
        sim.clearRequests();
    }

    void rootFromServiceAndNavigation()
    {
        ModalScript modal;
        PageBrowser b;
        TcpSocketClient::instance()->requestFileRoot();
        QTRY_COMPARE(names(b.table), rootNames());
        QCOMPARE(b.view.mediaRoot(), kRoot);
        QCOMPARE(b.shown, QStringList{"/"});
        QCOMPARE(listedDirs(sim), QStringList{kRoot});
        // Folders carry 1 in role 256 and the folder type; files 0, their date and size.
        QCOMPARE(b.table.item(0, 0)->data(256).toInt(), 1);
        QVERIFY(!b.table.item(0, 0)->icon().isNull());
        QVERIFY(b.table.item(0, 0)->icon().cacheKey() != b.table.item(rowOf(b.table, "bell.mp3"), 0)->icon().cacheKey());
        QCOMPARE(b.table.item(0, 2)->text(), QString("Folder"));
        QVERIFY(!b.table.item(0, 3));
        const int bell = rowOf(b.table, "bell.mp3");
        QCOMPARE(b.table.item(bell, 0)->data(256).toInt(), 0);
        QCOMPARE(b.table.item(bell, 2)->text(), QString("Media File"));
        QCOMPARE(b.table.item(bell, 3)->text(), QString("0.00MB"));
        QVERIFY(!b.table.item(bell, 1)->text().isEmpty());

        doubleClick(b.table, "news");
        QTRY_COMPARE(names(b.table), (QStringList{"..", "2019", "morning.mp3"}));
        QCOMPARE(b.shown.last(), QString("/news"));
        QCOMPARE(b.view.currentDir(), QString("/news"));
        QCOMPARE(b.table.item(0, 1)->text(), QString());
        QCOMPARE(b.table.item(rowOf(b.table, "morning.mp3"), 3)->text(), QString("2.00MB"));
        QCOMPARE(b.view.getRemotePath("x.mp3"), kRoot + "/news/x.mp3");

        doubleClick(b.table, "2019");
        QTRY_COMPARE(b.shown.last(), QString("/news/2019"));
        doubleClick(b.table, "..");
        QTRY_COMPARE(b.shown.last(), QString("/news"));
        doubleClick(b.table, "..");
        QTRY_COMPARE(b.shown.last(), QString("/"));
        QCOMPARE(names(b.table), rootNames());

        doubleClick(b.table, "empty");
        QTRY_COMPARE(b.shown.last(), QString("/empty"));
        QCOMPARE(names(b.table), QStringList{".."});
        QCOMPARE(listedDirs(sim), (QStringList{kRoot, kRoot + "/news", kRoot + "/news/2019", kRoot + "/news",
                                              kRoot, kRoot + "/empty"}));
        QCOMPARE(modal.count(), 0);
    }

    void unusableRootListsNothing_data()
    {
        QTest::addColumn<QByteArray>("root");   // the FileRoot member of the answer
        QTest::newRow("empty") << QByteArray("\"FileRoot\":\"\"");
        QTest::newRow("dot") << QByteArray("\"FileRoot\":\".\"");
        QTest::newRow("relative") << QByteArray("\"FileRoot\":\"media/Mp3Root\"");
        QTest::newRow("climbs") << QByteArray("\"FileRoot\":\"/media/../..\"");
        QTest::newRow("control character") << QByteArray("\"FileRoot\":\"/media/\\u0001\"");
        QTest::newRow("absent, none known") << QByteArray("\"Other\":\"x\"");
    }

    // A root answer that names no folder shows the listing error in the browsers, and neither
    // the media page's browser nor a task editor's opening it lists anything. Each row starts with
    // no root known and ends, whatever its outcome, with the root known again and no request or
    // listing of its own still on its way, once its browsers are gone.
    void unusableRootListsNothing()
    {
        QFETCH(QByteArray, root);
        TcpSocketClient* client = TcpSocketClient::instance();
        auto restore = qScopeGuard([this, client] {
            sim.clearFaults();
            client->requestFileRoot();
            settleWorker();
        });
        ModalScript modal;
        sim.setScriptedReply("GetFileRoot", "{\"Command\":\"PostFileRoot\",\"FileRoot\":\"\"}\r\n\r\n");
        client->requestFileRoot();
        QVERIFY(settleWorker());
        QCOMPARE(client->getMediaRoot(), QString());

        PageBrowser b;
        sim.setScriptedReply("GetFileRoot", "{\"Command\":\"PostFileRoot\"," + root + "}\r\n\r\n");
        sim.clearRequests();
        TcpSocketClient::instance()->requestFileRoot();
        const QString error = "获取目录媒体：\n    \n    失败。网络错误。请重试。";
        QTRY_COMPARE(modal.texts(), QStringList{error});
        QCOMPARE(modal.boxes[0].title, QString("错误"));
        QCOMPARE(TcpSocketClient::instance()->getMediaRoot(), QString());
        QTableWidget taskTable(0, 2);
        NxTaskMediaListViewCtrl task(&taskTable);
        NxFtpManage::instance()->getClient()->setTaskMediaView(&task);
        task.openMediaRoot();
        QCOMPARE(modal.texts(), (QStringList{error, error}));
        b.view.slot_updateCurrentPathList();
        QTRY_COMPARE(TcpSocketClient::instance()->pendingCount(), 0);
        QCOMPARE(listedDirs(sim), QStringList());
        QCOMPARE(sim.requests().size(), 1);
    }

    void fileDoubleClickSendsNothing()
    {
        ModalScript modal;
        PageBrowser b;
        QVERIFY(openRoot(b));
        sim.clearRequests();
        doubleClick(b.table, "bell.mp3");
        QCOMPARE(TcpSocketClient::instance()->pendingCount(), 0);
        // The next request the service sees is a listing asked for afterwards.
        b.view.slot_updateCurrentPathList();
        QTRY_COMPARE(listedDirs(sim).size(), 1);
        QCOMPARE(sim.requests().size(), 1);
        QCOMPARE(b.view.currentDir(), QString());
    }

    // Two navigations before the first listing arrived: only the second folder is drawn, and a
    // late listing of another folder changes nothing.
    void quickListingsDrawTheLastFolderOnly()
    {
        ModalScript modal;
        PageBrowser b;
        QVERIFY(openRoot(b));
        sim.setReplyDelayMs(150);
        doubleClick(b.table, "music");
        doubleClick(b.table, "news");
        QTRY_COMPARE(b.shown.last(), QString("/news"));
        QTRY_COMPARE(listedDirs(sim).size(), 3);
        QCOMPARE(names(b.table), (QStringList{"..", "2019", "morning.mp3"}));
        QCOMPARE(b.shown, (QStringList{"/", "/news"}));

        b.view.listCurrentDir(kRoot + "/music");
        b.view.slot_updateCurrentPathList();
        QTRY_COMPARE(listedDirs(sim).size(), 5);
        QTRY_COMPARE(TcpSocketClient::instance()->pendingCount(), 0);
        QTest::qWait(200);  // lets a wrongly accepted listing of /music arrive before the check
        QCOMPARE(names(b.table), (QStringList{"..", "2019", "morning.mp3"}));
        QCOMPARE(b.view.currentDir(), QString("/news"));
    }

    // A task editor's listings run side by side: the slow listing of a folder the operator left
    // answers after the folder he went on to, and the browser keeps showing that one.
    void taskBrowserKeepsTheFolderItWentTo()
    {
        ModalScript modal;
        QTableWidget taskTable(0, 2);
        NxTaskMediaListViewCtrl task(&taskTable);
        NxFtpManage::instance()->getClient()->setTaskMediaView(&task);
        task.slot_setMediaRoot(kRoot);
        QTRY_COMPARE(names(taskTable), rootNames());
        QTRY_COMPARE(TcpSocketClient::instance()->runningListings(), 0);
        // The held answer comes within the editor's wait however busy the machine is (the wait
        // is made long), so it is a listing, not a failure.
        NxFtpTimeLimits patient;
        patient.answer = patient.answerWait = 600000;
        TcpSocketClient::instance()->setTimeLimits(patient);
        auto restoreLimits = qScopeGuard([this] {
            sim.releaseHeld();
            QTRY_COMPARE(TcpSocketClient::instance()->runningListings(), 0);
            nxAimFileWorker(TcpSocketClient::instance(), sim.port());
        });
        sim.clearRequests();
        sim.holdListing(kRoot + "/music");
        doubleClick(taskTable, "music");
        QTRY_COMPARE(sim.heldCount(), 1);
        doubleClick(taskTable, "news");
        QTRY_COMPARE(names(taskTable), (QStringList{"..", "2019", "morning.mp3"}));
        QCOMPARE(TcpSocketClient::instance()->runningListings(), 1);
        QCOMPARE(sim.releaseHeld(), 1);
        QTRY_COMPARE(TcpSocketClient::instance()->runningListings(), 0);
        // The late listing of /music was delivered before its count went down: its queued
        // delivery is taken here.
        QCoreApplication::processEvents();
        QStringList listed = listedDirs(sim);
        listed.sort();
        QCOMPARE(listed, (QStringList{kRoot + "/music", kRoot + "/news"}));
        QCOMPARE(names(taskTable), (QStringList{"..", "2019", "morning.mp3"}));
        QCOMPARE(task.currentDir(), QString("/news"));
        QCOMPARE(modal.count(), 0);
    }

    // A task editor's failed listing is the editor's alone: the media page's browser open beside
    // it shows no box and keeps its folder and rows.
    void failedTaskListingLeavesThePageBrowser()
    {
        ModalScript modal;
        PageBrowser b;
        QVERIFY(openRoot(b));
        doubleClick(b.table, "news");
        QTRY_COMPARE(b.shown.last(), QString("/news"));
        QTableWidget taskTable(0, 2);
        NxTaskMediaListViewCtrl task(&taskTable);
        NxFtpManage::instance()->getClient()->setTaskMediaView(&task);
        task.slot_setMediaRoot(kRoot);
        QTRY_COMPARE(names(taskTable), rootNames());
        QTRY_COMPARE(TcpSocketClient::instance()->runningListings(), 0);
        sim.setRefusedCommands({"GetFileList"});
        doubleClick(taskTable, "music");
        QTRY_COMPARE(modal.count(), 1);
        QTRY_COMPARE(TcpSocketClient::instance()->runningListings(), 0);
        QTest::qWait(100);  // lets a second box, one for the page's browser, open
        QCOMPARE(modal.texts(), QStringList{"获取目录媒体：\n    music\n    失败。网络错误。请重试。"});
        QCOMPARE(names(taskTable), rootNames());
        QCOMPARE(task.currentDir(), QString());
        QCOMPARE(names(b.table), (QStringList{"..", "2019", "morning.mp3"}));
        QCOMPARE(b.view.currentDir(), QString("/news"));
        QCOMPARE(b.shown, (QStringList{"/", "/news"}));
    }

    void failedListingKeepsFolder_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("closed without answer") << false;
        QTest::newRow("answered with an error") << true;
    }

    // A listing that fails leaves the browser in its folder with that folder's rows, so a delete
    // of a row still names the file the operator sees.
    void failedListingKeepsFolder()
    {
        QFETCH(bool, answered);
        ModalScript modal;
        PageBrowser b;
        QVERIFY(openRoot(b));
        if (answered)
            sim.setScriptedReply("GetFileList", "{\"Command\":\"Error\",\"Reason\":\"no\"}\r\n\r\n");
        else
            sim.setRefusedCommands({"GetFileList"});
        doubleClick(b.table, "news");
        QTRY_COMPARE(modal.count(), 1);
        QCOMPARE(modal.boxes[0].title, QString("错误"));
        QCOMPARE(modal.texts().at(0), QString("获取目录媒体：\n    news\n    失败。网络错误。请重试。"));
        QCOMPARE(names(b.table), rootNames());
        QCOMPARE(b.view.currentDir(), QString());
        QCOMPARE(b.shown, QStringList{"/"});
        QCOMPARE(b.view.getRemotePath("bell.mp3"), kRoot + "/bell.mp3");
        sim.clearFaults();
        doubleClick(b.table, "news");
        QTRY_COMPARE(b.shown.last(), QString("/news"));
    }

    void sizesOnBothBrowsers()
    {
        ModalScript modal;
        PageBrowser b;
        QVERIFY(openRoot(b));
        const int big = rowOf(b.table, "big.mp3");
        QCOMPARE(b.table.item(big, 3)->text(), QString("3072.00MB"));
        QCOMPARE(b.table.item(big, 3)->data(256).toLongLong(), kBigSize.toLongLong());
        // A size text that is no number of bytes shows as unknown and is kept as -1.
        const int odd = rowOf(b.table, "odd.mp3");
        QCOMPARE(b.table.item(odd, 3)->text(), QString("Unknown"));
        QCOMPARE(b.table.item(odd, 3)->data(256).toLongLong(), qint64(-1));

        QTableWidget taskTable(0, 2);
        NxTaskMediaListViewCtrl task(&taskTable);
        NxFtpManage::instance()->getClient()->setTaskMediaView(&task);
        task.openMediaRoot();
        QTRY_COMPARE(names(taskTable), rootNames());
        QVERIFY(!task.isFileRow(rowOf(taskTable, "music")));
        QVERIFY(task.isFileRow(rowOf(taskTable, "bell.mp3")));
        QCOMPARE(taskTable.item(rowOf(taskTable, "big.mp3"), 1)->text(), QString("0.00MB"));
        QCOMPARE(taskTable.item(rowOf(taskTable, "bell.mp3"), 1)->data(256).toInt(), 1000);
        QCOMPARE(taskTable.item(rowOf(taskTable, "music"), 0)->data(256).toInt(), 1);

        doubleClick(taskTable, "music");
        QTRY_COMPARE(names(taskTable), (QStringList{"..", "classic"}));
        QCOMPARE(task.currentDir(), QString("/music"));
        doubleClick(taskTable, "..");
        QTRY_COMPARE(names(taskTable), rootNames());
    }

    void taskListingIsBoundedAsAWhole_data()
    {
        QTest::addColumn<int>("stopAfter");     // bytes sent before the service falls silent; -1 all
        QTest::newRow("stops answering after 30 bytes") << 30;
        QTest::newRow("trickles its whole answer") << -1;
    }

    // One answer wait (1.5 s here) bounds the whole answer of a task editors' listing, however
    // the service paces it (a byte every 200 ms: 6 s before it falls silent, over 10 s for the
    // whole answer), and the editor shows the listing error. A wait that started again with each
    // byte would show it after 7.5 s, or show the listing: the 5 s bound leaves a busy machine
    // 3.5 s to bring the error to the screen. The double click waits for none of it.
    void taskListingIsBoundedAsAWhole()
    {
        QFETCH(int, stopAfter);
        ModalScript modal;
        QTableWidget taskTable(0, 2);
        NxTaskMediaListViewCtrl task(&taskTable);
        NxFtpManage::instance()->getClient()->setTaskMediaView(&task);
        task.slot_setMediaRoot(kRoot);
        QTRY_COMPARE(names(taskTable), rootNames());
        QTRY_COMPARE(TcpSocketClient::instance()->runningListings(), 0);
        sim.setTrickleReplies(200, stopAfter);
        const int asked = sim.requests().size();
        doubleClick(taskTable, "empty");
        QCOMPARE(modal.count(), 0);
        QCOMPARE(TcpSocketClient::instance()->runningListings(), 1);
        // Timed from the service holding the request, where the answer wait starts: connecting
        // on a loaded machine is no part of it. Seen late, the wait looks shorter, never longer.
        QTRY_VERIFY_WITH_TIMEOUT(sim.requests().size() > asked, 10000);
        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(modal.count(), 1, 15000);
        const qint64 took = clock.elapsed();
        sim.clearFaults();
        QVERIFY2(took < 5000, qPrintable(QString::number(took)));
        QCOMPARE(modal.texts(), QStringList{"获取目录媒体：\n    empty\n    失败。网络错误。请重试。"});
        QCOMPARE(names(taskTable), rootNames());
        QCOMPARE(task.currentDir(), QString());
    }

    void longListingIsDrawnInSlices_data()
    {
        QTest::addColumn<bool>("task");
        QTest::newRow("media page's browser") << false;
        QTest::newRow("task editors' browser") << true;
    }

    // A long listing is drawn a slice at a time: the first turn of the event loop
    // after the first rows went in finds the table partly drawn, and in the end every entry has
    // its row, in the listing's order.
    void longListingIsDrawnInSlices()
    {
        QFETCH(bool, task);
        ModalScript modal;
        const int n = longListingEntries;
        QByteArray json = "{\"Command\":\"PostFileList\",\"FileList\":[";
        for (int i = 0; i < n; ++i)
            json += QByteArray(i ? "," : "") + "{\"FileName\":\"f" + QByteArray::number(100000 + i)
                + ".mp3\",\"Size\":\"5\",\"CreatDate\":\"2026-01-01 00:00:00\"}";
        json += "]}\r\n\r\n";
        sim.setScriptedReply("GetFileList", json);
        QTableWidget table(0, task ? 2 : 4);
        std::unique_ptr<NxMediaViewCtrl> view(task ? new NxTaskMediaListViewCtrl(&table) : new NxMediaViewCtrl(&table));
        NxCFtpClient* client = NxFtpManage::instance()->getClient();
        if (task)
            client->setTaskMediaView(view.get());
        else
            client->setMediaView(view.get());
        int firstTurn = -1;
        connect(table.model(), &QAbstractItemModel::rowsInserted, &table, [&] {
            if (firstTurn != -1)
                return;
            firstTurn = 0;
            QTimer::singleShot(0, &table, [&] { firstTurn = table.rowCount(); });
        });
        view->slot_setMediaRoot(kRoot);
        QTRY_COMPARE_WITH_TIMEOUT(table.rowCount(), n, 60000);
        QTRY_VERIFY(firstTurn != 0);
        QVERIFY2(firstTurn > 0 && firstTurn < n, qPrintable(QString::number(firstTurn)));
        QCOMPARE(table.item(0, 0)->text(), QString("f100000.mp3"));
        QCOMPARE(table.item(n - 1, 0)->text(), "f" + QString::number(100000 + n - 1) + ".mp3");
        QCOMPARE(modal.count(), 0);
    }

    void invalidUtf8NameDropsOnlyItsEntry_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("lone 0xff byte") << QByteArray("a\xff.mp3");
        QTest::newRow("cut sequence") << QByteArray("a\xe4\xb8.mp3");
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf.mp3");
        QTest::newRow("encoded surrogate") << QByteArray("a\xed\xa0\x80.mp3");
        QTest::newRow("above U+10FFFF") << QByteArray("a\xf4\x90\x80\x80.mp3");
    }

    // One entry whose name is not valid UTF-8 is dropped; the rest of the listing is drawn.
    void invalidUtf8NameDropsOnlyItsEntry()
    {
        QFETCH(QByteArray, name);
        ModalScript modal;
        PageBrowser b;
        sim.setScriptedReply("GetFileList",
                             "{\"Command\":\"PostFileList\",\"FileList\":["
                             "{\"FileName\":\"good.mp3\",\"Size\":\"5\",\"CreatDate\":\"2026-01-01 00:00:00\"},"
                             "{\"FileName\":\"" + name + "\",\"Size\":\"5\",\"CreatDate\":\"2026-01-01 00:00:00\"},"
                             "{\"FileName\":\"通知\",\"Size\":\"-1\",\"CreatDate\":\"\"}]}\r\n\r\n");
        b.view.slot_setMediaRoot(kRoot);
        QTRY_COMPARE(names(b.table), (QStringList{"通知", "good.mp3"}));
        QCOMPARE(modal.count(), 0);
    }

    void hostileNamesAreNotDrawn()
    {
        ModalScript modal;
        PageBrowser b;
        sim.setHostileListing(true);
        b.view.slot_setMediaRoot(kRoot);
        QTRY_VERIFY(b.table.rowCount() > rootNames().size());
        const QStringList drawn = names(b.table);
        QVERIFY2(!drawn.contains("..") && !drawn.contains(".") && !drawn.contains(""), qPrintable(drawn.join('|')));
        QVERIFY(drawn.contains("escape.mp3"));
    }

    void errorMessages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString retry = "\n    失败。网络错误。请重试。";
        QTest::newRow("list") << 1 << -1 << "错误" << "获取目录媒体：\n    x" + retry;
        QTest::newRow("delete file") << 2 << -1 << "错误" << "删除文件：\n    x" + retry;
        QTest::newRow("folder holds folders") << 3 << 1 << "提示" << "当前目录：\n    x\n    下面还有目录，请依次删除。";
        QTest::newRow("delete folder") << 3 << -1 << "错误" << "删除目录：\n    x" + retry;
        QTest::newRow("create folder") << 6 << -1 << "错误" << "创建文件夹：\n    x" + retry;
        QTest::newRow("rename folder") << 7 << 1 << "错误" << "重命名文件夹：\n    x" + retry;
        QTest::newRow("rename file") << 7 << 0 << "错误" << "重命名文件：\n    x" + retry;
        QTest::newRow("code 4 shows nothing") << 4 << 0 << QString() << QString();
        QTest::newRow("code 5 shows nothing") << 5 << 0 << QString() << QString();
    }

    void errorMessages()
    {
        QFETCH(int, code);
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(QString, text);
        ModalScript modal;
        QTableWidget table(0, 4);
        NxMediaViewCtrl view(&table);
        view.slot_ftpError(code, "x", status);
        if (text.isEmpty()) {
            QCOMPARE(modal.count(), 0);
            return;
        }
        QCOMPARE(modal.count(), 1);
        QCOMPARE(modal.boxes[0].title, title);
        QCOMPARE(modal.texts().at(0), text);
        QCOMPARE(modal.boxes[0].type, 1);
    }

    void mediaRootIsCleaned()
    {
        ModalScript modal;
        QTableWidget table(0, 4);
        NxMediaViewCtrl view(&table);
        QSignalSpy shown(&view, &NxMediaViewCtrl::updateMediaPath);
        view.slot_setMediaRoot(QString());
        QCOMPARE(view.mediaRoot(), QString("."));
        QCOMPARE(shown.count(), 0);
        const QByteArray before = mediaRootPath();
        view.slot_setMediaRoot("/media//Mp3Root/");
        QCOMPARE(view.mediaRoot(), kRoot);
        QCOMPARE(mediaRootPath(), kRoot.toUtf8());
        QCOMPARE(shown.takeFirst().at(0).toString(), QString("/"));
        QCOMPARE(view.getRemotePath("a.mp3"), kRoot + "/a.mp3");
        QCOMPARE(QString::fromStdString(view.getDownloadRemotePath("a.mp3")), kRoot + "/a.mp3");
        setMediaRootPath(before);
    }

    // A browser that goes takes itself out of the file client, so no listing reaches it.
    void destroyedBrowserUnregisters()
    {
        ModalScript modal;
        NxCFtpClient* client = NxFtpManage::instance()->getClient();
        {
            QTableWidget table(0, 4);
            NxMediaViewCtrl view(&table);
            client->setMediaView(&view);
            view.slot_setMediaRoot(kRoot);
            QCOMPARE(client->mediaView(), &view);
        }
        QCOMPARE(client->mediaView(), static_cast<NxMediaListView*>(nullptr));
        {
            QTableWidget table(0, 2);
            NxTaskMediaListViewCtrl view(&table);
            client->setTaskMediaView(&view);
        }
        QCOMPARE(client->taskMediaView(), static_cast<NxMediaListView*>(nullptr));
        // The listing asked for by the gone browser arrives with nobody to draw it.
        QTRY_COMPARE(TcpSocketClient::instance()->pendingCount(), 0);
        NxFtpManage::instance()->listTaskMediaDir(kRoot);
        QTRY_COMPARE(TcpSocketClient::instance()->runningListings(), 0);
    }

    void playListTable_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("labels");
        const QStringList three{"Media Name", "Duration", "File Size"};
        QTest::newRow("0") << 0 << three;
        QTest::newRow("1") << 1 << QStringList{"Media Name"};
        QTest::newRow("2") << 2 << QStringList{"Media Name", "File Size"};
        QTest::newRow("3") << 3 << three;
    }

    void playListTable()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, labels);
        QTableWidget table;
        NxMediaTableCtrl ctrl;
        QCOMPARE(ctrl.table(), static_cast<QTableWidget*>(nullptr));
        ctrl.setHeaderMode(&table, mode);
        QCOMPARE(ctrl.table(), &table);
        QCOMPARE(table.columnCount(), labels.size());
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(table.horizontalHeaderItem(i)->text(), labels[i]);
        QCOMPARE(table.editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!table.horizontalHeader()->highlightSections());
        QVERIFY(table.horizontalHeader()->property("showSortIndicator").toBool());
        QVERIFY(table.horizontalHeader()->stretchLastSection());
        QVERIFY(table.verticalHeader()->isHidden());

        ctrl.addMediaRow("a.mp3");
        ctrl.addMediaRow("b.mp3");
        ctrl.addMediaRow("上课铃.mp3");
        QCOMPARE(table.rowCount(), 3);
        QCOMPARE(table.item(2, 0)->text(), QString("上课铃.mp3"));
        QVERIFY(!table.item(2, 0)->icon().isNull());
        for (int col = 1; col < table.columnCount(); ++col)
            QVERIFY(!table.item(2, col));
    }
};

QTEST_MAIN(TestMediaBrowser)
#include "tst_mediabrowser.moc"
