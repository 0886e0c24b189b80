// The list pages other than the play-terminal page (bench_playterm_page) with 10,000 rows, fed by
// the simulated server over loopback, on the offscreen platform. One page of each fill the pages
// share: the text-to-speech page (the shared list controller of the capture-unit, text-to-speech,
// call-microphone, LED-microphone, server-microphone, mobile-terminal and fire-alarm pages), the
// region page (region and call-group pages) and the sound-source task page (the four task pages).
// The log pages show at most 100 rows a page and are not measured here.
//
// For each page, five refills from the cache's 10,000 records, each started from the event loop:
//  - the time until the table holds every row and its columns are fitted, against a bare
//    QTableWidget of the same columns filled with the same texts in one go;
//  - the longest time the GUI thread's event loop is blocked meanwhile (a 1 ms timer's lateness;
//    its lateness on an idle loop is the baseline);
//  - fitting the columns of the filled table once (NxTableHelper::fitColumns, which samples at
//    most 200 rows), against letting the header size every column to all its cells
//    (QHeaderView::ResizeToContents);
//  - on the pages that take the server's change notices, one notice drawn as the page draws it
//    (the top row rewritten from the cache) and the event-loop turn after it, where the columns
//    of a kept-fitted table follow the change, against the same cells written into the bare
//    table and its turn.

#include "NxBenchSupport.h"
#include "NxLatenessProbe.h"
#include "NxLoginBenchSupport.h"
#include "NxTableBenchSupport.h"

#include "core/NxManageCenter.h"
#include "sim/SimServer.h"
#include "ui/base/NxSlicedFill.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTerBaseCtr.h"
#include "ui/tasks/NxPlanTaskMgrForm.h"
#include "ui/terminals/NxRegionMgrForm.h"
#include "ui/terminals/NxTtsInfoForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using NxBench::bareFillMs;
using NxBench::runUntil;

const int kRows = 10000;
const int kRuns = 5;


// The row's cells written again into a bare table of the same texts, and the event-loop turn
// after it: median of kChanges.
const int kChanges = 21;

double bareRowChangeMs(const QTableWidget* model, int row)
{
    QTableWidget bare(model->rowCount(), model->columnCount());
    bare.resize(model->size());
    for (int r = 0; r < model->rowCount(); ++r)
        for (int col = 0; col < model->columnCount(); ++col)
            bare.setItem(r, col, new QTableWidgetItem(model->item(r, col) ? model->item(r, col)->text() : QString()));
    bare.show();
    QCoreApplication::processEvents();
    std::vector<double> ms;
    for (int rep = 0; rep < kChanges; ++rep) {
        const double t0 = NxBench::nowMs();
        for (int col = 0; col < model->columnCount(); ++col)
            bare.setItem(row, col, new QTableWidgetItem(model->item(row, col) ? model->item(row, col)->text() : QString()));
        QCoreApplication::processEvents();
        ms.push_back(NxBench::nowMs() - t0);
    }
    return NxBench::median(ms);
}

struct PageRun
{
    const char* name;
    std::function<QWidget*()> make;
    const char* refillSlot;
    // The page draws the cache's change notices (the region page takes none).
    bool changes;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto installation = std::make_shared<SimInstallation>();
    // Each with a name of its own.
    const auto name = [](int id) {
        return "Teaching building " + std::to_string(id % 10000 / 100) + " room " + std::to_string(id % 100);
    };
    installation->fillCopies("tts71", kRows, 710001, name);
    installation->fillCopies("region", kRows, 1, name);
    installation->fillCopies("soundsource", kRows, 1, name);
    SimServer sim;
    NxManageCenter* centre = NxBench::logIn(sim, installation);
    if (!centre)
        return 1;

