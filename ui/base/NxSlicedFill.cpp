#include "ui/base/NxSlicedFill.h"

#include "ui/base/NxTableHelper.h"

#include <QElapsedTimer>
#include <QHash>
#include <QItemSelectionModel>
#include <QTimer>

#include <cstddef>
#include <cstdlib>

#include <utility>

namespace {

NxSlicedFill::Watcher& watcher()
{
    static NxSlicedFill::Watcher w;
    return w;
}

// Larger than any block the allocator keeps in its lists of small blocks.
const std::size_t LargeRequest = 4096;

// The C library's allocator keeps the small blocks freed since its last large request apart and
// merges them all at the next one: after 10,000 rows that is tens of milliseconds in whatever
// asks next (the column fit's text layouts). A large request after each removed chunk has it
// merge the chunk's blocks within the slice that freed them. Called through a volatile pointer
// so that the request and its release are not optimised away.
void mergeFreedBlocks()
{
    static void* (*volatile allocate)(std::size_t) = std::malloc;
    std::free(allocate(LargeRequest));
}

} // namespace

void NxSlicedFill::setWatcher(Watcher w)
{
    watcher() = std::move(w);
}

void NxSlicedFill::tell(Step step) const
{
    if (watcher())
        watcher()(step, m_table);
}

void NxSlicedFill::start(QObject* owner, QTableWidget* table, int count, std::function<void(int)> addRow,
                         std::function<void()> finished)
{
    // A fill that this one replaces may have held the paint of its table.
    holdPaint(false);
    m_owner = owner;
    m_table = table;
    m_count = count;
    m_next = 0;
    // The rows the table holds go first, a slice at a time from the last one: emptying 10,000
    // rows at once holds the window for a frame or two. Nothing stays selected or current, as
    // when the table is emptied at once.
    m_emptying = table && table->rowCount() > 0;
    if (m_emptying && table->selectionModel())
        table->selectionModel()->clear();
    m_chosen.clear();
    m_chosenCurrent = -1;
    // The columns follow the rows of every slice. Rows removed below the ones the fit measures
    // leave the widths as they are: the first rows added are measured.
    if (m_emptying)
        NxTableHelper::followRows(table);
    else
        NxTableHelper::keepFitted(table);
    m_addRow = std::move(addRow);
    m_finished = std::move(finished);
    m_changed.clear();
    endRedraw();
    m_sinceSlice.invalidate();
    m_waited = false;
    tell(Step::Started);
    runSlice(++m_generation);
}

void NxSlicedFill::runSlice(unsigned generation)
{
    // What the event loop did between the last slice and this one beyond the pause (laying out,
    // fitting and painting the rows that slice added) ran in the same turn as this slice: it is
    // taken from this slice's time, so that the two together keep input waiting no longer than
    // one slice. When less than half a slice is left, the rows wait one turn more (once in a
    // row), and the input and timers that came meanwhile go first. The first slice takes half a
    // slice: the column fit of its rows often follows it in the same turn.
    qint64 budget = SliceMs / 2;
    if (m_sinceSlice.isValid()) {
        const qint64 busy = m_sinceSlice.elapsed() - PauseMs;
        if (busy > SliceMs / 2 && !m_waited) {
            m_waited = true;
            m_after = busy;
            m_sinceSlice.start();
            queueSlice(generation);
            return;
        }
        // What followed the last slice (its rows' layout, a step of the column fit, their paint)
        // follows this one too, in the same stretch without input: the slice takes what is left
        // of SliceMs. A turn waited in between does not make that work cheaper.
        const qint64 after = m_waited ? qMax(m_after, busy) : busy;
        budget = qBound<qint64>(MinSliceMs, SliceMs - after, SliceMs);
    }
    m_waited = false;
    QElapsedTimer clock;
    clock.start();
    // The table is not painted while it is emptied: the rows in view stay the old ones until the
    // last chunk, and a paint of them after every chunk would cost as much as the chunk.
    if (m_emptying && m_table)
        holdPaint(true);
    while (m_emptying) {
        const int rows = m_table ? m_table->rowCount() : 0;
        if (rows == 0) {
            m_emptying = false;
            holdPaint(false);
            break;
        }
        noteChosen(rows - qMin(rows, EmptyRows));
        m_table->setRowCount(rows - qMin(rows, EmptyRows));
        mergeFreedBlocks();
        // A table emptied in this slice goes on to its rows at once, however long the removal
        // took on a busy machine: a short list is drawn before start() returns.
        if (m_table->rowCount() == 0) {
            m_emptying = false;
            holdPaint(false);
            break;
        }
        if (m_owner && clock.elapsed() >= budget)
            break;
    }
    if (m_emptying) {
        tell(Step::Slice);
        m_sinceSlice.start();
        queueSlice(generation);
        return;
    }
    // The first rows added are measured by the column fit right after the slice: they take
    // half a slice, as a first slice does.
    if (m_next == 0)
        budget = qMin<qint64>(budget, SliceMs / 2);
    while (m_next < m_count) {
        m_addRow(m_next++);
        // The clock is read every 64 rows: reading it costs more than adding a row.
        // Without an owner to carry the timers the whole list is drawn at once.
        if ((m_next & 63) == 0 && m_owner && clock.elapsed() >= budget)
            break;
    }
    tell(Step::Slice);
    if (m_next < m_count) {
        m_sinceSlice.start();
        queueSlice(generation);
        return;
    }
    // Taken out first: `finished` may start the next fill.
    std::function<void()> finished = std::move(m_finished);
    m_finished = nullptr;
    m_addRow = nullptr;
    selectChosen();
    tell(Step::Finished);
    if (finished)
        finished();
}

