/*
 * Builds the requests of the D54 microphones and reads their answers, along the same path as the
 * D52 manager: flat call, request text, onResponse, callback. Edits differ in that one call,
 * centerModD54, covers three kinds of change, and its mode selects both the request code and the
 * body. The settings body and the key-row reader are borrowed from NxD52Manage, so a change to
 * either there also changes what is sent or accepted here. Records are reported from local
 * vectors, which the callback must not keep pointers to.
 */
#include "model/devices/NxD54Manage.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxD52Manage.h"
#include "model/devices/NxJsonRows.h"

#include <cstdio>

NxD54Manage::NxD54Manage()
    : NxKindManage<NxMic>({&NxD54Manage::parseD54List, NxD54Code::List, NxD54Code::Deleted, "D54", "SqlConfig_dsk54"})
{
    // The LED settings' code is also the key row's, whose edit does not follow the answers.
    setChangeCodes({NxD54Code::Set, NxD54Code::LedSet});
}

std::string NxD54Manage::buildD54ListRequest(int cseq)
{
    return buildSqlConfigRequest("D54List", "select * from Dsk54", cseq);
}

std::string NxD54Manage::buildBtnCallListRequest(int cseq, const NxMic &mic)
{
    char sql[128];
    snprintf(sql, sizeof sql, "select * from d54buttoncall where terminalId = %d", mic.terminalId);
    return buildSqlConfigRequest("D54ButtonCall", sql, cseq);
}

std::string NxD54Manage::buildD54SetCommit(int cseq, const NxMic &mic)
{
    // The same body as the call microphone's settings.
    return m_request.buildPost(cseq, "ModTalkTerminal", NxD52Manage::d52SetBody(mic));
}

// Carries the volume, id and name only. Other fields changed in the same record do not reach the
// server this way, although the cache takes the whole record on success, so callers should change
// nothing else in mode 2.
std::string NxD54Manage::ipAmpSetBody(const NxMic &mic)
{
    Json::Value body(Json::objectValue);
    body["BroVol"] = intToString(mic.broVol);
    body["Id"] = intToString(mic.terminalId);
    body["Name"] = mic.name;
    return NxJson::write(body);
}

std::string NxD54Manage::buildIpAmpSetCommit(int cseq, const NxMic &mic)
{
    return m_request.buildPost(cseq, "IpAmpSet", ipAmpSetBody(mic));
}

// Sends the LED fields and the id without name or volumes, so a name edited in the same record
// needs a separate request in mode 0.
std::string NxD54Manage::ledBody(const NxMic &mic)
{
    Json::Value body(Json::objectValue);
    body["DisplayTime"] = intToString(mic.displayTime);
    body["Id"] = intToString(mic.terminalId);
    body["LedColor"] = intToString(mic.ledColor);
    body["LedTxt"] = mic.ledTxt;
    body["SwitchMode"] = intToString(mic.switchMode);
    return NxJson::write(body);
}

std::string NxD54Manage::buildLedCommit(int cseq, const NxMic &mic)
{
    return m_request.buildPost(cseq, "ModD54Led", ledBody(mic));
}

// One flat object for a single key row, where the D52 body nests its rows in an array and adds an
// alarm entry. The row's own terminalId says which microphone is changed.
std::string NxD54Manage::btnCallBody(const NxMicBtnCall &row)
{
    Json::Value body(Json::objectValue);
    body["Action"] = "Mod";
    body["CallServiceGroup"] = intToString(row.groupId);
    body["Dsk61"] = intToString(row.dsk61Id);
    body["Id"] = intToString(row.terminalId);
    body["StartCall"] = row.startCall;
    body["StopCall"] = row.stopCall;
    return NxJson::write(body);
}

std::string NxD54Manage::buildBtnCallCommit(int cseq, const NxMicBtnCall &row)
{
    return m_request.buildPost(cseq, "D54ButtonCall", btnCallBody(row));
}

