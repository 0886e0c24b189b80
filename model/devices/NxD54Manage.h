#pragma once

#include "core/NxBaseMgr.h"
#include "core/NxRequestCodes.h"
#include "model/devices/NxMic.h"
#include "model/devices/NxKindManage.h"

#include <string>
#include <vector>

class NxManageCenter;

// Request and result codes of the LED microphones.
namespace NxD54Code {
enum : int {
    List = NxCode::D54List,
    Set = NxCode::D54Mod, // settings (mode 0) and broadcast volume (mode 2); also pushed rows
    Deleted = 242,        // DELETE notice, no request
    BtnCallList = NxCode::D54BtnCallList,
    LedSet = NxCode::D54Led, // LED settings (other modes) and the key-assignment commit
};
}

// Modes of centerModD54.
namespace NxD54Mode {
enum : int { Settings = 0, Led = 1, BroadcastVolume = 2 };
}

// Protocol manager of the LED microphones ("DSK54", protocol name "D54"); like
// the call-microphone manager it has an empty type name and code list.
class NxD54Manage : public NxKindManage<NxMic>
{
public:
    NxD54Manage();

    std::string buildD54ListRequest(int cseq);
    std::string buildBtnCallListRequest(int cseq, const NxMic &mic);
    std::string buildD54SetCommit(int cseq, const NxMic &mic);
    std::string buildIpAmpSetCommit(int cseq, const NxMic &mic);
    std::string buildLedCommit(int cseq, const NxMic &mic);
    std::string buildBtnCallCommit(int cseq, const NxMicBtnCall &row);

    static std::string ipAmpSetBody(const NxMic &mic);
    static std::string ledBody(const NxMic &mic);
    static std::string btnCallBody(const NxMicBtnCall &row);

    // False when the body is not a JSON array.
    static bool parseD54List(const std::string &body, std::vector<NxMic> &list);

    void onResponse(int code, const std::string &body) override;
};

// The flat calls of the kind are declared in NxCenterCalls.h.
