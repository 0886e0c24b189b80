#include "model/devices/NxMicGroupManage.h"

#include "core/NxManageCenter.h"
#include "core/NxStringUtil.h"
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
    return m_request.buildSqlConfigQuery(cseq, "MicGroupList", "select * from callservergroup");
}

std::string NxMicGroupManage::joinIds(const std::vector<int> &ids)
{
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += std::to_string(ids[i]);
    }
    return out;
}

std::string NxMicGroupManage::buildGroupCommit(int cseq, const NxMicGroup &group, int action)
{
    Json::Value body(Json::objectValue);
    body["Action"] = actionName(action);
    body["CallWaitRule"] = std::to_string(group.callWaitRule);
    body["Dsk61Id"] = joinIds(group.members);
    body["Id"] = std::to_string(group.id);
    body["Name"] = group.name;
    body["RingTime"] = std::to_string(group.ringTime);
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

int centerSetMicGroupCallback(NxManageCenter *center, const NxResultCallback &callback)
{
    NxMicGroupManage *manager = center ? center->findManager<NxMicGroupManage>() : nullptr;
    if (!manager)
        return -1;
    manager->setCallback(callback);
    return 0;
}

int centerGetMicGroupList(NxManageCenter *center)
{
    NxMicGroupManage *manager = center ? center->findManager<NxMicGroupManage>() : nullptr;
    if (!manager)
        return -1;
    return center->requestBuilt(NxMicGroupCode::List,
                                [manager](int cseq) { return manager->buildGroupListRequest(cseq); });
}

int centerModMicGroup(NxManageCenter *center, const NxMicGroup &group, int action)
{
    NxMicGroupManage *manager = center ? center->findManager<NxMicGroupManage>() : nullptr;
    if (!manager)
        return -1;
    return center->requestBuilt(NxMicGroupCode::Commit, [&](int cseq) {
        return manager->buildGroupCommit(cseq, group, action);
    });
}
