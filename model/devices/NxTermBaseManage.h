#ifndef NXTERMBASEMANAGE_H
#define NXTERMBASEMANAGE_H

#include "core/NxCommandRequest.h"

#include <json/json.h>

#include <string>
#include <vector>

class NxMic;

// A 32-bit integer as decimal text ("%d"); every JSON writer of the model uses it.
std::string intToString(int value);

// First base of every device manager: its request builder and the request
// forms several kinds share. Every form returns the whole request text for the
// given CSeq; the caller sends it. Built on the calling (GUI) thread only.
class NxTermBaseManage
{
public:
    NxTermBaseManage() = default;
    virtual ~NxTermBaseManage() = default;

    // "GET" SqlConfig list query: Packet-Subtype the list name, the SQL text as body.
    std::string buildSqlConfigRequest(const std::string &listName, const std::string &sql, int cseq);
    // "GET" data query: "Data: " name, "Id: " id, no body.
    std::string buildDataIdRequest(int id, const std::string &dataName, int cseq);
    // POST "RemoveDevice" {"Id","Type"}.
    std::string buildRemoveDevice(int id, const std::string &type, int cseq);
    // POST packetType {"Id", key: value}.
    std::string buildIdValueRequest(int id, const std::string &packetType, const std::string &key, int value,
                                    int cseq);
    // POST packetType with the body as given.
    std::string buildPostRequest(const std::string &packetType, const std::string &body, int cseq);

    // The fields of a "ModTalkTerminal" body that every microphone kind sends: "Id", "Name" and
    // the capture, call, bell and broadcast volumes.
    static Json::Value talkTerminalFields(const NxMic &mic);

protected:
    // The codes of the kind's change requests (its settings, a rename): every answer to one,
    // prompt or late, goes to NxChangeAnswers under its CSeq, so that a dialog kept open over a
    // send whose wait ran out learns from the late answer whether the change was made. Set in
    // the constructor.
    void setChangeCodes(std::vector<int> codes) { m_changeCodes = std::move(codes); }
    // Reports the answer being dispatched (NxBaseMgr::answeredCSeq), "200 OK" when `ok`, when
    // `code` is one of the change codes; every manager calls it from its onResponse and
    // onFailure. Receive thread.
    void reportChangeAnswer(int code, bool ok) const;

    NxCommandRequest m_request;

private:
    std::vector<int> m_changeCodes;
};

#endif
