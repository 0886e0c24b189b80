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
    updateD54(mic);
    return 0;
}

int NxD54ListMgr::delD54(const NxMic &mic)
{
    if (centerRemoveDevice(center, mic.terminalId, mic.type) != NxResult::Done)
        return -1;
    removeD54(mic.terminalId);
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
        cache->setD54List(static_cast<const std::vector<NxMic> *>(record));
        break;
    case NxD54Code::Set:
        cache->updateD54(*static_cast<const NxMic *>(record));
        break;
    case NxD54Code::Deleted:
        cache->removeD54(*static_cast<const int *>(record));
        break;
    case NxD54Code::BtnCallList:
        cache->setD54BtnCallList(static_cast<const std::vector<NxMicBtnCall> *>(record));
        break;
    default:
        break;
    }
    return 0;
}

int NxD54ListMgr::setD54List(const std::vector<NxMic> *list)
{
    if (!list)
        return -1;
    receiveList(*list);
    return 0;
}

int NxD54ListMgr::updateD54(const NxMic &mic)
{
    receivePush(mic);
    return 0;
}

int NxD54ListMgr::removeD54(int id)
{
    if (removeRecord(id) != 0)
        return -1;
    notifyDeleted(id);
    return 0;
}

int NxD54ListMgr::setD54BtnCallList(const std::vector<NxMicBtnCall> *rows)
{
    if (!rows)
        return -1;
    btnCallList.store(*rows);
    return 0;
}
