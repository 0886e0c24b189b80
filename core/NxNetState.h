#ifndef NXNETSTATE_H
#define NXNETSTATE_H

#include <atomic>

class NxManageCenter;

// Timing base of the login handler: when the next login or heartbeat is due and how long the
// server has been silent. Times are whole seconds of NxClock.
class NxNetState
{
public:
    static const int SendIntervalSeconds = 20;
    static const int SilenceLimitSeconds = 300;

    explicit NxNetState(NxManageCenter *center);
    virtual ~NxNetState();

    virtual void tick() = 0;

    // Next-send time is strictly before now.
    bool isSendDue() const;
    // Now minus last-receive time exceeds the silence limit.
    bool isSilent() const;
    void setNextSend(double t) { m_nextSend.store(t); }
    void setLastReceive(double t) { m_lastReceive.store(t); }
    double nextSend() const { return m_nextSend.load(); }
    double lastReceive() const { return m_lastReceive.load(); }
    void stopCenter();
    NxManageCenter *center() const { return m_center; }

    static double now();

protected:
    NxManageCenter *m_center;

private:
    std::atomic<double> m_nextSend;
    std::atomic<double> m_lastReceive;
    int m_silenceLimit;
};

#endif // NXNETSTATE_H
