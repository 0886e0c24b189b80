// Feeds one body to every reader of the server-parameter, service-log, scheme and
// server-microphone answers and pushes: none may crash, hang or throw.
#include "NxFuzzQuiet.h"

#include "model/devices/NxMicManage.h"
#include "model/services/NxLogManage.h"
#include "model/services/NxSchemeManage.h"
#include "model/services/NxServerConfigManage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string body(reinterpret_cast<const char *>(data), size);
    // Codes that share a reader read the body the same way: each input goes to every reader
    // once, under one of its codes chosen by the input's size, instead of to every code.
    // (Parsing the body a few dozen times an input is what kept this target near 70 runs a second.)
    const int pick = static_cast<int>(size % 240);

    std::vector<NxServerParam> params;
    NxServerConfigManage::parseParameterList(body, params);
    NxServerParam backup;
    NxServerConfigManage::parseBackupAnswer(body, backup);

    NxLogManage logs;
    // A count kind hands over a 64-bit count: reading it catches a count of another width.
    logs.setCallback([](unsigned kind, void *data, int, int) {
        if (kind % 2 == 0 && data)
            return *static_cast<volatile int64_t *>(data) < 0 ? 1 : 0;
        return 0;
    });
    // A count code (127, 129, 131, 133) and a page code (128, 130, 132, 134).
    logs.onResponse(127 + 2 * (pick % 4), body);
    logs.onResponse(128 + 2 * (pick / 4 % 4), body);

    NxSchemeManage schemes;
    // The list, add, change and delete answers of one of the four scheme kinds.
    const int kind = pick % 4;
    for (int operation = 0; operation < 4; ++operation)
        schemes.onResponse(79 + 4 * kind + operation, body);
    schemes.onPush("SqlConfig_timerplan", body);
    schemes.onXmlPush(body);

    NxMicManage mics;
    mics.setCallback([](unsigned, void *) { return 0; });
    // The list or single-microphone answer, a candidate list, one of the five books, and one of
    // the change answers (which read nothing).
    static const int lists[] = {262, 263};
    static const int candidates[] = {267, 269};
    static const int books[] = {266, 270, 272, 274, 276};
    static const int changes[] = {264, 265, 268, 271, 273, 275};
    mics.onResponse(lists[pick % 2], body);
    mics.onResponse(candidates[pick / 2 % 2], body);
    mics.onResponse(books[pick % 5], body);
    mics.onResponse(changes[pick % 6], body);
    mics.onPush("SqlConfig_dsk61", body);
    mics.onXmlPush(body);
    return 0;
}
