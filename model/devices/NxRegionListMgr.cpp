#include "model/devices/NxRegionListMgr.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxRegionManage.h"
#include "model/devices/NxViewCtrCenter.h"

#include <atomic>

namespace {

std::atomic<NxRegionListMgr *> g_regions{nullptr};

NxListRules regionRules()
{
    NxListRules rules;
    rules.listAtStart = true;  // commits apply even before (or without) a list answer
    return rules;
}

} // namespace

NxRegionListMgr::NxRegionListMgr()
    : NxListCache<NxRegion, NxRegionIdOf>(regionRules())
{
}

NxRegionListMgr *NxRegionListMgr::instance()
{
    if (NxRegionListMgr *cache = g_regions.load())
        return cache;
    auto *cache = new NxRegionListMgr;
    g_regions.store(cache);
    NxViewCtrCenter *view = NxViewCtrCenter::instance();
    cache->center = view ? view->manageCenter() : nullptr;
    centerSetRegionCallback(cache->center, &NxRegionListMgr::onRegionResult);
    NxRetry::whileBusy(0, [cache] { return centerGetRegionList(cache->center); });
    return cache;
}

int NxRegionListMgr::getMaxRegionId() const
{
    int maxId = 0;
    for (const NxRegion &r : listCopy())
        maxId = std::max(maxId, r.id);
    return maxId;
}

int NxRegionListMgr::commitRegion(const NxRegion &region, int action)
{
    const int result = centerModRegion(center, &region, action);
    // Any failure is -1 (callers tell only done from failed); the cache changes only when done.
    if (result != NxResult::Done)
        return -1;
    applyRegionChange(region, action);
    return 0;
}

int NxRegionListMgr::applyRegionChange(const NxRegion &given, int action)
{
    // The cache keeps the member text the commit sent, so it matches the members.
    NxRegion region(given);
    region.terminalIds = NxRegionManage::joinTerminalIds(region.members);
    enum { None, Changed, Deleted } notice = None;
    {
        QMutexLocker lock(&mutex);
        NxRegion held;
        if (getRecord(region.id, held)) {
            if (action == 5 && updateRecord(region) == 0)
                notice = Changed;
            else if (action == 6 && removeRecord(region.id) == 0)
                notice = Deleted;
        } else if (action != 6 && addRecord(region) == 0) {
            notice = Changed;
        }
    }
    if (notice == Changed)
        notifyChanged(region.id);
    else if (notice == Deleted)
        notifyDeleted(region.id);
    return 0;
}

int NxRegionListMgr::setRegionList(const std::vector<NxRegion> *list)
{
    if (!list)
        return -1;
    receiveList(*list);
    return 0;
}

int NxRegionListMgr::onRegionResult(unsigned code, void *record)
{
    NxRegionListMgr *cache = instance();
    if (!record)
        return 0;
    if (code == NxRegionCode::List)
        cache->setRegionList(static_cast<const std::vector<NxRegion> *>(record));
    else if (code == NxRegionCode::Deleted)
        cache->receiveDelete(*static_cast<const int *>(record));
    return 0;
}
