#include "ui/base/NxListVisit.h"

#include "model/devices/NxListCache.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxUnanswered.h"
#include "ui/base/NxTipsInfo.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

class NxVisitFilter : public QObject
{
public:
    NxVisitFilter(QWidget* page, std::function<void()> visit)
        : QObject(page)
        , m_page(page)
        , m_visit(std::move(visit))
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_page && event->type() == QEvent::Show && !event->spontaneous() && !m_queued) {
            m_queued = true;
            QTimer::singleShot(0, this, [this] {
                m_queued = false;
                if (m_page && m_page->isVisible())
                    m_visit();
            });
        }
        return false;
    }

private:
    QPointer<QWidget> m_page;
    std::function<void()> m_visit;
    bool m_queued = false;
};

} // namespace

void nxOnVisit(QWidget* page, std::function<void()> visit)
{
    if (page && visit)
        new NxVisitFilter(page, std::move(visit));
}

bool nxTellUnread(NxListAskState& state, const QString& unreadText)
{
    // Read before the notice is taken: a list that arrives in between is then told as late,
    // never as refused.
    const bool unanswered = state.listUnanswered();
    if (!state.takeUnreadNotice())
        return false;
    // An ask whose wait ran out was no refusal: its answer may still come and fill the page.
    NxModal::message(unanswered ? NxUnanswered::listText() : unreadText, 1, NxTipsInfo::tipsText());
    return true;
}

void nxVisitList(NxListAskState& state, const std::function<void()>& ask, const QString& unreadText)
{
    // A list whose last ask was not answered in time is asked again at once: the page would stay
    // empty until its next visit otherwise. Whether the ask before it was told or not, only the
    // outcome of this one is told, so the operator reads one message.
    if (!state.listUnanswered() && (nxTellUnread(state, unreadText) || !state.listUnread()))
        return;
    ask();
    nxTellUnread(state, unreadText);
}

void nxVisitReadingList(NxListAskState& state, const std::function<void()>& ask, const QString& unreadText)
{
    if (!state.listUnanswered() && nxTellUnread(state, unreadText))
        return;
    ask();
    nxTellUnread(state, unreadText);
}

NxAsideAsk::~NxAsideAsk()
{
    wait();
}

bool NxAsideAsk::running() const
{
    return m_thread != nullptr;
}

void NxAsideAsk::run(QObject* context, std::function<int()> ask, std::function<void(int)> done)
{
    if (m_thread) {
        m_next = Next{context, std::move(ask), std::move(done)};
        return;
    }
    start(context, std::move(ask), std::move(done));
}

void NxAsideAsk::start(QObject* context, std::function<int()> ask, std::function<void(int)> done)
{
    auto result = std::make_shared<int>(-1);
    QThread* thread = QThread::create([ask, result] { *result = ask(); });
    m_thread = thread;
    // Queued to the owner's thread: the ask is over there once `done` runs, and a next one may start.
    QObject::connect(thread, &QThread::finished, context, [this, thread, done, result] {
        if (m_thread == thread)
            m_thread = nullptr;
        if (done)
            done(*result);
        if (!m_thread && m_next.ask) {
            Next next = std::move(m_next);
            m_next = Next{};
            start(next.context, std::move(next.ask), std::move(next.done));
        }
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void NxAsideAsk::wait()
{
    m_next = Next{};
    if (m_thread)
        m_thread->wait();
    m_thread = nullptr;
}

void nxVisitReadingListAside(QObject* page, NxAsideAsk& aside, NxListAskState& state, std::function<int()> ask,
                             const QString& unreadText)
{
    if (!state.listUnanswered() && nxTellUnread(state, unreadText))
        return;
    aside.run(page, std::move(ask), [&state, unreadText](int) { nxTellUnread(state, unreadText); });
}
