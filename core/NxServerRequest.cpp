#include "core/NxServerRequest.h"

#include "core/NxStringUtil.h"

#include <algorithm>
#include <climits>

namespace {
const char *const kKeys[NxServerRequest::KeyCount] = {
    "CSeq:", "Data:", "Id:", "Content-Length:", "Packet-Type:", "Packet-Subtype:"};
}

NxServerRequest::NxServerRequest()
{
    clear();
}

void NxServerRequest::clear()
{
    m_cseq = -1;
    m_deleteTypeName.clear();
    m_setKey.clear();
    m_packetType.clear();
    m_packetSubtype.clear();
    m_id = -1;
    m_idReadable = false;
    m_contentLength = 0;
    m_setBody.clear();
    m_body.clear();
    m_header.clear();
    m_hasPacketType = false;
}

const char *NxServerRequest::headerKey(int keyIndex)
{
    if (keyIndex < 0 || keyIndex >= KeyCount)
        return "";
    return kKeys[keyIndex];
}

int NxServerRequest::headerKind(const std::string &line)
{
    for (int i = 0; i < KeyCount; ++i) {
        if (line.find(kKeys[i]) != std::string::npos)
            return i;
    }
    return -1;
}

std::string NxServerRequest::headerValue(int keyIndex, const std::string &text)
{
    if (keyIndex < 0 || keyIndex >= KeyCount)
        return std::string();
    const std::string key = kKeys[keyIndex];
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        return std::string();
    return text.substr(at + key.size());
}

int NxServerRequest::readDecimal(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

int NxServerRequest::readWholeNumber(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size())
        return -1;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return -1;
    }
    return static_cast<int>(value);
}

void NxServerRequest::parse(const std::string &message)
{
    clear();
    const std::size_t headerEnd = message.find("\r\n\r\n");
    std::string header;
    if (headerEnd == std::string::npos) {
        header = message;
    } else {
        m_body = message.substr(headerEnd + 4);
        // Keep the last line's "\r\n" so every header line is examined.
        header = message.substr(0, headerEnd + 2);
    }
    m_header = headerEnd == std::string::npos ? message : message.substr(0, headerEnd);

    std::size_t pos = 0;
    for (;;) {
        const std::size_t eol = header.find("\r\n", pos);
        if (eol == std::string::npos)
            break;
        parseHeaderLine(header.substr(pos, eol - pos));
        pos = eol + 2;
    }

    // A DELETE names its type in Packet-Type; a SET with a Packet-Type is keyed like a push.
    m_deleteTypeName = m_packetType;
    if (m_hasPacketType)
        m_setKey = m_packetType + "_" + m_packetSubtype;
    m_setBody = m_body;
}

void NxServerRequest::parseHeaderLine(const std::string &line)
{
    const int kind = headerKind(line);
    const std::string value = headerValue(kind, line);
    switch (kind) {
    case KeyCSeq:
        // A CSeq that is not all digits ("6abc", "6 ") names no request: read as the digits it
        // starts with, it would hand the body to request 6 as its answer.
        m_cseq = readWholeNumber(value);
        break;
    case KeyId: {
        // A whole id (a negative one too) is taken as it is; anything else keeps its leading digits.
        int id = 0;
        m_idReadable = readId(value.substr(std::min(value.find_first_not_of(' '), value.size())), id);
        m_id = m_idReadable ? id : readDecimal(value);
        break;
    }
    case KeyContentLength:
        m_contentLength = readDecimal(value);
        break;
    case KeyPacketType:
        m_packetType = value;
        m_hasPacketType = true;
        break;
    case KeyPacketSubtype:
        m_packetSubtype = value;
        break;
    default:
        break;
    }
}
