/*
 * Keeps the console's list of fire-alarm interfaces in step with the server. Requests go out
 * through the flat centre calls, and results come back in onFAlarmResult, which feeds them to the
 * cache. requestFAlarmList has to come first, because it stores the centre that the change
 * operations need.
 */
#include "model/devices/NxFAlarmListMgr.h"

#include "core/NxRequestCodes.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxViewCtrCenter.h"

namespace {
NxListRules fAlarmRules()
{
    NxListRules rules;
    rules.listSort = NxListSort::IdDescending;
    rules.changePlace = NxChangePlace::MoveToEnd;
    rules.listAtStart = true;
    rules.pushNoticesTogether = true; // its page takes a push as one burst
    return rules;
}
} // namespace

NxFAlarmListMgr::NxFAlarmListMgr() : NxListCache(fAlarmRules()) {}

NxFAlarmListMgr* NxFAlarmListMgr::instance()
{
    // Never deleted, so a late result callback still finds a live object.
    static NxFAlarmListMgr* cache = new NxFAlarmListMgr; // lives to the end of the process
    return cache;
}

int NxFAlarmListMgr::requestFAlarmList()
{
    NxViewCtrCenter* view = NxViewCtrCenter::instance();
    m_centre = view ? view->manageCenter() : nullptr;
    // Registered before the list is asked for, so that the answer already finds its receiver.
    centerSetFAlarmCallback(m_centre, &NxFAlarmListMgr::onFAlarmResult);
    NxManageCenter* centre = m_centre;
    return askList([centre] { return NxRetry::whileBusy(10, [centre] { return centerGetFAlarmList(centre); }); });
}

int NxFAlarmListMgr::delFAlarm(const NxFAlarm& alarm)
{
    NxManageCenter* centre = m_centre;
    if (!centre)
        return NxResult::NoCentre;
    return NxRetry::whileBusy(100, [&] {
        const int result = centerRemoveDevice(centre, alarm.terminalId, alarm.type);
        // The record goes only once the server has agreed; a busy or refused removal leaves the
        // list as it was.
        if (result == NxResult::Done)
            removeRecord(alarm.terminalId);
        return result;
    });
}

int NxFAlarmListMgr::modFAlarm(const NxFAlarm* alarm, int* cseq)
{
    NxManageCenter* centre = m_centre;
    if (!centre)
        return NxResult::NoCentre;
    if (!alarm)
        return -1;
    const int result = NxRetry::whileBusy(100, [&] { return centerModFAlarm(centre, alarm, cseq); });
    // Applies the change locally by the same path as a pushed row, without waiting for a push.
    if (result == NxResult::Done)
        receivePush(*alarm);
    return result;
}

int NxFAlarmListMgr::modFAlarmTrigger(const NxFAlarmTrigger* trigger, int* cseq)
{
    NxManageCenter* centre = m_centre;
    if (!centre)
        return NxResult::NoCentre;
    // Sent once, not repeated while busy. A null trigger is turned away by the called function
    // with -1.
    return NxRetry::once(100, [&] { return centerSetFAlarmTrigger(centre, trigger, cseq); });
}

// Static, so it can serve as a plain callback; it reaches the cache through instance().
int NxFAlarmListMgr::onFAlarmResult(unsigned code, void* record)
{
    if (!record)
        return 0;
    NxFAlarmListMgr* cache = instance();
    // The code alone tells what the untyped pointer refers to, so each cast must match what
    // NxFAlarmManage reports under that code.
    switch (code) {
    case NxFAlarmManage::FAlarmListCode:
        cache->receiveList(*static_cast<const NxFAlarmList*>(record));
        break;
    case NxFAlarmManage::FAlarmDetailCode:
        cache->receivePush(*static_cast<const NxFAlarm*>(record));
        break;
    case NxCode::PushedRows:
        cache->receivePushes(*static_cast<NxFAlarmList*>(record));
        break;
    case NxFAlarmManage::FAlarmDeletedCode:
        cache->receiveDelete(*static_cast<const int*>(record));
        break;
    default:
        break;
    }
    return 0;
}
