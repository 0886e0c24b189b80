/*
 * Keeps the mobile terminals and their books in memory and exchanges them with the server. A
 * request method takes the current centre, retries while the link is busy and waits for its
 * answer; meanwhile onD62Result receives the records and stores them through the set, update and
 * remove steps. Those steps also serve server pushes and successful local edits, so the cache
 * changes in one way whatever the source. requestD62List has to run first, as it alone registers
 * the callback that the other requests rely on.
 */
#include "model/devices/NxD62ListMgr.h"


#include "core/NxRequestCodes.h"
#include "model/devices/NxD62Manage.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxViewCtrCenter.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<NxD62ListMgr *> s_instance{nullptr};
std::once_flag s_once;

// A full list is sorted but a single change is not, since sorting would undo the move to the end.
// With 9, 7, 4 held, a change to 7 gives 9, 4, 7 until the next full list restores the order.
NxListRules d62Rules()
{
    NxListRules rules;
    rules.listSort = NxListSort::IdDescending;
    rules.changeSort = NxListSort::None;
    rules.changePlace = NxChangePlace::MoveToEnd;
    rules.listAtStart = true;
    rules.pushNoticesTogether = true; // its page takes a push as one burst
    return rules;
}

const int ListPauseMs = 10;
const int ChangePauseMs = 100;
} // namespace

NxD62ListMgr::NxD62ListMgr() : NxListCache<NxD62>(d62Rules()) {}

NxD62ListMgr *NxD62ListMgr::instance()
{
    // The result callback also comes through here, possibly from another thread, so creation is
    // guarded. The constructor must not call instance() itself, because re-entering call_once on
    // the same flag deadlocks.
    std::call_once(s_once, [] { s_instance = new NxD62ListMgr; });
    return s_instance;
}

// Keeps the earlier centre when none is available now. The edit and delete methods use the stored
// pointer without calling this, so a list request has to precede them.
void NxD62ListMgr::takeCenter()
{
    NxViewCtrCenter *view = NxViewCtrCenter::instance();
    if (view && view->manageCenter())
        center = view->manageCenter();
}

NxAnswerList<NxBookItem> *NxD62ListMgr::bookFor(int code)
{
    switch (code) {
    case NxD62Code::CallBook: return &callBook;
    case NxD62Code::SoundSource: return &soundSourceBook;
    case NxD62Code::RegionBook: return &broadBook;
    default: return nullptr;
    }
}

int NxD62ListMgr::requestD62List()
{
    takeCenter();
    NxManageCenter *c = center;
    // Registered before the request goes out, so that an answer arriving while the call still
    // waits finds its receiver.
    centerSetD62Callback(c, &NxD62ListMgr::onD62Result);
    return askList([c] { return NxRetry::whileBusy(ListPauseMs, [c] { return centerGetD62List(c); }); });
}

int NxD62ListMgr::requestD62SubList(const NxRequestParam &param)
{
    takeCenter();
    NxManageCenter *c = center;
    auto call = [c, &param] {
        return NxRetry::whileBusy(ListPauseMs, [c, &param] { return centerGetD62SubList(c, &param); });
    };
    // Handled apart from the books because its rows are terminals, not book items. Any other code
    // without a book returns before a list is emptied or a request sent.
    if (param.code == NxD62Code::AllCall)
        return allCallD62List.request(call);
    NxAnswerList<NxBookItem> *book = bookFor(param.code);
    if (!book)
        return -1;
    return book->request(call);
}

int NxD62ListMgr::modD62(const NxD62 &d62, int *cseq)
{
    NxManageCenter *c = center;
    const int result = NxRetry::whileBusy(ChangePauseMs, [c, &d62, cseq] { return centerModD62(c, &d62, cseq); });
    // Passes on the whole record, not just the name that was sent, so callers should start from a
    // complete copy such as getD62 gives.
    if (result == NxResult::Done)
        updateD62(d62);
    return result;
}

