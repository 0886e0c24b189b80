#pragma once

#include <QObject>
#include <QString>

class NxDialogChange;

// Follows the answer of a dialog's kept change whose wait ran out: the request's CSeq is
// followed until its answer comes (NxChangeAnswers), which then settles the change through
// NxDialogChange::lateAnswer. A late refusal is told once, naming what it refuses; a late success
// needs no box, the page shows it.
class NxLateChange : public QObject
{
    Q_OBJECT
public:
    NxLateChange(NxDialogChange* change, QObject* parent);

    // After a send under `cseq`: follows it when that send's wait ran out (change->unanswered()),
    // with `refusedText` for a late refusal; otherwise follows nothing.
    void follow(int cseq, const QString& refusedText);

    // "The server refused to add \"%1\" after all. OK sends it again."
    static QString refusedAddText(const QString& name);
    // "The server refused the change of \"%1\" after all. OK sends it again."
    static QString refusedChangeText(const QString& name);

    // Whether a dialog spoke for the late answer of `cseq` (told its refusal, or sent the change
    // again since); forgets it. GUI thread only.
    static bool takeTold(int cseq);

signals:
    // The followed change's late answer came and settled it: 0 made, 1 refused (told next).
    void settled(int result);

private:
    void answered(int cseq, int result);

    NxDialogChange* m_change;
    int m_cseq = -1;
    QString m_refusedText;
};
