#pragma once

#include <QObject>
#include <QString>

class NxDeletedWatch;

// The part of an edit (NxRecordEdit) that does not depend on the record's type: the texts every
// edit shows, the question put for a field both changed, and the late answer of a send whose
// wait ran out.
//
// The rules every edit follows, in one place (docs/edits.md says each in full):
// - The operator's change is what a widget shows now against what it showed at opening (or at
//   the last send that was answered): a field the widget could not show or read keeps the
//   server's text.
// - OK sends the operator's changes on the record as the server holds it when sent; a field
//   both changed, to different values, is asked, with the values as the dialog shows them. The
//   question runs an event loop: the record is taken again when it is answered (read again where
//   no notice keeps it current), and a field that changed again is asked again.
// - Unordered member lists merge member by member; a member the widgets did not show is never
//   removed, and each member is sent once.
// - After an answered send, the record this edit holds is what it sent.
// - A read again that fails asks the operator before anything is sent. A record the server
//   deleted (its removal notice, or a list read again without it) is told and nothing is sent.
// - A send whose wait ran out is no refusal: it is told as such and the page is read again. Its
//   late answer decides: a success makes the sent record the base, a refusal is told naming what
//   was sent and the next OK sends again. Before it, a change the server shows made (every field
//   the operator changed, in the server's form) is not sent again; an add whose record the one
//   finder does not find is sent a second time only when the operator confirms it.
class NxEdit : public QObject
{
    Q_OBJECT
public:
    // What an OK came to.
    enum Outcome {
        // Sent and done, or nothing to send: the dialog closes.
        Done,
        // Refused, unanswered, or a question cancelled: the dialog stays open with what was
        // typed, and a further OK tries again.
        Kept,
        // The record was deleted on the server: told, nothing sent; the dialog closes.
        Gone,
    };

    // How a take of the server's record came out.
    enum Read {
        // The server holds the record; the copy is the one it holds.
        Holds,
        // The server does not hold it (a removal notice, or a list read again without it).
        Deleted,
        // It could not be read (refused, late, or an answer that is no list of such records):
        // the copy is what the console holds.
        Unread,
    };

    explicit NxEdit(QObject* parent = nullptr);
    ~NxEdit() override;

    // The deleted watch of the record, or none; its removal tells the edit that the record went.
    void setWatch(NxDeletedWatch* watch) { m_watch = watch; }
    NxDeletedWatch* watch() const { return m_watch; }

    // Whether a send's wait ran out and its late answer has not come.
    bool unanswered() const { return m_pending; }
    // Whether an OK or action told that the record was deleted on the server (nothing sent):
    // a dialog that holds the record's part (an interface's channel) closes the whole.
    bool toldDeleted() const { return m_toldDeleted; }
    // Follows the late answers the managers report by CSeq (NxChangeAnswers) for the
    // unanswered send. Off by default: a caller whose manager tells late answers otherwise calls
    // lateAnswer itself.
    void followAnswers();
    // The late answer of `cseq`: 0 made, anything else refused. Answers of other sends are
    // ignored; -1 stands for whichever send is unanswered.
    void lateAnswer(int cseq, int result);

    // "%1 was changed on the server meanwhile to \"%2\". Replace it with \"%3\"?"
    static QString conflictText(const QString& label, const QString& theirs, const QString& mine);
    // The question before a send over a record that could not be read again.
    static QString unreadText();
    // "This record was deleted on the server meanwhile. Nothing was sent for it."
    static QString deletedText();
    // "The server refused to add \"%1\" after all. OK sends it again."
    static QString refusedAddText(const QString& name);
    // "The server refused the change of \"%1\" after all. OK sends it again."
    static QString refusedChangeText(const QString& name);
    // What the question before a second add knows of a record of the add's name.
    enum Stands {
        NoneStands,
        // One stands holding every field sent (it stood before the send: another console's).
        StandsAsSent,
        StandsOther,
        // One stands; its fields were not compared.
        MayBeMade,
    };
    // The question before a second add while the first one's answer has not come.
    static QString addAgainText(const QString& name, bool nameStands);
    static QString addAgainText(const QString& name, Stands stands);
    // "The server added \"%1\", but this console does not find the record it made, so nothing
    // further was sent."
    static QString madeUnfoundText(const QString& name);
    static QString yesText();
    static QString noText();

    // Whether a dialog spoke for the late answer of `cseq` (told its refusal, or sent again
    // since); forgets it. A page that hears of such an answer tells nothing. GUI thread only.
    static bool takeTold(int cseq);

signals:
    // The unanswered send's late answer came and settled it: 0 made, 1 refused (told).
    void settled(int result);

protected:
    // The record kind's side of a late answer.
    virtual void lateMade() = 0;
    virtual void lateRefused() {}
    virtual QString pendingName() const = 0;
    virtual bool pendingAdd() const = 0;

    // After a send under `cseq` whose wait ran out.
    void pend(int cseq);
    // The unanswered send is over: answered late, settled by what the server shows, or
    // superseded by a newer send.
    void unpend();
    // Asks one field both changed; true for OK.
    static bool ask(const QString& label, const QString& theirs, const QString& mine);
    bool watchedDeleted() const;
    void noteToldDeleted() { m_toldDeleted = true; }

private:
    NxDeletedWatch* m_watch = nullptr;
    bool m_pending = false;
    int m_cseq = -1;
    bool m_following = false;
    bool m_toldDeleted = false;
};
