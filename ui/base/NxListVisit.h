#pragma once

#include <QString>

#include <functional>

class NxListAskState;
class QObject;
class QThread;
class QWidget;

// Runs `visit` each time the page is shown by the console (a page switch, a dialog opening), not
// when the window system shows it again after a minimise. The visit runs from the event loop
// once the show is over, so its requests and message boxes never run inside a show event; a page
// hidden again before then is not visited.
void nxOnVisit(QWidget* page, std::function<void()> visit);

// Tells the operator, with unreadText, of a failed ask of the list not told of yet (an ask whose
// wait ran out with NxUnanswered::listText instead, since its answer may still come); true when
// it did.
bool nxTellUnread(NxListAskState& state, const QString& unreadText);

// A visit of a page that shows a list the server may refuse (its ask state, NxListAskState). A
// refusal the operator was not told of yet is told now; a list whose refusal was told, or whose
// last ask was not answered in time (told or not), is asked for again through `ask`, and a new
// failure is told. One message per failed ask, however many pages show the list.
void nxVisitList(NxListAskState& state, const std::function<void()>& ask, const QString& unreadText);

// A visit of a page that reads its list again at every visit, as no notice tells it of another
// console's changes: as nxVisitList, but a list read before is asked for again too. Only a
// refusal not told yet is told instead, and asked for again at the next visit.
void nxVisitReadingList(NxListAskState& state, const std::function<void()>& ask, const QString& unreadText);

// Runs a synchronous ask of the server (a list read) on a thread of its own, so that the window
// keeps answering, and its clicks, while the link waits; the owner hears the result on its own
// thread. One ask at a time: one asked while another runs starts when that one ended (the
// running one may have been answered before what the new one is to show), and of several
// asked meanwhile only the last. The owner's end waits for a running ask.
class NxAsideAsk
{
public:
    NxAsideAsk() = default;
    NxAsideAsk(const NxAsideAsk&) = delete;
    NxAsideAsk& operator=(const NxAsideAsk&) = delete;
    ~NxAsideAsk();

    bool running() const;
    // Starts `ask` (once the running one ended) and, once it returned, runs done(result) on the
    // thread of `context` unless `context` went first.
    void run(QObject* context, std::function<int()> ask, std::function<void(int)> done);
    // Waits for a running ask to end (its `done` runs later, from the event loop).
    void wait();

private:
    struct Next
    {
        QObject* context = nullptr;
        std::function<int()> ask;
        std::function<void(int)> done;
    };
    void start(QObject* context, std::function<int()> ask, std::function<void(int)> done);

    QThread* m_thread = nullptr;
    // The ask to start when the running one ended.
    Next m_next;
};

// A visit of a page as nxVisitReadingList, the ask run aside (NxAsideAsk): the failure is told
// when the ask ended.
void nxVisitReadingListAside(QObject* page, NxAsideAsk& aside, NxListAskState& state, std::function<int()> ask,
                             const QString& unreadText);
