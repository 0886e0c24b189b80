// Parses whatever the XML depth check lets pass and fails when the tree TinyXML built is deeper
// than the check's limit; a body the check refuses (when it is small enough to parse safely
// here) must build a tree deeper than the limit. The first byte chooses the encoding the
// readers give TinyXML: UTF-8 (list readers) or TinyXML's own choice (task and scheme readers).
#include "NxFuzzQuiet.h"

#include "model/devices/NxXmlRead.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Limit = 256;
// Refused bodies up to this size are parsed here to see that they are deep: TinyXML's recursion
// over at most a third as many levels fits the fuzzer's stack.
constexpr size_t CheckedRefusal = 16 * 1024;

// The depth of the deepest element under node (the root element is 1 deep), walked without
// recursion.
int treeDepth(const TiXmlNode *top)
{
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode *, int>> pending{{top, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        for (const TiXmlNode *c = node->FirstChild(); c; c = c->NextSibling()) {
            if (c->ToElement()) {
                deepest = std::max(deepest, depth + 1);
                pending.emplace_back(c, depth + 1);
            }
        }
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const TiXmlEncoding encoding = data[0] & 1 ? TIXML_ENCODING_UTF8 : TIXML_DEFAULT_ENCODING;
    const std::string body(reinterpret_cast<const char *>(data) + 1, size - 1);
    TiXmlDocument doc;
    if (nxXmlParse(doc, body, encoding)) {
        if (treeDepth(&doc) > Limit)
            __builtin_trap();
    } else if (body.size() <= CheckedRefusal) {
        std::string text = body;
        text.append(4, '\0');
        TiXmlDocument raw;
        raw.Parse(text.c_str(), nullptr, encoding);
        if (treeDepth(&raw) <= Limit)
            __builtin_trap();
    }
    return 0;
}
