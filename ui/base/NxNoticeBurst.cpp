/*
 * Counts notices against the limit and settles the excess in one zero-timer callback.
 */
#include "ui/base/NxNoticeBurst.h"

#include <QTimer>

#include <utility>

NxNoticeBurst::NxNoticeBurst(int limit, std::function<void()> overflow)
    : m_limit(limit)
    , m_overflow(std::move(overflow))
{
}

bool NxNoticeBurst::take(QObject* owner, int following)
{
    if (m_count == 0 && owner) {
        // A zero timer runs after the notices queued in this turn.
        QTimer::singleShot(0, owner, [this] {
            const bool over = overflowDue();
            m_count = 0;
            if (over && m_overflow)
                m_overflow();
        });
    }
    if (!owner)
        return true;
    ++m_count;
    // With limit 10 and 20 following, the first notice makes m_count 1; 20 > 9 then sets it to 11,
    // so take returns false.
    if (m_count <= m_limit && following > m_limit - m_count)
        m_count = m_limit + 1;
    return m_count <= m_limit;
}
