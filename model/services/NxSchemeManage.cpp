/*
 * Builds the requests that list, add, change, toggle and delete timer-plan schemes, and turns the
 * answers, refusals and pushed messages about them into callbacks. A flat call takes a CSeq from
 * the centre, has the manager build the text and file a context under that CSeq, sends it and, for
 * a change, then calls settle(). The answer reaches onResponse() or onFailure(), which look the
 * context up by the answered CSeq. A SET message arriving in between fills that context through
 * onXmlPush(). Callbacks are copied under m_lock and called after its release, so they may call
 * the manager again.
 */
#include "model/services/NxSchemeManage.h"

#include "core/NxChangeAnswers.h"
#include "core/NxManageCenter.h"
#include "model/devices/NxCenterCalls.h"
#include "core/NxMsgCheck.h"
#include "core/NxStringUtil.h"
#include "model/devices/NxXmlRead.h"
#include "model/devices/NxJsonRows.h"
#include "model/devices/NxListCache.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The index in both arrays is the scheme kind, so their order must stay the same. A larger
// KindCount needs a name in each, as a missing entry would be a null pointer in the comparisons of
// kindOfSetRoot() and kindOfDeleteName().
const char *const setRoots[NxSchemeCode::KindCount] = {"Scheme", "AmpScheme", "PowerScheme", "VolumeScheme"};
const char *const deleteNames[NxSchemeCode::KindCount] = {"SchemeData", "AmpSchemeData", "PowerSchemeData",
                                                          "VolumeScheme"};

// The root element's start tag as an empty element ("<Root a=\"1\"/>"), or "" when there is none.
std::string rootStartTag(const std::string &body)
{
    const std::size_t first = body.find('<');
    // The first '<' is taken to open the XML declaration, so the root is sought from the second
    // one: <?xml version="1.0"?><Scheme Id="5"><Item/></Scheme> gives <Scheme Id="5"/>.
    const std::size_t start = first == std::string::npos ? first : body.find('<', first + 1);
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = nxXmlTagEnd(body, start + 1);
    if (end == std::string::npos)
        return std::string();
    std::string tag = body.substr(start, end - start);
    // A root that is already an empty element loses its own slash first, or the result would end
    // in "//>".
    if (!tag.empty() && tag.back() == '/')
        tag.pop_back();
    return tag + "/>";
}

} // namespace

NxSchemeManage::NxSchemeManage() = default;

void NxSchemeManage::onResponse(int code, const std::string &body)
{
    if (code < NxSchemeCode::First || code > NxSchemeCode::Last)
        return;
    // Code 86 is 7 past First, which gives kind 1 and operation 3, a delete of the second kind.
    const int kind = (code - NxSchemeCode::First) / 4;
    const int operation = (code - NxSchemeCode::First) % 4;
    std::unique_lock<std::mutex> lock(m_lock);
    switch (operation) {
    case NxSchemeCode::List: {
        // A list asked before a change that went out since is older than that change: the
        // records held, with the change's own answer and notices, are newer than it.
        const int cseq = answeredCSeq();
        // Every kind sends the same query, so every list answer is read the same way.
        std::vector<NxScheme> rows;
        const bool parsed = parseSchemeList(body, rows);
        // Counted before the age test below, so listsRead() also rises for a list that is then
        // dropped.
        if (parsed)
            ++m_listsRead;
        // With a change sent under CSeq 11, the answer to a list asked under 10 stops here: the
        // held list stays and the list callback is not called. A negative CSeq cannot be compared
        // and passes.
        if (cseq >= 0 && cseq < m_lastChangeCSeq)
            return;
        if (parsed)
            m_schemes = rows;
        // An empty body ends here, but a non-empty body that is no list still goes on and reports
        // the held list unchanged.
        if (!parsed && body.empty())
            return;
        // The callback gets a pointer to this copy, so whatever it does to the list leaves
        // m_schemes alone.
        std::vector<NxScheme> list = m_schemes;
        NxSchemeListCallback callback = m_list;
        lock.unlock();
        if (callback)
            callback(&list, kind);
        return;
    }
    case NxSchemeCode::Add:
    case NxSchemeCode::Mod: {
        // Stands before the context lookup, so the outcome is reported even when no context is
        // found for the CSeq.
        NxChangeAnswers::instance()->report(answeredCSeq(), true);
        // The answer body is not read; the scheme it concerns is the one a SET message delivered
        // while this request waited, if any.
        Context context;
        bool late = false;
        if (!m_contexts.answer(answeredCSeq(), true, context, late))
            return;
        NxSchemeCallback callback = operation == NxSchemeCode::Add ? m_added : m_changed;
        lock.unlock();
        NxScheme scheme = context.delivered;
        // Without a SET message during the wait there is no record to hand over, so a plain
        // success calls neither m_added nor m_changed. The late report below does not depend on
        // this test.
        if (callback && !body.empty() && context.fresh)
            callback(&scheme, kind);
        if (late)
            reportLate(context, true, kind, answeredCSeq());
        return;
    }
    default: {
        // A delete answer whose request is unknown names no scheme.
        Context context;
        bool late = false;
        // The id comes from the context filed by buildDelRequest(), as the answer is not read for
        // one. Id 0 stands for no context and is kept from the callback.
        const int id = m_contexts.answer(answeredCSeq(), true, context, late) ? context.id : 0;
        NxSchemeDeletedCallback callback = m_deleted;
        lock.unlock();
        if (callback && id > 0)
            callback(id, kind);
        if (late)
            reportLate(context, true, kind, answeredCSeq());
        return;
    }
    }
}

