/*
 * Turns regions into request bodies and list answers back into regions. Member ids travel as text
 * separated by spaces: parseRegionList splits it into members, and memberText builds it again for
 * a commit. The centre calls at the end reach the manager through nxCenterRequest, which supplies
 * the CSeq the request is built with.
 */
#include "model/devices/NxRegionManage.h"

#include "core/NxRequestCodes.h"
#include "core/NxStringUtil.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxJsonRows.h"

#include <unordered_set>

NxRegionManage::NxRegionManage()
    : NxGroupManageBase<NxRegion, NxRegionIdOf>(
          {&NxRegionManage::parseRegionList, NxRegionCode::List, NxRegionCode::Deleted, "Region", nullptr},
          NxRegionCode::Commit)
{
    // No handled codes: onResponse picks its own codes out of every answer.
    setTypeName("Region");
}

std::string NxRegionManage::buildRegionListRequest(int cseq)
{
    return buildSqlConfigRequest("RegionList", "select * from region", cseq);
}

std::string NxRegionManage::joinTerminalIds(const std::vector<NxBaseTerminal> &members)
{
    return joinMemberIds(members, [](const NxBaseTerminal &member) { return member.terminalId; });
}

// Joins the member ids, then adds the pieces of terminalIds that readId does not accept, so a
// commit keeps text that cannot be shown as a member. Readable ids in the old text are skipped,
// since members decides about them: with the one member 3 and the old text "3 4 x", the result is
// "3 x", and 4 is gone.
std::string NxRegionManage::memberText(const NxRegion &region)
{
    std::string text = joinTerminalIds(region.members);
    std::vector<std::string> pieces;
    splitString(region.terminalIds, pieces, " ");
    for (const std::string &piece : pieces) {
        int id = 0;
        if (piece.empty() || readId(piece, id))
            continue;
        // Without members the text starts with the first kept piece, not with a space.
        if (!text.empty())
            text += ' ';
        text += piece;
    }
    return text;
}

std::string NxRegionManage::buildRegionCommit(int cseq, const NxRegion &region, int action)
{
    Json::Value body(Json::objectValue);
    body["Id"] = intToString(region.id);
    body["Name"] = region.name;
    body["TerminalId"] = memberText(region);
    return buildActionCommit(cseq, "BroadRegion", body, action);
}

bool NxRegionManage::parseRegionList(const std::string &body, std::vector<NxRegion> &out)
{
    Json::Value rows;
    // A body that is no array leaves out untouched; otherwise the regions are added behind those
    // it already holds.
    if (!NxJson::parseArray(body, rows))
        return false;
    NxJson::forEachIdRow(rows, "region", "regionId", [&out](const Json::Value &row, int id) {
        NxRegion region;
        region.id = id;
        region.name = NxJson::text(row, "name");
        region.terminalIds = NxJson::text(row, "terminalId");
        std::vector<int> ids;
        splitInts(region.terminalIds, ids, " ");
        // A terminal is a member once, however often the server's text names it: a region whose
        // text repeats one id 50,000 times is one member, not 50,000 rows and look-ups.
        std::unordered_set<int> seen;
        seen.reserve(ids.size());
        // The text "5 7 5" gives the members 5 and 7: the loop follows the server's order, and
        // seen only filters out repeats.
        for (int id : ids) {
            if (!seen.insert(id).second)
                continue;
            NxBaseTerminal member;
            member.terminalId = id;
            region.members.push_back(member);
        }
        out.push_back(region);
    });
    return true;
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

int centerModRegion(NxManageCenter *centre, const NxRegion *region, int action, int *sentCSeq)
{
    // Set first, so that a caller whose call ends before anything is sent reads -1 and not a
    // leftover number.
    if (sentCSeq)
        *sentCSeq = -1;
    if (!region)
        return -1;
    return nxCenterRequest<NxRegionManage>(
        centre, NxCode::RegionMod, [&](NxRegionManage &m, int cseq) { return m.buildRegionCommit(cseq, *region, action); },
        sentCSeq);
}
