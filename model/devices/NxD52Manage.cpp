/*
 * Turns list, settings and key-assignment requests for the D52 microphones into protocol text, and
 * the JSON answers back into records. The flat calls at the end are the way in: they refuse a null
 * record, then give nxCenterRequest a request code and a lambda that builds the text for the CSeq
 * it is handed. Answers come back through onResponse, which picks a reader by code and passes the
 * rows to the callback, so centerSetD52Callback belongs before the first request. The body
 * builders and readers are static and keep no state, which lets NxD54Manage use two of them.
 */
#include "model/devices/NxD52Manage.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxJsonRows.h"

#include <cstdio>

NxD52Manage::NxD52Manage()
    : NxKindManage<NxMic>({&NxD52Manage::parseD52List, NxD52Code::List, NxD52Code::Deleted, "D52", "SqlConfig_dsk52"})
{
    // Only the settings edit is followed by its answer. The key-row commit is left out, and
    // centerModD52BtnCall accordingly offers no CSeq to its caller.
    setChangeCodes({NxD52Code::Set});
}

std::string NxD52Manage::buildD52ListRequest(int cseq)
{
    return buildSqlConfigRequest("D52List", "select * from Dsk52", cseq);
}

std::string NxD52Manage::buildBtnCallListRequest(int cseq, const NxMic &mic)
{
    // The fixed text takes 47 characters and a 32-bit int at most 11 more, so the query fits; redo
    // this sum before lengthening the condition.
    char sql[128];
    snprintf(sql, sizeof sql, "select * from d52buttoncall where terminalId = %d", mic.terminalId);
    return buildSqlConfigRequest("D52ButtonCall", sql, cseq);
}

std::string NxD52Manage::d52SetBody(const NxMic &mic)
{
    return NxJson::write(talkTerminalFields(mic));
}

std::string NxD52Manage::buildD52SetCommit(int cseq, const NxMic &mic)
{
    return m_request.buildPost(cseq, "ModTalkTerminal", d52SetBody(mic));
}

// The position of a row decides its meaning, so callers must keep the order. Four rows give three
// "ButtonCalls" entries, and the fourth, with startCall "801" and stopCall "802", becomes the
// "AlarmCall" text "801 802"; its dsk61Id and groupId are not sent.
std::string NxD52Manage::btnCallBody(const std::vector<NxMicBtnCall> &rows)
{
    if (rows.empty())
        return std::string();
    Json::Value body(Json::objectValue);
    body["Action"] = "Mod";
    // The first row names the microphone for the whole commit; the ids in the other rows are not
    // looked at.
    body["Id"] = intToString(rows.front().terminalId);
    Json::Value &calls = body["ButtonCalls"]; // stays null for a single row
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const NxMicBtnCall &row = rows[i];
        Json::Value item(Json::objectValue);
        item["StartCall"] = row.startCall;
        item["StopCall"] = row.stopCall;
        item["Dsk61"] = intToString(row.dsk61Id);
        item["CallServiceGroup"] = intToString(row.groupId);
        calls.append(item);
    }
    if (rows.size() >= 4)
        body["AlarmCall"] = rows[3].startCall + " " + rows[3].stopCall;
    return NxJson::write(body);
}

std::string NxD52Manage::buildBtnCallCommit(int cseq, const std::vector<NxMicBtnCall> &rows)
{
    if (rows.empty())
        return std::string();
    return m_request.buildPost(cseq, "D52ButtonCall", btnCallBody(rows));
}

