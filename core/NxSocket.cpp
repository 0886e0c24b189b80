/*
 * Opens an IPv4 TCP connection and moves bytes over it, with every wait bounded by poll except the
 * receive. connectTo closes the old descriptor and stores the new one in the atomic m_fd only once
 * the connection stands; the other calls load m_fd once and work on that copy. A caller that must
 * not block calls waitReadable before receiveSome, since its recv has no time limit. sendAll waits
 * only while the kernel takes no more bytes.
 */
#include "core/NxSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDateTime>

NxSocket::NxSocket()
    : m_fd(-1)
{
}

NxSocket::~NxSocket()
{
    close();
}

bool NxSocket::makeAddress(const std::string &ip, int port, sockaddr_in *out)
{
    if (!out || port < 1 || port > 65535)
        return false;
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    // inet_pton takes only dotted numbers, so a host name fails here; out is written only after
    // both checks pass.
    if (inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1)
        return false;
    *out = address;
    return true;
}

static bool setBlocking(int fd, bool blocking)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(fd, F_SETFL, wanted) == 0;
}

// poll that retries on EINTR with the time still left.
static int pollRetry(pollfd *p, int timeoutMs)
{
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + timeoutMs;
    for (;;) {
        const int r = ::poll(p, 1, timeoutMs);
        if (r >= 0 || errno != EINTR)
            return r;
        // Each interruption shortens the wait: 5000 ms interrupted after 2000 go on with 3000.
        // With a negative time poll would wait without end, hence the floor of 0.
        timeoutMs = static_cast<int>(deadline - QDateTime::currentMSecsSinceEpoch());
        if (timeoutMs < 0)
            timeoutMs = 0;
    }
}

int NxSocket::connectTo(const sockaddr_in &address, int timeoutMs)
{
    close();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (!setBlocking(fd, false)) {
        ::close(fd);
        return -1;
    }
    int r = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    // An interrupted connect goes on in the background, so EINTR is waited for like EINPROGRESS.
    if (r != 0 && errno != EINPROGRESS && errno != EINTR) {
        ::close(fd);
        return -1;
    }
    if (r != 0) {
        pollfd p{fd, POLLOUT, 0};
        if (pollRetry(&p, timeoutMs) != 1) {
            ::close(fd);
            return -1;
        }
        // Writable only says the attempt ended; SO_ERROR says whether it succeeded.
        int error = 0;
        socklen_t len = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
            ::close(fd);
            return -1;
        }
    }
    // receiveSome counts on a blocking descriptor: EAGAIN would come back from it as an error.
    if (!setBlocking(fd, true)) {
        ::close(fd);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    m_fd.store(fd);
    return 0;
}

int NxSocket::waitReadable(int timeoutMs)
{
    const int fd = m_fd.load();
    if (fd < 0)
        return -1;
    pollfd p{fd, POLLIN, 0};
    const int r = pollRetry(&p, timeoutMs);
    if (r < 0)
        return -1;
    if (r == 0)
        return 0;
    // POLLHUP and POLLERR count as readable, so that the following recv reports the end or the
    // error.
    if (p.revents & POLLNVAL)
        return -1;
    return 1;
}

long NxSocket::receiveSome(char *buffer, std::size_t size)
{
    const int fd = m_fd.load();
    if (fd < 0)
        return -1;
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, size, 0);
        if (n >= 0)
            return static_cast<long>(n);
        if (errno != EINTR)
            return -1;
    }
}

int NxSocket::sendAll(const char *data, std::size_t size, int timeoutMs)
{
    const int fd = m_fd.load();
    if (fd < 0)
        return -1;
    // Non-blocking sends with one deadline for the whole text: a peer that stops reading can
    // hold the caller (and the link's mutex) no longer than the time-out.
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + timeoutMs;
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
        const qint64 left = deadline - QDateTime::currentMSecsSinceEpoch();
        if (left <= 0)
            return -2;
        pollfd p{fd, POLLOUT, 0};
        // A time-out here (0) goes round once more: send gets a last try, and if it still takes
        // nothing, -2 is returned.
        const int r = pollRetry(&p, static_cast<int>(left));
        if (r < 0 || (r > 0 && (p.revents & (POLLERR | POLLNVAL))))
            return -1;
    }
    return 0;
}

void NxSocket::close()
{
    // The exchange hands the descriptor to one caller alone, so two closes cannot both close a
    // number the system may have reused.
    const int fd = m_fd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}
