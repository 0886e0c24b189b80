#ifndef NXCHANGEANSWERS_H
#define NXCHANGEANSWERS_H

#include <QObject>

// The answers to change requests (an add, a change) by CSeq, for the screen that kept a change
// whose wait ran out: its answer, when it comes late, settles whether the change was made. The
// managers report every answer of the codes they route here from the receive thread; a screen
// connects queued and looks only at the CSeq it sent.
class NxChangeAnswers : public QObject
{
    Q_OBJECT
public:
    static NxChangeAnswers *instance();

    // Receive thread: the answer to `cseq`; ok for "200 OK".
    void report(int cseq, bool ok) { emit answered(cseq, ok ? 0 : 1); }

signals:
    // `result` 0 done, 1 refused by the server.
    void answered(int cseq, int result);

private:
    NxChangeAnswers() = default;
};

#endif
