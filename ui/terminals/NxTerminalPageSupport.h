#pragma once

#include <QList>
#include <QString>

#include <cstddef>
#include <string>

class QTableWidget;

// The text of a server number that indexes a fixed table; `fallback` outside the table.
template <std::size_t N>
const char* nxTextAt(const char* const (&texts)[N], int index, const char* fallback)
{
    return index >= 0 && static_cast<std::size_t>(index) < N ? texts[index] : fallback;
}

// Record ids (column 0, role 256) of the selected rows, from the last selected item to the first,
// each id once. Taken before a loop of requests: a request waits with events running, so rows
// may move or go while it runs and are found again by id afterwards.
QList<int> nxSelectedIds(const QTableWidget* table);

// Distinct selected rows of a table, highest first, so they can be removed one by one.
QList<int> nxSelectedRowsDescending(const QTableWidget* table);

// Items joined by single blanks, none at either end.
std::string nxJoinItems(const QList<std::string>& items);
