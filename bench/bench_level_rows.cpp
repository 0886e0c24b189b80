// Reading a level list notice of 2,500,000 rows without ids (`<b/>`, 10 MB: every one is level
// 0xFFFF, so the cache holds one level for them) as the receive thread reads it (a whole SET
// message through the centre's dispatch into the level cache), against
// TinyXML's own parse of the same body. Median of 5, the two taken in turn. The heap keeps what
// is freed between runs (no trimming, no separate mappings for large blocks), so neither pays for
// memory the other handed back to the system: on a virtual machine those page faults can cost
// several times the parse itself and would decide the figure by the order of the runs.

#include "NxBenchSupport.h"

#include "core/NxManageCenter.h"
#include "model/devices/NxInstall.h"
#include "model/devices/NxLevelListMgr.h"
#include "sim/SimMessage.h"

#include <QLoggingCategory>

#include <tinyxml.h>

#include <malloc.h>

int main()
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest it takes; the body is 10 MB
    const int rows = 2500000;
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><LevelList>";
    body.reserve(body.size() + std::size_t(rows) * 4 + 80);
    for (int i = 0; i < rows; ++i)
        body += "<b/>";
    // One readable level, so that a read that stops early shows.
    body += "<Level id=\"9\" name=\"kept\" lv=\"20\" type=\"5\"/></LevelList>";
    const std::string message = SimText::set("", "", body);
    std::printf("body: %.1f MB, %d rows without an id\n", double(body.size()) / 1e6, rows);

    NxManageCenter centre;
    nxInstallManagers(&centre);
    NxLevelListMgr *levels = NxLevelListMgr::instance();
    levels->registerCallbacks(&centre);

    std::vector<double> readMs, parseMs;
    long long sink = 0;
    for (int rep = 0; rep < 5; ++rep) {
        const double t0 = NxBench::nowMs();
        centre.onMessage(message);
        readMs.push_back(NxBench::nowMs() - t0);
        NxLevel held;
        if (levels->count() != 2 || levels->getTerminalLevel(held) != 0 || held.name != "kept") {
            std::printf("the console held %d levels, not level 0xFFFF and the named one\n", levels->count());
            return 1;
        }
        // The reader's log line once, then no more.
        if (rep == 0)
            QLoggingCategory::setFilterRules("nx.link.warning=false");

        const double t1 = NxBench::nowMs();
        {
            TiXmlDocument doc;
            doc.Parse(body.c_str(), nullptr, TIXML_ENCODING_UTF8);
            sink += doc.Error() ? 1 : 2;
        }
        parseMs.push_back(NxBench::nowMs() - t1);
    }
    std::printf("median of 5: console read %.1f ms, TinyXML parse %.1f ms (checksum %lld)\n",
                NxBench::median(readMs), NxBench::median(parseMs), sink);
    NxBench::report("level notice of rows without ids, read", NxBench::median(readMs), "ms",
                    "TinyXML parse of the same body", NxBench::median(parseMs));
    return 0;
}
