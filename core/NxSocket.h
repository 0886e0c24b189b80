#ifndef NXSOCKET_H
#define NXSOCKET_H

#include <netinet/in.h>

#include <atomic>
#include <cstddef>
#include <string>

// A TCP client socket over POSIX calls: connect with a time limit, waits with poll, sends that
// write every byte without raising SIGPIPE, and EINTR retried everywhere.
class NxSocket
{
public:
    NxSocket();
    ~NxSocket();
    NxSocket(const NxSocket &) = delete;
    NxSocket &operator=(const NxSocket &) = delete;

    // Fills `out` from a dotted IPv4 text and a port; false when the text is no IPv4 address or
    // the port is outside 1..65535.
    static bool makeAddress(const std::string &ip, int port, sockaddr_in *out);

    // Closes any old socket, connects within `timeoutMs`; 0 connected, -1 failed.
    int connectTo(const sockaddr_in &address, int timeoutMs);
    // 1 readable (or closed by the peer), 0 time-out, -1 error or no socket.
    int waitReadable(int timeoutMs);
    // Bytes read (> 0), 0 when the peer closed the connection, -1 on error.
    long receiveSome(char *buffer, std::size_t size);
    // 0 when every byte was written, -1 on an error, -2 when the peer took not all of them within
    // `timeoutMs` (some may have gone out).
    int sendAll(const char *data, std::size_t size, int timeoutMs);
    void close();
    bool isOpen() const { return m_fd.load() >= 0; }

private:
    std::atomic<int> m_fd;
};

#endif // NXSOCKET_H
