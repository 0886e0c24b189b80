#ifndef NXLISTCACHE_H
#define NXLISTCACHE_H

#include "core/NxLog.h"
#include "model/devices/NxNoticeBatch.h"
#include "model/devices/NxRowTally.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Request results shared by every cache operation.
namespace NxResult {
enum : int { NoCentre = -1, Done = 0, Refused = 1, Busy = 2, NoAnswer = 3, Closed = 4 };
}

// Busy retries of the cache operations. Every request is synchronous; a busy
// result (another request still pending) is repeated after a pause.
namespace NxRetry {

using Sleeper = void (*)(int ms);
// The pause between tries; tests install their own to count pauses without waiting.
void setSleeper(Sleeper sleeper);
void pause(int ms);

// Calls call() and pauses pauseMs after each call (none for 0) while the result
// is busy; returns the last result.
template <typename Call>
int whileBusy(int pauseMs, Call call)
{
    int result;
    do {
        result = call();
        if (pauseMs > 0)
            pause(pauseMs);
    } while (result == NxResult::Busy);
    return result;
}

// Calls call() while the result is busy, pausing pauseMs before each repeat: a try that was
// answered (or failed otherwise) returns at once, so the caller's thread waits only while the
// link is busy with another request.
template <typename Call>
int untilNotBusy(int pauseMs, Call call)
{
    int result = call();
    while (result == NxResult::Busy) {
        if (pauseMs > 0)
            pause(pauseMs);
        result = call();
    }
    return result;
}

// One call, then one pause; a busy result is returned as it is.
template <typename Call>
int once(int pauseMs, Call call)
{
    const int result = call();
    if (pauseMs > 0)
        pause(pauseMs);
    return result;
}

} // namespace NxRetry

// Whether the last ask for a full list failed, and whether the operator was told of it. Each
// list cache has one; a holder of several lists has one per list.
//
// Lock rule: its own mutex, taken alone and never held across a call out.
class NxListAskState
{
public:
    NxListAskState() = default;
    NxListAskState(const NxListAskState &) = delete;
    NxListAskState &operator=(const NxListAskState &) = delete;

    // Whether the last ask for the full list went out and failed (refused, not answered in time,
    // link closed): the records held are not the server's. A page showing the list asks again
    // when it is visited.
    bool listUnread() const
    {
        QMutexLocker lock(&m_askMutex);
        return m_unread;
    }

    // True once for each failed ask, so that one operator message is shown per refusal however
    // many pages show the list.
    bool takeUnreadNotice()
    {
        QMutexLocker lock(&m_askMutex);
        const bool untold = m_unreadUntold;
        m_unreadUntold = false;
        return untold;
    }

    // Whether the last failed ask failed for want of an answer in time (its answer may still
    // come) rather than by a refusal or a closed link.
    bool listUnanswered() const
    {
        QMutexLocker lock(&m_askMutex);
        return m_unread && m_unanswered;
    }

    // Records the result of an ask for the full list and returns it unchanged. A result below
    // Done (nothing was sent) leaves the state as it was.
    int noteListAsk(int result)
    {
        QMutexLocker lock(&m_askMutex);
        noteLocked(result);
        return result;
    }

    // Runs an ask for the full list and records its result. A list answer that came after the
    // ask's wait ran out but before its result is recorded here counts as read.
    template <typename Ask>
    int askList(Ask ask)
    {
        unsigned before;
        {
            QMutexLocker lock(&m_askMutex);
            before = m_answers;
        }
        const int result = ask();
        QMutexLocker lock(&m_askMutex);
        if (result == NxResult::NoAnswer && m_answers != before)
            noteLocked(NxResult::Done);
        else
            noteLocked(result);
        return result;
    }

    // A full list arrived from the server, also one answered after its ask's wait ran out: the
    // records held are the server's again, and an untold failure is not told.
    void noteListAnswered()
    {
        QMutexLocker lock(&m_askMutex);
        ++m_answers;
        m_unread = false;
        m_unreadUntold = false;
        m_unanswered = false;
    }

private:
    void noteLocked(int result)
    {
        if (result == NxResult::Done) {
            m_unread = false;
            m_unreadUntold = false;
            m_unanswered = false;
        } else if (result > NxResult::Done) {
            m_unread = true;
            m_unreadUntold = true;
            m_unanswered = result == NxResult::NoAnswer;
        }
    }

