// Feeds one body to the list and push readers of the play terminals and the
// sound-source tasks; none may crash or throw whatever the bytes.
#include "NxFuzzQuiet.h"

#include "model/devices/NxTerminal.h"
#include "model/services/NxSsTask.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string body(reinterpret_cast<const char *>(data), size);
    std::vector<NxTerminal> terminals;
    parseTerminalList(body, terminals);
    std::vector<NxSsTask> tasks;
    parseSsTaskList(body, tasks);
    return 0;
}
