// Feeds arbitrary bytes to the console's receive path: splitter, header parser, classification,
// dispatch and the system-time reader. The first byte chooses where the stream is cut in two.
#include "core/NxManageCenter.h"
#include "core/NxMsgCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static NxManageCenter *center = [] {
        auto *c = new NxManageCenter;
        // Makes CSeq 1 the system-time request, so "200 OK" with CSeq 1 reaches its reader.
        c->getSystemTime();
        return c;
    }();
    const std::string stream(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::size_t cut = stream.empty() ? 0 : data[0] % (stream.size() + 1);
    center->splitStream(stream.substr(0, cut));
    center->splitStream(stream.substr(cut));
    NxMsgCheck::elementIndex(stream);
    return 0;
}
