#ifndef NXSCHEMEMANAGE_H
#define NXSCHEMEMANAGE_H

#include "core/NxBaseMgr.h"
#include "core/NxCommandRequest.h"
#include "core/NxRequestContexts.h"
#include "model/devices/NxCenterCalls.h"
#include "core/NxLateRequests.h"
#include "model/services/NxScheme.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class NxManageCenter;

// Request code = 79 + 4 x kind + operation (0 list, 1 add, 2 change or toggle, 3 delete).
namespace NxSchemeCode {
enum : int { First = 79, Last = 94, List = 0, Add = 1, Mod = 2, Del = 3, KindCount = 4 };
inline int code(int kind, int operation) { return First + 4 * kind + operation; }
}

using NxSchemeListCallback = std::function<int(std::vector<NxScheme> *list, int kind)>;
using NxSchemeCallback = std::function<int(NxScheme *scheme, int kind)>;
using NxSchemeDeletedCallback = std::function<int(int id, int kind)>;
// The rows of one push (one per id), to be applied together.
using NxSchemeRowsCallback = std::function<int(std::vector<NxScheme> &rows, int kind)>;

// The answer to an add, change, toggle or delete that came after its request's wait ran out.
struct NxSchemeLateAnswer
{
    int operation = 0;      // NxSchemeCode::Add, Mod or Del
    bool toggle = false;    // a change sent by the enable toggle
    bool ok = false;        // "200 OK"; otherwise refused
    bool delivered = false; // a SET message delivered the scheme while the request waited
    NxScheme sent;          // the record as it was sent (a toggle's with its new flag)
    int cseq = -1;          // the request's CSeq
};
using NxSchemeLateCallback = std::function<void(const NxSchemeLateAnswer &answer, int kind)>;

// Protocol manager of the timer-plan table (four scheme kinds, one table on the server).
class NxSchemeManage : public NxBaseMgr
{
public:
    NxSchemeManage();

    void onResponse(int code, const std::string &body) override;
    int onFailure(int code, const std::string &body) override;
    bool onPush(const std::string &key, const std::string &body) override;
    bool onXmlPush(const std::string &body) override;
    void onDelete(const std::string &typeName, int id) override;
    void onRemoved(int id) override;

    std::string buildListRequest(int cseq, int kind);
    std::string buildAddRequest(int cseq, const NxScheme &scheme);
    std::string buildModRequest(int cseq, const NxScheme &scheme);
    std::string buildDelRequest(int cseq, const NxScheme &scheme);
    // Inverts the enable field of `scheme` (0 becomes 1, anything else 0), then builds the change.
    std::string buildSwitchRequest(int cseq, NxScheme &scheme);

    // Rows of a JSON array; false when the body is not JSON or not an array.
    static bool parseSchemeList(const std::string &body, std::vector<NxScheme> &out);
    // Kind of a SET root element or a DELETE type name; -1 for any other name.
    static int kindOfSetRoot(const std::string &root);
    static int kindOfDeleteName(const std::string &typeName);

    void setCallbacks(const NxSchemeListCallback &list, const NxSchemeCallback &added,
                      const NxSchemeCallback &changed, const NxSchemeDeletedCallback &deleted);

    // The rows of a push go to it all at once when it is set, else each to the changed callback.
    void setPushedCallback(const NxSchemeRowsCallback &pushed);

    // Reported, on the receive thread or from settle(), once for each late answer.
    void setLateCallback(const NxSchemeLateCallback &late);
    // The sender's side of a change request with CSeq `cseq`, once it returned `result`: a
    // request whose wait ran out has its answer, whenever it comes, reported as a late one.
    void settle(int cseq, int result, int kind);

    std::vector<NxScheme> schemeList() const;
    NxScheme currentScheme() const;
    // How many list answers were lists of schemes (a JSON array), counted before the request's
    // waiter hears of its answer: an answer that is no list, or an empty body, counts nothing.
    unsigned listsRead() const;

private:
    std::string buildPostBody(int cseq, const char *action, const NxScheme &scheme, bool add);
    void putContext(int cseq, int operation, const NxScheme &scheme, bool toggle);
    struct Context;
    void reportLate(const Context &context, bool ok, int kind, int cseq);

    mutable std::mutex m_lock; // guards everything below
    NxCommandRequest m_request;
    NxSchemeListCallback m_list;
    NxSchemeCallback m_added;
    NxSchemeCallback m_changed;
    NxSchemeRowsCallback m_pushed;
    NxSchemeDeletedCallback m_deleted;
    NxSchemeLateCallback m_late;
    std::vector<NxScheme> m_schemes;
    NxScheme m_current;
    // The CSeq of the last add, change or delete sent: a list asked before it and answered after
    // it is older than the change and is not taken.
    int m_lastChangeCSeq = -1;
    unsigned m_listsRead = 0;

    // What an add, change or delete request was about, by its CSeq.
    struct Context
    {
        int operation = 0;
        int id = 0; // the scheme a change or delete names
        bool toggle = false;
        NxScheme sent;
        // The scheme a SET message delivered while the request waited, reported with its answer.
        bool fresh = false;
        NxScheme delivered;
    };
    NxLateRequests<Context> m_contexts;
};

// Flat calls (kind 0..3): -1 without a centre or manager or for another kind, else the request result.
int centerGetSchemeList(NxManageCenter *centre, int kind);
// centerAddScheme and centerModScheme: model/devices/NxCenterCalls.h (with the CSeq they were sent under).
// Sends the change with the enable field inverted; `scheme` itself is left as it is.
int centerToggleScheme(NxManageCenter *centre, const NxScheme *scheme, int kind);
int centerDelScheme(NxManageCenter *centre, const NxScheme *scheme, int kind);
int centerSetSchemeCallbacks(NxManageCenter *centre, const NxSchemeListCallback &list,
                             const NxSchemeCallback &added, const NxSchemeCallback &changed,
                             const NxSchemeDeletedCallback &deleted);
int centerSetSchemeLateCallback(NxManageCenter *centre, const NxSchemeLateCallback &late);
int centerSetSchemePushedCallback(NxManageCenter *centre, const NxSchemeRowsCallback &pushed);

#endif // NXSCHEMEMANAGE_H
