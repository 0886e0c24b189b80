#include "model/devices/NxListCache.h"

#include <QThread>

#include <atomic>

namespace NxRetry {

namespace {
void threadSleep(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }
std::atomic<Sleeper> currentSleeper{&threadSleep};
} // namespace

void setSleeper(Sleeper sleeper)
{
    currentSleeper = sleeper ? sleeper : &threadSleep;
}

void pause(int ms)
{
    currentSleeper.load()(ms);
}

} // namespace NxRetry
