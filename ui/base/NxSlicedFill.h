#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QTableWidget>

#include <functional>

class QObject;

// Draws the rows of a long list a slice at a time, so a list of thousands of records never
// freezes the window: rows are added for about SliceMs, then the event loop gets a turn (input,
// painting, other timers) until a PauseMs timer starts the next slice. The first slice, of half
// that time, runs at once, so a short list is drawn before start() returns. The work the event
// loop does for the rows between two slices (their layout, the column fit, the paint) counts
// against the next slice's time, or makes it wait one turn more, so that it and the slice
// together keep the window from its input no longer than about one slice. The table is kept
// fitted (NxTableHelper::keepFitted): its columns are fitted in the turn after each slice, as
// after any other change.
//
// Change and removal notices that arrive while a fill runs are drawn from an older copy of the
// list; the page notes their ids (noteChanged) and draws them again in `finished`.
class NxSlicedFill
{
public:
    static const int SliceMs = 10;
    static const int PauseMs = 1;

    // What tests and benchmarks see of every fill: its start, each slice (the first too) and its
    // end, with the table it fills. One watcher for the process; an empty one watches nothing.
    enum class Step { Started, Slice, Finished };
    using Watcher = std::function<void(Step step, const QTableWidget* table)>;
    static void setWatcher(Watcher watcher);

    // addRow(i) for i = 0 .. count - 1, then `finished`. `owner` carries the timers between slices:
    // none runs once it is gone. A fill started meanwhile replaces this one (its rows too: the
    // caller clears the table first).
    void start(QObject* owner, QTableWidget* table, int count, std::function<void(int)> addRow,
               std::function<void()> finished = {});
    bool filling() const { return m_next < m_count; }
    // Ends a running fill where it is (no `finished`): its rows are gone with a cleared table.
    void stop();
    // Remembers the id while a fill runs; false (nothing to remember) otherwise.
    bool noteChanged(int id);
    // For each id noted during the fill that just ended (each once): `redraw` when `held` says
    // the cache still holds its record, else `remove` (its row goes). The noted ids are cleared.
    void redrawChanged(const std::function<bool(int)>& held, const std::function<void(int)>& redraw,
                       const std::function<void(int)>& remove);

private:
    void runSlice(unsigned generation);
    void queueSlice(unsigned generation);

    void tell(Step step) const;

    QPointer<QObject> m_owner;
    QPointer<QTableWidget> m_table;
    int m_count = 0;
    int m_next = 0;
    unsigned m_generation = 0;
    std::function<void(int)> m_addRow;
    std::function<void()> m_finished;
    QSet<int> m_changed;
    // Since the last slice ended or last waited a turn; invalid before the first slice.
    QElapsedTimer m_sinceSlice;
    // The slice due waited a turn already.
    bool m_waited = false;
};
