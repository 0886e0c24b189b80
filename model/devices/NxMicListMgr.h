#ifndef NXMICLISTMGR_H
#define NXMICLISTMGR_H

#include "core/NxRequestParam.h"
#include "model/devices/NxAnswerList.h"
#include "model/devices/NxBookItem.h"
#include "model/devices/NxListCache.h"
#include "model/devices/NxMic.h"

#include <QList>
#include <QObject>

class NxManageCenter;

// Process-wide cache of the server microphones, the books of the microphone last asked for and
// the two candidate lists. Lock rule: `mutex` of the list-cache part guards the microphone list;
// each book and candidate list is an answer list with its own mutex.
class NxMicListMgr : public QObject, public NxListCache<NxMic>
{
    Q_OBJECT
public:
    static NxMicListMgr *instance();

    // 262, retried every 10 ms while busy; registers the result callback first.
    int requestMicList();
    // One sub-list (266, 267, 269, 270, 272, 274, 276) of microphone param.id, retried every
    // 10 ms while busy. The matching list is emptied first; a done request whose answer could
    // not be read returns -1, so no other microphone's rows are ever taken for this one's.
    int requestMicSubList(NxRequestParam &param);
    // The single-record query (263) unless the cached record is marked detailed.
    int requestMicDetail(NxManageCenter *centre, int id);

    // The microphone list with the mutex held; the caller reads it and then calls unlock().
    QList<NxMic> *lockMicList();
    // The all-play-terminal list with its own mutex held; release with unlockAllPlayTermList().
    QList<NxMic> *lockAllPlayTermList();
    void unlockAllPlayTermList();

    QList<NxBookItem> getCallBook() const;
    QList<NxBookItem> getTransferBook() const;
    QList<NxBookItem> getMonitorBook() const;
    QList<NxBookItem> getSoundSourceBook() const;
    QList<NxBookItem> getBroadBook() const;
    QList<NxMic> getAllCallMicList() const;
    QList<NxMic> getAllPlayTermList() const;

    bool getMic(int id, NxMic &out) const;
    // A new copy the caller deletes, or null.
    NxMic *findMic(int id) const;

    // 264, 100 ms pause, repeated while busy; the cache takes `mic` only on 0. `cseq`, when
    // given, takes the CSeq of the request last sent, under which NxChangeAnswers reports its
    // answer.
    int modMic(NxMic &mic, int *cseq = nullptr);
    // One book commit (268, 271, 273, 275, 277), sent once, then a 100 ms pause.
    int modMicBook(NxRequestParam &param);
    // Removal (code 7), 100 ms pause, repeated while busy; on 0 the record leaves without a signal.
    int delMic(const NxMic &mic);

    // Moves the microphone to the end with the new values; emits micChanged(id).
    int updateMic(const NxMic &mic);
    // -1 when absent.
    int removeMic(int id);

    // Receive-thread callback of the manager.
    static int onMicResult(unsigned int code, void *record);

signals:
    void gotMicList();
    // A book or candidate list of request code `code` arrived (also one answered after its
    // request's wait ran out).
    void gotSubList(int code);
    void micChanged(int id);
    void micDeleted(int id);

protected:
    void notifyList() override { emit gotMicList(); }
    void notifyChanged(int id) override { emit micChanged(id); }
    void notifyDeleted(int id) override { emit micDeleted(id); }

private:
    NxMicListMgr();
    void takeCentre();
    // The list a sub-list code fills (books and candidates), or null.
    NxAnswerList<NxBookItem> *bookOf(int code);
    NxAnswerList<NxMic> *candidatesOf(int code);

    NxManageCenter *center = nullptr;
    NxAnswerList<NxBookItem> callBook;
    NxAnswerList<NxBookItem> transferBook;
    NxAnswerList<NxBookItem> monitorBook;
    NxAnswerList<NxBookItem> soundSourceBook;
    NxAnswerList<NxBookItem> broadBook;
    NxAnswerList<NxMic> allCallMicList;
    NxAnswerList<NxMic> allPlayTermList;
};

#endif // NXMICLISTMGR_H
