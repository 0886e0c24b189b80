#include "ui/base/NxTableHelper.h"

#include "ui/base/NxPeerText.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHelpEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QSet>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QPair>
#include <QToolTip>
#include <QVector>

#include <algorithm>
#include <iterator>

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

// What resizeColumnToContents would give the column: its header and its (sampled) cells.
int contentWidth(QTableWidget* table, int col)
{
    QHeaderView* header = table->horizontalHeader();
    // Public through the base class; the table view's own measure runs.
    const int cells = static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(col);
    return qMax(cells, header->isHidden() ? 0 : header->sectionSizeHint(col));
}

// The column widths of a fitted table. measure() takes what each visible column needs (its
// header and its sampled cells); apply() lays the columns out from those needs at the table's
// current width: each column but the last as wide as it needs, at most half the table, and the
// last one, under the same bound, either stretched to the table's right edge or, while the others
// leave it less room than it needs, as wide as it needs (the table then scrolls sideways instead
// of cutting it). apply() runs again whenever the table's visible width changes, since a page is
// often filled before the window gives it its size.
//
// A column the operator sizes by dragging its header keeps that width through every later fit
// until the table is emptied (a refill starts so) or its columns change.
class ColumnFit : public QObject
{
public:
    static ColumnFit* of(QTableWidget* table)
    {
        auto* fit = table->findChild<ColumnFit*>(QStringLiteral("nxColumnFit"), Qt::FindDirectChildrenOnly);
        return fit ? fit : new ColumnFit(table);
    }

    // Measures every sampled row now.
    void measure()
    {
        prepare();
        m_stepping = false;
        m_restarts = 0;
        QHeaderView* header = m_table->horizontalHeader();
        for (int col = 0; col < m_table->columnCount(); ++col) {
            if (!header->isSectionHidden(col))
                m_need[col] = contentWidth(m_table, col);
        }
        m_sampled = sampledRows();
        m_sampleKept = m_sampled.first >= 0;
        apply();
    }

    // Measures the sampled rows over several event-loop turns, at most StepMs of them a turn,
    // and lays the columns out once all are measured: the rows of a fill are painted in the
    // turn after a slice, and the fit of its first rows (hundreds of text layouts) and that
    // paint would hold the window together for longer than a frame. The widths are those a
    // measure in one go gives: the same rows, the same cell and header hints.
    void startSteps()
    {
        const QPair<int, int> rows = sampledRows();
        // Hidden rows are stepped over by the view's own measure, which is taken whole.
        if (rows.first < 0) {
            measure();
            return;
        }
        prepare();
        QHeaderView* header = m_table->horizontalHeader();
        for (int col = 0; col < m_table->columnCount(); ++col) {
            if (!header->isSectionHidden(col))
                m_need[col] = header->isHidden() ? 0 : header->sectionSizeHint(col);
        }
        m_stepNeed = m_need;
        m_stepRows = rows;
        m_stepRow = rows.first;
        m_stepping = true;
        m_stepKept = true;
        measureStep();
    }

    void measureStep()
    {
        QHeaderView* header = m_table->horizontalHeader();
        const QAbstractItemModel* model = m_table->model();
        QElapsedTimer clock;
        clock.start();
        while (m_stepRow <= m_stepRows.second) {
            for (int col = 0; col < m_stepNeed.size(); ++col) {
                if (header->isSectionHidden(col))
                    continue;
                const int width = m_table->sizeHintForIndex(model->index(m_stepRow, col)).width();
                // The view's measure adds the grid line to the widest cell.
                m_stepNeed[col] = qMax(m_stepNeed.at(col), width + (m_table->showGrid() ? 1 : 0));
            }
            ++m_stepRow;
            if (m_stepRow <= m_stepRows.second && clock.elapsed() >= StepMs) {
                queue();
                return;
            }
        }
        m_stepping = false;
        m_restarts = 0;
        m_need = m_stepNeed;
        m_sampled = m_stepRows;
        m_sampleKept = true;
        apply();
    }

