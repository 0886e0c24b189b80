#include "ui/base/NxSlicedFill.h"

#include "ui/base/NxTableHelper.h"

#include <QElapsedTimer>
#include <QTimer>

#include <utility>

void NxSlicedFill::start(QObject* owner, QTableWidget* table, int count, std::function<void(int)> addRow,
                         std::function<void()> finished)
{
    m_owner = owner;
    // The columns follow the rows of every slice.
    NxTableHelper::keepFitted(table);
    m_count = count;
    m_next = 0;
    m_addRow = std::move(addRow);
    m_finished = std::move(finished);
    m_changed.clear();
    runSlice(++m_generation);
}

void NxSlicedFill::runSlice(unsigned generation)
{
    QElapsedTimer clock;
    clock.start();
    while (m_next < m_count) {
        m_addRow(m_next++);
        // The clock is read every 64 rows: reading it costs more than adding a row.
        // Without an owner to carry the timers the whole list is drawn at once.
        if ((m_next & 63) == 0 && m_owner && clock.elapsed() >= SliceMs)
            break;
    }
    if (m_next < m_count) {
        QTimer::singleShot(1, m_owner, [this, generation] {
            // Another fill began meanwhile and has its own slices.
            if (generation == m_generation)
                runSlice(generation);
        });
        return;
    }
    // Taken out first: `finished` may start the next fill.
    std::function<void()> finished = std::move(m_finished);
    m_finished = nullptr;
    m_addRow = nullptr;
    if (finished)
        finished();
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
