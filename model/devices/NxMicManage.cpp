/*
 * Builds the server-microphone requests and turns answers, pushes and delete notices into records
 * for the callback. The center functions at the end start a request by passing a builder to
 * nxCenterSendBuilt; its answer comes back by code to onResponse, which picks the parser. Pushes
 * take another way, through onPush or onXmlPush to reportRows. Records are handed over as pointers
 * to local variables, so a receiver has to copy what it keeps before it returns. An answer that
 * cannot be parsed is not reported at all, which leaves the receiver's old rows in place.
 */
#include "model/devices/NxMicManage.h"

#include "core/NxRequestCodes.h"

#include "core/NxManageCenter.h"
#include "model/devices/NxCenterCalls.h"
#include "core/NxMsgCheck.h"
#include "model/devices/NxJsonRows.h"
#include "model/devices/NxListCache.h"

#include <cstdio>

namespace {

// Ties a book's request code to the list name and table it is asked with and to the columns its
// rows are read by. A new book needs a row here, a case in onResponse, a code within First to Last
// and a list in the cache's bookOf.
struct BookKeys
{
    int code;
    const char *listName;
    const char *table;
    const char *itemKey;
    const char *typeKey; // null: item type 0
};

const BookKeys books[] = {
    {NxMicCode::CallBook, "MicCallList", "d61call", "contactId", "contactType"},
    {NxMicCode::TransferBook, "FixTransferList", "d61transfercall", "transferId", "transferType"},
    {NxMicCode::MonitorBook, "FixMonitorList", "d61monitor", "monitorId", "monitorType"},
    {NxMicCode::SoundSourceBook, "FixSsTaskList", "d61soundsource", "sourceId", nullptr},
    {NxMicCode::BroadBook, "FixRegionList", "d61broadcast", "regionId", nullptr},
};

const BookKeys *bookOf(int code)
{
    for (const BookKeys &b : books) {
        if (b.code == code)
            return &b;
    }
    return nullptr;
}

// Ties a book commit's code to its packet type and to the body key that carries the new content.
// These codes differ from the ones that read the same books.
struct CommitKeys
{
    int code;
    const char *packetType;
    const char *key;
};

const CommitKeys commits[] = {
    {NxMicCode::CallBookCommit, "D61CallBook", "Contacts"},
    {NxMicCode::TransferCommit, "D61CallTransfer", "CallTransfer"},
    {NxMicCode::MonitorCommit, "D61MonitorBook", "Monitor"},
    {NxMicCode::SoundSourceCommit, "D61SoundSource", "SoundSource"},
    {NxMicCode::BroadCommit, "D61BroadBook", "RegionId"},
};

const char *const micListSql =
    "select terminalId,type,status,work,name,ip,capVol,callVol,bellVol,broVol,pttMode from dsk61";
// The order by sorts the whole union, not just its last select. parseCandidates keeps the row
// order, so this clause decides the order the candidates are reported in.
const char *const allCallSql =
    "select terminalId,name,type from dsk52 union select terminalId,name,type from dsk54 union select "
    "terminalId,name,type from dsk61 union select terminalId,name,type from d62 order by terminalId";
const char *const allPlaySql =
    "select terminalId,name,type,exten from dsk52 union select terminalId,name,type,exten from dsk54 union "
    "select terminalId,name,type,exten from ipamp order by terminalId";

NxMic micFromRow(const Json::Value &row, int id)
{
    NxMic mic;
    mic.terminalId = id;
    mic.status = NxJson::toInt(row, "status");
    mic.work = NxJson::text(row, "work");
    mic.name = NxJson::text(row, "name");
    mic.type = NxJson::text(row, "type");
    mic.exten = NxJson::text(row, "exten");
    mic.ver = NxJson::text(row, "ver");
    mic.ip = NxJson::text(row, "ip");
    mic.broVol = NxJson::volume(row, "broVol");
    mic.capVol = NxJson::volume(row, "capVol");
    mic.bellVol = NxJson::volume(row, "bellVol");
    mic.callVol = NxJson::volume(row, "callVol");
    // Read only when the row has the column, so that a missing value stays -1 and
    // buildMicSetCommit later leaves the mode out.
    if (row.isMember("pttMode"))
        mic.pttMode = NxJson::toInt(row, "pttMode");
    // An unnamed microphone is shown by its id: terminalId 17 gives "D61_17".
    if (mic.name.empty())
        mic.name = "D61_" + NxJson::text(row, "terminalId");
    return mic;
}

} // namespace

NxMicManage::NxMicManage()
{
    std::vector<int> codes;
    // Each code from First to Last is claimed, the commit codes included, so the range has to
    // cover any code added to the switch in onResponse.
    for (int c = NxMicCode::First; c <= NxMicCode::Last; ++c)
        codes.push_back(c);
    setHandledCodes(codes);
    setTypeName("MIC");
    setChangeCodes({NxMicCode::Settings});
}

