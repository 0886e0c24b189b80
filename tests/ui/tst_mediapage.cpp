// The media library page against the simulated file service on loopback: browsing, uploads
// through the real lame and id3, downloads, new folders, renames, deletes and the transfer queue.

#include "common/MediaLibrarySupport.h"
#include "common/ModalScript.h"
#include "common/UiTestSupport.h"
#include "core/NxClock.h"
#include "core/NxConfigValue.h"
#include "core/NxLoginConfig.h"
#include "core/NxProcessSettings.h"
#include "model/services/NxDownAndUploadViewCtr.h"
#include "model/services/NxFtpClient.h"
#include "model/services/NxTranscodeProcess.h"
#include "model/services/NxTransferJob.h"
#include "model/services/TcpSocketClient.h"
#include "ui/base/BaseSetNameDialog.h"
#include "ui/system/NxMediaMgrForm.h"
#include "ui/app/NxStartup.h"
#include "ui/base/NxMediaViewCtrl.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <list>
#include <memory>

using namespace MediaLibrary;

namespace {

QTableWidget* mediaTable(NxMediaMgrForm& page)
{
    return page.findChild<QTableWidget*>("fMediaTableWidget");
}

QTableWidget* queueTable(NxMediaMgrForm& page)
{
    return page.findChild<QTableWidget*>("fUpOrDownTableWidget");
}

QPushButton* button(NxMediaMgrForm& page, const char* name)
{
    return page.findChild<QPushButton*>(name);
}

QStringList names(QTableWidget* t)
{
    QStringList out;
    for (int row = 0; row < t->rowCount(); ++row)
        out << (t->item(row, 0) ? t->item(row, 0)->text() : QString());
    return out;
}

int rowOf(QTableWidget* t, const QString& name)
{
    return names(t).indexOf(name);
}

// Selects the rows of these names (whole rows, as the operator does).
void select(QTableWidget* t, const QStringList& chosen)
{
    t->clearSelection();
    for (const QString& n : chosen) {
        const int row = rowOf(t, n);
        QVERIFY2(row >= 0, qPrintable(n));
        t->setCurrentCell(row, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void answerName(ModalScript& modal, const QString& name)
{
    modal.onDialog<BaseSetNameDialog>([name](BaseSetNameDialog* d) {
        d->findChild<QLineEdit*>("fNameEdit")->setText(name);
        d->findChild<QPushButton*>("fOkBtn")->click();
    });
}

// The name dialog gets `typed` and OK; when that is refused the dialog must still be open with
// what was typed (recorded in *kept), and then gets `again` and OK.
void answerNameTwice(ModalScript& modal, const QString& typed, const QString& again, QString* kept)
{
    modal.onDialog<BaseSetNameDialog>([=](BaseSetNameDialog* d) {
        auto* edit = d->findChild<QLineEdit*>("fNameEdit");
        edit->setText(typed);
        d->findChild<QPushButton*>("fOkBtn")->click();
        if (d->result() == QDialog::Accepted || !d->isVisible())
            return;
        *kept = edit->text();
        edit->setText(again);
        d->findChild<QPushButton*>("fOkBtn")->click();
    });
}

QStringList commands(const SimFileService& sim, const QString& command)
{
    QStringList out;
    for (const QByteArray& r : sim.requests()) {
        const QJsonObject o = QJsonDocument::fromJson(r.trimmed()).object();
        if (o.value("Command").toString() == command)
            out << QString::fromUtf8(r.trimmed());
    }
    return out;
}

} // namespace

class TestMediaPage : public QObject
{
    Q_OBJECT

    QTemporaryDir work;
    QTemporaryDir served;
    QTemporaryDir local;
    SimFileService sim;
    NxFtpTimeLimits limits; // the file client's, set in initTestCase

    // A page showing the root listing of a fresh library.
    // The longest the file client takes over one exchange with a single answer (the root, a new
    // folder, a rename) and the listing after it before it gives up on them: their connect and
    // answer limits. A wait for the page to show the outcome ends by then.
    int exchangeAndListingMs() const
    {
        return limits.connect + limits.answer + limits.connectList + limits.answerWait;
    }

    // The longest an upload's encode may take before the queue moves on: the encode limit the
    // test gives the product and the two tag runs (10 s each, then 1 s after a kill).
    static int encodeMs()
    {
        return NxTranscodeProcess::encodeTimeLimitMs + 2 * 11000;
    }

    // The longest the file client takes over an upload once it started it: connect, a peer that
    // takes no bytes, the answer and the listing after it.
    int uploadMs() const
    {
        return limits.connect + limits.writeStall + limits.answer + limits.connectList + limits.answerWait;
    }

    std::unique_ptr<NxMediaMgrForm> openPage()
    {
        auto page = std::make_unique<NxMediaMgrForm>();
        if (!QTest::qWaitFor([&] { return names(mediaTable(*page)) == rootNames(); }, exchangeAndListingMs()))
            return nullptr;
        return page;
    }

    // Queues a listing of a folder no browser shows and waits until the service has it: requests
    // queued before it have reached the service by then.
    void sendMarker()
    {
        const int before = listedDirs(sim).count(kMarker);
        TcpSocketClient::instance()->addListTask(kMarker);
        QTRY_COMPARE(listedDirs(sim).count(kMarker), before + 1);
    }

    const QString kMarker = kRoot + "/music/classic";

    QString mediaDisk(const QString& relative) const
    {
        return served.path() + kRoot + relative;
    }

private slots:
    void initTestCase()
    {
        nxInitResources();
        applyStyleSheet();
        QVERIFY(QDir::setCurrent(work.path()));
        QVERIFY(sim.start(served.path()));
        limits.answer = limits.answerWait = 3000;
        TcpSocketClient::instance()->setTimeLimits(limits);
        auto* login = new NxLoginConfig("config.ini");
        login->setServerIp("127.0.0.1");
        NxLoginConfig::setInstance(login);
        // The library is reached through the client's media port only: the record-download port
        // (talk recordings) names a port where nothing listens.
        TcpSocketClient::setMediaPort(sim.port());
        g_recordDownPort = 1;
    }

    void init()
    {
        QDir(served.path() + "/media").removeRecursively();
        QVERIFY(QDir().mkpath(served.path() + kRoot));
        QVERIFY(fill(sim));
        sim.clearFaults();
        sim.clearRequests();
    }

    void aimsFileClientAndShowsRoot()
    {
        ModalScript modal;
        // Before the root is known nothing can be placed in the library.
        {
            sim.setRefusedCommands({"GetFileRoot"});
            NxMediaMgrForm early;
            modal.fileAnswers << QStringList{local.path() + "/x.mp3"};
            answerName(modal, "d");
            button(early, "fUploadBtn")->click();
            button(early, "fNewDirBtn")->click();
            QCOMPARE(modal.fileAsks.size(), 0);
            QVERIFY(modal.unhandled.isEmpty());
            QTRY_COMPARE(commands(sim, "GetFileRoot").size(), 1);
            QTRY_COMPARE(TcpSocketClient::instance()->pendingCount(), 0);
            sim.clearFaults();
            sim.clearRequests();
            modal.fileAnswers.clear();
        }
        TcpSocketClient::instance()->setServer("192.0.2.1", 1);
        auto page = openPage();
        QVERIFY(page);
        QCOMPARE(commands(sim, "GetFileRoot").size(), 1);
        QCOMPARE(page->findChild<QLineEdit*>("fMediaEdit")->text(), QString("/"));
        QVERIFY(!page->findChild<QLineEdit*>("fMediaEdit")->isEnabled());
        for (const char* hidden : {"fCopyBtn", "fCutBtn", "fPasteBtn", "fUpDirMediaBtn"})
            QVERIFY2(button(*page, hidden)->isHidden(), hidden);
        QCOMPARE(NxFtpManage::instance()->getClient()->mediaView(), static_cast<NxMediaListView*>(page->mediaView()));
        QTableWidget* t = mediaTable(*page);
        QCOMPARE(t->horizontalHeaderItem(3)->text(), QString("文件大小"));
        QCOMPARE(t->item(rowOf(t, "big.mp3"), 3)->text(), QString("3072.00MB"));

        t->setCurrentCell(rowOf(t, "news"), 0);
        emit t->cellDoubleClicked(rowOf(t, "news"), 0);
        QTRY_COMPARE(page->findChild<QLineEdit*>("fMediaEdit")->text(), QString("/news"));
        QCOMPARE(modal.count(), 0);
        page.reset();
        QCOMPARE(NxFtpManage::instance()->getClient()->mediaView(), static_cast<NxMediaListView*>(nullptr));
    }

    void uploadRefusals_data()
    {
        QTest::addColumn<QStringList>("files");       // name=size, created sparse in the local folder
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("queued");
        QTest::addColumn<QString>("setup");     // "remote": upload into a folder with a 125-character
                                                // name; "no encode folder": ./temp_mp3 is a file
        const QString tooLong = QString::fromUtf8("文件名称超长！");
        const QString tooBig = QString::fromUtf8("文件大于1024MB，禁止上传！");
        // The transfer job keeps the name in 128 bytes and each path in 256 (with the final NUL);
        // any name over 256 characters is over the name field as well.
        QTest::newRow("name field: 257 characters") << QStringList{QString(253, 'a') + ".mp3=10"} << QStringList{tooLong}
                                                    << QStringList{} << QString();
        QTest::newRow("name field: 127 bytes fill it") << QStringList{QString(123, 'b') + ".mp3=10"} << QStringList{}
                                                      << QStringList{QString(123, 'b') + ".mp3"} << QString();
        QTest::newRow("name field: 128 bytes") << QStringList{QString(124, 'b') + ".mp3=10"} << QStringList{tooLong}
                                               << QStringList{} << QString();
        QTest::newRow("local path field: 256 bytes")
            << QStringList{QString(QString(40, 'd') + "/").repeated(6) + "x.mp3=10"} << QStringList{tooLong}
            << QStringList{} << QString();
        QTest::newRow("remote path field: 256 bytes") << QStringList{QString(111, 'r') + ".mp3=10"}
                                                      << QStringList{tooLong} << QStringList{} << "remote";
        QTest::newRow("queue refuses: no encode folder") << QStringList{"n.mp3=10"}
                                                         << QStringList{QString::fromUtf8("上传文件出错！")}
                                                         << QStringList{} << "no encode folder";
        QTest::newRow("ampersand accepted") << QStringList{"a&b.mp3=10"} << QStringList{} << QStringList{"a&b.mp3"} << QString();
        QTest::newRow("forbidden character") << QStringList{"a'b.mp3=10"}
                                             << QStringList{QString::fromUtf8("媒体文件名不能包含下列任何字符：\r\n\r\n           / \\ : * ? \" < > | '")}
                                             << QStringList{} << QString();
        QTest::newRow("exactly 1 GiB") << QStringList{"g.mp3=1073741824"} << QStringList{} << QStringList{"g.mp3"} << QString();
        QTest::newRow("1 GiB and one byte") << QStringList{"h.mp3=1073741825"} << QStringList{"@h.mp3\n" + tooBig}
                                            << QStringList{} << QString();
        QTest::newRow("middle of three too big") << QStringList{"x.mp3=5", "y.mp3=1073741825", "z.mp3=5"}
                                                 << QStringList{"@y.mp3\n" + tooBig} << QStringList{"x.mp3", "z.mp3"} << QString();
    }

    void uploadRefusals()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, queued);
        QFETCH(QString, setup);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        if (setup == "remote") {
            const QString folder(125, 'f');
            QVERIFY(QDir().mkpath(mediaDisk("/" + folder)));
            QTableWidget* t = mediaTable(*page);
            page->mediaView()->slot_updateCurrentPathList();
            QTRY_VERIFY(rowOf(t, folder) >= 0);
            t->setCurrentCell(rowOf(t, folder), 0);
            emit t->cellDoubleClicked(rowOf(t, folder), 0);
            QTRY_COMPARE(page->mediaView()->currentDir(), "/" + folder);
        } else if (setup == "no encode folder") {
            QVERIFY(QDir("temp_mp3").removeRecursively());
            QVERIFY(nxWriteFile("temp_mp3", "x"));
        }
        QStringList chosen;
        for (const QString& f : files) {
            const QString name = f.section('=', 0, 0);
            const QString path = local.path() + "/" + name;
            QFile file(path);
            // Names over the file system's limit cannot exist; their size reads 0.
            if (QFileInfo(name).fileName().toLocal8Bit().size() <= 255) {
                QVERIFY(QDir().mkpath(QFileInfo(path).path()));
                QVERIFY(file.open(QIODevice::WriteOnly));
                QVERIFY(file.resize(f.section('=', 1).toLongLong()));
                file.close();
            }
            chosen << path;
        }
        modal.fileAnswers << chosen;
        NxTranscodeProcess::encodeTimeLimitMs = 3000;
        button(*page, "fUploadBtn")->click();
        QCOMPARE(modal.fileAsks.size(), 1);
        QCOMPARE(modal.fileAsks[0].caption, QString::fromUtf8("文件上传"));
        QCOMPARE(modal.fileAsks[0].filter, QString("Audio Files (*.mp3)"));
        QStringList expected;
        for (QString m : messages)
            expected << (m.startsWith('@') ? local.path() + "/" + m.mid(1) : m);
        QCOMPARE(modal.texts(), expected);
        QStringList jobs;
        for (const NxTransferJob& j : page->transferQueue()->jobs())
            jobs << QString::fromLocal8Bit(j.name);
        QCOMPARE(jobs, queued);
        QCOMPARE(queueTable(*page)->rowCount(), queued.size());
        if (setup == "no encode folder") {
            QVERIFY(QFile::remove("temp_mp3"));
            QVERIFY(QDir().mkpath("temp_mp3"));
        }
        // The first chosen file is remembered for the next chooser.
        button(*page, "fUploadBtn")->click();
        QCOMPARE(modal.fileAsks[1].dir, chosen.first());
    }

    // A generated WAV goes through the real encoder and tagger, then shows in the listing.
    void uploadEncodesTagsAndLists()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        t->setCurrentCell(rowOf(t, "news"), 0);
        emit t->cellDoubleClicked(rowOf(t, "news"), 0);
        QTRY_COMPARE(page->mediaView()->currentDir(), QString("/news"));
        const QString wav = local.path() + "/tone.wav";
        QVERIFY(nxWriteToneWav(wav, 1.0));
        modal.fileAnswers << QStringList{wav};
        NxTranscodeProcess::encodeTimeLimitMs = 60000;
        button(*page, "fUploadBtn")->click();
        QCOMPARE(queueTable(*page)->rowCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(names(t).contains("tone.mp3"), 30000);
        const QByteArray mp3 = nxReadFile(mediaDisk("/news/tone.mp3"));
        QVERIFY(mp3.size() > 1000);
        // Encoded: MPEG audio frames (or a tag before them), not the WAV's RIFF header.
        QVERIFY(mp3.startsWith("ID3") || (uchar(mp3[0]) == 0xff && (uchar(mp3[1]) & 0xe0) == 0xe0));
        QTRY_COMPARE(queueTable(*page)->rowCount(), 0);
        QCOMPARE(modal.count(), 0);
    }

    // The service stores the upload and its answer comes after the client's wait: no failure is
    // shown, the folder is listed again and shows the file, and the job ends as done.
    void uploadAnswerLateButStored()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        QTableWidget* q = queueTable(*page);
        QStringList queueTexts;
        connect(q->model(), &QAbstractItemModel::dataChanged, q, [&](const QModelIndex& from, const QModelIndex&) {
            queueTexts << from.data().toString();
        });
        const QString wav = local.path() + "/late.wav";
        QVERIFY(nxWriteToneWav(wav, 1.0));
        modal.fileAnswers << QStringList{wav};
        NxTranscodeProcess::encodeTimeLimitMs = 60000;
        sim.setCommandDelayMs("PostFile", 6000);  // longer than the answer limit (3000 ms)
        sim.clearRequests();
        button(*page, "fUploadBtn")->click();
        QCOMPARE(q->rowCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!page->transferQueue()->jobs().empty()
                                     && page->transferQueue()->jobs().front().state != NxTransferJob::Encoding,
                                 encodeMs());
        QTRY_VERIFY_WITH_TIMEOUT(names(t).contains("late.mp3"), uploadMs() + exchangeAndListingMs());
        QTRY_COMPARE(q->rowCount(), 0);
        QVERIFY(page->transferQueue()->jobs().empty());
        QCOMPARE(commands(sim, "PostFile").size(), 1);
        QCOMPARE(listedDirs(sim), QStringList{kRoot});
        for (const QString& text : queueTexts) {
            QVERIFY2(text != QString::fromUtf8("网络传输错误！") && text != "Upload Error" && text != "No Answer",
                     qPrintable(text));
        }
        QCOMPARE(modal.count(), 0);
    }

