/*
 * Keeps a per-thread chain of notice batches, linked through m_outer, so a receiver can ask how
 * much of the same push is still to come. The teller calls telling() before each notice, so the
 * counts leave out the notice being told.
 */
#include "model/devices/NxNoticeBatch.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace {
thread_local NxNoticeBatch *current = nullptr;
} // namespace

NxNoticeBatch::NxNoticeBatch(int count, int added)
    : m_outer(current)
    , m_left(count)
    , m_addedLeft(added)
{
    current = this;
}

NxNoticeBatch::~NxNoticeBatch()
{
    // Batches on one thread must end in the reverse order of their creation, or current would
    // point at a finished one.
    current = m_outer;
}

void NxNoticeBatch::telling(bool added)
{
    if (m_left > 0)
        --m_left;
    if (added && m_addedLeft > 0)
        --m_addedLeft;
}

int NxNoticeBatch::left()
{
    return current ? current->m_left : 0;
}

int NxNoticeBatch::addedLeft()
{
    return current ? current->m_addedLeft : 0;
}

void NxNoticeBatch::tellInWindowThread(std::weak_ptr<void> alive, std::function<void()> tell)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        tell();
        return;
    }
    // One posted event for the whole push, where a signal per record posted one each.
    QMetaObject::invokeMethod(
        app,
        [alive = std::move(alive), tell = std::move(tell)] {
            // Tested when the event runs, since the owner may go away while it is queued.
            if (!alive.expired())
                tell();
        },
        Qt::QueuedConnection);
}
