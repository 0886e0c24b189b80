#ifndef NXLATEREQUESTS_H
#define NXLATEREQUESTS_H

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

// What a manager's change requests were about, keyed by CSeq, for the answer that may come
// after the request's wait ran out. The builder puts an entry; the answer handler answers it
// (NxBaseMgr::answeredCSeq()); the sender settles it with the request's result once the request
// returned. Whichever of the answer and the settling comes second ends the entry, so an answer
// is late exactly when its request was settled with "no answer" (3) first, and an answer that
// came between the end of the wait and the settling is handed to the settling instead. The
// oldest entries leave beyond `limit`, so requests the server never answers do not grow the list
// without end.
//
// Lock rule: the list has its own mutex, taken only inside these calls (builders and settling run
// on the sender's thread, answers on the receive thread).
template <typename Context>
class NxLateRequests
{
public:
    enum { NoAnswer = 3 };

    explicit NxLateRequests(std::size_t limit = 256)
        : m_limit(limit)
    {
    }

    void put(int cseq, Context context)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->cseq == cseq) {
                m_entries.erase(it);
                break;
            }
        }
        m_entries.push_back(Entry{cseq, std::move(context), false, false, false});
        while (m_entries.size() > m_limit)
            m_entries.pop_front();
    }

    // The answer side: the context of `cseq` into `out`, false when there is none. `late` tells
    // whether its request was already settled with "no answer" (the entry then ends here);
    // otherwise the entry stays, answered with `ok`, for the settling.
    bool answer(int cseq, bool ok, Context &out, bool &late)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->cseq != cseq || it->answered)
                continue;
            late = it->givenUp;
            if (late) {
                out = std::move(it->context);
                m_entries.erase(it);
            } else {
                out = it->context;
                it->answered = true;
                it->ok = ok;
            }
            return true;
        }
        return false;
    }

    // The sender side, with the request's result. The entry ends, unless the result is "no
    // answer" and no answer came yet: then it waits, given up, for the late answer. True, with
    // the context and the answer's `ok`, when the result is "no answer" but the answer had come
    // meanwhile: a late answer to tell now.
    bool settle(int cseq, int result, Context &out, bool &ok)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->cseq != cseq)
                continue;
            if (result == NoAnswer && !it->answered) {
                it->givenUp = true;
                return false;
            }
            const bool lateAnswer = result == NoAnswer;
            if (lateAnswer) {
                out = std::move(it->context);
                ok = it->ok;
            }
            m_entries.erase(it);
            return lateAnswer;
        }
        return false;
    }

    // Runs `change` on the newest context still awaiting its answer that `match` accepts; false
    // when none does.
    bool updateNewest(const std::function<bool(const Context &)> &match, const std::function<void(Context &)> &change)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if (!it->answered && match(it->context)) {
                change(it->context);
                return true;
            }
        }
        return false;
    }

private:
    struct Entry
    {
        int cseq;
        Context context;
        bool answered; // its answer came before the settling
        bool ok;       // that answer's outcome
        bool givenUp;  // settled with "no answer" before its answer came
    };

    mutable std::mutex m_mutex;
    std::size_t m_limit;
    std::deque<Entry> m_entries; // oldest first
};

#endif // NXLATEREQUESTS_H
