#include "model/devices/NxXmlRead.h"

#include "core/NxLog.h"
#include "core/NxStringUtil.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// TinyXML parses nested elements recursively: a body nested deeper than this is refused, so that
// a hostile document cannot exhaust the receive thread's stack.
constexpr int MaxDepth = 256;

bool nestedTooDeep(const std::string& body)
{
    int depth = 0;
    for (size_t i = 0; i + 1 < body.size(); ++i) {
        if (body[i] != '<')
            continue;
        const char next = body[i + 1];
        if (next == '/') {
            if (depth > 0)
                --depth;
            continue;
        }
        if (next == '?' || next == '!')
            continue;
        const size_t end = nxXmlTagEnd(body, i + 1);
        if (end == std::string::npos)
            return depth + 1 > MaxDepth; // an unterminated last tag
        // Scanning goes on after the tag, so that every byte is looked at a bounded number of times.
        i = end;
        if (body[end - 1] == '/')
            continue; // an empty element opens nothing
        if (++depth > MaxDepth)
            return true;
    }
    return false;
}

} // namespace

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

void nxXmlParse(TiXmlDocument& doc, const std::string& body, TiXmlEncoding encoding)
{
    std::string padded;
    padded.reserve(body.size() + 4);
    padded.append(body).append(4, '\0');
    doc.Parse(padded.c_str(), nullptr, encoding);
}

const TiXmlElement* nxXmlRoot(TiXmlDocument& doc, const std::string& body, const char* rootName)
{
    doc.Clear();
    if (nestedTooDeep(body))
        return nullptr;
    nxXmlParse(doc, body, TIXML_ENCODING_UTF8);
    if (doc.Error())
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
    if (!value)
        return def;
    errno = 0;
    const long long n = std::strtoll(value, nullptr, 10);
    if (n > INT32_MAX)
        return INT32_MAX;
    if (n < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(n);
}

int nxXmlBounded(const TiXmlElement* element, const char* name, int lo, int hi, int def)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? readBounded(value, lo, hi, def) : def;
}

bool nxXmlId(const TiXmlElement* element, const char* name, int& out)
{
    std::string text;
    if (nxXmlText(element, name, text) && readId(text, out))
        return true;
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
