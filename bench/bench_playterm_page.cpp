// The play-terminal page of a 10,000-terminal installation fed by the simulated server over
// loopback, on the offscreen platform:
//  - from the list answer (the cache's list notice) until the page's table holds every row,
//    against a bare table of the same columns filled with the same texts in one go (alternating
//    with the page's fills), and from the list request, against a raw loopback transfer of the
//    same answer;
//  - the longest time the GUI thread's event loop is blocked from the list answer until the page
//    is filled (a 1 ms timer's lateness; its lateness on an idle loop is the baseline), and, apart,
//    while the request waits for the answer;
//  - the resident memory of the process with the filled page;
//  - one change push for one terminal: how many rows are rewritten and how long until it shows;
//  - the list read again while the page holds its 10,000 rows (a refill of a filled page), and one
//    SqlConfig push of 1,000 new terminals onto the filled page: until the page holds every row,
//    and the longest GUI block meanwhile, against the bare table filled with the same texts.

#include "NxBenchSupport.h"
#include "NxLatenessProbe.h"
#include "NxLoginBenchSupport.h"
#include "NxTableBenchSupport.h"

#include "core/NxCommandRequest.h"
#include "core/NxManageCenter.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxInstall.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "sim/SimServer.h"
#include "ui/base/NxSlicedFill.h"
#include "ui/terminals/NxPlayerInfoForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <malloc.h>

namespace {

using NxBench::runUntil;

const int kTerminals = 10000;
const int kRuns = 5;
const int kPushed = 1000;


// VmRSS of this process in MiB.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Bytes the allocator holds in use, over every arena.
double heapInUseMiB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto installation = std::make_shared<SimInstallation>();
    NxBench::fillTerminals(*installation, kTerminals);
    SimServer sim;
    NxManageCenter* centre = NxBench::logIn(sim, installation);
    if (!centre)
        return 1;
    const double rssBefore = residentMiB();
    const double heapBefore = heapInUseMiB();

    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    double answeredAt = 0;
    QObject receiver;
    // Connected before the page: it runs first and stamps the list notice's arrival.
    QObject::connect(cache, &NxPlayTermListMgr::gotPlayTermList, &receiver, [&answeredAt] {
        answeredAt = NxBench::nowMs();
    });
    NxPlayerInfoForm page;
    page.resize(1009, 540);
    page.show();
    QTableWidget* table = page.tableWidget();
    auto filled = [&] { return table->rowCount() == kTerminals && !page.filling(); };
    if (!QTest::qWaitFor(filled, 60000)) {
        std::printf("the page was not filled: %d rows\n", table->rowCount());
        return 1;
    }
    const double rssFirst = residentMiB();
    const double heapFirst = heapInUseMiB();

    const std::string answer = SimText::answer(2, true, SimInstallation::rowsText(installation->rowsCopy("ipamp")));
    const std::string request = NxCommandRequest().buildSqlConfigQuery(2, "TerminalList", "select * from ipamp");
    std::printf("list answer: %zu bytes, %d terminals\n", answer.size(), kTerminals);

    NxBench::LatenessProbe probe;
    std::vector<double> idleLate, fillLate, waitLate, requestToFilled, answerToFilled, rawMs, bareMs;
    for (int rep = 0; rep < kRuns; ++rep) {
        probe.start();
        NxBench::spin(300);
        idleLate.push_back(probe.stop());

        table->setRowCount(0);
        // The allocator merges the blocks the emptied rows freed now, before the probe, rather
        // than at the first large request while the link waits (the page itself empties a table
        // in slices and has them merged as it goes).
        malloc_trim(0);
        answeredAt = 0;
        probe.start();
        const double t0 = NxBench::nowMs();
        const int result = centerGetPlayTermList(centre);
        if (!runUntil([&] { return answeredAt > 0 && filled(); }, 60000)) {
            std::printf("list request %d failed: %d, %d rows\n", rep, result, table->rowCount());
            return 1;
        }
        const double t1 = NxBench::nowMs();
        waitLate.push_back(probe.worstBefore(answeredAt));
        fillLate.push_back(probe.stop(answeredAt));
        requestToFilled.push_back(t1 - t0);
        answerToFilled.push_back(t1 - answeredAt);
        bareMs.push_back(NxBench::bareFillMs(table));
    }
    {
        NxBench::RawPeer peer(request.size(), answer);
        for (int rep = 0; rep < kRuns; ++rep) {
            const double t0 = NxBench::nowMs();
            if (!peer.exchange(request))
                return 1;
            rawMs.push_back(NxBench::nowMs() - t0);
        }
    }
    const double rssFilled = residentMiB();

