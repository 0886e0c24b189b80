// The file-client facade over the process-wide worker and the simulated file service.

#include "common/NxFileTestSupport.h"
#include "model/services/NxFtpClient.h"
#include "model/services/TcpSocketClient.h"
#include "sim/SimFileService.h"

#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Exercises the client against a simulated service that serves a temporary directory, so each
// operation can be checked both in the client and on disk. initTestCase() starts the service,
// points the shared worker at it and fetches the client that the tests reuse. The tests build on
// common state and depend on their order: results() puts a file into the news directory, which an
// earlier test needs empty. Replies arrive from other threads, so outcomes are polled rather than
// read right after the call.
const QString kRoot = QStringLiteral("/media/Mp3Root");

// A browser that records what it is handed.
class RecordingView : public NxMediaListView
{
public:
    // Runs on whichever thread delivers the listing. The names are copied during the call, so
    // later checks never have to follow the pointer.
    void emitDirListFinished(QList<NxMediaFile_t> *list) override
    {
        QMutexLocker lock(&mutex);
        lastPointer = list;
        names.clear();
        for (const NxMediaFile_t &f : *list)
            names << f.name;
        thread = QThread::currentThread();
        // Raised under the same lock as the other fields, so a test that sees the new count also
        // sees the matching names and thread.
        ++count;
    }

    int deliveries() const
    {
        QMutexLocker lock(&mutex);
        return count;
    }

    // Mutable so that the const deliveries() can lock it.
    mutable QMutex mutex;
    QList<NxMediaFile_t> *lastPointer = nullptr;
    QStringList names;
    QThread *thread = nullptr;
    int count = 0;
};

} // namespace

class TestFtpClient : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir and therefore destroyed before it, so the served directory outlives the
    // service.
    SimFileService sim;
    NxFtpRecorder rec;
    NxCFtpClient *client = nullptr;

    // Maps a service path to its place on disk. The path must begin with a slash, because the two
    // strings are simply joined.
    QString disk(const QString &p) const { return dir.path() + p; }

