#ifndef NXPLAYTERMLISTMGR_H
#define NXPLAYTERMLISTMGR_H

#include "model/devices/NxListCache.h"
#include "model/devices/NxTerminal.h"

#include <QObject>

#include <mutex>
#include <string>

class NxManageCenter;

// Process-wide cache of the play terminals and IP amplifiers, always sorted by
// id ascending. It has no list until the first list answer; pushes before it
// are dropped. Changes are applied only when their request returned 0.
class NxPlayTermListMgr : public QObject, public NxListCache<NxTerminal>
{
    Q_OBJECT
public:
    // Created on first use, with no list; creating it sends nothing.
    static NxPlayTermListMgr *instance();

    // Registers the result callback, then asks for the list (10 ms pause, again while busy); the
    // last result, recorded for listUnread.
    int requestPlayTermList();
    // The list with the mutex held, or null (not locked) while there is none; the caller unlocks().
    QList<NxTerminal> *lockPlayTermList() { return lockList(); }
    bool getPlayTerm(int id, NxTerminal &out) const { return getRecord(id, out); }
    NxTerminal *findPlayTerm(int id) const { return findRecord(id); }

    // The change operations: 100 ms pause after each try, again while busy;
    // they return the last result.
    int delPlayTerm(const NxTerminal &terminal);
    int setAmpPower(NxManageCenter *centre, int id, const char *text, int power);
    // `cseq`, when given, takes the CSeq of the request last sent, under which NxChangeAnswers
    // reports its answer.
    int setPlayTermVolume(const NxTerminal &terminal, int *cseq = nullptr);
    int speakerCheck(NxManageCenter *centre, const NxTerminal *terminal);
    int setAmpConfig(NxManageCenter *centre, const NxTerminal *terminal);
    int modPlayTerm(NxManageCenter *centre, const NxTerminal *terminal);

    // Replaces the held terminal of that id and re-sorts; -1 without a list or record or when absent.
    int updatePlayTerm(const NxTerminal *terminal);
    int setLocalPower(int id, bool power);

    // The text of the last refused removal of any terminal kind.
    std::string lastErrorText() const;
    // The id of the terminal of the last refused removal, 0 when not known.
    int lastErrorId() const;

    // The receive-thread side: 3 list, 10 pushed terminal, 400 the terminals of one push (a
    // std::vector), 7 refused removal, 6 refused change.
    static int onPlayTermResult(unsigned int code, void *record);
    // A DELETE notice for a play terminal.
    static void onPlayTermRemoved(int id);

signals:
    void gotPlayTermList();
    void playTermChanged(int id);
    void delTermError();
    void playTermDeleted(int id);
    // The server refused a volume, name or power change of the terminal (also one whose wait
    // ran out before).
    void changeRefused(int id);

protected:
    void notifyList() override { emit gotPlayTermList(); }
    void notifyChanged(int id) override { emit playTermChanged(id); }
    void notifyDeleted(int id) override { emit playTermDeleted(id); }
    // A pushed terminal with a new id is announced as a new list (the order changed). The new
    // terminals of one push come one after the other on the receive thread: the first is
    // announced at once, and those that come before the receivers had that notice share one
    // more after it, so a push of thousands of new terminals is a notice or two, not thousands.
    void notifyAppended(int) override;

private:
    NxPlayTermListMgr();
    static NxManageCenter *centre();
    // On the GUI thread, after the receivers had the last new-terminal notice: announces the
    // new terminals that came since, or ends the sharing.
    void endAppendNotice();

    std::string m_lastError; // guarded by mutex
    int m_lastErrorId = 0;   // guarded by mutex
    // A new-terminal notice is out and its end is posted; new terminals came after it.
    std::mutex m_appendLock;
    bool m_appendAnnounced = false; // guarded by m_appendLock
    bool m_appendedSince = false;   // guarded by m_appendLock
};

#endif
