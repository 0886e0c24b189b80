#pragma once

#include "model/devices/NxMicKindCache.h"

#include <QObject>

#include <vector>

class NxManageCenter;

// Process-wide cache of the call microphones: the list in reply order (changed
// records in place, new ones appended) and the key assignments of the
// microphone asked for last. Signals reach the pages queued when the change
// came from the server.
//
// Lock rule: as NxMicKindCache; the list of every key row has its own mutex
// too, and no operation holds two of them.
class NxD52ListMgr : public QObject, public NxMicKindCache
{
    Q_OBJECT
public:
    // Created on first use (GUI thread): registers the result callback and
    // asks for the list, again at once while the link is busy.
    static NxD52ListMgr *instance();
    int requestList() override;

    QList<NxMic> getD52List() const { return listCopy(); }
    bool getD52(int id, NxMic &out) const { return getRecord(id, out); }

    // Sends the name and volumes; on result 0 the cache takes the record.
    // 0 done, -1 any failure (nothing changed). `cseq`, when given, takes the
    // request's CSeq, under which NxChangeAnswers reports its answer.
    int modD52(const NxMic &mic, int *cseq = nullptr);
    // Removes the microphone on the server; on result 0 also from the cache.
    // 0 done, -1 any failure.
    int delD52(const NxMic &mic);

    // Asks for the key assignments of one microphone. The rows are emptied
    // first; 0 only when a readable answer replaced them, else -1.
    int requestD52BtnCallList(const NxMic *mic);
    int requestD52BtnCallList(const NxMic &mic) { return requestD52BtnCallList(&mic); }
    QList<NxMicBtnCall> getD52BtnCallList() const { return btnCallList.copy(); }
    // Sends the dialog's four rows (blue key, left alarm, right alarm, backup);
    // any other row count is refused with -1. The request result (3: no answer in time, the
    // server may have stored them).
    int modD52BtnCall(const std::vector<NxMicBtnCall> &rows);

    // Result callback of the manager (receive thread); always 0.
    static int onD52Result(unsigned int code, void *record);

    // The steps of the result handling. setD52List replaces the list (-1 for
    // null, nothing changed); updateD52 replaces the record of that id in place
    // or appends it (0); removeD52 removes it (-1 when absent, no signal then).
    int setD52List(const std::vector<NxMic> *list) { return setMicList(list); }
    int updateD52(const NxMic &mic) { return updateMic(mic); }
    int removeD52(int id) { return removeMic(id); }
    // Replace the key rows of the microphone asked for last, and the list of
    // every key row; -1 for null.
    int setD52BtnCallList(const std::vector<NxMicBtnCall> *rows) { return setBtnCalls(rows); }
    int onD52BtnCallList(const std::vector<NxMicBtnCall> *rows);

signals:
    void gotD52List();
    void d52Changed(int id);
    void d52Deleted(int id);
    // Declared for the pages; nothing emits them.
    void gotD52BtnCallList();
    void d52BtnCallChanged(int id);
    void d52BtnCallDeleted(int id);
    void buildD52PlayTaskCommit(bool b);

protected:
    void notifyList() override { emit gotD52List(); }
    void notifyChanged(int id) override { emit d52Changed(id); }
    void notifyDeleted(int id) override { emit d52Deleted(id); }

private:
    explicit NxD52ListMgr(NxManageCenter *centre) : NxMicKindCache(centre) {}

    // Every key assignment (result code 234); no request produces it.
    NxAnswerList<NxMicBtnCall> allBtnCallList;
};
