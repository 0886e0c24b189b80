/*
 * Gives calling code plain functions for the capture, fire-alarm, text-to-speech and level
 * managers, so that it need not look them up itself. A request finds its manager, then hands the
 * centre a builder that is called with the CSeq and returns the finished message. The callback
 * setters only find the manager and pass the callbacks on, without sending anything. Removing a
 * device is the exception among the requests, as it needs no manager.
 */
#include "model/devices/NxDevxCenterCalls.h"

#include "core/NxCommandRequest.h"
#include "core/NxManageCenter.h"
#include "model/devices/NxJsonRows.h"

namespace {

// Manager has to be named by the caller, while Build is deduced from the lambda. A null centre and
// a centre without that manager both end in -1 before a request starts.
template <typename Manager, typename Build>
int send(NxManageCenter* centre, int code, Build build)
{
    Manager* manager = centre ? centre->findManager<Manager>() : nullptr;
    if (!manager)
        return -1;
    // The builder and the manager pointer are captured by reference, so this relies on the
    // callable being used before requestBuilt returns.
    return centre->requestBuilt(code, [&](int cseq) { return build(*manager, cseq); });
}

// For the setters, which need the manager itself and no CSeq.
template <typename Manager>
Manager* managerOf(NxManageCenter* centre)
{
    return centre ? centre->findManager<Manager>() : nullptr;
}

} // namespace

// One call for all kinds of device: id and type together name the one to remove, so both must come
// from the same record.
int centerRemoveDevice(NxManageCenter* centre, int id, const std::string& type)
{
    if (!centre)
        return -1;
    // The code is the same for each removal, whatever the type, so it does not tell which device
    // an answer belongs to.
    return centre->requestBuilt(7, [&](int cseq) {
        Json::Value body(Json::objectValue);
        body["Id"] = std::to_string(id);
        body["Type"] = type;
        // A local builder takes the place of a manager's, as the message depends on nothing but
        // the CSeq, the id and the type.
        NxCommandRequest request;
        return request.buildPost(cseq, "RemoveDevice", NxJson::write(body));
    });
}

int centerGetCapList(NxManageCenter* centre)
{
    return send<NxCapManage>(centre, NxCapManage::CapListCode,
                             [](NxCapManage& m, int cseq) { return m.buildCapListRequest(cseq); });
}

int centerModCap(NxManageCenter* centre, const NxCap* cap)
{
    // Tested here because the lambda below dereferences the pointer without a check of its own.
    if (!cap)
        return -1;
    return send<NxCapManage>(centre, NxCapManage::CapSetCode, [cap](NxCapManage& m, int cseq) {
        return m.buildCapSetCommit(*cap, cseq);
    });
}

int centerSetCapCallbacks(NxManageCenter* centre, const NxCapListCallback& onList,
                          const NxDeleteCallback& onDeleted, const NxCapChangedCallback& onChanged)
{
    NxCapManage* m = managerOf<NxCapManage>(centre);
    if (!m)
        return -1;
    m->setCallbacks(onList, onDeleted, onChanged);
    // Zero means the callbacks were handed over; nothing was sent, so it says nothing about the
    // server.
    return 0;
}

int centerGetFAlarmList(NxManageCenter* centre)
{
    return send<NxFAlarmManage>(centre, NxFAlarmManage::FAlarmListCode,
                                [](NxFAlarmManage& m, int cseq) { return m.buildFAlarmListRequest(cseq); });
}

int centerModFAlarm(NxManageCenter* centre, const NxFAlarm* alarm)
{
    if (!alarm)
        return -1;
    return send<NxFAlarmManage>(centre, NxFAlarmManage::FAlarmNameCode,
                                [alarm](NxFAlarmManage& m, int cseq) { return m.buildNameCommit(*alarm, cseq); });
}

int centerSetFAlarmTrigger(NxManageCenter* centre, const NxFAlarmTrigger* trigger)
{
    if (!trigger)
        return -1;
    // The trigger is captured as a pointer and read only when the message is built, so it must
    // live until then.
    return send<NxFAlarmManage>(centre, NxFAlarmManage::FAlarmTriggerCode,
                                [trigger](NxFAlarmManage& m, int cseq) {
                                    return m.buildTriggerCommit(*trigger, cseq);
                                });
}

int centerSetFAlarmCallback(NxManageCenter* centre, const NxResultCallback& callback)
{
    NxFAlarmManage* m = managerOf<NxFAlarmManage>(centre);
    if (!m)
        return -1;
    // An empty callback is ignored by the manager, which keeps the earlier one; the result is 0
    // all the same.
    m->setResultCallback(callback);
    return 0;
}

int centerGetTtsList(NxManageCenter* centre)
{
    return send<NxTtsManage>(centre, NxTtsManage::TtsListCode,
                             [](NxTtsManage& m, int cseq) { return m.buildTtsListRequest(cseq); });
}

int centerModTts(NxManageCenter* centre, const NxTts* tts)
{
    if (!tts)
        return -1;
    return send<NxTtsManage>(centre, NxTtsManage::TtsNameCode,
                             [tts](NxTtsManage& m, int cseq) { return m.buildTtsNameCommit(*tts, cseq); });
}

int centerSetTtsCallback(NxManageCenter* centre, const NxResultCallback& callback)
{
    NxTtsManage* m = managerOf<NxTtsManage>(centre);
    if (!m)
        return -1;
    m->setResultCallback(callback);
    return 0;
}

void centerSetLevelCallback(NxManageCenter* centre, const NxLevelListCallback& onList,
                            const NxDeleteCallback& onDeleted, const NxResultCallback& spare)
{
    // Covers a null centre as well as a missing manager; in both cases the call does nothing and
    // the caller is not told.
    if (NxLevelManage* m = managerOf<NxLevelManage>(centre))
        m->setCallbacks(onList, onDeleted, spare);
}
