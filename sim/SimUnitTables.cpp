/*
 * Gives table-backed kinds a common request path: a list query is answered from the table, and
 * other requests go to the kind's handleChange. For device tables that step picks the POSTs of its
 * own types, finds the row and lets applyChange edit it before the notice is pushed. createTables
 * must run before handle, which dereferences the table without a check.
 */
#include "sim/SimUnitTables.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

SimListKind::SimListKind(std::string tableName, std::string idKey, std::string deleteTypeName, std::string listName)
    : m_tableName(std::move(tableName)), m_idKey(std::move(idKey)), m_deleteTypeName(std::move(deleteTypeName)),
      m_listName(std::move(listName))
{
}

void SimListKind::createTables(SimInstallation &installation)
{
    installation.addTable(m_tableName, m_idKey, m_deleteTypeName);
}

bool SimListKind::handle(SimInstallation &installation, const SimRequest &request, SimReply &reply)
{
    SimTable &table = *installation.table(m_tableName);
    if (SimInstallation::isListQuery(request, m_listName, m_tableName)) {
        SimInstallation::answerList(table, reply);
        return true;
    }
    return handleChange(table, request, reply);
}

SimUnitKind::SimUnitKind(std::string tableName, std::string deleteTypeName, std::string listName, std::string noun,
                         std::vector<std::string> changeTypes)
    : SimListKind(std::move(tableName), "terminalId", std::move(deleteTypeName), std::move(listName)),
      m_noun(std::move(noun)), m_changeTypes(std::move(changeTypes))
{
}

bool SimUnitKind::handleChange(SimTable &table, const SimRequest &request, SimReply &reply)
{
    if (request.method != "POST")
        return false;
    const std::string type = request.packetType();
    // False leaves the request untaken. Once the type has matched, each path returns true,
    // refusals included.
    if (std::find(m_changeTypes.begin(), m_changeTypes.end(), type) == m_changeTypes.end())
        return false;
    Json::Value body;
    if (!SimInstallation::readBody(request, body, reply))
        return true;
    const int id = atoi(SimInstallation::text(body, "Id").c_str());
    Json::Value *row = table.find(id);
    if (!row) {
        SimInstallation::refuse(reply, m_noun + " " + std::to_string(id) + " does not exist");
        return true;
    }
    // The reply already holds the refusal; going on would turn it into a 200 and announce a change
    // that was not made.
    if (!applyChange(type, *row, body, reply))
        return true;
    reply.status = 200;
    SimInstallation::pushChange(table, *row, reply);
    return true;
}