bool NxD54Manage::parseD54List(const std::string &body, std::vector<NxMic> &list)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    NxMic mic; // reused: fields the reader does not name keep their defaults
    NxJson::forEachIdRow(rows, "dsk54", "terminalId", [&](const Json::Value &row, int id) {
        mic.terminalId = id;
        mic.status = NxJson::toInt(row, "status");
        mic.work = NxJson::text(row, "work");
        // Must be read before the name, whose fallback uses it: the record is reused, so reading
        // it later would put the previous row's extension into this row's name.
        mic.exten = NxJson::text(row, "exten");
        mic.name = NxJson::text(row, "name");
        if (mic.name.empty()) {
            // The id as text, hiding the int parameter, because it is joined to strings. Terminal
            // 12 becomes "D54_12" when exten is "--" and "305_12" when exten is "305".
            const std::string id = NxJson::text(row, "terminalId");
            mic.name = mic.exten == "--" ? "D54_" + id : mic.exten + "_" + id;
        }
        mic.ver = NxJson::text(row, "ver");
        mic.type = NxJson::text(row, "type");
        mic.ip = NxJson::text(row, "ip");
        mic.broVol = NxJson::volume(row, "broVol");
        mic.capVol = NxJson::volume(row, "capVol");
        mic.bellVol = NxJson::volume(row, "bellVol");
        mic.callVol = NxJson::volume(row, "callVol");
        // An RGB332 byte, and the switch time the settings dialog allows (sent back as stored).
        mic.ledColor = NxJson::toInt(row, "ledColor", 0, 255);
        mic.switchMode = NxJson::toInt(row, "switchMode");
        mic.displayTime = NxJson::toInt(row, "displayTime", 1, 255);
        mic.ledTxt = NxJson::text(row, "ledTxt");
        list.push_back(mic);
    });
    return true;
}

void NxD54Manage::onResponse(int code, const std::string &body)
{
    // Answers to edits are dealt with here alone; the branches below only handle the two lists.
    reportChangeAnswer(code, true);
    if (code == NxD54Code::List) {
        reportList(body);
    } else if (code == NxD54Code::BtnCallList) {
        std::vector<NxMicBtnCall> rows;
        // Both kinds share this reader, including its rule that an empty array is a valid answer
        // while rows without any usable id are not. On false the callback is not called.
        if (NxD52Manage::parseBtnCallList(body, rows))
            m_callback.report(NxD54Code::BtnCallList, &rows);
    }
}

int centerSetD54Callback(NxManageCenter *centre, const NxResultCallback &callback)
{
    return nxCenterSetCallback<NxD54Manage>(centre, [&](NxD54Manage &m) { m.setCallback(callback); });
}

int centerGetD54List(NxManageCenter *centre)
{
    return nxCenterRequest<NxD54Manage>(centre, NxD54Code::List,
                                        [](NxD54Manage &m, int cseq) { return m.buildD54ListRequest(cseq); });
}

int centerGetD54BtnCallList(NxManageCenter *centre, const NxMic *mic)
{
    if (!mic)
        return -1;
    return nxCenterRequest<NxD54Manage>(centre, NxD54Code::BtnCallList, [mic](NxD54Manage &m, int cseq) {
        return m.buildBtnCallListRequest(cseq, *mic);
    });
}

// The code is fixed before the request is made and the body is built later in the lambda. Mode 2,
// for example, goes out as "IpAmpSet" under Set, while mode 1 or an unlisted mode such as 7 goes
// out as "ModD54Led" under LedSet.
int centerModD54(NxManageCenter *centre, const NxMic *mic, int mode, int *sentCSeq)
{
    if (!mic)
        return -1;
    // Mode 0 the settings and 2 the broadcast volume go under 241, any other
    // mode (the LED settings) under 244.
    const int code = mode == NxD54Mode::Settings || mode == NxD54Mode::BroadcastVolume ? NxD54Code::Set
                                                                                       : NxD54Code::LedSet;
    return nxCenterRequest<NxD54Manage>(
        centre, code,
        [mic, mode](NxD54Manage &m, int cseq) {
            // These tests must split the modes exactly as the choice of code above does; a new
            // mode added in one place only would send its body under the wrong code.
            if (mode == NxD54Mode::Settings)
                return m.buildD54SetCommit(cseq, *mic);
            if (mode == NxD54Mode::BroadcastVolume)
                return m.buildIpAmpSetCommit(cseq, *mic);
            return m.buildLedCommit(cseq, *mic);
        },
        sentCSeq);
}

// Shares LedSet with the LED settings, so the code alone does not tell the two answers apart. No
// CSeq is passed out, and the caller has just the returned result to go by.
int centerModD54BtnCall(NxManageCenter *centre, const NxMicBtnCall *row)
{
    if (!row)
        return -1;
    return nxCenterRequest<NxD54Manage>(centre, NxD54Code::LedSet, [row](NxD54Manage &m, int cseq) {
        return m.buildBtnCallCommit(cseq, *row);
    });
}
