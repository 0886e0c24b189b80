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

namespace {

const qint64 kDownloadSize = 256LL * 1024 * 1024;
// The file service's read size (SimFileService).
const qint64 kChunk = 1024 * 1024;
// Downloads, raw copies alternating with them; the medians are reported.
const int kRepetitions = 7;
const qint64 kUploadSize = 16LL * 1024 * 1024;

bool writePattern(const QString &path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 31 + 7);
    for (qint64 done = 0; done < size; done += block.size())
        f.write(block.constData(), qMin<qint64>(block.size(), size - done));
    return true;
}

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

// The limit the client's download is measured against: the same bytes over a loopback TCP
// connection with the buffers and options the client and the file service use, and nothing else.
// Neither side sets a socket option (kernel defaults, like the client's and the service's
// sockets); the sender reads the file in the service's 1 MiB pieces and sends each whole; the
// receiver writes whatever has arrived, at most 1 MiB at a time, to the target file. Blocking
// POSIX calls on two threads: no event loop, no protocol, no progress reports.
qint64 timeRawCopy(const QString &source, const QString &target)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        if (listener >= 0)
            ::close(listener);
        return -1;
    }
    // A fresh file, as the client's QSaveFile writes one: truncating the previous copy's pages
    // would be timed too.
    QFile::remove(target);
    const QByteArray sourcePath = QFile::encodeName(source);
    std::thread sender([listener, sourcePath] {
        const int c = ::accept(listener, nullptr, nullptr);
        const int in = ::open(sourcePath.constData(), O_RDONLY);
        std::vector<char> block(kChunk);
        ssize_t n = 0;
        while (c >= 0 && in >= 0 && (n = ::read(in, block.data(), block.size())) > 0) {
            for (ssize_t off = 0; off < n;) {
                const ssize_t w = ::send(c, block.data() + off, size_t(n - off), MSG_NOSIGNAL);
                if (w <= 0) {
                    n = -1;
                    break;
                }
                off += w;
            }
            if (n < 0)
                break;
        }
        if (in >= 0)
            ::close(in);
        if (c >= 0)
            ::close(c);
    });
    QElapsedTimer t;
    t.start();
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    qint64 got = 0;
    if (s >= 0 && out >= 0 && ::connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0) {
        std::vector<char> buf(kChunk);
        while (got < kDownloadSize) {
            const ssize_t n = ::recv(s, buf.data(), buf.size(), 0);
            if (n <= 0 || ::write(out, buf.data(), size_t(n)) != n)
                break;
            got += n;
        }
    }
    if (out >= 0)
        ::close(out);
    const qint64 ms = t.elapsed();
    if (s >= 0)
        ::close(s);
    sender.join();
    ::close(listener);
    return got == kDownloadSize ? ms : -1;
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
        raws.push_back(timeRawCopy(big, local.filePath("raw.bin")));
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