    void uploadUnansweredNeedsEveryByte_data()
    {
        QTest::addColumn<int>("listedSize"); // the size the listing gives bell.mp3 after the upload:
                                             // -1 its own (1000 bytes), else the encoded size less this
        QTest::addColumn<bool>("stored");
        QTest::newRow("the older file of its name") << -1 << false;
        QTest::newRow("one byte short") << 1 << false;
        QTest::newRow("every byte") << 0 << true;
    }

    // The service reads the upload to its last byte and never answers, and the folder listed
    // again holds a file of its name: that is the upload stored only when its size is every byte
    // sent. An older file of the name, or one a byte short, leaves it not known.
    void uploadUnansweredNeedsEveryByte()
    {
        QFETCH(int, listedSize);
        QFETCH(bool, stored);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* q = queueTable(*page);
        const auto restore = qScopeGuard([this] {
            sim.setReportedSize(kRoot + "/bell.mp3", QString());
            sim.clearFaults();
        });
        NxTranscodeProcess::encodeTimeLimitMs = 60000;
        QTemporaryDir source;
        QVERIFY(nxWriteToneWav(source.filePath("bell.wav"), 0.5));
        // The same sound uploaded under another name first: the size its encode takes.
        QVERIFY(QFile::copy(source.filePath("bell.wav"), source.filePath("probe.wav")));
        modal.fileAnswers << QStringList{source.filePath("probe.wav")};
        button(*page, "fUploadBtn")->click();
        QTRY_VERIFY_WITH_TIMEOUT(names(mediaTable(*page)).contains("probe.mp3") && q->rowCount() == 0,
                                 encodeMs() + uploadMs());
        const qint64 encoded = QFileInfo(mediaDisk("/probe.mp3")).size();
        QVERIFY(encoded > 1000);
        if (listedSize >= 0)
            sim.setReportedSize(kRoot + "/bell.mp3", QString::number(encoded - listedSize));
        sim.setUnconfirmedUploads(true);
        modal.fileAnswers << QStringList{source.filePath("bell.wav")};
        modal.boxAnswer = 1;
        button(*page, "fUploadBtn")->click();
        QCOMPARE(modal.texts(), QStringList{"bell.mp3 already exists.\nReplace it?"});
        QCOMPARE(q->rowCount(), 1);
        auto ended = [&] {
            const std::list<NxTransferJob> jobs = page->transferQueue()->jobs();
            return jobs.empty() || jobs.front().state == NxTransferJob::Failed;
        };
        QTRY_VERIFY_WITH_TIMEOUT(ended(), encodeMs() + uploadMs() + exchangeAndListingMs());
        QStringList posted;
        for (const QString& r : commands(sim, "PostFile"))
            posted << QJsonDocument::fromJson(r.toUtf8()).object().value("FileLen").toString();
        QCOMPARE(posted, (QStringList{QString::number(encoded), QString::number(encoded)}));
        if (stored) {
            QCOMPARE(q->rowCount(), 0);
        } else {
            // The queue draws the failure at its next tick.
            QCOMPARE(q->rowCount(), 1);
            QTRY_VERIFY(q->item(0, 2)
                        && q->item(0, 2)->text() == "No answer came in time: whether the file was stored is not known.");
            QCOMPARE(q->item(0, 0)->text(), QString("No Answer"));
        }
        // The service stored nothing (it confirms no upload here): its file is the older one.
        QCOMPARE(nxReadFile(mediaDisk("/bell.mp3")), nxPattern(1000));
        QCOMPARE(modal.count(), 1);
    }

