#pragma once

#include "ui/base/NxFieldMerge.h"
#include "ui/base/NxRecordEdit.h"

#include <QCoreApplication>
#include <QString>

class NxCap;
class NxD62;
class NxFAlarm;
class NxMic;
class NxTerminal;
class NxTts;

// The fields the terminal dialogs edit, stated once per record kind: the dialog's OK sends the
// server's current record with the operator's changes on it (a field the dialog does not edit
// reads the same at opening and at OK and so keeps the server's value).
class NxTermMerge
{
    Q_DECLARE_TR_FUNCTIONS(NxTermMerge)

public:
    // The field tables of an edit. `prefix` names the record in the question where one dialog
    // edits several ("Hall 2: ").
    static void fields(NxRecordEdit<NxTerminal>& edit, const QString& prefix = QString());
    static void fields(NxRecordEdit<NxCap>& edit, const QString& prefix = QString());
    static void fields(NxRecordEdit<NxTts>& edit, const QString& prefix = QString());
    static void fields(NxRecordEdit<NxFAlarm>& edit, const QString& prefix = QString());

    // The microphone dialogs' merge (NxFieldMerge).
    static void fields(NxFieldMerge& merge, const NxMic& base, const NxMic& mine, NxMic& current,
                       const QString& prefix = QString());
    static void fields(NxFieldMerge& merge, const NxD62& base, const NxD62& mine, NxD62& current,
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
    // A fire-alarm trigger type as the dialog's boxes name it.
    static QString triggerTypeText(int type);
};
