// One SqlConfig push of new records onto a shown list page of 10,000, fed by the simulated server
// over loopback, on the offscreen platform: 1,000 and 30,000 new records whose ids run upward
// after the held ones, downward from -1 (before every held one: the order of the ids in the push
// and in the cache differ most), and the same ids shuffled. For the play-terminal page (its
// cache keeps id order) and the text-to-speech page (the shared list controller of the
// capture-unit, text-to-speech, microphone, mobile-terminal and fire-alarm pages; its cache
// keeps the order received):
//  - from the push's sending until the cache holds every record (the receive thread's share:
//    the link reads nothing else meanwhile), against a raw loopback transfer of the push;
//  - until the page shows every row, against a bare table filled with the same texts in one go;
//  - the longest time the GUI thread's event loop is blocked meanwhile (a 1 ms timer's lateness;
//    its lateness on an idle loop is the baseline).
// Before each push the list is read again, so the page holds the 10,000 records alone. An
// argument ("play-terminal", "text-to-speech") runs only the page whose name starts with it.

#include "NxBenchSupport.h"
#include "NxLatenessProbe.h"
#include "NxLoginBenchSupport.h"
#include "NxTableBenchSupport.h"

#include "core/NxManageCenter.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxTtsListMgr.h"
#include "sim/SimServer.h"
#include "ui/base/NxSlicedFill.h"
#include "ui/base/NxTerBaseCtr.h"
#include "ui/terminals/NxPlayerInfoForm.h"
#include "ui/terminals/NxTtsInfoForm.h"

#include <QApplication>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

namespace {

using NxBench::runUntil;

const int kHeld = 10000;

struct PageRun
{
    const char *name;
    const char *table;
    std::function<QWidget *()> make;
    std::function<QTableWidget *(QWidget *)> tableOf;
    std::function<int()> cached;
    std::function<void()> reread;
    // A row of the table as the server stores it.
    std::function<Json::Value(int id)> row;
    int firstHeldId;
};

// The ids of a push of `count` new records in the named order.
std::vector<int> newIds(const std::string &order, int count, int afterHeld)
{
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(order == "ascending" ? afterHeld + i : -1 - i);
    if (order == "shuffled")
        std::shuffle(ids.begin(), ids.end(), std::mt19937(17));
    return ids;
}

// Times the raw loopback transfer of `bytes`.
double rawTransferMs(const std::string &bytes)
{
    NxBench::RawPeer peer(1, bytes);
    const double t0 = NxBench::nowMs();
    if (!peer.exchange("x"))
        return 0;
    return NxBench::nowMs() - t0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto installation = std::make_shared<SimInstallation>();
    NxBench::fillTerminals(*installation, kHeld);
    const auto name = [](int id) {
        return "Teaching building " + std::to_string(id % 10000 / 100) + " room " + std::to_string(id % 100);
    };
    installation->fillCopies("tts71", kHeld, 710001, name);
    const Json::Value ttsRow = installation->rowCopy("tts71", 710001);
    SimServer sim;
    NxManageCenter *centre = NxBench::logIn(sim, installation);
    if (!centre)
        return 1;

    NxPlayTermListMgr *terminals = NxPlayTermListMgr::instance();
    NxTtsListMgr *tts = NxTtsListMgr::instance();
    const PageRun pages[] = {
        {"play-terminal page", "ipamp", [] { return new NxPlayerInfoForm; },
         [](QWidget *p) { return static_cast<NxPlayerInfoForm *>(p)->tableWidget(); },
         [terminals] { return terminals->count(); }, [terminals] { terminals->requestPlayTermList(); },
         [](int id) { return NxBench::terminalRow(id, 50); }, 1001},
        {"text-to-speech page (shared list controller)", "tts71", [] { return new NxTtsInfoForm; },
         [](QWidget *p) { return dynamic_cast<NxTerBaseCtr *>(p)->tableWidget(); },
         [tts] { return tts->count(); },
         [tts] { tts->requestTtsList(); },
         [&ttsRow, &name](int id) {
             Json::Value r = ttsRow;
             r["terminalId"] = std::to_string(id);
             r["name"] = name(id);
             return r;
         },
         710001},
    };
    NxBench::LatenessProbe probe;
    // Whether a fill of the page's table is under way, as the sliced fill tells it (a fill that
    // starts over ends once).
    bool filling = false;
    QTableWidget *watched = nullptr;
    NxSlicedFill::setWatcher([&filling, &watched](NxSlicedFill::Step step, const QTableWidget *filled) {
        if (filled != watched)
            return;
        if (step == NxSlicedFill::Step::Started)
            filling = true;
        else if (step == NxSlicedFill::Step::Finished)
            filling = false;
    });
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const PageRun &run : pages) {
        if (!QString::fromLatin1(run.name).startsWith(only))
            continue;
        std::unique_ptr<QWidget> page(run.make());
        page->resize(1100, 700);
        page->show();
        QTableWidget *table = run.tableOf(page.get());
        watched = table;
        filling = false;
        const auto shown = [&](int rows) { return table->rowCount() == rows && !filling; };
        run.reread();
        if (!runUntil([&] { return shown(kHeld); }, 120000)) {
            std::printf("%s: not filled, %d rows\n", run.name, table->rowCount());
            return 1;
        }
        std::printf("== %s, %d rows\n", run.name, table->rowCount());
        for (int count : {1000, 30000}) {
            for (const char *order : {"ascending", "descending", "shuffled"}) {
                Json::Value rows(Json::arrayValue);
                for (int id : newIds(order, count, run.firstHeldId + kHeld))
                    rows.append(run.row(id));
                const std::string push = SimText::push("SqlConfig", run.table, SimInstallation::rowsText(rows));
                probe.start();
                NxBench::spin(200);
                const double idleLate = probe.stop();

                probe.start();
                const double t0 = NxBench::nowMs();
                sim.push(push);
                double cachedMs = 0;
                if (!runUntil([&] {
                        if (cachedMs == 0 && run.cached() == kHeld + count)
                            cachedMs = NxBench::nowMs() - t0;
                        return cachedMs > 0 && shown(kHeld + count);
                    }, 600000)) {
                    std::printf("%s: the push of %d was not shown, %d rows\n", run.name, count, table->rowCount());
                    return 1;
                }
                const double shownMs = NxBench::nowMs() - t0;
                NxBench::spin(20);
                const double late = probe.stop(t0);
                std::printf("-- %d new records, ids %s (%zu bytes)\n", count, order, push.size());
                NxBench::report("  until the cache holds them", cachedMs, "ms", "raw loopback transfer of the push",
                                rawTransferMs(push));
                NxBench::report("  until the page shows them", shownMs, "ms", "bare table filled with the same texts",
                                NxBench::bareFillMs(table));
                NxBench::report("  longest GUI event-loop block", late, "ms", "idle event loop", idleLate);

                // The list again, without the pushed records (the server's table never held them).
                run.reread();
                if (!runUntil([&] { return run.cached() == kHeld && shown(kHeld); }, 600000)) {
                    std::printf("%s: the list read again was not shown, %d rows\n", run.name, table->rowCount());
                    return 1;
                }
            }
        }
    }
    NxSlicedFill::setWatcher({});
    centre->stopAndWait();
    std::fflush(stdout);
    // The caches and the centre live until the process ends, as in the console.
    std::_Exit(0);
}
