// Reads page 1 and page 10,000 of a terminal log of a million rows through getTermLogPage and
// through the mariadb command-line client running the same statement, and prints the ratios.
// scripts/bench_logdb.sh starts the database, seeds it and sets NX_BENCH_MYSQL_*.
#include "NxLogDbBenchSupport.h"

#include "model/services/NxLogDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const int kRepeats = 20;

double libraryMs(int offset)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRepeats; ++i) {
        std::vector<NxLogRecord> rows;
        if (getTermLogPage(rows, offset, 100) != 0 || rows.size() != 100) {
            std::printf("getTermLogPage failed at offset %d\n", offset);
            return -1;
        }
    }
    return t.nsecsElapsed() / 1e6 / kRepeats;
}

// One client process runs the statement kRepeats times, so its start-up and connect are spread
// over the repeats as the library's connect is.
double clientMs(const QString &cnf, int port, int offset)
{
    const QString sql = QString("select id,date,terminalId,name,type,ip,action from terminallog "
                                "order by id desc limit %1, 100;").arg(offset);
    QString script;
    for (int i = 0; i < kRepeats; ++i)
        script += sql;
    QProcess client;
    client.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    client.start(QStringLiteral("mariadb"),
                 {"--defaults-extra-file=" + cnf, "-h127.0.0.1", "-P" + QString::number(port),
                  "--batch", "talkbacklog", "-e", script});
    if (!client.waitForFinished(120000) || client.exitStatus() != QProcess::NormalExit
        || client.exitCode() != 0) {
        std::printf("mariadb client failed: %s\n", client.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e6 / kRepeats;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    NxBench::LogDb db;
    if (const int exitCode = NxBench::openLogDb(db); exitCode >= 0)
        return exitCode;
    const int total = getTermLogCount();
    std::printf("terminal log rows: %d, %d repeats per figure\n", total, kRepeats);
    const struct { const char *name; int offset; } pages[] = {{"page 1", 0}, {"page 10000", 999900}};
    for (const auto &p : pages) {
        libraryMs(p.offset);  // warm the buffer pool for both sides alike
        const double lib = libraryMs(p.offset);
        const double cli = clientMs(db.cnf, db.port, p.offset);
        if (lib < 0 || cli < 0)
            return 1;
        std::printf("%-10s getTermLogPage %8.3f ms   mariadb client %8.3f ms   ratio %.2f\n",
                    p.name, lib, cli, lib / cli);
    }
    return 0;
}
