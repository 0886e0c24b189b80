#ifndef NXREGIONLISTMGR_H
#define NXREGIONLISTMGR_H

#include "model/devices/NxGroupListCache.h"
#include "model/devices/NxRegion.h"

#include <QByteArray>
#include <QList>
#include <QObject>

class NxManageCenter;

// The process-wide region cache. It reads the list on first use and whenever a user asks again
// (the server pushes no region changes); between reads the list changes through the console's
// own commits and the server's "Region" DELETE notices.
// Order: the server's reply order, added regions appended.
class NxRegionListMgr : public QObject, public NxGroupListCache<NxRegion, NxRegionIdOf>
{
    Q_OBJECT

public:
    // Creates the cache on first use and asks for the list (repeated at once while busy).
    static NxRegionListMgr *instance();
    // Whether the cache was created (and so has asked for the list once).
    static bool exists();
    // Asks for the list, again at once while busy, and records the outcome (listUnread); the
    // last result.
    int requestRegionList();
    // Asks for the list again (as requestRegionList) and tells what came of it (Reread).
    Reread rereadRegionList() { return rereadList([this] { return requestRegionList(); }); }

    QList<NxRegion> getRegionList() const { return listCopy(); }
    bool getRegion(int id, NxRegion &out) const { return getRecord(id, out); }
    // The largest region id, 0 when there is none above 0.
    int getMaxRegionId() const { return maxId(); }
    // Sends the change (4 add, 5 change, 6 delete) once and applies it to the cache only when
    // the server accepted it. 0 done; 3 (NxResult::NoAnswer) when no answer came in time (its
    // answer, when it comes, is told by lateCommitAnswer); -1 for any other failure (no centre,
    // refused, busy, closed). A failure leaves the cache unchanged. `sentCSeq`, when given,
    // receives the commit's CSeq, which lateCommitAnswer names.
    int commitRegion(const NxRegion &region, int action, int *sentCSeq = nullptr);
    // Applies a change to the cache: 5 overwrites a held region in place, 6 removes it, and a
    // region not held is appended for any action but 6.
    int applyRegionChange(const NxRegion &region, int action);
    int setRegionList(const std::vector<NxRegion> *list) { return setList(list); }

    static int onRegionResult(unsigned code, void *record);

signals:
    void gotRegionList();
    void regionChanged(int id);
    void regionDeleted(int id);
    void buildGroupPlayTaskCommit(bool b);
    // The answer to a commit whose wait ran out came: `accepted` tells whether the server made
    // it; `name` is the region's name as sent (local 8-bit). An accepted change is in the cache.
    void lateCommitAnswer(int cseq, int id, int action, bool accepted, const QByteArray &name);

protected:
    void notifyList() override { emit gotRegionList(); }
    void notifyChanged(int id) override { emit regionChanged(id); }
    void notifyDeleted(int id) override { emit regionDeleted(id); }
    void notifyLateCommit(int cseq, const NxRegion &region, int action, bool accepted) override
    {
        emit lateCommitAnswer(cseq, region.id, action, accepted, QByteArray(region.name.c_str()));
    }

private:
    NxRegionListMgr() = default;
};

#endif
