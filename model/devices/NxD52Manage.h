#pragma once

#include "core/NxBaseMgr.h"
#include "core/NxRequestCodes.h"
#include "model/devices/NxMic.h"
#include "model/devices/NxKindManage.h"

#include <string>
#include <vector>

class NxManageCenter;

// Request and result codes of the call microphones.
namespace NxD52Code {
enum : int {
    List = NxCode::D52List,
    Set = NxCode::D52Mod, // also the code of pushed rows
    Deleted = 232,        // DELETE notice, no request
    BtnCallList = NxCode::D52BtnCallList,
    AllBtnCalls = 234,    // handled by the cache, produced by no manager
    BtnCallSet = NxCode::D52BtnCallMod,
};
}

// Protocol manager of the call microphones ("DSK52", protocol name "D52").
// It keeps an empty type name and code list: answers are picked by code in
// onResponse and DELETE notices by the literal "D52".
class NxD52Manage : public NxKindManage<NxMic>
{
public:
    NxD52Manage();

    std::string buildD52ListRequest(int cseq);
    std::string buildBtnCallListRequest(int cseq, const NxMic &mic);
    std::string buildD52SetCommit(int cseq, const NxMic &mic);
    std::string buildBtnCallCommit(int cseq, const std::vector<NxMicBtnCall> &rows);

    // Request bodies.
    static std::string d52SetBody(const NxMic &mic);
    // Every row but the last goes into "ButtonCalls"; with four rows or more the
    // fourth also becomes "AlarmCall". Empty for no rows.
    static std::string btnCallBody(const std::vector<NxMicBtnCall> &rows);

    // Readers of the list and push bodies; false when the body is not a JSON array.
    static bool parseD52List(const std::string &body, std::vector<NxMic> &list);
    // Also false for an array with rows of which none has a readable terminalId.
    static bool parseBtnCallList(const std::string &body, std::vector<NxMicBtnCall> &rows);

    void onResponse(int code, const std::string &body) override;
};

// The flat calls of the kind are declared in NxCenterCalls.h.
