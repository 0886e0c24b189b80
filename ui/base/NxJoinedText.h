#pragma once

#include <QCoreApplication>
#include <QString>

// Operator texts that the console joins with "!!!", "#$%" or "@#$%" into one field the server
// stores: the names and seconds of a task's execution times, the media paths of a file task's
// content, the names and tasks of a fire-alarm interface's channels. A text holding one of
// them would be cut at the wrong place when the server's field is read back, so such a text is
// refused before anything is sent.
class NxJoinedText
{
    Q_DECLARE_TR_FUNCTIONS(NxJoinedText)

public:
    // True when the text holds "#$%" or "!!!" ("@#$%" holds "#$%").
    static bool holdsSeparator(const QString& text);

    // The refusal the operator reads.
    static QString refusalText();

    // True, after showing refusalText, when the text holds a separator.
    static bool refuse(const QString& text);
};
