/*
 * Serves two list-style queries from stored tables and passes recognised POST changes to the
 * derived kind. The tables must be created before the first request, because handling dereferences
 * them before it looks at what was asked. Queries are tried first, then the change type, and only
 * then is the body parsed.
 */
#include "sim/SimKeyMics.h"

#include "sim/SimTalkTerminals.h"

#include <algorithm>
#include <utility>

// Number "54" gives type "DSK54", tables "dsk54", "d54buttoncall" and "d54buttoncallanswer", and
// queries "D54List" and "D54ButtonCall"; the letter case differs between them and matters to
// lookups.
SimKeyMicKind::SimKeyMicKind(const std::string &number, std::vector<std::string> changeTypes)
    : m_type("DSK" + number), m_micTable("dsk" + number), m_keyTable("d" + number + "buttoncall"),
      m_answerTable("d" + number + "buttoncallanswer"), m_deleteType("D" + number), m_listName("D" + number + "List"),
      m_keyQuery("D" + number + "ButtonCall"), m_changeTypes(std::move(changeTypes))
{
}

void SimKeyMicKind::createTables(SimInstallation &installation)
{
    installation.addTable(m_micTable, "terminalId", m_deleteType);
    installation.addTable(m_keyTable, "id", "");
    installation.addTable(m_answerTable, "terminalId", "");
}

bool SimKeyMicKind::handle(SimInstallation &installation, const SimRequest &request, SimReply &reply)
{
    SimTable &micTable = mics(installation);
    SimTable &keyTable = keys(installation);
    if (SimTalk::isQuery(request, m_listName)) {
        SimInstallation::answerList(micTable, reply);
        return true;
    }
    if (SimTalk::isQuery(request, m_keyQuery)) {
        // A fixed answer wins over key rows, so changing the keys of such a microphone does not
        // alter its reply.
        if (!SimTalk::answerFixed(*installation.table(m_answerTable), request, reply))
            SimTalk::answerRowsOf(keyTable, request, reply);
        return true;
    }
    if (request.method != "POST")
        return false;
    const std::string type = request.packetType();
    // Checked before the body is read, so a malformed body meant for another kind is not refused
    // here.
    if (std::find(m_changeTypes.begin(), m_changeTypes.end(), type) == m_changeTypes.end())
        return false;
    Json::Value body;
    if (!SimInstallation::readBody(request, body, reply))
        return true;
    // May still be false: an "IpAmpSet" for an id missing from "dsk54" goes on to the next kind.
    return handleChange(micTable, keyTable, type, body, reply);
}

// Only builds the row; the id is stored as text like the other values.
Json::Value SimKeyMicKind::micRow(int id, const char *name, const char *status, const std::string &ip,
                                  const char *version, const char *exten, const Volumes &volumes) const
{
    Json::Value row(Json::objectValue);
    row["terminalId"] = std::to_string(id);
    row["name"] = name;
    row["type"] = m_type;
    row["status"] = status;
    row["ver"] = version;
    row["ip"] = ip;
    row["exten"] = exten;
    row["broVol"] = volumes.broadcast;
    row["capVol"] = volumes.capture;
    row["bellVol"] = volumes.ring;
    row["callVol"] = volumes.talk;
    return row;
}

void SimKeyMicKind::addKey(SimTable &keys, int owner, const char *start, const char *stop, const char *dsk61,
                           const char *group)
{
    Json::Value row(Json::objectValue);
    row["startCall"] = start;
    row["stopCall"] = stop;
    row["dsk61Id"] = dsk61;
    row["groupId"] = group;
    SimTalk::insertOwned(keys, owner, row);
}

void SimKeyMicKind::addBrokenKeyAnswers(SimInstallation &installation, int emptyId, int notJsonId) const
{
    SimTable &answers = *installation.table(m_answerTable);
    SimTalk::addFixedAnswer(answers, emptyId, "");
    SimTalk::addFixedAnswer(answers, notJsonId, "<html>Service busy</html>");
}
