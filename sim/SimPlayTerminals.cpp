/*
 * Simulates the server's table of play terminals and amplifiers, with demo rows made to cover many
 * display states and with handling for changes. The constructor gives the base class SimUnitKind
 * the table, list and change type names. In handleChange the "PlayTermConfig" command, which
 * carries its values in headers, is dealt with directly, and other requests go to the base class.
 * The applyChange method edits a row from a JSON body, according to the change type. Field values
 * are kept as text, numbers included.
 */
#include "sim/SimKinds.h"
#include "sim/SimUnitTables.h"

#include <cstdlib>

namespace {

// Play terminals and IP amplifiers: table "ipamp", keyed by "terminalId".
class SimPlayTerminals : public SimUnitKind
{
public:
    // The names in braces belong together with the branches of applyChange: its last branch takes
    // whatever is not one of the first three, which from this list is "Terminal". A name added
    // here needs its own branch there.
    SimPlayTerminals()
        : SimUnitKind("ipamp", "01", "TerminalList", "Terminal", {"IpAmpPower", "IpAmpSet", "IpAmpSpkCheck", "Terminal"})
    {
    }

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table(tableName());
        static const char *const places[] = {"Hall", "Gate", "Library", "Canteen", "Yard", "Office"};
        // Each property follows its own remainder of i, so the combinations vary but are the same
        // on every run. For i = 9 the row is 1010: an amplifier, on line, with an extension and
        // without a name.
        for (int i = 0; i < 30; ++i) {
            const bool amp = i % 3 == 0;
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(1001 + i);
            // Each tenth terminal has no name. The others go round the six places and count the
            // rounds, so i = 7 is "Gate 2".
            row["name"] = i % 10 == 9 ? std::string() : std::string(places[i % 6]) + " " + std::to_string(i / 6 + 1);
            row["type"] = amp ? "IP" : "PR";
            row["status"] = i % 4 == 3 ? "0" : "1";
            row["work"] = "0";
            row["exten"] = i % 5 == 4 ? "DSK55" : "--";
            row["ver"] = amp ? "3.2.1" : "2.0.7";
            row["ip"] = "192.168.10." + std::to_string(101 + i);
            // Volumes run from 40 to 80 in steps of 10; i = 3 gives 70.
            row["broVol"] = std::to_string(40 + i % 5 * 10);
            row["input"] = "0";
            row["power"] = amp ? "1" : "0";
            row["ampTemp"] = amp ? std::to_string(35 + i % 7) : "0";
            row["localTemp"] = amp ? std::to_string(28 + i % 4) : "0";
            row["speaker"] = "1";
            t->insert(row);
        }
        // Two terminals of a cascaded installation (not local ids).
        for (int i = 0; i < 2; ++i) {
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(20001 + i);
            row["name"] = "Remote " + std::to_string(i + 1);
            row["type"] = "PR";
            row["status"] = "1";
            row["work"] = "0";
            row["exten"] = "--";
            row["ver"] = "2.0.7";
            row["ip"] = "192.168.20." + std::to_string(11 + i);
            row["broVol"] = "50";
            row["input"] = "0";
            row["power"] = "0";
            row["ampTemp"] = "0";
            row["localTemp"] = "0";
            row["speaker"] = "1";
            t->insert(row);
        }
        // One terminal of every other look the console draws: each extension model, every work
        // state (9 is none the server defines), amplifiers on and off, every speaker reading,
        // and an off-line amplifier the server will not remove while a region uses it.
        struct Look
        {
            // Only id is a number, because the address below is computed from it; the other fields
            // go into the row as they stand.
            int id;
            const char *name, *type, *exten, *status, *power, *ampTemp, *speaker, *inUse;
        };
        static const Look looks[] = {
            {1101, "Lobby column", "IP", "KRT-S", "2", "1", "41", "0", ""},
            {1102, "Stage array", "IP", "KRT", "3", "0", "55", "2", ""},
            {1103, "Corridor ceiling", "PR", "CL", "4", "0", "0", "1", ""},
            {1104, "Emergency horn", "IP", "--", "5", "1", "63", "3", ""},
            {1105, "Old speaker", "01", "--", "9", "0", "0", "1", ""},
            {1106, "Store room", "IP", "--", "0", "0", "0", "1", "region Hall"},
            {1107, "Basement", "PR", "KRT", "1", "0", "0", "1", ""},
        };
        for (const Look &look : looks) {
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(look.id);
            row["name"] = look.name;
            row["type"] = look.type;
            row["status"] = look.status;
            row["work"] = "0";
            row["exten"] = look.exten;
            row["ver"] = "3.3.0";
            // The last part of the address is the id less 1100, so an id added to looks must lie
            // between 1101 and 1355 to give a usable one.
            row["ip"] = "192.168.11." + std::to_string(look.id - 1100);
            row["broVol"] = "60";
            row["input"] = "0";
            row["power"] = look.power;
            row["ampTemp"] = look.ampTemp;
            row["localTemp"] = "30";
            row["speaker"] = look.speaker;
            // The member is left out when the text is empty, so of these rows only 1106 has
            // "inUse".
            if (*look.inUse)
                row["inUse"] = look.inUse;
            t->insert(row);
        }
    }

protected:
    bool handleChange(SimTable &table, const SimRequest &request, SimReply &reply) override
    {
        if (request.method != "SET" || request.header("Command") != "PlayTermConfig")
            return SimUnitKind::handleChange(table, request, reply);
        // The terminal is named by the "Id" header, not by a body. The row is changed in place,
        // and a threshold or volume header that falls back to -1 is stored as "-1" over the former
        // value.
        Json::Value *row = table.find(request.intHeader("Id", -1));
        if (!row) {
            SimInstallation::refuse(reply, "Terminal does not exist");
            return true;
        }
        (*row)["warnTemp"] = std::to_string(request.intHeader("WarnTempThreshold", -1));
        (*row)["fanTemp"] = std::to_string(request.intHeader("FanTempThreshold", -1));
        (*row)["maxVol"] = std::to_string(request.intHeader("MaxVol", -1));
        reply.status = 200;
        // Called after the edits, so it is given the row with its new values.
        SimInstallation::pushChange(table, *row, reply);
        return true;
    }

