// The simulated file service alone, spoken to over a raw loopback socket.

#include "sim/SimFileService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Closes the JSON header of requests and answers alike; the raw bytes of a file follow directly
// after it.
const QByteArray kEnd("\r\n\r\n");

// What came back over one connection. No bytes at all stands for a connection closed without an
// answer, which is how some refusals look, but also for one that was never made.
struct Answer
{
    QByteArray bytes;
    int reads = 0;          // how many pieces the answer came in
    QJsonObject json() const
    {
        const int end = bytes.indexOf(kEnd);
        // Parses only what precedes the blank line, so file content never reaches the JSON parser.
        // A header that is not a JSON object gives an empty object, and looking up "Command" in it
        // gives an empty string.
        return QJsonDocument::fromJson(bytes.left(end)).object();
    }
};

// Sends one request (and body) and reads until the service closes.
Answer ask(quint16 port, const QByteArray &request, const QByteArray &body = QByteArray())
{
    // These waits block without running this thread's event loop, so the service has to answer
    // from a thread of its own; served from this one, the call would time out.
    Answer a;
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(3000))
        return a;
    // The body goes out at once behind the header, without waiting for the service to agree to an
    // upload.
    s.write(request + kEnd + body);
    // Ends when the service closes or after three seconds of silence. The limit applies to each
    // wait, not to the whole answer, so a delayed or split reply has time to arrive.
    while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(3000)) {
        a.bytes += s.readAll();
        ++a.reads;
    }
    // The last bytes can arrive together with the close, when the loop's state check already
    // fails, and would be lost without this read.
    a.bytes += s.readAll();
    return a;
}

// Makes missing parent folders first, and returns false if the file cannot be opened or is written
// short. The file is closed on return, so the service sees its full content.
bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// One service and one folder serve all the tests, which Qt Test runs in the order they are
// declared. Files stay from one test to the next, so a test writes those it depends on, and
// uploadRefusals can expect no up.mp3 because it runs before commands uploads one.
class TestSimFileService : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Lies beside the served folder and holds the file that no request may read, change or remove.
    QTemporaryDir outside;
    // Declared after the two folders and so destroyed before them: the service is gone by the time
    // they are deleted from disk.
    SimFileService sim;

    // Where the server path "/media/Mp3Root" lies on disk.
    QString media() const { return dir.path() + "/media/Mp3Root"; }