    mutable QMutex m_askMutex;
    bool m_unread = false;
    bool m_unreadUntold = false;
    bool m_unanswered = false;
    unsigned m_answers = 0; // full lists received, counted to see one arrive during an ask
};

// How a list cache orders its records.
enum class NxListSort { None, IdAscending, IdDescending };
// Where a changed record goes: over the old one, or to the end (then sorted by changeSort).
enum class NxChangePlace { InPlace, MoveToEnd };

struct NxListRules
{
    NxListSort listSort = NxListSort::None;    // applied to a received full list
    NxListSort changeSort = NxListSort::None;  // applied after every single change
    NxChangePlace changePlace = NxChangePlace::InPlace;
    bool listAtStart = false;                  // false: no list (and pushes dropped) until the first answer
    // The notices of a push whose rows came on another thread are told on the window's thread,
    // the push's together behind one posted event (NxNoticeBatch), rather than as one queued
    // signal per record: a push of thousands of records costs the window one event, and its
    // receivers see the burst. false: each notice is sent from the thread that applied the push.
    bool pushNoticesTogether = false;
    // A cache whose receivers read the whole list again on a new record's notice: the new
    // records of one push are announced by one notice (of the first of them), after the push's
    // changed records, rather than one each.
    bool newRecordsAnnouncedOnce = false;
};

// Appends records to list keeping one record per id: a record whose id the list already holds
// replaces that one in its place, so the last row of an id wins. A second row of one id would be
// one that no change or removal reaches (a DELETE removes only one of them). The repeats of one
// call cost one log line with their count, however many there are.
template <typename Record, typename IdOf, typename Container>
void nxAppendUnique(QList<Record> &list, const Container &records, IdOf idOf)
{
    QHash<int, int> at;
    at.reserve(list.size() + int(records.size()));
    for (int i = 0; i < list.size(); ++i)
        at.insert(idOf(list.at(i)), i);
    NxRepeatedIds repeats;
    for (const Record &r : records) {
        const int id = idOf(r);
        const auto held = at.constFind(id);
        if (held == at.constEnd()) {
            at.insert(id, list.size());
            list.append(r);
        } else {
            repeats.add(id);
            list[held.value()] = r;
        }
    }
}

// Reduces the rows of one pushed body to one per id, with the values of its last row, placed
// where applying every row in order to a cache of that change rule leaves the record: at the
// id's first row for a cache that changes records in place (a new id is appended there), at its
// last row for one that moves a changed record to the end (a list kept in id order takes
// either). A body of 300,000 rows of one id is one change and one notice, not 300,000. The rows
// that repeat an id cost one log line with their count, named by `push`, as a list's do.
template <typename Record, typename IdOf>
void nxLastRowOfEachId(std::vector<Record> &rows, IdOf idOf, NxChangePlace place, const std::string &push)
{
    if (rows.size() < 2)
        return;
    // Per id: the index of its last row, then the place its row takes in the result.
    std::unordered_map<int, std::size_t> last;
    last.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        last[idOf(rows[i])] = i;
    if (last.size() == rows.size())
        return;
    NxRepeatedIds repeats(push);
    std::unordered_map<int, std::size_t> placed;
    placed.reserve(last.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int id = idOf(rows[i]);
        const std::size_t lastRow = last[id];
        const bool first = placed.find(id) == placed.end();
        if (!first)
            repeats.add(id);
        if (place == NxChangePlace::InPlace) {
            // Its first row's place, filled with its last row's values once they come.
            if (first)
                placed[id] = kept++;
            if (i == lastRow && placed[id] != i)
                rows[placed[id]] = std::move(rows[i]);
        } else {
            placed[id] = i;
            if (i == lastRow) {
                if (kept != i)
                    rows[kept] = std::move(rows[i]);
                ++kept;
            }
        }
    }
    rows.erase(rows.begin() + std::ptrdiff_t(kept), rows.end());
}

// Record id of the terminal kinds.
struct NxTerminalIdOf
{
    template <typename Record>
    int operator()(const Record &r) const { return r.terminalId; }
};

