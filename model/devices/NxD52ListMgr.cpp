#include "model/devices/NxD52ListMgr.h"

#include "model/devices/NxD52Manage.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxViewCtrCenter.h"

#include <atomic>

namespace {
std::atomic<NxD52ListMgr *> s_instance{nullptr};

NxListRules d52Rules()
{
    NxListRules rules;
    rules.listSort = NxListSort::None;
    rules.changePlace = NxChangePlace::InPlace;
    // Pushes add terminals even before the first list answer.
    rules.listAtStart = true;
    return rules;
}
} // namespace

NxD52ListMgr::NxD52ListMgr(NxManageCenter *centre)
    : NxListCache<NxMic>(d52Rules()), center(centre)
{
}

NxD52ListMgr *NxD52ListMgr::instance()
{
    // Created on the GUI thread only. The pointer is set before the first
    // request, so a slot that runs while that request waits (events are
    // processed meanwhile) gets the cache instead of creating a second one.
    if (NxD52ListMgr *cache = s_instance)
        return cache;
    NxViewCtrCenter *view = NxViewCtrCenter::instance();
    NxD52ListMgr *cache = new NxD52ListMgr(view ? view->manageCenter() : nullptr);
    s_instance = cache;
    centerSetD52Callback(cache->center, &NxD52ListMgr::onD52Result);
    NxRetry::whileBusy(0, [cache] { return centerGetD52List(cache->center); });
    return cache;
}

int NxD52ListMgr::modD52(const NxMic &mic)
{
    const int result = centerModD52(center, &mic);
    if (result != NxResult::Done)
        return -1;
    updateD52(mic);
    return 0;
}

int NxD52ListMgr::delD52(const NxMic &mic)
{
    const int result = centerRemoveDevice(center, mic.terminalId, mic.type);
    if (result != NxResult::Done)
        return -1;
    removeD52(mic.terminalId);
    return 0;
}

int NxD52ListMgr::requestD52BtnCallList(const NxMic *mic)
{
    if (!mic)
        return -1;
    const int result = btnCallList.request([this, mic] { return centerGetD52BtnCallList(center, mic); });
    return result == NxResult::Done ? 0 : -1;
}

int NxD52ListMgr::modD52BtnCall(const std::vector<NxMicBtnCall> &rows)
{
    return centerModD52BtnCall(center, &rows) == NxResult::Done ? 0 : -1;
}

int NxD52ListMgr::onD52Result(unsigned int code, void *record)
{
    NxD52ListMgr *cache = s_instance;
    if (!cache || !record)
        return 0;
    switch (code) {
    case NxD52Code::List:
        cache->setD52List(static_cast<const std::vector<NxMic> *>(record));
        break;
    case NxD52Code::Set:
        cache->updateD52(*static_cast<const NxMic *>(record));
        break;
    case NxD52Code::Deleted:
        cache->removeD52(*static_cast<const int *>(record));
        break;
    case NxD52Code::BtnCallList:
        cache->setD52BtnCallList(static_cast<const std::vector<NxMicBtnCall> *>(record));
        break;
    case NxD52Code::AllBtnCalls:
        cache->onD52BtnCallList(static_cast<const std::vector<NxMicBtnCall> *>(record));
        break;
    default:
        break;
    }
    return 0;
}

int NxD52ListMgr::setD52List(const std::vector<NxMic> *list)
{
    if (!list)
        return -1;
    receiveList(*list);
    return 0;
}

int NxD52ListMgr::updateD52(const NxMic &mic)
{
    receivePush(mic);
    return 0;
}

int NxD52ListMgr::removeD52(int id)
{
    if (removeRecord(id) != 0)
        return -1;
    notifyDeleted(id);
    return 0;
}

int NxD52ListMgr::setD52BtnCallList(const std::vector<NxMicBtnCall> *rows)
{
    if (!rows)
        return -1;
    btnCallList.store(*rows);
    return 0;
}

int NxD52ListMgr::onD52BtnCallList(const std::vector<NxMicBtnCall> *rows)
{
    if (!rows)
        return -1;
    allBtnCallList.store(*rows);
    emit gotD52BtnCallList();
    return 0;
}
