#pragma once

// Shared by the log-page tests: the log database of scripts/test.sh (NX_TEST_MYSQL_*), log rows
// made on the test's own database session, and a reader of the CSV files the export writes.

#include "common/LogDbEnv.h"
#include "model/services/NxLogDatabase.h"
#include "model/services/NxMySqlConnection.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTextCodec>

#include <string>

struct NxTestLogDb : LogDbEnv
{
    // False when scripts/test.sh (or nx_logdb_start) has not said where the database is.
    bool fromEnvironment()
    {
        LogDbEnv::operator=(LogDbEnv::fromEnvironment());
        return port > 0 && !user.isEmpty();
    }

    // ./config.ini with the database port (another one when given) and the account.
    void writeConfig(int otherPort = 0) const
    {
        QSettings s(QStringLiteral("config.ini"), QSettings::IniFormat);
        s.setValue(QStringLiteral("Setting/MySqlPort"), otherPort > 0 ? otherPort : port);
        s.setValue(QStringLiteral("Setting/MySqlUser"), QString::fromUtf8(user));
        s.setValue(QStringLiteral("Setting/MySqlPassword"), QString::fromUtf8(password));
        s.sync();
    }
};

// Runs a statement on the console's shared connection; true on success.
inline bool nxLogSql(const QString &sql)
{
    NxMySqlResult r;
    const int rc = NxMySqlConnection::instance()->query(sql.toUtf8().constData(), r);
    if (rc != 0)
        qWarning("SQL failed: %s: %s", qPrintable(sql), r.errorText() ? r.errorText() : "");
    return rc == 0;
}

// The three log tables as temporary tables of the shared connection's session: they hide the
// seeded tables from this session only, so tests running at the same time against the same
// database see their own rows. A new session (a reconnect) needs them made again.
inline bool nxMakeLogTables()
{
    return nxLogSql("CREATE TEMPORARY TABLE IF NOT EXISTS talklog_bak (id INT NOT NULL PRIMARY KEY, "
                    "begin_time VARCHAR(32) NULL, end_time VARCHAR(32) NULL, callerId INT NULL, calledId INT NULL, "
                    "callerName VARCHAR(128) NULL, calledName VARCHAR(128) NULL, type VARCHAR(16) NULL, "
                    "source_name VARCHAR(255) NULL, recordfile VARCHAR(512) NULL) CHARSET=utf8mb4")
        && nxLogSql("CREATE TEMPORARY TABLE IF NOT EXISTS terminallog (id INT NOT NULL PRIMARY KEY, "
                    "date VARCHAR(32) NULL, terminalId INT NULL, name VARCHAR(128) NULL, type VARCHAR(16) NULL, "
                    "ip VARCHAR(64) NULL, action VARCHAR(255) NULL) CHARSET=utf8mb4")
        && nxLogSql("CREATE TEMPORARY TABLE IF NOT EXISTS userlog (id INT NOT NULL PRIMARY KEY, "
                    "name VARCHAR(128) NULL, ip VARCHAR(64) NULL, date VARCHAR(32) NULL, content VARCHAR(512) NULL) "
                    "CHARSET=utf8mb4");
}

// Replaces the rows of one log ("talklog_bak", "terminallog" or "userlog") with rows
// first..last (none when last < first), generated from the id: row N dated 1700000000 + 60 N.
inline bool nxFillLog(const QString &table, int rows, bool keep = false, int first = 1)
{
    if (!nxMakeLogTables())
        return false;
    if (!keep && !nxLogSql("DELETE FROM " + table))
        return false;
    if (rows <= 0)
        return true;
    const QString seq = QStringLiteral(" FROM seq_%1_to_%2").arg(first).arg(first + rows - 1);
    if (table == QLatin1String("terminallog"))
        return nxLogSql("INSERT INTO terminallog SELECT seq, CONCAT(1700000000 + seq * 60), 100 + seq % 10, "
                        "CONCAT('Term', seq), ELT(1 + seq % 3, 'IP', 'PR', 'CAP'), CONCAT('10.0.0.', seq % 250), "
                        "CONCAT('event ', seq)" + seq);
    if (table == QLatin1String("userlog"))
        return nxLogSql("INSERT INTO userlog SELECT seq, CONCAT('user', seq), CONCAT('10.1.0.', seq % 250), "
                        "CONCAT(1700000000 + seq * 60), CONCAT('did ', seq)" + seq);
    return nxLogSql("INSERT INTO talklog_bak SELECT seq, CONCAT(1700000000 + seq * 60), CONCAT(1700000030 + seq * 60), "
                    "600 + seq % 10, 700 + seq % 10, CONCAT('Caller', seq), CONCAT('Called', seq), "
                    "CONCAT(seq % 3), CONCAT('source ', seq), "
                    "IF(seq % 2 = 1, CONCAT('/media/talk_record_file/2026-12-15/rec_', seq, '.mp3'), '')" + seq);
}

inline QString nxSqlText(const QString &text)
{
    return QLatin1Char('\'') + QString::fromStdString(NxMySqlConnection::instance()->escapeString(text.toStdString()))
        + QLatin1Char('\'');
}

// Reads a CSV file written in GBK: fields in double quotes (a doubled quote inside), each
// followed by a comma; quoted fields may hold commas and line breaks. Each record is one list;
// the empty field behind the last comma of a line is dropped. ok is false on a malformed file.
inline QList<QStringList> nxReadGbkCsv(const QString &path, bool *ok)
{
    QList<QStringList> records;
    *ok = false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return records;
    const QString text = QTextCodec::codecForName("GBK")->toUnicode(f.readAll());
    QStringList record;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        if (text.at(i) == QLatin1Char('\n')) {
            records << record;
            record.clear();
            ++i;
            continue;
        }
        if (text.at(i) != QLatin1Char('"'))
            return records;  // every field is quoted
        QString field;
        ++i;
        for (;;) {
            if (i >= n)
                return records;
            if (text.at(i) == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            field += text.at(i++);
        }
        if (i >= n || text.at(i) != QLatin1Char(','))
            return records;  // every field is followed by a comma
        ++i;
        record << field;
    }
    *ok = record.isEmpty();
    return records;
}
