/*
 * Keeps the sound-source tasks in step with the server and tells the screens what changed.
 * instance() creates the cache, registers onTaskResult() and asks for the list. commitTask() only
 * sends an operation; the cache changes when the receive thread brings a list, a push, a delete
 * answer or a removal notice to onTaskResult(). That function hands rows to the NxListCache base,
 * delete answers to onDeleteAnswer(), and turns late refusals into signals.
 */
#include "model/services/NxSsTaskDataMgr.h"

#include "core/NxRequestCodes.h"

#include "core/NxRequestParam.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/services/NxSsTaskManage.h"

#include <QCoreApplication>

#include <atomic>
#include <mutex>

namespace {

// Neither lists nor changes are sorted, so tasks stay in server order and a changed one keeps its
// row.
NxListRules taskRules()
{
    NxListRules rules;
    rules.listSort = NxListSort::None;
    rules.changeSort = NxListSort::None;
    rules.changePlace = NxChangePlace::InPlace;
    rules.listAtStart = true;
    return rules;
}

} // namespace

NxSsTaskDataMgr::NxSsTaskDataMgr()
    : NxListCache<NxSsTask, NxTaskIdOf>(taskRules())
{
}

namespace {
// Published before the first list request goes out, so the answer's callback
// on the receive thread finds the cache while instance() is still waiting.
std::atomic<NxSsTaskDataMgr *> theTaskCache{nullptr};
// Lets one thread at a time create the cache; later calls return at the atomic load without taking
// it.
std::mutex taskCacheCreation;
} // namespace

NxSsTaskDataMgr *NxSsTaskDataMgr::instance()
{
    if (NxSsTaskDataMgr *cache = theTaskCache.load())
        return cache;
    std::lock_guard<std::mutex> lock(taskCacheCreation);
    // Checked again because another thread may have finished the cache while this one waited for
    // the lock.
    if (NxSsTaskDataMgr *cache = theTaskCache.load())
        return cache;
    NxSsTaskDataMgr *cache = new NxSsTaskDataMgr;
    NxViewCtrCenter *view = NxViewCtrCenter::instance();
    cache->m_centre = view ? view->manageCenter() : nullptr;
    // Stored after m_centre is set, so a thread that sees the pointer also sees the centre, and
    // before the callback is registered, since onTaskResult() drops whatever arrives while the
    // pointer is null.
    theTaskCache = cache;
    centerSetSsTaskCallback(cache->m_centre, &NxSsTaskDataMgr::onTaskResult);
    cache->requestTaskList();
    return cache;
}

int NxSsTaskDataMgr::requestTaskList()
{
    NxManageCenter *centre = m_centre;
    return askList([centre] { return NxRetry::whileBusy(0, [centre] { return centerGetSsTaskList(centre); }); });
}

int NxSsTaskDataMgr::commitTask(const NxSsTask *task, int op, int *sentCSeq)
{
    if (!task)
        return -1;
    return centerModSsTask(m_centre, task, op, sentCSeq);
}

QString NxSsTaskDataMgr::defaultDeleteFailedText()
{
    // The shared tip texts' context, where the screens' translation holds this text.
    return QCoreApplication::translate("NxTipsInfo", "Delete failed");
}

// A delete ends in one of four ways: removed, accepted with nothing to remove, refused late, or
// refused in time.
void NxSsTaskDataMgr::onDeleteAnswer(const NxSsTaskDelAnswer &answer)
{
    // `id` carries the result here, 0 for accepted; the task itself is in `taskId`.
    const bool ok = answer.id == 0;
    const std::string &text = answer.text;
    const int id = answer.taskId;
    int removedId = -1;
    {
        // The lock covers the removal only and is released before any signal is emitted.
        QMutexLocker lock(&mutex);
        // Only an accepted delete without a refusal text removes the task it named.
        if (ok && text.empty() && id > 0 && removeRecord(id) == 0)
            removedId = id;
    }
    if (removedId >= 0) {
        emit taskDeleted(removedId);
    } else if (ok && text.empty()) {
        // Accepted, but no row was removed, for instance because the answer named no task (id 0):
        // nothing changed, so nothing is emitted.
        return;
    } else if (answer.late) {
        emit taskDeleteRefusedLate(id, QString::fromLocal8Bit(answer.name.c_str()), QString::fromUtf8(text.c_str()));
    } else {
        // Also reached by an accepted answer that carries text: result 0 with "in use" is shown as
        // a failure and the task stays in the list.
        emit taskDeleteFailed(text.empty() ? defaultDeleteFailedText() : QString::fromUtf8(text.c_str()));
    }
}

// Reads the pointer directly instead of calling instance(), so an answer never creates a cache.
// `code` alone decides the type `record` is cast to.
int NxSsTaskDataMgr::onTaskResult(unsigned int code, void *record)
{
    if (!record)
        return 0;
    NxSsTaskDataMgr *cache = theTaskCache.load();
    if (!cache)
        return 0;
    switch (code) {
    case NxCode::SsTaskList:
        cache->receiveList(*static_cast<std::vector<NxSsTask> *>(record));
        break;
    case NxCode::SsTaskMod:
        cache->receivePush(*static_cast<NxSsTask *>(record));
        break;
    case NxCode::PushedRows:
        cache->receivePushes(*static_cast<std::vector<NxSsTask> *>(record));
        break;
    case NxSsTaskManage::RemovedNotice:
        cache->receiveDelete(*static_cast<int *>(record));
        break;
    case NxSsTaskManage::LateNotice: {
        const auto *answer = static_cast<const NxSsTaskLateAnswer *>(record);
        // A late success needs no word: the server's push shows what it made.
        if (!answer->ok)
            emit cache->taskRefusedLate(answer->op, answer->taskId, QString::fromLocal8Bit(answer->name.c_str()),
                                        QString::fromUtf8(answer->text.c_str()), answer->cseq);
        break;
    }
    // The cast has to go back through NxRequestParam, mirroring the one in reportDelete(); casting
    // straight from void* would be wrong if that base did not sit at the start of the answer.
    case NxCode::SsTaskDel: {
        // The manager reports an NxSsTaskDelAnswer through its NxRequestParam part.
        const auto *answer = static_cast<const NxSsTaskDelAnswer *>(static_cast<NxRequestParam *>(record));
        cache->onDeleteAnswer(*answer);
        break;
    }
    default:
        break;
    }
    return 0;
}
