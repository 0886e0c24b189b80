// The task editor's media listing against the simulated file service on loopback, in one run: how
// long the GUI event loop is blocked (a 1 ms timer's largest lateness) while an editor opens and
// its listing comes, for a small library (the first editor of the process and the next one), a folder of 100,000 files, an answer trickled a byte
// every 50 ms and a service that accepts and never answers. Baselines from the same run: the
// timer's lateness on an idle loop, and a bare table filled with the same 100,000 rows in one go.
// The client keeps the console's own time limits (30 s for a listing's answer).

#include "bench/NxLatenessProbe.h"
#include "model/services/NxSsTask.h"
#include "model/services/TcpSocketClient.h"
#include "sim/SimFileService.h"
#include "tests/common/NxFileTestSupport.h"
#include "ui/app/NxStartup.h"
#include "ui/base/NxModal.h"
#include "ui/tasks/NxTimerTaskEditDialog.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const int kLargeFolder = 100000;

struct Phase
{
    double openMs = -1;     // the editor's construction and show
    double doneMs = -1;     // open to the phase's end condition, -1 when it did not come
    double worstMs = 0;     // largest lateness of the 1 ms timer from open to the end
    double closeMs = 0;     // Cancel and the editor's deletion, with its rows
};

QTableWidget* mediaTable(QDialog* d)
{
    return d->findChild<QTableWidget*>(QStringLiteral("fFileTableWidget"));
}

// Opens a task editor from the event loop with the probe running, runs the loop until done()
// holds or watchMs passed, then cancels and deletes the editor.
Phase openEditor(const std::function<bool(QDialog*)>& done, int watchMs)
{
    Phase p;
    NxBench::LatenessProbe probe;
    probe.start();
    NxBench::runUntil([] { return false; }, 30);
    NxSsTask task;
    std::unique_ptr<QDialog> d;
    double t0 = 0;
    const double from = NxBench::nowMs();
    QTimer::singleShot(0, [&] {
        t0 = NxBench::nowMs();
        d.reset(new NxTimerTaskEditDialog(&task));
        d->show();
        p.openMs = NxBench::nowMs() - t0;
    });
    if (NxBench::runUntil([&] { return d && done(d.get()); }, watchMs))
        p.doneMs = NxBench::nowMs() - t0;
    // The timer records a block when it next fires: give it that turn.
    NxBench::runUntil([] { return false; }, 50);
    p.worstMs = probe.stop(from);
    if (d) {
        const double c0 = NxBench::nowMs();
        if (auto* cancel = d->findChild<QPushButton*>(QStringLiteral("fCancelBtn")))
            cancel->click();
        d.reset();
        p.closeMs = NxBench::nowMs() - c0;
    }
    return p;
}

QByteArray largeListing(int n)
{
    QByteArray json = "{\"Command\":\"PostFileList\",\"FileList\":[";
    for (int i = 0; i < n; ++i)
        json += QByteArray(i ? "," : "") + "{\"FileName\":\"track" + QByteArray::number(1000000 + i)
            + ".mp3\",\"Size\":\"4194304\",\"CreatDate\":\"2026-01-01 00:00:00\"}";
    return json + "]}\r\n\r\n";
}

// The same rows in a bare two-column table, in one go.
double bareFill(int n)
{
    QTableWidget t(0, 2);
    t.resize(600, 400);
    t.show();
    const double t0 = NxBench::nowMs();
    t.setRowCount(n);
    for (int i = 0; i < n; ++i) {
        t.setItem(i, 0, new QTableWidgetItem(QStringLiteral("track%1.mp3").arg(1000000 + i)));
        t.setItem(i, 1, new QTableWidgetItem(QStringLiteral("4.00MB")));
    }
    QCoreApplication::processEvents();
    return NxBench::nowMs() - t0;
}