int NxMicManage::onFailure(int code, const std::string &)
{
    reportChangeAnswer(code, false);
    return 0;
}

void NxMicManage::onResponse(int code, const std::string &body)
{
    // Comes before the filter and the parsing, so the answer to a change is told even though the
    // switch has no case for the Settings code. onFailure tells the same with false.
    reportChangeAnswer(code, true);
    if (handlesCode(code) != 0)
        return;
    switch (code) {
    case NxMicCode::List: {
        std::vector<NxMic> list;
        // An empty array is reported too, as an empty list; only an unreadable body is held back.
        if (parseMicList(body, list))
            m_callback.report(NxMicCode::List, &list);
        break;
    }
    case NxMicCode::Detail: {
        std::vector<NxMic> list;
        // The single record is read by the list parser, so the answer must be an array here as
        // well. An empty one has no front() and is not reported.
        if (parseMicList(body, list) && !list.empty())
            m_callback.report(NxMicCode::Detail, &list.front());
        break;
    }
    case NxMicCode::AllCallMics:
    case NxMicCode::AllPlayTerms: {
        std::vector<NxMic> list;
        if (parseCandidates(body, list))
            m_callback.report(static_cast<unsigned int>(code), &list);
        break;
    }
    case NxMicCode::CallBook:
    case NxMicCode::TransferBook:
    case NxMicCode::MonitorBook:
    case NxMicCode::SoundSourceBook:
    case NxMicCode::BroadBook: {
        std::vector<NxBookItem> rows;
        if (parseBook(code, body, rows))
            m_callback.report(static_cast<unsigned int>(code), &rows);
        break;
    }
    default:
        break;
    }
}

// Common end of both push forms. Unlike a list answer, a push without rows is not reported, since
// it changes nothing; the rows go out under PushedRows, which the cache merges instead of
// replacing its list.
void NxMicManage::reportRows(const std::string &body)
{
    std::vector<NxMic> list;
    if (parseMicList(body, list)) {
        // The cache moves a changed microphone to the end.
        nxLastRowOfEachId(list, [](const NxMic &m) { return m.terminalId; }, NxChangePlace::MoveToEnd, "dsk61 push");
        // All rows at once, applied by the cache in one pass.
        if (!list.empty())
            m_callback.report(NxCode::PushedRows, &list);
    }
}

bool NxMicManage::onPush(const std::string &key, const std::string &body)
{
    if (key != "SqlConfig_dsk61")
        return false;
    reportRows(body);
    return true;
}

// The return value tells whether the push was meant for this manager, not whether its rows could
// be read: a MicList push with an unreadable body still gives true.
bool NxMicManage::onXmlPush(const std::string &body)
{
    if (NxMsgCheck::tagName(body) != "MicList")
        return false;
    reportRows(body);
    return true;
}

void NxMicManage::onDelete(const std::string &typeName, int id)
{
    // Notices for other device types carry ids too, so the type name is compared first; otherwise
    // a foreign id could remove a microphone.
    if (typeName != this->typeName())
        return;
    m_callback.report(NxMicCode::Deleted, &id);
}

// Nothing to do: after a removal that is done, the cache's delMic drops the record itself.
void NxMicManage::onRemoved(int) {}

std::string NxMicManage::subListName(int code)
{
    if (const BookKeys *b = bookOf(code))
        return b->listName;
    if (code == NxMicCode::AllCallMics)
        return "AllCallMicList";
    if (code == NxMicCode::AllPlayTerms)
        return "AllPlayTerminalList";
    return std::string();
}

std::string NxMicManage::subListSql(int code, int terminalId)
{
    if (code == NxMicCode::AllCallMics)
        return allCallSql;
    if (code == NxMicCode::AllPlayTerms)
        return allPlaySql;
    const BookKeys *b = bookOf(code);
    if (!b)
        return std::string();
    // The longest table name in books has 15 characters, so with the fixed text and an
    // 11-character id the query stays near 60, well inside the buffer. CallBook for microphone 12
    // gives "select * from d61call where terminalId = 12".
    char sql[256];
    std::snprintf(sql, sizeof sql, "select * from %s where terminalId = %d", b->table, terminalId);
    return sql;
}

std::string NxMicManage::buildMicListRequest(int cseq)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return buildSqlConfigRequest("MicList", micListSql, cseq);
}

std::string NxMicManage::buildMicSubListRequest(int cseq, int terminalId, int code)
{
    // The query is made before the lock is taken, as it uses only constants and the arguments. A
    // code that is neither a book nor a candidate list ends here with an empty request.
    const std::string sql = subListSql(code, terminalId);
    if (sql.empty())
        return std::string();
    std::lock_guard<std::mutex> lock(m_lock);
    return buildSqlConfigRequest(subListName(code), sql, cseq);
}