// Machinery every list cache shares: the records held under one recursive
// mutex, a full list replacing them, single records replaced or appended,
// removals, and the three notices. A kind derives a QObject class from it,
// declares its signals and emits them in notifyList/notifyChanged/notifyDeleted
// (called after the mutex is released, so the signals cross to the GUI thread
// queued without the lock held).
//
// Lock rule: `mutex` guards the list and whether one exists; lockList() returns with it held and
// the caller calls unlock() after reading. The ask state (NxListAskState) has its own lock.
//
// A kind plugs in like this (see NxPlayTermListMgr):
//   class NxFooListMgr : public QObject, public NxListCache<NxFoo> {
//       Q_OBJECT
//   signals: void gotFooList(); void fooChanged(int id); void fooDeleted(int id);
//   protected:
//       void notifyList() override { emit gotFooList(); } ... (and the other two)
//   };
// construct the base with its NxListRules; in the static result callback call
// receiveList / receivePush / receiveDelete; in a change operation
//   int r = NxRetry::whileBusy(100, [&] { return centerModFoo(c, &foo); });
//   return applyIfDone(r, [&] { if (updateRecord(foo) == 0) notifyChanged(foo.terminalId); });
template <typename Record, typename IdOf = NxTerminalIdOf>
class NxListCache : public NxListAskState
{
public:
    enum PushResult { PushDropped, PushReplaced, PushAppended };

    explicit NxListCache(const NxListRules &rules)
        : m_rules(rules), m_hasList(rules.listAtStart) {}
    virtual ~NxListCache() = default;

    NxListCache(const NxListCache &) = delete;
    NxListCache &operator=(const NxListCache &) = delete;

    mutable QMutex mutex{QMutex::Recursive};

    bool hasList() const
    {
        QMutexLocker lock(&mutex);
        return m_hasList;
    }

    // The list with the mutex held; null, without locking, while there is none. The caller may
    // change the list through the pointer, so the id index is built again at its next use.
    QList<Record> *lockList()
    {
        mutex.lock();
        if (!m_hasList) {
            mutex.unlock();
            return nullptr;
        }
        m_indexStale = true;
        return &m_list;
    }
    void unlock() { mutex.unlock(); }

    // A copy taken under the mutex (empty while there is no list).
    QList<Record> listCopy() const
    {
        QMutexLocker lock(&mutex);
        return m_list;
    }

    int count() const
    {
        QMutexLocker lock(&mutex);
        return m_list.size();
    }

    bool getRecord(int id, Record &out) const
    {
        QMutexLocker lock(&mutex);
        const int at = indexOfLocked(id);
        if (at < 0)
            return false;
        out = m_list.at(at);
        return true;
    }

    // A new copy the caller deletes, or null.
    Record *findRecord(int id) const
    {
        QMutexLocker lock(&mutex);
        const int at = indexOfLocked(id);
        return at < 0 ? nullptr : new Record(m_list.at(at));
    }

    // Replaces the whole list (creating it on first use), one record per id. 0 always.
    template <typename Container>
    int storeList(const Container &records)
    {
        QMutexLocker lock(&mutex);
        m_list.clear();
        nxAppendUnique(m_list, records, IdOf());
        m_hasList = true;
        sortLocked(m_rules.listSort);
        m_indexStale = true;
        return 0;
    }

    // Appends a copy (where the change order puts it); -1 without a list.
    int addRecord(const Record &record)
    {
        QMutexLocker lock(&mutex);
        if (!m_hasList)
            return -1;
        if (keptInOrder()) {
            // After every record that does not order after it, where a stable sort puts it.
            const auto at = std::upper_bound(m_list.begin(), m_list.end(), record, before());
            m_list.insert(int(at - m_list.begin()), record);
            return 0;
        }
        m_list.append(record);
        if (sortLocked(m_rules.changeSort))
            m_indexStale = true;
        else if (!m_indexStale)
            m_index.insert(IdOf()(record), m_list.size() - 1);
        return 0;
    }

