/*
 * Turns requests about mobile terminals into protocol messages and reads the answers back into
 * records. The flat functions at the end find the manager through the centre and let it build the
 * message once a CSeq is known. The answer arrives in onResponse, which picks a reader by code and
 * reports the result through m_callback. Two tables tie codes to list queries and to book commits,
 * so the check of a code and the builder for it work from the same rows. The callback has to be
 * set before a request for its answer to be heard.
 */
#include "model/devices/NxD62Manage.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxJsonRows.h"

#include <cstdio>

namespace {
const char *const TypeName = "D62";

// One readable list: the request code that selects it, the list name sent to the server and the
// query behind it.
struct SubList
{
    int code;
    const char *listName;
    const char *sql; // %d: the terminal id (the callable-terminal query has none)
};

// Searched by isSubListCode and buildD62SubListRequest, so a new row is enough to send its query.
// Its answer still needs a case in onResponse, and a book also a branch in parseBookList.
const SubList SubLists[] = {
    {NxD62Code::CallBook, "D62CallList", "select * from d62call where terminalId = %d"},
    {NxD62Code::AllCall, "AllCallD62List",
     "select terminalId,name,type from dsk52 union select terminalId,name,type from dsk54 union "
     "select terminalId,name,type from dsk61 union select terminalId,name,type from d62 order by terminalId"},
    {NxD62Code::SoundSource, "FixSsTaskList", "select * from d62soundsource where terminalId = %d"},
    {NxD62Code::RegionBook, "FixRegionList", "select * from d62broadcast where terminalId = %d"},
};

// One writable book: the commit code, the packet type of the POST and the body member that carries
// the new content.
struct BookCommit
{
    int code;
    const char *packetType;
    const char *key;
};

const BookCommit BookCommits[] = {
    {NxD62Code::CallBookSet, "D62CallBook", "Contacts"},
    {NxD62Code::SoundSourceSet, "D62SoundSource", "SoundSource"},
    {NxD62Code::RegionBookSet, "D62BroadBook", "RegionId"},
};

// The result points into the static table, so it stays valid and must not be deleted; null means
// the code commits no book.
const BookCommit *bookCommit(int code)
{
    for (const BookCommit &b : BookCommits) {
        if (b.code == code)
            return &b;
    }
    return nullptr;
}
} // namespace

NxD62Manage::NxD62Manage()
    : NxKindManage<NxD62>({&NxD62Manage::parseD62List, NxD62Code::List, NxD62Code::Deleted, TypeName, "SqlConfig_d62",
                           NxChangePlace::MoveToEnd})
{
    std::vector<int> codes;
    // Both ends are included: 278 to 292 gives 15 codes, among them 281, the delete notice that no
    // request uses.
    for (int code = NxD62Code::First; code <= NxD62Code::Last; ++code)
        codes.push_back(code);
    setHandledCodes(codes);
    setTypeName(TypeName);
    // The settings' answers settle a dialog's send whose wait ran out (its books' do not).
    setChangeCodes({NxD62Code::Set});
}

std::string NxD62Manage::buildD62ListRequest(int cseq)
{
    return buildSqlConfigRequest("D62List", "select terminalId,type,status,work,name,ip,ver from d62", cseq);
}

std::string NxD62Manage::buildD62Request(int cseq, int terminalId)
{
    return buildDataIdRequest(terminalId, "D62", cseq);
}

// Only the id and the name come from the record; changes to its other fields are not sent.
std::string NxD62Manage::d62SetBody(const NxD62 &d62)
{
    // The server takes the name through the talk-terminal change; a mobile
    // terminal has no volumes, so all four are sent as "0".
    Json::Value body(Json::objectValue);
    body["BellVol"] = "0";
    body["BroVol"] = "0";
    body["CallVol"] = "0";
    body["CapVol"] = "0";
    // Ids travel as JSON text, so terminal 12 is sent as "12" and not as a number.
    body["Id"] = intToString(d62.terminalId);
    body["Name"] = d62.name;
    return NxJson::write(body);
}