    bool handSet(int col) const { return col >= 0 && col < m_handSet.size() && m_handSet.at(col); }

    // Measures again after every change of the rows or cells, once per event-loop turn.
    void follow()
    {
        if (m_following)
            return;
        m_following = true;
        const QAbstractItemModel* model = m_table->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFit::rowsAddedOrRemoved);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ColumnFit::rowsAddedOrRemoved);
        connect(model, &QAbstractItemModel::rowsMoved, this, &ColumnFit::schedule);
        connect(model, &QAbstractItemModel::columnsInserted, this, &ColumnFit::schedule);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &ColumnFit::schedule);
        connect(model, &QAbstractItemModel::dataChanged, this, &ColumnFit::cellsChanged);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &ColumnFit::schedule);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFit::schedule);
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnFit::schedule);
    }

    // A changed cell needs a fit only when it needs more room than its column was measured
    // with: a state, a volume or a number rewritten in its own width leaves the columns as they
    // are. A column the operator sized is not widened by a cell.
    void cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles)
    {
        if (m_scheduled && !m_stepping)
            return;
        static const int widthRoles[] = {Qt::DisplayRole, Qt::DecorationRole, Qt::FontRole, Qt::CheckStateRole,
                                         Qt::SizeHintRole};
        if (!roles.isEmpty()
            && std::none_of(std::begin(widthRoles), std::end(widthRoles),
                            [&roles](int role) { return roles.contains(role); }))
            return;
        if (bottomRight.row() - topLeft.row() >= NxTableHelper::FitSampleRows || m_need.size() != m_table->columnCount()) {
            schedule();
            return;
        }
        QHeaderView* header = m_table->horizontalHeader();
        const int grid = m_table->showGrid() ? 1 : 0;
        for (int col = topLeft.column(); col <= bottomRight.column(); ++col) {
            if (header->isSectionHidden(col) || handSet(col))
                continue;
            for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                const QModelIndex index = m_table->model()->index(row, col);
                if (m_table->sizeHintForIndex(index).width() + grid > m_need.at(col)) {
                    schedule();
                    return;
                }
            }
        }
    }

    // Rows added or removed after the rows measured last (a fill appending slice after slice
    // below the first screens, or emptying the table from its last row) leave those cells as
    // they were: the next turn measures only when the rows a measure takes are others now.
    // They are measured in steps (startSteps), any other change in one go.
    void rowsAddedOrRemoved(const QModelIndex& parent, int first, int)
    {
        if (parent.isValid() || first <= m_sampled.second)
            m_sampleKept = false;
        if (parent.isValid() || first <= m_stepRows.second)
            m_stepKept = false;
        queue();
    }

    void schedule()
    {
        m_sampleKept = false;
        m_wholeDue = true;
        queue();
    }

    // Measures in the next turn, in steps, as after rows added.
    void refit()
    {
        m_sampleKept = false;
        queue();
    }

    void queue()
    {
        if (m_scheduled)
            return;
        m_scheduled = true;
        // A zero timer, not a queued call: the timers that ran out meanwhile (a sliced fill's
        // input turn among them) have their turn between the change and the measure.
        QTimer::singleShot(
            0, this,
            [this] {
                m_scheduled = false;
                if (m_wholeDue) {
                    m_wholeDue = false;
                    measure();
                    return;
                }
                if (m_stepping) {
                    if (m_stepKept && m_stepNeed.size() == m_table->columnCount() && sampledRows() == m_stepRows) {
                        measureStep();
                        return;
                    }
                    // The rows the steps take changed: they start over, or, when they keep
                    // changing (rows inserted at the top slice after slice), measure in one go.
                    m_stepping = false;
                    if (++m_restarts >= MaxRestarts) {
                        measure();
                        return;
                    }
                }
                if (m_sampleKept && m_need.size() == m_table->columnCount() && sampledRows() == m_sampled)
                    return;
                startSteps();
            });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compared with the views kept at construction: while the table is destroyed its parts
        // send events here, and by then the table is a bare widget that cannot be asked for them.
        if (watched == m_headerViewport) {
            // The header's own view: a section resized while a button is held on it is sized by
            // the operator (a drag of its edge, or a double click on it).
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                m_pressed = true;
            else if (event->type() == QEvent::MouseButtonRelease)
                m_pressed = false;
            return false;
        }
        if (watched != m_viewport)
            return false;
        if (event->type() == QEvent::Resize) {
            const auto* resize = static_cast<QResizeEvent*>(event);
            if (resize->size().width() != resize->oldSize().width())
                apply();
        } else if (event->type() == QEvent::ToolTip) {
            return showCutText(static_cast<QHelpEvent*>(event));
        }
        return false;
    }

