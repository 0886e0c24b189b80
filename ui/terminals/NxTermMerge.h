#pragma once

#include "ui/base/NxFieldMerge.h"

#include <QCoreApplication>
#include <QString>

class NxCap;
class NxD62;
class NxFAlarm;
class NxMic;
class NxTerminal;
class NxTts;

// The fields the terminal dialogs edit, stated once per record kind for NxFieldMerge: a dialog's
// OK sends the server's current record with the operator's changes on it (a field the dialog
// does not edit is equal in base and mine and so keeps the server's value).
class NxTermMerge
{
    Q_DECLARE_TR_FUNCTIONS(NxTermMerge)

public:
    // `prefix` names the record in the question where one dialog edits several ("Hall 2: ").
    static void fields(NxFieldMerge& merge, const NxTerminal& base, const NxTerminal& mine, NxTerminal& current,
                       const QString& prefix = QString());
    static void fields(NxFieldMerge& merge, const NxMic& base, const NxMic& mine, NxMic& current,
                       const QString& prefix = QString());
    static void fields(NxFieldMerge& merge, const NxCap& base, const NxCap& mine, NxCap& current,
                       const QString& prefix = QString());
    static void fields(NxFieldMerge& merge, const NxTts& base, const NxTts& mine, NxTts& current,
                       const QString& prefix = QString());
    static void fields(NxFieldMerge& merge, const NxD62& base, const NxD62& mine, NxD62& current,
                       const QString& prefix = QString());
    static void fields(NxFieldMerge& merge, const NxFAlarm& base, const NxFAlarm& mine, NxFAlarm& current,
                       const QString& prefix = QString());

    // `current` (the server's record now) receives the operator's changes from base to mine; a
    // field both changed is asked. False when the operator cancelled a question: nothing is to be
    // sent, and the dialog keeps what was typed.
    template <typename Record>
    static bool onto(const Record& base, const Record& mine, Record& current)
    {
        NxFieldMerge merge;
        fields(merge, base, mine, current);
        return merge.resolve();
    }

    static QString nameLabel();
    static QString tcpLabel();
};