void NxSlicedFill::noteChosen(int keep)
{
    QItemSelectionModel* selection = m_table->selectionModel();
    if (!selection || !selection->hasSelection())
        return;
    for (const QModelIndex& index : selection->selectedRows(0)) {
        if (index.row() >= keep)
            m_chosen << NxTableHelper::itemId(m_table, index.row(), 0);
    }
    const int current = m_table->currentRow();
    if (current >= keep && selection->isRowSelected(current, QModelIndex()))
        m_chosenCurrent = NxTableHelper::itemId(m_table, current, 0);
}

void NxSlicedFill::selectChosen()
{
    if (m_chosen.isEmpty() || !m_table)
        return;
    QHash<int, int> rowOf;
    rowOf.reserve(m_table->rowCount());
    for (int row = m_table->rowCount() - 1; row >= 0; --row)
        rowOf.insert(NxTableHelper::itemId(m_table, row, 0), row);
    QItemSelectionModel* selection = m_table->selectionModel();
    const int current = rowOf.value(m_chosenCurrent, -1);
    if (current >= 0)
        selection->setCurrentIndex(m_table->model()->index(current, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    for (int id : qAsConst(m_chosen)) {
        const int row = rowOf.value(id, -1);
        if (row >= 0)
            selection->select(m_table->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    m_chosen.clear();
    m_chosenCurrent = -1;
}

void NxSlicedFill::queueSlice(unsigned generation)
{
    QTimer::singleShot(PauseMs, m_owner, [this, generation] {
        // Another fill began meanwhile and has its own slices.
        if (generation == m_generation)
            runSlice(generation);
    });
}

void NxSlicedFill::holdPaint(bool hold)
{
    if (!m_table) {
        m_paintHeld = false;
        return;
    }
    if (hold == m_paintHeld)
        return;
    m_paintHeld = hold;
    m_table->setUpdatesEnabled(!hold);
}

void NxSlicedFill::stop()
{
    holdPaint(false);
    ++m_generation;
    m_count = m_next = 0;
    m_emptying = false;
    m_addRow = nullptr;
    m_finished = nullptr;
    m_changed.clear();
    endRedraw();
}

bool NxSlicedFill::noteChanged(int id)
{
    if (!filling())
        return false;
    m_changed.insert(id);
    return true;
}

void NxSlicedFill::endRedraw()
{
    m_redrawing = false;
    m_held = nullptr;
    m_redraw = nullptr;
    m_remove = nullptr;
}

void NxSlicedFill::redrawChangedInSlices(std::function<bool(int)> held, std::function<void(int)> redraw,
                                         std::function<void(int)> remove)
{
    m_held = std::move(held);
    m_redraw = std::move(redraw);
    m_remove = std::move(remove);
    m_redrawing = true;
    runRedraw(m_generation);
}

void NxSlicedFill::redrawLater(QObject* owner, int id, std::function<bool(int)> held,
                               std::function<void(int)> redraw, std::function<void(int)> remove)
{
    m_changed.insert(id);
    if (filling())
        return;
    if (!owner) {
        redrawChangedInSlices(std::move(held), std::move(redraw), std::move(remove));
        return;
    }
    m_owner = owner;
    m_held = std::move(held);
    m_redraw = std::move(redraw);
    m_remove = std::move(remove);
    m_redrawing = true;
    const unsigned generation = m_generation;
    QTimer::singleShot(PauseMs, owner, [this, generation] {
        if (generation == m_generation && m_redrawing)
            runRedraw(generation);
    });
}

void NxSlicedFill::runRedraw(unsigned generation)
{
    // Copies: a drawn row may start a fill, which lets go of the page's functions.
    const std::function<bool(int)> held = m_held;
    const std::function<void(int)> redraw = m_redraw;
    const std::function<void(int)> remove = m_remove;
    QElapsedTimer clock;
    clock.start();
    int drawn = 0;
    while (!m_changed.isEmpty()) {
        // Taken out first; and while it is drawn the redraw does not count as a fill, so the
        // page's notice path draws it instead of noting it again.
        const auto first = m_changed.begin();
        const int id = *first;
        m_changed.erase(first);
        m_redrawing = false;
        if (held(id))
            redraw(id);
        else
            remove(id);
        // A fill started meanwhile draws every row.
        if (generation != m_generation)
            return;
        m_redrawing = true;
        if ((++drawn & 15) == 0 && m_owner && clock.elapsed() >= SliceMs / 2)
            break;
    }
    if (m_changed.isEmpty()) {
        endRedraw();
        return;
    }
    QTimer::singleShot(PauseMs, m_owner, [this, generation] {
        if (generation == m_generation && m_redrawing)
            runRedraw(generation);
    });
}

void NxSlicedFill::redrawChanged(const std::function<bool(int)>& held, const std::function<void(int)>& redraw,
                                 const std::function<void(int)>& remove)
{
    QSet<int> changed;
    changed.swap(m_changed);
    for (int id : changed) {
        if (held(id))
            redraw(id);
        else
            remove(id);
    }
}