    NxBench::report("10,000-terminal page: list answer to filled page (median of 5)", NxBench::median(answerToFilled),
                    "ms", "bare table filled with the same texts", NxBench::median(bareMs));
    NxBench::report("10,000-terminal page: list request to filled page (median of 5)",
                    NxBench::median(requestToFilled), "ms", "raw loopback transfer of the answer",
                    NxBench::median(rawMs));
    NxBench::report("10,000-terminal page: longest GUI event-loop block from the list answer to the filled page "
                    "(median of 5)", NxBench::median(fillLate), "ms", "idle event loop", NxBench::median(idleLate));
    NxBench::report("(the link's request wait before it, for comparison: longest block, median of 5)",
                    NxBench::median(waitLate), "ms", "idle event loop", NxBench::median(idleLate));
    std::printf("resident memory: %.1f MiB before the page, %.1f MiB after the first fill, %.1f MiB after %d more "
                "(the allocator keeps what the list answers used)\n", rssBefore, rssFirst, rssFilled, kRuns);
    malloc_trim(0);
    std::printf("heap in use: %.1f MiB before the page, %.1f MiB with the filled page and its cache, %.1f MiB now; "
                "resident after returning free memory: %.1f MiB\n", heapBefore, heapFirst, heapInUseMiB(),
                residentMiB());

    // One change push: the rows whose cells change, and the time until the page shows it.
    QSet<int> touched;
    QObject::connect(table->model(), &QAbstractItemModel::dataChanged, &receiver,
                     [&touched](const QModelIndex& from, const QModelIndex& to) {
                         for (int row = from.row(); row <= to.row(); ++row)
                             touched.insert(row);
                     });
    std::vector<double> pushMs;
    int rowsRewritten = 0;
    for (int rep = 0; rep < 11; ++rep) {
        touched.clear();
        const int id = 1001 + 37 * (rep + 1);
        const QString name = QStringLiteral("Changed %1").arg(rep);
        const double t0 = NxBench::nowMs();
        installation->setValue("ipamp", id, "name", name.toStdString());
        const int row = id - 1001;
        if (!runUntil([&] { return table->item(row, 1) && table->item(row, 1)->text() == name; }, 10000)) {
            std::printf("the change of %d did not show\n", id);
            return 1;
        }
        pushMs.push_back(NxBench::nowMs() - t0);
        rowsRewritten = std::max(rowsRewritten, touched.size());
    }
    std::printf("one change push: at most %d row(s) rewritten of %d\n", rowsRewritten, table->rowCount());
    NxBench::report("one change push until shown (median of 11)", NxBench::median(pushMs), "ms",
                    "raw loopback transfer of the 10,000-terminal answer", NxBench::median(rawMs));

    // Fills of the page's table started and ended, as the sliced fill tells them.
    int fillsStarted = 0;
    int fillsEnded = 0;
    int slices = 0;
    NxSlicedFill::setWatcher([&](NxSlicedFill::Step step, const QTableWidget* filledTable) {
        if (filledTable != table)
            return;
        if (step == NxSlicedFill::Step::Started)
            ++fillsStarted;
        else if (step == NxSlicedFill::Step::Finished)
            ++fillsEnded;
        else
            ++slices;
    });
    std::vector<double> refillMs, refillLate, refillBare;
    for (int rep = 0; rep < kRuns; ++rep) {
        answeredAt = 0;
        const int ended = fillsEnded;
        probe.start();
        centerGetPlayTermList(centre);
        if (!runUntil([&] { return answeredAt > 0 && fillsEnded > ended && filled(); }, 60000)) {
            std::printf("refill %d of the filled page did not end: %d rows\n", rep, table->rowCount());
            return 1;
        }
        refillMs.push_back(NxBench::nowMs() - answeredAt);
        refillLate.push_back(probe.stop(answeredAt));
        refillBare.push_back(NxBench::bareFillMs(table));
    }
    NxBench::report("10,000-terminal page filled already: list answer to refilled page (median of 5)",
                    NxBench::median(refillMs), "ms", "bare table filled with the same texts",
                    NxBench::median(refillBare));
    NxBench::report("(its longest GUI event-loop block, median of 5)", NxBench::median(refillLate), "ms",
                    "idle event loop", NxBench::median(idleLate));

    // One push of new terminals onto the filled page, in one SqlConfig message.
    {
        Json::Value rows(Json::arrayValue);
        for (int i = 0; i < kPushed; ++i)
            rows.append(NxBench::terminalRow(1001 + kTerminals + i, 50));
        const std::string push = SimText::push("SqlConfig", "ipamp", SimInstallation::rowsText(rows));
        const int started = fillsStarted;
        const int slicesBefore = slices;
        probe.start();
        const double t0 = NxBench::nowMs();
        sim.push(push);
        if (!runUntil([&] { return table->rowCount() == kTerminals + kPushed && !page.filling(); }, 600000)) {
            std::printf("the pushed terminals were not all shown: %d rows\n", table->rowCount());
            return 1;
        }
        const double pushMs = NxBench::nowMs() - t0;
        NxBench::spin(20);
        const double pushLate = probe.stop(t0);
        std::printf("push of %d new terminals onto %d rows (%zu bytes): %d fill(s) started, %d slices\n", kPushed,
                    kTerminals, push.size(), fillsStarted - started, slices - slicesBefore);
        NxBench::report("push of 1,000 new terminals onto the filled 10,000-terminal page until shown", pushMs, "ms",
                        "bare table filled with the same texts", NxBench::bareFillMs(table));
        NxBench::report("(its longest GUI event-loop block)", pushLate, "ms", "idle event loop",
                        NxBench::median(idleLate));
    }
    NxSlicedFill::setWatcher({});

    centre->stopAndWait();
    std::fflush(stdout);
    // The caches and the centre live until the process ends, as in the console.
    std::_Exit(0);
}
