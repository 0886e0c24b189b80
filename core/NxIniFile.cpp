/*
 * Reads INI text into sections and items and writes it back by patching the original bytes. read
 * cuts the file into pieces and feeds them to parseLine; render replays the same classification
 * over the kept original to find where each value stands, then replaces differing values, inserts
 * new keys and appends new sections. parseLine and replay must agree on which section owns an item
 * and where reading stops, or edits land in the wrong place. NxIniStore holds one document under a
 * lock, and storeLine runs the cycle of read, compare, set and write.
 */
#include "core/NxIniFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <fstream>
#include <sstream>

namespace {

// A carriage return counts as a blank, so files written on Windows read the same.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

bool endsValue(char c)
{
    return isBlank(c) || c == '\n';
}

// What one line says, with the value's place in the line for in-place rewriting.
struct LineInfo {
    enum Kind { Ignored, Header, Item, Bad } kind = Ignored;
    std::string name;  // section name or key
    std::string value;
    size_t valueBegin = 0;
    size_t valueEnd = 0;
    size_t restEnd = 0;    // end of the rest of the line, before a carriage return
};

// Walks the line once from left to right. The value ends at the first blank, so "Title = My Show"
// gives the value "My", while restEnd covers "My Show". A name holds no blanks: "[a b]" and "my
// key=1" both come out as Bad. Text after a "]" is ignored.
LineInfo classify(const std::string& line)
{
    LineInfo info;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && isBlank(line[i]))
        ++i;
    if (i == n || line[i] == '\n' || line[i] == '#' || line[i] == ';')
        return info;
    if (line[i] == '[') {
        ++i;
        while (i < n && isBlank(line[i]))
            ++i;
        const size_t begin = i;
        while (i < n && line[i] != ']' && !isBlank(line[i]) && line[i] != '\n')
            ++i;
        info.name = line.substr(begin, i - begin);
        while (i < n && isBlank(line[i]))
            ++i;
        info.kind = (i < n && line[i] == ']') ? LineInfo::Header : LineInfo::Bad;
        return info;
    }
    const size_t begin = i;
    while (i < n && line[i] != '=' && !isBlank(line[i]) && line[i] != '\n')
        ++i;
    info.name = line.substr(begin, i - begin);
    while (i < n && isBlank(line[i]))
        ++i;
    if (i >= n || line[i] != '=') {
        info.kind = LineInfo::Bad;
        return info;
    }
    ++i;
    // Only blanks and tabs lead the value: a carriage return ends it, so an empty value of a
    // CRLF line is rewritten before the CR, not after it.
    while (i < n && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    info.valueBegin = i;
    while (i < n && !endsValue(line[i]))
        ++i;
    info.valueEnd = i;
    size_t rest = n;
    while (rest > info.valueBegin && (line[rest - 1] == '\n' || line[rest - 1] == '\r'))
        --rest;
    info.restEnd = std::max(rest, info.valueEnd);
    info.value = line.substr(info.valueBegin, info.valueEnd - info.valueBegin);
    info.kind = LineInfo::Item;
    return info;
}

// One piece of the file as the reader sees it: at most 4095 characters of a line, and where
// the piece's line ends (the terminator belongs to the last piece of a line).
struct Piece {
    size_t begin;
    size_t end;        // end of the text, before the terminator
    size_t lineEnd;    // after the terminator
};

std::vector<Piece> splitPieces(const std::string& text)
{
    std::vector<Piece> pieces;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        const size_t end = nl == std::string::npos ? text.size() : nl;
        const size_t lineEnd = nl == std::string::npos ? text.size() : nl + 1;
        size_t p = pos;
        // The body runs at least once, so an empty line still yields a piece and is counted. A
        // line of 5000 characters gives pieces of 4095 and 905, and each is classified as a line
        // of its own.
        do {
            const size_t pieceEnd = std::min(end, p + 4095);
            pieces.push_back({p, pieceEnd, pieceEnd == end ? lineEnd : pieceEnd});
            p = pieceEnd;
        } while (p < end);
        pos = lineEnd;
    }
    return pieces;
}

// Where each item and section of a text stands, as the reader sees it.
struct Layout {
    struct Place {
        size_t begin, end, restEnd;  // the value, and the rest of its line
        std::string value;
    };
    // (section, key): the last line the reader took for it.
    std::map<std::pair<std::string, std::string>, Place> itemPlace;
    std::map<std::string, size_t> sectionEnd;  // after the last line that belongs to the section
};

