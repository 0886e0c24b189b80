// The transfer queue with the real encoder and tagger, against the simulated file service.

#include "common/NxFileTestSupport.h"
#include "core/NxClock.h"
#include "model/services/NxDownAndUploadViewCtr.h"
#include "model/services/NxFtpClient.h"
#include "model/services/NxTranscodeProcess.h"
#include "model/services/NxTransferTableView.h"
#include "model/services/TcpSocketClient.h"
#include "sim/SimFileService.h"

#include <QMap>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

namespace {

// Runs the transfer queue controller against a real socket worker and a simulated file service,
// and reads the results from a fake table, the job list and files on disk. A test adds jobs, lets
// QTRY polling run the event loop so that the worker's signals arrive, and then checks rows,
// states and copied bytes. Most tests pass 0 as the controller's second argument and call
// refresh() by hand, so a row changes or goes at a moment the test chooses. The worker is one
// instance shared by the whole run, started once in initTestCase(), so faults set on the service
// and transfers still pending would carry over into the next test.
const QString kRoot = QStringLiteral("/media/Mp3Root");

// The transfer table without widgets: cells with text and id, progress bars,
// backgrounds and the menu state.
class FakeTable : public NxTransferTableView
{
public:
    // One table cell. Text, progress bar and background are kept apart, so removing a bar or
    // colouring a cell leaves the text as it was.
    struct Cell
    {
        // Set by setItem(). It tells a filled cell with id 0 from a cell that was never filled,
        // for which itemId() gives -1.
        bool item = false;
        QString text;
        int id = 0;
        int bar = -1;           // progress value, -1 without bar
        QString background;
    };
    QList<QVector<Cell>> rows;
    // The selected row, -1 for no selection. Tests set it to 0 before they use the menu entries.
    int current = -1;
    QList<bool> actions{true, true, true, true};

    int rowCount() const override { return rows.size(); }
    int currentRow() const override { return current; }
    // A new row gets its four columns at once, because the setters index the row directly and need
    // the cell to exist.
    void insertRow(int row) override { rows.insert(row, QVector<Cell>(4)); }
    void removeRow(int row) override { rows.removeAt(row); }
    // value() gives an empty row or a default cell for an index outside the table, so asking about
    // a row that has gone answers false instead of asserting. itemId() relies on this check before
    // it indexes.
    bool hasItem(int row, int col) const override { return rows.value(row).value(col).item; }
    int itemId(int row, int col) const override { return hasItem(row, col) ? rows[row][col].id : -1; }
    // Fills a cell without touching its bar or background. The row must have been inserted before.
    void setItem(int row, int col, const QString &text, int id) override
    {
        Cell &c = rows[row][col];
        c.item = true;
        c.text = text;
        c.id = id;
    }
    void setProgressBar(int row, int col, int percent) override { rows[row][col].bar = percent; }
    // Changes an existing bar only. After removeProgressBar() the value is -1 and a late progress
    // update is dropped, so the bar of a failed row does not come back.
    void setProgressValue(int row, int col, int percent) override
    {
        if (rows[row][col].bar >= 0)
            rows[row][col].bar = percent;
    }
    void removeProgressBar(int row, int col) override { rows[row][col].bar = -1; }
    void setBackground(int row, int col, const QString &colour) override { rows[row][col].background = colour; }
    void setActionsEnabled(bool d, bool u, bool p, bool r) override { actions = {d, u, p, r}; }

    QString text(int row, int col) const { return rows.value(row).value(col).text; }
};

} // namespace

// Fixture shared by all the tests. Members are destroyed in reverse order, so the service goes
// before the folder it serves, and both temporary folders are deleted with the object.
class TestTransferQueue : public QObject
{
    Q_OBJECT

    QTemporaryDir work;         // working directory: ./temp_mp3 and the note file
    QTemporaryDir dir;          // the file service's folder
    SimFileService sim;

    // Maps a path on the service to the real file behind it. The service path begins with a slash,
    // so plain joining is enough: /media/Mp3Root/n.mp3 lies under the temporary folder as
    // media/Mp3Root/n.mp3.
    QString disk(const QString &p) const { return dir.path() + p; }

