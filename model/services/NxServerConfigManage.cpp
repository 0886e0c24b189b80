/*
 * Builds the requests that read the server's parameters, change them, and start backups and
 * restores, and reports their answers through a single callback. The flat calls hand a parameter
 * record to the manager, which picks the query or JSON body by its code. Parameter lists and
 * backup answers are reported under their own request code, while other successes and refused
 * changes go through reportChange() as an NxChangeAnswer. For that, buildSetRequest() notes the
 * CSeq of each change as it builds it, so an answer can tell whether a newer one has replaced it.
 */
#include "model/services/NxServerConfigManage.h"

#include "core/NxManageCenter.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxJsonRows.h"

namespace {

// POST packet type and body of one change request; false for a code that is no change.
bool setRequestBody(const NxRequestParam &param, std::string &packetType, Json::Value &body)
{
    body = Json::Value(Json::objectValue);
    // The four single-parameter codes set only this name and share the body after the switch; the
    // other changes fill in their own body and return from within it.
    const char *parameter = nullptr;
    switch (param.code) {
    case NxServerConfigCode::SetSystemName: parameter = "System_Name"; break;
    case NxServerConfigCode::SetRecordServer: parameter = "Record_Server"; break;
    case NxServerConfigCode::SetVadPttTimeOut: parameter = "Vad_Ptt_Time_Out"; break;
    case NxServerConfigCode::SetLogServer: parameter = "Talk_Log_Server"; break;
    case NxServerConfigCode::SetAdminPassword:
        packetType = "ModTalkManagerInfo";
        body["Action"] = "Mod";
        body["Name"] = "admin";
        body["PassWord"] = param.text;
        return true;
    case NxServerConfigCode::Backup:
        packetType = "DataBackup";
        body["BackupFile"] = param.text;
        return true;
    case NxServerConfigCode::Recovery:
        packetType = "DataRecovery";
        body["Md5"] = param.text2;
        body["RecoveryFile"] = param.text;
        return true;
    default:
        return false;
    }
    packetType = "SystemParameter";
    body["Action"] = "Mod";
    body["Name"] = parameter;
    // A SetSystemName request with the text "Hall" becomes Action "Mod", Name "System_Name", Value
    // "Hall".
    body["Value"] = param.text;
    return true;
}

} // namespace

NxServerConfigManage::NxServerConfigManage() = default;

void NxServerConfigManage::onResponse(int code, const std::string &body)
{
    if (!isOwnCode(code))
        return;
    if (code == NxServerConfigCode::GetParameters || code == NxServerConfigCode::GetLogServer) {
        // The callback gets a pointer to this local, so a receiver must copy what it wants to
        // keep. A body that cannot be read is not reported at all, while an empty array is
        // reported as an empty list.
        std::vector<NxServerParam> rows;
        if (parseParameterList(body, rows))
            m_callback.report(static_cast<unsigned int>(code), &rows);
    } else if (code == NxServerConfigCode::Backup) {
        NxServerParam answer;
        if (parseBackupAnswer(body, answer))
            m_callback.report(static_cast<unsigned int>(code), &answer);
    } else {
        // Takes any remaining code of the range, not just the listed changes, and leaves the body
        // unread.
        reportChange(code, 0);
    }
}

int NxServerConfigManage::onFailure(int code, const std::string &)
{
    // A refused read is not reported, whereas a refused backup is, as a change answer with result
    // 1.
    if (isOwnCode(code) && code != NxServerConfigCode::GetParameters && code != NxServerConfigCode::GetLogServer)
        reportChange(code, 1);
    return 0;
}

void NxServerConfigManage::reportChange(int code, int result)
{
    NxChangeAnswer answer;
    answer.code = code;
    answer.result = result;
    // If one code was sent under CSeq 20 and again under 21, the answer to 20 is marked superseded
    // and the answer to 21 is not.
    answer.superseded = m_newestChange.superseded(code, answeredCSeq());
    m_callback.report(NxServerConfigCode::ChangeAnswer, &answer);
}

