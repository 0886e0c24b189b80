#ifndef NXREQUESTCONTEXTS_H
#define NXREQUESTCONTEXTS_H

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

// What a manager's requests were about, keyed by the request's CSeq: the builder puts it, the
// answer (onResponse/onFailure, with NxBaseMgr::answeredCSeq()) takes it back. An answer may come
// after its wait ran out and after later requests of the same code were built, so a manager never
// reads such context from a single member. An entry leaves when its answer takes it; the oldest
// leave beyond `limit`, so requests the server never answers do not grow the list without end.
//
// Lock rule: the list has its own mutex, taken only inside these calls (builders run on the
// caller's thread, answers on the receive thread).
template <typename Context>
class NxRequestContexts
{
public:
    explicit NxRequestContexts(std::size_t limit = 64)
        : m_limit(limit)
    {
    }

    void put(int cseq, Context context)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->first == cseq) {
                m_entries.erase(it);
                break;
            }
        }
        m_entries.emplace_back(cseq, std::move(context));
        while (m_entries.size() > m_limit)
            m_entries.pop_front();
    }

    // Moves the context of `cseq` into `out` and forgets it; false when there is none.
    bool take(int cseq, Context &out)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->first == cseq) {
                out = std::move(it->second);
                m_entries.erase(it);
                return true;
            }
        }
        return false;
    }

    // Runs `change` on the newest context that `match` accepts; false when none does.
    bool updateNewest(const std::function<bool(const Context &)> &match,
                      const std::function<void(Context &)> &change)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if (match(it->second)) {
                change(it->second);
                return true;
            }
        }
        return false;
    }

    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries.size();
    }

private:
    mutable std::mutex m_mutex;
    std::size_t m_limit;
    std::deque<std::pair<int, Context>> m_entries; // oldest first
};

// The newest request built for each of a manager's change slots (the parameter change, the
// password): an answer to an older request of the same slot that comes after its wait ran out is
// superseded, so a screen that sent the change again does not take it for the newer one's.
// (List answers that a newer ask superseded are dropped for every manager by the centre.)
class NxNewestRequests
{
public:
    void note(int slot, int cseq)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int &newest = m_newest[slot];
        if (cseq > newest)
            newest = cseq;
    }

    // True when a request newer than `cseq` was built for `slot`; false for an answer dispatched
    // outside any request (cseq -1).
    bool superseded(int slot, int cseq) const
    {
        if (cseq < 0)
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_newest.find(slot);
        return it != m_newest.end() && cseq < it->second;
    }

private:
    mutable std::mutex m_mutex;
    std::map<int, int> m_newest;
};

#endif // NXREQUESTCONTEXTS_H
