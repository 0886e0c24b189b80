// Reads page 1 and page 10,000 of a terminal log of a million rows through getTermLogPage and
// through the mariadb command-line client running the same statement, and prints the ratios.
// scripts/bench_logdb.sh starts the database, seeds it and sets NX_BENCH_MYSQL_*.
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
    const int port = qEnvironmentVariableIntValue("NX_BENCH_MYSQL_PORT");
    const QString user = qEnvironmentVariable("NX_BENCH_MYSQL_USER");
    const QString password = qEnvironmentVariable("NX_BENCH_MYSQL_PASSWORD");
    if (port == 0 || user.isEmpty()) {
        std::printf("skipped: no benchmark log database (run scripts/bench_logdb.sh)\n");
        return 0;
    }
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return 1;
    {
        QSettings s(QStringLiteral("config.ini"), QSettings::IniFormat);
        s.setValue("Setting/MySqlPort", port);
        s.setValue("Setting/MySqlUser", user);
        s.setValue("Setting/MySqlPassword", password);
    }
    const QString cnf = dir.filePath(QStringLiteral("client.cnf"));
    {
        QFile f(cnf);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write(QString("[client]\nuser=%1\npassword=%2\n").arg(user, password).toUtf8());
    }
    if (openLogDatabase("127.0.0.1") != 0) {
        std::printf("open failed\n");
        return 1;
    }
    const int total = getTermLogCount();
    std::printf("terminal log rows: %d, %d repeats per figure\n", total, kRepeats);
    const struct { const char *name; int offset; } pages[] = {{"page 1", 0}, {"page 10000", 999900}};
    for (const auto &p : pages) {
        libraryMs(p.offset);  // warm the buffer pool for both sides alike
        const double lib = libraryMs(p.offset);
        const double cli = clientMs(cnf, port, p.offset);
        if (lib < 0 || cli < 0)
            return 1;
        std::printf("%-10s getTermLogPage %8.3f ms   mariadb client %8.3f ms   ratio %.2f\n",
                    p.name, lib, cli, lib / cli);
    }
    return 0;
}
