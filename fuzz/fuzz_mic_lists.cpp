// Feeds arbitrary bodies to the list readers of the call microphones, LED
// microphones and mobile terminals, and through the managers' answer and push
// entry points. The first byte chooses the reader.
#include "NxFuzzQuiet.h"

#include "model/devices/NxD52Manage.h"
#include "model/devices/NxD54Manage.h"
#include "model/devices/NxD62Manage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The managers live for the whole process, so whatever one input leaves in them is still there
    // for the next.
    static NxD52Manage d52;
    static NxD54Manage d54;
    static NxD62Manage d62;
    // A static initialiser runs once, so the callbacks are in place before the first body reaches
    // a manager.
    static bool ready = [] {
        const NxResultCallback ignore = [](unsigned int, void *) { return 0; };
        d52.setCallback(ignore);
        d54.setCallback(ignore);
        d62.setCallback(ignore);
        return true;
    }();
    (void)ready;
    // The selector byte is not part of the body; a one-byte input therefore tests an empty one.
    const std::string body(reinterpret_cast<const char *>(data) + 1, size - 1);
    std::vector<NxMic> mics;
    std::vector<NxD62> phones;
    std::vector<NxMicBtnCall> keys;
    std::vector<NxBookItem> book;
    switch (data[0] % 8) {
    case 0: NxD52Manage::parseD52List(body, mics); break;
    case 1: NxD54Manage::parseD54List(body, mics); break;
    case 2: NxD62Manage::parseD62List(body, phones); break;
    case 3: NxD62Manage::parseAllCallList(body, phones); break;
    case 4: NxD52Manage::parseBtnCallList(body, keys); break;
    case 5: {
        static const int codes[] = {282, 285, 287};
        // Bytes reaching this case leave remainder 5, so the quotient by 8 picks the code: 5 gives
        // 282, 13 gives 285, 21 gives 287.
        NxD62Manage::parseBookList(codes[data[0] / 8 % 3], body, book);
        break;
    }
    // Both answers and then the push go to one object, so the push meets the state the answers
    // left.
    case 6:
        d52.onResponse(228, body);
        d52.onResponse(233, body);
        d52.onPush("SqlConfig_dsk52", body);
        break;
    // Only remainder 7 lands here.
    default:
        d54.onResponse(238, body);
        d54.onPush("SqlConfig_dsk54", body);
        d62.onResponse(278, body);
        d62.onResponse(285, body);
        d62.onPush("SqlConfig_d62", body);
        break;
    }
    return 0;
}
