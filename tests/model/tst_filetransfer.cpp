// The file-transfer worker against the simulated file service over loopback.

#include "common/NxFileTestSupport.h"
#include "model/services/NxFileProtocol.h"
#include "model/services/TcpSocketClient.h"
#include "sim/SimFileService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Drives the transfer client end to end against a simulated service on loopback, with a temporary
// folder as the service's disk. A test queues tasks on the client, whose worker thread carries
// them out, and then checks three sides: the requests the service recorded, the files on disk, and
// what the client reported. Listings arrive by a direct callback into the variables below, guarded
// by this mutex; other reports are collected by the recorder. Since results come later, tests wait
// with the QTRY macros, which also let queued signals be delivered. Service, client and recorder
// are made anew for each test, but the listing variables live on.
QMutex listMutex;
QList<NxMediaFile_t> mediaList;
// Counts deliveries, not entries. It is never set back between tests, so a test notes the value
// first and waits for one more.
int mediaListCount = 0;

// Runs on whichever thread delivers the listing, so it copies the content under the lock instead
// of keeping the pointer.
void onMediaList(QList<NxMediaFile_t> *list)
{
    QMutexLocker lock(&listMutex);
    mediaList = *list;
    ++mediaListCount;
}

int listCount()
{
    QMutexLocker lock(&listMutex);
    return mediaListCount;
}

// Gives each name a mark for folder or file, so one comparison checks kind, name and order
// together. It takes the mutex itself and must not be called while the caller holds it, because
// QMutex is not recursive by default.
QStringList listedNames()
{
    QMutexLocker lock(&listMutex);
    QStringList names;
    for (const NxMediaFile_t &f : mediaList)
        names << (f.isDir ? QStringLiteral("d:") : QStringLiteral("f:")) + f.name;
    return names;
}

// Used both as the root told to the client and, through disk(), as a folder below the temporary
// directory.
const QString kRoot = QStringLiteral("/media/Mp3Root");

} // namespace

// Holds the set of objects for one test; init() builds it and cleanup() takes it down, also after
// a failed check.
class TestFileTransfer : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SimFileService> sim;
    std::unique_ptr<TcpSocketClient> client;
    std::unique_ptr<NxFtpRecorder> rec;

    // Server paths begin with a slash, so joining the texts is enough: "/media/Mp3Root/a.mp3"
    // lands in that same tree below the temporary folder.
    QString disk(const QString &serverPath) const { return dir->path() + serverPath; }

    // Parses the recorded requests in the order the service holds them. The last 4 bytes, the
    // blank line that ends a request, are cut off first, as QJsonDocument refuses text after the
    // object. A request that isn't valid JSON shows up as an empty object.
    QList<QJsonObject> sent() const
    {
        QList<QJsonObject> out;
        for (const QByteArray &r : sim->requests())
            out << QJsonDocument::fromJson(r.left(r.size() - 4)).object();
        return out;
    }

    QStringList sentCommands() const
    {
        QStringList out;
        for (const QJsonObject &o : sent())
            out << o.value("Command").toString();
        return out;
    }

