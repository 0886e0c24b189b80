#pragma once

#include <QList>
#include <QString>

class QTableWidget;
class QTableWidgetItem;

// Stateless cell and row functions of the list tables. Every row carries its record id in
// role Qt::UserRole (256) of its column-0 item; a missing cell reads as id -1.
class NxTableHelper {
public:
    static void initTable(QTableWidget* table);
    // Text decoded from local 8-bit; the id stored as int.
    static QTableWidgetItem* setItem(QTableWidget* table, const char* localText, int row, int col,
                                     int id);
    // The id stored as unsigned 64-bit; reading it back as int gives the same id.
    static QTableWidgetItem* setItemString(QTableWidget* table, const QString& text, int row,
                                           int col, qint64 id);
    static int itemId(const QTableWidget* table, int row, int col);
    // The row the operator chose: the current row while it is selected, else -1. A row action
    // takes this one, never a current row that shows no selection.
    static int chosenRow(const QTableWidget* table);
    // Record ids of the selected rows, from the last selected item to the first, column-0 items
    // only, each id once. Taken before a loop of requests: a request waits with events running,
    // so rows may move or go while it runs and are found again by id afterwards.
    static QList<int> selectedIds(const QTableWidget* table);
    static void swapRows(QTableWidget* table, int rowA, int rowB, int columnCount);
    static int clearTable(QTableWidget* table);
    // When the removed row is the current one there is no current row afterwards (see the body).
    static int removeRow(QTableWidget* table, int row);
    static void setItemText(QTableWidgetItem* item, const char* localText, int id);
};
