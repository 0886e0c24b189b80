// Splitter and header-parser throughput over a 64 MiB stream of mixed answers and pushes (small
// heartbeat answers, single-row pushes and large list answers), fed in 4096-byte chunks as the
// receive loop reads them, against a memchr scan for the header end over the same bytes.

#include "NxBenchSupport.h"

#include "core/NxNetManage.h"
#include "core/NxServerRequest.h"

#include <cstring>

namespace {

// The splitter of the link without a connection; every message is parsed and classified as the
// centre does before dispatching it.
class SplitParse : public NxNetManage
{
public:
    long long messages = 0;
    long long kinds = 0;
    NxServerRequest parsed;
    void run() override {}
    int onMessage(std::string message) override
    {
        parsed.parse(message);
        kinds += classifyMessage(message) + parsed.cseq();
        ++messages;
        return -1;
    }
    int spareHook() override { return 0; }
    int sendLogin() override { return -1; }
};

std::string makeStream(std::size_t size, long long *messageCount)
{
    Json::Value rows(Json::arrayValue);
    for (int i = 0; i < 5000; ++i)
        rows.append(NxBench::terminalRow(1001 + i, 50));
    const std::string list = SimText::answer(9, true, SimInstallation::rowsText(rows));
    std::string stream;
    stream.reserve(size + list.size());
    long long count = 0;
    int cseq = 10;
    while (stream.size() < size) {
        for (int i = 0; i < 2000; ++i) {
            stream += SimText::answer(cseq++, true);
            Json::Value one(Json::arrayValue);
            one.append(NxBench::terminalRow(1001 + i, i % 100));
            stream += SimText::push("SqlConfig", "ipamp", SimInstallation::rowsText(one));
            count += 2;
        }
        stream += list;
        ++count;
    }
    *messageCount = count;
    return stream;
}

long long memchrScan(const std::string &s)
{
    long long found = 0;
    const char *p = s.data();
    const char *end = p + s.size();
    while (p + 4 <= end) {
        const void *cr = std::memchr(p, '\r', std::size_t(end - p));
        if (!cr)
            break;
        p = static_cast<const char *>(cr);
        if (p + 4 <= end && std::memcmp(p, "\r\n\r\n", 4) == 0) {
            ++found;
            p += 4;
        } else {
            ++p;
        }
    }
    return found;
}

} // namespace

int main()
{
    long long expected = 0;
    const std::string stream = makeStream(64u * 1024 * 1024, &expected);
    const double mib = double(stream.size()) / (1024.0 * 1024.0);
    std::printf("stream: %.1f MiB, %lld messages\n", mib, expected);

    std::vector<double> splitMs, scanMs;
    long long sink = 0;
    for (int rep = 0; rep < 7; ++rep) {
        SplitParse probe;
        const double t0 = NxBench::nowMs();
        for (std::size_t at = 0; at < stream.size(); at += 4096)
            probe.splitStream(stream.substr(at, 4096));
        splitMs.push_back(NxBench::nowMs() - t0);
        if (probe.messages != expected) {
            std::printf("splitter handed on %lld of %lld messages\n", probe.messages, expected);
            return 1;
        }
        sink += probe.kinds;

        const double t1 = NxBench::nowMs();
        sink += memchrScan(stream);
        scanMs.push_back(NxBench::nowMs() - t1);
    }
    const double split = mib / (NxBench::median(splitMs) / 1000.0);
    const double scan = mib / (NxBench::median(scanMs) / 1000.0);
    std::printf("median of 7: splitter+parser %.1f ms, memchr scan %.1f ms (checksum %lld)\n",
                NxBench::median(splitMs), NxBench::median(scanMs), sink % 1000);
    NxBench::report("splitter and header parser throughput", split, "MiB/s", "memchr scan for the header end", scan);
    return 0;
}
