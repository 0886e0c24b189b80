#ifndef SIMTALKTERMINALS_H
#define SIMTALKTERMINALS_H

#include "sim/SimInstallation.h"

#include <cstdlib>
#include <string>

// Helpers the talk-terminal kinds (call, LED and mobile microphones) share.
namespace SimTalk {

// A SqlConfig list query with exactly that list name.
inline bool isQuery(const SimRequest &request, const std::string &listName)
{
    return request.method == "GET" && request.packetType() == "SqlConfig" && request.packetSubtype() == listName;
}

// True when the text is a decimal number from low to high; stores it in value.
inline bool number(const std::string &text, int low, int high, int &value)
{
    if (text.empty() || text.size() > 9)
        return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    value = atoi(text.c_str());
    return value >= low && value <= high;
}

// The terminal id of a "... where terminalId = N" query; -1 when it has none.
inline int queriedId(const SimRequest &request)
{
    const std::string key = "terminalId = ";
    const size_t at = request.body.find(key);
    int id = -1;
    if (at == std::string::npos || !number(request.body.substr(at + key.size()), 0, 999999999, id))
        return -1;
    return id;
}

// The rows of a table whose "terminalId" is id, in table order.
inline Json::Value rowsOf(SimTable &table, int id)
{
    Json::Value out(Json::arrayValue);
    const Json::Value &rows = table.rows();
    for (Json::ArrayIndex i = 0; i < rows.size(); ++i) {
        if (atoi(SimInstallation::text(rows[i], "terminalId").c_str()) == id)
            out.append(rows[i]);
    }
    return out;
}

// Removes every row whose "terminalId" is id.
inline void removeRowsOf(SimTable &table, int id)
{
    Json::Value kept(Json::arrayValue);
    const Json::Value &rows = table.rows();
    for (Json::ArrayIndex i = 0; i < rows.size(); ++i) {
        if (atoi(SimInstallation::text(rows[i], "terminalId").c_str()) != id)
            kept.append(rows[i]);
    }
    table.rows() = kept;
}

// Appends a row owned by terminal id, with a fresh row id of its own.
inline Json::Value &insertOwned(SimTable &table, int id, Json::Value row)
{
    row["id"] = std::to_string(table.nextId());
    row["terminalId"] = std::to_string(id);
    return table.insert(row);
}

// Replaces the rows terminal id owns with these, in this order, each with a fresh row id.
inline void replaceRowsOf(SimTable &table, int id, const Json::Value &rows)
{
    removeRowsOf(table, id);
    for (Json::ArrayIndex i = 0; i < rows.size(); ++i)
        insertOwned(table, id, rows[i]);
}

// Answers "select ... from <table> where terminalId = N" with the rows terminal N owns; a query
// of another table or of no terminal is refused.
inline void answerRowsOf(SimTable &table, const SimRequest &request, SimReply &reply)
{
    const int id = queriedId(request);
    if (id < 0 || request.body.find("from " + table.name()) == std::string::npos) {
        SimInstallation::refuse(reply, "Bad query");
        return;
    }
    reply.status = 200;
    reply.body = SimInstallation::rowsText(rowsOf(table, id));
}

// A key-row query of a terminal that has a fixed answer in `answers` (rows {"terminalId","body"})
// is answered 200 with that body as it is, so the demo can hold an empty answer and one that is
// not JSON; false for any other terminal.
inline bool answerFixed(SimTable &answers, const SimRequest &request, SimReply &reply)
{
    const int id = queriedId(request);
    const Json::Value *row = id < 0 ? nullptr : answers.find(id);
    if (!row)
        return false;
    reply.status = 200;
    reply.body = SimInstallation::text(*row, "body");
    return true;
}

// Appends a fixed key-row answer for terminal id.
inline void addFixedAnswer(SimTable &answers, int id, const std::string &body)
{
    Json::Value row(Json::objectValue);
    row["terminalId"] = std::to_string(id);
    row["body"] = body;
    answers.insert(row);
}

// The key-assignment row of {CallServiceGroup, Dsk61, StartCall, StopCall}; false when Dsk61 or
// CallServiceGroup is not a number from 0.
inline bool buttonCallRow(const Json::Value &item, Json::Value &row)
{
    int dsk61 = 0;
    int group = 0;
    if (!number(SimInstallation::text(item, "Dsk61"), 0, 999999999, dsk61)
        || !number(SimInstallation::text(item, "CallServiceGroup"), 0, 999999999, group))
        return false;
    row = Json::Value(Json::objectValue);
    row["startCall"] = SimInstallation::text(item, "StartCall");
    row["stopCall"] = SimInstallation::text(item, "StopCall");
    row["dsk61Id"] = std::to_string(dsk61);
    row["groupId"] = std::to_string(group);
    return true;
}

// The terminal whose keys or books a {"Action":"Mod","Id",...} change replaces; false (and a
// refusal) for another action or an id the table does not hold.
inline bool changedTerminal(SimTable &terminals, const Json::Value &body, int &id, SimReply &reply)
{
    id = atoi(SimInstallation::text(body, "Id").c_str());
    if (SimInstallation::text(body, "Action") != "Mod") {
        SimInstallation::refuse(reply, "Unknown action");
        return false;
    }
    if (!terminals.find(id)) {
        SimInstallation::refuse(reply, "Terminal " + std::to_string(id) + " does not exist");
        return false;
    }
    return true;
}

// "ModTalkTerminal" {BellVol, BroVol, CallVol, CapVol, Id, Name} for a terminal
// of this table: false when the id is not held here (another kind's terminal).
// Volumes must be 0..100; volumes a kind does not keep are not stored.
inline bool modTalkTerminal(SimTable &table, const Json::Value &body, bool keepVolumes, SimReply &reply)
{
    const int id = atoi(SimInstallation::text(body, "Id").c_str());
    Json::Value *row = table.find(id);
    if (!row)
        return false;
    static const char *const keys[][2] = {
        {"BellVol", "bellVol"}, {"BroVol", "broVol"}, {"CallVol", "callVol"}, {"CapVol", "capVol"}};
    int volumes[4];
    for (int i = 0; i < 4; ++i) {
        if (!number(SimInstallation::text(body, keys[i][0]), 0, 100, volumes[i])) {
            SimInstallation::refuse(reply, std::string("Bad value of ") + keys[i][0]);
            return true;
        }
    }
    const std::string name = SimInstallation::text(body, "Name");
    if (name.empty()) {
        SimInstallation::refuse(reply, "The name is empty");
        return true;
    }
    (*row)["name"] = name;
    if (keepVolumes) {
        for (int i = 0; i < 4; ++i)
            (*row)[keys[i][1]] = std::to_string(volumes[i]);
    }
    reply.status = 200;
    SimInstallation::pushChange(table, *row, reply);
    return true;
}

} // namespace SimTalk

#endif
