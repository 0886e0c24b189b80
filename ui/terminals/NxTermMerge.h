#pragma once

#include "ui/base/NxRecordEdit.h"

#include <QCoreApplication>
#include <QString>

class NxCap;
class NxFAlarm;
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

    static QString nameLabel();
    static QString tcpLabel();
    // A fire-alarm trigger type as the dialog's boxes name it.
    static QString triggerTypeText(int type);
};
