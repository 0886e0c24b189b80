#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <string>

struct NxBookItem;
class QDialog;
class QTableWidget;

// Whether a book read from the server lists the record of that id.
bool nxBookHolds(const QList<NxBookItem>& book, int id);

// Ids (column 0, role 256) of the rows whose column-0 check box is checked, in table order.
QList<int> nxCheckedIds(const QTableWidget* table);

// Distinct selected rows of a table, highest first, so they can be removed one by one.
QList<int> nxSelectedRowsDescending(const QTableWidget* table);

// Items joined by single blanks, none at either end.
std::string nxJoinItems(const QList<std::string>& items);

// Runs an edit dialog whose values the page sends after OK: `send` sends them and shows the
// page's error itself when the server refuses (true when taken). After a refusal the dialog opens
// again holding what the operator typed, so a second OK sends again; Cancel ends it. True when
// the values were taken.
bool nxExecUntilSent(QDialog& dialog, const std::function<bool()>& send);
