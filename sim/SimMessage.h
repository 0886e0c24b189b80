#ifndef SIMMESSAGE_H
#define SIMMESSAGE_H

#include <string>
#include <utility>
#include <vector>

// One OVP/1.0 message as the server side reads it: start line, header lines up to the blank
// line, and the body of Content-Length bytes.
struct SimMessage
{
    std::string startLine;                                    // e.g. "POST OVP/1.0"
    std::string method;                                       // first word of the start line
    std::string uri;                                          // second word ("OVP/1.0")
    std::vector<std::pair<std::string, std::string>> headers; // name, value (blanks around it trimmed)
    std::string body;
    std::string raw;                                          // the whole message as received

    // Value of the first header `name` (case-sensitive), empty when missing.
    std::string header(const std::string &name) const;
    bool hasHeader(const std::string &name) const;
    // Decimal value of a header; `fallback` when missing or not a number.
    int intHeader(const std::string &name, int fallback = -1) const;
    int cseq() const { return intHeader("CSeq", -1); }
    std::string packetType() const { return header("Packet-Type"); }
    std::string packetSubtype() const { return header("Packet-Subtype"); }

    // Parses one complete message (header, blank line, body); false when there is no blank line.
    static bool parse(const std::string &raw, SimMessage *out);
};

// Cuts a byte stream into messages the way the server does: header up to "\r\n\r\n", then the
// number of body bytes its Content-Length gives (none without one).
class SimSplitter
{
public:
    static const long MaxContentLength = 64L * 1024 * 1024;

    // Appends bytes and returns every message completed by them.
    std::vector<std::string> feed(const std::string &bytes);
    // A Content-Length was not a number or beyond the cap; the stream cannot be followed.
    bool failed() const { return m_failed; }

private:
    std::string m_buffer;
    bool m_failed = false;
};

// Message texts the server sends.
namespace SimText {
// "OVP/1.0 200 OK" or "OVP/1.0 400 FAILED", CSeq, Content-Length, blank line, body.
std::string answer(int cseq, bool ok, const std::string &body = std::string());
// "POST OVP/1.0" push with Packet-Type, Packet-Subtype (omitted when empty) and the body.
std::string push(const std::string &type, const std::string &subtype, const std::string &body);
// "SET OVP/1.0" with Packet-Type and Packet-Subtype (both omitted when type is empty) and body.
std::string set(const std::string &type, const std::string &subtype, const std::string &body);
// "DELETE OVP/1.0" with "Packet-Type:<typeName>" and "Id: <id>".
std::string remove(const std::string &typeName, int id);
// 40 lower-case hex digits of HMAC-SHA1(key, message).
std::string hmacSha1Hex(const std::string &key, const std::string &message);
}

#endif // SIMMESSAGE_H
