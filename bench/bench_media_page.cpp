// Uploads and downloads through the media page against the simulated file service on loopback,
// in one run: the page's download of a 256 MiB file against a raw socket copy of the same bytes;
// the page's upload (encode, tag, send) against the file client's own upload of 16 MiB; and the
// longest stall of the GUI event loop (a 1 ms timer's largest gap) while each transfer runs.

#include "bench/NxFileBenchSupport.h"
#include "core/NxLoginConfig.h"
#include "model/services/NxDownAndUploadViewCtr.h"
#include "model/services/NxTransferJob.h"
#include "model/services/TcpSocketClient.h"
#include "sim/SimFileService.h"
#include "tests/common/NxFileTestSupport.h"
#include "ui/base/NxModal.h"
#include "ui/system/NxMediaMgrForm.h"
#include "ui/base/NxMediaViewCtrl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

const qint64 kDownloadSize = 256LL * 1024 * 1024;
const qint64 kUploadSize = 16LL * 1024 * 1024;
const double kMiB = 1024.0 * 1024.0;

struct Run
{
    qint64 ms = -1;         // until done() held, -1 when it did not within the limit
    qint64 maxGapMs = 0;    // longest gap between two ticks of a 1 ms timer meanwhile
};

// Starts the work, then runs the GUI event loop until done() holds (checked on every tick).
Run runWhile(const std::function<void()>& start, const std::function<bool()>& done, int limitMs)
{
    Run r;
    QEventLoop loop;
    QElapsedTimer total;
    QElapsedTimer gap;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        r.maxGapMs = qMax(r.maxGapMs, gap.restart());
        if (done()) {
            r.ms = total.elapsed();
            loop.quit();
        } else if (total.elapsed() > limitMs) {
            loop.quit();
        }
    });
    total.start();
    gap.start();
    tick.start();
    start();
    loop.exec();
    return r;
}

bool waitFor(const std::function<bool()>& done, int limitMs)
{
    return runWhile([] {}, done, limitMs).ms >= 0;
}

