#pragma once

#include <QList>
#include <QString>

#include <string>

class QTableWidget;

// Record ids (column 0, role 256) of the selected rows, from the last selected item to the first,
// each id once. Taken before a loop of requests: a request waits with events running, so rows
// may move or go while it runs and are found again by id afterwards.
QList<int> nxSelectedIds(const QTableWidget* table);

// Distinct selected rows of a table, highest first, so they can be removed one by one.
QList<int> nxSelectedRowsDescending(const QTableWidget* table);

// Items joined by single blanks, none at either end.
std::string nxJoinItems(const QList<std::string>& items);