void print(const char* what, const Phase& p, double idle)
{
    std::printf("%s: editor open %.1f ms; listing %s %.0f ms after open; longest GUI block %.1f ms; idle-loop "
                "lateness %.2f ms; ratio %.0f\n",
                what, p.openMs, p.doneMs >= 0 ? "done" : "not done within the watch,", p.doneMs >= 0 ? p.doneMs : 0,
                p.worstMs, idle, idle > 0 ? p.worstMs / idle : 0);
}

void quietDebug(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    // The client logs every entry of a listing; 100,000 lines would time the terminal.
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietDebug);
    QApplication app(argc, argv);
    nxInitResources();
    QTemporaryDir work;
    QTemporaryDir served;
    SimFileService sim;
    if (!work.isValid() || !served.isValid() || !QDir::setCurrent(work.path()) || !sim.start(served.path())) {
        std::fprintf(stderr, "bench_task_editor_page: cannot start the file service\n");
        return 1;
    }
    const QString media = served.path() + "/media/Mp3Root";
    if (!nxWriteFile(media + "/bell.mp3", nxPattern(1000)) || !nxWriteFile(media + "/news/morning.mp3", nxPattern(10))) {
        std::fprintf(stderr, "bench_task_editor_page: cannot write the library\n");
        return 1;
    }
    int boxes = 0;
    NxModal::setDialogHook([&boxes](QDialog*) {
        ++boxes;
        return 1;
    });
    TcpSocketClient* client = TcpSocketClient::instance();
    client->setServer("127.0.0.1", sim.port());
    client->start();
    client->requestFileRoot();
    if (!NxBench::runUntil([&] { return !client->getMediaRoot().isEmpty(); }, 10000)) {
        std::fprintf(stderr, "bench_task_editor_page: no media root\n");
        return 1;
    }

    NxBench::LatenessProbe idleProbe;
    idleProbe.start();
    NxBench::runUntil([] { return false; }, 300);
    const double idle = idleProbe.stop();

    const Phase small = openEditor([](QDialog* d) { return mediaTable(d)->rowCount() == 2; }, 10000);
    // The first editor of the process also pays for what Qt does once (the style, the fonts of
    // its texts, the first images); in the console the login and main windows have paid it.
    const Phase smallAgain = openEditor([](QDialog* d) { return mediaTable(d)->rowCount() == 2; }, 10000);
    // A hostile service holds the listing until the 30 s limit; the editor is watched for 3 s.
    // These run before the large folder, whose freed rows slow the next editor's construction.
    sim.setTrickleReplies(50);
    const int boxesBefore = boxes;
    const Phase trickled = openEditor([](QDialog*) { return false; }, 3000);
    sim.setTrickleReplies(50, 0);
    const Phase silent = openEditor([](QDialog*) { return false; }, 3000);
    const int hostileBoxes = boxes - boxesBefore;
    sim.clearFaults();
    sim.setScriptedReply("GetFileList", largeListing(kLargeFolder));
    const Phase large = openEditor([](QDialog* d) { return mediaTable(d)->rowCount() == kLargeFolder; }, 120000);
    sim.clearFaults();
    const double bare = bareFill(kLargeFolder);

    print("small library (2 entries; the first editor of the process)", small, idle);
    print("small library (2 entries; the next editor)", smallAgain, idle);
    print("folder of 100,000 files", large, idle);
    std::printf("closing the editor with its 100,000 rows (not sliced): %.0f ms\n", large.closeMs);
    std::printf("bare table filled with the same 100,000 rows in one go: %.0f ms; longest GUI block / bare fill: %.3f\n",
                bare, bare > 0 ? large.worstMs / bare : 0);
    print("answer trickled a byte every 50 ms (3 s watched)", trickled, idle);
    print("service accepts and never answers (3 s watched)", silent, idle);
    std::printf("boxes shown while the hostile listings were watched: %d\n", hostileBoxes);
    std::fflush(stdout);
    NxModal::setDialogHook({});
    return 0;
}
