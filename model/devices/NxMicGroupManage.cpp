#include "model/devices/NxMicGroupManage.h"

#include "core/NxRequestCodes.h"
#include "core/NxStringUtil.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxJsonRows.h"

namespace {

const char *actionName(int action)
{
    switch (action) {
    case 4: return "Add";
    case 5: return "Mod";
    case 6: return "Del";
    default: return "";
    }
}

} // namespace

NxMicGroupManage::NxMicGroupManage()
{
    // No handled codes: onResponse picks its own codes out of every answer.
    setTypeName("MicGroup");
}

void NxMicGroupManage::setCallback(const NxResultCallback &callback)
{
    std::lock_guard<std::mutex> lock(m_callbackLock);
    if (callback)
        m_callback = callback;
}

NxResultCallback NxMicGroupManage::callback() const
{
    std::lock_guard<std::mutex> lock(m_callbackLock);
    return m_callback;
}

std::string NxMicGroupManage::buildGroupListRequest(int cseq)
{
    return buildSqlConfigRequest("MicGroupList", "select * from callservergroup", cseq);
}

std::string NxMicGroupManage::joinIds(const std::vector<int> &ids)
{
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += intToString(ids[i]);
    }
    return out;
}

std::string NxMicGroupManage::buildGroupCommit(int cseq, const NxMicGroup &group, int action)
{
    Json::Value body(Json::objectValue);
    body["Action"] = actionName(action);
    body["CallWaitRule"] = intToString(group.callWaitRule);
    body["Dsk61Id"] = joinIds(group.members);
    body["Id"] = intToString(group.id);
    body["Name"] = group.name;
    body["RingTime"] = intToString(group.ringTime);
    return m_request.buildPost(cseq, "CallService", NxJson::write(body));
}

bool NxMicGroupManage::parseGroupList(const std::string &body, std::vector<NxMicGroup> &out)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    NxJson::forEachRow(rows, [&out](const Json::Value &row) {
        NxMicGroup group;
        // A missing key reads as 0 here, not as the record's default.
        group.id = NxJson::toInt(row, "groupId");
        group.name = NxJson::text(row, "name");
        group.callWaitRule = NxJson::toInt(row, "callWaitRule");
        group.ringTime = NxJson::toInt(row, "ringTime");
        splitInts(NxJson::text(row, "terminalId"), group.members, " ");
        out.push_back(group);
    });
    return true;
}

void NxMicGroupManage::onResponse(int code, std::string body)
{
    if (code != static_cast<int>(NxMicGroupCode::List))
        return;  // 223 to 226 carry nothing to read
    std::vector<NxMicGroup> groups;
    if (!parseGroupList(body, groups) || groups.empty())
        return;  // an empty answer keeps the groups held
    if (NxResultCallback cb = callback())
        cb(NxMicGroupCode::List, &groups);
}

bool NxMicGroupManage::onPush(std::string key, std::string body)
{
    (void)key;
    (void)body;
    return false;
}

bool NxMicGroupManage::onXmlPush(std::string body)
{
    (void)body;
    return false;
}

void NxMicGroupManage::onDelete(std::string typeName, int id)
{
    if (typeName != "MicGroup")
        return;
    if (NxResultCallback cb = callback())
        cb(NxMicGroupCode::Deleted, &id);
}

void NxMicGroupManage::onRemoved(int id)
{
    (void)id;
}

int centerSetMicGroupCallback(NxManageCenter *centre, const NxResultCallback &callback)
{
    return nxCenterSetCallback<NxMicGroupManage>(centre, [&](NxMicGroupManage &m) { m.setCallback(callback); });
}

int centerGetMicGroupList(NxManageCenter *centre)
{
    return nxCenterRequest<NxMicGroupManage>(centre, NxCode::MicGroupList,
                                           [](NxMicGroupManage &m, int cseq) { return m.buildGroupListRequest(cseq); });
}

int centerModMicGroup(NxManageCenter *centre, const NxMicGroup *group, int action)
{
    if (!group)
        return -1;
    return nxCenterRequest<NxMicGroupManage>(centre, NxCode::MicGroupMod, [&](NxMicGroupManage &m, int cseq) {
        return m.buildGroupCommit(cseq, *group, action);
    });
}