std::string NxD62Manage::buildD62SetCommit(int cseq, const NxD62 &d62)
{
    return m_request.buildPost(cseq, "ModTalkTerminal", d62SetBody(d62));
}

bool NxD62Manage::isSubListCode(int code)
{
    for (const SubList &s : SubLists) {
        if (s.code == code)
            return true;
    }
    return false;
}

// Example: terminal 12 with code CallBook gives "select * from d62call where terminalId = 12".
std::string NxD62Manage::buildD62SubListRequest(int cseq, int terminalId, int code)
{
    for (const SubList &s : SubLists) {
        if (s.code != code)
            continue;
        // This query has no placeholder and covers all terminals of its four tables, so it goes
        // out unformatted and terminalId is ignored.
        if (code == NxD62Code::AllCall)
            return buildSqlConfigRequest(s.listName, s.sql, cseq);
        char sql[256];
        // The longest format in the table has about 50 characters and an int adds at most 11, so
        // 256 bytes hold each query; a much longer one would be cut off silently. A new format
        // must take exactly one int.
        snprintf(sql, sizeof sql, s.sql, terminalId);
        return buildSqlConfigRequest(s.listName, sql, cseq);
    }
    return std::string();
}

// Also serves centerModD62Book as the test of a code, which is why an unknown code has to give an
// empty string rather than an empty JSON object.
std::string NxD62Manage::bookBody(const NxRequestParam &param)
{
    const BookCommit *b = bookCommit(param.code);
    if (!b)
        return std::string();
    Json::Value body(Json::objectValue);
    body["Action"] = "Mod";
    body["Id"] = intToString(param.id);
    // The member name depends on the book: text "5" for terminal 12 under CallBookSet gives Action
    // "Mod", Id "12" and Contacts "5".
    body[b->key] = param.text;
    return NxJson::write(body);
}

std::string NxD62Manage::buildD62BookCommit(int cseq, const NxRequestParam &param)
{
    const BookCommit *b = bookCommit(param.code);
    // Without this check an unknown code would dereference null for the packet type below.
    if (!b)
        return std::string();
    return m_request.buildPost(cseq, b->packetType, bookBody(param));
}

// Rows are appended to the list, which is not cleared first; the sort at the end then covers
// earlier entries too.
bool NxD62Manage::parseD62List(const std::string &body, std::vector<NxD62> &list)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    // Each field set below is assigned for each row without a condition. A new field needs the
    // same, or a row lacking it would inherit the value of the row before.
    NxD62 d62; // reused for every row
    NxJson::forEachIdRow(rows, "d62", "terminalId", [&](const Json::Value &row, int id) {
        d62.terminalId = id;
        d62.status = NxJson::toInt(row, "status");
        d62.work = NxJson::text(row, "work");
        d62.name = NxJson::text(row, "name");
        // An unnamed terminal still gets a label: id 12 becomes "D62_12".
        if (d62.name.empty())
            d62.name = "D62_" + NxJson::text(row, "terminalId");
        d62.type = NxJson::text(row, "type");
        d62.ver = NxJson::text(row, "ver");
        d62.ip = NxJson::text(row, "ip");
        list.push_back(d62);
    });
    sortByTerminalIdDescending(list);
    return true;
}

// Unlike parseD62List it does not sort: the rows keep the order of the answer, which the query
// asks for by ascending terminalId. Only id, type and name are read, as the query selects nothing
// else.
bool NxD62Manage::parseAllCallList(const std::string &body, std::vector<NxD62> &list)
{
    Json::Value rows;
    if (!NxJson::parseArray(body, rows))
        return false;
    NxJson::forEachIdRow(rows, "AllCallD62List", "terminalId", [&](const Json::Value &row, int id) {
        NxD62 d62;
        d62.terminalId = id;
        d62.type = NxJson::text(row, "type");
        d62.name = NxJson::text(row, "name");
        // The rows come from several kinds of terminal, so the substitute name starts with the
        // row's own type instead of a fixed prefix.
        if (d62.name.empty())
            d62.name = d62.type + "_" + NxJson::text(row, "terminalId");
        list.push_back(d62);
    });
    return true;
}

