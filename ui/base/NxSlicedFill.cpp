#include "ui/base/NxSlicedFill.h"

#include "ui/base/NxTableHelper.h"

#include <QElapsedTimer>
#include <QTimer>

#include <utility>

namespace {

NxSlicedFill::Watcher& watcher()
{
    static NxSlicedFill::Watcher w;
    return w;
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
    m_owner = owner;
    m_table = table;
    // The columns follow the rows of every slice.
    NxTableHelper::keepFitted(table);
    m_count = count;
    m_next = 0;
    m_addRow = std::move(addRow);
    m_finished = std::move(finished);
    m_changed.clear();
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
            m_sinceSlice.start();
            queueSlice(generation);
            return;
        }
        budget = qMax<qint64>(SliceMs / 2, SliceMs - busy);
    }
    m_waited = false;
    QElapsedTimer clock;
    clock.start();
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
    tell(Step::Finished);
    if (finished)
        finished();
}

void NxSlicedFill::queueSlice(unsigned generation)
{
    QTimer::singleShot(PauseMs, m_owner, [this, generation] {
        // Another fill began meanwhile and has its own slices.
        if (generation == m_generation)
            runSlice(generation);
    });
}

void NxSlicedFill::stop()
{
    ++m_generation;
    m_count = m_next = 0;
    m_addRow = nullptr;
    m_finished = nullptr;
    m_changed.clear();
}

bool NxSlicedFill::noteChanged(int id)
{
    if (!filling())
        return false;
    m_changed.insert(id);
    return true;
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
