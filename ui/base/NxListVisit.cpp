#include "ui/base/NxListVisit.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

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
