#pragma once

#include "model/services/NxMySqlConnection.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// The device-group tests run on the private MariaDB instance scripts/test.sh starts
// (NX_TEST_MYSQL_HOST/PORT/USER/PASSWORD). They fail, never skip, without it.
namespace GroupDb {

// Connects the shared connection to the test database; false with the reason in `why`.
inline bool connect(QString& why)
{
    const QByteArray host = qgetenv("NX_TEST_MYSQL_HOST");
    const int port = qEnvironmentVariableIntValue("NX_TEST_MYSQL_PORT");
    const QByteArray user = qgetenv("NX_TEST_MYSQL_USER");
    if (port == 0 || user.isEmpty()) {
        why = QStringLiteral("no test database: NX_TEST_MYSQL_* unset (scripts/test.sh starts one; by hand: "
                             "source scripts/common.sh; nx_logdb_start $PWD/build/logdb-test)");
        return false;
    }
    NxMySqlConnectParams params;
    params.host = host.isEmpty() ? std::string("127.0.0.1") : host.toStdString();
    params.port = port;
    params.user = user.toStdString();
    params.password = qgetenv("NX_TEST_MYSQL_PASSWORD").toStdString();
    params.database = "talkbacklog";
    if (NxMySqlConnection::instance()->connect(params) != 0) {
        why = QStringLiteral("cannot connect to the test database on port %1").arg(port);
        return false;
    }
    return true;
}

// Runs one statement; -1 when it fails.
inline int exec(const std::string& sql)
{
    NxMySqlResult result;
    return NxMySqlConnection::instance()->query(sql.c_str(), result);
}

// Runs the statements of a file of scripts/logdb (one per ';' at a line end, "--" comments
// skipped); false at the first failing one.
inline bool runScript(const QString& name)
{
    // CTest names the source folder; run by hand, the folder two levels above this header.
    QString source = qEnvironmentVariable("NX_SOURCE_DIR");
    if (source.isEmpty())
        source = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
    QFile file(source + QStringLiteral("/scripts/logdb/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString statement;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            if (exec(statement.toStdString()) != 0)
                return false;
            statement.clear();
        }
    }
    return true;
}

// The group tables as the fixture seeds them.
inline bool reset()
{
    return runScript(QStringLiteral("group_schema.sql")) && runScript(QStringLiteral("group_fixture.sql"));
}

// Every row of a select, its cells joined by '|' (NULL as "NULL").
inline QStringList rows(const std::string& sql)
{
    NxMySqlResult r;
    QStringList out;
    if (NxMySqlConnection::instance()->query(sql.c_str(), r) != 0)
        return {QStringLiteral("<failed>")};
    for (int row = 0; row < r.rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < r.fieldCount(); ++col) {
            const char* cell = r.getValue(static_cast<unsigned>(row), static_cast<unsigned>(col));
            cells << (cell ? QString::fromUtf8(cell) : QStringLiteral("NULL"));
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace GroupDb
