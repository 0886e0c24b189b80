/*
 * Keeps the process-wide list of capture units in step with the server. Requests go out through
 * the centre calls, and answers, pushes and deletions come back through static callbacks, which
 * pass them to the one holder's list cache. After each change the record count is copied from the
 * list cache, and the notify methods then tell the view, if there is one. A modification or
 * deletion made here touches the list only after the server has reported it done.
 */
#include "model/devices/NxCapListMgr.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/devices/NxViewCtrl.h"

namespace {

NxListRules capRules()
{
    NxListRules rules;
    rules.listSort = NxListSort::IdDescending;
    rules.changePlace = NxChangePlace::MoveToEnd;
    rules.pushNoticesTogether = true; // its page takes a push as one burst
    return rules;
}

NxManageCenter* viewCentre()
{
    NxViewCtrCenter* view = NxViewCtrCenter::instance();
    return view ? view->manageCenter() : nullptr;
}

} // namespace

NxCapListMgr::NxCapListMgr() : NxListCache(capRules()) {}

NxCapListMgr* NxCapListMgr::holder()
{
    static NxCapListMgr* theHolder = new NxCapListMgr; // lives to the end of the process
    return theHolder;
}

// The holder is complete before the first request, so callbacks that arrive during that request
// find it through holder(). They use holder() rather than this method, so an incoming answer never
// starts a request itself.
NxCapListMgr* NxCapListMgr::instance()
{
    static bool requested = false;
    NxCapListMgr* h = holder();
    if (!requested) {
        // Set before the request, so a nested call made while the request is still waiting returns
        // the holder instead of asking a second time.
        requested = true;
        h->requestCapList();
    }
    return h;
}

void NxCapListMgr::registerCallbacks(NxManageCenter* centre)
{
    if (centre)
    {
        centerSetCapCallbacks(centre, &NxCapListMgr::onCapList, &NxCapListMgr::onCapDeleted,
                              &NxCapListMgr::onCapChanged);
        // With this callback set, the manager hands over the rows of a push in one call and no
        // longer uses onCapChanged for them.
        centerSetCapPushedCallback(centre, &NxCapListMgr::onCapsPushed);
    }
}

int NxCapListMgr::requestCapList()
{
    NxManageCenter* centre = viewCentre();
    // Registration comes before the request, so the answer finds its callback. Repeating it on a
    // later call only stores the same functions again.
    registerCallbacks(centre);
    return refreshCapList(centre);
}

int NxCapListMgr::refreshCapList(NxManageCenter* centre)
{
    return askList([centre] { return NxRetry::whileBusy(100, [centre] { return centerGetCapList(centre); }); });
}

int NxCapListMgr::requestList()
{
    return refreshCapList(viewCentre());
}

int NxCapListMgr::modCap(NxManageCenter* centre, const NxCap& cap, int* cseq)
{
    if (!centre)
        return NxResult::NoCentre;
    const int result = centerModCap(centre, &cap, cseq);
    // On any other result the list keeps the old values, so it does not show settings the server
    // did not accept.
    if (result == NxResult::Done) {
        applyPush(cap);
        m_count = NxListCache::count();
    }
    return result;
}

int NxCapListMgr::delCap(NxManageCenter* centre, const NxCap& cap)
{
    if (!centre)
        return NxResult::NoCentre;
    const int result = centerRemoveDevice(centre, cap.terminalId, cap.type);
    if (result == NxResult::Done) {
        // The server is given both id and type, but the local record is found by id alone.
        removeRecord(cap.terminalId);
        m_count = NxListCache::count();
    }
    return result;
}

int NxCapListMgr::onCapList(NxCapList* list)
{
    if (!list)
        return -1;
    holder()->receiveList(*list);
    return 0;
}

void NxCapListMgr::onCapDeleted(int id)
{
    holder()->receiveDelete(id);
}

int NxCapListMgr::onCapChanged(const NxCap& cap)
{
    holder()->receivePush(cap);
    return 0;
}

int NxCapListMgr::onCapsPushed(NxCapList& caps)
{
    holder()->receivePushes(caps);
    return 0;
}

void NxCapListMgr::notifyList()
{
    // The count is refreshed before the view is told, so a view that reads it while handling the
    // notice gets the new number. Without a view the count is still updated.
    m_count = NxListCache::count();
    if (NxQtViewCtrl* view = viewCtrl())
        view->haveTerminals();
}

void NxCapListMgr::notifyChanged(int id)
{
    m_count = NxListCache::count();
    if (NxQtViewCtrl* view = viewCtrl())
        view->updateTerminal(id);
}

void NxCapListMgr::notifyDeleted(int id)
{
    m_count = NxListCache::count();
    if (NxQtViewCtrl* view = viewCtrl())
        view->delTerminal(id);
}
