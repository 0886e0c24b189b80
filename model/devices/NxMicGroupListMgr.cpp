#include "model/devices/NxMicGroupListMgr.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxMicGroupManage.h"
#include "model/devices/NxViewCtrCenter.h"

#include <atomic>

namespace {

std::atomic<NxMicGroupListMgr *> g_groups{nullptr};

NxListRules groupRules()
{
    NxListRules rules;
    rules.listAtStart = true;  // commits apply even before (or without) a list answer
    return rules;
}

} // namespace

NxMicGroupListMgr::NxMicGroupListMgr()
    : NxListCache<NxMicGroup, NxMicGroupIdOf>(groupRules())
{
}

NxMicGroupListMgr *NxMicGroupListMgr::instance()
{
    if (NxMicGroupListMgr *cache = g_groups.load())
        return cache;
    auto *cache = new NxMicGroupListMgr;
    g_groups.store(cache);
    NxViewCtrCenter *view = NxViewCtrCenter::instance();
    cache->center = view ? view->manageCenter() : nullptr;
    centerSetMicGroupCallback(cache->center, &NxMicGroupListMgr::onGroupResult);
    NxRetry::whileBusy(0, [cache] { return centerGetMicGroupList(cache->center); });
    return cache;
}

int NxMicGroupListMgr::getMaxGroupId() const
{
    int maxId = 0;
    for (const NxMicGroup &r : listCopy())
        maxId = std::max(maxId, r.id);
    return maxId;
}

int NxMicGroupListMgr::commitGroup(const NxMicGroup &group, int action)
{
    const int result = centerModMicGroup(center, &group, action);
    // Any failure is -1 (callers tell only done from failed); the cache changes only when done.
    if (result != NxResult::Done)
        return -1;
    applyGroupChange(group, action);
    return 0;
}

int NxMicGroupListMgr::applyGroupChange(const NxMicGroup &group, int action)
{
    enum { None, Changed, Deleted } notice = None;
    {
        QMutexLocker lock(&mutex);
        NxMicGroup held;
        if (getRecord(group.id, held)) {
            if (action == 5 && updateRecord(group) == 0)
                notice = Changed;
            else if (action == 6 && removeRecord(group.id) == 0)
                notice = Deleted;
        } else if (action != 6 && addRecord(group) == 0) {
            notice = Changed;
        }
    }
    if (notice == Changed)
        notifyChanged(group.id);
    else if (notice == Deleted)
        notifyDeleted(group.id);
    return 0;
}

int NxMicGroupListMgr::setGroupList(const std::vector<NxMicGroup> *list)
{
    if (!list)
        return -1;
    receiveList(*list);
    return 0;
}

int NxMicGroupListMgr::onGroupResult(unsigned code, void *record)
{
    NxMicGroupListMgr *cache = instance();
    if (!record)
        return 0;
    if (code == NxMicGroupCode::List)
        cache->setGroupList(static_cast<const std::vector<NxMicGroup> *>(record));
    else if (code == NxMicGroupCode::Deleted)
        cache->receiveDelete(*static_cast<const int *>(record));
    return 0;
}
