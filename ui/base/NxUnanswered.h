#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

// A change request whose answer did not come within its wait (request result 3, or the file
// service's time-out) is no refusal: the server may have made the change, and its answer may
// still come. The screens tell it with a text of its own, read again what they show, and never
// send the same change again unasked.
class NxUnanswered
{
    Q_DECLARE_TR_FUNCTIONS(NxUnanswered)

public:
    // Request result of a wait that ran out.
    enum { NoAnswer = 3 };

    // "No answer came in time. The change may have been made: the page shows what the server
    // holds now."
    static QString changeText();
    // "No answer came in time. The list is shown as soon as it comes."
    static QString listText();

    // Shows changeText in a Tips box.
    static void tellChange();
    // "No answer came in time. The change may have been made."
    static QString unknownText();
    // Shows unknownText in a Tips box.
    static void tellUnknown();

    // The usual telling of a change request's result: nothing for 0; for NoAnswer changeText,
    // then reread() (when given) so that the page shows what the server holds; any other
    // result refusedText. Returns the result unchanged.
    static int tell(int result, const QString& refusedText, const std::function<void()>& reread = {});
};

// One change that a dialog sends from its OK, which stays open after a failure. After a send
// whose wait ran out, the next OK first asks `settled` whether what was read again since shows
// the change made (an added record that now stands, a new name that stands where the old one is
// gone); then the change counts as done and nothing is sent again.
class NxDialogChange
{
public:
    // The request result: 0 when done, also when an unanswered earlier send proved settled;
    // otherwise what send() returned.
    int run(const std::function<int()>& send, const std::function<bool()>& settled);

    // Whether the last send's wait ran out.
    bool unanswered() const { return m_unanswered; }
    // For a send whose result comes later, by a signal (the file client answers on its worker):
    // records that result as run() records what send() returns.
    void answered(int result) { m_unanswered = result == NxUnanswered::NoAnswer; }

    // The answer of the unanswered send came after all. It decides: a success means the change
    // was made (the next OK still asks `settled`, as the operator may have typed more since); a
    // refusal means it was not, so the next OK sends it whatever stands on the server (another
    // console's record of the same name is not the operator's). No-op when no send is unanswered.
    void lateAnswer(int result)
    {
        if (m_unanswered && result != 0)
            m_unanswered = false;
    }

private:
    bool m_unanswered = false;
};
