#include "model/devices/NxMicGroupListMgr.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxMicGroupManage.h"
#include "model/devices/NxViewCtrCenter.h"

#include <atomic>

namespace {

std::atomic<NxMicGroupListMgr *> g_groups{nullptr};

} // namespace

NxMicGroupListMgr *NxMicGroupListMgr::instance()
{
    if (NxMicGroupListMgr *cache = g_groups.load())
        return cache;
    auto *cache = new NxMicGroupListMgr;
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

int NxMicGroupListMgr::commitGroup(const NxMicGroup &group, int action)
{
    const int result = centerModMicGroup(center, &group, action);
    // No answer in time is told apart (the server may have made the change); any other failure
    // is -1. The cache changes only when done.
    if (result == NxResult::NoAnswer)
        return result;
    if (result != NxResult::Done)
        return -1;
    applyGroupChange(group, action);
    return 0;
}

int NxMicGroupListMgr::onGroupResult(unsigned code, void *record)
{
    instance()->takeResult(NxMicGroupCode::List, NxMicGroupCode::Deleted, code, record);
    return 0;
}