    // Gives the first of the two external programs that is not on PATH, or an empty string when
    // both are found. The encoding tests fail on a name returned here, so a machine without the
    // tools does not pass them by leaving them out.
    static QString toolMissing()
    {
        for (const QString &tool : {NxTranscodeProcess::encoderProgram(), NxTranscodeProcess::taggerProgram()})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return tool;
        return QString();
    }

private slots:
    // The order matters: the controller works with relative paths such as ./temp_mp3, so the
    // working directory is changed before any controller exists, and the service must be listening
    // before its port can be given to the worker.
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(work.path()));
        QVERIFY(sim.start(dir.path()));
        QDir().mkpath(disk(kRoot + "/news"));
        TcpSocketClient *worker = TcpSocketClient::instance();
        nxAimFileWorker(worker, sim.port());
        worker->start();
    }

    // Runs before every test function and every data row. Tests end with jobs still queued, and
    // noteFile() counts on a file with exactly its own two records.
    void init()
    {
        QFile::remove(NxDownAndUploadViewCtr::noteFileName());
    }

    // The id is a running hash that starts at 5381 and takes h * 33 + byte for each byte. For
    // "abc": 5381 * 33 + 97 = 177670, then 177670 * 33 + 98 = 5863208, then 5863208 * 33 + 99 =
    // 193485963. An empty name keeps the start value.
    void jobIds_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("id");
        QTest::newRow("abc") << QByteArray("abc") << 193485963;
        QTest::newRow("empty") << QByteArray("") << 5381;
        // Bytes count as signed char, so 0xff adds -1 and the result is 177572. Taken as unsigned
        // it would add 255 and give other ids for names outside ASCII.
        QTest::newRow("high byte counts negative") << QByteArray("\xff") << 5381 * 33 - 1;
        QTest::newRow("wraps and keeps 31 bits") << QByteArray("abcdefghijklmnop") << 2014620301;
        // The three bytes E4 B8 AD count as -28, -72 and -83: 177545, then 5858913, then
        // 193344046.
        QTest::newRow("UTF-8 bytes count negative") << QByteArray("中") << 193344046;
    }

    void jobIds()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, id);
        QCOMPARE(NxTransferJob::idOfName(name.constData()), id);
    }

    // Leftovers lie both directly in the folder and in a job's subfolder, so the clearing has to
    // go down into folders. The folder itself must exist afterwards, since encoded files are put
    // there.
    void constructionEmptiesTheTemporaryFolder()
    {
        QVERIFY(nxWriteFile("temp_mp3/old.mp3", "x"));
        QVERIFY(nxWriteFile("temp_mp3/123/left.mp3", "x"));
        FakeTable table;
        NxDownAndUploadViewCtr ctr(&table, 0);
        QVERIFY(QFileInfo("temp_mp3").isDir());
        QCOMPARE(QDir("temp_mp3").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        // Constructing a controller also registers it as the transfer view of the shared client,
        // so the newest controller is the one the client knows.
        QCOMPARE(NxFtpManage::instance()->getClient()->transferView(), &ctr);
    }

    // A refused job returns -1 and leaves neither a row nor a list entry behind. An accepted one
    // returns 0.
    void refusedJobs()
    {
        FakeTable table;
        NxDownAndUploadViewCtr ctr(&table, 0);
        // 3 + 253 = 256 bytes. The path fields hold 256 bytes including the closing zero, so this
        // is the shortest path that no longer fits.
        const QByteArray longPath = "/m/" + QByteArray(253, 'p');
        QCOMPARE(ctr.addDownloadJob(nullptr, "/m/a", "/tmp/a", 1), -1);
        QCOMPARE(ctr.addDownloadJob("a", nullptr, "/tmp/a", 1), -1);
        QCOMPARE(ctr.addUploadJob("a", "/tmp/a.wav", nullptr, 1), -1);
        QCOMPARE(ctr.addDownloadJob("a", longPath.constData(), "/tmp/a", 1), -1);
        QCOMPARE(ctr.addUploadJob("a", "/tmp/a.wav", longPath.constData(), 1), -1);
        QCOMPARE(table.rowCount(), 0);
        QVERIFY(ctr.jobs().empty());

        // A long display name is cut at a character boundary, not refused.
        QByteArray name;
        // 60 characters of 3 bytes make 180 bytes. The name field has room for 127 and a closing
        // zero, and 42 whole characters are 126 bytes; a cut at 127 would leave a broken UTF-8
        // sequence.
        for (int i = 0; i < 60; ++i)
            name += "名";
        QVERIFY(nxWriteFile(disk(kRoot + "/n.mp3"), "n"));
        QCOMPARE(ctr.addDownloadJob(name.constData(), (kRoot + "/n.mp3").toUtf8().constData(),
                                    QDir(work.path()).filePath("n.mp3").toUtf8().constData(), 1),
                 0);
        const QByteArray stored(ctr.jobs().front().name);
        QCOMPARE(stored.size(), 126);
        QVERIFY(name.startsWith(stored));
    }

    void downloadRunsToTheEnd()
    {
        FakeTable table;
        // Without the second argument the controller refreshes by itself: this test never calls
        // refresh(), yet the row has to go.
        NxDownAndUploadViewCtr ctr(&table);
        // Progress reaches the controller through this connection. The worker outlives the test,
        // and Qt drops the connection when the controller is destroyed.
        connect(TcpSocketClient::instance(), &TcpSocketClient::updateProgressIndicator, &ctr,
                &NxDownAndUploadViewCtr::slot_progressIndicator);
        const QByteArray content = nxPattern(300000);
        QVERIFY(nxWriteFile(disk(kRoot + "/news/d.mp3"), content));
        const QString local = QDir(work.path()).filePath("d.mp3");
        QCOMPARE(ctr.addDownloadJob("d.mp3", (kRoot + "/news/d.mp3").toUtf8().constData(),
                                    local.toUtf8().constData(), content.size()),
                 0);
        // The row is already complete when addDownloadJob() returns, as no event loop has run
        // since. Column 0 carries the job id and column 1 the size in bytes; 300000 / 1048576 is
        // shown as 0.29MB.
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(table.text(0, 0), QString("正在下载"));
        QCOMPARE(table.itemId(0, 0), NxTransferJob::idOfName("d.mp3"));
        QCOMPARE(table.text(0, 1), QString("d.mp3"));
        QCOMPARE(table.itemId(0, 1), content.size());
        QCOMPARE(table.rows[0][2].bar, 0);
        QCOMPARE(table.text(0, 3), QString("0.29MB"));
        // A running transfer offers only the pause entry.
        table.current = 0;
        ctr.tableWidgetClick();
        QCOMPARE(table.actions, (QList<bool>{false, false, true, false}));
        QTRY_COMPARE(table.rowCount(), 0);
        QVERIFY(ctr.jobs().empty());
        QCOMPARE(nxReadFile(local), content);
    }

    // The sizes a listing might wrongly give for a file of 300000 bytes. Column 3 shows them in
    // units of 1048576 bytes: 10 rounds to 0.00MB, 5000000 gives 4.77MB, and a negative size has
    // no number to show.
    void downloadEndsByItsOwnLength_data()
    {
        QTest::addColumn<qint64>("listed");
        QTest::addColumn<QString>("shown");     // column 3 until the service's length came
        QTest::newRow("listed smaller") << qint64(10) << "0.00MB";
        QTest::newRow("listed larger") << qint64(5000000) << "4.77MB";
        QTest::newRow("listed 0") << qint64(0) << "0.00MB";
        QTest::newRow("listed negative") << qint64(-5) << "Unknown";
    }

    // A download counts against the length the service announces, not the size the listing
    // gave: its row shows that length and ends when the transfer has ended.
    void downloadEndsByItsOwnLength()
    {
        QFETCH(qint64, listed);
        QFETCH(QString, shown);
        FakeTable table;
        NxDownAndUploadViewCtr ctr(&table, 0);
        connect(TcpSocketClient::instance(), &TcpSocketClient::updateProgressIndicator, &ctr,
                &NxDownAndUploadViewCtr::slot_progressIndicator);
        const QByteArray content = nxPattern(300000);
        QVERIFY(nxWriteFile(disk(kRoot + "/len.mp3"), content));
        const QString local = QDir(work.path()).filePath("len.mp3");
        QFile::remove(local);
        // Delays the service's answer, so that the listed size can still be seen in the row before
        // the announced length replaces it.
        sim.setReplyDelayMs(300);
        QCOMPARE(ctr.addDownloadJob("len.mp3", (kRoot + "/len.mp3").toUtf8().constData(),
                                    local.toUtf8().constData(), listed),
                 0);
        QCOMPARE(table.text(0, 3), shown);
        // The row must outlast this tick also with a listed size of 0, where 0 of 0 bytes would
        // otherwise look like a finished transfer.
        ctr.refresh();
        QCOMPARE(table.rowCount(), 1);
        QTRY_COMPARE(table.text(0, 3), QString("0.29MB"));
        QCOMPARE(table.itemId(0, 1), content.size());
        QTRY_COMPARE(nxReadFile(local), content);
        // The inner parentheses make the comma expression one macro argument, so refresh() runs
        // anew on each poll until the finished row is gone.
        QTRY_VERIFY((ctr.refresh(), table.rowCount() == 0));
        QVERIFY(ctr.jobs().empty());
        sim.clearFaults();
    }

    void failedDownloadIsShownThenRemoved()
    {
        FakeTable table;
        NxDownAndUploadViewCtr ctr(&table, 0);
        connect(TcpSocketClient::instance(), &TcpSocketClient::updateProgressIndicator, &ctr,
                &NxDownAndUploadViewCtr::slot_progressIndicator);
        QCOMPARE(ctr.addDownloadJob("gone.mp3", (kRoot + "/gone.mp3").toUtf8().constData(),
                                    QDir(work.path()).filePath("gone.mp3").toUtf8().constData(), 10),
                 0);
        // The worker's report alone changes the state. Job and row stay until refresh() is called,
        // so front() is valid on each poll.
        QTRY_COMPARE(ctr.jobs().front().state, int(NxTransferJob::Failed));
        // The manual clock is put in before the first refresh() that shows the failure, so the
        // time on display is measured on it alone. The guard is declared after the clock and
        // therefore runs first, taking the pointer back before the clock is destroyed.
        NxManualClock clock;
        NxClock::setInstance(&clock);
        auto restore = qScopeGuard([] { NxClock::setInstance(nullptr); });
        ctr.refresh();
        QCOMPARE(table.text(0, 0), QString("下载错误"));
        // The service's own reason for the refusal.
        QCOMPARE(table.text(0, 2), QString("no such file"));
        QCOMPARE(table.rows[0][2].bar, -1);
        for (int col = 0; col < 4; ++col)
            QCOMPARE(table.rows[0][col].background, QString("#fdf6ec"));

        // The menu entries open for a failed job change nothing.
        table.current = 0;
        ctr.tableWidgetClick();
        QCOMPARE(table.actions, (QList<bool>{true, true, true, true}));
        ctr.downloadAction();
        ctr.uploadAction();
        ctr.pauseAction();
        ctr.deleteAction();
        QCOMPARE(ctr.jobs().size(), size_t(1));
        QCOMPARE(ctr.jobs().front().state, int(NxTransferJob::Failed));

        // Up 10 s and seen by the operator (the menu entries were his actions): it goes, not before.
        clock.advanceMs(NxDownAndUploadViewCtr::failShownMs - 1);
        // 59 further ticks one millisecond before the limit leave the row in place: the clock
        // decides, not the number of refreshes.
        for (int tick = 2; tick <= 60; ++tick) {
            ctr.refresh();
            QCOMPARE(table.rowCount(), 1);
        }
        clock.advanceMs(1);
        ctr.refresh();
        QCOMPARE(table.rowCount(), 0);
        QVERIFY(ctr.jobs().empty());
    }

    // A failure shown longer than 10 s stays until the operator acts on the queue: a new
    // transfer counts, and a failure after that action is not taken as seen.
    void failedRowWaitsForTheOperator()
    {
        NxManualClock clock;
        NxClock::setInstance(&clock);
        auto restore = qScopeGuard([] { NxClock::setInstance(nullptr); });
        FakeTable table;
        NxDownAndUploadViewCtr ctr(&table, 0);
        connect(TcpSocketClient::instance(), &TcpSocketClient::updateProgressIndicator, &ctr,
                &NxDownAndUploadViewCtr::slot_progressIndicator);
        const QByteArray local = QDir(work.path()).filePath("gone1.mp3").toUtf8();
        QCOMPARE(ctr.addDownloadJob("gone1.mp3", (kRoot + "/gone1.mp3").toUtf8().constData(), local.constData(), 10), 0);
        QTRY_COMPARE(ctr.jobs().front().state, int(NxTransferJob::Failed));
        ctr.refresh();
        QCOMPARE(table.text(0, 2), QString("no such file"));
        // An hour is far beyond the 10 seconds, but nobody has acted on the queue, so time alone
        // must not remove the row.
        clock.advanceMs(3600 * 1000);
        for (int tick = 0; tick < 20; ++tick)
            ctr.refresh();
        QCOMPARE(table.rowCount(), 1);
        // The operator starts another transfer, which fails too: the first goes, the second stays.
        const QByteArray local2 = QDir(work.path()).filePath("gone2.mp3").toUtf8();
        QCOMPARE(ctr.addDownloadJob("gone2.mp3", (kRoot + "/gone2.mp3").toUtf8().constData(), local2.constData(), 10), 0);
        QTRY_COMPARE(ctr.jobs().back().state, int(NxTransferJob::Failed));
        // This tick removes the first row, which is now both old enough and seen, and puts the
        // second failure on display. The hour that follows starts after the operator's last
        // action, so the second row stays.
        ctr.refresh();
        clock.advanceMs(3600 * 1000);
        ctr.refresh();
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(table.text(0, 1), QString("gone2.mp3"));
        QCOMPARE(table.text(0, 2), QString("no such file"));
    }

    // The menu acts on the job's state when an entry is chosen: a running download is not
    // started a second time, even when the entry was enabled while its row was selected earlier.
    void runningDownloadIsNotStartedAgain()
    {
        FakeTable table;
        NxDownAndUploadViewCtr ctr(&table, 0);   // no progress signals: both jobs stay running
        // Counts the worker's reports. They do not reach the controller, so the spy is how the
        // test learns that both transfers have ended.
        QSignalSpy finished(TcpSocketClient::instance(), &TcpSocketClient::updateProgressIndicator);
        const QByteArray local = QDir(work.path()).filePath("r.mp3").toUtf8();
        QCOMPARE(ctr.addDownloadJob("r1.mp3", (kRoot + "/r1.mp3").toUtf8().constData(), local.constData(), 10), 0);
        QCOMPARE(ctr.addDownloadJob("r2.mp3", (kRoot + "/r2.mp3").toUtf8().constData(), local.constData(), 10), 0);
        const int first = NxTransferJob::idOfName("r1.mp3");
        const int second = NxTransferJob::idOfName("r2.mp3");

        table.current = 0;
        // Stands for entries left enabled by an earlier selection. tableWidgetClick() is not
        // called, so the actions themselves have to look at the job's state.
        table.actions = {true, true, true, true};
        ctr.downloadAction();
        ctr.uploadAction();
        // A copy of the list, so the checks below look at one moment. Unchanged order and ids show
        // that no job was taken out and queued again.
        const std::list<NxTransferJob> jobs = ctr.jobs();
        QCOMPARE(int(jobs.size()), 2);
        QCOMPARE(jobs.front().id, first);
        QCOMPARE(jobs.back().id, second);
        QCOMPARE(jobs.front().state, int(NxTransferJob::Downloading));
        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(table.itemId(0, 0), first);
        QCOMPARE(table.itemId(1, 0), second);
        QCOMPARE(table.actions, (QList<bool>{true, true, true, true}));
        // The two downloads of files the service lacks fail; the worker is idle for the next test.
        QTRY_COMPARE(finished.count(), 2);
    }

    // The id is a hash of the name, so equal names collide; the second job takes the next number,
    // id + 1. Reports are matched by id, and with a shared one the first job would end along with
    // the second.
    void sameNamesGetTheirOwnIds()
    {
        FakeTable table;
        NxDownAndUploadViewCtr ctr(&table, 0);
        QVERIFY(nxWriteFile(disk(kRoot + "/s.mp3"), "s"));
        const QByteArray remote = (kRoot + "/s.mp3").toUtf8();
        QCOMPARE(ctr.addDownloadJob("s.mp3", remote.constData(), QDir(work.path()).filePath("s1.mp3").toUtf8().constData(), 100), 0);
        QCOMPARE(ctr.addDownloadJob("s.mp3", remote.constData(), QDir(work.path()).filePath("s2.mp3").toUtf8().constData(), 100), 0);
        const int id = NxTransferJob::idOfName("s.mp3");
        QCOMPARE(table.itemId(0, 0), id);
        QCOMPARE(table.itemId(1, 0), id + 1);
        // The length has to come before the progress: a download counts as complete against the
        // announced length, not against the 100 given when it was added.
        ctr.slot_transferLength(id + 1, 100);
        ctr.slot_progressIndicator(id + 1, 100, 0);
        ctr.refresh();          // the second job is complete and goes; the first stays
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(table.itemId(0, 0), id);
    }

    // A job over 4 GiB keeps its size: progress is shown against the whole size and the job
    // ends only when every byte has been reported.
    void largeSizesStay64Bit()
    {
        FakeTable table;
        NxDownAndUploadViewCtr ctr(&table, 0);
        // 5LL makes the product 64-bit. 5 * 1024^3 is 5368709120, which does not fit in an int.
        const qint64 size = 5LL * 1024 * 1024 * 1024;
        QVERIFY(nxWriteFile(disk(kRoot + "/huge.mp3"), "h"));
        QCOMPARE(ctr.addDownloadJob("huge.mp3", (kRoot + "/huge.mp3").toUtf8().constData(),
                                    QDir(work.path()).filePath("huge.mp3").toUtf8().constData(), size), 0);
        const int id = NxTransferJob::idOfName("huge.mp3");
        QCOMPARE(ctr.jobs().front().totalBytes, size);
        QCOMPARE(table.text(0, 3), QString("5120.00MB"));
        ctr.slot_transferLength(id, size);
        ctr.slot_progressIndicator(id, size / 2, 0);
        ctr.refresh();
        QCOMPARE(table.rows[0][2].bar, 50);
        // Cut to 32 bits, 5368709120 becomes 1073741824, a fifth of the size. The job must go on;
        // had the total been cut the same way, the two would be equal and the row would go.
        ctr.slot_progressIndicator(id, qint64(int(size)), 0);   // what a 32-bit count would report
        ctr.refresh();
        QCOMPARE(table.rowCount(), 1);
        ctr.slot_progressIndicator(id, size, 0);
        ctr.refresh();
        QCOMPARE(table.rowCount(), 0);
        // The real one-byte file fails its length check or finishes; either way the worker is idle after.
        QTRY_COMPARE(TcpSocketClient::instance()->pendingCount(), 0);
    }

    // Covers the encoder queue from adding to cleaning up: one job encodes while the others wait,
    // a failing one does not hold up those behind it, and two sources with the same file name do
    // not overwrite each other's output.
    void uploadsAreEncodedOneAtATime()
    {
        if (!toolMissing().isEmpty())
            QFAIL(qPrintable(toolMissing() + " is not on PATH"));
        QTemporaryDir source;
        QVERIFY(nxWriteToneWav(source.filePath("tone.wav"), 1.0));
        QDir().mkpath(source.filePath("other"));
        // Same file name as the first source but other sound data, so that the comparison of the
        // two uploaded files can tell them apart.
        QVERIFY(nxWriteToneWav(source.filePath("other/tone.wav"), 0.5, 22050, 660));
        QDir().mkpath(disk(kRoot + "/up1"));
        QDir().mkpath(disk(kRoot + "/up2"));

        FakeTable table;
        NxDownAndUploadViewCtr ctr(&table);
        connect(TcpSocketClient::instance(), &TcpSocketClient::updateProgressIndicator, &ctr,
                &NxDownAndUploadViewCtr::slot_progressIndicator);
        // The converted strings are temporaries that live until the call returns, so the pointers
        // are valid during addUploadJob() only. A missing source gives size 0.
        auto add = [&](const char *name, const QString &local, const QString &remote) {
            return ctr.addUploadJob(name, local.toLocal8Bit().constData(), remote.toUtf8().constData(),
                                    int(QFileInfo(local).size()));
        };
        QCOMPARE(add("tone.wav", source.filePath("tone.wav"), kRoot + "/up1/tone.wav"), 0);
        // The encoder fails on a source that is gone.
        QCOMPARE(add("bad.wav", source.filePath("gone.wav"), kRoot + "/up1/bad.wav"), 0);
        QCOMPARE(add("tone.wav", source.filePath("other/tone.wav"), kRoot + "/up2/tone.wav"), 0);
        QCOMPARE(table.rowCount(), 3);
        QCOMPARE(table.text(0, 0), QString("正在转码"));
        QCOMPARE(table.text(1, 0), QString("等待转码"));
        QCOMPARE(table.text(2, 0), QString("等待转码"));
        // The count takes in the job being encoded as well as the two that wait.
        QCOMPARE(ctr.transcodeCount(), 3);
        const int firstId = table.itemId(0, 0);
        const int thirdId = table.itemId(2, 0);
        // The encoded file lies in a folder named after the job id, so different ids keep the two
        // tone.mp3 files apart.
        QVERIFY(firstId != thirdId);
        // The gone source has no bytes: a tick before its encode ends its row as over, and its
        // encode, when its turn comes, fails and leaves no folder behind.
        ctr.refresh();
        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(table.itemId(0, 0), firstId);
        QCOMPARE(table.itemId(1, 0), thirdId);

        // Never more than one encode at a time, in the order added; the bad one drops out.
        int maxEncoding = 0;
        // The lambda is called again on each poll and notes the highest number of rows seen
        // encoding at once. It ends when both files have arrived and the table is empty; a row
        // that stays would run into the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                int encoding = 0;
                for (int r = 0; r < table.rowCount(); ++r)
                    encoding += table.text(r, 0) == "正在转码";
                maxEncoding = qMax(maxEncoding, encoding);
                return QFileInfo::exists(disk(kRoot + "/up1/tone.mp3"))
                    && QFileInfo::exists(disk(kRoot + "/up2/tone.mp3")) && table.rowCount() == 0;
            }(),
            20000);
        QCOMPARE(maxEncoding, 1);
        QCOMPARE(ctr.transcodeCount(), 0);
        QVERIFY(!QFileInfo::exists(disk(kRoot + "/up1/gone.mp3")));
        // Each upload had its own encoded file; both went, and both are removed again.
        const QByteArray one = nxReadFile(disk(kRoot + "/up1/tone.mp3"));
        const QByteArray two = nxReadFile(disk(kRoot + "/up2/tone.mp3"));
        QVERIFY(one.size() > 1000 && two.size() > 500);
        QVERIFY(one != two);
        QCOMPARE(QDir("temp_mp3").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The service refuses the upload after the encoding has succeeded. The encoded file stays as
    // long as the failed row is shown and goes with it, together with the job's folder.
    void refusedUploadFailsAndTakesItsFileAlong()
    {
        if (!toolMissing().isEmpty())
            QFAIL(qPrintable(toolMissing() + " is not on PATH"));
        QTemporaryDir src;
        QVERIFY(nxWriteToneWav(src.filePath("r.wav"), 0.3));
        sim.setRefusedCommands({"PostFile"});
        FakeTable table;
        NxDownAndUploadViewCtr ctr(&table, 0);
        connect(TcpSocketClient::instance(), &TcpSocketClient::updateProgressIndicator, &ctr,
                &NxDownAndUploadViewCtr::slot_progressIndicator);
        QCOMPARE(ctr.addUploadJob("r.wav", src.filePath("r.wav").toLocal8Bit().constData(),
                                  (kRoot + "/news/r.wav").toUtf8().constData(), 1),
                 0);
        // Read now because the folder name is built from it, and the job is gone by the last
        // check.
        const int id = ctr.jobs().front().id;
        QTRY_COMPARE_WITH_TIMEOUT(ctr.jobs().front().state, int(NxTransferJob::Failed), 10000);
        sim.clearFaults();
        QVERIFY(QFileInfo::exists(QString("temp_mp3/%1/r.mp3").arg(id)));
        // Shown as failed, also when every byte was written before the refusal.
        NxManualClock clock;
        NxClock::setInstance(&clock);
        auto restore = qScopeGuard([] { NxClock::setInstance(nullptr); });
        ctr.refresh();
        QCOMPARE(table.text(0, 2), QString("网络传输错误！"));
        // An upload's failure, not a download's.
        QCOMPARE(table.text(0, 0), QString("Upload Error"));
        // Stands in for an action of the operator; without it the row would stay however far the
        // clock moves.
        ctr.failuresSeen();
        clock.advanceMs(NxDownAndUploadViewCtr::failShownMs);
        ctr.refresh();
        QCOMPARE(table.rowCount(), 0);
        QVERIFY(!QFileInfo::exists(QString("temp_mp3/%1").arg(id)));
    }

    void queuedUploadClashesUntilItEnds_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("until done") << false;
        QTest::newRow("until failed") << true;
    }

    // An upload writes its folder and its encoded name on the server: it is found there while it
    // waits, encodes and sends, and no more once it is done or failed.
    void queuedUploadClashesUntilItEnds()
    {
        if (!toolMissing().isEmpty())
            QFAIL(qPrintable(toolMissing() + " is not on PATH"));
        QFETCH(bool, refused);
        QTemporaryDir src;
        QVERIFY(nxWriteToneWav(src.filePath("q.wav"), 0.5));
        QVERIFY(nxWriteToneWav(src.filePath("w.wav"), 0.3));
        // Slow replies keep the upload in its sending state long enough for the polling below to
        // see it.
        sim.setReplyDelayMs(500);
        if (refused)
            sim.setRefusedCommands({"PostFile"});
        auto restore = qScopeGuard([this] { sim.clearFaults(); });
        FakeTable table;
        NxDownAndUploadViewCtr ctr(&table, 0);
        connect(TcpSocketClient::instance(), &TcpSocketClient::updateProgressIndicator, &ctr,
                &NxDownAndUploadViewCtr::slot_progressIndicator);
        for (const char *name : {"q.wav", "w.wav"})
            QCOMPARE(ctr.addUploadJob(name, src.filePath(name).toLocal8Bit().constData(),
                                      (kRoot + "/news/" + name).toUtf8().constData(), 1),
                     0);
        QCOMPARE(table.text(0, 0), QString("正在转码"));
        QCOMPARE(table.text(1, 0), QString("等待转码"));
        // The remote paths were given with .wav, but the clash is looked up under the encoded .mp3
        // name. The last path shows that doubled slashes and "." are resolved before comparing.
        for (const char *path : {"/news/q.mp3", "/news/w.mp3", "/news//./w.mp3"})
            QVERIFY2(ctr.uploadQueuedTo(kRoot + path), path);
        // The local name is not the server's, and another folder is another path.
        for (const char *path : {"/news/q.wav", "/q.mp3", "/news/Q.mp3"})
            QVERIFY2(!ctr.uploadQueuedTo(kRoot + path), path);

        // Returns a copy of the job, found by name, or a default job when it is no longer listed.
        // No refresh() is called in this test, so a finished job stays in the list and its byte
        // counts can still be read.
        auto stateOfQ = [&ctr] {
            for (const NxTransferJob &j : ctr.jobs())
                if (QByteArray(j.name) == "q.wav")
                    return j;
            return NxTransferJob();
        };
        QTRY_COMPARE_WITH_TIMEOUT(stateOfQ().state, int(NxTransferJob::Uploading), 10000);
        QVERIFY(ctr.uploadQueuedTo(kRoot + "/news/q.mp3"));
        QTRY_VERIFY_WITH_TIMEOUT(stateOfQ().state == NxTransferJob::Failed
                                     || stateOfQ().doneBytes == stateOfQ().totalBytes,
                                 10000);
        QCOMPARE(stateOfQ().state == NxTransferJob::Failed, refused);
        QVERIFY(!ctr.uploadQueuedTo(kRoot + "/news/q.mp3"));
    }

    // Only a lower-case .wav ending is replaced; any other name is kept. The last row has to reach
    // the external programs and the service unchanged, with quotes, blanks and shell characters as
    // plain parts of the name.
    void encodedNames_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("wav becomes mp3") << "a b.wav" << "a b.mp3";
        QTest::newRow("mp3 stays") << "c.mp3" << "c.mp3";
        QTest::newRow("upper-case WAV stays") << "d.WAV" << "d.WAV";
        QTest::newRow("quotes and blanks") << "it's \"a\" & $(x).wav" << "it's \"a\" & $(x).mp3";
    }

    void encodedNames()
    {
        if (!toolMissing().isEmpty())
            QFAIL(qPrintable(toolMissing() + " is not on PATH"));
        QFETCH(QString, source);
        QFETCH(QString, encoded);
        QTemporaryDir src;
        // The content is WAV data whatever the ending says, so the c.mp3 row also gives the
        // encoder something to read.
        QVERIFY(nxWriteToneWav(src.filePath(source), 0.3));
        FakeTable table;
        NxDownAndUploadViewCtr ctr(&table, 0);
        QCOMPARE(ctr.addUploadJob("x", src.filePath(source).toLocal8Bit().constData(),
                                  (kRoot + "/news/" + source).toUtf8().constData(), 1),
                 0);
        const int id = ctr.jobs().front().id;
        QTRY_COMPARE_WITH_TIMEOUT(ctr.jobs().front().state, int(NxTransferJob::Uploading), 10000);
        // Once the job is uploading, its source path has been switched from the operator's file to
        // the encoded one in the job's own folder.
        QCOMPARE(QString(ctr.jobs().front().srcPath),
                 QString("./temp_mp3/%1/%2").arg(id).arg(encoded));
        QTRY_VERIFY(QFileInfo::exists(disk(kRoot + "/news/" + encoded)));
    }

    // Fixes the byte layout of the note file. A record has 695 bytes: a 7-byte tag, then the job's
    // fields at fixed offsets. Moving or resizing a field makes older note files unreadable.
    void noteFile()
    {
        {
            FakeTable table;
            NxDownAndUploadViewCtr ctr(&table, 0);
            QVERIFY(nxWriteFile(disk(kRoot + "/n1.mp3"), "1"));
            QCOMPARE(ctr.addDownloadJob("abc", (kRoot + "/missing.mp3").toUtf8().constData(),
                                        QDir(work.path()).filePath("n1.mp3").toUtf8().constData(), 1000),
                     0);
            QCOMPARE(ctr.addDownloadJob("n2", (kRoot + "/missing2.mp3").toUtf8().constData(),
                                        QDir(work.path()).filePath("n2.mp3").toUtf8().constData(), 5),
                     0);
        }
        const QByteArray note = nxReadFile(NxDownAndUploadViewCtr::noteFileName());
        QCOMPARE(note.size(), 2 * 695);
        const QByteArray rec = note.left(695);
        QCOMPARE(rec.left(7), QByteArray("classb:"));
        QCOMPARE(note.mid(695, 7), QByteArray("classb:"));
        // The id of "abc" from jobIds_data(), stored with its sign reversed. Reading as
        // little-endian keeps the check independent of the machine's byte order.
        QCOMPARE(qFromLittleEndian<qint32>(rec.constData() + 7), -193485963);
        QCOMPARE(qFromLittleEndian<qint32>(rec.constData() + 11), 0);
        QCOMPARE(qFromLittleEndian<qint32>(rec.constData() + 15), 0);
        QCOMPARE(rec.mid(19, 4), QByteArray("abc\0", 4));
        // Together with "abc" this fills the name field of 128 bytes, from 19 to 146. The unused
        // rest must be zero, so no stray memory ends up in the file.
        QCOMPARE(rec.mid(22, 125), QByteArray(125, '\0'));
        QCOMPARE(qFromLittleEndian<qint64>(rec.constData() + 151), qint64(1000));
        QCOMPARE(QByteArray(rec.constData() + 175), (kRoot + "/missing.mp3").toUtf8());
        // The source path field: 256 bytes from 175 to 430, with zeros from the first terminator
        // to the end. The target path follows at 431 and ends at 686, which leaves the last 8
        // bytes of the 695.
        const QByteArray src = rec.mid(175, 256);
        QCOMPARE(src.mid(src.indexOf('\0')), QByteArray(256 - src.indexOf('\0'), '\0'));
        QCOMPARE(QByteArray(rec.constData() + 431), QDir(work.path()).filePath("n1.mp3").toUtf8());
        QCOMPARE(rec.mid(687, 8), QByteArray(8, '\0'));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. That works because the controller
// sees its table through the NxTransferTableView interface, which FakeTable implements without
// widgets.
QTEST_GUILESS_MAIN(TestTransferQueue)
#include "tst_transferqueue.moc"
