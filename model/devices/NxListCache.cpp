#include "model/devices/NxListCache.h"

#include "core/NxClock.h"

#include <atomic>

namespace NxRetry {

namespace {
void threadSleep(int ms) { NxClock::sleep(ms); }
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
