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
