#pragma once

#include <QString>

// The transfer table as the transfer queue sees it: rows of four cells, each
// cell with a text and an integer id (item data role 256 in the widget), a
// progress bar in column 2, and the four entries of the table's context menu.
// The media page implements it over its QTableWidget.
class NxTransferTableView
{
public:
    virtual ~NxTransferTableView();
    virtual int rowCount() const = 0;
    virtual int currentRow() const = 0;         // -1 when none
    virtual void insertRow(int row) = 0;
    virtual void removeRow(int row) = 0;
    virtual bool hasItem(int row, int col) const = 0;
    virtual int itemId(int row, int col) const = 0;     // -1 when the cell has no item
    // Puts a new item with this text and id into the cell.
    virtual void setItem(int row, int col, const QString &text, int id) = 0;
    // Puts a new progress bar (0 to 100) into the cell.
    virtual void setProgressBar(int row, int col, int percent) = 0;
    // Sets the cell's progress bar, when it has one.
    virtual void setProgressValue(int row, int col, int percent) = 0;
    virtual void removeProgressBar(int row, int col) = 0;
    virtual void setBackground(int row, int col, const QString &colour) = 0;
    // Enables or disables the menu entries download, upload, pause and delete.
    virtual void setActionsEnabled(bool download, bool upload, bool pause, bool remove) = 0;
};