int NxSchemeManage::onFailure(int code, const std::string &)
{
    if (code < NxSchemeCode::First || code > NxSchemeCode::Last)
        return 0;
    const int operation = (code - NxSchemeCode::First) % 4;
    // Only adds and changes are reported here, matching the success report in onResponse(). A
    // refused delete shows up only as a late answer, if it is one.
    if (operation == NxSchemeCode::Add || operation == NxSchemeCode::Mod)
        NxChangeAnswers::instance()->report(answeredCSeq(), false);
    Context context;
    bool late = false;
    // A refusal reports nothing to the cache; a late one is told as such.
    if (m_contexts.answer(answeredCSeq(), false, context, late) && late)
        reportLate(context, false, (code - NxSchemeCode::First) / 4, answeredCSeq());
    return 0;
}

// Takes m_lock itself, and the mutex is not recursive, so callers must have released it before
// they come here.
void NxSchemeManage::reportLate(const Context &context, bool ok, int kind, int cseq)
{
    NxSchemeLateCallback late;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        late = m_late;
    }
    if (!late)
        return;
    NxSchemeLateAnswer answer;
    answer.operation = context.operation;
    answer.toggle = context.toggle;
    answer.ok = ok;
    // This is only the flag that a SET message came. The record passed on is the one sent, not the
    // one delivered.
    answer.delivered = context.fresh;
    answer.sent = context.sent;
    answer.cseq = cseq;
    late(answer, kind);
}

// Closes the gap between a wait running out and its answer arriving. When the answer got in before
// this call, m_contexts.settle() returns true with its outcome in ok, and the late report is made
// here. Otherwise it is left to onResponse() or onFailure().
void NxSchemeManage::settle(int cseq, int result, int kind)
{
    Context context;
    bool ok = false;
    if (m_contexts.settle(cseq, result, context, ok))
        reportLate(context, ok, kind, cseq);
}

void NxSchemeManage::setLateCallback(const NxSchemeLateCallback &late)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_late = late;
}

// Returns true for its own key even when the body holds no usable rows, since the result says
// whose message it is and not whether it was read.
bool NxSchemeManage::onPush(const std::string &key, const std::string &body)
{
    if (key != "SqlConfig_timerplan")
        return false;
    std::vector<NxScheme> rows;
    parseSchemeList(body, rows);
    // The scheme lists change a scheme in place and append a new one.
    nxLastRowOfEachId(rows, [](const NxScheme &s) { return s.id; }, NxChangePlace::InPlace, key);
    NxSchemeCallback callback;
    NxSchemeRowsCallback pushed;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        callback = m_changed;
        pushed = m_pushed;
    }
    if (pushed) {
        // An unreadable or empty push leaves no rows, and the callback is then not called. A push
        // names no kind, so its rows are reported as kind 0.
        if (!rows.empty())
            pushed(rows, 0);
        return true;
    }
    // Iterates over copies because the callback takes a non-const pointer and may alter the
    // record.
    for (NxScheme scheme : rows) {
        if (callback)
            callback(&scheme, 0);
    }
    return true;
}

