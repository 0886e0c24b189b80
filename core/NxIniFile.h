#pragma once

#include <QRecursiveMutex>

#include <memory>
#include <string>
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

private:
    NxIniStore() = default;

    char storePath[256] = {0};
    NxIniFile document;
    mutable QRecursiveMutex lock;
};
