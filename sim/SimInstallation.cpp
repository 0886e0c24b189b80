/*
 * Holds the simulated server's tables and passes requests to the kinds of unit that work on them.
 * The constructor lets the kinds create their tables; after that demo data, a JSON document or
 * single calls from tests fill them. handle() offers a request to the kinds in order, except
 * device removal, which it settles itself across the tables. One recursive mutex guards the data,
 * as locked functions call others that lock again. Changes made by tests build their message under
 * the lock and push it after releasing it.
 */
#include "sim/SimInstallation.h"

#include "sim/SimKinds.h"
#include "sim/SimMessage.h"
#include "sim/SimServer.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

SimTable::SimTable(const std::string &name, const std::string &idKey, const std::string &deleteTypeName)
    : m_name(name), m_idKey(idKey), m_deleteTypeName(deleteTypeName)
{
}

// Returns a pointer into the table, to be used only until its rows change. Ids are compared as
// numbers, so a row without a readable id counts as 0; of duplicate ids the first is found.
Json::Value *SimTable::find(int id)
{
    for (Json::ArrayIndex i = 0; i < m_rows.size(); ++i) {
        Json::Value &row = m_rows[i];
        if (atoi(SimInstallation::text(row, m_idKey.c_str()).c_str()) == id)
            return &row;
    }
    return nullptr;
}

bool SimTable::remove(int id)
{
    for (Json::ArrayIndex i = 0; i < m_rows.size(); ++i) {
        if (atoi(SimInstallation::text(m_rows[i], m_idKey.c_str()).c_str()) == id) {
            Json::Value removed;
            // Later rows move up by one, so the search ends here rather than going on with a
            // shifted index.
            m_rows.removeIndex(i, &removed);
            return true;
        }
    }
    return false;
}

// Does not look for a row with the same id; a caller that needs unique ids calls find() first.
Json::Value &SimTable::insert(const Json::Value &row)
{
    return m_rows.append(row);
}

// One above the highest id, so gaps are not filled: ids 1, 2 and 5 give 6. An empty table gives 1.
int SimTable::nextId() const
{
    int highest = 0;
    for (Json::ArrayIndex i = 0; i < m_rows.size(); ++i) {
        const int id = atoi(SimInstallation::text(m_rows[i], m_idKey.c_str()).c_str());
        if (id > highest)
            highest = id;
    }
    return highest + 1;
}

SimInstallation::SimInstallation(bool demo)
    : m_kinds(simCreateKinds())
{
    // Tables come before the demo rows because fillDemo() of a kind looks its table up and inserts
    // into it.
    for (auto &kind : m_kinds)
        kind->createTables(*this);
    if (demo)
        loadDemo();
}

SimInstallation::~SimInstallation() = default;

void SimInstallation::addTable(const std::string &name, const std::string &idKey, const std::string &deleteTypeName)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // A second call with the same name changes nothing: the first id key and delete type stay.
    // table() takes the lock again, which the recursive mutex allows.
    if (!table(name))
        m_tables.push_back(std::make_unique<SimTable>(name, idKey, deleteTypeName));
}

// The lock covers only the search. Whoever works on the rows through the pointer must hold the
// lock around that work. The pointer outlasts a reload, since loading replaces a table's rows and
// not the table.
SimTable *SimInstallation::table(const std::string &name)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (auto &t : m_tables) {
        if (t->name() == name)
            return t.get();
    }
    return nullptr;
}

std::vector<SimTable *> SimInstallation::tables()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<SimTable *> out;
    for (auto &t : m_tables)
        out.push_back(t.get());
    return out;
}

void SimInstallation::loadDemo()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // All tables are emptied before any kind fills in rows, so a kind cannot lose rows it has just
    // written, and loading twice does not double them.
    for (auto &t : m_tables)
        t->rows() = Json::Value(Json::arrayValue);
    for (auto &kind : m_kinds)
        kind->fillDemo(*this);
}

