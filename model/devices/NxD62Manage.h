#pragma once

#include "core/NxBaseMgr.h"
#include "core/NxRequestCodes.h"
#include "core/NxRequestParam.h"
#include "model/devices/NxBookItem.h"
#include "model/devices/NxD62.h"
#include "model/devices/NxKindManage.h"

#include <string>
#include <vector>

class NxManageCenter;

// Request and result codes of the mobile terminals.
namespace NxD62Code {
enum : int {
    List = NxCode::D62List,
    One = NxCode::D62One, // single-terminal query; also the code of pushed rows
    Set = NxCode::D62Mod,
    Deleted = 281,        // DELETE notice, no request
    CallBook = NxCode::D62CallBook,
    AllCall = NxCode::D62SubList283,
    CallBookSet = NxCode::D62CallBookMod,
    SoundSource = NxCode::D62SoundSourceBook,
    SoundSourceSet = NxCode::D62SoundSourceMod,
    RegionBook = NxCode::D62RegionBook,
    RegionBookSet = NxCode::D62RegionMod,
    First = 278,
    Last = 292,
};
}

// Protocol manager of the mobile terminals (type "D62").
class NxD62Manage : public NxKindManage<NxD62>
{
public:
    NxD62Manage();

    std::string buildD62ListRequest(int cseq);
    std::string buildD62Request(int cseq, int terminalId);
    std::string buildD62SetCommit(int cseq, const NxD62 &d62);
    // The list query of code 282, 283, 285 or 287; empty for any other code.
    std::string buildD62SubListRequest(int cseq, int terminalId, int code);
    // The commit of code 284, 286 or 288; empty for any other code.
    std::string buildD62BookCommit(int cseq, const NxRequestParam &param);

    static bool isSubListCode(int code);
    static std::string d62SetBody(const NxD62 &d62);
    // Empty for a code that is not a book commit.
    static std::string bookBody(const NxRequestParam &param);

    // Readers; false when the body is not a JSON array. parseD62List sorts by
    // terminal id, descending (stable).
    static bool parseD62List(const std::string &body, std::vector<NxD62> &list);
    static bool parseAllCallList(const std::string &body, std::vector<NxD62> &list);
    static bool parseBookList(int code, const std::string &body, std::vector<NxBookItem> &rows);

    void onResponse(int code, const std::string &body) override;

private:
    void onD62List(const std::string &body);
};

// The flat calls of the kind are declared in NxCenterCalls.h; centerGetD62SubList
// and centerModD62Book send nothing and return -1 for a code of another list.
