/*
 * Keeps a process-wide cache of play terminals in step with the centre. Requests go out through
 * the centre calls, repeated while busy, and those that change a terminal touch the cache through
 * applyIfDone. Lists, pushes and refusals come in through onPlayTermResult, removals through
 * onPlayTermRemoved. Notices of new terminals are merged by notifyAppended and endAppendNotice,
 * which share two flags under their own lock.
 */
#include "model/devices/NxPlayTermListMgr.h"

#include "core/NxRequestCodes.h"

#include "core/NxRequestParam.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxTerminalManage.h"
#include "model/devices/NxViewCtrCenter.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

NxListRules playTermRules()
{
    NxListRules rules;
    rules.listSort = NxListSort::IdAscending;
    rules.changeSort = NxListSort::IdAscending;
    rules.changePlace = NxChangePlace::MoveToEnd;
    rules.listAtStart = false;
    // A new terminal's notice is a list notice: the page reads the whole list again.
    rules.newRecordsAnnouncedOnce = true;
    return rules;
}

} // namespace

NxPlayTermListMgr::NxPlayTermListMgr()
    : NxListCache<NxTerminal>(playTermRules())
{
}

NxPlayTermListMgr *NxPlayTermListMgr::instance()
{
    // Initialised once even when several threads arrive together, and never deleted, so the static
    // callbacks can use it until the process ends.
    static NxPlayTermListMgr *cache = new NxPlayTermListMgr;
    return cache;
}

NxManageCenter *NxPlayTermListMgr::centre()
{
    NxViewCtrCenter *view = NxViewCtrCenter::instance();
    return view ? view->manageCenter() : nullptr;
}

int NxPlayTermListMgr::requestPlayTermList()
{
    NxManageCenter *c = centre();
    // Both callbacks are registered before the request goes out, so that its answer finds them in
    // place.
    centerSetPlayTermCallback(c, &NxPlayTermListMgr::onPlayTermResult);
    if (c) {
        if (NxTerminalManage *m = c->findManager<NxTerminalManage>())
            m->setDeleteCallback(&NxPlayTermListMgr::onPlayTermRemoved);
    }
    return askList([c] { return NxRetry::whileBusy(10, [c] { return centerGetPlayTermList(c); }); });
}

int NxPlayTermListMgr::delPlayTerm(const NxTerminal &terminal)
{
    NxManageCenter *c = centre();
    const int result = NxRetry::whileBusy(100, [&] { return centerRemoveDevice(c, terminal.terminalId, terminal.type); });
    return applyIfDone(result, [&] { removeRecord(terminal.terminalId); });
}

int NxPlayTermListMgr::setAmpPower(NxManageCenter *c, int id, const char *text, int power)
{
    if (!c || !text)
        return -1;
    const int result = NxRetry::whileBusy(100, [&] { return centerSetPlayTermPower(c, id, text, power); });
    // The request gets the number as given, while the cache keeps only on or off: a power of 2 is
    // stored as true.
    return applyIfDone(result, [&] { setLocalPower(id, power != 0); });
}

int NxPlayTermListMgr::setPlayTermVolume(const NxTerminal &terminal, int *cseq)
{
    NxManageCenter *c = centre();
    const int result = NxRetry::whileBusy(100, [&] { return centerModPlayTerm(c, &terminal, cseq); });
    // The whole held record is replaced, so the terminal passed in must carry all its current
    // fields, not just the new volume.
    return applyIfDone(result, [&] { updateRecord(terminal); });
}

int NxPlayTermListMgr::speakerCheck(NxManageCenter *c, const NxTerminal *terminal)
{
    if (!c || !terminal)
        return -1;
    return NxRetry::whileBusy(100, [&] { return centerCheckPlayTermSpeaker(c, terminal); });
}

int NxPlayTermListMgr::setAmpConfig(NxManageCenter *c, const NxTerminal *terminal)
{
    if (!c || !terminal)
        return -1;
    return NxRetry::whileBusy(100, [&] { return centerSetPlayTermConfig(c, terminal); });
}

int NxPlayTermListMgr::modPlayTerm(NxManageCenter *c, const NxTerminal *terminal)
{
    if (!c || !terminal)
        return -1;
    const int result = NxRetry::whileBusy(100, [&] { return centerPostPlayTerm(c, terminal); });
    return applyIfDone(result, [&] { updateRecord(*terminal); });
}

