#pragma once

#include <QString>
#include <QVariant>

class QTableWidget;
class QTableWidgetItem;

// Row and cell access of one table; role 256 (Qt::UserRole) is the cell's number.
class NxTableWrapper {
public:
    explicit NxTableWrapper(QTableWidget* t = nullptr) : table(t) {}

    void appendRow();
    void clear();
    int currentRow() const;
    QTableWidgetItem* item(int row, int col) const;
    // Invalid when the cell has no item.
    QVariant itemData(int row, int col) const;
    // "" when the cell has no item.
    QString itemText(int row, int col) const;
    // Grows the row count to row + 1 when needed.
    void setItem(int row, int col, QTableWidgetItem* item);
    // Creates an empty item when the cell has none.
    void setItemText(int row, int col, const QString& text);
    // Through NxTableHelper::removeRow: no other row becomes current or selected by it.
    void removeRow(int row);
    // Only when the cell has an item.
    void setItemData(int row, int col, const QVariant& value);
    // Adds the whole row to the current selection.
    void selectRow(int row);

    QTableWidget* table;
};

// Id mapping of a table whose rows carry their record id in role 256 of column 0.
class NxDataViewCtrl {
public:
    explicit NxDataViewCtrl(QTableWidget* table) : m_table(table) {}
    virtual ~NxDataViewCtrl();
    // -1 when the cell (row, 0) has no item.
    virtual int idAtRow(int row);
    // Grows the table to that row when needed.
    virtual void setRowId(int row, int id);
    virtual int rowOfId(int id);
    // Id of the current row, -1 when there is none.
    virtual int currentId();

    // Creates an empty item when the cell has none (growing the row count), then stores value.
    void setItemData(int row, int col, int value);
    NxTableWrapper& tableWrapper() { return m_table; }

protected:
    NxTableWrapper m_table;
};
