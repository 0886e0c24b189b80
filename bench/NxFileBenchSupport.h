#pragma once

// Shared by the file-transfer benchmarks: a patterned file and the raw socket copy that is the
// baseline of every download figure.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace NxFileBench {

inline bool writePattern(const QString &path, qint64 size)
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

// The file service's read size (SimFileService).
const qint64 kRawCopyChunk = 1024 * 1024;

// The limit the client's download is measured against: the same bytes over a loopback TCP
// connection with the buffers and options the client and the file service use, and nothing else.
// Neither side sets a socket option (kernel defaults, like the client's and the service's
// sockets); the sender reads the file in the service's 1 MiB pieces and sends each whole; the
// receiver writes whatever has arrived, at most 1 MiB at a time, to the target file. Blocking
// POSIX calls on two threads: no event loop, no protocol, no progress reports.
inline qint64 timeRawCopy(const QString &source, const QString &target, qint64 size)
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
        std::vector<char> block(kRawCopyChunk);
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
        std::vector<char> buf(kRawCopyChunk);
        while (got < size) {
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
    return got == size ? ms : -1;
}

} // namespace NxFileBench
