/*
 * Routes the static time calls through one replaceable clock, looked up on each call, so a swap
 * takes effect at the next reading. With none installed, they use a system clock built on first
 * use.
 */
#include "core/NxClock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

std::atomic<NxClock *> NxClock::s_instance{nullptr};

NxClock::~NxClock() = default;

qint64 NxClock::monotonicMs() const
{
    // Started by the first call; a single reading means nothing without another to compare.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

NxClock *NxClock::instance()
{
    static NxSystemClock systemClock;
    NxClock *clock = s_instance.load();
    return clock ? clock : &systemClock;
}

void NxClock::setInstance(NxClock *clock)
{
    s_instance.store(clock);
}

qint64 NxClock::nowSeconds()
{
    const qint64 ms = instance()->nowMs();
    // Rounds down before 1970 too: -1500 ms gives -2499 / 1000 = -2, where plain division gives
    // -1.
    return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}

qint64 NxClock::nowMilliseconds()
{
    return instance()->nowMs();
}

qint64 NxClock::monotonicMilliseconds()
{
    return instance()->monotonicMs();
}

void NxClock::sleep(int ms)
{
    instance()->sleepMs(ms);
}

int NxClock::waitLimit(int ms)
{
    return instance()->waitLimitMs(ms);
}

qint64 NxSystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

void NxSystemClock::sleepMs(int ms)
{
    // A negative value cast to unsigned would become a huge pause.
    QThread::msleep(static_cast<unsigned long>(ms > 0 ? ms : 0));
}

NxManualClock::NxManualClock(qint64 startMs)
    : m_nowMs(startMs)
{
}

qint64 NxManualClock::nowMs() const
{
    return m_nowMs.load();
}

void NxManualClock::sleepMs(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms > 0 ? ms : 0));
}

void NxManualClock::advanceMs(qint64 ms)
{
    m_nowMs.fetch_add(ms);
}

void NxManualClock::setMs(qint64 ms)
{
    m_nowMs.store(ms);
}