    const PageRun pages[] = {
        {"text-to-speech page (shared list controller)", [] { return new NxTtsInfoForm(); }, "showTtsList", true},
        {"region page (region and call-group pages)", [] { return new NxRegionMgrForm(nullptr); },
         "slot_showRegionList", false},
        {"sound-source task page (task pages)", [] { return new NxPlanTaskMgrForm(); }, "slot_showTaskList", true},
    };
    NxBench::LatenessProbe probe;
    for (const PageRun& run : pages) {
        std::unique_ptr<QWidget> page(run.make());
        page->resize(1100, 700);
        page->show();
        QTableWidget* table = dynamic_cast<NxTerBaseCtr*>(page.get())->tableWidget();
        // The first fill comes with the cache's list answer.
        if (!runUntil([&] { return table->rowCount() == kRows; }, 120000)) {
            std::printf("%s: not filled, %d rows\n", run.name, table->rowCount());
            return 1;
        }
        std::vector<double> idleLate, fillLate, fillMs, bareMs;
        for (int rep = 0; rep < kRuns; ++rep) {
            probe.start();
            NxBench::spin(200);
            idleLate.push_back(probe.stop());

            // The refill's end, as the sliced fill tells it.
            bool ended = false;
            NxSlicedFill::setWatcher([&ended, table](NxSlicedFill::Step step, const QTableWidget* filled) {
                if (filled == table && step == NxSlicedFill::Step::Finished)
                    ended = true;
            });
            probe.start();
            NxBench::spin(20);
            const double t0 = NxBench::nowMs();
            QMetaObject::invokeMethod(page.get(), run.refillSlot, Qt::QueuedConnection);
            if (!runUntil([&] { return ended && table->rowCount() == kRows; }, 120000)) {
                std::printf("%s: refill %d did not end, %d rows\n", run.name, rep, table->rowCount());
                return 1;
            }
            fillMs.push_back(NxBench::nowMs() - t0);
            NxBench::spin(20);
            fillLate.push_back(probe.stop(t0));
            NxSlicedFill::setWatcher({});
            bareMs.push_back(bareFillMs(table));
        }
        // One fit of the filled table, and the header's own sizing over every cell.
        std::vector<double> fitMs, contentsMs;
        QHeaderView* header = table->horizontalHeader();
        for (int rep = 0; rep < kRuns; ++rep) {
            double t0 = NxBench::nowMs();
            NxTableHelper::fitColumns(table);
            fitMs.push_back(NxBench::nowMs() - t0);
            t0 = NxBench::nowMs();
            header->setResizeContentsPrecision(-1);
            header->resizeSections(QHeaderView::ResizeToContents);
            contentsMs.push_back(NxBench::nowMs() - t0);
        }
        NxTableHelper::fitColumns(table);
        std::printf("== %s, %d rows\n", run.name, table->rowCount());
        NxBench::report("refill to a filled, fitted page (median of 5)", NxBench::median(fillMs), "ms",
                        "bare table filled with the same texts", NxBench::median(bareMs));
        NxBench::report("longest GUI event-loop block during the refill (median of 5)", NxBench::median(fillLate),
                        "ms", "idle event loop", NxBench::median(idleLate));
        NxBench::report("fitting the columns of the filled table (median of 5)", NxBench::median(fitMs), "ms",
                        "the header sizing every column to all its cells", NxBench::median(contentsMs));
        if (run.changes) {
            auto* ctrl = dynamic_cast<NxTerBaseCtr*>(page.get());
            table->scrollToTop();
            QCoreApplication::processEvents();
            const int id = ctrl->itemId(0, 0);
            std::vector<double> changeMs;
            for (int rep = 0; rep < kChanges; ++rep) {
                const double t0 = NxBench::nowMs();
                ctrl->updateRowById(id);
                QCoreApplication::processEvents();
                changeMs.push_back(NxBench::nowMs() - t0);
            }
            NxBench::report("change notice of the top row drawn, and the turn after it (median of 21)",
                            NxBench::median(changeMs), "ms", "the same cells written into a bare table",
                            bareRowChangeMs(table, 0));
        }
    }
    centre->stopAndWait();
    std::fflush(stdout);
    // The caches and the centre live until the process ends, as in the console.
    std::_Exit(0);
}
