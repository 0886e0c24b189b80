/*
 * Judges send and silence timing by comparing atomically stored times with the current second.
 */
#include "core/NxNetState.h"

#include "core/NxClock.h"
#include "core/NxManageCenter.h"

NxNetState::NxNetState(NxManageCenter *center)
    : m_center(center)
    , m_nextSend(now())
    , m_lastReceive(now())
    , m_silenceLimit(SilenceLimitSeconds)
{
}

NxNetState::~NxNetState() = default;

double NxNetState::now()
{
    return static_cast<double>(NxClock::nowSeconds());
}

bool NxNetState::isSendDue() const
{
    // Strict comparison: a next send of 100 is due from 101, so a new object is not due at once.
    return m_nextSend.load() < now();
}

bool NxNetState::isSilent() const
{
    return now() - m_lastReceive.load() > m_silenceLimit;
}

void NxNetState::stopCenter()
{
    if (m_center)
        m_center->stop();
}
