#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTableWidget>

#include <functional>

class QObject;

// Draws the rows of a long list a slice at a time, so a list of thousands of records never
// freezes the window: the rows the table holds are removed first (the table is not painted
// meanwhile), then rows are added, for about SliceMs, then the event loop gets a turn (input,
// painting, other timers) until a PauseMs timer starts the next slice. The first slice, of half
// that time, runs at once, so a short list (fewer than 64 rows onto a table of at most EmptyRows)
// is drawn before start() returns, however busy the machine. The work the event
// loop does for the rows between two slices (their layout, a step of the column fit, the paint)
// is taken from the next slice's time, or makes it wait one turn more, so that a slice and the
// work after it keep the window from its input for at most about one slice. The table is kept
// fitted (NxTableHelper::keepFitted): its columns are fitted in the turn after each slice, as
// after any other change.
//
// A row of the old list that the operator selects while the table is emptied is selected again
// (with the current row) when the fill ends, if the new list has its id.
//
// Change and removal notices that arrive while a fill runs are drawn from an older copy of the
// list; the page notes their ids (noteChanged) and draws them again in `finished`.
class NxSlicedFill
{
public:
    static const int SliceMs = 10;
    static const int PauseMs = 1;
    // The least a slice takes, however long the work after the last one was.
    static const int MinSliceMs = 2;
    // Rows removed at a time while the table is emptied, between two looks at the clock.
    static constexpr int EmptyRows = 128;

    // What tests and benchmarks see of every fill: its start, each slice (the first too) and its
    // end, with the table it fills. One watcher for the process; an empty one watches nothing.
    enum class Step { Started, Slice, Finished };
    using Watcher = std::function<void(Step step, const QTableWidget* table)>;
    static void setWatcher(Watcher watcher);

    // Empties the table (nothing stays selected), then addRow(i) for i = 0 .. count - 1 (the
    // table holds no other rows by then), then `finished`. `owner` carries the timers between
    // slices: none runs once it is gone. A fill started meanwhile replaces this one and empties
    // the table of its rows too.
    void start(QObject* owner, QTableWidget* table, int count, std::function<void(int)> addRow,
               std::function<void()> finished = {});
    // True from start() until `finished`, the emptying included, and while a redraw in slices
    // (redrawChangedInSlices) has ids left.
    bool filling() const { return m_emptying || m_next < m_count || m_redrawing; }
    // Ends a running fill where it is (no `finished`), also its emptying: the caller clears the
    // table.
    void stop();
    // Remembers the id while a fill runs; false (nothing to remember) otherwise.
    bool noteChanged(int id);
    // For each id noted during the fill that just ended (each once): `redraw` when `held` says
    // the cache still holds its record, else `remove` (its row goes). The noted ids are cleared.
    void redrawChanged(const std::function<bool(int)>& held, const std::function<void(int)>& redraw,
                       const std::function<void(int)>& remove);
    // As redrawChanged, for a page whose notices only note their ids while filling() holds: the
    // ids are drawn for half a slice at a time with the event loop's turns between (a push of
    // thousands of records changes thousands of rows drawn from the older copy), and ids noted
    // meanwhile are drawn by it too. filling() holds until the last one is drawn.
    void redrawChangedInSlices(std::function<bool(int)> held, std::function<void(int)> redraw,
                               std::function<void(int)> remove);
    // Notes the id and, when no fill or redraw runs, draws the noted ids as redrawChangedInSlices
    // does from the next turn on (`owner` carries the timers; without one they are drawn at
    // once). filling() holds from now until the last is drawn, so the notices that follow in
    // this turn only note their ids: a push of thousands of changed records is drawn in slices.
    void redrawLater(QObject* owner, int id, std::function<bool(int)> held, std::function<void(int)> redraw,
                     std::function<void(int)> remove);

private:
    void runSlice(unsigned generation);
    void runRedraw(unsigned generation);
    void endRedraw();
    void queueSlice(unsigned generation);

    void tell(Step step) const;
    // Holds (or releases) the table's painting while its old rows are removed.
    void holdPaint(bool hold);
    // The rows from `keep` on are about to go: those the operator selected while the old rows
    // were still shown are that choice, selected again by id once the fill has drawn them.
    void noteChosen(int keep);
    void selectChosen();

    QPointer<QObject> m_owner;
    QPointer<QTableWidget> m_table;
    int m_count = 0;
    int m_next = 0;
    // The table still holds rows from before start().
    bool m_emptying = false;
    unsigned m_generation = 0;
    std::function<void(int)> m_addRow;
    std::function<void()> m_finished;
    QSet<int> m_changed;
    // Since the last slice ended or last waited a turn; invalid before the first slice.
    QElapsedTimer m_sinceSlice;
    // Ids (column 0, role 256) of old rows selected while the table was emptied, and of the
    // current one among them (-1 for none).
    QList<int> m_chosen;
    int m_chosenCurrent = -1;
    // The slice due waited a turn already, after `m_after` ms of work since the slice before.
    bool m_waited = false;
    qint64 m_after = 0;
    // The table's painting is held (holdPaint).
    bool m_paintHeld = false;
    // A redraw in slices has ids left in m_changed, drawn by these.
    bool m_redrawing = false;
    std::function<bool(int)> m_held;
    std::function<void(int)> m_redraw;
    std::function<void(int)> m_remove;
};
