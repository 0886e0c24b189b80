/*
 * Composes OVP/1.0 request texts in one shared string, m_out. A builder starts it over with reset,
 * adds header lines through the appenders, which funnel into appendLine, and closes the headers
 * with an empty line, followed by the body when there is one. The result is returned as a copy,
 * and the same text stays in m_out for getRequestText until it is reset or appended to. The
 * system-time and heartbeat requests are static and do not touch m_out. There is no locking, so
 * two threads must not build with one object at once.
 */
#include "core/NxCommandRequest.h"

// Strings with text and a closing "\r\n" are complete lines and are added as they are; the
// prefixes get value and line end from appendLine. The blank after the colon belongs to the prefix
// and differs: "Content-Length:" and "Packet-Type:" have none.
NxCommandRequest::NxCommandRequest()
    : m_loginLine("LOGIN OVP/1.0\r\n")
    , m_onlineLine("ONLINE OVP/1.0\r\n")
    , m_setLine("SET OVP/1.0\r\n")
    , m_getLine("GET OVP/1.0\r\n")
    , m_postLine("POST OVP/1.0\r\n")
    , m_sqlConfigLine("Packet-Type:SqlConfig\r\n")
    , m_packetSubtypePrefix("Packet-Subtype: ")
    , m_packetTypePrefix("Packet-Type:")
    , m_cseqPrefix("CSeq: ")
    , m_dataPrefix("Data: ")
    , m_contentLengthPrefix("Content-Length:")
    , m_lineEnd("\r\n")
    , m_headerEnd("\r\n\r\n")
    , m_typePrefix("Type: ")
    , m_idPrefix("Id: ")
    , m_commandPrefix("Command: ")
    , m_warnTempPrefix("WarnTempThreshold: ")
    , m_fanTempPrefix("FanTempThreshold: ")
    , m_maxVolPrefix("MaxVol: ")
{
}

void NxCommandRequest::appendLine(const std::string &prefix, const std::string &value)
{
    m_out += prefix;
    m_out += value;
    m_out += m_lineEnd;
}

void NxCommandRequest::appendLine(const std::string &prefix, int value)
{
    appendLine(prefix, std::to_string(value));
}

// For the body "abc" this writes "Content-Length:3", an empty line and then abc with no line end
// behind it. The length counts bytes, not characters. No header may be added after this call,
// since it would land in the body.
void NxCommandRequest::appendBody(const std::string &body)
{
    appendContentLength(static_cast<int>(body.size()));
    m_out += m_lineEnd;
    m_out += body;
}

void NxCommandRequest::appendCSeq(int cseq) { appendLine(m_cseqPrefix, cseq); }
void NxCommandRequest::appendPacketType(const std::string &type) { appendLine(m_packetTypePrefix, type); }
void NxCommandRequest::appendPacketSubtype(const std::string &subtype) { appendLine(m_packetSubtypePrefix, subtype); }
void NxCommandRequest::appendContentLength(int length) { appendLine(m_contentLengthPrefix, length); }
void NxCommandRequest::appendData(const std::string &what) { appendLine(m_dataPrefix, what); }
void NxCommandRequest::appendId(int id) { appendLine(m_idPrefix, id); }
void NxCommandRequest::appendType(const std::string &type) { appendLine(m_typePrefix, type); }
void NxCommandRequest::appendCommand(const std::string &command) { appendLine(m_commandPrefix, command); }
void NxCommandRequest::appendWarnTempThreshold(int value) { appendLine(m_warnTempPrefix, value); }
void NxCommandRequest::appendFanTempThreshold(int value) { appendLine(m_fanTempPrefix, value); }
void NxCommandRequest::appendMaxVol(int value) { appendLine(m_maxVolPrefix, value); }

void NxCommandRequest::reset(const std::string &requestLine)
{
    m_out = requestLine;
}

void NxCommandRequest::appendText(const std::string &text)
{
    m_out += text;
}

std::string NxCommandRequest::buildLogin(int cseq, const std::string &packetType, const std::string &body)
{
    reset(m_loginLine);
    appendCSeq(cseq);
    appendPacketType(packetType);
    appendBody(body);
    return m_out;
}

std::string NxCommandRequest::buildPost(int cseq, const std::string &packetType, const std::string &body)
{
    reset(m_postLine);
    appendCSeq(cseq);
    appendPacketType(packetType);
    appendBody(body);
    return m_out;
}

// A null pointer becomes an empty string here, because building a std::string from null is
// undefined.
std::string NxCommandRequest::buildPostText(int cseq, const char *packetType, const char *body)
{
    return buildPost(cseq, packetType ? packetType : "", body ? body : "");
}

std::string NxCommandRequest::buildSqlConfigQuery(int cseq, const std::string &listName, const std::string &sql)
{
    reset(m_getLine);
    appendCSeq(cseq);
    // Already a full line with its own line end, so it does not go through appendPacketType.
    m_out += m_sqlConfigLine;
    appendPacketSubtype(listName);
    appendBody(sql);
    return m_out;
}

std::string NxCommandRequest::buildSqlLogQuery(int cseq, const std::string &type, const std::string &sql)
{
    reset(m_getLine);
    appendCSeq(cseq);
    appendPacketType(type);
    appendPacketSubtype(type);
    appendBody(sql);
    return m_out;
}

std::string NxCommandRequest::buildDataQuery(int cseq, const std::string &what, int id)
{
    reset(m_getLine);
    appendCSeq(cseq);
    appendData(what);
    appendId(id);
    // With no body there is no Content-Length; this bare line end closes the headers.
    m_out += m_lineEnd;
    return m_out;
}

std::string NxCommandRequest::buildPlayTermConfig(int cseq, int id, int warnTemp, int fanTemp, int maxVol)
{
    reset(m_setLine);
    appendCommand("PlayTermConfig");
    appendCSeq(cseq);
    appendId(id);
    appendType("IP");
    appendWarnTempThreshold(warnTemp);
    appendFanTempThreshold(fanTemp);
    appendMaxVol(maxVol);
    m_out += m_lineEnd;
    return m_out;
}

std::string NxCommandRequest::buildSystemTimeRequest(int cseq)
{
    // Static, so the object's prefixes are out of reach and the text is spelled out; cseq 7 gives
    // "CSeq:7".
    return "GET OVP/1.0\r\nCSeq:" + std::to_string(cseq)
        + "\r\nPacket-Type:GetSystemTime\r\nContent-Length:0\r\n\r\n";
}

std::string NxCommandRequest::buildHeartbeat(int cseq)
{
    return "ONLINE OVP/1.0\r\nCSeq: " + std::to_string(cseq) + "\r\n\r\n";
}
