#include "model/devices/NxD54ListMgr.h"

#include "model/devices/NxD54Manage.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxViewCtrCenter.h"

#include <atomic>

namespace {
std::atomic<NxD54ListMgr *> s_instance{nullptr};
} // namespace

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
    cache->requestList();
    return cache;
}

int NxD54ListMgr::requestList()
{
    return askList([this] { return NxRetry::whileBusy(0, [this] { return centerGetD54List(center); }); });
}

int NxD54ListMgr::modD54(const NxMic &mic, int mode, int *cseq)
{
    return takeIfDone(centerModD54(center, &mic, mode, cseq), mic);
}

int NxD54ListMgr::delD54(const NxMic &mic)
{
    return removeOnServer(mic);
}

int NxD54ListMgr::requestD54BtnCallList(const NxMic *mic)
{
    return requestBtnCalls(mic, [this, mic] { return centerGetD54BtnCallList(center, mic); });
}

int NxD54ListMgr::modD54BtnCall(const NxMicBtnCall &row)
{
    return centerModD54BtnCall(center, &row);
}

int NxD54ListMgr::onD54Result(unsigned int code, void *record)
{
    NxD54ListMgr *cache = s_instance;
    if (cache)
        cache->takeResult({NxD54Code::List, NxD54Code::Set, NxD54Code::Deleted, NxD54Code::BtnCallList}, code, record);
    return 0;
}
