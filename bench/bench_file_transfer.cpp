// Download and upload throughput of the file client against the simulated file
// service on loopback: a 256 MiB download against a raw socket copy of the same
// bytes with the same buffers (the limit), and a 16 MiB upload against 8192-byte
// blocks sent every 10 ms.

#include "model/services/NxFileProtocol.h"
#include "model/services/TcpSocketClient.h"
#include "sim/SimFileService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench/NxFileBenchSupport.h"

namespace {

using NxFileBench::timeRawCopy;
using NxFileBench::writePattern;

const qint64 kDownloadSize = 256LL * 1024 * 1024;
// The file service's read size (SimFileService).
const qint64 kChunk = 1024 * 1024;
// Downloads, raw copies alternating with them; the medians are reported.
const int kRepetitions = 7;
const qint64 kUploadSize = 16LL * 1024 * 1024;


// Runs the client until the job reports its end; milliseconds, -1 on failure.
qint64 timeJob(TcpSocketClient *client, int jobId, qint64 size, const std::function<void()> &start)
{
    QEventLoop loop;
    bool ok = false;
    QObject::connect(client, &TcpSocketClient::updateProgressIndicator, &loop,
                     [&](int id, int bytes, int status) {
                         if (id != jobId)
                             return;
                         if (status == -1 || bytes == size) {
                             ok = status == 0;
                             loop.quit();
                         }
                     });
    QElapsedTimer t;
    t.start();
    start();
    loop.exec();
    return ok ? t.elapsed() : -1;
}


// Sends the upload as 8192-byte blocks with a 10 ms pause after each.
qint64 timePacedUpload(quint16 port, const QString &source, const QString &dir)
{
    QElapsedTimer t;
    t.start();
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(3000))
        return -1;
    s.write(NxFileProtocol::postFile(dir, 1, QStringLiteral("paced.bin"), kUploadSize));
    QFile f(source);
    f.open(QIODevice::ReadOnly);
    while (!f.atEnd()) {
        s.write(f.read(8192));
        s.flush();
        QThread::msleep(10);
    }
    QByteArray answer;
    while (!answer.contains("\r\n\r\n") && s.waitForReadyRead(10000))
        answer += s.readAll();
    return answer.contains("\r\n\r\n") ? t.elapsed() : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir local;
    SimFileService sim;
    if (!dir.isValid() || !local.isValid() || !sim.start(dir.path())) {
        std::fprintf(stderr, "bench_file_transfer: cannot start the file service\n");
        return 1;
    }
    const QString media = dir.path() + "/media/Mp3Root";
    const QString big = media + "/big.bin";
    const QString upload = local.filePath("upload.bin");
    if (!writePattern(big, kDownloadSize) || !writePattern(upload, kUploadSize))
        return 1;

    TcpSocketClient client;
    client.setServer(QStringLiteral("127.0.0.1"), sim.port());
    client.start();

    // Alternating, so a change of the machine's load reaches both alike.
    std::vector<qint64> raws, downs;
    for (int i = 0; i < kRepetitions; ++i) {
        raws.push_back(timeRawCopy(big, local.filePath("raw.bin"), kDownloadSize));
        QFile::remove(local.filePath("big.bin")); // neither side's time includes freeing the last copy
        downs.push_back(timeJob(&client, 1 + i, kDownloadSize, [&] {
            client.addDownloadTask(QStringLiteral("/media/Mp3Root/big.bin"), local.filePath("big.bin"), 1 + i);
        }));
    }
    auto medianOf = [](std::vector<qint64> v) {
        if (std::find(v.begin(), v.end(), -1) != v.end())
            return qint64(-1);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const qint64 raw = medianOf(raws);
    const qint64 down = medianOf(downs);
    const int uploadJob = kRepetitions + 1;
    const qint64 up = timeJob(&client, uploadJob, kUploadSize, [&] {
        client.addUploadTask(upload, QStringLiteral("/media/Mp3Root/upload.bin"), uploadJob);
    });
    const qint64 paced = timePacedUpload(sim.port(), upload, media.mid(dir.path().size()));
    if (raw <= 0 || down <= 0 || up <= 0 || paced <= 0) {
        std::fprintf(stderr, "bench_file_transfer: a transfer failed (raw %lld, download %lld, upload %lld, "
                             "paced %lld ms)\n",
                     raw, down, up, paced);
        return 1;
    }
    const double mib = 1024.0 * 1024.0;
    std::printf("download 256 MiB (median of %d): client %lld ms (%.0f MiB/s), raw socket copy with the same "
                "buffers %lld ms (%.0f MiB/s), client/raw time ratio %.2f\n",
                kRepetitions, down, kDownloadSize / mib / (down / 1000.0), raw, kDownloadSize / mib / (raw / 1000.0),
                double(down) / double(raw));
    std::printf("upload 16 MiB: client %lld ms (%.1f MiB/s), 8192-byte blocks every 10 ms %lld ms "
                "(%.2f MiB/s), paced/client time ratio %.1f\n",
                up, kUploadSize / mib / (up / 1000.0), paced, kUploadSize / mib / (paced / 1000.0),
                double(paced) / double(up));
    client.requestInterruption();
    return 0;
}
