/*
 * Turns a byte stream into OVP/1.0 messages and builds the texts sent back. SimSplitter::feed
 * gathers bytes in m_buffer until a header and its declared body are there, then returns that
 * message as one string; SimMessage::parse splits such a string into start line, headers and body.
 * The SimText functions go the other way and keep no state.
 */
#include "sim/SimMessage.h"

#include <QByteArray>
#include <QMessageAuthenticationCode>

namespace {
std::string trim(const std::string &s)
{
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    const std::size_t e = s.find_last_not_of(" \t");
    // For " a b " b is 1 and e is 3, so three characters are kept and the inner blank stays.
    return s.substr(b, e - b + 1);
}

// Decimal digits only; -1 for anything else or a value beyond `cap`.
long parseLength(const std::string &text, long cap)
{
    const std::string t = trim(text);
    if (t.empty())
        return -1;
    long value = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
        if (value > cap)
            return -1;
    }
    return value;
}
}

std::string SimMessage::header(const std::string &name) const
{
    for (const auto &h : headers) {
        if (h.first == name)
            return h.second;
    }
    return std::string();
}

bool SimMessage::hasHeader(const std::string &name) const
{
    for (const auto &h : headers) {
        if (h.first == name)
            return true;
    }
    return false;
}

int SimMessage::intHeader(const std::string &name, int fallback) const
{
    // A header that is present but empty, signed or not all digits also ends in the fallback,
    // through the -1 of parseLength.
    if (!hasHeader(name))
        return fallback;
    const long v = parseLength(header(name), 2147483647L);
    return v < 0 ? fallback : static_cast<int>(v);
}

bool SimMessage::parse(const std::string &raw, SimMessage *out)
{
    const std::size_t end = raw.find("\r\n\r\n");
    if (end == std::string::npos || !out)
        return false;
    SimMessage m;
    m.raw = raw;
    // Content-Length is not consulted here, so the caller must pass exactly one message, as feed
    // cuts it.
    m.body = raw.substr(end + 4);
    const std::string head = raw.substr(0, end);
    std::size_t pos = 0;
    bool first = true;
    // head has no line break at its end, so the last line runs to head.size() and pos then lands
    // two past it, which ends the loop.
    while (pos <= head.size()) {
        std::size_t eol = head.find("\r\n", pos);
        if (eol == std::string::npos)
            eol = head.size();
        const std::string line = head.substr(pos, eol - pos);
        if (first) {
            m.startLine = line;
            const std::size_t sp = line.find(' ');
            // Without a space the whole line becomes the method; "OVP/1.0 200 OK" gives the method
            // "OVP/1.0" and the uri "200 OK".
            m.method = line.substr(0, sp);
            if (sp != std::string::npos)
                m.uri = trim(line.substr(sp + 1));
            first = false;
        } else {
            // Splitting at the first colon lets a value contain more of them; a line without one
            // is dropped.
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos)
                m.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
        }
        pos = eol + 2;
    }
    *out = m;
    return true;
}

std::vector<std::string> SimSplitter::feed(const std::string &bytes)
{
    std::vector<std::string> messages;
    if (m_failed)
        return messages;
    m_buffer += bytes;
    for (;;) {
        const std::size_t end = m_buffer.find("\r\n\r\n");
        if (end == std::string::npos)
            break;
        long length = 0;
        std::size_t pos = 0;
        // Keeps the line break of the last header line, so the search for eol below succeeds for
        // each line.
        const std::string head = m_buffer.substr(0, end + 2);
        while (pos < head.size()) {
            const std::size_t eol = head.find("\r\n", pos);
            const std::string line = head.substr(pos, eol - pos);
            pos = eol + 2;
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos && trim(line.substr(0, colon)) == "Content-Length") {
                length = parseLength(line.substr(colon + 1), MaxContentLength);
                if (length < 0) {
                    // Without a length the start of the next message is unknown, so later calls
                    // return nothing; messages already cut in this call are still returned.
                    m_failed = true;
                    m_buffer.clear();
                    return messages;
                }
                break;
            }
        }
        // A header ending at 20 with length 5 needs 20 + 4 + 5 = 29 bytes. With fewer, the buffer
        // stays and its header is read again on the next call.
        const std::size_t total = end + 4 + static_cast<std::size_t>(length);
        if (m_buffer.size() < total)
            break;
        messages.push_back(m_buffer.substr(0, total));
        m_buffer.erase(0, total);
    }
    return messages;
}

namespace SimText {
std::string answer(int cseq, bool ok, const std::string &body)
{
    return std::string(ok ? "OVP/1.0 200 OK" : "OVP/1.0 400 FAILED") + "\r\nCSeq: " + std::to_string(cseq)
        + "\r\nContent-Length:" + std::to_string(body.size()) + "\r\n\r\n" + body;
}

static std::string typed(const char *line, const std::string &type, const std::string &subtype,
                         const std::string &body)
{
    std::string text = line;
    text += "\r\n";
    if (!type.empty()) {
        text += "Packet-Type:" + type + "\r\n";
        if (!subtype.empty())
            text += "Packet-Subtype:" + subtype + "\r\n";
    }
    text += "Content-Length:" + std::to_string(body.size()) + "\r\n\r\n" + body;
    return text;
}

std::string push(const std::string &type, const std::string &subtype, const std::string &body)
{
    return typed("POST OVP/1.0", type, subtype, body);
}

std::string set(const std::string &type, const std::string &subtype, const std::string &body)
{
    return typed("SET OVP/1.0", type, subtype, body);
}

std::string remove(const std::string &typeName, int id)
{
    // Writes no Content-Length, which feed takes as a body of zero bytes.
    return "DELETE OVP/1.0\r\nPacket-Type:" + typeName + "\r\nId: " + std::to_string(id) + "\r\n\r\n";
}

std::string hmacSha1Hex(const std::string &key, const std::string &message)
{
    // Qt takes the message first and the key second, the reverse of this function's parameters.
    return QMessageAuthenticationCode::hash(QByteArray(message.data(), static_cast<int>(message.size())),
                                            QByteArray(key.data(), static_cast<int>(key.size())),
                                            QCryptographicHash::Sha1)
        .toHex()
        .toStdString();
}
}
