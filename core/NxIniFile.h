#pragma once

#include <QRecursiveMutex>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One [section] of an INI document: items in the order of first appearance.
class NxIniSection
{
public:
    struct Item {
        std::string key;
        std::string value;
    };

    explicit NxIniSection(const std::string& name) : name(name) {}

    const Item* find(const std::string& key) const;
    void set(const std::string& key, const std::string& value);

    std::string name;
    std::vector<Item> items;
};

// Small INI reader and writer. Writing back a file that was read changes only the values that
// differ from what was read and adds missing items; every other byte of the file stays as it was
// (comments, blank lines, values with blanks, lines after a bad line, CRLF line ends).
class NxIniFile
{
public:
    NxIniFile() = default;
    NxIniFile(const NxIniFile&) = delete;
    NxIniFile& operator=(const NxIniFile&) = delete;

    // 0 read to the end; -1 no path, not openable, or a bad line (the sections before it are kept).
    // lineCount, when given, gets the number of the last line read (-1 when the file did not open).
    int read(const char* path, int* lineCount = nullptr);
    // 0 written; -1 no path or not openable.
    int write(const char* path);

    // The value; defaultValue when no section has that name; null when the section lacks the key.
    const char* get(const char* section, const char* key, const char* defaultValue) const;
    int setText(const char* section, const char* key, const char* text);
    int setInt(const char* section, const char* key, int value);
    // Sets the item to `text` taken as the whole rest of its line, blanks included, for values the
    // Qt settings writer stores (a title with blanks): a rewrite replaces everything after the
    // "=" up to the line end, where setText would replace only the first word.
    int setLineText(const char* section, const char* key, const char* text);
    // The rest of the item's line in the file as read (after "=" and its leading blanks, without
    // the line end); false when the file as read has no such item.
    bool readLineText(const char* section, const char* key, std::string& out) const;
    NxIniSection* findSection(const char* name) const;
    // 0 accepted, -1 a bad line. Items go to the section appended last.
    int parseLine(const char* line);

    void clear();
    // The text that write() produces for the current document.
    std::string render() const;

private:
    std::vector<std::unique_ptr<NxIniSection>> sections;
    // The file as read, kept so that a rewrite touches only what changed.
    std::string original;
    bool hasOriginal = false;
    // Items set with setLineText: (section, key).
    std::set<std::pair<std::string, std::string>> wholeLine;
};

// Process-wide holder of the parsed config.ini.
class NxIniStore
{
public:
    static NxIniStore& instance();

    void load(const char* path);
    // The document with the lock held; give it back to unlockDocument.
    NxIniFile* lockDocument();
    void unlockDocument(NxIniFile* document);
    std::string path() const;

    // Writes one value into the file at `path` and nothing else: re-reads the file (so lines
    // written since the load are kept), sets section/key to `text` as the whole rest of its line
    // and writes it back with every other byte unchanged; the document then holds the file.
    // 1 when the file already held that text (not written), 0 written, -1 not written: the file
    // cannot be written, or holds a line the reader stops at, after which sections would be lost.
    int storeLine(const char* path, const char* section, const char* key, const std::string& text);

private:
    NxIniStore() = default;

    char storePath[256] = {0};
    NxIniFile document;
    mutable QRecursiveMutex lock;
};
