/*
 * Keeps the list of D52 units and their button-call rows for the process. The first call of
 * instance() creates the cache, registers the result callback and asks for the list. Results then
 * arrive in one static function, which uses the code to pick the record's type and passes it to
 * the cache.
 */
#include "model/devices/NxD52ListMgr.h"

#include "model/devices/NxD52Manage.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxViewCtrCenter.h"

#include <atomic>

namespace {
// Lets the static onD52Result reach the cache; while it is null, results are dropped.
std::atomic<NxD52ListMgr *> s_instance{nullptr};
} // namespace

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
    // Registered after the pointer is set and before the request, so the first list answer finds
    // both the callback and the cache.
    centerSetD52Callback(cache->center, &NxD52ListMgr::onD52Result);
    cache->requestList();
    return cache;
}

int NxD52ListMgr::requestList()
{
    return askList([this] { return NxRetry::whileBusy(0, [this] { return centerGetD52List(center); }); });
}

int NxD52ListMgr::modD52(const NxMic &mic, int *cseq)
{
    return takeIfDone(centerModD52(center, &mic, cseq), mic);
}

int NxD52ListMgr::delD52(const NxMic &mic)
{
    return removeOnServer(mic);
}

int NxD52ListMgr::requestD52BtnCallList(const NxMic *mic)
{
    return requestBtnCalls(mic, [this, mic] { return centerGetD52BtnCallList(center, mic); });
}

int NxD52ListMgr::modD52BtnCall(const std::vector<NxMicBtnCall> &rows)
{
    // Only sends the rows; the stored button calls change when a result brings them.
    return centerModD52BtnCall(center, &rows);
}

int NxD52ListMgr::onD52Result(unsigned int code, void *record)
{
    NxD52ListMgr *cache = s_instance;
    if (!cache || !record)
        return 0;
    // The record is untyped, so the code alone decides the cast. AllBtnCalls carries a vector of
    // rows and must not reach takeResult, which is given the four other codes.
    if (code == NxD52Code::AllBtnCalls)
        cache->onD52BtnCallList(static_cast<const std::vector<NxMicBtnCall> *>(record));
    else
        cache->takeResult({NxD52Code::List, NxD52Code::Set, NxD52Code::Deleted, NxD52Code::BtnCallList}, code, record);
    return 0;
}

int NxD52ListMgr::onD52BtnCallList(const std::vector<NxMicBtnCall> *rows)
{
    if (!rows)
        return -1;
    // Stored before the signal, so a directly connected slot reads the new rows.
    allBtnCallList.store(*rows);
    emit gotD52BtnCallList();
    return 0;
}