// This manager lives on answers alone, so it claims no push and ignores deletions.
bool NxServerConfigManage::onPush(const std::string &, const std::string &) { return false; }
bool NxServerConfigManage::onXmlPush(const std::string &) { return false; }
void NxServerConfigManage::onDelete(const std::string &, int) {}
void NxServerConfigManage::onRemoved(int) {}

std::string NxServerConfigManage::buildGetRequest(int cseq, const NxRequestParam &param)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (param.code == NxServerConfigCode::GetParameters)
        return m_request.buildSqlConfigQuery(cseq, "SystemParameter", "select * from parameter");
    // Selects the value column alone, so the receiver should tell this answer by its code and not
    // by a parameter name.
    if (param.code == NxServerConfigCode::GetLogServer)
        return m_request.buildSqlConfigQuery(cseq, "TbLogServer",
                                             "select value from parameter where name = 'Talk_Log_Server'");
    return std::string();
}

std::string NxServerConfigManage::buildSetRequest(int cseq, const NxRequestParam &param)
{
    std::string packetType;
    Json::Value body;
    if (!setRequestBody(param, packetType, body))
        return std::string();
    // Noted before the text is returned for sending, so the CSeq is known when the answer comes. A
    // code without a body has already left above and is not noted.
    m_newestChange.note(param.code, cseq);
    std::lock_guard<std::mutex> lock(m_lock);
    return m_request.buildPost(cseq, packetType, NxJson::write(body));
}

bool NxServerConfigManage::parseParameterList(const std::string &body, std::vector<NxServerParam> &out)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    // Tests the rows before any is appended, so an array such as [{"name":"a"}, 3] is refused as a
    // whole and out stays as it was.
    for (Json::ArrayIndex i = 0; i < rows.size(); ++i) {
        if (!rows[i].isObject())
            return false;
    }
    NxJson::forEachRow(rows, [&out](const Json::Value &row) {
        NxServerParam param;
        param.name = NxJson::text(row, "name");
        param.value = NxJson::text(row, "value");
        param.type = NxServerParam::typeOfName(param.name);
        out.push_back(param);
    });
    return true;
}

// Fits the answer into a parameter record: name holds the backup file and value its Md5, with the
// type marking it as a backup answer. On false, out is untouched.
bool NxServerConfigManage::parseBackupAnswer(const std::string &body, NxServerParam &out)
{
    Json::Value answer;
    if (!NxJson::parse(body, answer) || !answer.isObject())
        return false;
    out.name = NxJson::text(answer, "BackupFile");
    out.value = NxJson::text(answer, "Md5");
    out.type = NxServerParam::BackupAnswer;
    return true;
}

int centerQueryServerConfig(NxManageCenter *centre, const NxRequestParam *param)
{
    // Tested here because param->code is read before the manager is involved. The lambda reads the
    // record through the caller's pointer, so it must outlive the call.
    if (!param)
        return -1;
    return nxCenterSendBuilt<NxServerConfigManage>(centre, param->code, [param](NxServerConfigManage &m, int cseq) {
        return m.buildGetRequest(cseq, *param);
    });
}

// Sends changes only: a read code passed here gets an empty text from buildSetRequest(), just as a
// change code does from buildGetRequest().
int centerSetServerConfig(NxManageCenter *centre, const NxRequestParam *param)
{
    if (!param)
        return -1;
    return nxCenterSendBuilt<NxServerConfigManage>(centre, param->code, [param](NxServerConfigManage &m, int cseq) {
        return m.buildSetRequest(cseq, *param);
    });
}

int centerSetServerConfigCallback(NxManageCenter *centre, const NxResultCallback &callback)
{
    return nxCenterSetCallback<NxServerConfigManage>(centre,
                                                     [&](NxServerConfigManage &m) { m.setCallback(callback); });
}
