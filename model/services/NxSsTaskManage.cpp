#include "model/services/NxSsTaskManage.h"

#include "core/NxChangeAnswers.h"
#include "core/NxRequestCodes.h"
#include "core/NxRequestParam.h"
#include "model/devices/NxListCache.h"

std::string NxSsTaskManage::buildListRequest(int cseq)
{
    return buildSqlConfigRequest("SoundSourceList", "select * from soundsource", cseq);
}

std::string NxSsTaskManage::buildTaskRequest(int cseq, int op, const NxSsTask &task)
{
    if (op >= NxSsTask::OpAdd && op <= NxSsTask::OpStop)
        m_requests.put(cseq, Sent{op, task.id, task.name});
    return m_request.buildPost(cseq, ssTaskPacketType(op), buildSsTaskBody(task, op));
}

bool NxSsTaskManage::parseTaskList(const std::string &body, std::vector<NxSsTask> &out)
{
    parseSsTaskList(body, out);
    return true;
}

void NxSsTaskManage::reportDelete(bool ok, const std::string &body)
{
    NxSsTaskDelAnswer answer;
    answer.code = NxCode::SsTaskDel;
    answer.id = ok ? 0 : 1;
    answer.text = body;
    Sent deleted;
    if (m_requests.answer(answeredCSeq(), ok, deleted, answer.late)) {
        answer.taskId = deleted.taskId;
        answer.name = deleted.name;
    }
    report(NxCode::SsTaskDel, static_cast<NxRequestParam *>(&answer));
}

void NxSsTaskManage::answerChange(bool ok, const std::string &body)
{
    Sent sent;
    bool late = false;
    if (m_requests.answer(answeredCSeq(), ok, sent, late) && late)
        reportLate(sent, ok, body, answeredCSeq());
}

void NxSsTaskManage::reportLate(const Sent &sent, bool ok, const std::string &body, int cseq)
{
    NxSsTaskLateAnswer answer;
    answer.op = sent.op;
    answer.taskId = sent.taskId;
    answer.name = sent.name;
    answer.ok = ok;
    answer.text = ok ? std::string() : body;
    answer.cseq = cseq;
    report(LateNotice, &answer);
}

void NxSsTaskManage::settle(int cseq, int result)
{
    Sent sent;
    bool ok = false;
    // A delete answered between the end of the wait and this was handled as a prompt one: its
    // outcome has been reported already. Any other answer then is a late one, as its sender
    // told that no answer came. Its body is not kept: a refusal is told without the server's text.
    if (m_requests.settle(cseq, result, sent, ok) && sent.op != NxSsTask::OpDel)
        reportLate(sent, ok, std::string(), cseq);
}

void NxSsTaskManage::onResponse(int code, const std::string &body)
{
    if (code == NxCode::SsTaskList) {
        std::vector<NxSsTask> list;
        parseTaskList(body, list);
        if (!list.empty())
            report(NxCode::SsTaskList, &list);
    } else if (code == NxCode::SsTaskDel) {
        reportDelete(true, body);
    } else if (isAddOrChange(code)) {
        NxChangeAnswers::instance()->report(answeredCSeq(), true);
        answerChange(true, body);
    } else if (isSwitch(code)) {
        answerChange(true, body);
    }
}

bool NxSsTaskManage::onPush(const std::string &key, const std::string &body)
{
    if (key != "SqlConfig_soundsource")
        return false;
    std::vector<NxSsTask> list;
    parseTaskList(body, list);
    // The task cache changes a task in place and appends a new one.
    nxLastRowOfEachId(list, [](const NxSsTask &t) { return t.id; }, NxChangePlace::InPlace, key);
    // All rows at once, applied by the cache in one pass.
    if (!list.empty())
        report(NxCode::PushedRows, &list);
    return true;
}

bool NxSsTaskManage::onXmlPush(const std::string &)
{
    return false;
}

int NxSsTaskManage::onFailure(int code, const std::string &body)
{
    if (code == NxCode::SsTaskDel)
        reportDelete(false, body);
    else if (isAddOrChange(code)) {
        NxChangeAnswers::instance()->report(answeredCSeq(), false);
        answerChange(false, body);
    } else if (isSwitch(code)) {
        answerChange(false, body);
    }
    return 0;
}

void NxSsTaskManage::onDelete(const std::string &typeName, int id)
{
    // This console's own delete is confirmed by its answer; the notice also tells of a task
    // another console deleted, which leaves the cache (and any editor holding it) here.
    if (typeName != "SoundSource")
        return;
    int removed = id;
    report(RemovedNotice, &removed);
}

void NxSsTaskManage::onRemoved(int)
{
}