    void uploadAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("replaced") << true;
        QTest::newRow("kept, the other file still goes") << false;
    }

    // bell.wav goes to the service as bell.mp3, a name the folder shown holds: the operator is
    // asked first. No sends nothing for it and keeps the server's file; tone.wav goes either way.
    void uploadAsksBeforeReplacing()
    {
        QFETCH(bool, yes);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTemporaryDir source;
        QVERIFY(nxWriteToneWav(source.filePath("bell.wav"), 0.5));
        QVERIFY(nxWriteToneWav(source.filePath("tone.wav"), 0.3));
        modal.fileAnswers << QStringList{source.filePath("bell.wav"), source.filePath("tone.wav")};
        modal.boxAnswer = yes ? 1 : 0;
        NxTranscodeProcess::encodeTimeLimitMs = 60000;
        button(*page, "fUploadBtn")->click();
        QCOMPARE(modal.texts(), QStringList{"bell.mp3 already exists.\nReplace it?"});
        QCOMPARE(modal.boxes[0].type, 3);
        QCOMPARE(queueTable(*page)->rowCount(), yes ? 2 : 1);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(mediaDisk("/tone.mp3")), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(queueTable(*page)->rowCount(), 0, 10000);
        sendMarker();
        QStringList posted;
        for (const QString& r : commands(sim, "PostFile"))
            posted << QJsonDocument::fromJson(r.toUtf8()).object().value("FileName").toString();
        const QByteArray bell = nxReadFile(mediaDisk("/bell.mp3"));
        if (yes) {
            QCOMPARE(posted, (QStringList{"bell.mp3", "tone.mp3"}));
            QVERIFY(bell != nxPattern(1000) && bell.size() > 1000);
        } else {
            QCOMPARE(posted, QStringList{"tone.mp3"});
            QCOMPARE(bell, nxPattern(1000));
        }
        QCOMPARE(modal.count(), 1);
    }

    void uploadAsksAgainstTheQueue_data()
    {
        QTest::addColumn<QString>("first");     // "same choice"; "encoding": an earlier choice still
                                                // encodes; "failed": an earlier upload failed
        QTest::addColumn<bool>("yes");
        QTest::newRow("same choice, Yes: both go, the later kept") << "same choice" << true;
        QTest::newRow("same choice, No: the others still go") << "same choice" << false;
        QTest::newRow("earlier choice encoding, Yes") << "encoding" << true;
        QTest::newRow("earlier choice encoding, No") << "encoding" << false;
        QTest::newRow("earlier upload failed: no question") << "failed" << true;
        // Ten minutes of sound (7 MB encoded), more than the loopback link holds in its buffers
        // when the service refuses at the request: the upload stops before its last byte.
        QTest::newRow("earlier upload failed before its last byte: no question") << "failed midway" << true;
    }

    // chime.wav and chime.mp3 both take the name chime.mp3 on the server, in one choice or in two:
    // the later is asked about as a listed file is. No leaves it out and the rest of its choice
    // goes; Yes sends both in their order, so the server keeps the later. An upload that has
    // failed replaces nothing and is not asked about.
    void uploadAsksAgainstTheQueue()
    {
        QFETCH(QString, first);
        QFETCH(bool, yes);
        if (QStandardPaths::findExecutable(NxTranscodeProcess::encoderProgram()).isEmpty())
            QFAIL("lame is not on PATH");
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTemporaryDir source;
        QVERIFY(nxWriteToneWav(source.filePath("chime.wav"), first == "failed midway" ? 600.0 : 1.0));
        QVERIFY(nxWriteToneWav(source.filePath("short.wav"), 0.3));
        QCOMPARE(QProcess::execute(NxTranscodeProcess::encoderProgram(),
                                   {"--quiet", source.filePath("short.wav"), source.filePath("chime.mp3")}),
                 0);
        QVERIFY(nxWriteToneWav(source.filePath("tone.wav"), 0.3));
        // Ten minutes of sound take lame close to a minute on a busy machine: that encode is given
        // longer, so that the upload, not the encode, is what fails.
        NxTranscodeProcess::encodeTimeLimitMs = first == "failed midway" ? 300000 : 60000;
        modal.boxAnswer = yes ? 1 : 0;
        if (first.startsWith("failed"))
            sim.setRefusedCommands({"PostFile"});
        if (first == "same choice") {
            modal.fileAnswers << QStringList{source.filePath("chime.wav"), source.filePath("chime.mp3"),
                                             source.filePath("tone.wav")};
            button(*page, "fUploadBtn")->click();
        } else {
            modal.fileAnswers << QStringList{source.filePath("chime.wav")};
            button(*page, "fUploadBtn")->click();
            if (first.startsWith("failed")) {
                // The encode comes first (ten minutes of sound take long on a busy machine); the
                // failure is bounded by the upload's own limits from then on.
                auto state = [&page] {
                    const std::list<NxTransferJob> jobs = page->transferQueue()->jobs();
                    return jobs.empty() ? -1 : jobs.front().state;
                };
                QTRY_VERIFY_WITH_TIMEOUT(state() != NxTransferJob::Encoding, encodeMs());
                QTRY_COMPARE_WITH_TIMEOUT(state(), int(NxTransferJob::Failed), uploadMs());
                const NxTransferJob failed = page->transferQueue()->jobs().front();
                QVERIFY2(failed.failReason != "Encoding failed!", "the encode did not end within its limit");
                if (first == "failed midway")
                    QVERIFY2(failed.doneBytes < failed.totalBytes, "the upload stopped before its last byte");
                else
                    QCOMPARE(failed.doneBytes, failed.totalBytes);
                sim.clearFaults();
            } else {
                QCOMPARE(queueTable(*page)->item(0, 0)->text(), QString::fromUtf8("正在转码"));
            }
            modal.fileAnswers << QStringList{source.filePath("chime.mp3"), source.filePath("tone.wav")};
            button(*page, "fUploadBtn")->click();
        }
        QCOMPARE(modal.texts(), first.startsWith("failed") ? QStringList{} : QStringList{"chime.mp3 already exists.\nReplace it?"});
        const bool both = yes || first.startsWith("failed");

        // Each of the (at most three) uploads of the second choice encodes and is sent in turn.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(mediaDisk("/tone.mp3")), 3 * (encodeMs() + uploadMs()));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const NxTransferJob& j : page->transferQueue()->jobs())
                    if (j.state != NxTransferJob::Failed)
                        return false;
                return true;
            }(),
            uploadMs());
        sendMarker();
        QStringList posted;
        QList<qint64> chimeLengths;
        for (const QString& r : commands(sim, "PostFile")) {
            const QJsonObject o = QJsonDocument::fromJson(r.toUtf8()).object();
            posted << o.value("FileName").toString();
            if (o.value("FileName").toString() == "chime.mp3")
                chimeLengths << o.value("FileLen").toString().toLongLong();
        }
        QCOMPARE(posted, both ? (QStringList{"chime.mp3", "chime.mp3", "tone.mp3"}) : (QStringList{"chime.mp3", "tone.mp3"}));
        // The one second of chime.wav is the longer file; the server keeps the last one sent.
        const qint64 kept = QFileInfo(mediaDisk("/chime.mp3")).size();
        if (both) {
            QVERIFY2(chimeLengths[0] > chimeLengths[1], "chime.wav goes first, chime.mp3 after it");
            QCOMPARE(kept, chimeLengths[1]);
        } else {
            QCOMPARE(kept, chimeLengths[0]);
        }
    }

    // "正在传输" chosen on an upload whose encode has finished meanwhile: nothing is sent twice
    // and the encoded file stays for the running upload.
    void queueMenuActsOnCurrentState()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        const QString wav = local.path() + "/menu.wav";
        QVERIFY(nxWriteToneWav(wav, 0.5));
        modal.fileAnswers << QStringList{wav};
        sim.setReplyDelayMs(1500);
        button(*page, "fUploadBtn")->click();
        QTableWidget* q = queueTable(*page);
        q->setCurrentCell(0, 0);    // selected while the job still encodes: the entries are enabled
        auto* table = page->findChild<QMenu*>();
        QVERIFY(table);
        QAction* upload = table->actions().at(1);
        QVERIFY(upload->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!page->transferQueue()->jobs().empty()
                                     && page->transferQueue()->jobs().front().state == NxTransferJob::Uploading,
                                 30000);
        const NxTransferJob job = page->transferQueue()->jobs().front();
        upload->trigger();
        QCOMPARE(page->transferQueue()->jobs().size(), size_t(1));
        QVERIFY(QFileInfo::exists(QString::fromLocal8Bit(job.srcPath)));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(mediaDisk("/menu.mp3")), 10000);
        QTRY_COMPARE(q->rowCount(), 0);
        QCOMPARE(commands(sim, "PostFile").size(), 1);
    }

    void downloadChosenFiles()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        QTemporaryDir target;
        // Only folders: the folder is asked for, nothing starts.
        select(t, {"music", "news"});
        modal.fileAnswers << QStringList{target.path()};
        button(*page, "fDownloadBtn")->click();
        QCOMPARE(modal.fileAsks.size(), 1);
        QCOMPARE(modal.fileAsks[0].kind, NxModal::FileKind::Directory);
        QVERIFY(page->transferQueue()->jobs().empty());

        select(t, {"bell.mp3", "news"});
        modal.fileAnswers << QStringList{target.path()};
        button(*page, "fDownloadBtn")->click();
        QCOMPARE(modal.fileAsks[1].dir, target.path());
        QTRY_COMPARE(nxReadFile(target.path() + "/bell.mp3"), nxPattern(1000));
        QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{"bell.mp3"});
        QCOMPARE(modal.count(), 0);
    }

    void downloadAsksBeforeReplacing_data()
    {
        QTest::addColumn<QString>("served");    // the file on the service: bell.mp3 (1000 bytes), or
                                                // a file of no bytes (announced length 0)
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("cut");          // the service closes after 480 of the bytes
        QTest::newRow("other bytes, replaced") << "bell.mp3" << true << false;
        QTest::newRow("other bytes, kept") << "bell.mp3" << false << false;
        QTest::newRow("length 0, replaced") << "void.mp3" << true << false;
        QTest::newRow("length 0, kept") << "void.mp3" << false << false;
        QTest::newRow("other bytes, replace fails mid-file") << "bell.mp3" << true << true;
    }

    // A file of the chosen name in the chosen folder is replaced only after a question naming it;
    // No keeps its bytes and starts nothing. A download that fails after Yes keeps them too, and
    // leaves nothing else in the folder.
    void downloadAsksBeforeReplacing()
    {
        QFETCH(QString, served);
        QFETCH(bool, yes);
        QFETCH(bool, cut);
        if (cut)
            sim.setTruncateDownloads(480);
        QVERIFY(nxWriteFile(mediaDisk("/void.mp3"), QByteArray()));
        ModalScript modal;
        auto page = std::make_unique<NxMediaMgrForm>();
        QTableWidget* t = mediaTable(*page);
        QTRY_VERIFY(names(t).contains("void.mp3"));
        QTemporaryDir target;
        const QString local = target.path() + "/" + served;
        QVERIFY(nxWriteFile(local, "the operator's own bytes"));
        select(t, {served});
        modal.fileAnswers << QStringList{target.path()};
        modal.boxAnswer = yes ? 1 : 0;
        sim.clearRequests();
        button(*page, "fDownloadBtn")->click();
        QCOMPARE(modal.texts(), QStringList{local + " already exists.\nReplace it?"});
        QCOMPARE(modal.boxes[0].type, 3);
        const QByteArray expected = served == "bell.mp3" ? nxPattern(1000) : QByteArray();
        if (cut) {
            QTRY_VERIFY(queueTable(*page)->item(0, 0)
                        && queueTable(*page)->item(0, 0)->text() == QString::fromUtf8("下载错误"));
            QCOMPARE(nxReadFile(local), QByteArray("the operator's own bytes"));
            QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{served});
            sim.clearFaults();
            return;
        }
        if (yes) {
            QTRY_COMPARE(nxReadFile(local), expected);
            QTRY_COMPARE(queueTable(*page)->rowCount(), 0);
            QVERIFY(QFileInfo(local).isFile());
            return;
        }
        QVERIFY(page->transferQueue()->jobs().empty());
        QCOMPARE(queueTable(*page)->rowCount(), 0);
        sendMarker();
        QCOMPARE(commands(sim, "GetFile").size(), 0);
        QCOMPARE(nxReadFile(local), QByteArray("the operator's own bytes"));
    }

    void downloadChooserOpensOnAFolder_data()
    {
        QTest::addColumn<QString>("remembered");    // below the local folder; "@" the folder itself
        QTest::addColumn<QString>("opened");        // below the local folder; "~" the home folder
        QTest::newRow("the last upload's file") << "up/last.mp3" << "up";
        QTest::newRow("a folder") << "down" << "down";
        QTest::newRow("gone") << "gone/none.mp3" << "~";
    }

    // The place remembered by an upload is a file: the folder chooser of a download opens on the
    // folder that holds it, so its Choose button works at once.
    void downloadChooserOpensOnAFolder()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, opened);
        QVERIFY(nxWriteFile(local.path() + "/up/last.mp3", "x"));
        QVERIFY(QDir().mkpath(local.path() + "/down"));
        QCOMPARE(NxConfigValue::write("MediaLastFilePath", local.path() + "/" + remembered), 0);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        select(mediaTable(*page), {"bell.mp3"});
        button(*page, "fDownloadBtn")->click();
        QCOMPARE(modal.fileAsks.size(), 1);
        QCOMPARE(modal.fileAsks[0].dir, opened == "~" ? QDir::homePath() : local.path() + "/" + opened);
        QVERIFY(page->transferQueue()->jobs().empty());
    }

    void failedTransfersStayFailed_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("state");
        const QString network = QString::fromUtf8("网络传输错误！");
        const QString upload = "Upload Error";
        const QString download = QString::fromUtf8("下载错误");
        QTest::newRow("upload read, never confirmed") << "unconfirmed upload"
                                                      << "No answer came in time: whether the file was stored is not known."
                                                      << "No Answer";
        QTest::newRow("upload answered with an error") << "error answer" << "disk full" << upload;
        QTest::newRow("upload the encoder refuses") << "not audio" << "Encoding failed!" << upload;
        QTest::newRow("download stalls after 1000 of 1000000 bytes") << "stall" << network << download;
        QTest::newRow("download closes after 48 of 100 bytes") << "cut" << network << download;
        QTest::newRow("download refused by the service") << "refused" << "no such file" << download;
    }

    // A transfer that does not complete ends as a failed row with its reason; the row stays until
    // it has been up 10 s (the queue's clock) and the operator acted on the queue, and no file is
    // left. The folder is not listed as after a success, but for an upload whose answer did not
    // come: its folder is listed to see whether the file was stored.
    void failedTransfersStayFailed()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QFETCH(QString, state);
        QVERIFY(nxWriteFile(mediaDisk("/huge.mp3"), nxPattern(1000000)));
        QVERIFY(nxWriteFile(mediaDisk("/cut.mp3"), nxPattern(100)));
        NxManualClock clock;
        NxClock::setInstance(&clock);
        auto restore = qScopeGuard([] { NxClock::setInstance(nullptr); });
        ModalScript modal;
        auto page = std::make_unique<NxMediaMgrForm>();
        QTableWidget* t = mediaTable(*page);
        QTRY_VERIFY(names(t).contains("huge.mp3"));
        QTemporaryDir target;
        QString leftBehind;
        sim.clearRequests();
        if (fault == "not audio") {
            // No MPEG frame anywhere in it: the encoder refuses it.
            const QString mp3 = local.path() + "/lost.mp3";
            QVERIFY(nxWriteFile(mp3, nxPattern(300000)));
            NxTranscodeProcess::encodeTimeLimitMs = 60000;
            modal.fileAnswers << QStringList{mp3};
            button(*page, "fUploadBtn")->click();
        } else if (fault.endsWith("upload") || fault == "error answer") {
            if (fault == "error answer")
                sim.setScriptedReply("PostFile", "{\"Command\":\"Error\",\"CSeq\":\"1\",\"Reason\":\"disk full\"}\r\n\r\n");
            else
                sim.setUnconfirmedUploads(true);
            const QString wav = local.path() + "/lost.wav";
            QVERIFY(nxWriteToneWav(wav, 0.5));
            NxTranscodeProcess::encodeTimeLimitMs = 60000;
            modal.fileAnswers << QStringList{wav};
            button(*page, "fUploadBtn")->click();
        } else {
            const QString name = fault == "stall" ? "huge.mp3" : fault == "cut" ? "cut.mp3" : "bell.mp3";
            if (fault == "stall")
                sim.setStallDownloadsAfter(1000);
            else if (fault == "cut")
                sim.setTruncateDownloads(48);
            else
                QVERIFY(QFile::remove(mediaDisk("/bell.mp3")));
            select(t, {name});
            modal.fileAnswers << QStringList{target.path()};
            button(*page, "fDownloadBtn")->click();
            leftBehind = target.path() + "/" + name;
        }
        QTableWidget* q = queueTable(*page);
        QCOMPARE(q->rowCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(q->item(0, 2) && q->item(0, 2)->text() == reason, 30000);
        QCOMPARE(q->item(0, 0)->text(), state);
        QVERIFY(!q->cellWidget(0, 2));
        QCOMPARE(q->item(0, 0)->background().color(), QColor("#fdf6ec"));

        // Long after, with no action of the operator, it is still there: the queue has ticked some
        // twenty times (4 s) since the failure showed, and its clock is a minute on.
        clock.advanceMs(60000);
        auto ticksShown = [&page] {
            const std::list<NxTransferJob> jobs = page->transferQueue()->jobs();
            return jobs.empty() ? -1 : jobs.front().errorTicks;
        };
        QTRY_VERIFY_WITH_TIMEOUT(ticksShown() > 20 || ticksShown() < 0, 20000);
        QCOMPARE(q->rowCount(), 1);
        QCOMPARE(q->item(0, 2)->text(), reason);
        QCOMPARE(q->item(0, 0)->text(), state);
        // Nothing of it stays on the disk or is listed as arrived.
        sendMarker();
        const QStringList listed = fault == "unconfirmed upload" ? QStringList{kRoot, kMarker} : QStringList{kMarker};
        QCOMPARE(listedDirs(sim), listed);
        QVERIFY(!QFileInfo::exists(mediaDisk("/lost.mp3")));
        if (fault == "not audio")
            QCOMPARE(commands(sim, "PostFile").size(), 0);
        if (!leftBehind.isEmpty())
            QVERIFY(!QFileInfo::exists(leftBehind));
        QVERIFY(!names(t).contains("lost.mp3"));
        QCOMPARE(modal.count(), 0);

        // The operator's click on the queue lets it go.
        QTest::mouseClick(q->viewport(), Qt::LeftButton, {}, q->visualItemRect(q->item(0, 1)).center());
        QTRY_COMPARE(q->rowCount(), 0);
        QVERIFY(page->transferQueue()->jobs().empty());
        sim.clearFaults();
    }

    // Names from the service that are no plain file name are refused; nothing lands outside the
    // chosen folder.
    void hostileDownloadNamesRefused()
    {
        ModalScript modal;
        sim.setHostileListing(true);
        auto page = std::make_unique<NxMediaMgrForm>();
        QTableWidget* t = mediaTable(*page);
        QTRY_VERIFY(names(t).contains("..\\..\\windows.mp3"));
        QTemporaryDir outer;
        const QString target = outer.path() + "/in";
        QVERIFY(QDir().mkpath(target));
        select(t, {"..\\..\\windows.mp3", "quote\"back\\slash.mp3"});
        modal.fileAnswers << QStringList{target};
        button(*page, "fDownloadBtn")->click();
        QCOMPARE(modal.texts(), (QStringList{QString::fromUtf8("文件名包含非法字符！"), QString::fromUtf8("文件名包含非法字符！")}));
        QVERIFY(page->transferQueue()->jobs().empty());
        QCOMPARE(commands(sim, "GetFile").size(), 0);
        QCOMPARE(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"in"});
        QVERIFY(QDir(target).isEmpty());
    }

    void renames_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");   // the message of a refused name, then corrected
        QTest::addColumn<QString>("renamed");
        const QString illegal = "Name contains illegal characters!";
        QTest::newRow("file gets .mp3") << "bell.mp3" << "chime" << QString() << "chime.mp3";
        QTest::newRow("file .wav to .mp3") << "bell.mp3" << "song.wav" << QString() << "song.mp3";
        QTest::newRow("folder cut at its dot") << "music" << "2019.05" << QString() << "2019";
        QTest::newRow("ampersand refused") << "bell.mp3" << "a&b" << illegal << "chime.mp3";
        QTest::newRow("folder cut to nothing") << "music" << ".x" << illegal << "fixed";
        QTest::newRow("file onto a listed file") << "bell.mp3" << "odd.wav" << "odd.mp3 already exists." << "chime.mp3";
        QTest::newRow("folder onto a listed folder") << "music" << "news" << "news already exists." << "fixed";
    }

    // A refused name leaves the dialog open with the typed text; nothing is sent until a name
    // the page accepts, which is then sent once.
    void renames()
    {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, renamed);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        select(t, {row});
        QString kept;
        answerNameTwice(modal, typed, renamed.section('.', 0, 0), &kept);
        sim.clearRequests();
        button(*page, "fRenameBtn")->click();
        QTRY_VERIFY_WITH_TIMEOUT(names(t).contains(renamed), exchangeAndListingMs());
        QVERIFY(!names(t).contains(row));
        QVERIFY(QFileInfo::exists(mediaDisk("/" + renamed)));
        QCOMPARE(commands(sim, "RenameFile").size() + commands(sim, "RenameDIR").size(), 1);
        if (!refusal.isEmpty()) {
            QCOMPARE(modal.texts(), QStringList{refusal});
            QCOMPARE(modal.boxes[0].title, QString("Tips"));
            QCOMPARE(kept, typed);
        } else {
            QCOMPARE(modal.count(), 0);
        }
        for (const QString& n : rootNames()) {
            if (n != row)
                QVERIFY2(QFileInfo::exists(mediaDisk("/" + n)), qPrintable(n));
        }
    }

    void renameAnswers_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fault");     // "answer": an error answer; "close": no answer
        QTest::addColumn<QString>("refusal");   // the page's text of the service's refusal
        const QString failed = QString::fromUtf8("重命名文件：\n    bell.mp3\n    失败。");
        QTest::newRow("refused with a reason") << "bell.mp3" << "chime" << "answer" << failed + "refused";
        QTest::newRow("closed without an answer") << "bell.mp3" << "chime" << "close"
                                                  << failed + QString::fromUtf8("网络错误。请重试。");
        QTest::newRow("folder refused") << "music" << "tunes" << "answer"
                                        << QString::fromUtf8("重命名文件夹：\n    music\n    失败。refused");
        QTest::newRow("file to its own name") << "bell.mp3" << "bell.mp3" << QString() << QString();
        QTest::newRow("file to its own name without .mp3") << "bell.mp3" << "bell" << QString() << QString();
        QTest::newRow("folder to its own name") << "music" << "music" << QString() << QString();
    }

    // The name dialog waits for the service's answer with the typed name. A refusal shows the
    // service's reason and leaves the dialog open with that name, and OK sends it again; the
    // entry's own name is no clash and sends nothing.
    void renameAnswers()
    {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        QFETCH(QString, fault);
        QFETCH(QString, refusal);
        const QString command = row == "music" ? "RenameDIR" : "RenameFile";
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        select(t, {row});
        if (fault == "answer")
            sim.setScriptedReply(command, "{\"Command\":\"Error\",\"Reason\":\"refused\"}\r\n\r\n");
        else if (fault == "close")
            sim.setRefusedCommands({command});
        QStringList boxesWhileOpen;
        QString kept;
        int firstResult = -1;
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
            auto* edit = d->findChild<QLineEdit*>("fNameEdit");
            auto* ok = d->findChild<QPushButton*>("fOkBtn");
            auto answered = [&] { return d->result() == QDialog::Accepted || ok->isEnabled(); };
            edit->setText(typed);
            ok->click();
            QVERIFY(QTest::qWaitFor(answered, 10000));
            firstResult = d->result();
            if (firstResult == QDialog::Accepted)
                return;
            boxesWhileOpen = modal.texts();
            kept = edit->text();
            sim.clearFaults();
            ok->click();
            QVERIFY(QTest::qWaitFor(answered, 10000));
        });
        sim.clearRequests();
        button(*page, "fRenameBtn")->click();
        QTRY_COMPARE(TcpSocketClient::instance()->pendingCount(), 0);
        if (refusal.isEmpty()) {
            QCOMPARE(firstResult, int(QDialog::Accepted));
            QCOMPARE(modal.count(), 0);
            QCOMPARE(commands(sim, command).size(), 0);
            QCOMPARE(names(t), rootNames());
            return;
        }
        QCOMPARE(firstResult, int(QDialog::Rejected));
        QCOMPARE(boxesWhileOpen, QStringList{refusal});
        QCOMPARE(modal.boxes[0].title, QString::fromUtf8("错误"));
        QCOMPARE(kept, typed);
        QCOMPARE(commands(sim, command).size(), 2);
        const QString renamed = row == "music" ? typed : typed + ".mp3";
        QTRY_VERIFY(names(t).contains(renamed));
        QVERIFY(!names(t).contains(row));
        QVERIFY(QFileInfo::exists(mediaDisk("/" + renamed)));
    }

    // The operator chose a root file, then the listing of a folder entered just before lands
    // while the name dialog or the folder chooser is open: the rename and the download still
    // act on the chosen root file, not on a same-named path in the new folder, and the new
    // folder's own morning.mp3 neither refuses the rename nor is downloaded.
    void rowActionsKeepTheirFolderAcrossDialogs()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        NxMediaViewCtrl* view = page->mediaView();
        auto enterNewsSlowly = [&] {
            QTRY_COMPARE(view->currentDir(), QString());
            QTRY_COMPARE(TcpSocketClient::instance()->pendingCount(), 0);
            sim.setReplyDelayMs(300);
            t->setCurrentCell(rowOf(t, "news"), 0);
            emit t->cellDoubleClicked(rowOf(t, "news"), 0);
            QCOMPARE(view->currentDir(), QString());
        };
        auto waitForNews = [&] { return QTest::qWaitFor([&] { return view->currentDir() == "/news"; }, 5000); };

        enterNewsSlowly();
        select(t, {"bell.mp3"});
        bool landed = false;
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
            landed = waitForNews();
            d->findChild<QLineEdit*>("fNameEdit")->setText("morning");
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        button(*page, "fRenameBtn")->click();
        QVERIFY(landed);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(mediaDisk("/morning.mp3")), 5000);
        QVERIFY(!QFileInfo::exists(mediaDisk("/bell.mp3")));
        QCOMPARE(nxReadFile(mediaDisk("/news/morning.mp3")), nxPattern(2 * 1048576));

        // Back at the root for the download.
        sim.clearFaults();
        QTRY_COMPARE(rowOf(t, ".."), 0);
        t->setCurrentCell(0, 0);
        emit t->cellDoubleClicked(0, 0);
        enterNewsSlowly();
        select(t, {"morning.mp3"});
        QTemporaryDir target;
        landed = false;
        NxModal::setFileHook([&](NxModal::FileKind, const QString&, const QString&, const QString&) {
            landed = waitForNews();
            return QStringList{target.path()};
        });
        button(*page, "fDownloadBtn")->click();
        QVERIFY(landed);
        sim.clearFaults();
        QTRY_COMPARE(nxReadFile(target.path() + "/morning.mp3"), nxPattern(1000));
        QCOMPARE(modal.count(), 0);
    }

    void rowActionsNeedASelection_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("rename") << "fRenameBtn";
        QTest::newRow("delete") << "fDelBtn";
        QTest::newRow("download") << "fDownloadBtn";
    }

    // A current row nobody selected (left by a redraw or the focus) takes no action: the button
    // asks nothing and sends nothing.
    void rowActionsNeedASelection()
    {
        QFETCH(QString, button);
        ModalScript modal;
        int dialogs = 0;
        modal.onDialog<BaseSetNameDialog>([&dialogs](BaseSetNameDialog*) { ++dialogs; });
        modal.boxAnswer = 0;    // the delete question is cancelled
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        t->clearSelection();
        t->setCurrentCell(rowOf(t, "bell.mp3"), 0, QItemSelectionModel::NoUpdate);
        QCOMPARE(t->currentRow(), rowOf(t, "bell.mp3"));
        sim.clearRequests();
        ::button(*page, button.toLatin1().constData())->click();
        QCOMPARE(modal.count(), 0);
        QCOMPARE(modal.fileAsks.size(), 0);
        QCOMPARE(dialogs, 0);
        // Anything the click had queued would reach the service before a listing queued now.
        sendMarker();
        QCOMPARE(sim.requests().size(), 1);
        QCOMPARE(names(t), rootNames());

        // Chosen, it does act.
        select(t, {"bell.mp3"});
        ::button(*page, button.toLatin1().constData())->click();
        QCOMPARE(modal.count() + modal.fileAsks.size() + dialogs, 1);
    }

    void renameOrDeleteTheUpRowDoesNothing()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        t->setCurrentCell(rowOf(t, "empty"), 0);
        emit t->cellDoubleClicked(rowOf(t, "empty"), 0);
        QTRY_COMPARE(names(t), QStringList{".."});
        t->setCurrentCell(0, 0);
        answerName(modal, "x");
        sim.clearRequests();
        button(*page, "fRenameBtn")->click();
        QVERIFY(modal.unhandled.isEmpty());
        select(t, {".."});
        button(*page, "fDelBtn")->click();
        QTRY_COMPARE(commands(sim, "GetFileList").size(), 1);
        QCOMPARE(sim.requests().size(), 1);
        QVERIFY(QFileInfo(mediaDisk("/empty")).isDir());
    }

    // Names from the service with a right-to-left override: a row shows the override as a mark,
    // so "\u202Egpj.exe.mp3" never reads as "3pm.exe.jpg", and so does the path above the table;
    // entering, downloading and deleting use the name the service sent.
    void overridesInNamesAreShownNotApplied()
    {
        ModalScript modal;
        const QString rlo(QChar(0x202E));
        const QString mark(QChar(0xFFFD));
        QVERIFY(nxWriteFile(mediaDisk("/" + rlo + "gpj.exe.mp3"), nxPattern(100)));
        QVERIFY(nxWriteFile(mediaDisk("/" + rlo + "sdrow/inside.mp3"), "x"));
        auto page = std::make_unique<NxMediaMgrForm>();
        QTableWidget* t = mediaTable(*page);
        QTRY_VERIFY(names(t).contains(mark + "gpj.exe.mp3"));
        QVERIFY(names(t).contains(mark + "sdrow"));

        t->setCurrentCell(rowOf(t, mark + "sdrow"), 0);
        emit t->cellDoubleClicked(rowOf(t, mark + "sdrow"), 0);
        QTRY_COMPARE(names(t), (QStringList{"..", "inside.mp3"}));
        QCOMPARE(listedDirs(sim).last(), kRoot + "/" + rlo + "sdrow");
        QCOMPARE(page->findChild<QLineEdit*>("fMediaEdit")->text(), "/" + mark + "sdrow");
        t->setCurrentCell(0, 0);
        emit t->cellDoubleClicked(0, 0);
        QTRY_VERIFY(names(t).contains(mark + "gpj.exe.mp3"));

        QTemporaryDir target;
        select(t, {mark + "gpj.exe.mp3"});
        modal.fileAnswers << QStringList{target.path()};
        button(*page, "fDownloadBtn")->click();
        QTRY_COMPARE(nxReadFile(target.path() + "/" + rlo + "gpj.exe.mp3"), nxPattern(100));

        select(t, {mark + "gpj.exe.mp3"});
        button(*page, "fDelBtn")->click();
        QTRY_VERIFY(!names(t).contains(mark + "gpj.exe.mp3"));
        QVERIFY(!QFileInfo::exists(mediaDisk("/" + rlo + "gpj.exe.mp3")));
        QCOMPARE(modal.texts(), QStringList{"Delete chosen media?"});
    }

    void deletes()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        // A folder that holds a folder stays, with the message; an empty one and a file go.
        select(t, {"news", "empty", "bell.mp3"});
        button(*page, "fDelBtn")->click();
        QCOMPARE(modal.texts().value(0), QString("Delete chosen media?"));
        QTRY_COMPARE(modal.count(), 2);
        QCOMPARE(modal.boxes[1].title, QString::fromUtf8("提示"));
        QCOMPARE(modal.texts()[1], QString::fromUtf8("当前目录：\n    news\n    下面还有目录，请依次删除。"));
        QTRY_COMPARE(names(t), (QStringList{"music", "news", "big.mp3", "odd.mp3"}));
        QVERIFY(QFileInfo(mediaDisk("/news/2019")).isDir());
        QVERIFY(!QFileInfo::exists(mediaDisk("/empty")) && !QFileInfo::exists(mediaDisk("/bell.mp3")));

        // A folder holding only files goes with them.
        QVERIFY(QDir(mediaDisk("/music/classic")).removeRecursively());
        QVERIFY(nxWriteFile(mediaDisk("/music/a.mp3"), "a"));
        select(t, {"music"});
        button(*page, "fDelBtn")->click();
        QTRY_VERIFY(!names(t).contains("music"));
        QVERIFY(!QFileInfo::exists(mediaDisk("/music")));
        QCOMPARE(modal.count(), 3);
    }

    void newFolders_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");   // the message of a refused name, then corrected
        QTest::addColumn<QString>("made");
        const QString illegal = "Name contains illegal characters!";
        QTest::newRow("plain") << "2020" << QString() << "2020";
        QTest::newRow("cut at the dot") << "2021.05" << QString() << "2021";
        QTest::newRow("cut to nothing") << ".x" << illegal << "fixed";
        QTest::newRow("separator") << "a/b" << illegal << "fixed";
        QTest::newRow("a listed folder") << "music.x" << "music already exists." << "fixed";
    }

    void newFolders()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, made);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QString kept;
        answerNameTwice(modal, typed, made, &kept);
        sim.clearRequests();
        button(*page, "fNewDirBtn")->click();
        QTRY_VERIFY_WITH_TIMEOUT(names(mediaTable(*page)).contains(made), exchangeAndListingMs());
        QVERIFY(QFileInfo(mediaDisk("/" + made)).isDir());
        QCOMPARE(commands(sim, "CreatDIR").size(), 1);
        if (!refusal.isEmpty()) {
            QCOMPARE(modal.texts(), QStringList{refusal});
            QCOMPARE(kept, typed);
        } else {
            QCOMPARE(modal.count(), 0);
        }
    }

    // The task editors' browser shows a listing error while the media page downloads: the box
    // holds up none of the worker's work, and the download completes while it is open.
    void listingErrorBoxHoldsUpNoTransfer()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget taskTable(0, 2);
        NxTaskMediaListViewCtrl task(&taskTable);
        NxFtpManage::instance()->getClient()->setTaskMediaView(&task);
        task.openMediaRoot();
        QTRY_COMPARE(names(&taskTable), rootNames());
        QVERIFY(QDir(mediaDisk("/news")).removeRecursively());
        QTemporaryDir target;
        const QByteArray local = (target.path() + "/bell.mp3").toLocal8Bit();
        bool completed = false;
        modal.onBox = [&](BaseMessageDialog*) {
            // A listing of the media page's folder, then the download, queued while the box is open.
            page->mediaView()->slot_updateCurrentPathList();
            const std::string remote = page->mediaView()->getDownloadRemotePath("bell.mp3");
            QCOMPARE(page->transferQueue()->addDownloadJob("bell.mp3", remote.c_str(), local.constData(), 1000), 0);
            completed = QTest::qWaitFor([&] {
                return nxReadFile(QString::fromLocal8Bit(local)) == nxPattern(1000) && page->transferQueue()->jobs().empty();
            }, 10000);
        };
        const int row = rowOf(&taskTable, "news");
        taskTable.setCurrentCell(row, 0);
        emit taskTable.cellDoubleClicked(row, 0);
        QTRY_COMPARE(modal.texts(), QStringList{QString::fromUtf8("获取目录媒体：\n    news\n    失败。网络错误。请重试。")});
        QVERIFY2(completed, "the download did not complete while the box was open");
    }

    void refusalsShowTheError_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("row");       // the chosen row, or the typed folder name
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("answered");     // an error answer; else closed without one
        QTest::addColumn<QString>("text");
        const QString retry = QString::fromUtf8("\n    失败。网络错误。请重试。");
        const QString failed = QString::fromUtf8("\n    失败。");
        // A new folder or a rename the service refuses with a reason shows that reason.
        QTest::newRow("new folder answered with an error") << "mkdir" << "2020" << "CreatDIR" << true
                                                           << QString::fromUtf8("创建文件夹：\n    2020") + failed + "refused";
        QTest::newRow("new folder closed") << "mkdir" << "2020" << "CreatDIR" << false
                                           << QString::fromUtf8("创建文件夹：\n    2020") + retry;
        QTest::newRow("file delete answered with an error") << "delete" << "bell.mp3" << "DelFile" << true
                                                            << QString::fromUtf8("删除文件：\n    bell.mp3") + retry;
        QTest::newRow("file delete closed") << "delete" << "bell.mp3" << "DelFile" << false
                                            << QString::fromUtf8("删除文件：\n    bell.mp3") + retry;
        QTest::newRow("folder delete answered with an error") << "delete" << "empty" << "DeleteDIR" << true
                                                              << QString::fromUtf8("删除目录：\n    empty") + retry;
        QTest::newRow("folder delete closed") << "delete" << "empty" << "DeleteDIR" << false
                                              << QString::fromUtf8("删除目录：\n    empty") + retry;
        QTest::newRow("rename answered with an error") << "rename" << "bell.mp3" << "RenameFile" << true
                                                       << QString::fromUtf8("重命名文件：\n    bell.mp3") + failed + "refused";
        QTest::newRow("rename closed") << "rename" << "bell.mp3" << "RenameFile" << false
                                       << QString::fromUtf8("重命名文件：\n    bell.mp3") + retry;
        // The service's refusal of a name it holds that the listing did not show yet.
        QTest::newRow("rename onto a name the service holds") << "rename unlisted" << "bell.mp3" << "RenameFile"
                                                              << false
                                                              << QString::fromUtf8("重命名文件：\n    bell.mp3") + failed
                + "name already in use";
        QTest::newRow("rename refused with a long reason") << "rename long" << "bell.mp3" << "RenameFile" << true
                                                           << QString::fromUtf8("重命名文件：\n    bell.mp3") + failed
                + "line break" + QString(110, 'x');
    }

    // A change the file service refuses shows the page's error text and changes nothing.
    void refusalsShowTheError()
    {
        QFETCH(QString, action);
        QFETCH(QString, row);
        QFETCH(QString, command);
        QFETCH(bool, answered);
        QFETCH(QString, text);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        QStringList expectedNames = rootNames();
        if (action == "rename long")
            sim.setScriptedReply(command, "{\"Command\":\"Error\",\"Reason\":\"line\\r\\nbreak" + QByteArray(200, 'x')
                                              + "\"}\r\n\r\n");
        else if (answered)
            sim.setScriptedReply(command, "{\"Command\":\"Error\",\"Reason\":\"refused\"}\r\n\r\n");
        else if (action == "rename unlisted") {
            // Made after the listing the page shows.
            QVERIFY(nxWriteFile(mediaDisk("/chime.mp3"), "the other bytes"));
            expectedNames.insert(expectedNames.indexOf("odd.mp3"), "chime.mp3");
        } else
            sim.setRefusedCommands({command});
        QStringList expected{text};
        if (action == "mkdir") {
            answerName(modal, row);
            button(*page, "fNewDirBtn")->click();
        } else if (action.startsWith("rename")) {
            select(t, {row});
            answerName(modal, "chime");
            button(*page, "fRenameBtn")->click();
        } else {
            select(t, {row});
            button(*page, "fDelBtn")->click();
            expected.prepend("Delete chosen media?");
        }
        QTRY_COMPARE(modal.texts(), expected);
        QCOMPARE(modal.boxes.last().title, QString::fromUtf8("错误"));
        QCOMPARE(commands(sim, command).size(), 1);
        QTRY_COMPARE(TcpSocketClient::instance()->pendingCount(), 0);
        QTRY_COMPARE(names(t), expectedNames);
        for (const QString& n : rootNames())
            QVERIFY2(QFileInfo::exists(mediaDisk("/" + n)), qPrintable(n));
        QCOMPARE(nxReadFile(mediaDisk("/bell.mp3")), nxPattern(1000));
        if (action == "rename unlisted")
            QCOMPARE(nxReadFile(mediaDisk("/chime.mp3")), QByteArray("the other bytes"));
    }

    void lateAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("row");       // the chosen row, or the typed folder name
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("after"); // the listing read again
        QTest::addColumn<QString>("told");      // the no-answer box
        const QString tail = " The change may have been made: the folder is listed again.";
        QTest::newRow("rename") << "rename" << "bell.mp3" << "RenameFile"
                                << QStringList{"empty", "music", "news", "big.mp3", "chime.mp3", "odd.mp3"}
                                << "No answer came in time about bell.mp3." + tail;
        QTest::newRow("folder rename") << "rename" << "music" << "RenameDIR"
                                       << QStringList{"chime", "empty", "news", "bell.mp3", "big.mp3", "odd.mp3"}
                                       << "No answer came in time about music." + tail;
        QTest::newRow("new folder") << "mkdir" << "2020" << "CreatDIR"
                                    << QStringList{"2020", "empty", "music", "news", "bell.mp3", "big.mp3", "odd.mp3"}
                                    << "No answer came in time about 2020." + tail;
        QTest::newRow("file delete") << "delete" << "bell.mp3" << "DelFile"
                                     << QStringList{"empty", "music", "news", "big.mp3", "odd.mp3"}
                                     << "No answer came in time about bell.mp3." + tail;
        QTest::newRow("folder delete") << "delete" << "empty" << "DeleteDIR"
                                       << QStringList{"music", "news", "bell.mp3", "big.mp3", "odd.mp3"}
                                       << "No answer came in time about empty." + tail;
    }

    // The service carries a change out at once and answers after the client's wait: the page
    // says no answer came in time about the file or folder (no network error), lists the folder
    // again, which shows the change once, and sends nothing twice. The rename dialog stays open with the typed name; its
    // next OK finds the new name standing and the old one gone, and closes without sending.
    void lateAnswers()
    {
        QFETCH(QString, action);
        QFETCH(QString, row);
        QFETCH(QString, command);
        QFETCH(QStringList, after);
        QFETCH(QString, told);
        const QString noAnswer = told;
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        // Longer than the answer limit of this test (3000 ms).
        sim.setCommandDelayMs(command, 6000);
        sim.clearRequests();
        QStringList boxesWhileOpen;
        QString kept;
        int secondResult = -1;
        if (action == "rename") {
            select(t, {row});
            modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
                auto* edit = d->findChild<QLineEdit*>("fNameEdit");
                auto* ok = d->findChild<QPushButton*>("fOkBtn");
                edit->setText("chime");
                ok->click();
                QVERIFY(QTest::qWaitFor([&] { return d->result() == QDialog::Accepted || ok->isEnabled(); }, 10000));
                QVERIFY(d->isVisible());
                QVERIFY(QTest::qWaitFor([&] { return names(t) == after; }, 10000));
                boxesWhileOpen = modal.texts();
                kept = edit->text();
                ok->click();
                secondResult = d->result();
            });
            button(*page, "fRenameBtn")->click();
            QCOMPARE(boxesWhileOpen, QStringList{noAnswer});
            QCOMPARE(kept, QString("chime"));
            QCOMPARE(secondResult, int(QDialog::Accepted));
        } else if (action == "mkdir") {
            answerName(modal, row);
            button(*page, "fNewDirBtn")->click();
        } else {
            select(t, {row});
            button(*page, "fDelBtn")->click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(modal.texts().contains(noAnswer), 10000);
        QCOMPARE(modal.boxes.last().title, QString("Tips"));
        QTRY_COMPARE(TcpSocketClient::instance()->pendingCount(), 0);
        QTRY_COMPARE(names(t), after);
        QCOMPARE(commands(sim, command).size(), 1);
        QCOMPARE(modal.texts().count(noAnswer), 1);
        for (const QString& text : modal.texts())
            QVERIFY2(!text.contains(QString::fromUtf8("网络错误")), qPrintable(text));
    }

    void renameRetypedAfterNoAnswer_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("file") << "bell.mp3" << "tune" << "tune.mp3";
        QTest::newRow("folder") << "music" << "tunes" << "tunes";
    }

    // The first name's answer came late and the listing read again shows it made; the operator
    // then types another name: the next OK sends that name, from the name that stands, and the
    // dialog closes once the service took it.
    void renameRetypedAfterNoAnswer()
    {
        QFETCH(QString, row);
        QFETCH(QString, retyped);
        QFETCH(QString, renamed);
        const bool isDir = row == "music";
        const QString command = isDir ? "RenameDIR" : "RenameFile";
        const QString first = isDir ? "chime" : "chime.mp3";
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        select(t, {row});
        sim.setCommandDelayMs(command, 6000);     // longer than the answer limit (3000 ms)
        int result = -1;
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
            auto* edit = d->findChild<QLineEdit*>("fNameEdit");
            auto* ok = d->findChild<QPushButton*>("fOkBtn");
            auto answered = [&] { return d->result() == QDialog::Accepted || ok->isEnabled(); };
            edit->setText("chime");
            ok->click();
            QVERIFY(QTest::qWaitFor(answered, exchangeAndListingMs()));
            QVERIFY(QTest::qWaitFor([&] { return names(t).contains(first); }, exchangeAndListingMs()));
            sim.clearFaults();
            edit->setText(retyped);
            ok->click();
            QVERIFY(QTest::qWaitFor(answered, exchangeAndListingMs()));
            result = d->result();
            if (result != QDialog::Accepted)
                d->reject();
        });
        sim.clearRequests();
        button(*page, "fRenameBtn")->click();
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(QFileInfo::exists(mediaDisk("/" + renamed)));
        QVERIFY(!QFileInfo::exists(mediaDisk("/" + first)));
        const QStringList sent = commands(sim, command);
        QCOMPARE(sent.size(), 2);
        const QJsonObject second = QJsonDocument::fromJson(sent[1].toUtf8()).object();
        QCOMPARE(second.value(isDir ? "OldDirName" : "OldFileName").toString(), isDir ? "/" + first : first);
        QCOMPARE(second.value(isDir ? "NewDirName" : "NewFileName").toString(), isDir ? "/" + renamed : renamed);
        QTRY_VERIFY(names(t).contains(renamed));
        QCOMPARE(modal.texts(), QStringList{"No answer came in time about " + row
                                            + ". The change may have been made: the folder is listed again."});
    }

    void renameReachingTheServiceLate_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("file") << "bell.mp3" << "chime.mp3";
        QTest::newRow("folder") << "music" << "chime";
    }

    // The rename reaches the file service only after the console gave up: the folder read again
    // still shows the old name, and the retry of the same name is refused because the old name is
    // gone by then. The folder is listed again, the new name stands there: the rename is done, the
    // dialog closes, no refusal is shown and the page lists the new name, not the gone one.
    void renameReachingTheServiceLate()
    {
        QFETCH(QString, row);
        QFETCH(QString, renamed);
        const QString command = row == "music" ? "RenameDIR" : "RenameFile";
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        select(t, {row});
        sim.holdCommand(command);
        int result = -1;
        QStringList shownBeforeRetry;
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
            auto* edit = d->findChild<QLineEdit*>("fNameEdit");
            auto* ok = d->findChild<QPushButton*>("fOkBtn");
            auto answered = [&] { return d->result() == QDialog::Accepted || ok->isEnabled(); };
            edit->setText("chime");
            ok->click();
            QVERIFY(QTest::qWaitFor(answered, exchangeAndListingMs()));
            // The listing read after the time-out: the service has not acted yet.
            QVERIFY(QTest::qWaitFor([&] { return listedDirs(sim).size() == 1; }, exchangeAndListingMs()));
            QTRY_COMPARE(TcpSocketClient::instance()->pendingCount(), 0);
            QCOMPARE(sim.releaseHeld(), 1);
            QVERIFY(QFileInfo::exists(mediaDisk("/" + renamed)));
            shownBeforeRetry = names(t);
            ok->click();
            QVERIFY(QTest::qWaitFor(answered, exchangeAndListingMs()));
            result = d->result();
            if (result != QDialog::Accepted)
                d->reject();
        });
        sim.clearRequests();
        button(*page, "fRenameBtn")->click();
        QCOMPARE(shownBeforeRetry, rootNames());
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(commands(sim, command).size(), 2);
        QCOMPARE(modal.texts(), QStringList{"No answer came in time about " + row
                                            + ". The change may have been made: the folder is listed again."});
        QTRY_VERIFY(names(t).contains(renamed));
        QVERIFY(!names(t).contains(row));
        QVERIFY(!QFileInfo::exists(mediaDisk("/" + row)));
    }

    void renameAgainWhileTheOldNameIsListed_data()
    {
        QTest::addColumn<QString>("retyped");
        QTest::newRow("the same name") << "chime";
        QTest::newRow("another name") << "tune";
    }

    // The first name's answer did not come and the service never made it; meanwhile another
    // console stored a file of that name, so the folder listed again shows both names. The old
    // name still listed means the rename was not made: the same name again is refused as taken
    // (the dialog stays open), and another name is sent from the old name, leaving the other
    // console's file alone.
    void renameAgainWhileTheOldNameIsListed()
    {
        QFETCH(QString, retyped);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTableWidget* t = mediaTable(*page);
        select(t, {"bell.mp3"});
        sim.holdCommand("RenameFile");
        int result = -1;
        QStringList listedBeforeRetry;
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
            auto* edit = d->findChild<QLineEdit*>("fNameEdit");
            auto* ok = d->findChild<QPushButton*>("fOkBtn");
            auto answered = [&] { return d->result() == QDialog::Accepted || ok->isEnabled(); };
            edit->setText("chime");
            ok->click();
            QVERIFY(QTest::qWaitFor(answered, exchangeAndListingMs()));
            // The listing read after the time-out, then the other console's file and a listing
            // that shows it.
            QVERIFY(QTest::qWaitFor([&] { return listedDirs(sim).size() == 1; }, exchangeAndListingMs()));
            QTRY_COMPARE(TcpSocketClient::instance()->pendingCount(), 0);
            QVERIFY(nxWriteFile(mediaDisk("/chime.mp3"), "the other bytes"));
            page->mediaView()->slot_updateCurrentPathList();
            QVERIFY(QTest::qWaitFor([&] { return names(t).contains("chime.mp3"); }, exchangeAndListingMs()));
            listedBeforeRetry = names(t);
            // The held rename is dropped, never made.
            sim.clearFaults();
            edit->setText(retyped);
            ok->click();
            QVERIFY(QTest::qWaitFor(answered, exchangeAndListingMs()));
            result = d->result();
            if (result != QDialog::Accepted)
                d->reject();
        });
        sim.clearRequests();
        button(*page, "fRenameBtn")->click();
        QVERIFY(listedBeforeRetry.contains("bell.mp3"));
        const QString noAnswer = "No answer came in time about bell.mp3. The change may have been made: the folder is listed again.";
        const QStringList sent = commands(sim, "RenameFile");
        if (retyped == "chime") {
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(modal.texts(), (QStringList{noAnswer, "chime.mp3 already exists."}));
            QCOMPARE(sent.size(), 1);
        } else {
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(modal.texts(), QStringList{noAnswer});
            QCOMPARE(sent.size(), 2);
            const QJsonObject second = QJsonDocument::fromJson(sent[1].toUtf8()).object();
            QCOMPARE(second.value("OldFileName").toString(), QString("bell.mp3"));
            QCOMPARE(second.value("NewFileName").toString(), QString("tune.mp3"));
            QCOMPARE(nxReadFile(mediaDisk("/tune.mp3")), nxPattern(1000));
            QVERIFY(!QFileInfo::exists(mediaDisk("/bell.mp3")));
        }
        QCOMPARE(nxReadFile(mediaDisk("/chime.mp3")), QByteArray("the other bytes"));
    }

    void grabWithTransferInQueue()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        page->resize(845, 605);
        sim.setReplyDelayMs(5000);
        QTemporaryDir target;
        select(mediaTable(*page), {"bell.mp3"});
        modal.fileAnswers << QStringList{target.path()};
        button(*page, "fDownloadBtn")->click();
        QCOMPARE(queueTable(*page)->rowCount(), 1);
        QVERIFY(nxSaveGrab(page.get(), "NxMediaMgrForm"));
        sim.clearFaults();
    }
};

QTEST_MAIN(TestMediaPage)
#include "tst_mediapage.moc"
