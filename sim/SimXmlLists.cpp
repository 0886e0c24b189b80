/*
 * Renders the "level" and "broadcast" tables as XML lists and pushes them to a client at login.
 * Each kind's onLogin calls its list function, which copies the rows, builds a TinyXML tree and
 * has simXmlDocument print it before SimText::set wraps the text. Each element is made with new
 * and handed to its parent, so the whole tree is freed with the document.
 */
#include "sim/SimKinds.h"
#include "sim/SimMessage.h"

#include <tinyxml.h>

// Permission levels and broadcast terminals. The server sends both as XML documents with the
// declaration first (the console classifies a body by the element after the first "<"), in a
// SET message without Packet-Type, to every client after its login.

std::string simXmlDocument(TiXmlElement *root)
{
    // LinkEndChild takes ownership, so root must come from new. It is destroyed with this local
    // document, and the caller must not use it after the call.
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    doc.LinkEndChild(root);
    TiXmlPrinter printer;
    // Leaves out indentation and line breaks, so the document is printed as one line.
    printer.SetStreamPrinting();
    doc.Accept(&printer);
    return printer.Str();
}

namespace {

void copyAttributes(const Json::Value &row, TiXmlElement *element, const char *const *keys)
{
    // The key list must end in nullptr, which stops this loop. A member the row lacks gives no
    // attribute at all rather than an empty one: the demo broadcast rows hold no "em", so none is
    // written.
    for (; *keys; ++keys) {
        if (row.isMember(*keys))
            element->SetAttribute(*keys, SimInstallation::text(row, *keys));
    }
}

// Levels: table "level", keyed by "id"; rows {"id","name","lv","type"}.
class SimLevels : public SimKind
{
public:
    void createTables(SimInstallation &installation) override
    {
        installation.addTable("level", "id", "");
    }

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table("level");
        struct Demo { const char *id, *name, *lv, *type; };
        static const Demo demo[] = {
            {"1", "Operator", "30", "5"}, {"2", "Engineer", "20", "4"}, {"3", "Viewer", "40", "1"}};
        for (const Demo &d : demo) {
            Json::Value row(Json::objectValue);
            row["id"] = d.id;
            row["name"] = d.name;
            row["lv"] = d.lv;
            row["type"] = d.type;
            t->insert(row);
        }
    }

    // Takes no request; this kind's rows go out through onLogin.
    bool handle(SimInstallation &, const SimRequest &, SimReply &) override { return false; }

    void onLogin(SimInstallation &installation, std::vector<std::string> &pushes) override
    {
        // Built anew at each login, so the client gets the rows as they are at that moment.
        pushes.push_back(simLevelListSet(installation));
    }
};

// Broadcast terminals: table "broadcast", keyed by "id"; besides its attributes a row may hold
// "regions" [{"key","id"}], "external" [ids] and "files" [{"i","n"}].
class SimBroadcastTerminals : public SimKind
{
public:
    void createTables(SimInstallation &installation) override
    {
        installation.addTable("broadcast", "id", "BROADCAST");
    }

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table("broadcast");
        // The loop index keeps the two rows apart: i = 0 gives terminal 8001 with code B1, region
        // 1, external id 3001 and chime1.mp3, and i = 1 gives 8002 with B2, 2, 3002 and
        // chime2.mp3.
        for (int i = 0; i < 2; ++i) {
            Json::Value row(Json::objectValue);
            row["id"] = std::to_string(8001 + i);
            row["code"] = "B" + std::to_string(i + 1);
            row["name"] = i ? "Yard speaker" : "Hall speaker";
            row["level"] = "1";
            row["ip"] = "192.168.60." + std::to_string(31 + i);
            row["status"] = "1";
            row["mdir"] = "/media/broadcast";
            row["esrc"] = "0";
            Json::Value region(Json::objectValue);
            region["key"] = "1";
            region["id"] = std::to_string(1 + i);
            // The member does not exist yet; append turns the null value that operator[] creates
            // into an array.
            row["regions"].append(region);
            row["external"].append(std::to_string(3001 + i));
            Json::Value file(Json::objectValue);
            file["i"] = std::to_string(12 + i);
            file["n"] = "/media/broadcast/chime" + std::to_string(i + 1) + ".mp3";
            row["files"].append(file);
            t->insert(row);
        }
    }

    bool handle(SimInstallation &, const SimRequest &, SimReply &) override { return false; }

    void onLogin(SimInstallation &installation, std::vector<std::string> &pushes) override
    {
        pushes.push_back(simBroadcastListSet(installation));
    }
};

} // namespace

std::unique_ptr<SimKind> simLevels()
{
    return std::make_unique<SimLevels>();
}

std::unique_ptr<SimKind> simBroadcastTerminals()
{
    return std::make_unique<SimBroadcastTerminals>();
}

std::string simLevelListSet(SimInstallation &installation)
{
    static const char *const keys[] = {"id", "name", "lv", "type", nullptr};
    // Works on a copy, so the loop holds no reference into the live table.
    const Json::Value rows = installation.rowsCopy("level");
    auto *list = new TiXmlElement("LevelList");
    for (const Json::Value &row : rows) {
        auto *level = new TiXmlElement("Level");
        copyAttributes(row, level, keys);
        list->LinkEndChild(level);
    }
    return SimText::set("", "", simXmlDocument(list));
}

std::string simBroadcastListSet(SimInstallation &installation)
{
    static const char *const keys[] = {"id", "code", "name", "level", "ip", "status", "mdir",
                                       "esrc", "em", "ev", "emm", "emv", "elm", "elv", nullptr};
    // Being const matters below: operator[] then yields null for a missing member instead of
    // adding it.
    const Json::Value rows = installation.rowsCopy("broadcast");
    auto *list = new TiXmlElement("BroadcastList");
    for (const Json::Value &row : rows) {
        auto *terminal = new TiXmlElement("Broadcast");
        copyAttributes(row, terminal, keys);
        auto *regions = new TiXmlElement("Region");
        // Looping over a null value does nothing, so a row without "regions" still sends an empty
        // Region element. External and File work the same way.
        for (const Json::Value &r : row["regions"]) {
            auto *e = new TiXmlElement("Item");
            e->SetAttribute("key", SimInstallation::text(r, "key"));
            e->SetAttribute("id", SimInstallation::text(r, "id"));
            regions->LinkEndChild(e);
        }
        terminal->LinkEndChild(regions);
        auto *external = new TiXmlElement("External");
        for (const Json::Value &x : row["external"]) {
            auto *e = new TiXmlElement("Item");
            // Ids must be stored as text: "3001" is written as it is, while the number 3001 would
            // give an empty id.
            e->SetAttribute("id", x.isString() ? x.asString() : std::string());
            external->LinkEndChild(e);
        }
        terminal->LinkEndChild(external);
        auto *files = new TiXmlElement("File");
        for (const Json::Value &f : row["files"]) {
            auto *e = new TiXmlElement("Item");
            e->SetAttribute("i", SimInstallation::text(f, "i"));
            e->SetAttribute("n", SimInstallation::text(f, "n"));
            files->LinkEndChild(e);
        }
        terminal->LinkEndChild(files);
        list->LinkEndChild(terminal);
    }
    return SimText::set("", "", simXmlDocument(list));
}
