// The play-terminal cache fed by the simulated server over loopback:
//  - a list answer of 5,000 terminals (about 1.5 MB of JSON) from the request until the cache
//    holds it, against a raw loopback transfer of the same bytes;
//  - a burst of 10,000 change pushes: the longest time the GUI thread's event loop is blocked
//    while they arrive (a 1 ms timer records its own lateness; its lateness on an idle loop is
//    the baseline), and the time until the cache has applied them all (against a raw loopback
//    transfer of the burst);
//  - one push of 300,000 rows that all name terminal 1001 (about 10 MB): from its sending until
//    the cache holds the last row, against JsonCpp parsing the same body.

#include "NxBenchSupport.h"
#include "NxLatenessProbe.h"
#include "NxLoginBenchSupport.h"

#include "core/NxCommandRequest.h"
#include "core/NxManageCenter.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxInstall.h"
#include "model/devices/NxJsonRows.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "sim/SimServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

const int kTerminals = 5000;
const int kPushes = 10000;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto installation = std::make_shared<SimInstallation>();
    NxBench::fillTerminals(*installation, kTerminals);
    SimServer sim;
    NxManageCenter *centre = NxBench::logIn(sim, installation);
    if (!centre)
        return 1;

    // 2. List answer until the cache holds it.
    NxPlayTermListMgr *cache = NxPlayTermListMgr::instance();
    // A slow link answers after the 2 s limit (result 3); the cache takes the list when it comes.
    const int first = cache->requestPlayTermList();
    if (!QTest::qWaitFor([cache] { return cache->count() == kTerminals; }, 60000)) {
        std::printf("list request failed: %d\n", first);
        return 1;
    }
    const std::string answer = SimText::answer(2, true, SimInstallation::rowsText(installation->rowsCopy("ipamp")));
    const std::string request = NxCommandRequest().buildSqlConfigQuery(2, "TerminalList", "select * from ipamp");
    std::printf("list answer: %zu bytes\n", answer.size());
    std::vector<double> listMs, rawListMs;
    for (int rep = 0; rep < 11; ++rep) {
        cache->storeList(std::vector<NxTerminal>());
        const double t0 = NxBench::nowMs();
        const int result = centerGetPlayTermList(centre);
        if (!QTest::qWaitFor([cache] { return cache->count() == kTerminals; }, 60000)) {
            std::printf("list request failed: %d\n", result);
            return 1;
        }
        listMs.push_back(NxBench::nowMs() - t0);
        if (result != 0)
            std::printf("list request %d returned %d (the list still arrived)\n", rep, result);
    }
    {
        NxBench::RawPeer peer(request.size(), answer);
        for (int rep = 0; rep < 11; ++rep) {
            const double t0 = NxBench::nowMs();
            if (!peer.exchange(request))
                return 1;
            rawListMs.push_back(NxBench::nowMs() - t0);
        }
    }
    NxBench::report("5,000-terminal list answer until cached (median of 11)", NxBench::median(listMs), "ms",
                    "raw loopback transfer", NxBench::median(rawListMs));
    // The simulated server's share: writing the answer's JSON from its table.
    std::vector<double> simMs;
    const Json::Value rows = installation->rowsCopy("ipamp");
    for (int rep = 0; rep < 11; ++rep) {
        const double t0 = NxBench::nowMs();
        const std::string text = SimInstallation::rowsText(rows);
        simMs.push_back(NxBench::nowMs() - t0 + 0 * double(text.size()));
    }
    std::printf("of which the simulated server writes the JSON in about %.3f ms (median of 11)\n", NxBench::median(simMs));

    // 4. A burst of change pushes; the GUI side reads each changed record as a view would.
    std::string burst;
    for (int k = 0; k < kPushes; ++k) {
        Json::Value one(Json::arrayValue);
        one.append(NxBench::terminalRow(1001 + k % kTerminals, k % 100));
        burst += SimText::push("SqlConfig", "ipamp", SimInstallation::rowsText(one));
    }
    std::printf("burst: %d pushes, %zu bytes\n", kPushes, burst.size());
    int changed = 0;
    QObject receiver;
    QObject::connect(cache, &NxPlayTermListMgr::playTermChanged, &receiver, [&changed, cache](int id) {
        NxTerminal t;
        cache->getPlayTerm(id, t);
        ++changed;
    });
    NxBench::LatenessProbe probe;
    std::vector<double> idleLate, burstLate, burstMs, rawBurstMs;
    for (int rep = 0; rep < 5; ++rep) {
        probe.start();
        NxBench::spin(300);
        idleLate.push_back(probe.stop());

        changed = 0;
        probe.start();
        const double t0 = NxBench::nowMs();
        sim.sendRaw(burst);
        if (!QTest::qWaitFor([&changed] { return changed == kPushes; }, 120000)) {
            std::printf("only %d of %d pushes arrived\n", changed, kPushes);
            return 1;
        }
        burstMs.push_back(NxBench::nowMs() - t0);
        burstLate.push_back(probe.stop());
    }
    {
        NxBench::RawPeer peer(1, burst);
        for (int rep = 0; rep < 5; ++rep) {
            const double t0 = NxBench::nowMs();
            if (!peer.exchange("x"))
                return 1;
            rawBurstMs.push_back(NxBench::nowMs() - t0);
        }
    }
    NxBench::report("10,000-push burst: longest GUI event-loop block (median of 5)", NxBench::median(burstLate), "ms",
                    "idle event loop", NxBench::median(idleLate));
    NxBench::report("10,000-push burst until all applied (median of 5)", NxBench::median(burstMs), "ms",
                    "raw loopback transfer", NxBench::median(rawBurstMs));

    // 5. One push whose rows all name one terminal; each run's last row sets a volume no earlier
    //    row has, so the cache holding it means the whole push was applied.
    const int kRows = 300000;
    std::vector<double> oneIdMs, parseMs;
    for (int rep = 0; rep < 3; ++rep) {
        const int lastVolume = 97 + rep;
        const std::string rows = NxBench::oneRecordRows(kRows, "terminalId", 1001, "broVol", lastVolume);
        const std::string pushText = SimText::push("SqlConfig", "ipamp", rows);
        if (rep == 0)
            std::printf("push of %d rows of terminal 1001: %zu bytes\n", kRows, pushText.size());
        const auto applied = [cache, lastVolume] {
            NxTerminal t;
            return cache->getPlayTerm(1001, t) && t.broVol == lastVolume;
        };
        const double t0 = NxBench::nowMs();
        sim.sendRaw(pushText);
        if (!NxBench::runUntil(applied, 120000)) {
            std::printf("the push of %d rows was not applied\n", kRows);
            return 1;
        }
        oneIdMs.push_back(NxBench::nowMs() - t0);
        Json::Value parsed;
        const double p0 = NxBench::nowMs();
        NxJson::parse(rows, parsed);
        parseMs.push_back(NxBench::nowMs() - p0);
    }
    NxBench::report("push of 300,000 rows of one terminal until applied (median of 3)", NxBench::median(oneIdMs),
                    "ms", "JsonCpp parse of the same body", NxBench::median(parseMs));
    centre->stopAndWait();
    std::fflush(stdout);
    // The caches and the centre live until the process ends, as in the console.
    std::_Exit(0);
}