    bool applyChange(const std::string &type, Json::Value &row, const Json::Value &body, SimReply &) override
    {
        if (type == "IpAmpPower") {
            // Any number other than 0 switches on, so "2" is stored as "1"; text that does not
            // start with a number counts as 0.
            row["power"] = atoi(SimInstallation::text(body, "Power").c_str()) != 0 ? "1" : "0";
        } else if (type == "IpAmpSet") {
            // Going through atoi and back leaves a plain number: "60%" becomes "60" and an empty
            // text "0".
            row["broVol"] = std::to_string(atoi(SimInstallation::text(body, "BroVol").c_str()));
            row["name"] = SimInstallation::text(body, "Name");
        } else if (type == "IpAmpSpkCheck") {
            // The check passes at once.
            row["speaker"] = "1";
        } else {
            // The three switches below accept only the exact text "1", unlike "Power" above; "2"
            // or a missing value is stored as "0".
            row["defaultVol"] = std::to_string(atoi(SimInstallation::text(body, "DefaultVol").c_str()));
            row["defaultPower"] = SimInstallation::text(body, "DefaultPower") == "1" ? "1" : "0";
            row["defaultFlag"] = SimInstallation::text(body, "DefaultFlag") == "1" ? "1" : "0";
            row["tcpMode"] = SimInstallation::text(body, "TcpMode") == "1" ? "1" : "0";
        }
        return true;
    }
};

} // namespace

// The caller owns the new object. Creating it inserts no rows; the demo terminals come from a
// later call of fillDemo.
std::unique_ptr<SimKind> simPlayTerminals()
{
    return std::make_unique<SimPlayTerminals>();
}
