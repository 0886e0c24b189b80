#include "sim/SimKinds.h"

#include <cstdlib>
#include <cstring>

namespace {

const char *const sizeTable = "servicelog";

struct LogInfo
{
    const char *table;
    int demoRows;
};

const LogInfo logs[] = {{"userlog", 3000}, {"talklog", 2500}, {"terminallog", 4000}};

// The user, talk and terminal logs, generated from the row id so that thousands of rows cost no
// memory. Answers the SqlLog queries the console sends; row N (1 = oldest) is the same every time.
// Table "servicelog" (keyed by "logId") holds each log's row count by table name; a log it does
// not list has its demo count.
class SimServiceLogs : public SimKind
{
public:
    void createTables(SimInstallation &installation) override
    {
        installation.addTable(sizeTable, "logId", "");
    }

    void fillDemo(SimInstallation &installation) override
    {
        for (const LogInfo &log : logs)
            simSetServiceLogRows(installation, log.table, log.demoRows);
    }

    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override
    {
        if (request.method != "GET" || request.packetType() != "SqlLog")
            return false;
        const std::string &sql = request.body;
        for (const LogInfo &log : logs) {
            const int total = rowCount(installation, log);
            if (sql == std::string("select count(*) from ") + log.table + ";") {
                Json::Value rows(Json::arrayValue);
                Json::Value row(Json::objectValue);
                const Json::Value *stated = countText(installation, log);
                row["count(*)"] = stated ? *stated : Json::Value(std::to_string(total));
                rows.append(row);
                reply.status = 200;
                reply.body = SimInstallation::rowsText(rows);
                return true;
            }
            const std::string prefix = std::string("select * from ") + log.table + " order by id DESC limit ";
            if (sql.compare(0, prefix.size(), prefix) != 0)
                continue;
            const int offset = pageOffset(sql.substr(prefix.size()));
            if (offset < 0)
                break;
            Json::Value rows(Json::arrayValue);
            for (int id = total - offset; id > 0 && id > total - offset - 100; --id)
                rows.append(makeRow(log.table, id));
            reply.status = 200;
            reply.body = SimInstallation::rowsText(rows);
            return true;
        }
        SimInstallation::refuse(reply, "Unknown log query");
        return true;
    }

    static int rowCount(SimInstallation &installation, const LogInfo &log)
    {
        if (SimTable *t = installation.table(sizeTable)) {
            for (const Json::Value &row : t->rows()) {
                if (SimInstallation::text(row, "name") == log.table)
                    return std::atoi(SimInstallation::text(row, "rows").c_str());
            }
        }
        return log.demoRows;
    }

    // The count answer a test set for the log in place of its row count, or null.
    static const Json::Value *countText(SimInstallation &installation, const LogInfo &log)
    {
        if (SimTable *t = installation.table(sizeTable)) {
            for (const Json::Value &row : t->rows()) {
                if (SimInstallation::text(row, "name") == log.table && row.isMember("countText"))
                    return &row["countText"];
            }
        }
        return nullptr;
    }

    // The N of "N, 100" (one trailing blank allowed); -1 for anything else.
    static int pageOffset(const std::string &rest)
    {
        std::size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        const std::string tail = rest.substr(digits);
        if (digits == 0 || digits > 9 || (tail != ", 100" && tail != ", 100 "))
            return -1;
        return std::atoi(rest.c_str());
    }

    // Every tenth row (ids ending in 7) carries names with Chinese text, double quotes, commas
    // and a line break, as operators and terminals may be named.
    static Json::Value makeRow(const char *table, int id)
    {
        static const char *const users[] = {"admin", "operator", "night shift"};
        static const char *const actions[] = {"online", "offline", "call start", "call end", "broadcast"};
        const bool awkward = id % 10 == 7;
        const long long date = 1767225600LL + 37LL * id;
        Json::Value row(Json::objectValue);
        row["id"] = std::to_string(id);
        if (!std::strcmp(table, "userlog")) {
            row["name"] = awkward ? "值班员 \"老王\", 二号台\n夜班" : users[id % 3];
            row["ip"] = "192.168.1." + std::to_string(10 + id % 3);
            row["date"] = std::to_string(date);
            row["content"] = "Operation " + std::to_string(id);
        } else if (!std::strcmp(table, "talklog")) {
            row["begin_time"] = std::to_string(date);
            row["end_time"] = std::to_string(date + 20 + id % 40);
            row["callerId"] = std::to_string(1201 + id % 5);
            row["calledId"] = std::to_string(1301 + id % 7);
            row["callerName"] = awkward ? "大厅 \"A\", 东侧\n一楼" : "Desk " + std::to_string(1 + id % 5);
            row["calledName"] = "Room " + std::to_string(1 + id % 7);
            // Types 0 to 11: every text of the talk log page's table and of the recording
            // page's, and a number past both.
            row["type"] = std::to_string(id % 12);
            row["source_name"] = id % 4 == 3 ? "Class bell" : "";
            // Odd rows have a recording: one of the demo library's three.
            row["recordfile"] = id % 2 ? "/media/talk_record_file/2026-12-15/rec_000" + std::to_string(1 + id / 2 % 3)
                    + ".mp3"
                                       : "";
        } else {
            row["terminalId"] = std::to_string(1001 + id % 17);
            row["name"] = awkward ? "终端 \"3\", 楼道\n北" : "Terminal " + std::to_string(1 + id % 17);
            row["ip"] = "192.168.2." + std::to_string(1 + id % 17);
            row["date"] = std::to_string(date);
            row["type"] = id % 2 ? "IP" : "Dsk61";
            row["action"] = actions[id % 5];
        }
        return row;
    }
};

} // namespace

std::unique_ptr<SimKind> simServiceLogs()
{
    return std::make_unique<SimServiceLogs>();
}

namespace {

// Sets one member of the log's row in "servicelog" (null: removes it), adding the row with the
// demo count when there is none.
bool setServiceLogMember(SimInstallation &installation, const std::string &table, const char *key,
                         const Json::Value *value)
{
    std::lock_guard<std::recursive_mutex> guard(installation.lock());
    SimTable *t = installation.table(sizeTable);
    if (!t)
        return false;
    for (Json::Value &row : t->rows()) {
        if (SimInstallation::text(row, "name") == table) {
            if (value)
                row[key] = *value;
            else
                row.removeMember(key);
            return true;
        }
    }
    Json::Value row(Json::objectValue);
    row["logId"] = std::to_string(t->nextId());
    row["name"] = table;
    row["rows"] = "0";
    for (const LogInfo &log : logs) {
        if (table == log.table)
            row["rows"] = std::to_string(log.demoRows);
    }
    if (value)
        row[key] = *value;
    t->insert(row);
    return true;
}

} // namespace

bool simSetServiceLogRows(SimInstallation &installation, const std::string &table, int rows)
{
    const Json::Value value(std::to_string(rows));
    return setServiceLogMember(installation, table, "rows", &value);
}

bool simSetServiceLogCount(SimInstallation &installation, const std::string &table, const Json::Value *count)
{
    return setServiceLogMember(installation, table, "countText", count);
}
