#ifndef SIMIDTABLE_H
#define SIMIDTABLE_H

#include "sim/SimHandler.h"

#include <json/json.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A server table of JSON rows keyed by a numeric id column, served the way the server serves
// its region and call-group tables: a SqlConfig list query answers every row in table order; a
// POST of the commit packet type with "Action" Add, Mod or Del changes one row; a Del is then
// announced to every client with a DELETE notice. Every value is a text.
class SimIdTable : public SimHandler
{
public:
    struct Spec {
        std::string listSubtype;  // Packet-Subtype of the list query
        std::string commitType;   // Packet-Type of the commit
        std::string deleteType;   // type name of the DELETE notice
        std::string idKey;        // id column of a row
        // Commit key -> row column, for every column a commit writes besides the id.
        std::vector<std::pair<std::string, std::string>> columns;
    };

    explicit SimIdTable(Spec spec);

    bool handle(const SimRequest &request, SimReply &reply) override;

    // Tests and the demo read and change the table directly (any thread).
    std::vector<Json::Value> rows() const;
    void setRows(const std::vector<Json::Value> &rows);
    // The row with that id; a null value when there is none.
    Json::Value row(int id) const;
    // Removes the row on the server's own initiative and sends the DELETE notice.
    bool removeRow(int id);
    // Every commit body received, in order.
    std::vector<std::string> commits() const;

private:
    int indexOf(int id) const;  // lock held
    void commit(const SimRequest &request, SimReply &reply);

    const Spec m_spec;
    mutable std::mutex m_lock;
    std::vector<Json::Value> m_rows;
    std::vector<std::string> m_commits;
};

// The broadcast regions: rows {"regionId","name","terminalId"}, commit "BroadRegion".
class SimRegionTable : public SimIdTable
{
public:
    SimRegionTable();
    static Json::Value makeRow(int id, const std::string &name, const std::string &terminalIds);
};

// The call groups: rows {"groupId","name","callWaitRule","ringTime","terminalId"}, commit
// "CallService".
class SimMicGroupTable : public SimIdTable
{
public:
    SimMicGroupTable();
    static Json::Value makeRow(int id, const std::string &name, int callWaitRule, int ringTime,
                               const std::string &terminalIds);
};

#endif
