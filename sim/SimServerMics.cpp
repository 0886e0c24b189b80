/*
 * Plays the server microphones and their books, the per-microphone lists of contacts, transfer
 * targets, monitored terminals, tasks and regions. A GET is answered by answerQuery, a settings
 * POST by modMic, and a book POST by commitBook, which replaces one microphone's whole list. The
 * `books` array drives the book code, so table names, column names and packet types are looked up
 * there instead of being repeated. Requests that concern other kinds return false, and the
 * terminal lists and checks read tables that those kinds own. Tables must exist before demo rows
 * are added or requests handled.
 */
#include "sim/SimKinds.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// Describes one book end to end. For the first entry, a GET with subtype MicCallList reads
// "d61call", and a D61CallBook POST whose Contacts is "3:1602" stores contactId 1602 with
// contactType 3.
struct Book
{
    const char *subtype;    // list query
    const char *table;
    const char *itemKey;
    const char *typeKey;    // null: no type column
    const char *commitType; // POST packet type
    const char *commitKey;
};

const Book books[] = {
    {"MicCallList", "d61call", "contactId", "contactType", "D61CallBook", "Contacts"},
    {"FixTransferList", "d61transfercall", "transferId", "transferType", "D61CallTransfer", "CallTransfer"},
    {"FixMonitorList", "d61monitor", "monitorId", "monitorType", "D61MonitorBook", "Monitor"},
    {"FixSsTaskList", "d61soundsource", "sourceId", nullptr, "D61SoundSource", "SoundSource"},
    {"FixRegionList", "d61broadcast", "regionId", nullptr, "D61BroadBook", "RegionId"},
};

// Numeric type of a terminal's type text, as the book rows carry it.
int typeCode(const std::string &type)
{
    // Spelling counts: "DSK52" and "Dsk52" match but "dsk52" does not. A text not listed here ends
    // as 0.
    if (type == "DSK52" || type == "Dsk52")
        return 2;
    if (type == "Dsk61")
        return 3;
    if (type == "DSK54" || type == "Dsk54")
        return 4;
    if (type == "IP")
        return 6;
    if (type == "D62")
        return 8;
    return 0;
}

