#ifndef NXLOGDBBENCHSUPPORT_H
#define NXLOGDBBENCHSUPPORT_H

// The benchmark log database that scripts/bench_logdb.sh starts, seeds and names in
// NX_BENCH_MYSQL_*, opened the way the console opens its log database.

#include "model/services/NxLogDatabase.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

namespace NxBench {

struct LogDb
{
    QTemporaryDir dir; // the working directory: config.ini and the client's option file
    int port = 0;
    QString cnf; // option file with the account for the mariadb client (--defaults-extra-file)
};

// Opens the database through a config.ini in db.dir and writes db.cnf beside it. Returns -1 when
// open; otherwise the program's exit code, with the reason printed: 0 when no database is named
// (the benchmark is skipped), 1 when it cannot be opened.
inline int openLogDb(LogDb &db)
{
    db.port = qEnvironmentVariableIntValue("NX_BENCH_MYSQL_PORT");
    const QString user = qEnvironmentVariable("NX_BENCH_MYSQL_USER");
    const QString password = qEnvironmentVariable("NX_BENCH_MYSQL_PASSWORD");
    if (db.port == 0 || user.isEmpty()) {
        std::printf("skipped: no benchmark log database (run scripts/bench_logdb.sh)\n");
        return 0;
    }
    if (!db.dir.isValid() || !QDir::setCurrent(db.dir.path()))
        return 1;
    {
        QSettings s(QStringLiteral("config.ini"), QSettings::IniFormat);
        s.setValue("Setting/MySqlPort", db.port);
        s.setValue("Setting/MySqlUser", user);
        s.setValue("Setting/MySqlPassword", password);
    }
    db.cnf = db.dir.filePath(QStringLiteral("client.cnf"));
    {
        QFile f(db.cnf);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write(QString("[client]\nuser=%1\npassword=%2\n").arg(user, password).toUtf8());
    }
    if (openLogDatabase("127.0.0.1") != 0) {
        std::printf("open failed\n");
        return 1;
    }
    return -1;
}

} // namespace NxBench

#endif
