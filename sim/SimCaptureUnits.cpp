/*
 * Registers a simulated kind of capture unit and keeps its rows in one table. fillDemo writes five
 * demo rows there, and applyChange copies the fields of a client's change request into an existing
 * row. The numbers are stored as text in both places.
 */
#include "sim/SimKinds.h"
#include "sim/SimUnitTables.h"

#include <cstdlib>

namespace {

// Capture units: table "capd53", keyed by "terminalId"; DELETE notices of type "CAP".
class SimCaptureUnits : public SimUnitKind
{
public:
    SimCaptureUnits() : SimUnitKind("capd53", "CAP", "CapList", "Capture unit", {"CapD53Set"}) {}

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table(tableName());
        static const char *const names[] = {"Line in A", "Line in B", "", "Chapel mic", "Remote line"};
        static const int ids[] = {3001, 3002, 3003, 3004, 10003005};
        // The parallel arrays must each hold five entries. At i = 3 the row gets id 3004, status
        // "2", address ending in 14, volume 80 and rate 32000.
        for (int i = 0; i < 5; ++i) {
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(ids[i]);
            row["name"] = names[i];
            row["type"] = "CAP";
            // 3003 is off line, 3004 broadcasting.
            row["status"] = i == 2 ? "0" : i == 3 ? "2" : "1";
            row["exten"] = "--";
            row["ver"] = "1.4.2";
            row["ip"] = "192.168.30." + std::to_string(11 + i);
            row["capVol"] = std::to_string(50 + 10 * i);
            // Each rate the units know, and one they do not (8000 on the remote unit).
            static const char *const rates[] = {"24000", "32000", "16000", "32000", "8000"};
            row["capSamplerate"] = rates[i];
            t->insert(row);
        }
    }

protected:
    bool applyChange(const std::string &, Json::Value &row, const Json::Value &body, SimReply &) override
    {
        row["name"] = SimInstallation::text(body, "Name");
        // atoi turns the text into a plain number: "70x" is stored as "70", and text without a
        // leading number as "0".
        row["capVol"] = std::to_string(atoi(SimInstallation::text(body, "CapVol").c_str()));
        row["capSamplerate"] = std::to_string(atoi(SimInstallation::text(body, "CapSamplerate").c_str()));
        return true;
    }
};

} // namespace

std::unique_ptr<SimKind> simCaptureUnits()
{
    return std::make_unique<SimCaptureUnits>();
}
