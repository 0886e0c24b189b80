#include "model/devices/NxMicListMgr.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxMicManage.h"
#include "model/devices/NxViewCtrCenter.h"

#include <vector>

namespace {

NxListRules micRules()
{
    NxListRules rules;
    rules.listSort = NxListSort::IdDescending;
    rules.changePlace = NxChangePlace::MoveToEnd;
    rules.listAtStart = true; // an empty list, which pushes fill before the first answer
    return rules;
}

const int subListCodes[7] = {NxMicCode::CallBook,     NxMicCode::AllCallMics,     NxMicCode::AllPlayTerms,
                             NxMicCode::TransferBook, NxMicCode::MonitorBook,     NxMicCode::SoundSourceBook,
                             NxMicCode::BroadBook};

} // namespace

NxMicListMgr *NxMicListMgr::instance()
{
    static NxMicListMgr *cache = new NxMicListMgr;
    return cache;
}

NxMicListMgr::NxMicListMgr()
    : NxListCache<NxMic>(micRules())
{
}

void NxMicListMgr::takeCentre()
{
    center = NxViewCtrCenter::instance() ? NxViewCtrCenter::instance()->manageCenter() : nullptr;
    centerSetMicCallback(center, &NxMicListMgr::onMicResult);
}

int NxMicListMgr::requestMicList()
{
    takeCentre();
    return NxRetry::whileBusy(10, [this] { return centerGetMicList(center); });
}

unsigned &NxMicListMgr::answersOf(int code)
{
    for (int i = 0; i < 7; ++i) {
        if (subListCodes[i] == code)
            return m_answers[i];
    }
    static unsigned none;
    return none;
}

QList<NxBookItem> *NxMicListMgr::bookOf(int code)
{
    switch (code) {
    case NxMicCode::CallBook: return &callBook;
    case NxMicCode::TransferBook: return &transferBook;
    case NxMicCode::MonitorBook: return &monitorBook;
    case NxMicCode::SoundSourceBook: return &soundSourceBook;
    case NxMicCode::BroadBook: return &broadBook;
    default: return nullptr;
    }
}

QList<NxMic> *NxMicListMgr::candidatesOf(int code)
{
    if (code == NxMicCode::AllCallMics)
        return &allCallMicList;
    if (code == NxMicCode::AllPlayTerms)
        return &allPlayTermList;
    return nullptr;
}

int NxMicListMgr::requestMicSubList(NxRequestParam &param)
{
    takeCentre();
    unsigned before = 0;
    {
        QMutexLocker lock(&mutex);
        if (QList<NxBookItem> *book = bookOf(param.code))
            book->clear();
        if (QList<NxMic> *list = candidatesOf(param.code))
            list->clear();
        before = answersOf(param.code);
    }
    const int result = NxRetry::whileBusy(10, [this, &param] { return centerGetMicSubList(center, &param); });
    if (result != NxResult::Done)
        return result;
    QMutexLocker lock(&mutex);
    return answersOf(param.code) == before ? NxResult::NoAnswer : result;
}

int NxMicListMgr::requestMicDetail(NxManageCenter *centre, int id)
{
    if (!centre)
        return -1;
    NxMic cached;
    if (!getRecord(id, cached))
        return -1;
    if (cached.detailed)
        return 0;
    return NxRetry::whileBusy(100, [centre, id] { return centerGetMic(centre, id); });
}

QList<NxMic> *NxMicListMgr::lockMicList()
{
    return lockList(); // never null: the list exists from the start
}

QList<NxMic> *NxMicListMgr::lockAllPlayTermList()
{
    mutex.lock();
    return &allPlayTermList;
}

QList<NxBookItem> NxMicListMgr::getCallBook() const
{
    QMutexLocker lock(&mutex);
    return callBook;
}

QList<NxBookItem> NxMicListMgr::getTransferBook() const
{
    QMutexLocker lock(&mutex);
    return transferBook;
}

QList<NxBookItem> NxMicListMgr::getMonitorBook() const
{
    QMutexLocker lock(&mutex);
    return monitorBook;
}

QList<NxBookItem> NxMicListMgr::getSoundSourceBook() const
{
    QMutexLocker lock(&mutex);
    return soundSourceBook;
}

QList<NxBookItem> NxMicListMgr::getBroadBook() const
{
    QMutexLocker lock(&mutex);
    return broadBook;
}

QList<NxMic> NxMicListMgr::getAllCallMicList() const
{
    QMutexLocker lock(&mutex);
    return allCallMicList;
}

QList<NxMic> NxMicListMgr::getAllPlayTermList() const
{
    QMutexLocker lock(&mutex);
    return allPlayTermList;
}

bool NxMicListMgr::getMic(int id, NxMic &out) const
{
    return getRecord(id, out);
}

NxMic *NxMicListMgr::findMic(int id) const
{
    return findRecord(id);
}

int NxMicListMgr::modMic(NxMic &mic)
{
    const int result = NxRetry::whileBusy(100, [this, &mic] { return centerModMic(center, &mic); });
    return applyIfDone(result, [this, &mic] { updateMic(mic); });
}

int NxMicListMgr::modMicBook(NxRequestParam &param)
{
    return NxRetry::once(100, [this, &param] { return centerModMicBook(center, &param); });
}

int NxMicListMgr::delMic(const NxMic &mic)
{
    const int result =
        NxRetry::whileBusy(100, [this, &mic] { return centerRemoveDevice(center, mic.terminalId, mic.type); });
    return applyIfDone(result, [this, &mic] { removeMic(mic.terminalId); });
}

int NxMicListMgr::updateMic(const NxMic &mic)
{
    receivePush(mic);
    return 0;
}

int NxMicListMgr::removeMic(int id)
{
    return removeRecord(id);
}

int NxMicListMgr::onMicResult(unsigned int code, void *record)
{
    NxMicListMgr *cache = instance();
    if (!record)
        return 0;
    const int c = static_cast<int>(code);
    switch (c) {
    case NxMicCode::List:
        cache->receiveList(*static_cast<const std::vector<NxMic> *>(record));
        break;
    case NxMicCode::Detail:
        cache->updateMic(*static_cast<const NxMic *>(record));
        break;
    case NxMicCode::Deleted:
        cache->receiveDelete(*static_cast<const int *>(record));
        break;
    default: {
        QMutexLocker lock(&cache->mutex);
        if (QList<NxBookItem> *book = cache->bookOf(c)) {
            book->clear();
            for (const NxBookItem &item : *static_cast<const std::vector<NxBookItem> *>(record))
                book->append(item);
            ++cache->answersOf(c);
        } else if (QList<NxMic> *list = cache->candidatesOf(c)) {
            list->clear();
            for (const NxMic &mic : *static_cast<const std::vector<NxMic> *>(record))
                list->append(mic);
            ++cache->answersOf(c);
        }
        break;
    }
    }
    return 0;
}
