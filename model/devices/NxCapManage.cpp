#include "model/devices/NxCapManage.h"

#include "core/NxMsgCheck.h"
#include "model/devices/NxJsonRows.h"

NxCapManage::NxCapManage()
{
    setHandledCodes({75, 76, 77});
    setTypeName("CAP");
}

std::string NxCapManage::buildCapListRequest(int cseq)
{
    return m_request.buildSqlConfigQuery(cseq, "CapList", "select * from capd53");
}

std::string NxCapManage::buildCapSetCommit(const NxCap& cap, int cseq)
{
    return m_request.buildPost(cseq, "CapD53Set", buildCapSetJson(cap));
}

std::string NxCapManage::buildCapSetJson(const NxCap& cap)
{
    Json::Value body(Json::objectValue);
    body["CapSamplerate"] = std::to_string(cap.capSamplerate);
    body["CapVol"] = std::to_string(cap.capVol);
    body["Id"] = std::to_string(cap.terminalId);
    body["Name"] = cap.name;
    return NxJson::write(body);
}

void NxCapManage::onResponse(int code, std::string body)
{
    if (code == CapListCode)
        onCapList(body);
}

bool NxCapManage::onPush(std::string key, std::string body)
{
    if (key != "SqlConfig_capd53")
        return false;
    onCapPush(body);
    return true;
}

bool NxCapManage::onXmlPush(std::string body)
{
    if (NxMsgCheck::elementIndex(body) != CapListIndex)
        return false;
    // The rows are read as JSON, so an XML body yields no records.
    onCapPush(body);
    return true;
}

void NxCapManage::onRemoved(int) {}

void NxCapManage::setCallbacks(const NxCapListCallback& onList, const NxDeleteCallback& onDeleted,
                               const NxCapChangedCallback& onChanged)
{
    if (onList)
        m_listCallback = onList;
    setDeleteCallback(onDeleted);
    if (onChanged)
        m_changedCallback = onChanged;
}

int NxCapManage::onCapList(const std::string& body)
{
    NxCapList list;
    if (!parseCapList(body, list))
        return -1;
    if (m_listCallback)
        m_listCallback(&list);
    return 0;
}

void NxCapManage::onCapPush(const std::string& body)
{
    NxCapList list;
    if (!parseCapList(body, list))
        return;
    for (const NxCap& cap : list) {
        if (m_changedCallback)
            m_changedCallback(cap);
    }
}