bool SimInstallation::loadJson(const std::string &textIn, std::string *error)
{
    Json::Value doc;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string message;
    bool parsed = false;
    // The JSON reader reports bad syntax by its return value but throws on nesting that is too
    // deep; both end in the same error path.
    try {
        parsed = reader->parse(textIn.data(), textIn.data() + textIn.size(), &doc, &message);
    } catch (const std::exception &e) {
        message = e.what();
    }
    if (!parsed || !doc.isObject()) {
        if (error)
            *error = message.empty() ? "the data is not a JSON object" : message;
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Every name is checked before any table is touched, so a refused document leaves the tables
    // as they were.
    for (const std::string &name : doc.getMemberNames()) {
        if (!table(name) || !doc[name].isArray()) {
            if (error)
                *error = "unknown table or not an array: " + name;
            return false;
        }
    }
    for (auto &t : m_tables) {
        // A table the document does not mention ends up empty: loading replaces the whole
        // installation instead of merging into it.
        t->rows() = Json::Value(Json::arrayValue);
        if (!doc.isMember(t->name()))
            continue;
        const Json::Value &rows = doc[t->name()];
        for (Json::ArrayIndex i = 0; i < rows.size(); ++i) {
            if (!rows[i].isObject())
                continue;
            // The server holds every value as text.
            Json::Value row(Json::objectValue);
            // 5 becomes "5" and true becomes "true", while null, arrays and objects become empty
            // text.
            for (const std::string &key : rows[i].getMemberNames())
                row[key] = text(rows[i], key.c_str());
            t->insert(row);
        }
    }
    return true;
}

bool SimInstallation::loadFile(const std::string &path, std::string *error)
{
    // Binary mode hands the bytes to the parser unchanged on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    std::stringstream content;
    content << in.rdbuf();
    return loadJson(content.str(), error);
}

void SimInstallation::fillCopies(const std::string &tableName, int count, int firstId,
                                 const std::function<std::string(int id)> &nameOf)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    SimTable *t = table(tableName);
    if (!t || t->rows().empty())
        return;
    // Copied, not referenced, because the next line discards the rows. An empty table has no model
    // row, hence the return above.
    const Json::Value model = t->rows()[0];
    t->rows() = Json::Value(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        Json::Value row = model;
        // A count of 3 from id 100 gives rows 100, 101 and 102, alike but for id and name. Clients
        // are not told.
        row[t->idKey()] = std::to_string(firstId + i);
        row["name"] = nameOf(firstId + i);
        t->insert(row);
    }
}

// Hands out a copy made under the lock, so the caller can read it while requests go on. An unknown
// table gives an empty array.
Json::Value SimInstallation::rowsCopy(const std::string &tableName)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    SimTable *t = table(tableName);
    return t ? t->rows() : Json::Value(Json::arrayValue);
}

Json::Value SimInstallation::rowCopy(const std::string &tableName, int id)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    SimTable *t = table(tableName);
    Json::Value *row = t ? t->find(id) : nullptr;
    // A null value stands for both an unknown table and an unknown id.
    return row ? *row : Json::Value();
}

bool SimInstallation::setValue(const std::string &tableName, int id, const std::string &key, const std::string &value)
{
    std::string message;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        SimTable *t = table(tableName);
        Json::Value *row = t ? t->find(id) : nullptr;
        if (!row)
            return false;
        (*row)[key] = value;
        // This reply is never sent; it only collects the message. pushChange() adds exactly one,
        // so front() is valid.
        SimReply reply;
        pushChange(*t, *row, reply);
        message = reply.broadcastAfter.front();
    }
    // Sent outside the block above, so the tables are not locked while the server takes the
    // message.
    pushTestChange(message);
    return true;
}

bool SimInstallation::addRow(const std::string &tableName, const Json::Value &row)
{
    std::string message;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        SimTable *t = table(tableName);
        if (!t)
            return false;
        // The row is stored as given, so its values should already be text, as loadJson() makes
        // them.
        t->insert(row);
        SimReply reply;
        pushChange(*t, row, reply);
        message = reply.broadcastAfter.front();
    }
    pushTestChange(message);
    return true;
}

void SimInstallation::pushTestChange(const std::string &message)
{
    // Without a server the change still stands in the table, but nobody is told.
    if (m_server)
        m_server->push(message);
}

bool SimInstallation::removeRow(const std::string &tableName, int id)
{
    std::string message;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        SimTable *t = table(tableName);
        // The notice is built only if a row really went; an unknown table or id returns false and
        // sends nothing.
        if (!t || !t->remove(id))
            return false;
        SimReply reply;
        pushDelete(*t, id, reply);
        message = reply.broadcastAfter.front();
    }
    if (m_server)
        m_server->push(message);
    return true;
}

// Used for full lists and for single-row pushes, so both have the same form: one line of JSON with
// a newline at the end.
std::string SimInstallation::rowsText(const Json::Value &rows)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, rows) + "\n";
}

void SimInstallation::answerList(SimTable &t, SimReply &reply)
{
    reply.status = 200;
    reply.body = rowsText(t.rows());
}

void SimInstallation::pushChange(SimTable &t, const Json::Value &row, SimReply &reply)
{
    // The single row is wrapped in an array, so a client can read a push the same way as a list
    // answer.
    Json::Value rows(Json::arrayValue);
    rows.append(row);
    reply.broadcastAfter.push_back(SimText::push("SqlConfig", t.name(), rowsText(rows)));
}

void SimInstallation::pushDelete(SimTable &t, int id, SimReply &reply)
{
    // The notice carries the table's delete type, which can differ from its name: table
    // "firealarm" sends "FAlarm".
    reply.broadcastAfter.push_back(SimText::remove(t.deleteTypeName(), id));
}

// Fills in the answer only; the caller still has to return so that nothing after it changes the
// reply.
void SimInstallation::refuse(SimReply &reply, const std::string &textOut)
{
    reply.status = 400;
    reply.body = textOut;
}

