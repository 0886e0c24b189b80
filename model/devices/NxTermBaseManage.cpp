/*
 * Turns ids, names and values into whole request texts through m_request; the numbers put into the
 * JSON bodies here are written as decimal strings. Answers pass through reportChangeAnswer, which
 * forwards only the codes a derived manager registered with setChangeCodes. Until that is called
 * the list is empty and no answer is forwarded.
 */
#include "model/devices/NxTermBaseManage.h"

#include "core/NxBaseMgr.h"
#include "core/NxChangeAnswers.h"
#include "model/devices/NxJsonRows.h"
#include "model/devices/NxMic.h"

#include <cstdio>

std::string intToString(int value)
{
    // Ample for any 32-bit value: the longest, -2147483648, takes 11 characters and the closing
    // null.
    char buf[64];
    snprintf(buf, sizeof buf, "%d", value);
    return buf;
}

std::string NxTermBaseManage::buildSqlConfigRequest(const std::string &listName, const std::string &sql, int cseq)
{
    return m_request.buildSqlConfigQuery(cseq, listName, sql);
}

std::string NxTermBaseManage::buildDataIdRequest(int id, const std::string &dataName, int cseq)
{
    return m_request.buildDataQuery(cseq, dataName, id);
}

std::string NxTermBaseManage::buildRemoveDevice(int id, const std::string &type, int cseq)
{
    Json::Value body(Json::objectValue);
    body["Id"] = intToString(id);
    body["Type"] = type;
    return m_request.buildPost(cseq, "RemoveDevice", NxJson::write(body));
}

std::string NxTermBaseManage::buildIdValueRequest(int id, const std::string &packetType, const std::string &key,
                                                  int value, int cseq)
{
    Json::Value body(Json::objectValue);
    body["Id"] = intToString(id);
    // Id 7 with key "Power" and value 1 gives "Id" as "7" and "Power" as "1"; a key of "Id" would
    // overwrite the id set just before.
    body[key] = intToString(value);
    return m_request.buildPost(cseq, packetType, NxJson::write(body));
}

std::string NxTermBaseManage::buildPostRequest(const std::string &packetType, const std::string &body, int cseq)
{
    return m_request.buildPost(cseq, packetType, body);
}

void NxTermBaseManage::reportChangeAnswer(int code, bool ok) const
{
    // Stops at the first match, so a code registered twice still reports its answer once.
    for (int changeCode : m_changeCodes) {
        if (changeCode == code) {
            NxChangeAnswers::instance()->report(NxBaseMgr::answeredCSeq(), ok);
            return;
        }
    }
}

Json::Value NxTermBaseManage::talkTerminalFields(const NxMic &mic)
{
    Json::Value body(Json::objectValue);
    body["Id"] = intToString(mic.terminalId);
    body["Name"] = mic.name;
    body["CapVol"] = intToString(mic.capVol);
    body["CallVol"] = intToString(mic.callVol);
    body["BellVol"] = intToString(mic.bellVol);
    body["BroVol"] = intToString(mic.broVol);
    return body;
}