// Replays the reader over the text: an item belongs to the section appended last, and the
// reader stops at a bad line or at an item before any section.
Layout replay(const std::string& text)
{
    Layout layout;
    std::vector<std::string> order;  // sections in the order the reader appended them
    for (const Piece& piece : splitPieces(text)) {
        const LineInfo info = classify(text.substr(piece.begin, piece.end - piece.begin));
        if (info.kind == LineInfo::Bad)
            break;
        if (info.kind == LineInfo::Header) {
            // A repeated header changes nothing, as in parseLine: after [A], [B], [A] the next
            // item belongs to B, not A.
            if (!layout.sectionEnd.count(info.name)) {
                order.push_back(info.name);
                layout.sectionEnd[info.name] = piece.lineEnd;
            }
        } else if (info.kind == LineInfo::Item) {
            if (order.empty())
                break;
            const std::string& owner = order.back();
            // A repeated key overwrites the earlier place, matching NxIniSection::set, so the
            // value in memory is compared with the last line that gave it.
            layout.itemPlace[{owner, info.name}] = {piece.begin + info.valueBegin, piece.begin + info.valueEnd,
                                                    piece.begin + info.restEnd, info.value};
            // Advances on items but not on comments or blank lines, so new keys go right behind
            // the section's last item.
            layout.sectionEnd[owner] = piece.lineEnd;
        }
    }
    return layout;
}

} // namespace

const NxIniSection::Item* NxIniSection::find(const std::string& key) const
{
    for (const Item& item : items)
        if (item.key == key)
            return &item;
    return nullptr;
}

void NxIniSection::set(const std::string& key, const std::string& value)
{
    for (Item& item : items) {
        if (item.key == key) {
            item.value = value;
            return;
        }
    }
    items.push_back({key, value});
}

void NxIniFile::clear()
{
    sections.clear();
    original.clear();
    hasOriginal = false;
    wholeLine.clear();
}

// The pointer survives later additions, since sections are held by unique_ptr and growing the
// vector does not move them; clear, which read also runs, destroys them.
NxIniSection* NxIniFile::findSection(const char* name) const
{
    if (!name)
        return nullptr;
    for (const auto& section : sections)
        if (section->name == name)
            return section.get();
    return nullptr;
}

int NxIniFile::parseLine(const char* line)
{
    if (!line)
        return -1;
    const LineInfo info = classify(line);
    switch (info.kind) {
    case LineInfo::Ignored:
        return 0;
    case LineInfo::Header:
        if (!findSection(info.name.c_str()))
            sections.push_back(std::make_unique<NxIniSection>(info.name));
        return 0;
    case LineInfo::Item:
        if (sections.empty())
            return -1;
        sections.back()->set(info.name, info.value);
        return 0;
    case LineInfo::Bad:
        break;
    }
    return -1;
}

int NxIniFile::read(const char* path, int* lineCount)
{
    // Stays -1 until the file has been opened; storeLine relies on this to tell a file that did
    // not open from a bad line.
    if (lineCount)
        *lineCount = -1;
    if (!path || !*path)
        return -1;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return -1;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    clear();
    original = buffer.str();
    hasOriginal = true;

    int lines = 0;
    int result = 0;
    for (const Piece& piece : splitPieces(original)) {
        ++lines;
        if (parseLine(original.substr(piece.begin, piece.end - piece.begin).c_str()) != 0) {
            result = -1;
            break;
        }
    }
    if (lineCount)
        *lineCount = lines;
    return result;
}

std::string NxIniFile::render() const
{
    if (!hasOriginal) {
        std::string out;
        for (const auto& section : sections) {
            out += "[" + section->name + "]\n";
            for (const auto& item : section->items)
                out += item.key + "=" + item.value + "\n";
            out += "\n";
        }
        return out;
    }

    const Layout layout = replay(original);
    const auto& itemPlace = layout.itemPlace;
    const auto& sectionEnd = layout.sectionEnd;

    // The first line break decides for added lines: "a\r\nb\n" counts as CRLF, "a\nb\r\n" does
    // not.
    const bool crlf = original.find("\r\n") != std::string::npos
                      && original.find("\r\n") == original.find('\n') - 1;
    const std::string eol = crlf ? "\r\n" : "\n";

    struct Edit {
        size_t begin, end;
        std::string text;
    };
    std::vector<Edit> edits;
    std::map<size_t, std::string> inserts;
    std::string tail;
    for (const auto& section : sections) {
        const auto endIt = sectionEnd.find(section->name);
        std::string added;
        for (const auto& item : section->items) {
            const auto placeIt = itemPlace.find({section->name, item.key});
            if (placeIt != itemPlace.end()) {
                const Layout::Place& place = placeIt->second;
                // Items marked by setLineText are compared and replaced up to the line end. Others
                // replace just the first word: setting Title to "Your" in "Title=My Show" gives
                // "Title=Your Show".
                if (wholeLine.count({section->name, item.key})) {
                    if (original.compare(place.begin, place.restEnd - place.begin, item.value) != 0)
                        edits.push_back({place.begin, place.restEnd, item.value});
                } else if (place.value != item.value) {
                    edits.push_back({place.begin, place.end, item.value});
                }
            } else {
                added += item.key + "=" + item.value + eol;
            }
        }
        // The replay met no header for this section, so it goes to the end of the file with its
        // items.
        if (endIt == sectionEnd.end()) {
            tail += "[" + section->name + "]" + eol + added;
        } else if (!added.empty()) {
            const size_t at = endIt->second;
            // A last line without a line end needs one before the new items.
            if (at > 0 && original[at - 1] != '\n')
                added = eol + added;
            inserts[at] += added;
        }
    }
    for (const auto& insert : inserts)
        edits.push_back({insert.first, insert.first, insert.second});

    std::string out = original;
    // Text added at the end leaves the offsets taken from the original valid.
    if (!tail.empty()) {
        if (!out.empty() && out.back() != '\n')
            out += eol;
        out += tail;
    }
    // Applied from back to front, because a replacement of another length shifts the text behind
    // it and would falsify offsets still to be used there.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
    for (const Edit& edit : edits)
        out.replace(edit.begin, edit.end - edit.begin, edit.text);
    return out;
}

