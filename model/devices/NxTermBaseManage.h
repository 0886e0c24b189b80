#ifndef NXTERMBASEMANAGE_H
#define NXTERMBASEMANAGE_H

#include "core/NxCommandRequest.h"

#include <json/json.h>

#include <string>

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
    NxCommandRequest m_request;
};

#endif
