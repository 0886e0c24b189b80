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
    // Fits the columns now: every visible column but the last becomes as wide as its header and
    // cells, and the last visible one takes what is left, so a text is cut only when the window
    // is too narrow for it. No column is made wider than half the table: a longer text is elided
    // there and shows whole in the cell's tooltip, so one long name never pushes the other
    // columns out of view. Cells are measured over the rows on screen and those next to them,
    // at most FitSampleRows rows, so fitting a table of thousands of rows costs what a short one
    // does. The widths follow the table's width as it changes.
    static void fitColumns(QTableWidget* table);
    // Fits the columns now and again after every change of the table's rows (a fill in any number
    // of slices, an added or removed row) and after a changed cell that needs more room than its
    // column was measured with (a longer name; a state or a volume in its own width changes
    // nothing), once per event-loop turn however many changes came in it. Every fit leaves a
    // column the operator sized by dragging its header at that width, until the table is emptied
    // (a refill starts so) or its columns change.
    static void keepFitted(QTableWidget* table);
    // As keepFitted, but fits only after the next change of the rows.
    static void followRows(QTableWidget* table);
    static const int FitSampleRows = 200;
    // The cell setters give a cell the NxPeerText::cellText form of its text (bounded, never
    // reordered) and keep the whole text for NxPeerText::sourceText.
    // Text decoded from local 8-bit; the id stored as int.
    static QTableWidgetItem* setItem(QTableWidget* table, const char* localText, int row, int col,
                                     int id);
    // The id stored as unsigned 64-bit; reading it back as int gives the same id.
    static QTableWidgetItem* setItemString(QTableWidget* table, const QString& text, int row,
                                           int col, qint64 id);
    static int itemId(const QTableWidget* table, int row, int col);
    // Record ids of the selected rows, from the last selected item to the first, column-0 items
    // only, each id once. Taken before a loop of requests: a request waits with events running,
    // so rows may move or go while it runs and are found again by id afterwards.
    static QList<int> selectedIds(const QTableWidget* table);
    // The row a one-row action (rename, edit) works on: the current row when it is selected,
    // else the topmost selected row; -1 when nothing is selected. A removal or a refill leaves
    // a current row behind that the operator no longer sees as chosen, so it never counts alone.
    static int selectedCurrentRow(const QTableWidget* table);
    static void swapRows(QTableWidget* table, int rowA, int rowB, int columnCount);
    static int clearTable(QTableWidget* table);
    // Removes the row; no other row becomes selected by it.
    static int removeRow(QTableWidget* table, int row);
    static void setItemText(QTableWidgetItem* item, const char* localText, int id);
};
