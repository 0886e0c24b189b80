/*
 * Simulates the server's side of the mobile terminals: it fills their tables with demo rows,
 * answers list queries and stores changes sent by POST. One table holds the terminals and three
 * more hold their books, whose rows belong to a terminal and carry a running "orderId". The handle
 * method tries queries first, then the GET for one terminal, then the POST types; it returns false
 * for a request it leaves alone and true once the reply is settled, refusals included. Tables must
 * exist before demo rows or requests reach them, and the rows live in the installation, not in
 * this class.
 */
#include "sim/SimKinds.h"
#include "sim/SimTalkTerminals.h"

#include <QByteArray>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// Book item type codes of the listed terminal types.
int contactTypeCode(const std::string &typeText)
{
    // Lower-casing first makes "DSK61" and "dsk61" the same type. The result 0 means an unknown
    // type, which storeCallBook refuses.
    const QByteArray t = QByteArray::fromStdString(typeText).toLower();
    if (t == "dsk52")
        return 2;
    if (t == "dsk61" || t == "mic")
        return 3;
    if (t == "dsk54")
        return 4;
    if (t == "ip")
        return 6;
    if (t == "d62")
        return 8;
    return 0;
}

// Runs of blanks, tabs or line breaks count as one separator, so no empty item comes out and an
// empty text gives an empty list.
std::vector<std::string> words(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// Mobile terminals: table "d62" keyed by "terminalId" (DELETE type "D62") and
// three ordered books per terminal: "d62call" (contacts), "d62soundsource"
// (sound-source tasks) and "d62broadcast" (regions).
class SimMobiles : public SimKind
{
public:
    void createTables(SimInstallation &installation) override
    {
        // The terminal table is keyed by the terminal's own id, while book rows have a separate
        // "id" key because one terminal can own many of them.
        installation.addTable("d62", "terminalId", "D62");
        installation.addTable("d62call", "id", "");
        installation.addTable("d62soundsource", "id", "");
        installation.addTable("d62broadcast", "id", "");
    }

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *phones = installation.table("d62");
        static const char *const names[] = {"Manager phone", "", "Duty phone"};
        for (int i = 0; i < 3; ++i) {
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(1401 + i);
            row["type"] = "D62";
            // The middle phone, 1402, is the odd one: status "0", no name and no rows in the books
            // below.
            row["status"] = i == 1 ? "0" : "1";
            row["work"] = "0";
            row["name"] = names[i];
            row["ip"] = "192.168.10." + std::to_string(221 + i);
            row["ver"] = "1.0.3";
            phones->insert(row);
        }
        // The manager phone lists a contact of every kind it may call (call microphone, LED
        // microphone, server microphone, phone); the duty phone has tasks and regions.
        static const int contacts[][2] = {{1201, 2}, {1301, 4}, {1601, 3}, {1403, 8}};
        // Positions start at 1 here, in addIds and in both store methods, so demo books and stored
        // books number their rows alike.
        int order = 1;
        for (const auto &c : contacts) {
            Json::Value contact(Json::objectValue);
            contact["contactId"] = std::to_string(c[0]);
            contact["contactType"] = std::to_string(c[1]);
            contact["orderId"] = std::to_string(order++);
            SimTalk::insertOwned(*installation.table("d62call"), 1401, contact);
        }
        addIds(*installation.table("d62broadcast"), 1401, "regionId", {1});
        addIds(*installation.table("d62soundsource"), 1403, "sourceId", {3, 1});
        addIds(*installation.table("d62broadcast"), 1403, "regionId", {2, 4});
    }

    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override
    {
        SimTable &phones = *installation.table("d62");
        if (SimTalk::isQuery(request, "D62List")) {
            SimInstallation::answerList(phones, reply);
            return true;
        }
        if (SimTalk::isQuery(request, "AllCallD62List")) {
            answerAllCallable(installation, reply);
            return true;
        }
        // The sound-source and region list names are shared with the server
        // microphones; the table in the query tells them apart.
        static const char *const books[][2] = {
            {"D62CallList", "d62call"}, {"FixSsTaskList", "d62soundsource"}, {"FixRegionList", "d62broadcast"}};
        for (const auto &book : books) {
            if (!SimTalk::isQuery(request, book[0]))
                continue;
            // The blank after the table name is part of the search, so a longer name that merely
            // begins with it does not match. On a mismatch the request is left unanswered here,
            // since the same list name can belong to another kind.
            if (request.body.find(std::string("from ") + book[1] + " ") == std::string::npos)
                return false;
            const int id = SimTalk::queriedId(request);
            if (id < 0) {
                SimInstallation::refuse(reply, "Bad query");
                return true;
            }
            // Only the rows owned by the queried terminal go into the answer.
            reply.status = 200;
            reply.body = SimInstallation::rowsText(SimTalk::rowsOf(*installation.table(book[1]), id));
            return true;
        }
        if (request.method == "GET" && request.header("Data") == "D62") {
            answerOne(phones, request.intHeader("Id", -1), reply);
            return true;
        }
        if (request.method != "POST")
            return false;
        const std::string type = request.packetType();
        // The type is checked before the body is read, so a POST meant for another kind is passed
        // on without its body being touched.
        if (type != "ModTalkTerminal" && type != "D62CallBook" && type != "D62SoundSource" && type != "D62BroadBook")
            return false;
        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return true;
        if (type == "ModTalkTerminal")
            return SimTalk::modTalkTerminal(phones, body, false, reply);
        // changedTerminal delivers the terminal's id through this variable; the three book types
        // need it as the owner of the rows they store.
        int id = 0;
        if (!SimTalk::changedTerminal(phones, body, id, reply))
            return true;
        if (type == "D62CallBook")
            return storeCallBook(*installation.table("d62call"), id, SimInstallation::text(body, "Contacts"), reply);
        if (type == "D62SoundSource")
            return storeIds(*installation.table("d62soundsource"), id, "sourceId",
                            SimInstallation::text(body, "SoundSource"), reply);
        // Only "D62BroadBook" is left at this point, as the type check above let four types
        // through and three have returned.
        return storeIds(*installation.table("d62broadcast"), id, "regionId", SimInstallation::text(body, "RegionId"),
                        reply);
    }

private:
    static void addIds(SimTable &book, int owner, const char *key, std::initializer_list<int> ids)
    {
        int order = 1;
        for (int id : ids) {
            Json::Value row(Json::objectValue);
            row[key] = std::to_string(id);
            row["orderId"] = std::to_string(order++);
            SimTalk::insertOwned(book, owner, row);
        }
    }

    // Every terminal a phone may call, as the union query of the console reads it.
    static void answerAllCallable(SimInstallation &installation, SimReply &reply)
    {
        Json::Value rows(Json::arrayValue);
        for (const char *name : {"dsk52", "dsk54", "dsk61", "d62"}) {
            SimTable *t = installation.table(name);
            const Json::Value empty(Json::arrayValue);
            // A table that is missing from the installation counts as empty, so the list can still
            // be built from the others.
            const Json::Value &held = t ? t->rows() : empty;
            for (Json::ArrayIndex i = 0; i < held.size(); ++i) {
                Json::Value row(Json::objectValue);
                // Copies just three fields, giving rows from all four tables the same shape.
                row["terminalId"] = SimInstallation::text(held[i], "terminalId");
                row["name"] = SimInstallation::text(held[i], "name");
                row["type"] = SimInstallation::text(held[i], "type");
                rows.append(row);
            }
        }
        // The rows move to a vector because std::stable_sort needs random-access iterators, which
        // JsonCpp values do not offer.
        std::vector<Json::Value> sorted(rows.begin(), rows.end());
        // Ids are compared as numbers, so "999" comes before "1001", which text order would
        // reverse. Equal ids keep the table order of the loop above.
        std::stable_sort(sorted.begin(), sorted.end(), [](const Json::Value &a, const Json::Value &b) {
            return atoi(SimInstallation::text(a, "terminalId").c_str())
                   < atoi(SimInstallation::text(b, "terminalId").c_str());
        });
        Json::Value out(Json::arrayValue);
        for (const Json::Value &row : sorted)
            out.append(row);
        reply.status = 200;
        reply.body = SimInstallation::rowsText(out);
    }

    // The answer confirms the terminal by its id alone; the other fields of the row are not sent.
    static void answerOne(SimTable &phones, int id, SimReply &reply)
    {
        const Json::Value *row = phones.find(id);
        if (!row) {
            SimInstallation::refuse(reply, "Terminal " + std::to_string(id) + " does not exist");
            return;
        }
        reply.status = 200;
        reply.body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><D62List><D62 Id=\"" + std::to_string(id) + "\"/></D62List>";
    }

    // "Contacts": items "<type>_<id>" separated by blanks, kept in that order.
    static bool storeCallBook(SimTable &book, int id, const std::string &text, SimReply &reply)
    {
        Json::Value rows(Json::arrayValue);
        for (const std::string &item : words(text)) {
            // Cuts at the last underscore: "DSK61_1601" gives type code 3 and contact 1601.
            // Without an underscore the code is 0, and the test below stops before it looks at the
            // id.
            const size_t cut = item.rfind('_');
            int contact = 0;
            const int code = cut == std::string::npos ? 0 : contactTypeCode(item.substr(0, cut));
            if (code == 0 || !SimTalk::number(item.substr(cut + 1), 1, 999999999, contact)) {
                // One bad item refuses the whole text. The book is replaced only after the loop,
                // so its old rows remain as they were.
                SimInstallation::refuse(reply, "Bad contact " + item);
                return true;
            }
            Json::Value row(Json::objectValue);
            row["contactId"] = std::to_string(contact);
            row["contactType"] = std::to_string(code);
            // The size is read before the row is appended, so the first row gets 1. Repeated
            // contacts are not filtered, nor is it checked that the contact exists.
            row["orderId"] = std::to_string(rows.size() + 1);
            rows.append(row);
        }
        SimTalk::replaceRowsOf(book, id, rows);
        reply.status = 200;
        return true;
    }

    // Ids separated by blanks, kept in that order.
    static bool storeIds(SimTable &book, int id, const char *key, const std::string &text, SimReply &reply)
    {
        // Works like storeCallBook, with key naming the field that receives the id. For "sourceId"
        // the text "3 1" gives source 3 at position 1 and source 1 at position 2.
        Json::Value rows(Json::arrayValue);
        for (const std::string &item : words(text)) {
            int value = 0;
            if (!SimTalk::number(item, 1, 999999999, value)) {
                SimInstallation::refuse(reply, "Bad id " + item);
                return true;
            }
            Json::Value row(Json::objectValue);
            row[key] = std::to_string(value);
            row["orderId"] = std::to_string(rows.size() + 1);
            rows.append(row);
        }
        // An empty text arrives here with no rows, so the book is replaced by an empty list.
        SimTalk::replaceRowsOf(book, id, rows);
        reply.status = 200;
        return true;
    }
};

} // namespace

std::unique_ptr<SimKind> simMobiles()
{
    return std::make_unique<SimMobiles>();
}
