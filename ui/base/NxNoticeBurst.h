#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

// Counts a page's cache notices of one event-loop turn. A push of thousands of records is
// thousands of queued notices handled in one turn: the first `limit` of them act at once, as a
// single notice does, and the rest are taken by one `overflow` (a refill from the cache, which
// holds them all) in the next turn, so the burst costs about one fill instead of one step per
// record.
class NxNoticeBurst
{
public:
    NxNoticeBurst(int limit, std::function<void()> overflow);

    // True when this notice acts at once; false when the turn had `limit` already, and then
    // `overflow` runs once in the next turn. `owner` carries that turn's timer. `following`
    // notices are known to come after this one in the same turn (the rest of a push told
    // together, NxNoticeBatch): when they would pass the limit, this one and they go to the
    // overflow at once, so a burst does no single steps that its overflow draws again.
    bool take(QObject* owner, int following = 0);
    // Whether an overflow waits for the next turn.
    bool overflowDue() const { return m_count > m_limit; }

private:
    const int m_limit;
    std::function<void()> m_overflow;
    int m_count = 0;
};
