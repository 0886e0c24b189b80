#include "model/devices/NxXmlRead.h"

#include "model/devices/NxRowTally.h"
#include "model/devices/NxXmlDepth.h"

#include "core/NxJsonText.h"
#include "core/NxLog.h"
#include "core/NxStringUtil.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// TinyXML parses nested elements recursively: a body nested deeper than this is refused, so that
// a hostile document cannot exhaust the receive thread's stack.
constexpr int MaxDepth = 256;

// The code point a character reference at body[at] ("&#digits;" or "&#xhex;") names, with `end`
// after its ';', or -1 when no complete reference starts there. A value beyond U+10FFFF, however
// many digits it has, reads as 0x110000; no digits read as 0.
long referenceAt(const std::string& body, size_t at, size_t& end)
{
    if (body.compare(at, 2, "&#") != 0)
        return -1;
    size_t i = at + 2;
    const bool hex = i < body.size() && body[i] == 'x';
    if (hex)
        ++i;
    long value = 0;
    for (; i < body.size(); ++i) {
        const char c = body[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = std::min(value * (hex ? 16 : 10) + digit, 0x110000L);
    }
    if (i >= body.size() || body[i] != ';')
        return -1;
    end = i + 1;
    return value;
}

void appendUtf8(std::string& out, long cp)
{
    if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
    }
    out += char(0x80 | (cp & 0x3F));
}

// Appends the character the reference at body[i] names when TinyXML cannot read it itself, and
// steps i past it; false leaves both as they are. TinyXML keeps only the low byte of a character
// above U+007F unless it reads the body as UTF-8, ends the text at a reference to NUL (or without
// digits), writes bytes that are no UTF-8 for a surrogate or a value beyond U+10FFFF, and wraps
// one of more than 16 hexadecimal digits; those read as U+FFFD. References to U+0001..U+007F stay
// for TinyXML, which reads them right (and "&#60;" must not become markup).
bool resolveReference(const std::string& body, size_t& i, std::string& out)
{
    size_t end = 0;
    const long cp = referenceAt(body, i, end);
    if (cp < 0 || (cp > 0 && cp < 0x80))
        return false;
    const bool character = cp > 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    appendUtf8(out, character ? cp : 0xFFFD);
    i = end;
    return true;
}

// The body with the references resolveReference resolves written as UTF-8, in text and in
// quoted attribute values; comments and CDATA sections keep their bytes. Only bytes above 0x7F
// are written for them, so the markup TinyXML sees is the body's.
std::string resolveReferences(const std::string& body)
{
    std::string out;
    out.reserve(body.size() + 4);
    bool inTag = false;
    char quote = 0;
    size_t i = 0;
    while (i < body.size()) {
        const char c = body[i];
        if (c == '&' && (!inTag || quote) && resolveReference(body, i, out))
            continue;
        if (inTag) {
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                inTag = false;
            }
        } else if (c == '<') {
            const bool comment = body.compare(i, 4, "<!--") == 0;
            const bool cdata = !comment && body.compare(i, 9, "<![CDATA[") == 0;
            if (comment || cdata) {
                const char* close = comment ? "-->" : "]]>";
                const size_t found = body.find(close, i + (comment ? 4 : 9));
                const size_t stop = found == std::string::npos ? body.size() : found + std::strlen(close);
                out.append(body, i, stop - i);
                i = stop;
                continue;
            }
            inTag = true;
        }
        out += c;
        ++i;
    }
    return out;
}

// The text TinyXML parses for body: its references resolved, followed by four more zeros (see
// nxXmlParse).
std::string parsedText(const std::string& body)
{
    // Most bodies hold no character reference: they are copied as they are, not rewritten byte
    // by byte.
    std::string text = body.find("&#") == std::string::npos ? body : resolveReferences(body);
    text.append(4, '\0');
    return text;
}

bool tooDeep(const std::string& body, const std::string& text, TiXmlEncoding encoding)
{
    if (nxXmlDepth(text.c_str(), encoding, MaxDepth) <= MaxDepth)
        return false;
    logUnreadableBody("XML body", body.size(), "nested more than " + std::to_string(MaxDepth) + " elements deep");
    return true;
}

} // namespace

bool nxXmlNestedTooDeep(const std::string& body, TiXmlEncoding encoding)
{
    return tooDeep(body, parsedText(body), encoding);
}

size_t nxXmlTagEnd(const std::string& body, size_t from)
{
    char quote = 0;
    for (size_t i = from; i < body.size(); ++i) {
        const char c = body[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string::npos;
}

bool nxXmlParse(TiXmlDocument& doc, const std::string& body, TiXmlEncoding encoding)
{
    doc.Clear();
    const std::string text = parsedText(body);
    if (tooDeep(body, text, encoding))
        return false;
    doc.Parse(text.c_str(), nullptr, encoding);
    return true;
}

const TiXmlElement* nxXmlRoot(TiXmlDocument& doc, const std::string& body, const char* rootName)
{
    if (!nxXmlParse(doc, body, TIXML_ENCODING_UTF8) || doc.Error())
        return nullptr;
    return doc.FirstChildElement(rootName);
}

const TiXmlElement* nxXmlFirstChild(const TiXmlElement* parent)
{
    return parent ? parent->FirstChildElement() : nullptr;
}

const TiXmlElement* nxXmlNextSibling(const TiXmlElement* element)
{
    return element ? element->NextSiblingElement() : nullptr;
}

const TiXmlElement* nxXmlChild(const TiXmlElement* parent, const char* name)
{
    return parent ? parent->FirstChildElement(name) : nullptr;
}

bool nxXmlText(const TiXmlElement* element, const char* name, std::string& out)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    if (!value)
        return false;
    out = value;
    return true;
}

int32_t nxXmlInt(const TiXmlElement* element, const char* name, int32_t def)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? readInt(value) : def;
}

bool nxXmlId(const TiXmlElement* element, const char* name, int& out, NxLeftOutRows* leftOut)
{
    std::string text;
    if (nxXmlText(element, name, text) && readId(text, out))
        return true;
    if (leftOut) {
        leftOut->add(text);
        return false;
    }
    qCWarning(nxLink, "%s: element left out, %s \"%s\" is no id", element ? element->Value() : "",
              name, text.substr(0, 32).c_str());
    return false;
}

std::string nxUtf8Prefix(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}
