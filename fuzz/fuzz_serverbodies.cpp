// Feeds one body to every reader of the server-parameter, service-log, scheme and
// server-microphone answers and pushes: none may crash, hang or throw.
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
    for (int code = 127; code <= 134; ++code)
        logs.onResponse(code, body);

    NxSchemeManage schemes;
    for (int code = 79; code <= 94; ++code)
        schemes.onResponse(code, body);
    schemes.onPush("SqlConfig_timerplan", body);
    schemes.onXmlPush(body);

    NxMicManage mics;
    mics.setCallback([](unsigned, void *) { return 0; });
    for (int code = 262; code <= 276; ++code)
        mics.onResponse(code, body);
    mics.onPush("SqlConfig_dsk61", body);
    mics.onXmlPush(body);
    return 0;
}
