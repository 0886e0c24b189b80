#ifndef NXBASETERMINAL_H
#define NXBASETERMINAL_H

#include <algorithm>
#include <string>
#include <vector>

// Base record of every terminal kind; copied by value into and out of the caches.
class NxBaseTerminal
{
public:
    NxBaseTerminal() = default;
    NxBaseTerminal(const NxBaseTerminal &) = default;
    NxBaseTerminal(NxBaseTerminal &&) = default;
    NxBaseTerminal &operator=(const NxBaseTerminal &) = default;
    NxBaseTerminal &operator=(NxBaseTerminal &&) = default;
    virtual ~NxBaseTerminal() = default;

    int terminalId = 0;
    std::string ip;
    std::string name;
    std::string type;
    int status = 0; // 0 offline; other values per kind
};

// Orders terminal records by id, highest first; records of the same id keep their order.
template <typename Record>
void sortByTerminalIdDescending(std::vector<Record> &records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const Record &a, const Record &b) { return a.terminalId > b.terminalId; });
}

// Number of entries of the terminal type table.
constexpr int NxTerminalTypeCount = 32;

// Index of the type text in the fixed table; 31 for "--" and any unknown text,
// 32 for an empty text. Case-sensitive.
int terminalTypeIndex(std::string text);

// The type text at an index of the table; "" outside 0..31.
const char *terminalTypeText(int index);

// Model text of a numeric book-item type: 2 "Dsk52", 3 "Dsk61", 4 "Dsk54",
// 6 "IP", 8 "D62"; "" for any other code.
std::string getTerminalTypeName(int code);

#endif