private slots:
    void initTestCase()
    {
        QVERIFY(sim.start(dir.path()));
        QVERIFY(sim.port() != 0);
        // Nothing in the test has made this folder, so start() must have.
        QVERIFY(QFileInfo(media()).isDir());
        QVERIFY(write(outside.filePath("secret.txt"), "secret"));
        // Both links lie inside the media folder by name but lead out of it. A check of the path's
        // text alone would let them through; the links have to be resolved.
        QVERIFY(QFile::link(outside.path(), media() + "/link"));
        QVERIFY(QFile::link(outside.filePath("secret.txt"), media() + "/out.mp3"));
    }

    // Runs before each test function and each data row, so faults set by one do not reach the
    // next, and commands can count its requests from zero.
    void init()
    {
        sim.clearFaults();
        sim.clearRequests();
    }

    void containment_data()
    {
        QTest::addColumn<QString>("serverPath");
        QTest::addColumn<bool>("inside");
        QTest::newRow("media root") << "/media/Mp3Root" << true;
        // Dots are not refused as such; what counts is where the path ends up. The last part, "a",
        // does not exist yet, so a path still to be created must resolve too.
        QTest::newRow("dot dot inside") << "/media/Mp3Root/../Mp3Root/a" << true;
        // The first ".." leads back to the served root and the second leaves it.
        QTest::newRow("climbs out") << "/media/../../etc" << false;
        QTest::newRow("relative climb") << "../x" << false;
        QTest::newRow("link out of the folder") << "/media/Mp3Root/link/secret.txt" << false;
        // Joined from pieces because a plain literal would end at the NUL. File calls that take C
        // strings would stop there too and see only "/media/a".
        QTest::newRow("NUL byte") << QString("/media/a") + QChar(0) + "b" << false;
    }

    void containment()
    {
        QFETCH(QString, serverPath);
        QFETCH(bool, inside);
        // An empty result is how diskPath refuses a path.
        QCOMPARE(!sim.diskPath(serverPath).isEmpty(), inside);
    }

    void hostileRequestsStayInside_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("list above") << QByteArray("{\"Command\":\"GetFileList\",\"DirName\":\"/../..\",\"CSeq\":\"1\"}");
        QTest::newRow("get through link")
            << QByteArray("{\"Command\":\"GetFile\",\"DirName\":\"/media/Mp3Root/link\",\"FileName\":\"secret.txt\"}");
        QTest::newRow("delete above") << QByteArray("{\"Command\":\"DelFile\",\"DirName\":\"/../../..\",\"FileName\":\"x\"}");
        QTest::newRow("delete by name") << QByteArray("{\"Command\":\"DelFile\",\"DirName\":\"/media\",\"FileName\":\"../x\"}");
        // An empty folder name stands for the media folder itself, which must not be deletable.
        QTest::newRow("delete the root") << QByteArray("{\"Command\":\"DeleteDIR\",\"DirName\":\"\"}");
        QTest::newRow("delete dir above") << QByteArray("{\"Command\":\"DeleteDIR\",\"DirName\":\"../../..\"}");
        // Counted from the media folder, three steps up pass "media" and the served root and end
        // beside it, which is where the test looks for "made".
        QTest::newRow("make dir above") << QByteArray("{\"Command\":\"CreatDIR\",\"DirName\":\"../../../made\"}");
        QTest::newRow("rename out")
            << QByteArray("{\"Command\":\"RenameFile\",\"DirName\":\"\",\"OldFileName\":\"a.mp3\",\"NewFileName\":\"../a.mp3\"}");
        QTest::newRow("rename dir out")
            << QByteArray("{\"Command\":\"RenameDIR\",\"OldDirName\":\"/d\",\"NewDirName\":\"/../../../d\"}");
    }

    void hostileRequestsStayInside()
    {
        QFETCH(QByteArray, request);
        // Written again for every row, so the existence checks below speak of this request and not
        // of an earlier one.
        QVERIFY(write(media() + "/a.mp3", "a"));
        QDir().mkpath(media() + "/d");
        const Answer a = ask(sim.port(), request);
        // A refused command is answered with "Error", unlike a refused upload, which gets no
        // answer.
        QCOMPARE(a.json().value("Command").toString(), QString("Error"));
        QVERIFY(QFileInfo::exists(media() + "/a.mp3"));
        QVERIFY(QFileInfo::exists(media() + "/d"));
        QVERIFY(QFileInfo::exists(outside.filePath("secret.txt")));
        QVERIFY(!QFileInfo::exists(dir.path() + "/../made"));
    }

    void uploadRefusals_data()
    {
        QTest::addColumn<QString>("dirName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("name climbs") << "/media/Mp3Root" << "../up.mp3";
        QTest::newRow("folder above") << "/../.." << "up.mp3";
        // An upload does not create its folder; only an existing one will do.
        QTest::newRow("no folder") << "/media/Mp3Root/none" << "up.mp3";
        QTest::newRow("empty name") << "/media/Mp3Root" << "";
        // The name itself is plain, but the file already there is a link. Writing through it would
        // overwrite secret.txt, which is why the content of that file is compared and not just its
        // existence.
        QTest::newRow("name is a link out") << "/media/Mp3Root" << "out.mp3";
    }

    void uploadRefusals()
    {
        QFETCH(QString, dirName);
        QFETCH(QString, fileName);
        // FileLen matches the three bytes of "abc", so a wrong length cannot be the reason for the
        // refusal. Numbers travel as text in this protocol.
        const QJsonObject req{{"Command", "PostFile"}, {"DirName", dirName}, {"FileName", fileName},
                              {"CSeq", "1"}, {"FileLen", "3"}};
        // Refused uploads are closed without an answer.
        const Answer a = ask(sim.port(), QJsonDocument(req).toJson(QJsonDocument::Compact), "abc");
        QCOMPARE(a.bytes, QByteArray());
        QVERIFY(!QFileInfo::exists(media() + "/up.mp3"));
        // Where "../up.mp3" would land, one folder above the media folder.
        QVERIFY(!QFileInfo::exists(dir.path() + "/media/up.mp3"));
        QFile secret(outside.filePath("secret.txt"));
        QVERIFY(secret.open(QIODevice::ReadOnly));
        QCOMPARE(secret.readAll(), QByteArray("secret"));
    }

    // A chain in which each step needs the files left by those before it: up.mp3 is uploaded,
    // fetched, renamed and deleted, and a folder is made, renamed, listed and deleted. Folders are
    // given both as full server paths and relative to the media folder, with or without a leading
    // slash.
    void commands()
    {
        Answer a = ask(sim.port(), "{\"Command\":\"GetFileRoot\",\"CSeq\":\"1\"}");
        QCOMPARE(a.json().value("Command").toString(), QString("PostFileRoot"));
        QCOMPARE(a.json().value("FileRoot").toString(), QString("/media/Mp3Root"));
        QCOMPARE(a.json().value("CSeq").toString(), QString("1"));

        a = ask(sim.port(), "{\"Command\":\"PostFile\",\"DirName\":\"/media/Mp3Root\",\"CSeq\":\"2\","
                            "\"FileName\":\"up.mp3\", \"FileLen\":\"5\"}",
                "hello");
        QCOMPARE(a.json().value("Command").toString(), QString("PostFile"));
        // Read as soon as the answer is in, so the service must have stored the whole file before
        // it replies.
        QFile up(media() + "/up.mp3");
        QVERIFY(up.open(QIODevice::ReadOnly));
        QCOMPARE(up.readAll(), QByteArray("hello"));

        a = ask(sim.port(), "{\"Command\": \"GetFile\", \"CSeq\": \"3\", \"DirName\": \"/media/Mp3Root\", "
                            "\"FileName\": \"up.mp3\"}");
        QCOMPARE(a.json().value("FileLen").toString(), QString("5"));
        QVERIFY(a.bytes.endsWith(kEnd + "hello"));

        a = ask(sim.port(), "{\"Command\":\"CreatDIR\",\"DirName\":\"news/2019\",\"CSeq\":\"4\"}");
        QCOMPARE(a.json().value("Command").toString(), QString("CreatDIR"));
        // Neither "news" nor "2019" existed, so missing parents are created along the way.
        QVERIFY(QFileInfo(media() + "/news/2019").isDir());

        a = ask(sim.port(), "{\"Command\":\"RenameFile\",\"CSeq\":\"5\",\"DirName\":\"\","
                            "\"OldFileName\":\"up.mp3\",\"NewFileName\":\"up2.mp3\"}");
        QCOMPARE(a.json().value("Command").toString(), QString("RenameFile"));
        QVERIFY(QFileInfo::exists(media() + "/up2.mp3"));

        a = ask(sim.port(), "{\"Command\":\"RenameDIR\",\"CSeq\":\"6\",\"DirName\":\"\","
                            "\"OldDirName\":\"/news/2019\",\"NewDirName\":\"/news/2020\"}");
        QCOMPARE(a.json().value("Command").toString(), QString("RenameDIR"));
        QVERIFY(QFileInfo(media() + "/news/2020").isDir());

        a = ask(sim.port(), "{\"Command\":\"GetFileList\",\"DirName\":\"/media/Mp3Root/news\",\"CSeq\":\"7\"}");
        const QJsonArray list = a.json().value("FileList").toArray();
        // One entry means that the old name is gone and that "." and ".." are not listed.
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).toObject().value("FileName").toString(), QString("2020"));
        // A size of -1 marks a folder.
        QCOMPARE(list.at(0).toObject().value("Size").toString(), QString("-1"));

        a = ask(sim.port(), "{\"Command\":\"DeleteDIR\",\"DirName\":\"news\",\"CSeq\":\"8\"}");
        QCOMPARE(a.json().value("Command").toString(), QString("DeleteDIR"));
        // "news" still held "2020", so deleting a folder takes its content with it.
        QVERIFY(!QFileInfo::exists(media() + "/news"));

        a = ask(sim.port(), "{\"Command\":\"DelFile\",\"DirName\":\"/media/Mp3Root\",\"FileName\":\"up2.mp3\",\"CSeq\":\"9\"}");
        QCOMPARE(a.json().value("Command").toString(), QString("DelFile"));
        QVERIFY(!QFileInfo::exists(media() + "/up2.mp3"));

        // One for each step above, as init() emptied the record; each call to ask() sends a single
        // request.
        QCOMPARE(sim.requests().size(), 9);
        QVERIFY(sim.requests().at(0).endsWith(kEnd));
    }

    // A fault stays set until it is cleared, so clearFaults() comes between the cases to keep them
    // apart.
    void faults()
    {
        QVERIFY(write(media() + "/big.bin", QByteArray(100000, 'x')));
        const QByteArray get = "{\"Command\": \"GetFile\", \"CSeq\": \"1\", \"DirName\": \"/media/Mp3Root\", "
                               "\"FileName\": \"big.bin\"}";

        sim.setTruncateDownloads(1000);
        Answer a = ask(sim.port(), get);
        QCOMPARE(a.json().value("FileLen").toString(), QString("100000"));
        // The header still promises 100000 bytes while 1000 follow it; the 4 is the length of the
        // blank line. A client can notice the cut only by comparing the two.
        QCOMPARE(a.bytes.size() - a.bytes.indexOf(kEnd) - 4, 1000);

        sim.clearFaults();
        sim.setSplitReplies(4);
        const int piecesBefore = sim.splitPieces();
        a = ask(sim.port(), "{\"Command\":\"GetFileRoot\",\"CSeq\":\"1\"}");
        QCOMPARE(a.json().value("FileRoot").toString(), QString("/media/Mp3Root"));
        // Counted where they are written: on a loaded machine the reader may wake once for
        // several pieces, so its reads say nothing of how the answer went out.
        QCOMPARE(sim.splitPieces() - piecesBefore, (a.bytes.size() + 3) / 4);
        // More than 12 bytes means at least four pieces, so the answer really was split.
        QVERIFY(a.bytes.size() > 12);

        sim.clearFaults();
        sim.setRefusedCommands({"GetFileRoot"});
        QCOMPARE(ask(sim.port(), "{\"Command\":\"GetFileRoot\",\"CSeq\":\"1\"}").bytes, QByteArray());

        sim.clearFaults();
        sim.setReplyDelayMs(300);
        QElapsedTimer t;
        t.start();
        a = ask(sim.port(), "{\"Command\":\"GetFileRoot\",\"CSeq\":\"1\"}");
        // Ten milliseconds less than the delay set, as a timer may fire slightly early.
        QVERIFY(t.elapsed() >= 290);
        QCOMPARE(a.json().value("Command").toString(), QString("PostFileRoot"));

        sim.clearFaults();
        // Makes the listing offer names that lead out of a folder, for trying how a client copes
        // with them; no such files need exist.
        sim.setHostileListing(true);
        a = ask(sim.port(), "{\"Command\":\"GetFileList\",\"DirName\":\"/media/Mp3Root\",\"CSeq\":\"1\"}");
        QStringList names;
        for (const QJsonValue &v : a.json().value("FileList").toArray())
            names << v.toObject().value("FileName").toString();
        QVERIFY(names.contains("../../escape.mp3"));
        QVERIFY(names.contains(".."));
    }

    // Uses a folder and a service of its own, so the files left by the tests above cannot stand in
    // for the demo ones. The library is created before the service starts on it.
    void demoLibrary()
    {
        QTemporaryDir demo;
        QString error;
        QVERIFY2(SimFileService::createDemoLibrary(demo.path(), &error), qPrintable(error));
        SimFileService service;
        QVERIFY(service.start(demo.path()));
        const Answer a = ask(service.port(),
                             "{\"Command\":\"GetFileList\",\"DirName\":\"/media/Mp3Root\",\"CSeq\":\"1\"}");
        QStringList names;
        for (const QJsonValue &v : a.json().value("FileList").toArray())
            names << v.toObject().value("FileName").toString();
        QVERIFY(names.contains("bell.mp3"));
        QVERIFY(names.contains("news"));
        // A folder holding nothing, for the browser's state of a folder with only its way up.
        QVERIFY(names.contains(QString::fromUtf8("空目录")));
        const Answer empty = ask(service.port(), QString::fromUtf8("{\"Command\":\"GetFileList\",\"DirName\":"
                                                                   "\"/media/Mp3Root/空目录\",\"CSeq\":\"2\"}")
                                                     .toUtf8());
        // An empty folder is still a proper listing with no entries, not an "Error".
        QCOMPARE(empty.json().value("Command").toString(), QString("PostFileList"));
        QVERIFY(empty.json().value("FileList").toArray().isEmpty());
        QFile mp3(demo.path() + "/media/Mp3Root/bell.mp3");
        QVERIFY(mp3.open(QIODevice::ReadOnly));
        const QByteArray head = mp3.read(3);
        // Accepts an ID3 tag or a bare frame, which starts with eleven set bits: 0xff and then the
        // top three of the next byte, as in 0xfb & 0xe0 = 0xe0. The casts matter where char is
        // signed, as 0xff would otherwise compare as -1.
        QVERIFY2(head == "ID3" || (uchar(head.at(0)) == 0xff && (uchar(head.at(1)) & 0xe0) == 0xe0), "an MP3 stream");
        // Recordings lie beside the media folder, not in it, so the listing above cannot show
        // them.
        QVERIFY(QFileInfo::exists(demo.path() + "/media/talk_record_file/2026-12-15/rec_0001.mp3"));
    }
};

QTEST_GUILESS_MAIN(TestSimFileService)
#include "tst_simfileservice.moc"
