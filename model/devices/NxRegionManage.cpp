#include "model/devices/NxRegionManage.h"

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

NxRegionManage::NxRegionManage()
{
    // No handled codes: onResponse picks its own codes out of every answer.
    setTypeName("Region");
}

void NxRegionManage::setCallback(const NxResultCallback &callback)
{
    std::lock_guard<std::mutex> lock(m_callbackLock);
    if (callback)
        m_callback = callback;
}

NxResultCallback NxRegionManage::callback() const
{
    std::lock_guard<std::mutex> lock(m_callbackLock);
    return m_callback;
}

std::string NxRegionManage::buildRegionListRequest(int cseq)
{
    return buildSqlConfigRequest("RegionList", "select * from region", cseq);
}

std::string NxRegionManage::joinTerminalIds(const std::vector<NxBaseTerminal> &members)
{
    std::string out;
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += intToString(members[i].terminalId);
    }
    return out;
}

std::string NxRegionManage::buildRegionCommit(int cseq, const NxRegion &region, int action)
{
    Json::Value body(Json::objectValue);
    body["Action"] = actionName(action);
    body["Id"] = intToString(region.id);
    body["Name"] = region.name;
    body["TerminalId"] = joinTerminalIds(region.members);
    return m_request.buildPost(cseq, "BroadRegion", NxJson::write(body));
}

bool NxRegionManage::parseRegionList(const std::string &body, std::vector<NxRegion> &out)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    NxJson::forEachRow(rows, [&out](const Json::Value &row) {
        NxRegion region;
        region.id = NxJson::toInt(row, "regionId");
        region.name = NxJson::text(row, "name");
        region.terminalIds = NxJson::text(row, "terminalId");
        std::vector<int> ids;
        splitInts(region.terminalIds, ids, " ");
        for (int id : ids) {
            NxBaseTerminal member;
            member.terminalId = id;
            region.members.push_back(member);
        }
        out.push_back(region);
    });
    return true;
}

void NxRegionManage::onResponse(int code, std::string body)
{
    if (code != static_cast<int>(NxRegionCode::List))
        return;  // 141 to 143 carry nothing to read
    std::vector<NxRegion> regions;
    if (!parseRegionList(body, regions) || regions.empty())
        return;  // an empty answer keeps the regions held
    if (NxResultCallback cb = callback())
        cb(NxRegionCode::List, &regions);
}

bool NxRegionManage::onPush(std::string key, std::string body)
{
    (void)key;
    (void)body;
    return false;
}

bool NxRegionManage::onXmlPush(std::string body)
{
    (void)body;
    return false;
}

void NxRegionManage::onDelete(std::string typeName, int id)
{
    if (typeName != "Region")
        return;
    if (NxResultCallback cb = callback())
        cb(NxRegionCode::Deleted, &id);
}

void NxRegionManage::onRemoved(int id)
{
    (void)id;
}

int centerSetRegionCallback(NxManageCenter *centre, const NxResultCallback &callback)
{
    return nxCenterSetCallback<NxRegionManage>(centre, [&](NxRegionManage &m) { m.setCallback(callback); });
}

int centerGetRegionList(NxManageCenter *centre)
{
    return nxCenterRequest<NxRegionManage>(centre, NxCode::RegionList,
                                           [](NxRegionManage &m, int cseq) { return m.buildRegionListRequest(cseq); });
}

int centerModRegion(NxManageCenter *centre, const NxRegion *region, int action)
{
    if (!region)
        return -1;
    return nxCenterRequest<NxRegionManage>(centre, NxCode::RegionMod, [&](NxRegionManage &m, int cseq) {
        return m.buildRegionCommit(cseq, *region, action);
    });
}