// The three books share one row format and differ in the table name and the id member; only the
// call book also has a type member, hence the null for the others.
bool NxD62Manage::parseBookList(int code, const std::string &body, std::vector<NxBookItem> &rows)
{
    if (code == NxD62Code::CallBook)
        return parseBookRows(body, "d62call", "contactId", "contactType", rows);
    if (code == NxD62Code::SoundSource)
        return parseBookRows(body, "d62soundsource", "sourceId", nullptr, rows);
    if (code == NxD62Code::RegionBook)
        return parseBookRows(body, "d62broadcast", "regionId", nullptr, rows);
    return false;
}

void NxD62Manage::onD62List(const std::string &body)
{
    // The list lives only until this method returns, so a receiver has to copy what it keeps. A
    // body that is not an array reports nothing, while an empty array reports an empty list.
    std::vector<NxD62> list;
    if (parseD62List(body, list))
        m_callback.report(NxD62Code::List, &list);
}

void NxD62Manage::onResponse(int code, const std::string &body)
{
    // Comes before the code check and the switch, because the answer to a change has no case below
    // and would otherwise go unnoticed by whoever waits for it.
    reportChangeAnswer(code, true);
    // Zero means the code belongs to this manager; any other result ends the handling here.
    if (handlesCode(code) != 0)
        return;
    switch (code) {
    case NxD62Code::List:
        onD62List(body);
        break;
    case NxD62Code::AllCall: {
        std::vector<NxD62> list;
        if (parseAllCallList(body, list))
            m_callback.report(code, &list);
        break;
    }
    case NxD62Code::CallBook:
    case NxD62Code::SoundSource:
    case NxD62Code::RegionBook: {
        std::vector<NxBookItem> rows;
        if (parseBookList(code, body, rows))
            m_callback.report(code, &rows);
        break;
    }
    default:
        // The single-terminal answer carries no field the record could take;
        // reporting it would put an empty terminal with id 0 into the cache.
        break;
    }
}

int centerSetD62Callback(NxManageCenter *centre, const NxResultCallback &callback)
{
    // The lambda holds the callback by reference, so it has to run before this function returns.
    return nxCenterSetCallback<NxD62Manage>(centre, [&](NxD62Manage &m) { m.setCallback(callback); });
}

int centerGetD62List(NxManageCenter *centre)
{
    return nxCenterRequest<NxD62Manage>(centre, NxD62Code::List,
                                        [](NxD62Manage &m, int cseq) { return m.buildD62ListRequest(cseq); });
}

int centerGetD62(NxManageCenter *centre, int id)
{
    return nxCenterRequest<NxD62Manage>(centre, NxD62Code::One,
                                        [id](NxD62Manage &m, int cseq) { return m.buildD62Request(cseq, id); });
}

int centerModD62(NxManageCenter *centre, const NxD62 *terminal, int *sentCSeq)
{
    if (!terminal)
        return -1;
    // The lambda keeps only the pointer, so the record must stay alive and unchanged until the
    // message is built.
    return nxCenterRequest<NxD62Manage>(
        centre, NxD62Code::Set,
        [terminal](NxD62Manage &m, int cseq) { return m.buildD62SetCommit(cseq, *terminal); }, sentCSeq);
}

int centerGetD62SubList(NxManageCenter *centre, const NxRequestParam *param)
{
    // Checked before a CSeq is used: the builder would answer a wrong code with an empty string,
    // which must not reach the server as a message.
    if (!param || !NxD62Manage::isSubListCode(param->code))
        return -1;
    return nxCenterRequest<NxD62Manage>(centre, param->code, [param](NxD62Manage &m, int cseq) {
        return m.buildD62SubListRequest(cseq, param->id, param->code);
    });
}

int centerModD62Book(NxManageCenter *centre, const NxRequestParam *param)
{
    // Builds the body once just to test the code; the body that is sent is built again when the
    // CSeq is known.
    if (!param || NxD62Manage::bookBody(*param).empty())
        return -1;
    return nxCenterRequest<NxD62Manage>(centre, param->code, [param](NxD62Manage &m, int cseq) {
        return m.buildD62BookCommit(cseq, *param);
    });
}
