// One `SqlConfig` change push of 300,000 rows that all name one record, fed by the simulated
// server over loopback, for the sound-source tasks ("soundsource", the task cache) and the timer
// plans ("timerplan", the scheme cache): from its sending until the cache holds the push's last
// row, against JsonCpp parsing the same body. bench_playterm measures the same push for the play
// terminals ("ipamp").

#include "NxBenchSupport.h"
#include "NxLatenessProbe.h"
#include "NxLoginBenchSupport.h"

#include "core/NxManageCenter.h"
#include "model/devices/NxJsonRows.h"
#include "model/services/NxSchemeListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "sim/SimServer.h"

#include <QCoreApplication>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const int kRows = 300000;
const int kRuns = 3;

struct PushKind
{
    const char *label;
    const char *table;
    const char *idKey;
    int id;
    const char *valueKey;
    // Whether the cache holds the record with that value.
    std::function<bool(int)> holds;
};

// Pushes the rows kRuns times and prints the median time until applied against the parse.
bool measure(SimServer &sim, const PushKind &kind)
{
    std::vector<double> appliedMs, parseMs;
    for (int rep = 0; rep < kRuns; ++rep) {
        const int last = 97 + rep;
        const std::string rows = NxBench::oneRecordRows(kRows, kind.idKey, kind.id, kind.valueKey, last);
        const std::string pushText = SimText::push("SqlConfig", kind.table, rows);
        if (rep == 0)
            std::printf("push of %d rows of %s %d: %zu bytes\n", kRows, kind.table, kind.id, pushText.size());
        const double t0 = NxBench::nowMs();
        sim.sendRaw(pushText);
        if (!NxBench::runUntil([&] { return kind.holds(last); }, 120000)) {
            std::printf("the push of %d %s rows was not applied\n", kRows, kind.table);
            return false;
        }
        appliedMs.push_back(NxBench::nowMs() - t0);
        Json::Value parsed;
        const double p0 = NxBench::nowMs();
        NxJson::parse(rows, parsed);
        parseMs.push_back(NxBench::nowMs() - p0);
    }
    const std::string name = std::string("push of 300,000 rows of one ") + kind.label + " until applied (median of 3)";
    NxBench::report(name.c_str(), NxBench::median(appliedMs), "ms", "JsonCpp parse of the same body",
                    NxBench::median(parseMs));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The demo installation: its tasks and timer plans.
    auto installation = std::make_shared<SimInstallation>();
    const Json::Value taskRows = installation->rowsCopy("soundsource");
    const Json::Value planRows = installation->rowsCopy("timerplan");
    if (taskRows.empty() || planRows.empty()) {
        std::printf("the demo installation has no tasks or no timer plans\n");
        return 1;
    }
    const int taskId = std::atoi(SimInstallation::text(taskRows[0], "sourceId").c_str());
    const int planId = std::atoi(SimInstallation::text(planRows[0], "timerplanId").c_str());
    SimServer sim;
    NxManageCenter *centre = NxBench::logIn(sim, installation);
    if (!centre)
        return 1;

    // Pushes are applied to a cache that holds the server's list.
    NxSsTaskDataMgr *tasks = NxSsTaskDataMgr::instance();
    NxSchemeListMgr *plans = NxSchemeListMgr::instance();
    plans->requestSchemeList(0);
    NxSsTask task;
    NxScheme plan;
    if (!NxBench::runUntil([&] { return tasks->findTask(taskId, task) && plans->findScheme(planId, 0, plan); },
                           10000)) {
        std::printf("the task and plan lists did not arrive\n");
        return 1;
    }

    const PushKind taskPush{"sound-source task", "soundsource", "sourceId", taskId, "playVol", [&](int volume) {
                                NxSsTask held;
                                return tasks->findTask(taskId, held) && held.volume == volume;
                            }};
    const PushKind planPush{"timer plan", "timerplan", "timerplanId", planId, "name", [&](int name) {
                                NxScheme held;
                                return plans->findScheme(planId, 0, held) && held.name == std::to_string(name);
                            }};
    const bool done = measure(sim, taskPush) && measure(sim, planPush);
    centre->stopAndWait();
    std::fflush(stdout);
    // The caches and the centre live until the process ends, as in the console.
    std::_Exit(done ? 0 : 1);
}
