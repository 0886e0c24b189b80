// Exports the terminal log of a million rows to CSV through the export dialog and its worker,
// and has the mariadb command-line client write the same rows to a file (--batch) in the same
// run; prints both times, their ratio, and the longest block of the GUI event loop during the
// export (lateness of a 1 ms timer). scripts/bench_logdb.sh starts the database, seeds it and
// sets NX_BENCH_MYSQL_*.
#include "NxBenchSupport.h"
#include "NxLogDbBenchSupport.h"

#include "model/services/NxLogDatabase.h"
#include "ui/app/NxStartup.h"
#include "ui/base/NxModal.h"
#include "ui/system/LogExportDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const int kRepeats = 5;

double clientMs(const QString& cnf, int port, const QString& out)
{
    QProcess client;
    client.setStandardOutputFile(out);
    QElapsedTimer t;
    t.start();
    client.start(QStringLiteral("mariadb"),
                 {"--defaults-extra-file=" + cnf, "-h127.0.0.1", "-P" + QString::number(port), "--batch",
                  "talkbacklog", "-e",
                  "select id,date,terminalId,name,type,ip,action from terminallog order by id desc;"});
    if (!client.waitForFinished(600000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
        std::printf("mariadb client failed: %s\n", client.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

struct ExportFigures
{
    double ms = -1;
    double longestBlockMs = 0;
    double idleLatenessMs = 0;
};

// Runs the event loop until running() turns false (or maxMs pass) and returns the largest
// lateness of a 1 ms timer: how long the GUI thread was kept from its events.
double timerLateness(const std::function<bool()>& running, int maxMs)
{
    QElapsedTimer clock;
    clock.start();
    double worst = 0;
    qint64 last = clock.nsecsElapsed();
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, (now - last) / 1e6 - 1.0);
        last = now;
        if (!running() || clock.elapsed() > maxMs)
            loop.quit();
    });
    tick.start(1);
    loop.exec();
    return worst;
}

ExportFigures exportMs(const QString& dir)
{
    ExportFigures f;
    int boxes = 0;
    NxModal::setDialogHook([&boxes](QDialog*) { ++boxes; return 1; });
    QElapsedTimer idle;
    idle.start();
    f.idleLatenessMs = timerLateness([&idle] { return idle.elapsed() < 500; }, 1000);
    LogExportDialog dialog(nullptr, {"序号", "Date", "Terminal Id", "Name", "Type", "IP", "Action"}, 3);
    dialog.show();
    dialog.findChild<QComboBox*>("directoryComboBox")->setEditText(dir);
    dialog.findChild<QLineEdit*>("file_name_le")->setText("bench");
    QElapsedTimer t;
    t.start();
    dialog.findChild<QPushButton*>("fExportBtn")->click();
    f.longestBlockMs = timerLateness([&dialog] { return dialog.result() != QDialog::Accepted; }, 600000);
    f.ms = dialog.result() == QDialog::Accepted ? t.nsecsElapsed() / 1e6 : -1;
    NxModal::setDialogHook({});
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    nxInitResources();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    NxBench::LogDb db;
    if (const int exitCode = NxBench::openLogDb(db); exitCode >= 0)
        return exitCode;
    std::printf("terminal log rows: %lld\n", static_cast<long long>(getTermLogCount()));
    const QString batch = db.dir.filePath("batch.tsv");
    clientMs(db.cnf, db.port, batch);  // warm the buffer pool for both sides alike
    // Alternating runs, medians of each side, since the machine is shared.
    std::vector<double> clients, exports, blocks;
    double idle = 0;
    for (int i = 0; i < kRepeats; ++i) {
        const double client = clientMs(db.cnf, db.port, batch);
        const ExportFigures e = exportMs(db.dir.path());
        if (client < 0 || e.ms < 0)
            return 1;
        clients.push_back(client);
        exports.push_back(e.ms);
        blocks.push_back(e.longestBlockMs);
        idle = std::max(idle, e.idleLatenessMs);
    }
    const double client = NxBench::median(clients), exported = NxBench::median(exports);
    std::printf("export to CSV %9.1f ms (%lld bytes)   mariadb --batch %9.1f ms (%lld bytes)   ratio %.2f"
                "   (medians of %d)\n",
                exported, QFileInfo(db.dir.filePath("bench.csv")).size(), client, QFileInfo(batch).size(),
                exported / client, kRepeats);
    std::printf("longest GUI block during an export: %.1f ms (worst of %d; idle loop: %.2f ms)\n",
                *std::max_element(blocks.begin(), blocks.end()), kRepeats, idle);
    return 0;
}
