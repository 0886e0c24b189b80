/*
 * Checks operator text for separators; refuse() shows the message itself, so a caller only has to
 * stop when it returns true.
 */
#include "ui/base/NxJoinedText.h"

#include "ui/base/NxModal.h"

bool NxJoinedText::holdsSeparator(const QString& text)
{
    return text.contains(QLatin1String("#$%")) || text.contains(QLatin1String("!!!"));
}

QString NxJoinedText::refusalText()
{
    return tr("The name must not contain \"#$%\", \"!!!\" or \"@#$%\"!");
}

bool NxJoinedText::refuse(const QString& text)
{
    if (!holdsSeparator(text))
        return false;
    NxModal::message(refusalText());
    return true;
}
