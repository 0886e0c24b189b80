#include "ui/base/NxTableHelper.h"

#include "ui/base/NxPeerText.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>
#include <QTableWidget>

void NxTableHelper::initTable(QTableWidget* table)
{
    if (!table)
        return;
    table->setWordWrap(true);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setHighlightSections(false);
    table->verticalHeader()->setHighlightSections(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
}

namespace {

// Keeps the last visible column of a fitted table either stretched to the table's right edge or,
// while the other columns leave it less room than its own texts need, as wide as those texts
// (the table then scrolls sideways instead of cutting them). Decided again whenever the table's
// visible width changes, since a page is often filled before the window gives it its size.
class LastColumnFit : public QObject
{
public:
    explicit LastColumnFit(QTableWidget* table)
        : QObject(table)
        , m_table(table)
    {
        setObjectName(QStringLiteral("nxLastColumnFit"));
        table->viewport()->installEventFilter(this);
    }

    void set(int column, int need)
    {
        m_column = column;
        m_need = need;
        apply();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    void apply()
    {
        QHeaderView* header = m_table->horizontalHeader();
        if (m_column < 0 || m_column >= header->count()) {
            header->setStretchLastSection(true);
            return;
        }
        int others = 0;
        for (int col = 0; col < header->count(); ++col) {
            if (col != m_column && !header->isSectionHidden(col))
                others += header->sectionSize(col);
        }
        const bool room = others + m_need <= m_table->viewport()->width();
        if (header->stretchLastSection() != room)
            header->setStretchLastSection(room);
        if (!room)
            header->resizeSection(m_column, m_need);
    }

    QTableWidget* m_table;
    int m_column = -1;
    int m_need = 0;
};

// What resizeColumnToContents would give the column: its header and its (sampled) cells.
int contentWidth(QTableWidget* table, int col)
{
    QHeaderView* header = table->horizontalHeader();
    // Public through the base class; the table view's own measure runs.
    const int cells = static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(col);
    return qMax(cells, header->isHidden() ? 0 : header->sectionSizeHint(col));
}

} // namespace

void NxTableHelper::fitColumns(QTableWidget* table)
{
    if (!table)
        return;
    QHeaderView* header = table->horizontalHeader();
    // Qt measures a column over the rows in view and next to them, up to this many.
    header->setResizeContentsPrecision(FitSampleRows);
    int last = -1;
    for (int visual = header->count() - 1; visual >= 0 && last < 0; --visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            last = logical;
    }
    for (int col = 0; col < table->columnCount(); ++col) {
        if (header->isSectionHidden(col))
            continue;
        // A section that stretches or follows its contents by itself would undo the width.
        if (header->sectionResizeMode(col) != QHeaderView::Interactive)
            header->setSectionResizeMode(col, QHeaderView::Interactive);
        if (col != last)
            header->resizeSection(col, contentWidth(table, col));
    }
    auto* lastFit = table->findChild<LastColumnFit*>(QStringLiteral("nxLastColumnFit"), Qt::FindDirectChildrenOnly);
    if (!lastFit)
        lastFit = new LastColumnFit(table);
    lastFit->set(last, last < 0 ? 0 : contentWidth(table, last));
}

QTableWidgetItem* NxTableHelper::setItem(QTableWidget* table, const char* localText, int row,
                                         int col, int id)
{
    auto* item = new QTableWidgetItem;
    NxPeerText::setCellText(item, QString::fromLocal8Bit(localText ? localText : ""));
    item->setData(Qt::UserRole, id);
    table->setItem(row, col, item);
    return item;
}

QTableWidgetItem* NxTableHelper::setItemString(QTableWidget* table, const QString& text, int row,
                                               int col, qint64 id)
{
    auto* item = new QTableWidgetItem;
    NxPeerText::setCellText(item, text);
    item->setData(Qt::UserRole, static_cast<quint64>(id));
    table->setItem(row, col, item);
    return item;
}

int NxTableHelper::itemId(const QTableWidget* table, int row, int col)
{
    const QTableWidgetItem* item = table ? table->item(row, col) : nullptr;
    if (!item)
        return -1;
    // A 64-bit id (setItemString) is narrowed to its low 32 bits, which is the int it came from.
    return static_cast<int>(item->data(Qt::UserRole).toLongLong());
}

QList<int> NxTableHelper::selectedIds(const QTableWidget* table)
{
    // From the selection model: the table's own selectedItems() leaves out hidden cells, and a
    // page may hide column 0 (the mobile-terminal page does), which would leave nothing to delete.
    const QModelIndexList items = table->selectionModel()->selectedIndexes();
    QList<int> ids;
    for (int i = items.size() - 1; i >= 0; --i) {
        if (items.at(i).column() != 0)
            continue;
        const int id = itemId(table, items.at(i).row(), 0);
        if (id != -1 && !ids.contains(id))
            ids << id;
    }
    return ids;
}

int NxTableHelper::selectedCurrentRow(const QTableWidget* table)
{
    if (!table || !table->selectionModel())
        return -1;
    const QItemSelectionModel* selection = table->selectionModel();
    const int current = table->currentRow();
    if (current >= 0 && selection->rowIntersectsSelection(current, QModelIndex()))
        return current;
    int top = -1;
    for (const QModelIndex& index : selection->selectedIndexes()) {
        if (top < 0 || index.row() < top)
            top = index.row();
    }
    return top;
}

void NxTableHelper::swapRows(QTableWidget* table, int rowA, int rowB, int columnCount)
{
    if (!table)
        return;
    for (int col = 0; col < columnCount; ++col) {
        QTableWidgetItem* a = table->item(rowA, col);
        QTableWidgetItem* b = table->item(rowB, col);
        if (!a || !b)
            continue;
        const QString text = NxPeerText::sourceText(a);
        const QVariant id = a->data(Qt::UserRole);
        NxPeerText::setCellText(a, NxPeerText::sourceText(b));
        a->setData(Qt::UserRole, b->data(Qt::UserRole));
        NxPeerText::setCellText(b, text);
        b->setData(Qt::UserRole, id);
    }
    table->selectRow(rowA);
}

int NxTableHelper::clearTable(QTableWidget* table)
{
    if (!table)
        return -1;
    if (table->rowCount() > 0) {
        table->clearContents();
        table->setRowCount(0);
    }
    return 0;
}

int NxTableHelper::removeRow(QTableWidget* table, int row)
{
    if (!table)
        return -1;
    // Removing the current row makes the view take a neighbour as current, and a single-selection
    // table selects it too: a row nobody chose, which the next delete would take. There is no
    // current row afterwards, and only what was selected before stays selected.
    QItemSelectionModel* selection = table->selectionModel();
    // A set: a delete loop removes row after row of a large selection.
    QSet<QPersistentModelIndex> chosen;
    for (const QModelIndex& index : selection->selectedIndexes())
        chosen.insert(index);
    if (table->currentRow() == row)
        selection->clearCurrentIndex();
    table->removeRow(row);
    for (const QModelIndex& index : selection->selectedIndexes()) {
        if (!chosen.contains(index))
            selection->select(index, QItemSelectionModel::Deselect);
    }
    return 0;
}

void NxTableHelper::setItemText(QTableWidgetItem* item, const char* localText, int id)
{
    if (!item)
        return;
    NxPeerText::setCellText(item, QString::fromLocal8Bit(localText ? localText : ""));
    item->setData(Qt::UserRole, id);
}
