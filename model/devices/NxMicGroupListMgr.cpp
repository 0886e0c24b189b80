/*
 * Holds the one call-group cache and joins its generic list steps to the call-group requests.
 * Requests go out through the center functions, and answers come back through onGroupResult, which
 * hands takeResult the group codes so that it can pick the step.
 */
#include "model/devices/NxMicGroupListMgr.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxMicGroupManage.h"
#include "model/devices/NxViewCtrCenter.h"

#include <atomic>

namespace {

std::atomic<NxMicGroupListMgr *> g_groups{nullptr};

} // namespace

bool NxMicGroupListMgr::exists()
{
    return g_groups.load() != nullptr;
}

NxMicGroupListMgr *NxMicGroupListMgr::instance()
{
    if (NxMicGroupListMgr *cache = g_groups.load())
        return cache;
    auto *cache = new NxMicGroupListMgr;
    // The pointer is published before the callback is registered and the list requested, because
    // onGroupResult calls instance() itself and would otherwise build a second cache.
    g_groups.store(cache);
    NxViewCtrCenter *view = NxViewCtrCenter::instance();
    cache->center = view ? view->manageCenter() : nullptr;
    centerSetMicGroupCallback(cache->center, &NxMicGroupListMgr::onGroupResult);
    cache->requestGroupList();
    return cache;
}

int NxMicGroupListMgr::requestGroupList()
{
    return askList([this] { return NxRetry::whileBusy(0, [this] { return centerGetMicGroupList(center); }); });
}

int NxMicGroupListMgr::commitGroup(const NxMicGroup &group, int action, int *sentCSeq)
{
    return commitChange(group, action,
                        [this, &group, action](int *cseq) { return centerModMicGroup(center, &group, action, cseq); },
                        sentCSeq);
}

int NxMicGroupListMgr::onGroupResult(unsigned code, void *record)
{
    instance()->takeResult(NxMicGroupCode::List, NxMicGroupCode::Commit, NxMicGroupCode::Deleted, code, record);
    return 0;
}
