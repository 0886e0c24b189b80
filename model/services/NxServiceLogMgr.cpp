/*
 * Asks the centre for log counts and pages and keeps the latest page of four kinds of log.
 * requestLog() sends the request, and the answer comes to onLogResult() on the receive thread.
 * Counts are passed on in a signal and not stored. Pages go to storeLogList(), which replaces the
 * whole list and signals, after which readers take copies through the getters.
 */
#include "model/services/NxServiceLogMgr.h"

#include "model/devices/NxListCache.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/services/NxLogManage.h"

#include <QMutexLocker>

namespace {
// Looked up at each use, and null as long as there is no view centre.
NxManageCenter *centre()
{
    return NxViewCtrCenter::instance() ? NxViewCtrCenter::instance()->manageCenter() : nullptr;
}
} // namespace

NxServiceLogMgr *NxServiceLogMgr::instance()
{
    static NxServiceLogMgr *cache = new NxServiceLogMgr;
    return cache;
}

NxServiceLogMgr::NxServiceLogMgr()
{
    registerWith(centre());
}

// The centre is remembered only when it accepted the callback (result 0), so after a refusal
// requestLog() tries to register again.
void NxServiceLogMgr::registerWith(NxManageCenter *c)
{
    if (c && centerSetServiceLogCallback(c, &NxServiceLogMgr::onLogResult) == 0)
        m_registered = c;
}

int NxServiceLogMgr::requestLog(int kind, qint64 offset)
{
    // A cache made before the centre existed registers on its first request.
    if (m_registered != centre())
        registerWith(centre());
    return NxRetry::whileBusy(10, [&] { return centerGetServiceLog(centre(), kind, offset); });
}

std::vector<NxLogRecord> NxServiceLogMgr::getUserLogList() const
{
    QMutexLocker lock(&mutex);
    return userLogs;
}

std::vector<NxLogRecord> NxServiceLogMgr::getTalkLogList() const
{
    QMutexLocker lock(&mutex);
    return talkLogs;
}

std::vector<NxLogRecord> NxServiceLogMgr::getTermLogList() const
{
    QMutexLocker lock(&mutex);
    return termLogs;
}

std::vector<NxLogRecord> NxServiceLogMgr::getTalkRecordList() const
{
    QMutexLocker lock(&mutex);
    return talkRecords;
}

// `record` is left untouched when no talk record matches.
bool NxServiceLogMgr::findTalkRecord(int id, NxLogRecord &record) const
{
    QMutexLocker lock(&mutex);
    for (const NxLogRecord &r : talkRecords) {
        if (r.id == id) {
            record = r;
            return true;
        }
    }
    return false;
}

int NxServiceLogMgr::onLogResult(unsigned int kind, void *data, int a, int b)
{
    NxServiceLogMgr *cache = instance();
    if (!data)
        return 0;
    // Only the even kinds up to RecordCount point to a 64-bit count. The test comes before the
    // read because a page kind points to a vector, which must not be read as a number.
    const qint64 count = kind % 2 == 0 && kind <= NxLogKind::RecordCount ? *static_cast<int64_t *>(data) : 0;
    switch (kind) {
    case NxLogKind::UserCount: emit cache->gotUserLogSize(count); break;
    case NxLogKind::TalkCount: emit cache->gotTalkLogSize(count); break;
    case NxLogKind::TermCount: emit cache->gotTermLogSize(count); break;
    case NxLogKind::RecordCount: emit cache->gotTalkRecordSize(count); break;
    case NxLogKind::UserPage:
    case NxLogKind::TalkPage:
    case NxLogKind::TermPage:
    case NxLogKind::RecordPage:
        cache->storeLogList(kind, static_cast<const std::vector<NxLogRecord> *>(data), a, b);
        break;
    default:
        break;
    }
    return 0;
}

int NxServiceLogMgr::storeLogList(unsigned int kind, const std::vector<NxLogRecord> *list, int, int)
{
    if (!list)
        return 0;
    // Held until the function returns, so the signals go out under the lock. The mutex has to stay
    // recursive: a directly connected slot that calls a getter locks it again on this thread and
    // would otherwise deadlock.
    QMutexLocker lock(&mutex);
    switch (kind) {
    case NxLogKind::UserPage: userLogs = *list; emit gotUserLogList(); break;
    case NxLogKind::TalkPage: talkLogs = *list; emit gotTalkLogList(); break;
    case NxLogKind::TermPage: termLogs = *list; emit gotTermLogList(); break;
    case NxLogKind::RecordPage: talkRecords = *list; emit gotTalkRecordList(); break;
    default: break;
    }
    return 0;
}
