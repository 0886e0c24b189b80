/*
 * Keeps a table of JSON rows in memory, answers list queries from it and applies Add, Mod and Del
 * commits to it. handle() tells the two kinds of request apart by the names in the Spec, so the
 * region and call-group tables differ only in their Spec and first rows. Server thread and tests
 * share the rows and the commit log, and one mutex guards both. A deletion by commit is announced
 * through the reply, one by removeRow() through the server directly.
 */
#include "sim/SimIdTable.h"

#include "sim/SimServer.h"

#include <cstdlib>
#include <memory>

namespace {

std::string writeCompact(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// The root must be an object because textOf() looks members up by key.
bool parseObject(const std::string &body, Json::Value &out)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(body.data(), body.data() + body.size(), &out, &errors) && out.isObject();
}

// Only string members count: {"Id": 5} reads as empty and the commit is refused, while {"Id": "5"}
// is accepted.
std::string textOf(const Json::Value &object, const std::string &key)
{
    const Json::Value &v = object[key];
    return v.isString() ? v.asString() : std::string();
}

// A whole decimal number, the way the server checks an id.
bool readId(const std::string &text, int &id)
{
    if (text.empty())
        return false;
    // strtol stops at the first character that is no digit, so "12x" leaves end on the x and is
    // refused. The range check keeps the cast to int exact.
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < -2147483647L || value > 2147483647L)
        return false;
    id = static_cast<int>(value);
    return true;
}

} // namespace

SimIdTable::SimIdTable(Spec spec) : m_spec(std::move(spec)) {}

// Position of the first row with this id, or -1. The position holds only until the rows change, so
// callers use it under the same lock.
int SimIdTable::indexOf(int id) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (std::atoi(textOf(m_rows[i], m_spec.idKey).c_str()) == id)
            return static_cast<int>(i);
    }
    return -1;
}

// Returning true means the request was taken, even when commit() refused it; false lets the server
// ask the next handler.
bool SimIdTable::handle(const SimRequest &request, SimReply &reply)
{
    if (request.method == "GET" && request.packetType() == "SqlConfig"
        && request.packetSubtype() == m_spec.listSubtype) {
        Json::Value array(Json::arrayValue);
        {
            // The lock covers just the copying; the text is written from the copy afterwards.
            std::lock_guard<std::mutex> lock(m_lock);
            for (const Json::Value &r : m_rows)
                array.append(r);
        }
        reply.status = 200;
        reply.body = writeCompact(array);
        return true;
    }
    if (request.method == "POST" && request.packetType() == m_spec.commitType) {
        commit(request, reply);
        return true;
    }
    return false;
}

void SimIdTable::commit(const SimRequest &request, SimReply &reply)
{
    // Held to the end, so the row cannot appear or vanish between the lookup and the change.
    std::lock_guard<std::mutex> lock(m_lock);
    // Logged before any check, so commits() also lists refused and unreadable bodies.
    m_commits.push_back(request.body);
    // Refusal is the default: the early returns, an unknown action and a Del of an id not held all
    // leave this 400 in place.
    reply.status = 400;
    Json::Value body;
    int id = 0;
    if (!parseObject(request.body, body) || !readId(textOf(body, "Id"), id))
        return;
    const std::string action = textOf(body, "Action");
    const int at = indexOf(id);
    if (action == "Add" || action == "Mod") {
        // With at = -1 an Add passes (true, true) and a Mod is refused (false, true); with a held
        // id it is the other way round.
        if ((action == "Add") != (at < 0))
            return;  // adding a held id or changing one that is not held is refused
        // The row is built anew, so a Mod replaces all of it: a column the request leaves out
        // becomes empty. Writing the id from the number turns "007" into "7".
        Json::Value row(Json::objectValue);
        row[m_spec.idKey] = std::to_string(id);
        for (const auto &column : m_spec.columns)
            row[column.second] = textOf(body, column.first);
        // A new row goes to the end, while a changed one keeps its place in the list order.
        if (at < 0)
            m_rows.push_back(row);
        else
            m_rows[at] = row;
        reply.status = 200;
    } else if (action == "Del" && at >= 0) {
        m_rows.erase(m_rows.begin() + at);
        reply.status = 200;
        reply.broadcastAfter.push_back(SimText::remove(m_spec.deleteType, id));
    }
}

std::vector<Json::Value> SimIdTable::rows() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_rows;
}

// Replaces the table without telling clients; the commit log stays.
void SimIdTable::setRows(const std::vector<Json::Value> &rows)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_rows = rows;
}

Json::Value SimIdTable::row(int id) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const int at = indexOf(id);
    return at < 0 ? Json::Value() : m_rows[at];
}

bool SimIdTable::removeRow(int id)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const int at = indexOf(id);
        if (at < 0)
            return false;
        m_rows.erase(m_rows.begin() + at);
    }
    // Pushed after the lock is released, so the table is not blocked while the server sends.
    // Before attach() there is no server, and the row goes without a notice.
    if (m_server)
        m_server->push(SimText::remove(m_spec.deleteType, id));
    return true;
}

std::vector<std::string> SimIdTable::commits() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_commits;
}

// The braces fill the Spec in field order: list subtype, commit type, delete type, id column, then
// the pairs of request key and row column.
SimRegionTable::SimRegionTable()
    : SimIdTable({"RegionList", "BroadRegion", "Region", "regionId",
                  {{"Name", "name"}, {"TerminalId", "terminalId"}}})
{
    setRows({makeRow(1, "Hall", "101 102 103"), makeRow(2, "Playground", "104 105"),
             makeRow(5, "Office", "106")});
}

Json::Value SimRegionTable::makeRow(int id, const std::string &name, const std::string &terminalIds)
{
    Json::Value row(Json::objectValue);
    row["regionId"] = std::to_string(id);
    row["name"] = name;
    row["terminalId"] = terminalIds;
    return row;
}

// Request keys and columns can differ in more than case: the members arrive as "Dsk61Id" and are
// stored and listed as "terminalId".
SimMicGroupTable::SimMicGroupTable()
    : SimIdTable({"MicGroupList", "CallService", "MicGroup", "groupId",
                  {{"Name", "name"}, {"Dsk61Id", "terminalId"}, {"CallWaitRule", "callWaitRule"},
                   {"RingTime", "ringTime"}}})
{
    setRows({makeRow(1, "Front desk", 1, 60, "601 602"), makeRow(3, "Security", 5, 30, "603")});
}

// The numbers are stored as text, like the values a commit writes.
Json::Value SimMicGroupTable::makeRow(int id, const std::string &name, int callWaitRule,
                                      int ringTime, const std::string &terminalIds)
{
    Json::Value row(Json::objectValue);
    row["groupId"] = std::to_string(id);
    row["name"] = name;
    row["callWaitRule"] = std::to_string(callWaitRule);
    row["ringTime"] = std::to_string(ringTime);
    row["terminalId"] = terminalIds;
    return row;
}