// False means only that the root names no scheme kind. Once the kind is known the message counts
// as taken, whether or not its attributes can be read.
bool NxSchemeManage::onXmlPush(const std::string &body)
{
    const int kind = kindOfSetRoot(NxMsgCheck::tagName(body));
    if (kind < 0)
        return false;
    // A body nested too deep is taken (its root names a scheme kind) but read as nothing, as
    // every XML body is. Only the root's attributes are read, so only its start tag is parsed;
    // a tag that is no well-formed XML is taken and read as nothing too.
    if (nxXmlNestedTooDeep(body))
        return true;
    TiXmlDocument doc;
    nxXmlParse(doc, rootStartTag(body));
    // A parse error and a missing root both end as a null root, which the steps below treat as
    // nothing to report.
    const TiXmlElement *root = doc.Error() ? nullptr : doc.RootElement();
    // A scheme whose id cannot be read is read as nothing too, so no change is filed under a
    // made-up id.
    int id = 0;
    if (root && !nxXmlId(root, "Id", id))
        root = nullptr;
    std::unique_lock<std::mutex> lock(m_lock);
    if (root) {
        const char *text = nullptr;
        m_current.id = id;
        m_current.name = (text = root->Attribute("SchemeName")) ? text : "";
        m_current.enable = (text = root->Attribute("Status")) ? readInt(text) : 0;
        m_current.remark = (text = root->Attribute("SchemeRemark")) ? text : "";
        // Level and type keep the value of the earlier message when the attribute is absent, while
        // name, enable and remark fall back to empty or 0.
        if ((text = root->Attribute("level")))
            m_current.level = readInt(text);
        if ((text = root->Attribute("type")))
            m_current.type = readInt(text);
        // It belongs to the newest add or change still waiting: a change only when it names
        // that change's scheme.
        const NxScheme delivered = m_current;
        // An add accepts any id because it was sent with "-1" and cannot know its own yet. A
        // change of scheme 5 accepts a message with Id 5 but not one with Id 6.
        m_contexts.updateNewest(
            [&delivered](const Context &c) {
                return c.operation == NxSchemeCode::Add ||
                       (c.operation == NxSchemeCode::Mod && c.id == delivered.id);
            },
            [&delivered](Context &c) {
                c.fresh = true;
                c.delivered = delivered;
            });
    }
    NxScheme scheme = m_current;
    NxSchemeCallback callback = m_changed;
    lock.unlock();
    // The changed callback runs at once, even for a message that belongs to a waiting add; m_added
    // follows when that add is answered.
    if (callback && root)
        callback(&scheme, kind);
    return true;
}

// Reports the deletion but leaves m_schemes as it is. The answer to this client's own delete uses
// the same callback, so a receiver should cope with hearing of one id twice.
void NxSchemeManage::onDelete(const std::string &typeName, int id)
{
    const int kind = kindOfDeleteName(typeName);
    if (kind < 0)
        return;
    NxSchemeDeletedCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        callback = m_deleted;
    }
    if (callback)
        callback(id, kind);
}

void NxSchemeManage::onRemoved(int) {}

// The kind is left unnamed because the query is the same for all four; it travels only in the
// request code.
std::string NxSchemeManage::buildListRequest(int cseq, int)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const std::string sql = "select * from timerplan";
    // The builder is shared by all requests, so it is reset first and used under the lock until
    // the finished text is returned.
    m_request.reset(m_request.getLine());
    m_request.appendCSeq(cseq);
    m_request.appendText(m_request.sqlConfigLine());
    m_request.appendPacketSubtype("schemelist");
    // The length covers the query alone, 23 bytes here, and not the line end put before it.
    m_request.appendContentLength(static_cast<int>(sql.size()));
    m_request.appendText(m_request.lineEnd());
    m_request.appendText(sql);
    return m_request.getRequestText();
}

// Uses the shared builder, so the caller must hold m_lock. The numbers go out as JSON strings.
std::string NxSchemeManage::buildPostBody(int cseq, const char *action, const NxScheme &scheme, bool add)
{
    Json::Value body(Json::objectValue);
    body["Action"] = action;
    body["Comment"] = scheme.comment;
    // An add ignores the record's own enable and id: a scheme with enable 0 and id 12 is added
    // with "1" and "-1", while a change sends "0" and "12".
    body["Enable"] = add ? std::string("1") : std::to_string(scheme.enable);
    body["Id"] = add ? std::string("-1") : std::to_string(scheme.id);
    body["Name"] = scheme.name;
    return m_request.buildPost(cseq, "TimerPlan", NxJson::write(body));
}