private slots:
    // The service must be listening before the client is set up, because its port is known only
    // then. Limits, server, callback and recorder are in place before start(), so the worker never
    // runs half configured.
    void init()
    {
        dir.reset(new QTemporaryDir);
        sim.reset(new SimFileService);
        QVERIFY(sim->start(dir->path()));
        client.reset(new TcpSocketClient);
        NxFtpTimeLimits lim;
        lim.connect = lim.connectList = lim.connectDownload = 2000;
        // Answers are awaited for 1500 ms. The tests with a delay of 400 ms rely on staying below
        // this and those with 4000 ms on exceeding it, so a change here has to keep both true.
        lim.answer = lim.answerWait = 1500;
        lim.writeStall = 3000;
        client->setTimeLimits(lim);
        client->setServer("127.0.0.1", sim->port());
        client->setMediaListCallback(&onMediaList);
        rec.reset(new NxFtpRecorder);
        rec->attach(client.get());
        // This is a free function and not a setting of the client object, so the root is set again
        // for each test instead of relying on what an earlier one left.
        setMediaRootPath(kRoot.toUtf8());
        client->start();
    }

    // The client goes first, while the service it talks to and the recorder it reports to still
    // exist. The folder goes last, after the service that works in it.
    void cleanup()
    {
        client.reset();
        sim.reset();
        rec.reset();
        dir.reset();
    }

    void mediaRoot()
    {
        client->requestFileRoot();
        QTRY_COMPARE(rec->roots, QStringList{kRoot});
        QCOMPARE(client->getMediaRoot(), kRoot);

        // Only "PostFileRoot" counts, in exact case.
        sim->setScriptedReply("GetFileRoot", "{\"Command\":\"postfileroot\",\"FileRoot\":\"/x\"}\r\n\r\n");
        client->requestFileRoot();
        // Three waits in a row: the request has arrived, the queue is empty, and then 100 ms pass
        // so that a wrongly sent signal would still be delivered before the count is checked.
        QTRY_COMPARE(sim->requests().size(), 2);
        QTRY_COMPARE(client->pendingCount(), 0);
        QTest::qWait(100);
        QCOMPARE(rec->roots.size(), 1);
        QCOMPARE(client->getMediaRoot(), kRoot);
    }

    void listing_data()
    {
        QTest::addColumn<int>("piece");
        QTest::addColumn<int>("delay");
        QTest::newRow("whole") << 0 << 0;
        // Pieces of 5 bytes can cut through a Chinese character or the closing blank line, so the
        // client has to gather bytes until the answer is complete before decoding it.
        QTest::newRow("split into 5-byte pieces") << 5 << 0;
        // The delay is well under the 1500 ms answer limit, so a slow answer must still count as a
        // good one.
        QTest::newRow("slow") << 0 << 400;
    }

    void listing()
    {
        QFETCH(int, piece);
        QFETCH(int, delay);
        QDir().mkpath(disk(kRoot + "/zeta"));
        QDir().mkpath(disk(kRoot + "/alpha"));
        QVERIFY(nxWriteFile(disk(kRoot + "/b.mp3"), "bb"));
        QVERIFY(nxWriteFile(disk(kRoot + "/中文.mp3"), "c"));
        QVERIFY(nxWriteFile(disk(kRoot + "/a.mp3"), "a"));
        QVERIFY(nxWriteFile(disk(kRoot + "/啊.mp3"), "d"));
        sim->setSplitReplies(piece);
        sim->setReplyDelayMs(delay);
        const int before = listCount();
        client->addListTask(kRoot);
        QTRY_COMPARE(listCount(), before + 1);
        // Chinese collation: Han names first, in pinyin order (a before zhong), then Latin.
        QCOMPARE(listedNames(),
                 (QStringList{"d:alpha", "d:zeta", "f:啊.mp3", "f:中文.mp3", "f:a.mp3", "f:b.mp3"}));
        // Taken only after listedNames() has returned, since that function locks the same mutex;
        // it is then held to the end of the test.
        QMutexLocker lock(&listMutex);
        // Index 5 is "b.mp3" with the content "bb", hence the size "2"; index 0 is the folder
        // "alpha", whose size reads "-1".
        QCOMPARE(mediaList.at(5).size, QString("2"));
        QCOMPARE(mediaList.at(0).size, QString("-1"));
        QVERIFY(!mediaList.at(5).createDate.isEmpty());
    }

    void listingFailures()
    {
        QVERIFY(nxWriteFile(disk(kRoot + "/a.mp3"), "a"));
        client->addListTask(kRoot);
        QTRY_COMPARE(listedNames(), QStringList{"f:a.mp3"});

        // A complete answer without a list delivers the previous content again.
        const int before = listCount();
        // The reply ends with the blank line, so it is complete as a message and merely holds no
        // list. That is what separates this case from the refused command further down.
        sim->setScriptedReply("GetFileList", "{\"Command\":\"Error\"}\r\n\r\n");
        client->addListTask(kRoot + "/gone");
        // The wait is on the count, as the names stay the same and could not show that a second
        // delivery took place.
        QTRY_COMPARE(listCount(), before + 1);
        QCOMPARE(listedNames(), QStringList{"f:a.mp3"});

        // No answer: an error report with the folder's name.
        sim->clearFaults();
        sim->setRefusedCommands({"GetFileList"});
        client->addListTask(kRoot + "/news");
        QTRY_COMPARE(rec->errors.size(), 1);
        // The report holds the kind of task, the last part of the path and a status. A failed
        // listing has kind 1.
        QCOMPARE(rec->errors.at(0), (QVariantList{1, "news", -1}));
        // Without an answer the list callback isn't called at all, so the count stays where the
        // previous case left it.
        QCOMPARE(listCount(), before + 1);
    }

    void sequenceNumbers()
    {
        // A download and an upload whose connection fails still take numbers 1 and 2.
        QTcpServer closed;
        // Listening and closing again yields a port number on which nothing listens, so
        // connections to it are refused at once.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 deadPort = closed.serverPort();
        closed.close();
        client->setServer("127.0.0.1", deadPort);
        QTemporaryDir local;
        QVERIFY(nxWriteFile(local.filePath("u.mp3"), "u"));
        client->addDownloadTask(kRoot + "/a.mp3", local.filePath("a.mp3"), 1);
        client->addUploadTask(local.filePath("u.mp3"), "/u.mp3", 2);
        // Both failures must be in before the server is switched back; otherwise the second task
        // could still reach the live service.
        QTRY_COMPARE(rec->progress.size(), 2);
        QCOMPARE(rec->progress.at(0), (QVariantList{1, 0, -1}));
        QCOMPARE(rec->progress.at(1), (QVariantList{2, 0, -1}));
        client->setServer("127.0.0.1", sim->port());

        // Both threads take numbers from one counter: 3, 4, 5 ... without gaps or repeats.
        for (int i = 0; i < 5; ++i) {
            client->addListTask(kRoot);
            client->requestFileRoot();
        }
        // listDirNow runs on the calling thread, at the same time as the worker handles the ten
        // queued tasks. That makes 15 requests together.
        for (int i = 0; i < 5; ++i)
            client->listDirNow(kRoot);
        QTRY_COMPARE(sim->requests().size(), 15);
        QList<int> seqs;
        for (const QJsonObject &o : sent())
            seqs << o.value("CSeq").toString().toInt();
        // Requests from two threads arrive in no fixed order, so the numbers are sorted first. A
        // repeat or a gap still shows against 3 to 17, which are 15 numbers.
        std::sort(seqs.begin(), seqs.end());
        QList<int> expected;
        for (int i = 3; i <= 17; ++i)
            expected << i;
        QCOMPARE(seqs, expected);
    }

    void download_data()
    {
        QTest::addColumn<QByteArray>("header");     // scripted header, empty: the service's own
        QTest::addColumn<qint64>("truncate");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("expectedLength");
        QTest::newRow("whole file") << QByteArray() << qint64(-1) << false << true << 300000;
        // The bytes "xyz" after the header exceed the announced length of 0 and must not end up in
        // the file.
        QTest::newRow("FileLen 0 is an empty file") << QByteArray("{\"FileLen\":\"0\"}\r\n\r\nxyz") << qint64(-1)
                                                   << false << true << 0;
        QTest::newRow("no FileLen") << QByteArray("{\"Command\":\"GetFile\"}\r\n\r\nxyz") << qint64(-1) << false
                                    << false << 0;
        QTest::newRow("FileLen not a number") << QByteArray("{\"FileLen\":\"12a\"}\r\n\r\nxyz") << qint64(-1)
                                              << false << false << 0;
        // FileLen has to be JSON text; the bare number 3 is refused like a missing length.
        QTest::newRow("FileLen a JSON number") << QByteArray("{\"FileLen\":3}\r\n\r\nxyz") << qint64(-1) << false
                                               << false << 0;
        QTest::newRow("header not JSON") << QByteArray("FileLen: 3\r\n\r\nxyz") << qint64(-1) << false << false
                                         << 0;
        // With its own header the service announces the full 300000 bytes but stops after 100000,
        // so the client must compare what arrived with what was announced.
        QTest::newRow("truncated") << QByteArray() << qint64(100000) << false << false << 0;
        QTest::newRow("refused") << QByteArray() << qint64(-1) << true << false << 0;
    }

    void download()
    {
        QFETCH(QByteArray, header);
        QFETCH(qint64, truncate);
        QFETCH(bool, refuse);
        QFETCH(bool, ok);
        QFETCH(int, expectedLength);
        const QByteArray content = nxPattern(300000);
        QVERIFY(nxWriteFile(disk(kRoot + "/news/a b.mp3"), content));
        if (!header.isEmpty())
            sim->setScriptedReply("GetFile", header);
        sim->setTruncateDownloads(truncate);
        if (refuse)
            sim->setRefusedCommands({"GetFile"});
        QTemporaryDir target;
        const QString local = target.filePath("a b.mp3");
        // The target already exists with other content, which lets the test see whether a failure
        // touches it.
        QVERIFY(nxWriteFile(local, "previous"));

        client->addDownloadTask(kRoot + "/news/a b.mp3", local, 42);
        // The last report is a failure, or the whole length with status 0.
        QTRY_VERIFY(!rec->progress.isEmpty()
                    && (rec->progress.last().at(2).toInt() != 0
                        || (ok && rec->progress.last().at(1).toInt() == expectedLength)));
        const QVariantList last = rec->progress.last();
        QCOMPARE(last.at(0).toInt(), 42);
        QCOMPARE(last.at(2).toInt(), ok ? 0 : -1);
        if (ok) {
            QCOMPARE(last.at(1).toInt(), expectedLength);
            // The one successful row with a scripted header is the one with FileLen 0, so there
            // the file must come out empty.
            QCOMPARE(nxReadFile(local), header.isEmpty() ? content : QByteArray());
        } else {
            // A failed download leaves the existing file as it was and no temporary file.
            QCOMPARE(nxReadFile(local), QByteArray("previous"));
            QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{"a b.mp3"});
        }
        // Interim reports are checked too: none may claim more bytes than the file has.
        for (const QVariantList &p : rec->progress)
            QVERIFY(p.at(1).toInt() <= content.size());
        // value(0) gives an empty object if nothing was sent, so the comparisons below fail in an
        // orderly way where at(0) would stop the program.
        const QJsonObject req = sent().value(0);
        QCOMPARE(req.value("DirName").toString(), kRoot + "/news");
        QCOMPARE(req.value("FileName").toString(), QString("a b.mp3"));
    }

    // In these texts %1 stands for the folder "sub" inside the temporary target folder.
    void downloadRefusesUnsafeLocalPath_data()
    {
        QTest::addColumn<QString>("local");
        // This resolves to "escape.mp3" directly in the temporary folder, one level above "sub".
        // The test can therefore look for the file without leaving its own directory.
        QTest::newRow("climbs out") << "%1/sub/../../escape.mp3";
        QTest::newRow("no file name") << "%1/";
        QTest::newRow("dot dot leaf") << "%1/..";
    }

    void downloadRefusesUnsafeLocalPath()
    {
        QFETCH(QString, local);
        QVERIFY(nxWriteFile(disk(kRoot + "/x.mp3"), "x"));
        QTemporaryDir target;
        QDir().mkpath(target.filePath("sub"));
        client->addDownloadTask(kRoot + "/x.mp3", local.arg(target.filePath("sub")), 7);
        QTRY_COMPARE(rec->progress.size(), 1);
        QCOMPARE(rec->progress.at(0), (QVariantList{7, 0, -1}));
        // The local path is checked before a request goes out, so the service sees nothing.
        QVERIFY(sim->requests().isEmpty());
        QVERIFY(!QFileInfo::exists(target.filePath("escape.mp3")));
    }

    void recordingEndpoint_data()
    {
        QTest::addColumn<QString>("recordHost");
        QTest::addColumn<bool>("viaRecordServer");
        QTest::newRow("other host") << "127.0.0.2" << true;
        QTest::newRow("loopback name") << "127.0.0.1" << false;
        QTest::newRow("not set") << "" << false;
    }

    void recordingEndpoint()
    {
        QFETCH(QString, recordHost);
        QFETCH(bool, viaRecordServer);
        QTemporaryDir recordDir;
        SimFileService records;
        // The second service sits on another loopback address, with its port read back afterwards,
        // so both can run side by side on one machine.
        QVERIFY(records.start(recordDir.path(), 0, QHostAddress("127.0.0.2")));
        const QString path = "/media/talk_record_file/2026-12-15/rec.mp3";
        const QByteArray content = nxPattern(50000);
        QVERIFY(nxWriteFile(recordDir.path() + path, content));
        // Both services hold the same recording, so the download succeeds either way and the
        // request counts alone tell which one was asked.
        QVERIFY(nxWriteFile(disk(path), content));
        client->setRecordServer(recordHost, records.port());

        QTemporaryDir target;
        client->addDownloadTask(path, target.filePath("rec.mp3"), 0);
        // In a recording report status 0 means still running, 1 done and -1 failed. This differs
        // from the progress reports, where 0 also stands for success, so the two waits can't be
        // exchanged.
        QTRY_VERIFY(!rec->records.isEmpty() && rec->records.last().at(2).toInt() != 0);
        // The middle value is a percentage here and not a number of bytes.
        QCOMPARE(rec->records.last(), (QVariantList{"rec.mp3", 100, 1}));
        QCOMPARE(records.requests().size(), viaRecordServer ? 1 : 0);
        QCOMPARE(sim->requests().size(), viaRecordServer ? 0 : 1);
        QCOMPARE(nxReadFile(target.filePath("rec.mp3")), content);
        QVERIFY(rec->progress.isEmpty());

        // A recording cut short reports the percentage reached and leaves no file.
        records.setTruncateDownloads(20000);
        // Both services are cut short, because the row decides which of them answers.
        sim->setTruncateDownloads(20000);
        // Without clearing, the finished report of the first download would satisfy the next wait
        // at once.
        rec->records.clear();
        client->addDownloadTask(path, target.filePath("rec2.mp3"), 0);
        QTRY_VERIFY(!rec->records.isEmpty() && rec->records.last().at(2).toInt() != 0);
        QCOMPARE(rec->records.last().at(2).toInt(), -1);
        // 20000 of 50000 bytes are 40 percent, the most that can have been reached.
        QVERIFY(rec->records.last().at(1).toInt() <= 40);
        QVERIFY(!QFileInfo::exists(target.filePath("rec2.mp3")));
    }

    void upload()
    {
        const QByteArray content = nxPattern(100000);
        QTemporaryDir source;
        QVERIFY(nxWriteFile(source.filePath("up.mp3"), content));
        QDir().mkpath(disk(kRoot + "/news"));
        const int before = listCount();
        // The remote path ends in "up.wav" while the local file is "up.mp3". The checks below show
        // that the remote path supplies just the folder and the stored name comes from the local
        // file.
        client->addUploadTask(source.filePath("up.mp3"), kRoot + "/news/up.wav", 9);
        QTRY_COMPARE(listCount(), before + 1);
        QCOMPARE(nxReadFile(disk(kRoot + "/news/up.mp3")), content);
        // The listing comes by a direct call, the progress by a queued signal that may still be
        // on its way.
        QTRY_COMPARE(rec->progress.isEmpty() ? QVariantList() : rec->progress.last(),
                     (QVariantList{9, content.size(), 0}));
        for (const QVariantList &p : rec->progress)
            QCOMPARE(p.at(2).toInt(), 0);
        // A confirmed upload leads to a listing of the folder it went into, without the caller
        // asking for it.
        QCOMPARE(sentCommands(), (QStringList{"PostFile", "GetFileList"}));
        const QJsonObject req = sent().at(0);
        QCOMPARE(req.value("FileLen").toString(), QString::number(content.size()));
        QCOMPARE(req.value("FileName").toString(), QString("up.mp3"));
        QCOMPARE(sent().at(1).value("DirName").toString(), kRoot + "/news");
    }

    void uploadFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("refused") << "refuse";
        QTest::newRow("answered with an error") << "error answer";
        QTest::newRow("no service") << "closed";
        QTest::newRow("no answer in time") << "slow";
        QTest::newRow("no local file") << "missing";
    }

    // Whatever the fault, the last report must carry the task's id and the status -1. The row's
    // text selects how the failure is produced.
    void uploadFailures()
    {
        QFETCH(QString, fault);
        QTemporaryDir source;
        QVERIFY(nxWriteFile(source.filePath("up.mp3"), nxPattern(20000)));
        if (fault == "refuse")
            sim->setRefusedCommands({"PostFile"});
        else if (fault == "error answer")
            sim->setScriptedReply("PostFile", "{\"Command\":\"Error\",\"CSeq\":\"1\",\"Reason\":\"disk full\"}\r\n\r\n");
        else if (fault == "slow")
            sim->setReplyDelayMs(4000);
        else if (fault == "closed")
            sim->stop();
        // For the missing file the service is in order and the fault lies in the local path alone.
        const QString local = source.filePath(fault == "missing" ? "none.mp3" : "up.mp3");
        client->addUploadTask(local, kRoot + "/up.mp3", 5);
        // The slow row waits 1500 ms for the upload's answer and then again for the listing's, so
        // it gets more room than the default of five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!rec->progress.isEmpty() && rec->progress.last().at(2).toInt() == -1, 8000);
        QCOMPARE(rec->progress.last().at(0).toInt(), 5);
        // A report of the full 20000 bytes is accepted only together with -1, since length and
        // status 0 combined are how success looks.
        for (const QVariantList &p : rec->progress)
            QVERIFY2(p.at(1).toInt() < 20000 || p.at(2).toInt() == -1, "no success report");
        // A failed upload lists no folder, as it would after a success; one whose answer did not
        // come lists it (which times out as well here) to see whether the file was stored.
        QCOMPARE(sentCommands().contains("GetFileList"), fault == "slow");
    }

    // The service stores the file and its answer comes after the client's wait: the folder listed
    // again shows the file with every byte, and the upload is done.
    void uploadAnswerLateButStored()
    {
        const QByteArray content = nxPattern(30000);
        QTemporaryDir source;
        QVERIFY(nxWriteFile(source.filePath("late.mp3"), content));
        // Only PostFile is held back past the 1500 ms limit; the listing that follows is answered
        // promptly and can settle the outcome.
        sim->setCommandDelayMs("PostFile", 4000);
        client->addUploadTask(source.filePath("late.mp3"), kRoot + "/late.mp3", 4);
        QTRY_VERIFY_WITH_TIMEOUT(!rec->progress.isEmpty() && rec->progress.last().at(1).toInt() == content.size(),
                                 8000);
        QCOMPARE(rec->progress.last(), (QVariantList{4, content.size(), 0}));
        QCOMPARE(sentCommands(), (QStringList{"PostFile", "GetFileList"}));
        QCOMPARE(sent().at(1).value("DirName").toString(), kRoot);
        sim->clearFaults();
    }

    void uploadQueuesListing_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("in a folder") << "/m/x.mp3" << QStringList{"/m"};
        // The parent of "/x.mp3" is empty, so there is no folder to list.
        QTest::newRow("slash first only") << "/x.mp3" << QStringList{};
        // Without a slash the whole remote text is sent as the folder name, so a listing of
        // "x.mp3" is expected.
        QTest::newRow("no slash") << "x.mp3" << QStringList{"x.mp3"};
    }

    // The folder is listed after an upload the service confirmed, and after one whose answer did
    // not come.
    void uploadQueuesListing()
    {
        QFETCH(QString, remote);
        QFETCH(QStringList, listed);
        QTemporaryDir source;
        QVERIFY(nxWriteFile(source.filePath("x.mp3"), "x"));
        QDir().mkpath(disk("/m"));
        for (bool confirmed : {true, false}) {
            // A file of the upload's name and size the folder already holds would count as stored.
            QFile::remove(disk("/m/x.mp3"));
            QFile::remove(disk("/x.mp3"));
            rec->progress.clear();
            // Old requests are dropped so that each round's command list starts with its own
            // PostFile.
            sim->clearRequests();
            sim->setUnconfirmedUploads(!confirmed);
            client->addUploadTask(source.filePath("x.mp3"), remote, 1);
            // Queued after the upload: it reaches the service after everything the upload leads to.
            client->requestFileRoot();
            // The root request serves as an end marker: tasks run in order, so once it shows up,
            // nothing more from the upload can follow.
            QTRY_VERIFY_WITH_TIMEOUT(sentCommands().contains("GetFileRoot"), 8000);
            QStringList expected{"PostFile"};
            QStringList dirs;
            for (const QString &d : listed) {
                expected << "GetFileList";
                dirs << d;
            }
            QCOMPARE(sentCommands(), expected << "GetFileRoot");
            // Index 0 is the PostFile request, so the listings start at 1.
            for (int i = 0; i < dirs.size(); ++i)
                QCOMPARE(sent().at(1 + i).value("DirName").toString(), dirs.at(i));
            // Unconfirmed, the listing shows no file stored: the upload is not taken as done.
            QTRY_COMPARE(rec->progress.isEmpty() ? 1 : rec->progress.last().at(2).toInt(), confirmed ? 0 : -1);
        }
        sim->clearFaults();
    }

    void deleteFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "a.mp3";
        QTest::newRow("quote and backslash") << "q\"b\\s.mp3";
        // Pasted in without escaping, this name would end the FileName text early and bring a
        // second Command into the object.
        QTest::newRow("braces and commas") << "x\",\"Command\":\"DeleteDIR.mp3";
    }

    void deleteFile()
    {
        QFETCH(QString, name);
        QVERIFY(nxWriteFile(disk(kRoot + "/" + name), "x"));
        // The second argument is 0 for a file and 1 for a folder.
        client->addDeleteTask(kRoot + "/" + name, 0);
        QTRY_VERIFY(!QFileInfo::exists(disk(kRoot + "/" + name)));
        // Every request is one JSON object whose values are exactly what was meant.
        const QJsonObject req = sent().value(0);
        QCOMPARE(req.value("Command").toString(), QString("DelFile"));
        QCOMPARE(req.value("FileName").toString(), name);
        // The four keys are Command, DirName, FileName and CSeq; a fifth would mean that part of
        // the name was read as structure.
        QCOMPARE(req.keys().size(), 4);
        QVERIFY(rec->errors.isEmpty());
    }

    void deleteFileErrors()
    {
        sim->setRefusedCommands({"DelFile"});
        client->addDeleteTask(kRoot + "/news/a.mp3", 0);
        // A path with no slash is still sent, but with folder and file name both empty, and its
        // error report has an empty name as well.
        client->addDeleteTask("plain", 0);
        QTRY_COMPARE(rec->errors.size(), 2);
        QCOMPARE(rec->errors.at(0), (QVariantList{2, "a.mp3", -1}));
        QCOMPARE(rec->errors.at(1), (QVariantList{2, "", -1}));
        const QJsonObject noSlash = sent().value(1);
        QCOMPARE(noSlash.value("DirName").toString(), QString());
        QCOMPARE(noSlash.value("FileName").toString(), QString());
    }

    // A folder is deleted in two steps: a listing probes it for subfolders, and DeleteDIR follows
    // only if there are none. The column of expected commands shows how far each case gets.
    void deleteDir_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("probeReply");
        QTest::addColumn<QVariantList>("error");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<bool>("removed");
        const QVariantList none;
        QTest::newRow("files only") << kRoot + "/news" << QByteArray() << none
                                    << QStringList{"GetFileList", "DeleteDIR"} << true;
        // Status 1 tells the caller that the folder has a subfolder, apart from -1 for a failure.
        QTest::newRow("has a subfolder") << kRoot + "/music" << QByteArray() << QVariantList{3, "music", 1}
                                         << QStringList{"GetFileList"} << false;
        QTest::newRow("probe answer unusable") << kRoot + "/news" << QByteArray("{\"Command\":\"x\"}\r\n\r\n")
                                               << QVariantList{3, "news", -1} << QStringList{"GetFileList"}
                                               << false;
        QTest::newRow("probe answer not JSON") << kRoot + "/news" << QByteArray("[1,\r\n\r\n")
                                               << QVariantList{3, "news", -1} << QStringList{"GetFileList"}
                                               << false;
        // The path is held against the root before the probe, so not even a listing is sent for a
        // folder in another tree.
        QTest::newRow("not below the root") << "/media/Mp3RootX/news" << QByteArray()
                                            << QVariantList{3, "news", -1} << QStringList{} << false;
        QTest::newRow("root only by its length") << "/media/Mp3Roo/news" << QByteArray()
                                                 << QVariantList{3, "news", -1} << QStringList{} << false;
    }

    void deleteDir()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, probeReply);
        QFETCH(QVariantList, error);
        QFETCH(QStringList, commands);
        QFETCH(bool, removed);
        // The folders of all rows exist on the service's disk, so a wrongly sent deletion would
        // have something to remove and be noticed.
        QVERIFY(nxWriteFile(disk(kRoot + "/news/a.mp3"), "a"));
        QDir().mkpath(disk(kRoot + "/music/classic"));
        QDir().mkpath(disk("/media/Mp3RootX/news"));
        QDir().mkpath(disk("/media/Mp3Roo/news"));
        if (!probeReply.isEmpty())
            sim->setScriptedReply("GetFileList", probeReply);
        client->addDeleteTask(path, 1);
        QTRY_COMPARE(client->pendingCount(), 0);
        if (!error.isEmpty())
            QTRY_COMPARE(rec->errors.value(0), error);
        QTRY_COMPARE(sentCommands(), commands);
        if (removed) {
            QTRY_VERIFY(!QFileInfo::exists(disk(path)));
            // DeleteDIR carries the path relative to the root, "news", whereas the file commands
            // send the full folder.
            QCOMPARE(sent().at(1).value("DirName").toString(), QString("news"));
        } else {
            // Leaves time for a stray deletion to take effect before the folder is looked for.
            QTest::qWait(100);
            QVERIFY(QFileInfo::exists(disk(path)));
        }
    }

    void renames()
    {
        // Asking for the root first makes that request index 0, so the three renames are found at
        // 1 to 3.
        client->requestFileRoot();
        QTRY_COMPARE(client->getMediaRoot(), kRoot);
        QVERIFY(nxWriteFile(disk(kRoot + "/news/old.mp3"), "a"));
        QDir().mkpath(disk(kRoot + "/news/olddir"));
        QDir().mkpath(disk(kRoot + "/top"));
        client->addRenameTask(kRoot + "/news/old.mp3", kRoot + "/news/new.mp3", 0);
        client->addRenameTask(kRoot + "/news/olddir", kRoot + "/news/newdir", 1);
        client->addRenameTask(kRoot + "/top", kRoot + "/top2", 1);
        // The worker takes tasks in order and this rename was queued last, so its result means
        // that the two before it are finished.
        QTRY_VERIFY(QFileInfo::exists(disk(kRoot + "/top2")));
        QVERIFY(QFileInfo::exists(disk(kRoot + "/news/new.mp3")));
        QVERIFY(QFileInfo::exists(disk(kRoot + "/news/newdir")));
        // Rename requests use paths below the root with the slash in front: "/media/Mp3Root/news"
        // becomes "/news".
        QCOMPARE(sent().at(1).value("DirName").toString(), QString("/news"));
        QCOMPARE(sent().at(2).value("OldDirName").toString(), QString("/news/olddir"));
        QCOMPARE(sent().at(3).value("NewDirName").toString(), QString("/top2"));
        QVERIFY(rec->errors.isEmpty());

        // Onto a name the folder holds: the service refuses with its own text, which comes along.
        client->addRenameTask(kRoot + "/news/new.mp3", kRoot + "/news/newdir", 0);
        client->addRenameTask(kRoot + "/news/newdir", kRoot + "/news/new.mp3", 1);
        QTRY_COMPARE(rec->errors.size(), 2);
        // For a rename the third value repeats the task's type, 0 for a file and 1 for a folder,
        // and isn't a status. The name is the old one.
        QCOMPARE(rec->errors.at(0), (QVariantList{7, "new.mp3", 0}));
        QCOMPARE(rec->errors.at(1), (QVariantList{7, "newdir", 1}));
        QCOMPARE(rec->errorReasons, (QStringList{"name already in use", "name already in use"}));
        QVERIFY(QFileInfo(disk(kRoot + "/news/new.mp3")).isFile());
        QVERIFY(QFileInfo(disk(kRoot + "/news/newdir")).isDir());
        rec->errors.clear();
        rec->errorReasons.clear();
        sim->clearRequests();

        sim->setRefusedCommands({"*"});
        client->addRenameTask(kRoot + "/news/new.mp3", kRoot + "/news/b.mp3", 0);
        client->addRenameTask(kRoot + "/top2", kRoot + "/top3", 1);
        // The new path lies outside the root, so this task fails before a connection is made. That
        // is why three errors stand against two requests at the end.
        client->addRenameTask(kRoot + "/x", "/elsewhere/deeper/y", 1);
        QTRY_COMPARE(rec->errors.size(), 3);
        QCOMPARE(rec->errors.at(0), (QVariantList{7, "new.mp3", 0}));
        QCOMPARE(rec->errors.at(1), (QVariantList{7, "top2", 1}));
        QCOMPARE(rec->errors.at(2), (QVariantList{7, "x", 1}));
        // Closed without an answer: no reason, the network is to blame.
        QCOMPARE(rec->errorReasons, (QStringList{"", "", ""}));
        QCOMPARE(sim->requests().size(), 2);
    }

    void makeDir()
    {
        client->addMakeDirTask(kRoot + "/news/new folder");
        QTRY_COMPARE(rec->mediaUpdates, 1);
        QVERIFY(QFileInfo(disk(kRoot + "/news/new folder")).isDir());
        // Like DeleteDIR, the request names the folder relative to the root and without a leading
        // slash.
        QCOMPARE(sent().at(0).value("DirName").toString(), QString("news/new folder"));

        // A folder outside the root is reported as an error with no request sent, so it doesn't
        // matter that the refusal is set only after this line.
        client->addMakeDirTask("/media/other/x");
        sim->setRefusedCommands({"CreatDIR"});
        client->addMakeDirTask(kRoot + "/y");
        QTRY_COMPARE(rec->errors.size(), 2);
        QCOMPARE(rec->errors.at(0), (QVariantList{6, "x", -1}));
        QCOMPARE(rec->errors.at(1), (QVariantList{6, "y", -1}));
        // The update notice belongs to success alone; the two failures leave it at 1.
        QCOMPARE(rec->mediaUpdates, 1);
        QCOMPARE(sim->requests().size(), 2);
    }

    void hostileListing()
    {
        sim->setHostileListing(true);
        const int before = listCount();
        client->addListTask(kRoot);
        QTRY_COMPARE(listCount(), before + 1);
        QMutexLocker lock(&listMutex);
        // Guards against an empty pass: with no entries the loop below would check nothing.
        QVERIFY(mediaList.size() >= 8);
        QTemporaryDir target;
        for (const NxMediaFile_t &f : mediaList) {
            // Names from which no file name can be made give an empty path and are skipped.
            const QString local = NxFileProtocol::safeLocalPath(target.path(), f.name);
            if (local.isEmpty())
                continue;
            // The comparison is with the folder itself, so a result in a subfolder of the target
            // would fail too.
            QCOMPARE(QFileInfo(local).absolutePath(), QFileInfo(target.path()).absoluteFilePath());
        }
    }
};

// No GUI is needed, but an application object is: the recorder's queued signals are delivered by
// its event loop while a test waits.
QTEST_GUILESS_MAIN(TestFileTransfer)
#include "tst_filetransfer.moc"