private slots:
    void initTestCase()
    {
        QVERIFY(sim.start(dir.path()));
        // b.mp3 is written before a.mp3, so a listing in name order cannot be mistaken for
        // creation order.
        QVERIFY(nxWriteFile(disk(kRoot + "/b.mp3"), "b"));
        QVERIFY(nxWriteFile(disk(kRoot + "/a.mp3"), "a"));
        QDir().mkpath(disk(kRoot + "/news"));
        setMediaRootPath(kRoot.toUtf8());
        TcpSocketClient *worker = TcpSocketClient::instance();
        // The port is known only once the service has started. Port and recorder are both set
        // before the worker starts, so it never runs without them.
        nxAimFileWorker(worker, sim.port());
        rec.attach(worker);
        worker->start();
        worker->requestFileRoot();
        QTRY_COMPARE(worker->getMediaRoot(), kRoot);
        client = NxFtpManage::instance()->getClient();
        QVERIFY(client);
        // One front for the process, also when another thread asks for it first-hand: a view
        // registered through it is what every caller's front hands listings to.
        NxFtpManage *fromThread = nullptr;
        std::unique_ptr<QThread> other(QThread::create([&fromThread] { fromThread = NxFtpManage::instance(); }));
        other->start();
        // fromThread is written by the other thread through a reference, so it may be read only
        // after this wait succeeds.
        QVERIFY(other->wait(5000));
        QVERIFY(fromThread);
        RecordingView view;
        fromThread->getClient()->setMediaView(&view);
        QCOMPARE(client->mediaView(), static_cast<NxMediaListView *>(&view));
        client->setMediaView(nullptr);
    }

    void mediaListingReachesTheRegisteredView()
    {
        RecordingView view;
        client->setMediaView(&view);
        NxFtpManage::instance()->listMediaDir(kRoot);
        QTRY_COMPARE(view.deliveries(), 1);
        // The directory comes first, then the files by name.
        QCOMPARE(view.names, (QStringList{"news", "a.mp3", "b.mp3"}));
        QVERIFY(view.thread != QThread::currentThread());
        QCOMPARE(client->mediaList().size(), 3);
    }

    void listingWithoutViewUpdatesTheList()
    {
        // The previous test never unregistered its view; the end of that view's life cleared the
        // registration.
        QVERIFY(!client->mediaView());
        NxFtpManage::instance()->listMediaDir(kRoot + "/news");
        // The news directory is still empty, so the list drops from the 3 entries left by the
        // previous test to 0, then returns to 3 below.
        QTRY_COMPARE(client->mediaList().size(), 0);
        // Listing the root again refills the list without any view to hand it to.
        NxFtpManage::instance()->listMediaDir(kRoot);
        QTRY_COMPARE(client->mediaList().size(), 3);
    }

    void destroyedViewIsForgotten()
    {
        {
            RecordingView view;
            client->setMediaView(&view);
            client->setTaskMediaView(&view);
            QCOMPARE(client->mediaView(), &view);
        }
        QVERIFY(!client->mediaView());
        QVERIFY(!client->taskMediaView());
        NxFtpManage::instance()->listMediaDir(kRoot);
        NxFtpManage::instance()->listTaskMediaDir(kRoot);
        // Waits for both counters to reach zero, so that work from this test does not run into the
        // next one, which registers a new task view.
        QTRY_COMPARE(TcpSocketClient::instance()->pendingCount(), 0);
        QTRY_COMPARE(TcpSocketClient::instance()->runningListings(), 0);
        QTRY_COMPARE(client->mediaList().size(), 3);
    }

    // The task editors' listing runs on a thread of its own: the call returns before the
    // listing is done, and the view is handed the list on that thread.
    void taskListingRunsOffTheCallingThread()
    {
        RecordingView view;
        client->setTaskMediaView(&view);
        // Holds the reply back long enough for the zero-delivery check below to run before the
        // listing can finish.
        sim.setReplyDelayMs(300);
        NxFtpManage::instance()->listTaskMediaDir(kRoot);
        QCOMPARE(view.deliveries(), 0);
        QTRY_COMPARE(view.deliveries(), 1);
        sim.clearFaults();
        // From here on deliveries() must not be called: it locks this same non-recursive mutex and
        // would deadlock.
        QMutexLocker lock(&view.mutex);
        QVERIFY(view.thread != QThread::currentThread());
        QVERIFY(view.thread != TcpSocketClient::instance());
        QCOMPARE(view.names, (QStringList{"news", "a.mp3", "b.mp3"}));
        QCOMPARE(client->taskMediaList().size(), 3);
        client->setTaskMediaView(nullptr);
    }

    void results()
    {
        QTemporaryDir local;
        QVERIFY(nxWriteFile(local.filePath("u.mp3"), "up"));
        // The client is shared by the whole run, so the count is compared with its earlier value.
        const int before = client->uploadedCount();
        QCOMPARE(NxFtpManage::instance()->uploadFile(local.filePath("u.mp3").toStdString(),
                                                     (kRoot + "/news/u.mp3").toStdString(), 3),
                 0);
        // The upload is recorded by the time the call returns, whereas the file on disk has to be
        // waited for.
        QCOMPARE(client->uploadedCount(), before + 1);
        QCOMPARE(client->uploadedList("")->back().name, std::string("u.mp3"));
        QCOMPARE(client->uploadedList("")->back().isDir, 0);
        QTRY_VERIFY(QFileInfo::exists(disk(kRoot + "/news/u.mp3")));

        QCOMPARE(NxFtpManage::instance()->downloadFile((kRoot + "/a.mp3").toStdString(),
                                                       local.filePath("a.mp3").toStdString(), 4),
                 0);
        QTRY_COMPARE(nxReadFile(local.filePath("a.mp3")), QByteArray("a"));
        QCOMPARE(NxFtpManage::instance()->makeDir(kRoot + "/made"), 0);
        // Each step waits for the disk, because the rename needs the directory to exist and the
        // deletion needs the rename done.
        QTRY_VERIFY(QFileInfo::exists(disk(kRoot + "/made")));
        QCOMPARE(NxFtpManage::instance()->rename((kRoot + "/made").toStdString(),
                                                 (kRoot + "/made2").toStdString(), 1),
                 0);
        QTRY_VERIFY(QFileInfo::exists(disk(kRoot + "/made2")));
        QCOMPARE(NxFtpManage::instance()->deleteDir(kRoot + "/made2"), 0);
        QTRY_VERIFY(!QFileInfo::exists(disk(kRoot + "/made2")));

        // Queued operations succeed at once; the failure comes later as an error report.
        sim.setRefusedCommands({"DelFile"});
        QCOMPARE(NxFtpManage::instance()->deleteFile(kRoot + "/a.mp3"), 0);
        // The recorder has been attached since the start, so a count of exactly 1 also shows that
        // no earlier operation reported an error.
        QTRY_COMPARE(rec.errors.size(), 1);
        // The report carries only the last part of the path, not the directory.
        QCOMPARE(rec.errors.at(0), (QVariantList{2, "a.mp3", -1}));
        sim.clearFaults();

        // Stopping is not supported: every job goes on.
        QCOMPARE(NxFtpManage::instance()->stopTransfer(4), 222);
        QCOMPARE(NxFtpManage::instance()->stopTransfer(-1), 222);
    }
};

QTEST_GUILESS_MAIN(TestFtpClient)
#include "tst_ftpclient.moc"