// Must run under m_lock and before the text is sent, or a quick answer would find no context for
// its CSeq.
void NxSchemeManage::putContext(int cseq, int operation, const NxScheme &scheme, bool toggle)
{
    Context context;
    context.operation = operation;
    context.id = scheme.id;
    context.toggle = toggle;
    context.sent = scheme;
    m_contexts.put(cseq, context);
    // Only ever raised, as CSeqs are drawn before the lock is taken and two threads may get here
    // out of order: 12 followed by 11 stays 12.
    if (cseq > m_lastChangeCSeq)
        m_lastChangeCSeq = cseq;
}

std::string NxSchemeManage::buildAddRequest(int cseq, const NxScheme &scheme)
{
    std::lock_guard<std::mutex> lock(m_lock);
    putContext(cseq, NxSchemeCode::Add, scheme, false);
    return buildPostBody(cseq, "Add", scheme, true);
}

std::string NxSchemeManage::buildModRequest(int cseq, const NxScheme &scheme)
{
    std::lock_guard<std::mutex> lock(m_lock);
    putContext(cseq, NxSchemeCode::Mod, scheme, false);
    return buildPostBody(cseq, "Mod", scheme, false);
}

std::string NxSchemeManage::buildDelRequest(int cseq, const NxScheme &scheme)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The record leaves the held list as the request is built, before any answer. A refusal does
    // not put it back; the next list answer that is taken decides.
    for (auto it = m_schemes.begin(); it != m_schemes.end(); ++it) {
        if (it->id == scheme.id) {
            m_schemes.erase(it);
            break;
        }
    }
    putContext(cseq, NxSchemeCode::Del, scheme, false);
    return buildPostBody(cseq, "Del", scheme, false);
}

std::string NxSchemeManage::buildSwitchRequest(int cseq, NxScheme &scheme)
{
    // Inverted before the context is filed, so both the context's sent record and the request
    // carry the new flag.
    scheme.enable = scheme.enable == 0 ? 1 : 0;
    std::lock_guard<std::mutex> lock(m_lock);
    putContext(cseq, NxSchemeCode::Mod, scheme, true);
    return buildPostBody(cseq, "Mod", scheme, false);
}

// Rows are appended to out, which is not cleared first. It touches no member, so it needs no lock.
bool NxSchemeManage::parseSchemeList(const std::string &body, std::vector<NxScheme> &out)
{
    Json::Value rows;
    std::string errors;
    if (!NxJson::parse(body, rows, &errors)) {
        std::printf("\nreader.getFormatedErrorMessages: %s", errors.c_str());
        return false;
    }
    // JSON of another shape is no list either: it must not empty the held list.
    if (!rows.isArray())
        return false;
    NxJson::forEachIdRow(rows, "timerplan", "timerplanId", [&out](const Json::Value &row, int id) {
        NxScheme scheme;
        scheme.id = id;
        scheme.name = NxJson::text(row, "name");
        // A row without a name gets one from its terminalId, so "12" becomes "Scheme_12".
        if (scheme.name.empty())
            scheme.name = "Scheme_" + NxJson::text(row, "terminalId");
        scheme.enable = NxJson::toInt(row, "enable");
        scheme.comment = NxJson::text(row, "comment");
        out.push_back(scheme);
    });
    return true;
}

// Compares exactly, including case: "PowerScheme" gives 2, and "powerscheme" gives -1.
int NxSchemeManage::kindOfSetRoot(const std::string &root)
{
    for (int k = 0; k < NxSchemeCode::KindCount; ++k) {
        if (root == setRoots[k])
            return k;
    }
    return -1;
}

// The delete names differ from the SET roots except for the last: "SchemeData" gives 0, "Scheme"
// gives -1, and "VolumeScheme" gives 3 in both.
int NxSchemeManage::kindOfDeleteName(const std::string &typeName)
{
    for (int k = 0; k < NxSchemeCode::KindCount; ++k) {
        if (typeName == deleteNames[k])
            return k;
    }
    return -1;
}

// Replaces all four together under one lock, so no message sees a mix of old and new. An empty
// function switches its report off.
void NxSchemeManage::setCallbacks(const NxSchemeListCallback &list, const NxSchemeCallback &added,
                                  const NxSchemeCallback &changed, const NxSchemeDeletedCallback &deleted)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_list = list;
    m_added = added;
    m_changed = changed;
    m_deleted = deleted;
}

void NxSchemeManage::setPushedCallback(const NxSchemeRowsCallback &pushed)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_pushed = pushed;
}

// Returns a copy of the last list taken, less the schemes for which a delete was built. Adds,
// changes and pushes do not alter it.
std::vector<NxScheme> NxSchemeManage::schemeList() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_schemes;
}

