#include "model/devices/NxFAlarmManage.h"

#include "model/devices/NxJsonRows.h"
#include "model/devices/NxXmlRead.h"

#include <tinyxml.h>

NxFAlarmManage::NxFAlarmManage()
{
    std::vector<int> codes;
    for (int code = 289; code <= 303; ++code)
        codes.push_back(code);
    setHandledCodes(codes);
    setTypeName("FAlarm");
}

std::string NxFAlarmManage::buildFAlarmListRequest(int cseq)
{
    return m_request.buildSqlConfigQuery(
        cseq, "FAlarmList",
        "select terminalId,type,status,name,ip,ver, shortCircuit, broadcast, broadcastTrigger, "
        "stopBroadcast, triggerType from firealarm");
}

std::string NxFAlarmManage::buildNameCommit(const NxFAlarm& alarm, int cseq)
{
    Json::Value body(Json::objectValue);
    body["Id"] = std::to_string(alarm.terminalId);
    body["Name"] = alarm.name;
    body["TriggerType"] = std::to_string(alarm.triggerType);
    return m_request.buildPost(cseq, "SetFRName", NxJson::write(body));
}

std::string NxFAlarmManage::buildTriggerCommit(const NxFAlarmTrigger& trigger, int cseq)
{
    Json::Value body(Json::objectValue);
    body["Channel"] = std::to_string(trigger.channel);
    body["ChannelName"] = trigger.channelName;
    body["Id"] = std::to_string(trigger.terminalId);
    body["SourceId"] = std::to_string(trigger.sourceId);
    body["StopPlay"] = std::to_string(trigger.stopPlay);
    body["TriggerSwitch"] = std::to_string(trigger.triggerSwitch);
    return m_request.buildPost(cseq, "SetFRTrigger", NxJson::write(body));
}

void NxFAlarmManage::onResponse(int code, std::string body)
{
    if (handlesCode(code) != 0)
        return;
    if (code == FAlarmListCode)
        onFAlarmList(body);
    else if (code == FAlarmDetailCode)
        onFAlarmDetail(body);
}

bool NxFAlarmManage::onPush(std::string key, std::string body)
{
    if (key != "SqlConfig_firealarm")
        return false;
    onFAlarmPush(body);
    return true;
}

bool NxFAlarmManage::onXmlPush(std::string)
{
    return false;
}

void NxFAlarmManage::onRemoved(int) {}

void NxFAlarmManage::setResultCallback(const NxResultCallback& callback)
{
    if (!callback)
        return;
    m_resultCallback = callback;
    setDeleteCallback([this](int id) { report(FAlarmDeletedCode, &id); });
}

void NxFAlarmManage::report(unsigned code, void* record)
{
    if (m_resultCallback)
        m_resultCallback(code, record);
}

int NxFAlarmManage::onFAlarmList(const std::string& body)
{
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
    for (NxFAlarm alarm : list)
        report(FAlarmDetailCode, &alarm);
}