std::string NxMicManage::buildMicRequest(int cseq, int terminalId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return buildDataIdRequest(terminalId, "Mic", cseq);
}

std::string NxMicManage::buildMicSetCommit(int cseq, const NxMic &mic)
{
    Json::Value body = talkTerminalFields(mic);
    // -1 means the server never reported a mode, so the key is left out rather than sent as a
    // value.
    if (mic.pttMode != -1)
        body["PttMode"] = intToString(mic.pttMode);
    std::lock_guard<std::mutex> lock(m_lock);
    return m_request.buildPost(cseq, "ModTalkTerminal", NxJson::write(body));
}

// Finds the packet by code and sends param.text unchanged under that packet's key; the caller has
// to supply it in the form the server expects. A code not in commits gives an empty string.
std::string NxMicManage::buildMicBookCommit(int cseq, const NxRequestParam &param)
{
    for (const CommitKeys &c : commits) {
        if (c.code != param.code)
            continue;
        Json::Value body(Json::objectValue);
        body["Action"] = "Mod";
        body["Id"] = intToString(param.id);
        body[c.key] = param.text;
        std::lock_guard<std::mutex> lock(m_lock);
        return m_request.buildPost(cseq, c.packetType, NxJson::write(body));
    }
    return std::string();
}

bool NxMicManage::parseMicList(const std::string &body, std::vector<NxMic> &out)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    NxJson::forEachIdRow(rows, "dsk61", "terminalId",
                         [&out](const Json::Value &row, int id) { out.push_back(micFromRow(row, id)); });
    // Sorted here as well as by the cache's list rule, so Detail and push rows also come highest
    // id first.
    sortByTerminalIdDescending(out);
    return true;
}

bool NxMicManage::parseCandidates(const std::string &body, std::vector<NxMic> &out)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    NxJson::forEachIdRow(rows, "candidates", "terminalId", [&out](const Json::Value &row, int id) {
        NxMic mic;
        mic.terminalId = id;
        mic.type = NxJson::text(row, "type");
        mic.exten = NxJson::text(row, "exten");
        mic.name = NxJson::text(row, "name");
        if (mic.name.empty()) {
            const std::string id = NxJson::text(row, "terminalId");
            // An unnamed terminal is called by its extension if it has one, else by its type: with
            // id 17, extension "801" gives "801_17", while "--" or an empty extension gives the
            // type followed by "_17". The inner id is the column's text and hides the numeric
            // parameter.
            if (!mic.exten.empty() && mic.exten != "--")
                mic.name = mic.exten + "_" + id;
            else
                mic.name = mic.type + "_" + id;
        }
        out.push_back(mic);
    });
    return true;
}

bool NxMicManage::parseBook(int code, const std::string &body, std::vector<NxBookItem> &out)
{
    const BookKeys *keys = bookOf(code);
    // A code that is not a book gives false before keys is used, so the null pointer is not
    // followed.
    return keys && parseBookRows(body, keys->table, keys->itemKey, keys->typeKey, out);
}

int centerGetMicList(NxManageCenter *centre)
{
    return nxCenterSendBuilt<NxMicManage>(centre, NxMicCode::List,
                                          [](NxMicManage &m, int cseq) { return m.buildMicListRequest(cseq); });
}

int centerGetMic(NxManageCenter *centre, int terminalId)
{
    return nxCenterSendBuilt<NxMicManage>(centre, NxMicCode::Detail, [terminalId](NxMicManage &m, int cseq) {
        return m.buildMicRequest(cseq, terminalId);
    });
}

int centerModMic(NxManageCenter *centre, const NxMic *mic, int *sentCSeq)
{
    if (!mic)
        return -1;
    return nxCenterSendBuilt<NxMicManage>(centre, NxMicCode::Settings,
                                          [mic](NxMicManage &m, int cseq) { return m.buildMicSetCommit(cseq, *mic); },
                                          sentCSeq);
}

int centerGetMicSubList(NxManageCenter *centre, const NxRequestParam *param)
{
    if (!param)
        return -1;
    return nxCenterSendBuilt<NxMicManage>(centre, param->code, [param](NxMicManage &m, int cseq) {
        return m.buildMicSubListRequest(cseq, param->id, param->code);
    });
}

int centerModMicBook(NxManageCenter *centre, const NxRequestParam *param)
{
    if (!param)
        return -1;
    // The code serves twice: it is the request code the answer comes back under, and it selects
    // the packet in buildMicBookCommit.
    return nxCenterSendBuilt<NxMicManage>(centre, param->code, [param](NxMicManage &m, int cseq) {
        return m.buildMicBookCommit(cseq, *param);
    });
}

int centerSetMicCallback(NxManageCenter *centre, const NxResultCallback &callback)
{
    return nxCenterSetCallback<NxMicManage>(centre, [&](NxMicManage &m) { m.setCallback(callback); });
}
