#ifndef SIMIDROWS_H
#define SIMIDROWS_H

#include "sim/SimInstallation.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// The commit the server takes for its region and call-group tables: a POST whose JSON body has
// "Action" Add, Mod or Del, a decimal "Id" and the row's columns under their request keys
// (request key -> row column). Adding a held id, or changing or deleting one that is not held,
// is refused. An accepted Add or Mod is announced to every client with the table's
// "SqlConfig_<table>" push of the row, a Del with a DELETE notice.
inline void simCommitIdRow(SimTable &table, const SimRequest &request,
                           const std::vector<std::pair<const char *, const char *>> &columns,
                           SimReply &reply)
{
    Json::Value body;
    if (!SimInstallation::readBody(request, body, reply))
        return;
    const std::string idText = SimInstallation::text(body, "Id");
    char *end = nullptr;
    const long id = std::strtol(idText.c_str(), &end, 10);
    if (idText.empty() || *end != '\0' || id < -2147483647L || id > 2147483647L) {
        SimInstallation::refuse(reply, "Bad Id");
        return;
    }
    const std::string action = SimInstallation::text(body, "Action");
    Json::Value *row = table.find(static_cast<int>(id));
    if (action == "Add" || action == "Mod") {
        if (action == "Add" && row) {
            SimInstallation::refuse(reply, "Id " + idText + " exists");
            return;
        }
        if (action == "Mod" && !row) {
            SimInstallation::refuse(reply, "Id " + idText + " does not exist");
            return;
        }
        Json::Value fresh(Json::objectValue);
        fresh[table.idKey()] = std::to_string(id);
        for (const auto &column : columns)
            fresh[column.second] = SimInstallation::text(body, column.first);
        if (row)
            *row = fresh;
        else
            table.insert(fresh);
        reply.status = 200;
        SimInstallation::pushChange(table, fresh, reply);
    } else if (action == "Del") {
        if (!row) {
            SimInstallation::refuse(reply, "Id " + idText + " does not exist");
            return;
        }
        table.remove(static_cast<int>(id));
        reply.status = 200;
        SimInstallation::pushDelete(table, static_cast<int>(id), reply);
    } else {
        SimInstallation::refuse(reply, "Unknown action " + action);
    }
}

// The ids of the row's member column (blank-separated) stored in the reverse order, as a server
// that keeps members in an order of its own: for the row the commit `request` names, when it
// stands.
inline void simReverseMembers(SimTable &table, const SimRequest &request, const char *column)
{
    Json::Value body;
    SimReply ignored;
    if (!SimInstallation::readBody(request, body, ignored))
        return;
    Json::Value *row = table.find(std::atoi(SimInstallation::text(body, "Id").c_str()));
    if (!row)
        return;
    std::vector<std::string> ids;
    std::string id;
    for (char c : SimInstallation::text(*row, column) + ' ') {
        if (c != ' ') {
            id += c;
        } else if (!id.empty()) {
            ids.push_back(id);
            id.clear();
        }
    }
    std::string reversed;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        reversed += (reversed.empty() ? "" : " ") + *it;
    (*row)[column] = reversed;
}

#endif