private:
    // A measure's set-up: the sample size, the last visible column, and no section that sizes
    // itself.
    void prepare()
    {
        QHeaderView* header = m_table->horizontalHeader();
        const QScopedValueRollback<bool> applying(m_applying, true);
        // Qt measures a column over the rows in view and next to them, up to this many.
        header->setResizeContentsPrecision(NxTableHelper::FitSampleRows);
        m_last = lastVisible();
        m_need.fill(0, m_table->columnCount());
        for (int col = 0; col < m_table->columnCount(); ++col) {
            // A section that stretches or follows its contents by itself would undo the width.
            if (!header->isSectionHidden(col) && header->sectionResizeMode(col) != QHeaderView::Interactive)
                header->setSectionResizeMode(col, QHeaderView::Interactive);
        }
    }

    explicit ColumnFit(QTableWidget* table)
        : QObject(table)
        , m_table(table)
    {
        setObjectName(QStringLiteral("nxColumnFit"));
        table->viewport()->installEventFilter(this);
        m_viewport = table->viewport();
        QHeaderView* header = table->horizontalHeader();
        header->viewport()->installEventFilter(this);
        m_headerViewport = header->viewport();
        connect(header, &QHeaderView::sectionResized, this, &ColumnFit::sectionResized);
        const QAbstractItemModel* model = table->model();
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ColumnFit::forgetWhenEmpty);
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnFit::forgetWhenEmpty);
        connect(model, &QAbstractItemModel::columnsInserted, this, &ColumnFit::forget);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &ColumnFit::forget);
    }

    void sectionResized(int logical)
    {
        if (m_applying || !m_pressed)
            return;
        QHeaderView* header = m_table->horizontalHeader();
        // The stretched last section follows the others by itself.
        if (header->stretchLastSection() && logical == lastVisible())
            return;
        if (m_handSet.size() < header->count())
            m_handSet.resize(header->count());
        m_handSet[logical] = true;
    }

    void forget() { m_handSet.clear(); }

    // Asks the model that sent the notice, not the table: the table's model empties itself while
    // the table is destroyed, when the table is a bare widget that cannot be asked for its rows.
    void forgetWhenEmpty()
    {
        const auto* model = qobject_cast<const QAbstractItemModel*>(sender());
        if (model && model->rowCount() == 0)
            forget();
    }

    // The rows, first and last, whose cells the table view measures for a column: those in view
    // (all rows while the table is hidden or shorter than its view) and then, alternately below
    // and above them, the nearest others, FitSampleRows rows in all (QTableView::
    // sizeHintForColumn). Hidden rows would be stepped over there: with any, {-1, -1}, so that
    // every change is measured.
    QPair<int, int> sampledRows() const
    {
        const QHeaderView* rows = m_table->verticalHeader();
        const int count = m_table->rowCount();
        if (count == 0 || rows->hiddenSectionCount() > 0)
            return {-1, -1};
        const int limit = NxTableHelper::FitSampleRows;
        const int top = qMax(0, rows->visualIndexAt(0));
        int bottom = rows->visualIndexAt(m_table->viewport()->height());
        if (!m_table->isVisible() || bottom == -1)
            bottom = count - 1;
        int processed = qMin(bottom - top + 1, limit);
        int low = top;
        int high = top + processed - 1;
        const int last = count - 1;
        while (processed < limit && (low > 0 || high < last)) {
            if ((processed % 2 && low > 0) || high == last)
                --low;
            else
                ++high;
            ++processed;
        }
        return {low, high};
    }

    int lastVisible() const
    {
        const QHeaderView* header = m_table->horizontalHeader();
        for (int visual = header->count() - 1; visual >= 0; --visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                return logical;
        }
        return -1;
    }

    void apply()
    {
        QHeaderView* header = m_table->horizontalHeader();
        const QScopedValueRollback<bool> applying(m_applying, true);
        const int limit = qMax(1, m_table->viewport()->width() / 2);
        int others = 0;
        for (int col = 0; col < m_need.size() && col < header->count(); ++col) {
            if (col == m_last || header->isSectionHidden(col))
                continue;
            if (handSet(col)) {
                others += header->sectionSize(col);
                continue;
            }
            const int width = qMin(m_need.at(col), limit);
            header->resizeSection(col, width);
            others += width;
        }
        if (m_last < 0 || m_last >= header->count() || m_last >= m_need.size()) {
            header->setStretchLastSection(true);
            return;
        }
        // The operator sized the last column while it did not stretch: it stays so.
        if (handSet(m_last))
            return;
        const int need = qMin(m_need.at(m_last), limit);
        const bool room = others + need <= m_table->viewport()->width();
        if (header->stretchLastSection() != room)
            header->setStretchLastSection(room);
        if (!room)
            header->resizeSection(m_last, need);
    }

    // The whole text of a cell cut by its column, as plain text; a cell with a tooltip of its
    // own, or one shown whole, is left to the view.
    bool showCutText(const QHelpEvent* help)
    {
        const QModelIndex index = m_table->indexAt(help->pos());
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
            return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty() || m_table->sizeHintForIndex(index).width() <= m_table->columnWidth(index.column()))
            return false;
        // A tooltip that looks like markup is read as rich text: give it the text escaped.
        QToolTip::showText(help->globalPos(),
                           Qt::convertFromPlainText(NxPeerText::noticeText(text), Qt::WhiteSpaceNormal),
                           m_table->viewport(), m_table->visualRect(index));
        return true;
    }

    QTableWidget* m_table;
    const QObject* m_viewport = nullptr;        // the table's view, which the fit watches
    const QObject* m_headerViewport = nullptr;  // the header's view, which the operator drags
    // What each column needs, from the last measure; 0 for a hidden one.
    QVector<int> m_need;
    int m_last = -1;
    bool m_following = false;
    bool m_scheduled = false;
    // The rows the last measure took cells from, and whether the rows changed only after them
    // since.
    QPair<int, int> m_sampled{-1, -1};
    bool m_sampleKept = false;
    // The columns the operator sized, by logical index.
    QVector<bool> m_handSet;
    // A mouse button is held on the header.
    bool m_pressed = false;
    // A fit is resizing the sections.
    bool m_applying = false;
    // A change other than rows added or removed came: the next turn measures in one go.
    bool m_wholeDue = false;
    // A measure in steps: the rows it takes, the next one, what each column needs so far, and
    // whether only rows after those it takes changed since it started.
    static const int StepMs = 3;
    static const int MaxRestarts = 4;
    bool m_stepping = false;
    bool m_stepKept = false;
    QPair<int, int> m_stepRows{-1, -1};
    int m_stepRow = 0;
    QVector<int> m_stepNeed;
    int m_restarts = 0;
};

} // namespace

void NxTableHelper::fitColumns(QTableWidget* table)
{
    if (table)
        ColumnFit::of(table)->measure();
}

void NxTableHelper::followRows(QTableWidget* table)
{
    if (table)
        ColumnFit::of(table)->follow();
}

void NxTableHelper::keepFitted(QTableWidget* table)
{
    if (!table)
        return;
    ColumnFit* fit = ColumnFit::of(table);
    fit->follow();
    fit->refit();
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
