#ifndef NXREGIONMANAGE_H
#define NXREGIONMANAGE_H

#include "core/NxBaseMgr.h"
#include "core/NxRequestCodes.h"
#include "model/devices/NxGroupManageBase.h"
#include "model/devices/NxRegion.h"

#include <string>
#include <vector>

// Request codes of the regions.
namespace NxRegionCode {
enum : unsigned { List = NxCode::RegionList, Commit = NxCode::RegionMod, Deleted = 143 };
}

// Builds the region requests and reads the list answer and the "Region" DELETE notice.
// The list answer reaches the callback as (140, std::vector<NxRegion>*), a commit's answer as
// (142, NxGroupCommitAnswer*), a delete notice as (143, int*); each only during the call, on
// the receive thread.
class NxRegionManage : public NxGroupManageBase<NxRegion, NxRegionIdOf>
{
public:
    NxRegionManage();

    std::string buildRegionListRequest(int cseq);
    // action 4 add, 5 change, 6 delete.
    std::string buildRegionCommit(int cseq, const NxRegion &region, int action);
    // The members' terminal ids in decimal separated by single blanks.
    static std::string joinTerminalIds(const std::vector<NxBaseTerminal> &members);
    // The member text a commit sends: the members' ids (joinTerminalIds), then the pieces of
    // the region's received text that are no id ("1001,1002"), as the server wrote them. The
    // console cannot read those as members, so it keeps them as the server holds them.
    static std::string memberText(const NxRegion &region);
    // The list rows of an answer; false when the body is not a JSON array.
    static bool parseRegionList(const std::string &body, std::vector<NxRegion> &out);
};

#endif
