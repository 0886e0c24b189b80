#pragma once

#include "core/NxBaseMgr.h"
#include "model/devices/NxFAlarm.h"
#include "model/devices/NxTermBaseManage.h"

#include <string>
#include <vector>

using NxFAlarmList = std::vector<NxFAlarm>;

// Protocol manager of the fire-alarm interfaces (type name "FAlarm"). Reports through one
// result callback: 289 with an NxFAlarmList, 290 with one NxFAlarm, NxCode::PushedRows with the
// NxFAlarmList of one push, 292 with the removed id.
class NxFAlarmManage : public NxTermBaseManage, public NxBaseMgr {
public:
    // Callback codes.
    enum { FAlarmListCode = 289, FAlarmDetailCode = 290, FAlarmDeletedCode = 292 };

    NxFAlarmManage();

    std::string buildFAlarmListRequest(int cseq);
    // POST "SetFRName" {"Id","Name","TriggerType"}.
    std::string buildNameCommit(const NxFAlarm& alarm, int cseq);
    // POST "SetFRTrigger" {"Channel","ChannelName","Id","SourceId","StopPlay","TriggerSwitch"}.
    std::string buildTriggerCommit(const NxFAlarmTrigger& trigger, int cseq);

    void onResponse(int code, const std::string &body) override;
    int onFailure(int code, const std::string &body) override;
    bool onPush(const std::string &key, const std::string &body) override;
    bool onXmlPush(const std::string &body) override;
    void onRemoved(int id) override;

    // The result callback also receives the server's DELETE notices of this type as 292.
    void setResultCallback(const NxResultCallback& callback);

    int onFAlarmList(const std::string& body);
    int onFAlarmDetail(const std::string& body);
    void onFAlarmPush(const std::string& body);

private:
    void report(unsigned code, void* record);

    NxResultCallback m_resultCallback;
};
