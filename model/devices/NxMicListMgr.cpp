/*
 * Keeps the server microphones and the sub-lists of one microphone, and sends the requests that
 * fill and change them. The request methods return only a result; the rows themselves come in
 * through onMicResult, which stores them. requestMicList or requestMicSubList has to run before
 * modMic, modMicBook or delMic, since only those two set the centre these use and register the
 * callback.
 */
#include "model/devices/NxMicListMgr.h"

#include "core/NxRequestCodes.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxMicManage.h"
#include "model/devices/NxViewCtrCenter.h"

#include <vector>

namespace {

// After a full list the ids run downwards, but a changed record goes to the end: with 9, 5, 2
// held, a change to 5 leaves 9, 2, 5. Code that reads the list must therefore not rely on sorted
// ids.
NxListRules micRules()
{
    NxListRules rules;
    rules.listSort = NxListSort::IdDescending;
    rules.changePlace = NxChangePlace::MoveToEnd;
    rules.listAtStart = true; // an empty list, which pushes fill before the first answer
    rules.pushNoticesTogether = true; // its page takes a push as one burst
    return rules;
}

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
    return askList([this] { return NxRetry::whileBusy(10, [this] { return centerGetMicList(center); }); });
}

// Ties a book code to its list for both directions: requestMicSubList uses it to choose the list
// its request runs in, onMicResult to choose the one to fill. A book code left out here would have
// its answer dropped.
NxAnswerList<NxBookItem> *NxMicListMgr::bookOf(int code)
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

NxAnswerList<NxMic> *NxMicListMgr::candidatesOf(int code)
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
    auto call = [this, &param] {
        return NxRetry::whileBusy(10, [this, &param] { return centerGetMicSubList(center, &param); });
    };
    // The request runs inside the matching answer list, so its result is tied to rows that were
    // really stored. A code with no list here is still sent, and its bare result is returned.
    if (NxAnswerList<NxBookItem> *book = bookOf(param.code))
        return book->request(call);
    if (NxAnswerList<NxMic> *list = candidatesOf(param.code))
        return list->request(call);
    return call();
}

int NxMicListMgr::requestMicDetail(NxManageCenter *centre, int id)
{
    if (!centre)
        return -1;
    // An id not in the cache gives -1 without a request, and a detailed one gives 0 at once, so 0
    // does not prove that a query was sent.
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
    return allPlayTermList.lockRows();
}

void NxMicListMgr::unlockAllPlayTermList()
{
    allPlayTermList.mutex.unlock();
}

QList<NxBookItem> NxMicListMgr::getCallBook() const
{
    return callBook.copy();
}

QList<NxBookItem> NxMicListMgr::getTransferBook() const
{
    return transferBook.copy();
}

QList<NxBookItem> NxMicListMgr::getMonitorBook() const
{
    return monitorBook.copy();
}

QList<NxBookItem> NxMicListMgr::getSoundSourceBook() const
{
    return soundSourceBook.copy();
}

QList<NxBookItem> NxMicListMgr::getBroadBook() const
{
    return broadBook.copy();
}

QList<NxMic> NxMicListMgr::getAllCallMicList() const
{
    return allCallMicList.copy();
}

QList<NxMic> NxMicListMgr::getAllPlayTermList() const
{
    return allPlayTermList.copy();
}

bool NxMicListMgr::getMic(int id, NxMic &out) const
{
    return getRecord(id, out);
}

NxMic *NxMicListMgr::findMic(int id) const
{
    return findRecord(id);
}

int NxMicListMgr::modMic(NxMic &mic, int *cseq)
{
    const int result = NxRetry::whileBusy(100, [this, &mic, cseq] { return centerModMic(center, &mic, cseq); });
    return applyIfDone(result, [this, &mic] { updateMic(mic); });
}

// The cached books are left as they are, even when the commit is done; the new rows show only
// after the sub-list is read again.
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
    case NxCode::PushedRows:
        cache->receivePushes(*static_cast<std::vector<NxMic> *>(record));
        break;
    case NxMicCode::Deleted:
        cache->receiveDelete(*static_cast<const int *>(record));
        break;
    default:
        // Rows are stored before the signal, so a slot that calls the matching getter finds them.
        // A code with neither a book nor a candidate list is ignored.
        if (NxAnswerList<NxBookItem> *book = cache->bookOf(c)) {
            book->store(*static_cast<const std::vector<NxBookItem> *>(record));
            emit cache->gotSubList(c);
        } else if (NxAnswerList<NxMic> *list = cache->candidatesOf(c)) {
            list->store(*static_cast<const std::vector<NxMic> *>(record));
            emit cache->gotSubList(c);
        }
        break;
    }
    return 0;
}
