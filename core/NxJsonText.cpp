#include "core/NxJsonText.h"

#include "core/NxLog.h"

#include <cstring>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit of the "\uXXXX" at text[at], -1 when there is none with four hexadecimal digits.
int unitAt(const std::string &text, std::size_t at)
{
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return -1;
    int unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool isHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Bytes of the bad escape at text[at] (a backslash): "\u" and the hexadecimal digits that follow
// it (at most four), or the backslash and the whole UTF-8 character after it.
std::size_t badEscapeLength(const std::string &text, std::size_t at)
{
    std::size_t end = at + 2;
    if (text[at + 1] == 'u') {
        while (end < at + 6 && end < text.size() && hexValue(text[end]) >= 0)
            ++end;
        return end - at;
    }
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return end - at;
}

// Not owned: the string must stay alive until the pointer is replaced or set to null on the same
// thread.
thread_local const std::string *theDispatchedHeader = nullptr;

} // namespace

// out is written only when something changed, and by a swap at the end, so it may be the same
// string as text.
bool repairJsonEscapes(const std::string &text, std::string &out)
{
    std::string fixed;
    bool changed = false;
    std::size_t copied = 0;
    std::size_t at = text.find('\\');
    while (at != std::string::npos && at + 1 < text.size()) {
        const char c = text[at + 1];
        std::size_t length = 2;
        bool bad = false;
        if (c == 'u') {
            const int unit = unitAt(text, at);
            if (unit < 0) {
                bad = true;
                length = badEscapeLength(text, at);
            } else if (isHighSurrogate(unit)) {
                // Only a low surrogate completes it; the reader would take any other escape.
                bad = !isLowSurrogate(unitAt(text, at + 6));
                length = bad ? 6 : 12;
            } else {
                bad = isLowSurrogate(unit);
                length = 6;
            }
        } else if (c == '\0' || !std::strchr("\"\\/bfnrt", c)) {
            // strchr also finds the terminating zero of its list, so a NUL byte has to be tested
            // on its own.
            bad = true;
            length = badEscapeLength(text, at);
        }
        if (bad) {
            if (!changed) {
                fixed.reserve(text.size() + 16);
                changed = true;
            }
            fixed.append(text, copied, at - copied);
            fixed += "\\ufffd";
            copied = at + length;
        }
        // Jumps over the whole escape, so the second half of an escaped backslash is not taken for
        // the start of another escape.
        at = text.find('\\', at + length);
    }
    if (!changed)
        return false;
    fixed.append(text, copied, std::string::npos);
    out.swap(fixed);
    return true;
}

void setDispatchedHeader(const std::string *header)
{
    theDispatchedHeader = header;
}

std::string dispatchedHeader()
{
    return theDispatchedHeader ? *theDispatchedHeader : std::string();
}

namespace {

// One line of at most 200 bytes.
std::string logLine(const std::string &text)
{
    std::string line = text.substr(0, 200);
    for (char &c : line) {
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    }
    return line;
}

} // namespace

// The header is the one set on the calling thread, and empty when none is set. Of the body only
// the given length is logged.
void logUnreadableBody(const char *what, std::size_t length, const std::string &readerMessage)
{
    const std::string reason = logLine(readerMessage);
    const std::string header = logLine(dispatchedHeader());
    qCWarning(nxLink, "dropped %s of message %s [len = %d]: %s", what, header.c_str(),
              static_cast<int>(length), reason.c_str());
}
