#pragma once

#include <QList>
#include <QString>

#include <string>
#include <vector>

struct NxBookItem;
class QTableWidget;

// Whether a book read from the server lists the record of that id.
bool nxBookHolds(const QList<NxBookItem>& book, int id);

// Ids (column 0, role 256) of the rows whose column-0 check box is checked, in table order.
QList<int> nxCheckedIds(const QTableWidget* table);

// Distinct selected rows of a table, highest first, so they can be removed one by one.
QList<int> nxSelectedRowsDescending(const QTableWidget* table);

// Items joined by single blanks, none at either end.
std::string nxJoinItems(const std::vector<std::string>& items);