    // Replaces the record of the same id; -1 without a list or when absent.
    int updateRecord(const Record &record)
    {
        QMutexLocker lock(&mutex);
        const int id = IdOf()(record);
        int at = indexOfLocked(id);
        if (at < 0)
            return -1;
        if (keptInOrder()) {
            // Moved to the end and sorted back, a record lands where the first of its id stood,
            // after any others of its id (the list holds one per id unless addRecord added more).
            m_list[at] = record;
            while (at + 1 < m_list.size() && IdOf()(m_list.at(at + 1)) == id) {
                m_list.swapItemsAt(at, at + 1);
                ++at;
            }
            return 0;
        }
        if (m_rules.changePlace == NxChangePlace::InPlace) {
            m_list[at] = record;
        } else {
            m_list.removeAt(at);
            m_list.append(record);
            m_index.remove(id);
            reindexFromLocked(at);
        }
        if (sortLocked(m_rules.changeSort))
            m_indexStale = true;
        return 0;
    }

    // Removes the record of that id; -1 without a list or when absent.
    int removeRecord(int id)
    {
        QMutexLocker lock(&mutex);
        const int at = indexOfLocked(id);
        if (at < 0)
            return -1;
        m_list.removeAt(at);
        if (!keptInOrder()) {
            m_index.remove(id);
            reindexFromLocked(at);
        }
        return 0;
    }

    // Replaces a held record or appends a new one; dropped while there is no list.
    PushResult applyPush(const Record &record)
    {
        QMutexLocker lock(&mutex);
        if (!m_hasList)
            return PushDropped;
        if (updateRecord(record) == 0)
            return PushReplaced;
        addRecord(record);
        return PushAppended;
    }

