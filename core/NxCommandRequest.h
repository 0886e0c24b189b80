#ifndef NXCOMMANDREQUEST_H
#define NXCOMMANDREQUEST_H

#include <string>

// Writes the text of every OVP/1.0 request the console sends. Value object: one per request or
// one per manager. Each builder resets the buffer, writes request line, header lines, the blank
// line and the body, and returns the text.
class NxCommandRequest
{
public:
    NxCommandRequest();

    // Appenders: prefix, value, "\r\n".
    void appendCSeq(int cseq);
    void appendPacketType(const std::string &type);
    void appendPacketSubtype(const std::string &subtype);
    void appendContentLength(int length);
    void appendData(const std::string &what);
    void appendId(int id);
    void appendType(const std::string &type);
    void appendCommand(const std::string &command);
    void appendWarnTempThreshold(int value);
    void appendFanTempThreshold(int value);
    void appendMaxVol(int value);
    // Raw pieces for requests composed from the appenders.
    void reset(const std::string &requestLine);
    void appendText(const std::string &text);

    std::string getRequestText() const { return m_out; }

    std::string buildLogin(int cseq, const std::string &packetType, const std::string &body);
    std::string buildPost(int cseq, const std::string &packetType, const std::string &body);
    std::string buildPostText(int cseq, const char *packetType, const char *body);
    std::string buildSqlConfigQuery(int cseq, const std::string &listName, const std::string &sql);
    std::string buildSqlLogQuery(int cseq, const std::string &type, const std::string &sql);
    std::string buildDataQuery(int cseq, const std::string &what, int id);
    std::string buildPlayTermConfig(int cseq, int id, int warnTemp, int fanTemp, int maxVol);

    // The system-time request (sent unregistered; no blank after "CSeq:").
    static std::string buildSystemTimeRequest(int cseq);
    // The heartbeat: "ONLINE OVP/1.0", CSeq, blank line.
    static std::string buildHeartbeat(int cseq);

    const std::string &cseqPrefix() const { return m_cseqPrefix; }
    const std::string &lineEnd() const { return m_lineEnd; }
    const std::string &headerEnd() const { return m_headerEnd; }
    const std::string &contentLengthPrefix() const { return m_contentLengthPrefix; }
    const std::string &onlineLine() const { return m_onlineLine; }
    const std::string &loginLine() const { return m_loginLine; }
    const std::string &setLine() const { return m_setLine; }
    const std::string &getLine() const { return m_getLine; }
    const std::string &postLine() const { return m_postLine; }
    const std::string &sqlConfigLine() const { return m_sqlConfigLine; }

private:
    void appendLine(const std::string &prefix, const std::string &value);
    void appendLine(const std::string &prefix, int value);
    void appendBody(const std::string &body);

    std::string m_loginLine;
    std::string m_onlineLine;
    std::string m_setLine;
    std::string m_getLine;
    std::string m_postLine;
    std::string m_sqlConfigLine;
    std::string m_packetSubtypePrefix;
    std::string m_packetTypePrefix;
    std::string m_cseqPrefix;
    std::string m_dataPrefix;
    std::string m_contentLengthPrefix;
    std::string m_lineEnd;
    std::string m_headerEnd;
    std::string m_typePrefix;
    std::string m_idPrefix;
    std::string m_commandPrefix;
    std::string m_warnTempPrefix;
    std::string m_fanTempPrefix;
    std::string m_maxVolPrefix;
    std::string m_out;
};

#endif // NXCOMMANDREQUEST_H
