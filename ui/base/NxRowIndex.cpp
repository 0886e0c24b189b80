/*
 * Answers which row holds a record id from a hash, and keeps that hash in step with the table
 * through the model's signals. A look-up rebuilds the hash only when a slot has marked it stale;
 * changes at either end are patched in place. The keys are relative to a running offset, while a
 * deque remembers the id last seen on each row, so a slot can tell what a row held before it
 * changed.
 */
#include "ui/base/NxRowIndex.h"

#include "ui/base/NxTableHelper.h"

#include <QAbstractItemModel>
#include <QTableWidget>

namespace {
const char* const IndexName = "nxRowIndex";
} // namespace

NxRowIndex* NxRowIndex::of(QTableWidget* table)
{
    if (!table)
        return nullptr;
    if (auto* index = table->findChild<NxRowIndex*>(QLatin1String(IndexName), Qt::FindDirectChildrenOnly))
        return index;
    return new NxRowIndex(table);
}

NxRowIndex::NxRowIndex(QTableWidget* table)
    : QObject(table)
    , m_table(table)
{
    // of() finds the index by this name; without it each call would make another one.
    setObjectName(QLatin1String(IndexName));
    QAbstractItemModel* model = table->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &NxRowIndex::rowsInserted);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &NxRowIndex::rowsAboutToBeRemoved);
    connect(model, &QAbstractItemModel::dataChanged, this, &NxRowIndex::cellsChanged);
    connect(model, &QAbstractItemModel::rowsMoved, this, &NxRowIndex::forget);
    connect(model, &QAbstractItemModel::modelReset, this, &NxRowIndex::forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, &NxRowIndex::forget);
    connect(model, &QAbstractItemModel::columnsInserted, this, &NxRowIndex::forget);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &NxRowIndex::forget);
    connect(model, &QAbstractItemModel::columnsMoved, this, &NxRowIndex::forget);
}

int NxRowIndex::rowOf(int id)
{
    if (!m_valid)
        rebuild();
    // Rows without an id are not in the hash, so the first of them is found by walking the deque.
    if (id == -1) {
        for (std::size_t row = 0; row < m_idAt.size(); ++row) {
            if (m_idAt[row] == -1)
                return int(row);
        }
        return -1;
    }
    const auto held = m_keyOf.constFind(id);
    return held == m_keyOf.constEnd() ? -1 : held.value() + m_offset;
}

void NxRowIndex::rebuild()
{
    m_keyOf.clear();
    m_idAt.clear();
    m_offset = 0;
    m_repeats = false;
    const int rows = m_table->rowCount();
    m_keyOf.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const int id = NxTableHelper::itemId(m_table, row, 0);
        m_idAt.push_back(id);
        if (id == -1)
            continue;
        // Rows are read from the top, so the first one with an id stays mapped and a later one
        // only sets m_repeats.
        if (m_keyOf.contains(id))
            m_repeats = true;
        else
            m_keyOf.insert(id, row);
    }
    m_valid = true;
}

void NxRowIndex::rowsInserted(const QModelIndex& parent, int first, int last)
{
    if (!m_valid || parent.isValid())
        return;
    const int count = last - first + 1;
    // The rows were added already: the table held rowCount() - count before.
    if (first == 0) {
        // With id 7 at key 0 and offset 0, one row put on top makes the offset 1, and 7 reads as
        // row 1 with no key touched. The new rows stand as -1 until their column-0 cells are
        // written.
        m_offset += count;
        m_idAt.insert(m_idAt.begin(), std::size_t(count), -1);
    } else if (first == int(m_idAt.size())) {
        m_idAt.insert(m_idAt.end(), std::size_t(count), -1);
    } else {
        forget();
    }
}

void NxRowIndex::rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (!m_valid || parent.isValid())
        return;
    const int size = int(m_idAt.size());
    if (first != 0 && last != size - 1) {
        forget();
        return;
    }
    // The ids are dropped while keys, offset and deque still describe the old rows; the erase and
    // the new offset come after.
    for (int row = first; row <= last; ++row) {
        if (!dropRow(row)) {
            forget();
            return;
        }
    }
    const int count = last - first + 1;
    const auto from = m_idAt.begin() + first;
    m_idAt.erase(from, from + count);
    // Rows taken from the top move every row after them up.
    if (first == 0)
        m_offset -= count;
}

void NxRowIndex::cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (!m_valid || topLeft.column() > 0 || bottomRight.column() < 0)
        return;
    for (int row = topLeft.row(); row <= bottomRight.row() && row < int(m_idAt.size()); ++row) {
        const int id = NxTableHelper::itemId(m_table, row, 0);
        if (id == m_idAt[std::size_t(row)])
            continue;
        if (!dropRow(row)) {
            forget();
            return;
        }
        takeRow(row, id);
    }
}

bool NxRowIndex::dropRow(int row)
{
    const int id = m_idAt[std::size_t(row)];
    if (id == -1)
        return true;
    const auto held = m_keyOf.find(id);
    // The id is mapped to an earlier row, so this row leaves without touching the hash.
    if (held == m_keyOf.end() || held.value() + m_offset != row)
        return true;
    // Another row may hold the id too, and it would be the first one now.
    if (m_repeats)
        return false;
    m_keyOf.erase(held);
    m_idAt[std::size_t(row)] = -1;
    return true;
}

void NxRowIndex::takeRow(int row, int id)
{
    m_idAt[std::size_t(row)] = id;
    if (id == -1)
        return;
    const auto held = m_keyOf.find(id);
    if (held == m_keyOf.end()) {
        // The key may be negative: at offset 1 a new row 0 is stored as -1, and -1 + 1 gives row 0
        // again.
        m_keyOf.insert(id, row - m_offset);
        return;
    }
    m_repeats = true;
    if (held.value() + m_offset > row)
        held.value() = row - m_offset;
}
