// Feeds one byte stream to the splitter twice, whole and cut into chunks of fuzzer-chosen sizes,
// and traps when the two runs hand on different messages: where the stream is cut must never
// change what comes out. The first bytes choose the chunk sizes.
#include "core/NxNetManage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class SplitProbe : public NxNetManage
{
public:
    std::vector<std::string> got;
    void run() override {}
    int onMessage(std::string message) override
    {
        got.push_back(std::move(message));
        return -1;
    }
    int spareHook() override { return 0; }
    int sendLogin() override { return -1; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Up to eight chunk sizes of 1..256 bytes, repeated over the stream.
    const std::size_t sizeCount = size == 0 ? 0 : data[0] % 9;
    if (size < 1 + sizeCount)
        return 0;
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < sizeCount; ++i)
        sizes.push_back(std::size_t(data[1 + i]) + 1);
    const std::string stream(reinterpret_cast<const char *>(data) + 1 + sizeCount, size - 1 - sizeCount);

    SplitProbe whole;
    const int wholeResult = whole.splitStream(stream);

    SplitProbe chunked;
    int chunkResult = -1;
    std::size_t at = 0;
    for (std::size_t k = 0; at < stream.size() && !chunked.stopRequested(); ++k) {
        const std::size_t n = sizes.empty() ? stream.size() : sizes[k % sizes.size()];
        chunkResult = chunked.splitStream(stream.substr(at, n));
        at += n;
    }
    if (stream.empty())
        chunkResult = chunked.splitStream(std::string());

    if (whole.got != chunked.got)
        __builtin_trap();
    // Waiting for a body and waiting for a header end must agree too; a protocol error stops both.
    if (whole.stopRequested() != chunked.stopRequested())
        __builtin_trap();
    if (!whole.stopRequested() && wholeResult != chunkResult)
        __builtin_trap();
    // Every message ends its header with a blank line.
    for (const std::string &m : whole.got) {
        if (m.find("\r\n\r\n") == std::string::npos)
            __builtin_trap();
    }
    return 0;
}