int NxD62ListMgr::modD62Book(const NxRequestParam &param)
{
    NxManageCenter *c = center;
    return NxRetry::once(ChangePauseMs, [c, &param] { return centerModD62Book(c, &param); });
}

int NxD62ListMgr::delD62(const NxD62 &d62)
{
    NxManageCenter *c = center;
    const int result = NxRetry::whileBusy(ChangePauseMs, [c, &d62] {
        return centerRemoveDevice(c, d62.terminalId, d62.type);
    });
    // The page removes its row itself, so no signal.
    if (result == NxResult::Done)
        removeD62(d62.terminalId);
    return result;
}

int NxD62ListMgr::requestD62Detail(NxManageCenter *centre, int id)
{
    NxD62 d62;
    // The copy serves only to check that the id is held. The answer arrives as code One and moves
    // the terminal to the end of the list.
    if (!centre || !getD62(id, d62))
        return -1;
    return NxRetry::whileBusy(ChangePauseMs, [centre, id] { return centerGetD62(centre, id); });
}

int NxD62ListMgr::onD62Result(unsigned int code, void *record)
{
    NxD62ListMgr *cache = instance();
    if (!record)
        return 0;
    // The code alone tells what the untyped pointer refers to, so each cast must match what is
    // reported under that code; a mismatch is undefined behaviour.
    switch (code) {
    case NxD62Code::List:
        cache->setD62List(static_cast<const std::vector<NxD62> *>(record));
        break;
    case NxD62Code::One:
        cache->updateD62(*static_cast<const NxD62 *>(record));
        break;
    case NxCode::PushedRows:
        cache->receivePushes(*static_cast<std::vector<NxD62> *>(record));
        break;
    case NxD62Code::Deleted: {
        const int id = *static_cast<const int *>(record);
        // Gives -1 when delD62 has already taken the terminal out, so a notice arriving after that
        // raises no second removal in the pages.
        if (cache->removeD62(id) == 0)
            cache->notifyDeleted(id);
        break;
    }
    case NxD62Code::AllCall:
        cache->setAllCallD62List(static_cast<const std::vector<NxD62> *>(record));
        break;
    case NxD62Code::CallBook:
        cache->setCallBook(static_cast<const std::vector<NxBookItem> *>(record));
        break;
    case NxD62Code::SoundSource:
        cache->setSoundSourceBook(static_cast<const std::vector<NxBookItem> *>(record));
        break;
    case NxD62Code::RegionBook:
        cache->setBroadBook(static_cast<const std::vector<NxBookItem> *>(record));
        break;
    default:
        break;
    }
    return 0;
}

int NxD62ListMgr::setD62List(const std::vector<NxD62> *list)
{
    if (!list)
        return -1;
    receiveList(*list);
    return 0;
}

int NxD62ListMgr::updateD62(const NxD62 &d62)
{
    receivePush(d62);
    return 0;
}

int NxD62ListMgr::removeD62(int id)
{
    return removeRecord(id);
}

namespace {
// An empty vector is a valid answer and clears the target; only null is refused, leaving the old
// rows in place.
template <typename Row>
int replaceRows(NxAnswerList<Row> &target, const std::vector<Row> *rows)
{
    if (!rows)
        return -1;
    target.store(*rows);
    return 0;
}
} // namespace

int NxD62ListMgr::setCallBook(const std::vector<NxBookItem> *rows)
{
    return replaceRows(callBook, rows);
}

int NxD62ListMgr::setSoundSourceBook(const std::vector<NxBookItem> *rows)
{
    return replaceRows(soundSourceBook, rows);
}

int NxD62ListMgr::setBroadBook(const std::vector<NxBookItem> *rows)
{
    return replaceRows(broadBook, rows);
}

int NxD62ListMgr::setAllCallD62List(const std::vector<NxD62> *list)
{
    return replaceRows(allCallD62List, list);
}
