#ifndef NXMICMANAGE_H
#define NXMICMANAGE_H

#include "core/NxBaseMgr.h"
#include "core/NxCommandRequest.h"
#include "core/NxRequestParam.h"
#include "model/devices/NxBookItem.h"
#include "model/devices/NxMic.h"
#include "model/devices/NxResultSlot.h"
#include "model/devices/NxTermBaseManage.h"

#include <mutex>
#include <string>
#include <vector>

class NxManageCenter;

// Request codes of the server microphones (each is also the code of its answer).
namespace NxMicCode {
enum : int {
    List = 262,
    Detail = 263,
    Settings = 264,
    Deleted = 265,       // no request: DELETE notice "MIC"
    CallBook = 266,
    AllCallMics = 267,
    CallBookCommit = 268,
    AllPlayTerms = 269,
    TransferBook = 270,
    TransferCommit = 271,
    MonitorBook = 272,
    MonitorCommit = 273,
    SoundSourceBook = 274,
    SoundSourceCommit = 275,
    BroadBook = 276,
    BroadCommit = 277,
    First = 262,
    Last = 276
};
}

// Protocol manager of the server microphones: the list, seven sub-lists, the settings commit
// and five book commits. Type name "MIC".
class NxMicManage : public NxTermBaseManage, public NxBaseMgr
{
public:
    NxMicManage();

    void onResponse(int code, const std::string &body) override;
    int onFailure(int code, const std::string &body) override;
    bool onPush(const std::string &key, const std::string &body) override;
    bool onXmlPush(const std::string &body) override;
    void onDelete(const std::string &typeName, int id) override;
    void onRemoved(int id) override;

    std::string buildMicListRequest(int cseq);
    // Empty text for a code that is no sub-list.
    std::string buildMicSubListRequest(int cseq, int terminalId, int code);
    std::string buildMicRequest(int cseq, int terminalId);
    std::string buildMicSetCommit(int cseq, const NxMic &mic);
    // Empty text for a code that is no book commit.
    std::string buildMicBookCommit(int cseq, const NxRequestParam &param);

    // A null callback leaves the stored one.
    void setCallback(const NxResultCallback &callback) { m_callback.set(callback); }

    // SQL text of a list query, %d replaced by the id; empty for another code.
    static std::string subListSql(int code, int terminalId);
    static std::string subListName(int code);
    // Microphone rows, sorted by id descending; false when the body is no JSON array.
    static bool parseMicList(const std::string &body, std::vector<NxMic> &out);
    // Candidate rows (267, 269) in reply order.
    static bool parseCandidates(const std::string &body, std::vector<NxMic> &out);
    // Book rows of one of the five books, in reply order.
    static bool parseBook(int code, const std::string &body, std::vector<NxBookItem> &out);

private:
    // The microphone rows of a pushed body, together, as a NxCode::PushedRows result.
    void reportRows(const std::string &body);

    std::mutex m_lock; // guards the request builder
    NxResultSlot m_callback;
};

// Flat calls: -1 without a centre or manager (or a code the call does not send), else the
// request result.
int centerGetMicList(NxManageCenter *centre);
int centerGetMic(NxManageCenter *centre, int terminalId);
// `sentCSeq` as in NxCenterCalls.h, which gives it its default.
int centerModMic(NxManageCenter *centre, const NxMic *mic, int *sentCSeq);
int centerGetMicSubList(NxManageCenter *centre, const NxRequestParam *param);
int centerModMicBook(NxManageCenter *centre, const NxRequestParam *param);
int centerSetMicCallback(NxManageCenter *centre, const NxResultCallback &callback);

#endif // NXMICMANAGE_H