    // Applies the rows of one push under one hold of the mutex: each replaces the held record
    // of its id or is added, as applyPush would in row order, at a cost of about
    // (rows + held) log rows whatever the order of their ids. Rows that repeat an id are
    // reduced to one per id first (the last row's values, in the place applying them in order
    // gives). `results` receives, for each row left, its id and what became of it, in row
    // order; all PushDropped while there is no list.
    void applyPushes(std::vector<Record> &rows, std::vector<std::pair<int, PushResult>> &results)
    {
        const IdOf idOf;
        results.clear();
        nxLastRowOfEachId(rows, idOf, m_rules.changePlace, "push");
        results.reserve(rows.size());
        // The ids read before the records are moved into the list.
        std::vector<int> ids;
        ids.reserve(rows.size());
        for (const Record &r : rows)
            ids.push_back(idOf(r));
        // Sorted before the mutex is taken: the new records of a list kept in id order are merged
        // into it in one pass, and readers wait only for that.
        std::vector<std::size_t> order;
        if (keptInOrder()) {
            order.resize(rows.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            const auto less = before();
            std::stable_sort(order.begin(), order.end(),
                             [&rows, &less](std::size_t a, std::size_t b) { return less(rows[a], rows[b]); });
        }
        QMutexLocker lock(&mutex);
        if (!m_hasList) {
            for (int id : ids)
                results.emplace_back(id, PushDropped);
            return;
        }
        std::vector<PushResult> outcome(rows.size(), PushAppended);
        if (keptInOrder())
            mergeInOrderLocked(rows, ids, order, outcome);
        else
            appendIndexedLocked(rows, ids, outcome);
        for (std::size_t i = 0; i < rows.size(); ++i)
            results.emplace_back(ids[i], outcome[i]);
    }

    // The usual reactions to the server: a full list, a pushed record (or the rows of one push),
    // a removal.
    template <typename Container>
    void receiveList(const Container &records)
    {
        storeList(records);
        noteListAnswered();
        notifyList();
    }
    void receivePush(const Record &record)
    {
        const int id = IdOf()(record);
        switch (applyPush(record)) {
        case PushReplaced: notifyChanged(id); break;
        case PushAppended: notifyAppended(id); break;
        case PushDropped: break;
        }
    }
    // The notices go out in row order once the mutex is released, one per id as for single
    // pushes: a changed notice for a replaced record, an appended one for a new record. With
    // pushNoticesTogether they are told as one batch on the window's thread.
    void receivePushes(std::vector<Record> &rows)
    {
        auto results = std::make_shared<std::vector<std::pair<int, PushResult>>>();
        applyPushes(rows, *results);
        if (!m_rules.pushNoticesTogether) {
            tellPushed(*results);
            return;
        }
        if (results->empty() || results->front().second == PushDropped)
            return;
        NxNoticeBatch::tellInWindowThread(m_alive, [this, results] { tellPushed(*results); });
    }
    void receiveDelete(int id)
    {
        if (removeRecord(id) == 0)
            notifyDeleted(id);
    }

    // Applies a change only when the request was done; returns the result unchanged.
    template <typename Apply>
    static int applyIfDone(int result, Apply apply)
    {
        if (result == NxResult::Done)
            apply();
        return result;
    }

protected:
    virtual void notifyList() = 0;
    virtual void notifyChanged(int id) = 0;
    virtual void notifyDeleted(int id) = 0;
    // A pushed record with a new id; most kinds announce it as a change.
    virtual void notifyAppended(int id) { notifyChanged(id); }

    // The position of the first record of that id, -1 for none. A list the rules keep in id
    // order is searched by halving; any other list through an index of the positions, so a burst
    // of pushes costs one look-up each, not a scan of the list.
    int indexOfLocked(int id) const
    {
        if (!m_hasList)
            return -1;
        if (keptInOrder()) {
            const IdOf idOf;
            const bool ascending = m_rules.listSort == NxListSort::IdAscending;
            const auto at = std::lower_bound(m_list.begin(), m_list.end(), id, [&idOf, ascending](const Record &r, int key) {
                return ascending ? idOf(r) < key : idOf(r) > key;
            });
            return at != m_list.end() && idOf(*at) == id ? int(at - m_list.begin()) : -1;
        }
        if (m_indexStale) {
            m_index.clear();
            m_index.reserve(m_list.size());
            // Backwards, so that of several records of one id the first one's position stays.
            for (int i = m_list.size() - 1; i >= 0; --i)
                m_index.insert(IdOf()(m_list.at(i)), i);
            m_indexStale = false;
        }
        const auto held = m_index.constFind(id);
        return held == m_index.constEnd() ? -1 : held.value();
    }

private:
    // The notices of one push applied, in row order, as one NxNoticeBatch.
    void tellPushed(const std::vector<std::pair<int, PushResult>> &results)
    {
        int told = 0;
        int added = 0;
        for (const auto &r : results) {
            told += r.second != PushDropped;
            added += r.second == PushAppended;
        }
        NxNoticeBatch batch(told, added);
        int firstNew = 0;
        bool anyNew = false;
        for (const auto &r : results) {
            if (r.second == PushDropped)
                continue;
            batch.telling(r.second == PushAppended);
            if (r.second == PushReplaced) {
                notifyChanged(r.first);
            } else if (!m_rules.newRecordsAnnouncedOnce) {
                notifyAppended(r.first);
            } else if (!anyNew) {
                firstNew = r.first;
                anyNew = true;
            }
        }
        if (anyNew)
            notifyAppended(firstNew);
    }

    // Whether every change keeps the list in the order a full list is given: then no change
    // needs a sort, and a record is found by halving.
    bool keptInOrder() const
    {
        return m_rules.listSort != NxListSort::None && m_rules.changeSort == m_rules.listSort;
    }

    // The order of the change sort (of the list sort where the two agree).
    auto before() const
    {
        const bool ascending = m_rules.changeSort == NxListSort::IdAscending;
        return [ascending](const Record &a, const Record &b) {
            const IdOf idOf;
            return ascending ? idOf(a) < idOf(b) : idOf(a) > idOf(b);
        };
    }

    // The rows (one per id) of a push onto a list kept in id order, `order` their positions in
    // that order: each held id is replaced in its place, found by halving, and the new records
    // are appended and merged with the held ones in one pass, where a stable sort puts them
    // (after a held record of an equal key). Inserting each at its place would move every record
    // after it, so a push whose ids land before held ones would cost rows x held.
    void mergeInOrderLocked(std::vector<Record> &rows, const std::vector<int> &ids,
                            const std::vector<std::size_t> &order, std::vector<PushResult> &outcome)
    {
        std::vector<std::size_t> added;
        for (std::size_t i : order) {
            const int at = indexOfLocked(ids[i]);
            if (at >= 0) {
                m_list[at] = std::move(rows[i]);
                outcome[i] = PushReplaced;
            } else {
                added.push_back(i);
            }
        }
        if (added.empty())
            return;
        const int held = m_list.size();
        m_list.reserve(held + int(added.size()));
        for (std::size_t i : added)
            m_list.append(rows[i]);
        const auto less = before();
        if (held > 0 && less(m_list.at(held), m_list.at(held - 1)))
            std::inplace_merge(m_list.begin(), m_list.begin() + held, m_list.end(), less);
    }

    // The rows (one per id) of a push onto a list found through the index: a held record is
    // replaced in its place, or taken out and appended for a list that moves a changed record to
    // the end; a new one is appended. The records taken out leave in one pass over the list,
    // and the index is built again once, rather than from each removal's place on.
    void appendIndexedLocked(std::vector<Record> &rows, const std::vector<int> &ids, std::vector<PushResult> &outcome)
    {
        const bool moveToEnd = m_rules.changePlace == NxChangePlace::MoveToEnd;
        std::vector<bool> leaving;
        const int held = m_list.size();
        // Looked up before any change, so the positions are those of the list as it was.
        std::vector<std::size_t> appended;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int at = indexOfLocked(ids[i]);
            if (at < 0) {
                appended.push_back(i);
                continue;
            }
            outcome[i] = PushReplaced;
            if (!moveToEnd) {
                m_list[at] = std::move(rows[i]);
                continue;
            }
            if (leaving.empty())
                leaving.assign(std::size_t(held), false);
            leaving[std::size_t(at)] = true;
            appended.push_back(i);
        }
        if (!leaving.empty()) {
            int kept = 0;
            for (int i = 0; i < held; ++i) {
                if (leaving[std::size_t(i)])
                    continue;
                if (kept != i)
                    m_list[kept] = std::move(m_list[i]);
                ++kept;
            }
            m_list.erase(m_list.begin() + kept, m_list.end());
            m_indexStale = true;
        }
        m_list.reserve(m_list.size() + int(appended.size()));
        for (std::size_t i : appended) {
            m_list.append(rows[i]);
            if (!m_indexStale)
                m_index.insert(ids[i], m_list.size() - 1);
        }
        if (sortLocked(m_rules.changeSort))
            m_indexStale = true;
    }

