/*
 * Tells the operator how a request ended, keeping an unanswered one apart from a refused one,
 * since a change without an answer may still have been made.
 */
#include "ui/base/NxUnanswered.h"

#include "ui/base/NxModal.h"

QString NxUnanswered::changeText()
{
    return tr("No answer came in time. The change may have been made: the page shows what the server holds now.");
}

QString NxUnanswered::listText()
{
    return tr("No answer came in time. The list is shown as soon as it comes.");
}

void NxUnanswered::tellChange()
{
    NxModal::message(changeText());
}

QString NxUnanswered::unknownText()
{
    return tr("No answer came in time. The change may have been made.");
}

void NxUnanswered::tellUnknown()
{
    NxModal::message(unknownText());
}

int NxUnanswered::tell(int result, const QString& refusedText, const std::function<void()>& reread)
{
    if (result == 0)
        return result;
    if (result == NoAnswer) {
        tellChange();
        // Calling an empty std::function throws, so a caller with nothing to reread may pass an
        // empty one.
        if (reread)
            reread();
        return result;
    }
    NxModal::message(refusedText);
    return result;
}