// A list can be asked for by its subtype or by an SQL statement in the body; the statement is
// looked at only when the subtype does not match.
bool SimInstallation::isListQuery(const SimRequest &request, const std::string &listName, const std::string &tableName)
{
    if (request.method != "GET" || request.packetType() != "SqlConfig")
        return false;
    if (request.packetSubtype() == listName)
        return true;
    return selectsOnly(request.body, tableName);
}

// A rough word check, not an SQL parser. "SELECT * FROM firealarm;" becomes select, *, from,
// firealarm and matches the table "firealarm".
bool SimInstallation::selectsOnly(const std::string &sql, const std::string &tableName)
{
    // Words of the statement, lower case; blanks, commas, semicolons and brackets separate them.
    std::vector<std::string> words;
    std::string word;
    // The added blank closes the last word, which would otherwise be lost.
    for (char c : sql + " ") {
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';' || c == '(' || c == ')') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (words.empty() || words.front() != "select")
        return false;
    std::string lowerTable;
    for (char c : tableName)
        lowerTable += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // One source table only: a union or join also reads other kinds' tables.
    int froms = 0;
    bool named = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "union" || words[i] == "join")
            return false;
        if (words[i] == "from") {
            ++froms;
            // Looks only at the word right after "from", and the bounds check covers a statement
            // that ends there.
            named = i + 1 < words.size() && words[i + 1] == lowerTable;
        }
    }
    // A subquery brings a second "from", so a statement with one is not taken as a plain list
    // query.
    return froms == 1 && named;
}

// On false the reply already holds the refusal, so callers just return.
bool SimInstallation::readBody(const SimRequest &request, Json::Value &body, SimReply &reply)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string message;
    const char *begin = request.body.data();
    bool ok = false;
    try {
        ok = reader->parse(begin, begin + request.body.size(), &body, &message);
    } catch (const std::exception &) {
        ok = false; // nesting beyond the reader's limit
    }
    if (!ok || !body.isObject()) {
        refuse(reply, "Bad request body");
        return false;
    }
    return true;
}

std::string SimInstallation::text(const Json::Value &object, const char *key)
{
    // JsonCpp's find() accepts only objects and null, so anything else is answered here with empty
    // text.
    if (!object.isObject())
        return std::string();
    const Json::Value *member = object.find(key, key + strlen(key));
    // Missing, null and nested values read as empty; numbers and booleans go on to asString(), so
    // "Id": 7 and "Id": "7" both give "7".
    if (!member || member->isNull() || member->isArray() || member->isObject())
        return std::string();
    return member->asString();
}

// Returns true on every path, since a refused removal is still a request that was taken. It takes
// no lock of its own: handle() already holds it.
bool SimInstallation::handleRemoveDevice(const SimRequest &request, SimReply &reply)
{
    Json::Value body;
    if (!readBody(request, body, reply))
        return true;
    const int id = atoi(text(body, "Id").c_str());
    for (auto &t : m_tables) {
        // Only tables keyed by terminalId hold devices. The first of them with this id decides the
        // outcome, and later ones are not searched.
        if (t->idKey() != "terminalId")
            continue;
        Json::Value *row = t->find(id);
        if (!row)
            continue;
        const std::string status = text(*row, "status");
        // Status "1" blocks the removal; "0", an empty status or one that is not a number counts
        // as offline.
        if (!status.empty() && atoi(status.c_str()) != 0) {
            refuse(reply, "Terminal " + std::to_string(id) + " is online and cannot be removed");
            return true;
        }
        // A terminal a region or task still uses (the demo's "inUse" member names it).
        const std::string user = text(*row, "inUse");
        if (!user.empty()) {
            refuse(reply, "Terminal " + std::to_string(id) + " is used by " + user + " and cannot be removed");
            return true;
        }
        // The row pointer is no longer usable after this, so the notice is built from the id.
        t->remove(id);
        reply.status = 200;
        pushDelete(*t, id, reply);
        return true;
    }
    refuse(reply, "Terminal " + std::to_string(id) + " does not exist");
    return true;
}

// Each kind may add messages for the client that logged in; they are queued in the order of the
// kinds.
void SimInstallation::onLogin(int, const std::string &, std::vector<std::string> &pushes)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (auto &kind : m_kinds)
        kind->onLogin(*this, pushes);
}

bool SimInstallation::handle(const SimRequest &request, SimReply &reply)
{
    // Held for the whole request, so a test reading or changing tables from another thread never
    // sees one half done.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Handled before the kinds because the id may belong to a table of any of them.
    if (request.method == "POST" && request.packetType() == "RemoveDevice")
        return handleRemoveDevice(request, reply);
    for (auto &kind : m_kinds) {
        if (kind->handle(*this, request, reply))
            return true;
    }
    // No kind took it, so the server goes on to its next handler.
    return false;
}
