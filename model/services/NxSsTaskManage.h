#ifndef NXSSTASKMANAGE_H
#define NXSSTASKMANAGE_H

#include "core/NxBaseMgr.h"
#include "core/NxRequestCodes.h"
#include "core/NxRequestContexts.h"
#include "core/NxLateRequests.h"
#include "core/NxRequestParam.h"
#include "model/devices/NxResultSlot.h"
#include "model/devices/NxTermBaseManage.h"
#include "model/services/NxSsTask.h"


// Protocol manager of the sound-source table. It registers no codes and no
// type name and recognises its own answers.
//
// Callback codes: 247 with a std::vector<NxSsTask> (a list answer with rows),
// 250 with one NxSsTask per row of a "SqlConfig_soundsource" push, 251 with an
// NxRequestParam for every answer to a delete: id 0 for "200 OK", 1 for
// "400 FAILED", text the answer's body (an NxSsTaskDelAnswer, which also names the task);
// RemovedNotice with an int of the id for a DELETE notice of type name "SoundSource";
// LateNotice with an NxSsTaskLateAnswer for the answer to an add, change, start or stop that came
// after its request's wait ran out.
struct NxSsTaskDelAnswer : NxRequestParam
{
    int taskId = 0;   // the task the delete was built for; 0 when its request is unknown
    std::string name; // that task's name when the delete was sent
    bool late = false; // the answer came after the delete's wait ran out
};

struct NxSsTaskLateAnswer
{
    int op = 0;       // NxSsTask::Operation of the request
    int taskId = 0;   // the task it was built for (0 for an add)
    std::string name; // that task's name when it was sent
    bool ok = false;  // "200 OK"
    std::string text; // the answer's body
    int cseq = -1;
};

class NxSsTaskManage : public NxTermBaseManage, public NxBaseMgr
{
public:
    // Callback code of a DELETE notice; no request code.
    enum : unsigned { RemovedNotice = 0x10000 + 251, LateNotice = 0x10000 + 252 };

    NxSsTaskManage() = default;

    std::string buildListRequest(int cseq);
    std::string buildTaskRequest(int cseq, int op, const NxSsTask &task);
    // Appends one task per row; always true (a body that is not JSON gives no rows).
    bool parseTaskList(const std::string &body, std::vector<NxSsTask> &out);
    // A null callback leaves the stored one.
    void setCallback(const NxResultCallback &callback) { m_callback.set(callback); }

    void onResponse(int code, const std::string &body) override;
    bool onPush(const std::string &key, const std::string &body) override;
    bool onXmlPush(const std::string &body) override;
    int onFailure(int code, const std::string &body) override;
    void onDelete(const std::string &typeName, int id) override;
    void onRemoved(int id) override;

    // The sender's side of the request with CSeq `cseq`, once it returned `result`: a request
    // whose wait ran out has its answer, whenever it comes, reported as a late one. An add,
    // change, start or stop answered between the end of its wait and this is reported late here.
    void settle(int cseq, int result);

private:
    // The answers to an add or a change go to NxChangeAnswers by CSeq: a screen that kept one
    // whose wait ran out learns from it whether the change was made.
    static bool isAddOrChange(int code)
    {
        return code == NxCode::SsTaskOp + NxSsTask::OpAdd || code == NxCode::SsTaskOp + NxSsTask::OpMod;
    }
    // A start's or stop's answer matters only when it is late: the server's push shows the state.
    static bool isSwitch(int code) { return code == NxCode::SsTaskStart || code == NxCode::SsTaskStop; }
    void report(unsigned int code, void *record) { m_callback.report(code, record); }
    void reportDelete(bool ok, const std::string &body);
    // An add, change, start or stop answered (`ok`): reported when the answer is late.
    void answerChange(bool ok, const std::string &body);

    NxResultSlot m_callback;
    // The operation and the task each request names, by CSeq.
    struct Sent
    {
        int op = 0;
        int taskId = 0;
        std::string name;
    };
    void reportLate(const Sent &sent, bool ok, const std::string &body, int cseq);
    NxLateRequests<Sent> m_requests;
};

#endif
