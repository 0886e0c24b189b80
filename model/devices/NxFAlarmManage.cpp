/*
 * Speaks the protocol of the fire-alarm interfaces: builds the list query and the two change
 * messages, and turns answers and pushed rows into records. List answers and pushes go through the
 * same JSON reader, then out through the one result callback, with a code that tells the receiver
 * the type of the record. Answers to changes carry no record; they are only reported as succeeded
 * or failed. The flat functions at the end connect callers to the manager through the centre.
 */
#include "model/devices/NxFAlarmManage.h"

#include "core/NxRequestCodes.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxJsonRows.h"
#include "model/devices/NxListCache.h"
#include "model/devices/NxXmlRead.h"

#include <tinyxml.h>

NxFAlarmManage::NxFAlarmManage()
{
    std::vector<int> codes;
    // Both end codes are included; onResponse reads no body for a code left out here.
    for (int code = NxCode::FAlarmList; code <= NxCode::FAlarmLast; ++code)
        codes.push_back(code);
    setHandledCodes(codes);
    setTypeName("FAlarm");
    // Both are changes whose outcome someone may wait for, so onResponse and onFailure report it.
    setChangeCodes({NxCode::FAlarmMod, NxCode::FAlarmTrigger});
}

std::string NxFAlarmManage::buildFAlarmListRequest(int cseq)
{
    // The columns are those parseFAlarmList reads; one dropped here would reach the record as a
    // missing member.
    return buildSqlConfigRequest(
        "FAlarmList",
        "select terminalId,type,status,name,ip,ver, shortCircuit, broadcast, broadcastTrigger, "
        "stopBroadcast, triggerType from firealarm",
        cseq);
}

// The trigger type travels with the name, so a caller who only renames must still fill in the
// current type.
std::string NxFAlarmManage::buildNameCommit(const NxFAlarm& alarm, int cseq)
{
    Json::Value body(Json::objectValue);
    body["Id"] = intToString(alarm.terminalId);
    body["Name"] = alarm.name;
    body["TriggerType"] = intToString(alarm.triggerType);
    return buildPostRequest("SetFRName", NxJson::write(body), cseq);
}

// All numbers are sent as text; the channel counts from 1 and source 0 stands for no task.
std::string NxFAlarmManage::buildTriggerCommit(const NxFAlarmTrigger& trigger, int cseq)
{
    Json::Value body(Json::objectValue);
    body["Channel"] = intToString(trigger.channel);
    body["ChannelName"] = trigger.channelName;
    body["Id"] = intToString(trigger.terminalId);
    body["SourceId"] = intToString(trigger.sourceId);
    body["StopPlay"] = intToString(trigger.stopPlay);
    body["TriggerSwitch"] = intToString(trigger.triggerSwitch);
    return buildPostRequest("SetFRTrigger", NxJson::write(body), cseq);
}

void NxFAlarmManage::onResponse(int code, const std::string &body)
{
    // Reported before the code check, as a change answer matches neither branch below.
    reportChangeAnswer(code, true);
    if (handlesCode(code) != 0)
        return;
    if (code == FAlarmListCode)
        onFAlarmList(body);
    else if (code == FAlarmDetailCode)
        onFAlarmDetail(body);
}

int NxFAlarmManage::onFailure(int code, const std::string &)
{
    // Only the outcome of a change is passed on; a failed list query reaches no record callback
    // from here.
    reportChangeAnswer(code, false);
    return 0;
}

// The result says whether the key was this manager's, not whether the body could be read: a
// malformed body under the right key still gives true.
bool NxFAlarmManage::onPush(const std::string &key, const std::string &body)
{
    if (key != "SqlConfig_firealarm")
        return false;
    onFAlarmPush(body);
    return true;
}

bool NxFAlarmManage::onXmlPush(const std::string &)
{
    return false;
}

// Nothing to do here: a removal is passed on by the delete callback that setResultCallback
// installs.
void NxFAlarmManage::onRemoved(int) {}

void NxFAlarmManage::setResultCallback(const NxResultCallback& callback)
{
    // An empty callback leaves the earlier one in place, so this method cannot be used to
    // unregister.
    if (!callback)
        return;
    m_resultCallback = callback;
    // Captures this, so the manager must outlive the use of the callback. The id is a local copy,
    // valid only while the receiver runs.
    setDeleteCallback([this](int id) { report(FAlarmDeletedCode, &id); });
}

void NxFAlarmManage::report(unsigned code, void* record)
{
    // Results that arrive before a callback is set are dropped, not stored.
    if (m_resultCallback)
        m_resultCallback(code, record);
}

int NxFAlarmManage::onFAlarmList(const std::string& body)
{
    // A local list: the receiver must copy it during the call. On an unreadable body nothing is
    // reported, so a cache keeps its old content.
    NxFAlarmList list;
    if (!parseFAlarmList(body, list))
        return -1;
    report(FAlarmListCode, &list);
    return 0;
}

int NxFAlarmManage::onFAlarmDetail(const std::string& body)
{
    // No request of the console asks for one interface; such an answer carries no fields the
    // console reads, so a default record is passed on.
    TiXmlDocument doc;
    // This answer is checked as XML, unlike the list and push bodies, which are JSON.
    if (!nxXmlRoot(doc, body, "FAlarmList"))
        return -1;
    NxFAlarm alarm;
    report(FAlarmDetailCode, &alarm);
    return 0;
}

void NxFAlarmManage::onFAlarmPush(const std::string& body)
{
    NxFAlarmList list;
    if (!parseFAlarmList(body, list))
        return;
    // The cache moves a changed interface to the end.
    nxLastRowOfEachId(list, [](const NxFAlarm& a) { return a.terminalId; }, NxChangePlace::MoveToEnd,
                      "SqlConfig_firealarm");
    // All rows at once, applied by the cache in one pass.
    if (!list.empty())
        report(NxCode::PushedRows, &list);
}

int centerGetFAlarmList(NxManageCenter* centre)
{
    return nxCenterRequest<NxFAlarmManage>(centre, NxCode::FAlarmList, [](NxFAlarmManage& m, int cseq) {
        return m.buildFAlarmListRequest(cseq);
    });
}

int centerModFAlarm(NxManageCenter* centre, const NxFAlarm* alarm, int* sentCSeq)
{
    // The builder dereferences the record, so null has to be stopped before the request.
    if (!alarm)
        return -1;
    return nxCenterRequest<NxFAlarmManage>(
        centre, NxCode::FAlarmMod, [alarm](NxFAlarmManage& m, int cseq) { return m.buildNameCommit(*alarm, cseq); },
        sentCSeq);
}

// Under one fixed code rather than the interface's id, which could equal a code whose answer a
// manager reads (an interface 289 would have its answer read as a list).
int centerSetFAlarmTrigger(NxManageCenter* centre, const NxFAlarmTrigger* trigger, int* sentCSeq)
{
    // NxFAlarmListMgr::modFAlarmTrigger passes its pointer on unchecked and relies on this test.
    if (!trigger)
        return -1;
    return nxCenterRequest<NxFAlarmManage>(
        centre, NxCode::FAlarmTrigger,
        [trigger](NxFAlarmManage& m, int cseq) { return m.buildTriggerCommit(*trigger, cseq); }, sentCSeq);
}

int centerSetFAlarmCallback(NxManageCenter* centre, const NxResultCallback& callback)
{
    return nxCenterSetCallback<NxFAlarmManage>(centre,
                                               [&](NxFAlarmManage& m) { m.setResultCallback(callback); });
}
