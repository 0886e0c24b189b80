#ifndef NXLATENESSPROBE_H
#define NXLATENESSPROBE_H

#include "NxBenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace NxBench {

// Runs the event loop until the condition holds (false after the limit); unlike
// QTest::qWaitFor it never sleeps, so it adds no lateness of its own.
template <typename Condition>
bool runUntil(Condition condition, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}


// Records the gaps between the firings of a 1 ms timer beyond its interval, each with the time
// it ended, so the worst gap of a phase can be read afterwards.
class LatenessProbe
{
public:
    LatenessProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = NxBench::nowMs();
            if (m_last > 0)
                m_gaps.push_back({now, now - m_last - 1.0});
            m_last = now;
        });
    }
    void start()
    {
        m_gaps.clear();
        m_last = 0;
        m_timer.start();
    }
    // The worst gap that ended after `from` (and, for a gap that spans it, the part after it).
    double stop(double from = 0)
    {
        m_timer.stop();
        double worst = 0;
        for (const auto& gap : m_gaps) {
            if (gap.first > from)
                worst = std::max(worst, std::min(gap.second, gap.first - from));
        }
        return worst;
    }
    double worstBefore(double until) const
    {
        double worst = 0;
        for (const auto& gap : m_gaps) {
            if (gap.first <= until)
                worst = std::max(worst, gap.second);
        }
        return worst;
    }

private:
    QTimer m_timer;
    double m_last = 0;
    std::vector<std::pair<double, double>> m_gaps;
};

} // namespace NxBench

#endif
