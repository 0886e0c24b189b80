#pragma once

#include <QHash>
#include <QObject>

#include <deque>

class QModelIndex;
class QTableWidget;

// The rows of a table by the record id of their column-0 item (role 256), so that a page that
// takes thousands of notices finds each row without walking the table. It follows the table's
// model: rows added at the top or at the end and rows removed from either end move it along
// (the id of every other row stays where it was), a written column-0 cell updates its row, and
// any other change of the rows (an insert or removal in the middle, a sort, a reset) has it
// read the ids again at the next look-up.
class NxRowIndex : public QObject
{
    Q_OBJECT
public:
    // The table's index, made at the first use as a child of the table (it goes with it).
    static NxRowIndex* of(QTableWidget* table);

    // The first row whose column-0 id is `id`, -1 for none.
    int rowOf(int id);

private:
    explicit NxRowIndex(QTableWidget* table);

    void rowsInserted(const QModelIndex& parent, int first, int last);
    void rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void forget() { m_valid = false; }
    void rebuild();
    // The row leaves the index; false when another row holds its id too (then all is read again).
    bool dropRow(int row);
    void takeRow(int row, int id);

    QTableWidget* m_table;
    bool m_valid = false;
    // Some id is held by more than one row: the first of them is mapped.
    bool m_repeats = false;
    // Id -> key of its first row; the row is key + m_offset, so rows added at the top move every
    // key by one sum.
    QHash<int, int> m_keyOf;
    // The id of each row (-1 for a row without a column-0 item).
    std::deque<int> m_idAt;
    int m_offset = 0;
};