int NxPlayTermListMgr::updatePlayTerm(const NxTerminal *terminal)
{
    if (!terminal)
        return -1;
    return updateRecord(*terminal);
}

int NxPlayTermListMgr::setLocalPower(int id, bool power)
{
    // Held from the read to the write back. Otherwise another thread's change to this terminal
    // could land in between and be overwritten by the older copy.
    QMutexLocker lock(&mutex);
    NxTerminal t;
    if (!getRecord(id, t))
        return -1;
    t.power = power;
    return updateRecord(t);
}

std::string NxPlayTermListMgr::lastErrorText() const
{
    // The receive side writes this text under the same mutex, so the copy is made before the lock
    // is released.
    QMutexLocker lock(&mutex);
    return m_lastError;
}

int NxPlayTermListMgr::lastErrorId() const
{
    QMutexLocker lock(&mutex);
    return m_lastErrorId;
}

int NxPlayTermListMgr::onPlayTermResult(unsigned int code, void *record)
{
    if (!record)
        return 0;
    NxPlayTermListMgr *cache = instance();
    // The code alone decides what the untyped record is cast to: a vector of terminals for a list
    // or pushed rows, a single terminal for PlayTermPost, a request parameter for the two
    // refusals. A code sent with another type of record would be read as the wrong type.
    switch (code) {
    case NxCode::PlayTermList:
        cache->receiveList(*static_cast<std::vector<NxTerminal> *>(record));
        break;
    case NxCode::PlayTermPost:
        cache->receivePush(*static_cast<NxTerminal *>(record));
        break;
    case NxCode::PushedRows:
        cache->receivePushes(*static_cast<std::vector<NxTerminal> *>(record));
        break;
    case NxCode::PlayTermMod:
        // The terminal id arrives as text in text2; text that does not start with a number gives
        // 0.
        emit cache->changeRefused(atoi(static_cast<NxRequestParam *>(record)->text2.c_str()));
        break;
    case NxCode::RemoveDevice: {
        const NxRequestParam *param = static_cast<NxRequestParam *>(record);
        if (param->id == 1) {
            {
                QMutexLocker lock(&cache->mutex);
                cache->m_lastError = param->text;
                cache->m_lastErrorId = atoi(param->text2.c_str());
            }
            // Emitted after both fields are set and the mutex is released, so a receiver on any
            // thread can call lastErrorText() and lastErrorId() straight away.
            emit cache->delTermError();
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

// If 1000 new terminals arrive before the GUI thread gets to its events, the first emits at once
// and the other 999 only set m_appendedSince, which endAppendNotice turns into one further notice.
void NxPlayTermListMgr::notifyAppended(int)
{
    {
        std::lock_guard<std::mutex> guard(m_appendLock);
        if (m_appendAnnounced) {
            m_appendedSince = true;
            return;
        }
        m_appendAnnounced = true;
    }
    // Emitted outside m_appendLock, which is not recursive: a directly connected receiver that
    // caused another append on this thread would otherwise block on it.
    emit gotPlayTermList();
    // Posted to the GUI thread after the receivers' queued calls of that notice, so it runs once
    // they had it. Without an application nothing carries it: every new terminal is announced.
    QCoreApplication *app = QCoreApplication::instance();
    if (app) {
        QMetaObject::invokeMethod(app, [this] { endAppendNotice(); }, Qt::QueuedConnection);
    } else {
        std::lock_guard<std::mutex> guard(m_appendLock);
        m_appendAnnounced = false;
    }
}

// Posts itself again after each notice it sends, so terminals that arrive meanwhile are gathered
// too. The chain ends at the first run that finds m_appendedSince false; the next new terminal is
// then announced at once again.
void NxPlayTermListMgr::endAppendNotice()
{
    {
        std::lock_guard<std::mutex> guard(m_appendLock);
        // Still announced when more came: this notice covers them, and its own end is posted.
        m_appendAnnounced = m_appendedSince;
        m_appendedSince = false;
        if (!m_appendAnnounced)
            return;
    }
    emit gotPlayTermList();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { endAppendNotice(); }, Qt::QueuedConnection);
}

void NxPlayTermListMgr::onPlayTermRemoved(int id)
{
    instance()->receiveDelete(id);
}
