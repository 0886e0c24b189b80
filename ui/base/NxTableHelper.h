#pragma once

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
    static void swapRows(QTableWidget* table, int rowA, int rowB, int columnCount);
    static int clearTable(QTableWidget* table);
    static int removeRow(QTableWidget* table, int row);
    static void setItemText(QTableWidgetItem* item, const char* localText, int id);
};