int rowOf(QTableWidget* t, const QString& name)
{
    for (int row = 0; row < t->rowCount(); ++row)
        if (t->item(row, 0) && t->item(row, 0)->text() == name)
            return row;
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    QTemporaryDir served;
    QTemporaryDir local;
    SimFileService sim;
    if (!work.isValid() || !served.isValid() || !local.isValid() || !QDir::setCurrent(work.path())
        || !sim.start(served.path())) {
        std::fprintf(stderr, "bench_media_page: cannot start the file service\n");
        return 1;
    }
    const QString media = served.path() + "/media/Mp3Root";
    const QString big = media + "/big.bin";
    const QString plain = local.filePath("plain.bin");
    const QString wav = local.filePath("speech.wav");
    if (!NxFileBench::writePattern(big, kDownloadSize) || !NxFileBench::writePattern(plain, kUploadSize)
        || !nxWriteToneWav(wav, 120.0, 44100)) {
        std::fprintf(stderr, "bench_media_page: cannot write the files\n");
        return 1;
    }

    // The page as the console builds it after a login to 127.0.0.1.
    auto* login = new NxLoginConfig("config.ini");
    login->setServerIp("127.0.0.1");
    NxLoginConfig::setInstance(login);
    TcpSocketClient::setMediaPort(sim.port());
    QStringList answers;
    NxModal::setFileHook([&answers](NxModal::FileKind, const QString&, const QString&, const QString&) {
        return answers.isEmpty() ? QStringList() : QStringList{answers.takeFirst()};
    });
    NxModal::setDialogHook([](QDialog*) { return 1; });
    NxMediaMgrForm page;
    page.resize(845, 605);
    page.show();
    QTableWidget* table = page.findChild<QTableWidget*>("fMediaTableWidget");
    if (!waitFor([&] { return rowOf(table, "big.bin") >= 0; }, 10000)) {
        std::fprintf(stderr, "bench_media_page: the library was not listed\n");
        return 1;
    }

    // Download: the page's job against a raw socket copy of the same file.
    const qint64 raw = NxFileBench::timeRawCopy(big, local.filePath("raw.bin"), kDownloadSize);
    QTemporaryDir target;
    const QString fetched = target.filePath("big.bin");
    table->clearSelection();
    table->selectRow(rowOf(table, "big.bin"));
    answers << target.path();
    const Run down = runWhile([&] { page.findChild<QPushButton*>("fDownloadBtn")->click(); },
                              [&] { return QFileInfo(fetched).size() == kDownloadSize; }, 120000);

    // Upload through the page: encode and tag a 120 s WAV, then send it; the sending leg is timed
    // from the moment the job turns to uploading.
    NxDownAndUploadViewCtr* queue = page.transferQueue();
    QElapsedTimer leg;
    bool sending = false;
    answers << wav;
    const QString uploaded = media + "/speech.mp3";
    const Run up = runWhile([&] { page.findChild<QPushButton*>("fUploadBtn")->click(); },
                            [&] {
                                const std::list<NxTransferJob> jobs = queue->jobs();
                                if (!sending && !jobs.empty() && jobs.front().state == NxTransferJob::Uploading) {
                                    sending = true;
                                    leg.start();
                                }
                                // The service writes under a temporary name: the file appears when complete.
                                return sending && QFileInfo::exists(uploaded);
                            },
                            120000);
    const qint64 legMs = sending ? leg.elapsed() : -1;
    const qint64 mp3Size = QFileInfo(uploaded).size();

    // The file client's own uploads: the same MP3 bytes, and 16 MiB as in the transfer benchmark.
    TcpSocketClient* client = TcpSocketClient::instance();
    const QString sameMp3 = local.filePath("same.mp3");
    QFile::copy(uploaded, sameMp3);
    auto clientUpload = [&](const QString& file, const QString& remote, int id, qint64 size) {
        bool finished = false;
        QObject ctx;
        QObject::connect(client, &TcpSocketClient::updateProgressIndicator, &ctx,
                         [&](int job, qint64 bytes, int status) {
                             if (job == id && status == 0 && bytes == size)
                                 finished = true;
                         });
        return runWhile([&] { client->addUploadTask(file, remote, id); }, [&] { return finished; }, 120000);
    };
    const Run same = clientUpload(sameMp3, "/media/Mp3Root/same.mp3", 78, mp3Size);
    const Run direct = clientUpload(plain, "/media/Mp3Root/plain.bin", 77, kUploadSize);

    if (raw <= 0 || down.ms < 0 || up.ms < 0 || legMs <= 0 || same.ms <= 0 || direct.ms < 0 || mp3Size <= 0) {
        std::fprintf(stderr, "bench_media_page: a transfer failed (raw %lld, download %lld, upload %lld, leg %lld, "
                             "client upload %lld ms)\n",
                     raw, down.ms, up.ms, legMs, direct.ms);
        return 1;
    }
    std::printf("page download 256 MiB: %lld ms (%.0f MiB/s); raw socket copy %lld ms (%.0f MiB/s); ratio %.2f; "
                "longest GUI stall %lld ms\n",
                down.ms, kDownloadSize / kMiB / (down.ms / 1000.0), raw, kDownloadSize / kMiB / (raw / 1000.0),
                double(down.ms) / double(raw), down.maxGapMs);
    std::printf("page upload of a 120 s WAV: %lld ms in all (encode, tag, send); sending its %.2f MiB MP3 %lld ms; "
                "file client's own upload of the same bytes %lld ms; ratio %.2f; longest GUI stall %lld ms\n",
                up.ms, mp3Size / kMiB, legMs, same.ms, double(legMs) / double(same.ms), up.maxGapMs);
    std::printf("file client's own 16 MiB upload (the transfer benchmark's figure): %lld ms (%.1f MiB/s)\n", direct.ms,
                kUploadSize / kMiB / (direct.ms / 1000.0));
    std::printf("GUI stalls while transferring: %s (limit 50 ms)\n",
                qMax(down.maxGapMs, up.maxGapMs) <= 50 ? "within the limit" : "OVER the limit");
    std::fflush(stdout);
    NxModal::setFileHook({});
    NxModal::setDialogHook({});
    return 0;
}
