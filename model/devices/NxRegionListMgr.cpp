/*
 * Creates the process-wide region cache on first use, registers its callback with the centre and
 * asks for the list. Results come back through onRegionResult into takeResult. Both change paths
 * work on a copy of the given region with its member text rebuilt, so the caller's object stays as
 * it was.
 */
#include "model/devices/NxRegionListMgr.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxRegionManage.h"
#include "model/devices/NxViewCtrCenter.h"

#include <atomic>

namespace {

std::atomic<NxRegionListMgr *> g_regions{nullptr};

} // namespace

bool NxRegionListMgr::exists()
{
    return g_regions.load() != nullptr;
}

NxRegionListMgr *NxRegionListMgr::instance()
{
    if (NxRegionListMgr *cache = g_regions.load())
        return cache;
    auto *cache = new NxRegionListMgr;
    // Published before the callback is registered and the list is requested, because
    // onRegionResult calls instance() itself: an answer that comes during this setup must find
    // this cache instead of creating a second one.
    g_regions.store(cache);
    NxViewCtrCenter *view = NxViewCtrCenter::instance();
    cache->center = view ? view->manageCenter() : nullptr;
    centerSetRegionCallback(cache->center, &NxRegionListMgr::onRegionResult);
    cache->requestRegionList();
    return cache;
}

int NxRegionListMgr::requestRegionList()
{
    return askList([this] { return NxRetry::whileBusy(0, [this] { return centerGetRegionList(center); }); });
}

int NxRegionListMgr::commitRegion(const NxRegion &given, int action, int *sentCSeq)
{
    // The cache keeps the member text the commit sends, so it matches the members.
    NxRegion region(given);
    region.terminalIds = NxRegionManage::memberText(region);
    return commitChange(region, action,
                        [this, &region, action](int *cseq) { return centerModRegion(center, &region, action, cseq); },
                        sentCSeq);
}

int NxRegionListMgr::applyRegionChange(const NxRegion &given, int action)
{
    // The cache keeps the member text the commit sent, so it matches the members.
    NxRegion region(given);
    region.terminalIds = NxRegionManage::memberText(region);
    return applyChange(region, action);
}

int NxRegionListMgr::onRegionResult(unsigned code, void *record)
{
    instance()->takeResult(NxRegionCode::List, NxRegionCode::Commit, NxRegionCode::Deleted, code, record);
    return 0;
}
