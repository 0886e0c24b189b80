#ifndef NXLISTCACHE_H
#define NXLISTCACHE_H

#include "core/NxLog.h"
#include "model/devices/NxRowTally.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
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

    // The list with the mutex held; null, without locking, while there is none.
    QList<Record> *lockList()
    {
        mutex.lock();
        if (!m_hasList) {
            mutex.unlock();
            return nullptr;
        }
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
        return 0;
    }

    // Appends a copy; -1 without a list.
    int addRecord(const Record &record)
    {
        QMutexLocker lock(&mutex);
        if (!m_hasList)
            return -1;
        m_list.append(record);
        sortLocked(m_rules.changeSort);
        return 0;
    }

    // Replaces the record of the same id; -1 without a list or when absent.
    int updateRecord(const Record &record)
    {
        QMutexLocker lock(&mutex);
        const int at = indexOfLocked(IdOf()(record));
        if (at < 0)
            return -1;
        if (m_rules.changePlace == NxChangePlace::InPlace) {
            m_list[at] = record;
        } else {
            m_list.removeAt(at);
            m_list.append(record);
        }
        sortLocked(m_rules.changeSort);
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

    // The usual reactions to the server: a full list, a pushed record, a removal.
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

    int indexOfLocked(int id) const
    {
        if (!m_hasList)
            return -1;
        for (int i = 0; i < m_list.size(); ++i) {
            if (IdOf()(m_list.at(i)) == id)
                return i;
        }
        return -1;
    }

private:
    void sortLocked(NxListSort sort)
    {
        if (sort == NxListSort::None)
            return;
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
            return;
        const int last = m_list.size() - 1;
        if (std::is_sorted(m_list.begin(), m_list.begin() + last, before)) {
            const auto at = std::upper_bound(m_list.begin(), m_list.begin() + last, m_list.at(last), before);
            m_list.move(last, int(at - m_list.begin()));
            return;
        }
        std::stable_sort(m_list.begin(), m_list.end(), before);
    }

    const NxListRules m_rules;
    bool m_hasList;
    QList<Record> m_list;
};

#endif
