#include "model/services/NxLogDatabase.h"

#include "model/services/NxLogCount.h"
#include "model/services/NxMySqlConnection.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <cctype>
#include <climits>
#include <cstdio>

namespace {

const int kDefaultMySqlPort = 8666;

// The leading decimal number of a cell, 0 for SQL NULL or a text without one.
int32_t cellInt(const char *cell)
{
    if (!cell)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*cell)))
        ++cell;
    bool negative = false;
    if (*cell == '-' || *cell == '+')
        negative = *cell++ == '-';
    long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*cell))) {
        value = value * 10 + (*cell++ - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int32_t>(value);
}

std::string cellText(const char *cell)
{
    return cell ? std::string(cell) : std::string();
}

// QSettings reads an unquoted value holding a comma as a list; the account must survive that.
QString settingText(const QSettings &settings, const QString &key)
{
    const QVariant v = settings.value(key);
    if (v.type() == QVariant::StringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

int64_t runCount(const char *sql)
{
    if (!ensureLogDbConnected())
        return -1;
    NxMySqlResult result;
    if (NxMySqlConnection::instance()->query(sql, result) != 0)
        return -1;
    const char *cell = result.getValue(0, 0);
    return cell ? nxLogCountOf(cell) : -1;
}

// Runs the select of `columns` followed by `clause` after connecting.
int runSelect(const char *columns, const char *clause, NxMySqlResult &result)
{
    if (!ensureLogDbConnected())
        return -1;
    const std::string sql = std::string(columns) + " " + clause;
    return NxMySqlConnection::instance()->query(sql.c_str(), result);
}

// The page of count rows after the first offset ones, newest first.
int runPage(const char *columns, int64_t offset, int count, NxMySqlResult &result)
{
    char clause[64];
    std::snprintf(clause, sizeof clause, "order by id desc limit %lld, %d;", static_cast<long long>(offset), count);
    return runSelect(columns, clause, result);
}

// Appends one record a result row, its id from the first column; fill reads the other columns.
template <typename Fill>
void appendRows(const NxMySqlResult &result, std::vector<NxLogRecord> &list, Fill fill)
{
    for (int row = 0; row < result.rowCount(); ++row) {
        NxLogRecord rec;
        rec.id = cellInt(result.getValue(row, 0));
        fill(row, rec);
        list.push_back(std::move(rec));
    }
}

} // namespace

int openLogDatabase(const std::string &host)
{
    QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
    bool ok = false;
    int port = settings.value(QStringLiteral("Setting/MySqlPort")).toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        port = kDefaultMySqlPort;
    const QString user = settingText(settings, QStringLiteral("Setting/MySqlUser"));
    if (user.isEmpty() || !settings.contains(QStringLiteral("Setting/MySqlPassword"))) {
        std::printf("connect mysql failed: the log database account is not configured "
                    "(Setting/MySqlUser and Setting/MySqlPassword in config.ini)\n");
        return -1;
    }

    NxMySqlConnectParams params;
    params.host = host;
    params.user = user.toStdString();
    params.password = settingText(settings, QStringLiteral("Setting/MySqlPassword")).toStdString();
    params.database = "talkbacklog";
    params.port = port;

    NxMySqlConnection *connection = NxMySqlConnection::instance();
    const NxMySqlConnectParams current = connection->params();
    if (connection->isConnected() && current.host == params.host && current.port == params.port
        && current.user == params.user && current.password == params.password
        && current.database == params.database)
        return 0;
    return connection->connect(params);
}

bool ensureLogDbConnected()
{
    NxMySqlConnection *connection = NxMySqlConnection::instance();
    if (!connection->isConnected())
        connection->reconnect();
    return connection->isConnected();
}

int64_t getTalkLogCount()
{
    return runCount("select count(*) from talklog_bak;");
}

int64_t getTermLogCount()
{
    return runCount("select count(*) from terminallog;");
}

int64_t getUserLogCount()
{
    return runCount("select count(*) from userlog;");
}

namespace {

const char *const talkColumns = "select id,begin_time,end_time,callerId,calledId,callerName,calledName,type,"
                                "source_name,recordfile from talklog_bak";
const char *const termColumns = "select id,date,terminalId,name,type,ip,action from terminallog";
// The user log is read with "select *": its column order is part of the stored format.
const char *const userColumns = "select * from userlog";

void appendTalkRows(const NxMySqlResult &r, std::vector<NxLogRecord> &list)
{
    appendRows(r, list, [&r](int row, NxLogRecord &rec) {
        rec.date = cellText(r.getValue(row, 1));
        rec.endTime = cellText(r.getValue(row, 2));
        rec.callerId = cellInt(r.getValue(row, 3));
        rec.calledId = cellInt(r.getValue(row, 4));
        rec.callerName = cellText(r.getValue(row, 5));
        rec.calledName = cellText(r.getValue(row, 6));
        rec.type = cellText(r.getValue(row, 7));
        rec.content = cellText(r.getValue(row, 8));
        rec.recordFile = cellText(r.getValue(row, 9));
    });
}

void appendTermRows(const NxMySqlResult &r, std::vector<NxLogRecord> &list)
{
    list.reserve(list.size() + r.rowCount());
    appendRows(r, list, [&r](int row, NxLogRecord &rec) {
        rec.date = cellText(r.getValue(row, 1));
        rec.terminalId = cellInt(r.getValue(row, 2));
        rec.name = cellText(r.getValue(row, 3));
        const char *type = r.getValue(row, 4);
        rec.type = type ? type : "0";
        rec.ip = cellText(r.getValue(row, 5));
        rec.content = cellText(r.getValue(row, 6));
    });
}

void appendUserRows(const NxMySqlResult &r, std::vector<NxLogRecord> &list)
{
    appendRows(r, list, [&r](int row, NxLogRecord &rec) {
        rec.name = cellText(r.getValue(row, 1));
        rec.ip = cellText(r.getValue(row, 2));
        rec.date = cellText(r.getValue(row, 3));
        rec.content = cellText(r.getValue(row, 4));
    });
}

int runRowsBefore(const char *columns, int beforeId, int count, NxMySqlResult &result)
{
    char clause[96];
    std::snprintf(clause, sizeof clause, "where id < %d order by id desc limit %d;", beforeId, count);
    return runSelect(columns, clause, result);
}

} // namespace

int getTalkLogPage(std::vector<NxLogRecord> &list, int64_t offset, int count)
{
    NxMySqlResult r;
    if (runPage(talkColumns, offset, count, r) != 0)
        return -1;
    list.clear();
    appendTalkRows(r, list);
    return 0;
}

int getTermLogPage(std::vector<NxLogRecord> &list, int64_t offset, int count)
{
    NxMySqlResult r;
    if (runPage(termColumns, offset, count, r) != 0)
        return -1;
    appendTermRows(r, list);
    return 0;
}

int getUserLogPage(std::vector<NxLogRecord> &list, int64_t offset, int count)
{
    NxMySqlResult r;
    if (runPage(userColumns, offset, count, r) != 0)
        return -1;
    appendUserRows(r, list);
    return 0;
}

int queryLogRowsBefore(NxLogTable table, NxMySqlResult &result, int beforeId, int count)
{
    const char *columns = table == NxLogTable::Talk ? talkColumns
        : table == NxLogTable::Term                 ? termColumns
                                                    : userColumns;
    return runRowsBefore(columns, beforeId, count, result);
}

int32_t logCellInt(const char *cell)
{
    return cellInt(cell);
}
