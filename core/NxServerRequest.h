#ifndef NXSERVERREQUEST_H
#define NXSERVERREQUEST_H

#include <string>

// One parsed incoming OVP/1.0 message. Only the header lines (up to the blank line) are read, so
// text inside a body can never change where a message goes.
class NxServerRequest
{
public:
    // Header keys in the order a line is tested.
    enum HeaderKey {
        KeyCSeq = 0,
        KeyData = 1,
        KeyId = 2,
        KeyContentLength = 3,
        KeyPacketType = 4,
        KeyPacketSubtype = 5,
        KeyCount = 6
    };

    NxServerRequest();

    void clear();
    void parse(const std::string &message);
    void parseHeaderLine(const std::string &line);

    // Index of the first key that occurs anywhere in the line, -1 when none does.
    static int headerKind(const std::string &line);
    // Text after the first occurrence of the key, up to the end of `text`; empty without the key.
    static std::string headerValue(int keyIndex, const std::string &text);
    static const char *headerKey(int keyIndex);
    // Decimal after optional leading blanks; digits up to the first other character; 0 without any.
    // Values beyond the int range are clamped to INT_MAX.
    static int readDecimal(const std::string &text);
    // Decimal after optional leading blanks when the digits run to the end of the text and stay
    // within the int range; -1 for anything else (no digits, any other character after them).
    static int readWholeNumber(const std::string &text);

    // The CSeq of the last "CSeq:" line, -1 without one or when its value is not a whole
    // number (readWholeNumber).
    int cseq() const { return m_cseq; }
    int id() const { return m_id; }
    // True when the last "Id:" line held a whole record id (readId of NxStringUtil.h): the
    // number of its decimal reading is all of the text and within the int range, so id() is that
    // id and not cut, clamped or made up.
    bool idReadable() const { return m_idReadable; }
    int contentLength() const { return m_contentLength; }
    std::string deleteTypeName() const { return m_deleteTypeName; }
    std::string setKey() const { return m_setKey; }
    std::string packetType() const { return m_packetType; }
    std::string packetSubtype() const { return m_packetSubtype; }
    std::string setBody() const { return m_setBody; }
    const std::string &body() const { return m_body; }
    // The header up to and excluding the blank line (for log lines that must not show a body).
    std::string headerText() const { return m_header; }

private:
    int m_cseq;
    std::string m_deleteTypeName;
    std::string m_setKey;
    std::string m_packetType;
    std::string m_packetSubtype;
    int m_id;
    bool m_idReadable;
    int m_contentLength;
    std::string m_setBody;
    std::string m_body;
    std::string m_header;
    bool m_hasPacketType;
};

#endif // NXSERVERREQUEST_H
