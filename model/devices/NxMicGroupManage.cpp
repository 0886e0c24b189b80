/*
 * Turns call groups into server requests and list answers back into groups. The center functions
 * at the end are the way in: they pass a builder to nxCenterRequest, which supplies the manager
 * and the CSeq. The base class gets parseGroupList and the group codes from the constructor, so
 * this code needs no switch over answers.
 */
#include "model/devices/NxMicGroupManage.h"

#include "core/NxRequestCodes.h"
#include "core/NxStringUtil.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxJsonRows.h"

NxMicGroupManage::NxMicGroupManage()
    : NxGroupManageBase<NxMicGroup, NxMicGroupIdOf>(
          {&NxMicGroupManage::parseGroupList, NxMicGroupCode::List, NxMicGroupCode::Deleted, "MicGroup", nullptr},
          NxMicGroupCode::Commit)
{
    // No handled codes: onResponse picks its own codes out of every answer.
    setTypeName("MicGroup");
}

std::string NxMicGroupManage::buildGroupListRequest(int cseq)
{
    return buildSqlConfigRequest("MicGroupList", "select * from callservergroup", cseq);
}

std::string NxMicGroupManage::joinIds(const std::vector<int> &ids)
{
    return joinMemberIds(ids, [](int id) { return id; });
}

// Numbers travel as decimal text and the members as one blank-separated string: members 12, 7, 30
// are sent as "12 7 30" in Dsk61Id, keeping their order.
std::string NxMicGroupManage::buildGroupCommit(int cseq, const NxMicGroup &group, int action)
{
    Json::Value body(Json::objectValue);
    body["CallWaitRule"] = intToString(group.callWaitRule);
    body["Dsk61Id"] = joinIds(group.members);
    body["Id"] = intToString(group.id);
    body["Name"] = group.name;
    body["RingTime"] = intToString(group.ringTime);
    return buildActionCommit(cseq, "CallService", body, action);
}

bool NxMicGroupManage::parseGroupList(const std::string &body, std::vector<NxMicGroup> &out)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    NxJson::forEachIdRow(rows, "callservergroup", "groupId", [&out](const Json::Value &row, int id) {
        NxMicGroup group;
        group.id = id;
        group.name = NxJson::text(row, "name");
        group.callWaitRule = NxJson::toInt(row, "callWaitRule");
        group.ringTime = NxJson::toInt(row, "ringTime");
        // The row's terminalId column holds the whole member list, not one id; it is split at the
        // same blank that joinIds writes.
        splitInts(NxJson::text(row, "terminalId"), group.members, " ");
        out.push_back(group);
    });
    return true;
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

int centerModMicGroup(NxManageCenter *centre, const NxMicGroup *group, int action, int *sentCSeq)
{
    // Cleared before the null check, so that a caller without a group finds -1 and not a CSeq left
    // from an earlier commit.
    if (sentCSeq)
        *sentCSeq = -1;
    if (!group)
        return -1;
    return nxCenterRequest<NxMicGroupManage>(
        centre, NxCode::MicGroupMod,
        [&](NxMicGroupManage &m, int cseq) { return m.buildGroupCommit(cseq, *group, action); }, sentCSeq);
}
