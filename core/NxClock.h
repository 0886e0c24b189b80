#ifndef NXCLOCK_H
#define NXCLOCK_H

#include <QtGlobal>

#include <atomic>

// The one time source of the server link. Every timing rule (pass sleep, answer wait, login and
// heartbeat rule, silence limit, login time stamp) reads it, so tests can replace it with a
// clock they move by hand and run the 300 s rules in moments.
class NxClock
{
public:
    virtual ~NxClock();

    // Milliseconds since 1970 (UTC).
    virtual qint64 nowMs() const = 0;
    // Milliseconds of a clock that only runs forward, whatever is done to the computer's time;
    // differences of two readings are elapsed times.
    virtual qint64 monotonicMs() const;
    // Pauses the calling thread; a test clock may shorten it, but always yields.
    virtual void sleepMs(int ms) = 0;
    // Limit for a wait on the socket (receive and connect); a test clock may shorten it.
    virtual int waitLimitMs(int ms) const { return ms; }

    // The process-wide clock; the system clock unless a test installed another.
    static NxClock *instance();
    // Installs `clock` (not owned; null restores the system clock).
    static void setInstance(NxClock *clock);

    // Whole seconds since 1970, as the timing rules count them.
    static qint64 nowSeconds();
    static qint64 nowMilliseconds();
    static qint64 monotonicMilliseconds();
    static void sleep(int ms);
    static int waitLimit(int ms);

private:
    static std::atomic<NxClock *> s_instance;
};

class NxSystemClock : public NxClock
{
public:
    qint64 nowMs() const override;
    void sleepMs(int ms) override;
};

// A clock that stands still until moved; sleeps still pause for real so threads do not spin.
class NxManualClock : public NxClock
{
public:
    explicit NxManualClock(qint64 startMs = 1700000000000LL);
    qint64 nowMs() const override;
    // Moves with the clock's time: advancing it is time elapsing.
    qint64 monotonicMs() const override { return nowMs(); }
    void sleepMs(int ms) override;

    void advanceMs(qint64 ms);
    void advanceSeconds(qint64 s) { advanceMs(s * 1000); }
    void setMs(qint64 ms);

private:
    std::atomic<qint64> m_nowMs;
};

#endif // NXCLOCK_H