    // The records from `from` on moved by one place: their positions are taken again. A list
    // that holds an id twice is indexed again as a whole at the next look-up.
    void reindexFromLocked(int from)
    {
        if (m_indexStale)
            return;
        for (int i = from; i < m_list.size(); ++i) {
            const int id = IdOf()(m_list.at(i));
            const auto held = m_index.find(id);
            if (held != m_index.end() && held.value() < i) {
                m_indexStale = true;
                return;
            }
            m_index.insert(id, i);
        }
    }

    // Sorts the list by the rule; true when a record moved.
    bool sortLocked(NxListSort sort)
    {
        if (sort == NxListSort::None)
            return false;
        const IdOf idOf;
        const bool ascending = sort == NxListSort::IdAscending;
        const auto before = [&idOf, ascending](const Record &a, const Record &b) {
            return ascending ? idOf(a) < idOf(b) : idOf(a) > idOf(b);
        };
        // Records are large; the common cases move none or one of them. A list already in
        // order stays as it is; when only the last record is out of place (a change moved to
        // the end, an append) it goes where a stable sort puts it: after every record that
        // does not order after it.
        if (std::is_sorted(m_list.begin(), m_list.end(), before))
            return false;
        const int last = m_list.size() - 1;
        if (std::is_sorted(m_list.begin(), m_list.begin() + last, before)) {
            const auto at = std::upper_bound(m_list.begin(), m_list.begin() + last, m_list.at(last), before);
            m_list.move(last, int(at - m_list.begin()));
            return true;
        }
        std::stable_sort(m_list.begin(), m_list.end(), before);
        return true;
    }

    const NxListRules m_rules;
    bool m_hasList;
    QList<Record> m_list;
    // Position of the first record of each id, for lists not kept in id order; guarded by
    // `mutex` like the list, and built again when stale (after a full list, or after the list
    // was handed out by lockList).
    mutable QHash<int, int> m_index;
    mutable bool m_indexStale = true;
    // Expires with the cache: a batch of notices posted to the window's thread is then dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

#endif
