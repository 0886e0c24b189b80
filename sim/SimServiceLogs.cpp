#include "sim/SimKinds.h"

#include <cstdlib>
#include <cstring>

namespace {

// The user, talk and terminal logs, generated from the row id so that thousands of rows cost no
// memory. Answers the SqlLog queries the console sends; row N (1 = oldest) is the same every time.
class SimServiceLogs : public SimKind
{
public:
    static const int UserRows = 3000;
    static const int TalkRows = 2500;
    static const int TermRows = 4000;

    void createTables(SimInstallation &) override {}
    void fillDemo(SimInstallation &) override {}

    bool handle(SimInstallation &, const SimRequest &request, SimReply &reply) override
    {
        if (request.method != "GET" || request.packetType() != "SqlLog")
            return false;
        const std::string &sql = request.body;
        static const struct { const char *table; int rows; } logs[] = {
            {"userlog", UserRows}, {"talklog", TalkRows}, {"terminallog", TermRows}};
        for (const auto &log : logs) {
            if (sql == std::string("select count(*) from ") + log.table + ";") {
                Json::Value rows(Json::arrayValue);
                Json::Value row(Json::objectValue);
                row["count(*)"] = std::to_string(log.rows);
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
            for (int id = log.rows - offset; id > 0 && id > log.rows - offset - 100; --id)
                rows.append(makeRow(log.table, id));
            reply.status = 200;
            reply.body = SimInstallation::rowsText(rows);
            return true;
        }
        SimInstallation::refuse(reply, "Unknown log query");
        return true;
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

    static Json::Value makeRow(const char *table, int id)
    {
        static const char *const users[] = {"admin", "operator", "night shift"};
        static const char *const actions[] = {"online", "offline", "call start", "call end", "broadcast"};
        const long long date = 1767225600LL + 37LL * id;
        Json::Value row(Json::objectValue);
        row["id"] = std::to_string(id);
        if (!std::strcmp(table, "userlog")) {
            row["name"] = users[id % 3];
            row["ip"] = "192.168.1." + std::to_string(10 + id % 3);
            row["date"] = std::to_string(date);
            row["content"] = "Operation " + std::to_string(id);
        } else if (!std::strcmp(table, "talklog")) {
            row["begin_time"] = std::to_string(date);
            row["end_time"] = std::to_string(date + 20 + id % 40);
            row["callerId"] = std::to_string(1201 + id % 5);
            row["calledId"] = std::to_string(1301 + id % 7);
            row["callerName"] = "Desk " + std::to_string(1 + id % 5);
            row["calledName"] = "Room " + std::to_string(1 + id % 7);
            row["type"] = std::to_string(id % 4);
            row["source_name"] = id % 4 == 3 ? "Class bell" : "";
            row["recordfile"] = id % 2 ? "TalkServerData/record/talk_" + std::to_string(id) + ".mp3" : "";
        } else {
            row["terminalId"] = std::to_string(1001 + id % 17);
            row["name"] = "Terminal " + std::to_string(1 + id % 17);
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
