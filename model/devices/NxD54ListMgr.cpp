#include "model/devices/NxD54ListMgr.h"

#include "model/devices/NxD54Manage.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxViewCtrCenter.h"

#include <atomic>

namespace {
std::atomic<NxD54ListMgr *> s_instance{nullptr};

NxListRules d54Rules()
{
    NxListRules rules;
    rules.listSort = NxListSort::None;
    rules.changePlace = NxChangePlace::InPlace;
    rules.listAtStart = true;
    return rules;
}
} // namespace

NxD54ListMgr::NxD54ListMgr(NxManageCenter *centre)
    : NxListCache<NxMic>(d54Rules()), center(centre)
{
}

NxD54ListMgr *NxD54ListMgr::instance()
{
    // Created on the GUI thread only. The pointer is set before the first
    // request, so a slot that runs while that request waits (events are
    // processed meanwhile) gets the cache instead of creating a second one.
    if (NxD54ListMgr *cache = s_instance)
        return cache;
    NxViewCtrCenter *view = NxViewCtrCenter::instance();
    NxD54ListMgr *cache = new NxD54ListMgr(view ? view->manageCenter() : nullptr);
    s_instance = cache;
    centerSetD54Callback(cache->center, &NxD54ListMgr::onD54Result);
    NxRetry::whileBusy(0, [cache] { return centerGetD54List(cache->center); });
    return cache;
}

int NxD54ListMgr::modD54(const NxMic &mic, int mode)
{
    if (centerModD54(center, &mic, mode) != NxResult::Done)
        return -1;
    receivePush(mic);
    return 0;
}

int NxD54ListMgr::delD54(const NxMic &mic)
{
    if (centerRemoveDevice(center, mic.terminalId, mic.type) != NxResult::Done)
        return -1;
    receiveDelete(mic.terminalId);
    return 0;
}

int NxD54ListMgr::requestD54BtnCallList(const NxMic *mic)
{
    if (!mic)
        return -1;
    const int result = btnCallList.request([this, mic] { return centerGetD54BtnCallList(center, mic); });
    return result == NxResult::Done ? 0 : -1;
}

int NxD54ListMgr::modD54BtnCall(const NxMicBtnCall &row)
{
    return centerModD54BtnCall(center, &row) == NxResult::Done ? 0 : -1;
}

int NxD54ListMgr::onD54Result(unsigned int code, void *record)
{
    NxD54ListMgr *cache = s_instance;
    if (!cache || !record)
        return 0;
    switch (code) {
    case NxD54Code::List:
        cache->receiveList(*static_cast<std::vector<NxMic> *>(record));
        break;
    case NxD54Code::Set:
        cache->receivePush(*static_cast<NxMic *>(record));
        break;
    case NxD54Code::Deleted:
        cache->receiveDelete(*static_cast<int *>(record));
        break;
    case NxD54Code::BtnCallList:
        cache->btnCallList.store(*static_cast<std::vector<NxMicBtnCall> *>(record));
        break;
    default:
        break;
    }
    return 0;
}
