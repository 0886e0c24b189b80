#ifndef NXMICGROUPLISTMGR_H
#define NXMICGROUPLISTMGR_H

#include "model/devices/NxGroupListCache.h"
#include "model/devices/NxMicGroup.h"

#include <QByteArray>
#include <QList>
#include <QObject>

class NxManageCenter;

// The process-wide call-group cache. It reads the list on first use and whenever a user asks
// again (the server pushes no group changes); between reads the list changes through the
// console's own commits and the server's "MicGroup" DELETE notices.
// Order: the server's reply order, added groups appended.
class NxMicGroupListMgr : public QObject, public NxGroupListCache<NxMicGroup, NxMicGroupIdOf>
{
    Q_OBJECT

public:
    // Creates the cache on first use and asks for the list (repeated at once while busy).
    static NxMicGroupListMgr *instance();
    // Whether the cache was created (and so has asked for the list once).
    static bool exists();
    // Asks for the list, again at once while busy, and records the outcome (listUnread); the
    // last result.
    int requestGroupList();
    // Asks for the list again (as requestGroupList) and tells what came of it (Reread).
    Reread rereadGroupList() { return rereadList([this] { return requestGroupList(); }); }

    QList<NxMicGroup> getGroupList() const { return listCopy(); }
    bool getGroup(int id, NxMicGroup &out) const { return getRecord(id, out); }
    // The largest group id, 0 when there is none above 0.
    int getMaxGroupId() const { return maxId(); }
    // Sends the change (4 add, 5 change, 6 delete) once and applies it to the cache only when
    // the server accepted it. 0 done; 3 (NxResult::NoAnswer) when no answer came in time (its
    // answer, when it comes, is told by lateCommitAnswer); -1 for any other failure (no centre,
    // refused, busy, closed). A failure leaves the cache unchanged. `sentCSeq`, when given,
    // receives the commit's CSeq, which lateCommitAnswer names.
    int commitGroup(const NxMicGroup &group, int action, int *sentCSeq = nullptr);
    // Applies a change to the cache: 5 overwrites a held group in place, 6 removes it, and a
    // group not held is appended for any action but 6.
    int applyGroupChange(const NxMicGroup &group, int action) { return applyChange(group, action); }
    int setGroupList(const std::vector<NxMicGroup> *list) { return setList(list); }

    static int onGroupResult(unsigned code, void *record);

signals:
    void gotGroupList();
    void groupChanged(int id);
    void groupDeleted(int id);
    void buildGroupPlayTaskCommit(bool b);
    // The answer to a commit whose wait ran out came: `accepted` tells whether the server made
    // it; `name` is the group's name as sent (local 8-bit). An accepted change is in the cache.
    void lateCommitAnswer(int cseq, int id, int action, bool accepted, const QByteArray &name);

protected:
    void notifyList() override { emit gotGroupList(); }
    void notifyChanged(int id) override { emit groupChanged(id); }
    void notifyDeleted(int id) override { emit groupDeleted(id); }
    void notifyLateCommit(int cseq, const NxMicGroup &group, int action, bool accepted) override
    {
        emit lateCommitAnswer(cseq, group.id, action, accepted, QByteArray(group.name.c_str()));
    }

private:
    NxMicGroupListMgr() = default;
};

#endif
