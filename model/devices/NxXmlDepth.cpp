#include "model/devices/NxXmlDepth.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// TinyXML's own readers of names, white space and markup strings, which it keeps protected.
struct TiXmlReaders : TiXmlBase
{
    using TiXmlBase::IsAlpha;
    using TiXmlBase::ReadName;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

// What TiXmlNode::Identify makes of the markup at p (which is at a '<').
enum class Node { Declaration, Comment, Cdata, Unknown, Element };

Node identify(const char *p, TiXmlEncoding encoding)
{
    // Every other node needs '?' or '!' after the '<': a start tag (the most frequent markup by
    // far) is told at once by its first character.
    const char first = p[1];
    if ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_')
        return Node::Element;
    if (TiXmlReaders::StringEqual(p, "<?xml", true, encoding))
        return Node::Declaration;
    if (TiXmlReaders::StringEqual(p, "<!--", false, encoding))
        return Node::Comment;
    if (TiXmlReaders::StringEqual(p, "<![CDATA[", false, encoding))
        return Node::Cdata;
    if (TiXmlReaders::StringEqual(p, "<!", false, encoding))
        return Node::Unknown;
    if (TiXmlReaders::IsAlpha(static_cast<unsigned char>(p[1]), encoding) || p[1] == '_')
        return Node::Element;
    return Node::Unknown;
}

// TiXmlDocument::Parse and TiXmlElement::Parse/ReadValue without their recursion: the open
// elements are a stack of names, and every node that holds no elements is read by TinyXML's own
// node class, on its own (no document, no parsing data), so it ends where TinyXML ends it.
class DepthReader
{
public:
    DepthReader(TiXmlEncoding encoding, int limit) : m_encoding(encoding), m_limit(limit) {}

    int read(const char *p)
    {
        if (!p || !*p)
            return 0;
        const auto *u = reinterpret_cast<const unsigned char *>(p);
        if (m_encoding == TIXML_ENCODING_UNKNOWN && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
            m_encoding = TIXML_ENCODING_UTF8;
        p = skip(p);
        while (p && *p) {
            if (m_open.empty()) {
                // The document holds nothing but markup: anything else ends it.
                if (*p != '<')
                    break;
            } else if (*p != '<') {
                p = m_text.Parse(p, nullptr, m_encoding);
                p = skip(p);
                continue;
            } else if (p[1] == '/') {
                p = close(p);
                p = skip(p);
                continue;
            }
            switch (identify(p, m_encoding)) {
            case Node::Declaration:
                p = m_declaration.Parse(p, nullptr, m_encoding);
                if (m_open.empty() && m_encoding == TIXML_ENCODING_UNKNOWN)
                    m_encoding = declared(m_declaration.Encoding());
                break;
            case Node::Comment:
                p = m_comment.Parse(p, nullptr, m_encoding);
                break;
            case Node::Cdata:
                m_cdata.SetCDATA(true);
                p = m_cdata.Parse(p, nullptr, m_encoding);
                break;
            case Node::Unknown:
                p = m_unknown.Parse(p, nullptr, m_encoding);
                break;
            case Node::Element:
                if (int(m_open.size()) + 1 > m_limit)
                    return m_limit + 1;
                m_deepest = std::max(m_deepest, int(m_open.size()) + 1);
                p = startTag(p);
                break;
            }
            p = skip(p);
        }
        return m_deepest;
    }

private:
    const char *skip(const char *p) const { return TiXmlReaders::SkipWhiteSpace(p, m_encoding); }

    static TiXmlEncoding declared(const char *encoding)
    {
        if (!*encoding || TiXmlReaders::StringEqual(encoding, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
            TiXmlReaders::StringEqual(encoding, "UTF8", true, TIXML_ENCODING_UNKNOWN))
            return TIXML_ENCODING_UTF8;
        return TIXML_ENCODING_LEGACY;
    }

    // The start tag at p, up to its '>' (the element is then open) or its "/>"; null where
    // TinyXML stops with an error.
    const char *startTag(const char *p)
    {
        p = skip(p + 1);
        std::string name;
        p = TiXmlReaders::ReadName(p, &name, m_encoding);
        if (!p || !*p)
            return nullptr;
        std::unordered_set<std::string> names;
        while (p && *p) {
            p = skip(p);
            if (!p || !*p)
                return nullptr;
            if (*p == '/')
                return p[1] == '>' ? p + 2 : nullptr;
            if (*p == '>') {
                m_open.push_back("</" + name);
                return p + 1;
            }
            p = m_attribute.Parse(p, nullptr, m_encoding);
            if (!p || !*p || !names.insert(m_attribute.NameTStr()).second)
                return nullptr;
        }
        return p;
    }

    // The end tag at p, which must close the innermost open element; null where it does not.
    const char *close(const char *p)
    {
        const std::string &endTag = m_open.back();
        if (!TiXmlReaders::StringEqual(p, endTag.c_str(), false, m_encoding))
            return nullptr;
        p = skip(p + endTag.size());
        if (!p || *p != '>')
            return nullptr;
        m_open.pop_back();
        return p + 1;
    }

    TiXmlEncoding m_encoding;
    const int m_limit;
    int m_deepest = 0;
    std::vector<std::string> m_open; // the end tag ("</name") of each open element
    TiXmlText m_text{""};
    TiXmlText m_cdata{""};
    TiXmlComment m_comment;
    TiXmlUnknown m_unknown;
    TiXmlDeclaration m_declaration;
    TiXmlAttribute m_attribute;
};

} // namespace

int nxXmlDepth(const char *text, TiXmlEncoding encoding, int limit)
{
    return DepthReader(encoding, limit).read(text);
}
