#ifndef NXBENCHSUPPORT_H
#define NXBENCHSUPPORT_H

// Shared pieces of the link benchmarks: medians, the result line, a play-terminal table of the
// simulated installation, and a raw loopback peer that answers fixed bytes.

#include "sim/SimInstallation.h"
#include "sim/SimMessage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace NxBench {

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// "name: figure unit; baseline what: figure unit; ratio r" (ratio = figure / baseline).
inline void report(const char *name, double figure, const char *unit, const char *baselineName, double baseline)
{
    std::printf("%s: %.3f %s; baseline %s: %.3f %s; ratio %.2f\n", name, figure, unit, baselineName, baseline,
                unit, baseline > 0 ? figure / baseline : 0.0);
    std::fflush(stdout);
}

// A play-terminal row as the server stores it (about 300 bytes of JSON).
inline Json::Value terminalRow(int id, int volume)
{
    Json::Value row(Json::objectValue);
    row["terminalId"] = std::to_string(id);
    row["name"] = "Teaching building " + std::to_string(id / 100) + " room " + std::to_string(id % 100);
    row["type"] = id % 3 == 0 ? "IP" : "PR";
    row["status"] = "1";
    row["work"] = "0";
    row["exten"] = "--";
    row["ver"] = "3.2.1";
    row["ip"] = "10.1." + std::to_string(id / 250 % 250) + "." + std::to_string(id % 250 + 1);
    row["broVol"] = std::to_string(volume);
    row["input"] = "0";
    row["power"] = "1";
    row["ampTemp"] = "36";
    row["localTemp"] = "29";
    row["speaker"] = "1";
    row["defaultVol"] = "50";
    row["defaultPower"] = "1";
    row["defaultFlag"] = "0";
    row["tcpMode"] = "0";
    row["warnTemp"] = "70";
    row["fanTemp"] = "55";
    row["maxVol"] = "100";
    return row;
}

// The body of a change push of `count` rows that all name one record: each row holds the id and
// one value, k % 97 for row k, the last row `lastValue` (97 or more, which no earlier row has), so
// a cache holding `lastValue` has applied the whole push.
inline std::string oneRecordRows(int count, const char *idKey, int id, const char *valueKey, int lastValue)
{
    const std::string head = std::string("{\"") + idKey + "\":\"" + std::to_string(id) + "\",\"" + valueKey + "\":\"";
    std::string rows = "[";
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            rows += ',';
        rows += head + std::to_string(k == count - 1 ? lastValue : k % 97) + "\"}";
    }
    rows += "]\n";
    return rows;
}

// Fills the installation's play-terminal table with `count` rows, ids from 1001.
inline void fillTerminals(SimInstallation &installation, int count)
{
    std::lock_guard<std::recursive_mutex> lock(installation.lock());
    SimTable *t = installation.table("ipamp");
    t->rows() = Json::Value(Json::arrayValue);
    for (int i = 0; i < count; ++i)
        t->insert(terminalRow(1001 + i, 50));
}

// A loopback peer on its own thread: for each exchange it reads `requestSize` bytes and answers
// `answer`. The client side (connectClient, exchange) runs on the caller's thread.
class RawPeer
{
public:
    RawPeer(std::size_t requestSize, std::string answer)
        : m_requestSize(requestSize), m_answer(std::move(answer))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_listen, 1);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
        m_client = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(m_client, reinterpret_cast<sockaddr *>(&a), sizeof a);
    }
    ~RawPeer()
    {
        ::shutdown(m_client, SHUT_RDWR);
        ::close(m_client);
        m_thread.join();
        ::close(m_listen);
    }

    // One exchange from the client: send the request bytes, read the whole answer.
    bool exchange(const std::string &request)
    {
        if (!sendAll(m_client, request))
            return false;
        std::vector<char> buffer(65536);
        std::size_t got = 0;
        while (got < m_answer.size()) {
            const ssize_t n = ::recv(m_client, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                return false;
            got += std::size_t(n);
        }
        return true;
    }

private:
    static bool sendAll(int fd, const std::string &bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += std::size_t(n);
        }
        return true;
    }

    void serve()
    {
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            return;
        std::vector<char> buffer(65536);
        for (;;) {
            std::size_t got = 0;
            while (got < m_requestSize) {
                const ssize_t n = ::recv(fd, buffer.data(), std::min(buffer.size(), m_requestSize - got), 0);
                if (n <= 0) {
                    ::close(fd);
                    return;
                }
                got += std::size_t(n);
            }
            if (!sendAll(fd, m_answer))
                break;
        }
        ::close(fd);
    }

    std::size_t m_requestSize;
    std::string m_answer;
    int m_listen = -1;
    int m_client = -1;
    unsigned short m_port = 0;
    std::thread m_thread;
};

} // namespace NxBench

#endif
