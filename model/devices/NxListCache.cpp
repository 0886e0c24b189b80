#include "model/devices/NxListCache.h"

#include "core/NxClock.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace NxRetry {

namespace {
// On the application's thread a pause is taken in passes of at most 10 ms with the events but
// the operator's input handled between them, as the link's own waits do: the window goes on
// painting and its timers run rather than standing still for the whole pause.
void threadSleep(int ms)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        NxClock::sleep(ms);
        return;
    }
    const int passMs = 10;
    for (int left = ms; left > 0; left -= passMs) {
        NxClock::sleep(std::min(left, passMs));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}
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
