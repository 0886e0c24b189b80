#pragma once

#include <string>
#include <utility>

// The rows of one list body that its reader leaves out because their id cannot be read. They are
// counted while the body is read and logged as one nx.link line when the tally ends, naming the
// list, the key and the start of the first such row's id text: a body of millions of such rows
// costs one line, not one per row.
class NxLeftOutRows
{
public:
    // list names the table or list in the log line, key the id member or attribute.
    NxLeftOutRows(std::string list, std::string key);
    ~NxLeftOutRows();
    NxLeftOutRows(const NxLeftOutRows &) = delete;
    NxLeftOutRows &operator=(const NxLeftOutRows &) = delete;

    // One more row left out; text is its id text as received ("" for a missing one).
    void add(const std::string &text);
    long long count() const { return m_count; }

private:
    std::string m_list;
    std::string m_key;
    std::string m_first; // the start of the first row's id text
    long long m_count = 0;
};

// The records of one stored list or pushed body that repeat an id held before (each replaces
// the held one), logged as one nx.link line when the tally ends, naming the list (or the push's
// key) and the first repeated id.
class NxRepeatedIds
{
public:
    explicit NxRepeatedIds(std::string list = "list") : m_list(std::move(list)) {}
    ~NxRepeatedIds();
    NxRepeatedIds(const NxRepeatedIds &) = delete;
    NxRepeatedIds &operator=(const NxRepeatedIds &) = delete;

    void add(int id);
    long long count() const { return m_count; }

private:
    std::string m_list;
    int m_first = 0;
    long long m_count = 0;
};

