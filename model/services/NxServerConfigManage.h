#ifndef NXSERVERCONFIGMANAGE_H
#define NXSERVERCONFIGMANAGE_H

#include "core/NxBaseMgr.h"
#include "core/NxCommandRequest.h"
#include "core/NxRequestContexts.h"
#include "core/NxRequestParam.h"
#include "model/devices/NxResultSlot.h"
#include "model/services/NxServerParam.h"

#include <mutex>
#include <string>
#include <vector>

class NxManageCenter;

// Request codes of the server parameters, backups and restores.
namespace NxServerConfigCode {
enum : int {
    SetSystemName = 173,
    GetParameters = 174,
    SetRecordServer = 176,
    SetVadPttTimeOut = 177,
    GetLogServer = 178,
    SetLogServer = 179,
    SetAdminPassword = 180,
    Backup = 181,
    Recovery = 182,
    First = 162,
    Last = 186,
    // The callback code of an NxChangeAnswer (no request has it).
    ChangeAnswer = 1000
};
}

// The answer to one change request (173, 176, 177, 179-182; a backup's refusal only, as its
// success is the backup answer), reported under NxServerConfigCode::ChangeAnswer whether it came
// in time or late: `result` 0 done, 1 refused; `superseded` when a newer request of the same code
// was built before it came.
struct NxChangeAnswer
{
    int code = 0;
    int result = 0;
    bool superseded = false;
};

// Reads the server's parameter table, changes single parameters and the administrator
// password, and asks for backups and restores. Recognises its answers by the code range.
class NxServerConfigManage : public NxBaseMgr
{
public:
    NxServerConfigManage();

    void onResponse(int code, const std::string &body) override;
    int onFailure(int code, const std::string &body) override;
    bool onPush(const std::string &key, const std::string &body) override;
    bool onXmlPush(const std::string &body) override;
    void onDelete(const std::string &typeName, int id) override;
    void onRemoved(int id) override;

    bool checkCode(int code) const { return isOwnCode(code); }
    static bool isOwnCode(int code) { return code >= NxServerConfigCode::First && code <= NxServerConfigCode::Last; }

    // Read requests (174, 178); empty text for any other code.
    std::string buildGetRequest(int cseq, const NxRequestParam &param);
    // Change requests (173, 176, 177, 179-182); empty text for any other code.
    std::string buildSetRequest(int cseq, const NxRequestParam &param);
    // A null callback is ignored.
    void setCallback(const NxResultCallback &callback) { m_callback.set(callback); }

    // Rows of a JSON array of {"name","value"} objects; false when the body is no such array.
    static bool parseParameterList(const std::string &body, std::vector<NxServerParam> &out);
    // {"BackupFile","Md5"}; false when the body is no JSON object.
    static bool parseBackupAnswer(const std::string &body, NxServerParam &out);

private:
    std::mutex m_lock; // guards the request builder
    NxCommandRequest m_request;
    NxResultSlot m_callback;
    // Reports the answer to a change request (NxChangeAnswer).
    void reportChange(int code, int result);

    // The newest request of each change code: a change answer tells whether it was superseded.
    NxNewestRequests m_newestChange;
};

// Created with the other managers; no request code selects it, so it drops what it is offered.
class NxBackupMng : public NxBaseMgr
{
public:
    void onResponse(int, const std::string &) override {}
    bool onPush(const std::string &, const std::string &) override { return false; }
    bool onXmlPush(const std::string &) override { return false; }
    void onDelete(const std::string &, int) override {}
    void onRemoved(int) override {}
};

// Flat calls: -1 without a centre or manager, else the request result.
int centerQueryServerConfig(NxManageCenter *centre, const NxRequestParam *param);
int centerSetServerConfig(NxManageCenter *centre, const NxRequestParam *param);
int centerSetServerConfigCallback(NxManageCenter *centre, const NxResultCallback &callback);

#endif // NXSERVERCONFIGMANAGE_H