bool isNumber(const std::string &text)
{
    // Nine digits at most keep the value within an int, as 999999999 is below 2147483647, so atoi
    // cannot overflow on accepted text. Signs and blanks are refused.
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Server microphones: table "dsk61" (keyed by "terminalId", DELETE type name "MIC") and one
// table per book, each row owned by a microphone.
class SimServerMics : public SimKind
{
public:
    void createTables(SimInstallation &installation) override
    {
        installation.addTable("dsk61", "terminalId", "MIC");
        for (const Book &b : books)
            installation.addTable(b.table, "rowId", "");
    }

    void fillDemo(SimInstallation &installation) override
    {
        struct Demo {
            int id;
            const char *name;
            int status;
            const char *ptt;
        };
        static const Demo demo[] = {
            {1601, "Front desk", 1, "0"},   {1602, "Head office", 1, "1"}, {1603, "", 0, nullptr},
            {1604, "Security", 1, "2"},     {1605, "Library", 0, "0"},
            // One microphone in each working state the page names.
            {1606, "Lobby", 2, "0"},        {1607, "Reception", 3, "0"}, {1608, "Control room", 4, "1"},
            {1609, "Night desk", 5, "0"},   {1610, "Workshop", 6, "0"},  {1611, "Help point", 7, "1"},
        };
        SimTable *t = installation.table("dsk61");
        for (const Demo &d : demo) {
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(d.id);
            row["type"] = "Dsk61";
            row["status"] = std::to_string(d.status);
            row["work"] = d.status ? "idle" : "offline";
            row["name"] = d.name;
            // The last part follows from the id: 1611 gets 11.
            row["ip"] = "192.168.3." + std::to_string(d.id - 1600);
            row["capVol"] = "60";
            row["callVol"] = "80";
            row["bellVol"] = "70";
            row["broVol"] = "75";
            // A null leaves the column out of the row altogether, as for 1603.
            if (d.ptt)
                row["pttMode"] = d.ptt;
            t->insert(row);
        }
        // Each pair is an item id and its type code, 3 being what typeCode gives for "Dsk61" and 6
        // for "IP". Books without a type column ignore the second number.
        addBookRows(installation, "d61call", 1601, {{1602, 3}, {1603, 3}, {1604, 3}});
        addBookRows(installation, "d61call", 1602, {{1601, 3}});
        addBookRows(installation, "d61transfercall", 1601, {{1605, 3}});
        addBookRows(installation, "d61monitor", 1601, {{1001, 6}, {1002, 6}});
        addBookRows(installation, "d61monitor", 1602, {{1003, 6}});
        addBookRows(installation, "d61soundsource", 1601, {{2, 0}, {1, 0}});
        addBookRows(installation, "d61soundsource", 1602, {{3, 0}});
        addBookRows(installation, "d61broadcast", 1601, {{1, 0}, {2, 0}});
        addBookRows(installation, "d61broadcast", 1604, {{3, 0}});
    }

    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override
    {
        const std::string type = request.packetType();
        // An unknown subtype comes back false, so another kind can still answer the query.
        if (request.method == "GET" && type == "SqlConfig")
            return answerQuery(installation, request, reply);
        if (request.method != "POST")
            return false;
        if (type == "ModTalkTerminal")
            return modMic(installation, request, reply);
        for (const Book &b : books) {
            if (type == b.commitType) {
                commitBook(installation, b, request, reply);
                // True even when commitBook refused, since the packet type belongs to this book
                // alone.
                return true;
            }
        }
        return false;
    }

private:
    static void addBookRows(SimInstallation &installation, const char *table, int owner,
                            std::initializer_list<std::pair<int, int>> items)
    {
        const Book *book = nullptr;
        for (const Book &b : books) {
            // The table name must be one from `books`; the pointer is used below without a check.
            if (std::string(b.table) == table)
                book = &b;
        }
        SimTable *t = installation.table(table);
        int order = 1;
        for (const auto &item : items) {
            Json::Value row(Json::objectValue);
            row["rowId"] = std::to_string(t->nextId());
            row["terminalId"] = std::to_string(owner);
            row[book->itemKey] = std::to_string(item.first);
            if (book->typeKey)
                row[book->typeKey] = std::to_string(item.second);
            // Numbering restarts at 1 with each call, so all of an owner's items for one book
            // belong in a single call.
            row["orderId"] = std::to_string(order++);
            t->insert(row);
        }
    }

    static bool answerQuery(SimInstallation &installation, const SimRequest &request, SimReply &reply)
    {
        const std::string subtype = request.packetSubtype();
        if (subtype == "MicList") {
            SimInstallation::answerList(*installation.table("dsk61"), reply);
            return true;
        }
        if (subtype == "AllCallMicList") {
            // Gathers rows from several kinds' tables, microphones here and playing terminals
            // below; only the latter carry an extension.
            answerCandidates(installation, {"dsk52", "dsk54", "dsk61", "d62"}, false, reply);
            return true;
        }
        if (subtype == "AllPlayTerminalList") {
            answerCandidates(installation, {"dsk52", "dsk54", "ipamp"}, true, reply);
            return true;
        }
        for (const Book &b : books) {
            if (subtype != b.subtype)
                continue;
            const std::string prefix = std::string("select * from ") + b.table + " where terminalId = ";
            // The body has to be exactly this text and a number, as in "select * from d61call
            // where terminalId = 1601". The prefix is compared first because substr() throws when
            // the body is shorter than the start position.
            if (request.body.compare(0, prefix.size(), prefix) != 0 || !isNumber(request.body.substr(prefix.size()))) {
                SimInstallation::refuse(reply, "Unknown book query");
                return true;
            }
            // Through a number and back, so leading zeros vanish and "01601" finds the rows stored
            // under "1601".
            const std::string owner = std::to_string(std::atoi(request.body.c_str() + prefix.size()));
            Json::Value rows(Json::arrayValue);
            for (const Json::Value &row : installation.table(b.table)->rows()) {
                if (SimInstallation::text(row, "terminalId") == owner)
                    rows.append(row);
            }
            // An owner without rows gets a successful answer with an empty list, not a refusal.
            reply.status = 200;
            reply.body = SimInstallation::rowsText(rows);
            return true;
        }
        return false;
    }

    static void answerCandidates(SimInstallation &installation, std::initializer_list<const char *> tables,
                                 bool withExten, SimReply &reply)
    {
        std::vector<Json::Value> all;
        for (const char *name : tables) {
            SimTable *t = installation.table(name);
            // A table that does not exist adds nothing to the list.
            if (!t)
                continue;
            for (const Json::Value &row : t->rows()) {
                // A reduced copy, so the other columns of the terminal's row stay out of the
                // answer.
                Json::Value out(Json::objectValue);
                out["terminalId"] = SimInstallation::text(row, "terminalId");
                out["name"] = SimInstallation::text(row, "name");
                out["type"] = SimInstallation::text(row, "type");
                if (withExten) {
                    const std::string exten = SimInstallation::text(row, "exten");
                    out["exten"] = exten.empty() ? "--" : exten;
                }
                all.push_back(out);
            }
        }
        // Sorted by number, not text: 999 comes before 1001, although as text "1001" would be
        // first. Equal ids keep the order in which the tables were read.
        std::stable_sort(all.begin(), all.end(), [](const Json::Value &a, const Json::Value &b) {
            return std::atoi(SimInstallation::text(a, "terminalId").c_str()) <
                   std::atoi(SimInstallation::text(b, "terminalId").c_str());
        });
        Json::Value rows(Json::arrayValue);
        for (const Json::Value &row : all)
            rows.append(row);
        reply.status = 200;
        reply.body = SimInstallation::rowsText(rows);
    }

    // Takes the request only when the id is a server microphone; the other kinds share the type.
    static bool modMic(SimInstallation &installation, const SimRequest &request, SimReply &reply)
    {
        Json::Value body;
        // A body that cannot be read is not refused here, because the request may belong to
        // another kind. The refusal goes into this throwaway and the real reply stays untouched.
        SimReply ignored;
        if (!SimInstallation::readBody(request, body, ignored))
            return false;
        SimTable &t = *installation.table("dsk61");
        Json::Value *row = t.find(std::atoi(SimInstallation::text(body, "Id").c_str()));
        if (!row)
            return false;
        static const char *const volumes[][2] = {
            {"CapVol", "capVol"}, {"CallVol", "callVol"}, {"BellVol", "bellVol"}, {"BroVol", "broVol"}};
        // All four volumes are checked before the first is stored, so one bad value leaves the row
        // unchanged. 0 and 100 are accepted; 101 and an empty text are refused.
        for (const auto &v : volumes) {
            const std::string value = SimInstallation::text(body, v[0]);
            if (!isNumber(value) || std::atoi(value.c_str()) > 100) {
                SimInstallation::refuse(reply, std::string("Bad ") + v[0]);
                return true;
            }
        }
        for (const auto &v : volumes)
            (*row)[v[1]] = SimInstallation::text(body, v[0]);
        (*row)["name"] = SimInstallation::text(body, "Name");
        // Unlike the name and the volumes, the mode keeps its old value when the request leaves it
        // out.
        if (body.isMember("PttMode"))
            (*row)["pttMode"] = SimInstallation::text(body, "PttMode");
        reply.status = 200;
        // Has to follow the assignments, as the notice is made from the row.
        SimInstallation::pushChange(t, *row, reply);
        return true;
    }

    static bool terminalExists(SimInstallation &installation, int id)
    {
        for (SimTable *t : installation.tables()) {
            // The key column tells terminal tables from the rest, so a task or region with the
            // same number does not count as a terminal.
            if (t->idKey() == "terminalId" && t->find(id))
                return true;
        }
        return false;
    }

    static int terminalType(SimInstallation &installation, int id)
    {
        for (SimTable *t : installation.tables()) {
            if (t->idKey() != "terminalId")
                continue;
            // The first terminal table that holds the id decides the type. An id found in none of
            // them gives 0, the same as an unlisted type text.
            if (const Json::Value *row = t->find(id))
                return typeCode(SimInstallation::text(*row, "type"));
        }
        return 0;
    }

    static void commitBook(SimInstallation &installation, const Book &b, const SimRequest &request, SimReply &reply)
    {
        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return;
        const int owner = std::atoi(SimInstallation::text(body, "Id").c_str());
        // Refuses any action but Mod, since a commit replaces the list as a whole, and any owner
        // that is not a server microphone.
        if (SimInstallation::text(body, "Action") != "Mod" || !installation.table("dsk61")->find(owner))
            return SimInstallation::refuse(reply, "Unknown microphone");
        // Items: bare ids; for the terminal books also "<type code>:<id>", or "<type text>_<id>"
        // as the settings dialog writes its monitor list ("Dsk61_1601 IpAmp_1001"). A type text
        // only names the kind of row; the stored type is the terminal's own.
        std::vector<std::pair<int, int>> items;
        std::istringstream in(SimInstallation::text(body, b.commitKey));
        std::string item;
        while (in >> item) {
            // A colon takes precedence over an underscore. "3:1602" gives type text "3" and id
            // "1602"; "Dsk61_1601" gives id "1601" and no type text. Searching from the right
            // allows underscores within the type text.
            const std::size_t colon = item.find(':');
            const std::size_t underscore = item.rfind('_');
            std::string idText = item;
            std::string typeText;
            if (colon != std::string::npos) {
                idText = item.substr(colon + 1);
                typeText = item.substr(0, colon);
                if (!isNumber(typeText))
                    return SimInstallation::refuse(reply, "Bad item " + item);
            } else if (underscore != std::string::npos) {
                idText = item.substr(underscore + 1);
                // "_1601" has nothing before the underscore and is refused.
                if (underscore == 0)
                    return SimInstallation::refuse(reply, "Bad item " + item);
            }
            // In a book without a type column, an id that differs from the whole item means there
            // was a prefix, and only bare ids are accepted there.
            if (!isNumber(idText) || (!b.typeKey && idText != item))
                return SimInstallation::refuse(reply, "Bad item " + item);
            const int id = std::atoi(idText.c_str());
            if (b.typeKey && !terminalExists(installation, id))
                return SimInstallation::refuse(reply, "Unknown terminal " + idText);
            if (!b.typeKey && std::string(b.table) == "d61soundsource") {
                SimTable *tasks = installation.table("soundsource");
                // Task ids are checked only when the installation has a task table.
                if (tasks && !tasks->find(id))
                    return SimInstallation::refuse(reply, "Unknown task " + idText);
            }
            // A code given in the item is stored as it is; otherwise the terminal's own type is
            // looked up. Both "3:1602" and plain "1602" store 3 when 1602 is a "Dsk61".
            const int type = !b.typeKey ? 0 : typeText.empty() ? terminalType(installation, id) : std::atoi(typeText.c_str());
            items.emplace_back(id, type);
        }
        // The table is first touched here, after every item has passed, so a refusal above leaves
        // the old list whole.
        SimTable &t = *installation.table(b.table);
        Json::Value kept(Json::arrayValue);
        for (const Json::Value &row : t.rows()) {
            if (std::atoi(SimInstallation::text(row, "terminalId").c_str()) != owner)
                kept.append(row);
        }
        // The owner's old rows are gone at this point and those of other microphones remain. With
        // no items the loop below adds nothing, which is how a book is emptied.
        t.rows() = kept;
        int order = 1;
        for (const auto &entry : items) {
            Json::Value row(Json::objectValue);
            row["rowId"] = std::to_string(t.nextId());
            row["terminalId"] = std::to_string(owner);
            row[b.itemKey] = std::to_string(entry.first);
            if (b.typeKey)
                row[b.typeKey] = std::to_string(entry.second);
            // The order follows the position in the request, starting at 1. An item listed twice
            // gets two rows.
            row["orderId"] = std::to_string(order++);
            t.insert(row);
        }
        // Only the status is set: a book commit queues no change notice, unlike modMic.
        reply.status = 200;
    }
};

} // namespace

std::unique_ptr<SimKind> simServerMics()
{
    return std::make_unique<SimServerMics>();
}
