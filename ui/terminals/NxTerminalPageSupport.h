#pragma once

#include <QList>
#include <QString>

#include <string>

class QTableWidget;

// Distinct selected rows of a table, highest first, so they can be removed one by one.
QList<int> nxSelectedRowsDescending(const QTableWidget* table);

// Items joined by single blanks, none at either end.
std::string nxJoinItems(const QList<std::string>& items);
