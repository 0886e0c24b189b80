#ifndef NXMICGROUPMANAGE_H
#define NXMICGROUPMANAGE_H

#include "core/NxBaseMgr.h"
#include "core/NxRequestCodes.h"
#include "model/devices/NxGroupManageBase.h"
#include "model/devices/NxMicGroup.h"

#include <string>
#include <vector>

// Request codes of the call groups.
namespace NxMicGroupCode {
enum : unsigned { List = NxCode::MicGroupList, Commit = NxCode::MicGroupMod, Deleted = 224 };
}

// Builds the call-group requests and reads the list answer and the "MicGroup" DELETE notice.
// The list answer reaches the callback as (222, std::vector<NxMicGroup>*), a commit's answer as
// (225, NxGroupCommitAnswer*), a delete notice as (224, int*); each only during the call, on the
// receive thread.
class NxMicGroupManage : public NxGroupManageBase<NxMicGroup, NxMicGroupIdOf>
{
public:
    NxMicGroupManage();

    std::string buildGroupListRequest(int cseq);
    // action 4 add, 5 change, 6 delete.
    std::string buildGroupCommit(int cseq, const NxMicGroup &group, int action);
    // The ids in decimal separated by single blanks.
    static std::string joinIds(const std::vector<int> &ids);
    // The list rows of an answer; false when the body is not a JSON array.
    static bool parseGroupList(const std::string &body, std::vector<NxMicGroup> &out);
};

#endif