int NxIniFile::write(const char* path)
{
    if (!path || !*path)
        return -1;
    // Rendered before the open, as "wb" empties the file; binary mode also keeps line ends from
    // being translated.
    const std::string text = render();
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return -1;
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose flushes what is still buffered, so a full disk may show up just here. It comes first
    // in the test so that the handle is released even after a short write.
    if (std::fclose(file) != 0 || !ok)
        return -1;
    // The text now on disk becomes the base against which the next render looks for differences.
    original = text;
    hasOriginal = true;
    return 0;
}

// The returned pointer refers to the item's own string and holds until that item is set again or
// the document is cleared. A null key counts as a missing one and gives null.
const char* NxIniFile::get(const char* section, const char* key, const char* defaultValue) const
{
    const NxIniSection* found = findSection(section);
    if (!found)
        return defaultValue;
    const NxIniSection::Item* item = key ? found->find(key) : nullptr;
    return item ? item->value.c_str() : nullptr;
}

// Changes memory only; the file follows with write. A missing section is created and a null text
// is stored as empty. A mark left by an earlier setLineText stays.
int NxIniFile::setText(const char* section, const char* key, const char* text)
{
    if (!section || !key)
        return -1;
    NxIniSection* found = findSection(section);
    if (!found) {
        sections.push_back(std::make_unique<NxIniSection>(section));
        found = sections.back().get();
    }
    found->set(key, text ? text : "");
    return 0;
}

int NxIniFile::setLineText(const char* section, const char* key, const char* text)
{
    if (setText(section, key, text) != 0)
        return -1;
    wholeLine.insert({section, key});
    return 0;
}

// Looks at the text as read or last written, so values set since then do not show. The whole text
// is replayed on each lookup.
bool NxIniFile::readLineText(const char* section, const char* key, std::string& out) const
{
    if (!section || !key || !hasOriginal)
        return false;
    const Layout layout = replay(original);
    const auto placeIt = layout.itemPlace.find({section, key});
    if (placeIt == layout.itemPlace.end())
        return false;
    out = original.substr(placeIt->second.begin, placeIt->second.restEnd - placeIt->second.begin);
    return true;
}

int NxIniFile::setInt(const char* section, const char* key, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    return setText(section, key, text);
}

NxIniStore& NxIniStore::instance()
{
    static NxIniStore store;
    return store;
}

void NxIniStore::load(const char* path)
{
    QMutexLocker locker(&lock);
    std::snprintf(storePath, sizeof storePath, "%s", path ? path : "");
    // read leaves the document alone when the file does not open, so it is emptied here first;
    // otherwise the previous file's values would remain.
    document.clear();
    document.read(path);
}

// The lock stays held on return, so the same thread must call unlockDocument. Being recursive, it
// lets that thread call path or storeLine meanwhile, but storeLine replaces the content, which
// ends pointers obtained before.
NxIniFile* NxIniStore::lockDocument()
{
    lock.lock();
    return &document;
}

void NxIniStore::unlockDocument(NxIniFile* doc)
{
    if (doc == &document)
        lock.unlock();
}

std::string NxIniStore::path() const
{
    QMutexLocker locker(&lock);
    return storePath;
}

// Unsaved changes in the document are dropped by the re-read. The text goes into the line
// unaltered, so line breaks must be escaped beforehand, as iniEscaped does.
int NxIniStore::storeLine(const char* path, const char* section, const char* key, const std::string& text)
{
    if (!path || !*path || !section || !key)
        return -1;
    QMutexLocker locker(&lock);
    std::snprintf(storePath, sizeof storePath, "%s", path);
    document.clear();
    int lines = 0;
    // lines is -1 when the file could not be opened; the empty document is then filled and write
    // tries to create the file.
    if (document.read(path, &lines) != 0 && lines >= 0)
        return -1;  // stopped at a bad line: what follows it is not known
    std::string stored;
    if (document.readLineText(section, key, stored) && stored == text)
        return 1;
    document.setLineText(section, key, text.c_str());
    return document.write(path);
}
