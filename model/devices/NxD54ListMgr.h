#pragma once

#include "model/devices/NxMicKindCache.h"

#include <QObject>

#include <vector>

class NxManageCenter;

// Process-wide cache of the LED microphones: the list in reply order (changed
// records in place, new ones appended) and the key assignment of the
// microphone asked for last.
//
// Lock rule: as NxMicKindCache.
class NxD54ListMgr : public QObject, public NxMicKindCache
{
    Q_OBJECT
public:
    // Created on first use (GUI thread): registers the result callback and
    // asks for the list, again at once while the link is busy.
    static NxD54ListMgr *instance();
    int requestList() override;

    QList<NxMic> getD54List() const { return listCopy(); }
    bool getD54(int id, NxMic &out) const { return getRecord(id, out); }

    // Mode 0 the settings, 1 the LED settings, 2 the broadcast volume; on result
    // 0 the cache takes the whole record. 0 done, -1 any failure. `cseq`, when
    // given, takes the request's CSeq, under which NxChangeAnswers reports its answer.
    int modD54(const NxMic &mic, int mode, int *cseq = nullptr);
    // 0 done (also removed from the cache), -1 any failure.
    int delD54(const NxMic &mic);

    // The rows are emptied first; 0 only when a readable answer replaced them.
    int requestD54BtnCallList(const NxMic *mic);
    int requestD54BtnCallList(const NxMic &mic) { return requestD54BtnCallList(&mic); }
    QList<NxMicBtnCall> getD54BtnCallList() const { return btnCallList.copy(); }
    // The request result (3: no answer in time, the server may have stored it), -1 without
    // centre; the cache is not changed.
    int modD54BtnCall(const NxMicBtnCall &row);

    static int onD54Result(unsigned int code, void *record);

    // The steps of the result handling, as for the call microphones: replace
    // the list (-1 for null), replace in place or append one record (0), remove
    // one (-1 when absent, no signal then), replace the key rows (-1 for null).
    int setD54List(const std::vector<NxMic> *list) { return setMicList(list); }
    int updateD54(const NxMic &mic) { return updateMic(mic); }
    int removeD54(int id) { return removeMic(id); }
    int setD54BtnCallList(const std::vector<NxMicBtnCall> *rows) { return setBtnCalls(rows); }

signals:
    void gotD54List();
    void d54Changed(int id);
    void d54Deleted(int id);
    // Declared for the pages; nothing emits it.
    void buildD54PlayTaskCommit(bool b);

protected:
    void notifyList() override { emit gotD54List(); }
    void notifyChanged(int id) override { emit d54Changed(id); }
    void notifyDeleted(int id) override { emit d54Deleted(id); }

private:
    explicit NxD54ListMgr(NxManageCenter *centre) : NxMicKindCache(centre) {}
};