unsigned NxSchemeManage::listsRead() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_listsRead;
}

// The scheme of the last SET message with a readable id, of whichever kind; the kind itself is not
// kept.
NxScheme NxSchemeManage::currentScheme() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_current;
}

namespace {

// Gives null for a missing centre, a kind outside 0 to 3 or a missing manager, which the flat
// calls turn into -1.
NxSchemeManage *schemeManager(NxManageCenter *centre, int kind)
{
    if (!centre || kind < 0 || kind >= NxSchemeCode::KindCount)
        return nullptr;
    return centre->findManager<NxSchemeManage>();
}

} // namespace

// Files no context and needs no settle(), because a list answer is judged by its CSeq alone.
int centerGetSchemeList(NxManageCenter *centre, int kind)
{
    NxSchemeManage *m = schemeManager(centre, kind);
    if (!m)
        return -1;
    const int cseq = centre->nextCSeq();
    return centre->requestCode(NxSchemeCode::code(kind, NxSchemeCode::List), m->buildListRequest(cseq, kind));
}

int centerAddScheme(NxManageCenter *centre, const NxScheme *scheme, int kind, int *sentCSeq)
{
    NxSchemeManage *m = schemeManager(centre, kind);
    if (!m || !scheme)
        return -1;
    const int cseq = centre->nextCSeq();
    // Written before the request goes out, so that a callback running during the wait can already
    // compare CSeqs. It stays untouched when the call returns -1 above.
    if (sentCSeq)
        *sentCSeq = cseq;
    const int result = centre->requestCode(NxSchemeCode::code(kind, NxSchemeCode::Add), m->buildAddRequest(cseq, *scheme));
    // Must follow requestCode(), whose result tells whether the wait ran out.
    m->settle(cseq, result, kind);
    return result;
}

int centerModScheme(NxManageCenter *centre, const NxScheme *scheme, int kind, int *sentCSeq)
{
    NxSchemeManage *m = schemeManager(centre, kind);
    if (!m || !scheme)
        return -1;
    const int cseq = centre->nextCSeq();
    if (sentCSeq)
        *sentCSeq = cseq;
    const int result = centre->requestCode(NxSchemeCode::code(kind, NxSchemeCode::Mod), m->buildModRequest(cseq, *scheme));
    m->settle(cseq, result, kind);
    return result;
}

int centerToggleScheme(NxManageCenter *centre, const NxScheme *scheme, int kind)
{
    NxSchemeManage *m = schemeManager(centre, kind);
    if (!m || !scheme)
        return -1;
    // The builder inverts the flag in place, so it works on a copy. The request goes out under the
    // change code, and only the context's toggle flag tells it from an ordinary change.
    NxScheme toggled = *scheme;
    const int cseq = centre->nextCSeq();
    const int result = centre->requestCode(NxSchemeCode::code(kind, NxSchemeCode::Mod), m->buildSwitchRequest(cseq, toggled));
    m->settle(cseq, result, kind);
    return result;
}

int centerDelScheme(NxManageCenter *centre, const NxScheme *scheme, int kind)
{
    NxSchemeManage *m = schemeManager(centre, kind);
    if (!m || !scheme)
        return -1;
    const int cseq = centre->nextCSeq();
    const int result = centre->requestCode(NxSchemeCode::code(kind, NxSchemeCode::Del), m->buildDelRequest(cseq, *scheme));
    m->settle(cseq, result, kind);
    return result;
}

int centerSetSchemeCallbacks(NxManageCenter *centre, const NxSchemeListCallback &list,
                             const NxSchemeCallback &added, const NxSchemeCallback &changed,
                             const NxSchemeDeletedCallback &deleted)
{
    // Kind 0 serves only to pass the range check, as one manager holds the callbacks for all
    // kinds.
    NxSchemeManage *m = schemeManager(centre, 0);
    if (!m)
        return -1;
    m->setCallbacks(list, added, changed, deleted);
    return 0;
}

int centerSetSchemePushedCallback(NxManageCenter *centre, const NxSchemeRowsCallback &pushed)
{
    NxSchemeManage *m = schemeManager(centre, 0);
    if (!m)
        return -1;
    m->setPushedCallback(pushed);
    return 0;
}

int centerSetSchemeLateCallback(NxManageCenter *centre, const NxSchemeLateCallback &late)
{
    NxSchemeManage *m = schemeManager(centre, 0);
    if (!m)
        return -1;
    m->setLateCallback(late);
    return 0;
}