bool NxD52Manage::parseD52List(const std::string &body, std::vector<NxMic> &list)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    // One record reused for every row: fields the reader names are overwritten,
    // the others keep their defaults.
    NxMic mic;
    NxJson::forEachIdRow(rows, "dsk52", "terminalId", [&](const Json::Value &row, int id) {
        mic.terminalId = id;
        mic.status = NxJson::toInt(row, "status");
        mic.name = NxJson::text(row, "name");
        // An unnamed terminal 17 becomes "D52_17". The name is read again for each row, so this
        // substitute does not carry over to the next one.
        if (mic.name.empty())
            mic.name = "D52_" + NxJson::text(row, "terminalId");
        mic.ver = NxJson::text(row, "ver");
        mic.ip = NxJson::text(row, "ip");
        mic.type = NxJson::text(row, "type");
        mic.exten = NxJson::text(row, "exten");
        mic.ppt = NxJson::toInt(row, "ppt");
        mic.aec = NxJson::toInt(row, "aec");
        mic.broVol = NxJson::volume(row, "broVol");
        mic.capVol = NxJson::volume(row, "capVol");
        mic.bellVol = NxJson::volume(row, "bellVol");
        mic.callVol = NxJson::volume(row, "callVol");
        list.push_back(mic);
    });
    return true;
}

bool NxD52Manage::parseBtnCallList(const std::string &body, std::vector<NxMicBtnCall> &rows)
{
    Json::Value array;
    if (!NxJson::parseArray(body, array))
        return false;
    NxMicBtnCall call;
    // The caller's vector may already hold rows, so success is judged by growth from here and not
    // by whether it is empty.
    const size_t before = rows.size();
    NxJson::forEachIdRow(array, "buttoncall", "terminalId", [&](const Json::Value &row, int id) {
        call.terminalId = id;
        call.startCall = NxJson::text(row, "startCall");
        call.stopCall = NxJson::text(row, "stopCall");
        call.dsk61Id = NxJson::toInt(row, "dsk61Id");
        call.groupId = NxJson::toInt(row, "groupId");
        rows.push_back(call);
    });
    // Rows of which none names its microphone are no key rows: taken as such, every key would
    // read as cleared.
    return array.size() == 0 || rows.size() > before;
}

void NxD52Manage::onResponse(int code, const std::string &body)
{
    // Comes before the choice by code because a settings answer matches neither branch below and
    // would otherwise go unreported.
    reportChangeAnswer(code, true);
    if (code == NxD52Code::List) {
        reportList(body);
    } else if (code == NxD52Code::BtnCallList) {
        std::vector<NxMicBtnCall> rows;
        // An unreadable body reports nothing, so the receiver keeps what it had. The vector ends
        // with this block, so the receiver must copy the rows before it returns.
        if (parseBtnCallList(body, rows))
            m_callback.report(NxD52Code::BtnCallList, &rows);
    }
}

int centerSetD52Callback(NxManageCenter *centre, const NxResultCallback &callback)
{
    return nxCenterSetCallback<NxD52Manage>(centre, [&](NxD52Manage &m) { m.setCallback(callback); });
}

int centerGetD52List(NxManageCenter *centre)
{
    return nxCenterRequest<NxD52Manage>(centre, NxD52Code::List,
                                        [](NxD52Manage &m, int cseq) { return m.buildD52ListRequest(cseq); });
}

int centerGetD52BtnCallList(NxManageCenter *centre, const NxMic *mic)
{
    if (!mic)
        return -1;
    return nxCenterRequest<NxD52Manage>(centre, NxD52Code::BtnCallList, [mic](NxD52Manage &m, int cseq) {
        return m.buildBtnCallListRequest(cseq, *mic);
    });
}

int centerModD52(NxManageCenter *centre, const NxMic *mic, int *sentCSeq)
{
    if (!mic)
        return -1;
    return nxCenterRequest<NxD52Manage>(
        centre, NxD52Code::Set, [mic](NxD52Manage &m, int cseq) { return m.buildD52SetCommit(cseq, *mic); }, sentCSeq);
}

int centerModD52BtnCall(NxManageCenter *centre, const std::vector<NxMicBtnCall> *rows)
{
    // Only the dialog's four rows are sent: any other count would drop a key or
    // write one twice on the server.
    if (!rows || rows->size() != 4)
        return -1;
    return nxCenterRequest<NxD52Manage>(centre, NxD52Code::BtnCallSet, [rows](NxD52Manage &m, int cseq) {
        return m.buildBtnCallCommit(cseq, *rows);
    });
}
