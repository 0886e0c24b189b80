#ifndef SIMUNITTABLES_H
#define SIMUNITTABLES_H

#include "sim/SimInstallation.h"

#include <string>
#include <vector>

// A kind of one table that answers its list query (by list name, or SQL that selects from the
// table alone) with every row; the kind takes its other requests in handleChange.
class SimListKind : public SimKind
{
public:
    void createTables(SimInstallation &installation) override;
    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override;

protected:
    SimListKind(std::string tableName, std::string idKey, std::string deleteTypeName, std::string listName);

    const std::string &tableName() const { return m_tableName; }
    // A request that is not the list query; true when the kind took it and filled the reply.
    virtual bool handleChange(SimTable &table, const SimRequest &request, SimReply &reply) = 0;

private:
    std::string m_tableName;
    std::string m_idKey;
    std::string m_deleteTypeName;
    std::string m_listName;
};

// A device table keyed by "terminalId" whose rows are changed by POSTs of the given Packet-Types,
// each naming the row by the "Id" of its JSON body. An id the table does not hold is refused as
// "<noun> <id> does not exist"; a change applyChange accepts is answered 200 and pushed.
class SimUnitKind : public SimListKind
{
protected:
    SimUnitKind(std::string tableName, std::string deleteTypeName, std::string listName, std::string noun,
                std::vector<std::string> changeTypes);

    bool handleChange(SimTable &table, const SimRequest &request, SimReply &reply) override;
    // Applies a change of that Packet-Type to the row; false when it refused the change instead
    // (the reply filled, the row untouched).
    virtual bool applyChange(const std::string &type, Json::Value &row, const Json::Value &body, SimReply &reply) = 0;

private:
    std::string m_noun;
    std::vector<std::string> m_changeTypes;
};

#endif
