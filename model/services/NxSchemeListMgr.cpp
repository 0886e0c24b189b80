/*
 * Keeps the schemes of four kinds in memory and in step with the server. Requests go out through
 * the center functions, while the callbacks set in registerCallbacks store what comes back, notify
 * the view controller of that kind and record the latest delivery in m_current, m_lastAppended and
 * m_deliveries. The add, change and toggle requests compare the delivery counter before and after
 * their wait to find out whether the server sent a row meanwhile. They must not hold the mutex
 * during that wait, since the callbacks need it to store the row.
 */
#include "model/services/NxSchemeListMgr.h"

#include "model/devices/NxListCache.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/devices/NxViewCtrl.h"
#include "model/services/NxSchemeManage.h"

#include <QMutexLocker>

NxSchemeListMgr *NxSchemeListMgr::instance()
{
    // Created on the first call and not deleted here, so the raw pointer captured by the
    // registered callbacks stays valid for the life of the process.
    static NxSchemeListMgr *cache = new NxSchemeListMgr;
    return cache;
}

NxSchemeListMgr::NxSchemeListMgr()
{
    // Taken by reference to the pointer, so the assignment fills the array slot and not a copy of
    // it.
    for (NxQtViewCtrl *&ctrl : m_ctrls)
        ctrl = NxCreateViewCtrMgr::instance()->createViewCtrl(0);
}

NxSchemeListMgr::~NxSchemeListMgr()
{
    for (int k = 0; k < 4; ++k) {
        delete m_lists[k];
        delete m_ctrls[k];
    }
}

void NxSchemeListMgr::registerCallbacks(NxManageCenter *centre)
{
    NxSchemeListMgr *self = this;
    centerSetSchemeCallbacks(
        centre, [self](std::vector<NxScheme> *list, int kind) { return self->onSchemeList(list, kind); },
        [self](NxScheme *scheme, int kind) { return self->onSchemeAdded(scheme, kind); },
        [self](NxScheme *scheme, int kind) { return self->onSchemeChanged(scheme, kind); },
        [self](int id, int kind) { return self->onSchemeDeleted(id, kind); });
    centerSetSchemePushedCallback(centre,
                                  [self](std::vector<NxScheme> &rows, int kind) { return self->onSchemesPushed(rows, kind); });
    centerSetSchemeLateCallback(centre,
                                [self](const NxSchemeLateAnswer &answer, int kind) { self->onSchemeAnsweredLate(answer, kind); });
}

int NxSchemeListMgr::requestList()
{
    return requestSchemeList(0);
}

int NxSchemeListMgr::requestSchemeList(int kind)
{
    // Checked before m_asks is indexed; the array has four entries, for kinds 0 to 3.
    if (!validKind(kind))
        return -1;
    return m_asks[kind].askList(
        [this, kind] { return NxRetry::whileBusy(10, [this, kind] { return centerGetSchemeList(centre(), kind); }); });
}

unsigned NxSchemeListMgr::listsRead() const
{
    NxManageCenter *c = centre();
    const NxSchemeManage *m = c ? c->findManager<NxSchemeManage>() : nullptr;
    return m ? m->listsRead() : 0;
}

NxListAskState *NxSchemeListMgr::askState(int kind)
{
    return validKind(kind) ? &m_asks[kind] : nullptr;
}

NxManageCenter *NxSchemeListMgr::centre() const
{
    return NxViewCtrCenter::instance() ? NxViewCtrCenter::instance()->manageCenter() : nullptr;
}

// Creates the list on first use. It checks nothing itself: the caller must have passed kind
// through validKind and must hold the mutex, or two threads could both create the list.
QList<NxScheme> *NxSchemeListMgr::listOf(int kind)
{
    if (!m_lists[kind])
        m_lists[kind] = new QList<NxScheme>;
    return m_lists[kind];
}

QList<NxScheme> *NxSchemeListMgr::getSchemeList(int kind)
{
    if (!validKind(kind))
        return nullptr;
    m_mutex.lock();
    // A list that only pushes or lookups created is no answer of the server yet: ask for it.
    if (m_lists[kind] && m_listReceived[kind])
        return m_lists[kind];
    // Released before asking, because onSchemeList stores the answer under this same mutex on the
    // receive thread.
    m_mutex.unlock();
    requestSchemeList(kind);
    return nullptr;
}

bool NxSchemeListMgr::findScheme(int id, int kind, NxScheme &out)
{
    if (!validKind(kind))
        return false;
    QMutexLocker lock(&m_mutex);
    // An absent scheme leaves out untouched. The empty list that listOf may create here does not
    // pass for an answer in getSchemeList, which also tests m_listReceived.
    for (const NxScheme &s : *listOf(kind)) {
        if (s.id == id) {
            out = s;
            return true;
        }
    }
    return false;
}

NxQtViewCtrl *NxSchemeListMgr::getViewCtrl(int kind) const
{
    return validKind(kind) ? m_ctrls[kind] : nullptr;
}

int NxSchemeListMgr::addScheme(NxScheme &scheme, int kind, int *sentCSeq)
{
    m_mutex.lock();
    // Snapshot for the comparison after the wait: if it is 7 here and one scheme is delivered
    // meanwhile, the counter reads 8. The test is for inequality, so a wrap of the unsigned
    // counter does no harm.
    const unsigned before = m_deliveries;
    m_mutex.unlock();
    const int result = centerAddScheme(centre(), &scheme, kind, sentCSeq);
    if (result != NxResult::Done)
        return result;
    QMutexLocker lock(&m_mutex);
    // Only a new scheme that arrived while this request waited is the one it added.
    if (m_deliveries != before && m_lastAppended && m_current.id > 0)
        scheme = m_current;
    return result;
}

int NxSchemeListMgr::modScheme(NxScheme &scheme, int kind, int *sentCSeq)
{
    m_mutex.lock();
    const unsigned before = m_deliveries;
    m_mutex.unlock();
    const int result = centerModScheme(centre(), &scheme, kind, sentCSeq);
    if (result != NxResult::Done)
        return result;
    QMutexLocker lock(&m_mutex);
    // A delivery for another id is ignored, and the caller's record then stays as the request left
    // it.
    if (m_deliveries != before && m_current.id == scheme.id)
        scheme = m_current;
    return result;
}

int NxSchemeListMgr::switchScheme(NxScheme &scheme, int kind)
{
    m_mutex.lock();
    const unsigned before = m_deliveries;
    m_mutex.unlock();
    // Copied before the call, which gets a pointer to scheme and could alter it; the new flag is
    // worked out from this copy.
    NxScheme sent = scheme;
    const int result = centerToggleScheme(centre(), &scheme, kind);
    // A flag of 0 becomes 1 and any other value becomes 0.
    sent.enable = sent.enable == 0 ? 1 : 0;
    if (result != NxResult::Done)
        return result;
    QMutexLocker lock(&m_mutex);
    if (m_deliveries != before && m_current.id == scheme.id) {
        scheme = m_current;
    } else {
        // No changed row came back: the cache and the record take the flag the server accepted.
        scheme.enable = sent.enable;
        // storeFlag locks the mutex again while it is held here, which works because the mutex is
        // recursive.
        storeFlag(scheme.id, sent.enable, kind);
    }
    return result;
}

void NxSchemeListMgr::storeFlag(int id, int enable, int kind)
{
    if (!validKind(kind))
        return;
    // An id that is not in the cache changes nothing and redraws nothing.
    QMutexLocker lock(&m_mutex);
    for (NxScheme &s : *listOf(kind)) {
        if (s.id == id) {
            s.enable = enable;
            m_ctrls[kind]->updateTerminal(s.id);
            return;
        }
    }
}

void NxSchemeListMgr::onSchemeAnsweredLate(const NxSchemeLateAnswer &answer, int kind)
{
    if (!validKind(kind))
        return;
    const NxScheme &sent = answer.sent;
    if (answer.ok) {
        // When the changed row was delivered, the callbacks have already stored it, so the flag is
        // written only without one.
        if (answer.toggle && !answer.delivered)
            storeFlag(sent.id, sent.enable, kind);
        return;
    }
    // Named as the operator sees it now: an added scheme by the name typed, another by the
    // name the cache holds for it.
    std::string name = sent.name;
    NxScheme held;
    if (answer.operation != NxSchemeCode::Add && findScheme(sent.id, kind, held))
        name = held.name;
    // The value for a plain change, kept when no branch below applies. For a toggle, sent already
    // carries the flag that was asked for, so enable 1 means that enabling was refused.
    int refused = NxSchemeLateSignal::RefusedChange;
    if (answer.operation == NxSchemeCode::Add)
        refused = NxSchemeLateSignal::RefusedAdd;
    else if (answer.operation == NxSchemeCode::Del)
        refused = NxSchemeLateSignal::RefusedDelete;
    else if (answer.toggle)
        refused = sent.enable == 1 ? NxSchemeLateSignal::RefusedEnable : NxSchemeLateSignal::RefusedDisable;
    // Emitted with no lock taken here: findScheme returned a copy and released the mutex.
    emit m_lateSignal.refusedLate(kind, refused, QString::fromLocal8Bit(name.c_str()), answer.cseq);
}

// The cache is not touched here; the row goes when the server's report reaches onSchemeDeleted.
int NxSchemeListMgr::delScheme(NxScheme &scheme, int kind)
{
    return centerDelScheme(centre(), &scheme, kind);
}

int NxSchemeListMgr::onSchemeList(std::vector<NxScheme> *list, int kind)
{
    // A null list is no answer: the cached rows and m_listReceived stay as they were.
    if (!list || !validKind(kind))
        return 0;
    QMutexLocker lock(&m_mutex);
    QList<NxScheme> *target = listOf(kind);
    // Emptied and refilled in place, so the pointer that getSchemeList hands out stays the same
    // across answers.
    target->clear();
    nxAppendUnique(*target, *list, [](const NxScheme &s) { return s.id; });
    // Set for an empty answer too, so a kind without schemes is not asked for again on each
    // getSchemeList.
    m_listReceived[kind] = true;
    m_count = target->size();
    m_asks[kind].noteListAnswered();
    m_ctrls[kind]->haveTerminals();
    return 0;
}

// The caller holds the mutex. A replaced scheme keeps its place in the list; a new one goes to the
// end.
bool NxSchemeListMgr::store(const NxScheme &scheme, int kind)
{
    QList<NxScheme> *list = listOf(kind);
    for (NxScheme &s : *list) {
        if (s.id == scheme.id) {
            s = scheme;
            return true;
        }
    }
    list->append(scheme);
    return false;
}

void NxSchemeListMgr::deliver(const NxScheme &scheme, bool appended)
{
    // These three fields belong together and are read under the mutex by the waiting request, so
    // the caller must hold it while they change.
    m_current = scheme;
    m_lastAppended = appended;
    ++m_deliveries;
}

int NxSchemeListMgr::onSchemeAdded(NxScheme *scheme, int kind)
{
    // A report without a real scheme (id 0 before any SET message) is no scheme to store.
    if (!scheme || scheme->id <= 0 || !validKind(kind))
        return 0;
    QMutexLocker lock(&m_mutex);
    const bool replaced = store(*scheme, kind);
    // A report of a scheme already held counts as replaced, so addScheme does not take it for the
    // one it added.
    deliver(*scheme, !replaced);
    m_ctrls[kind]->addTerminal(scheme->id);
    return 0;
}

int NxSchemeListMgr::onSchemeChanged(NxScheme *scheme, int kind)
{
    if (!scheme || scheme->id <= 0 || !validKind(kind))
        return 0;
    QMutexLocker lock(&m_mutex);
    const bool replaced = store(*scheme, kind);
    deliver(*scheme, !replaced);
    // A change for an id the cache does not hold has just been appended, so the view is told of a
    // new row instead of a redraw.
    if (replaced)
        m_ctrls[kind]->updateTerminal(scheme->id);
    else
        m_ctrls[kind]->addTerminal(scheme->id);
    return 0;
}

int NxSchemeListMgr::onSchemesPushed(std::vector<NxScheme> &rows, int kind)
{
    if (!validKind(kind))
        return 0;
    QMutexLocker lock(&m_mutex);
    QList<NxScheme> *list = listOf(kind);
    // The held schemes found through one index of the list rather than a scan for each row,
    // so that a push of many schemes costs one pass over the list. The ids the list holds twice
    // (it may, through getSchemeList) are found at their first place, as store() finds them.
    QHash<int, int> at;
    at.reserve(list->size() + int(rows.size()));
    // Walked from the end because insert() overwrites: with ids 5, 7, 5 the entry for 5 is first 2
    // and finally 0, the first place.
    for (int i = list->size() - 1; i >= 0; --i)
        at.insert(list->at(i).id, i);
    for (const NxScheme &scheme : rows) {
        // A row without a real scheme is no scheme to store, as for a single one.
        if (scheme.id <= 0)
            continue;
        const auto held = at.constFind(scheme.id);
        // Kept as a bool because the insert below may invalidate the iterator, and the answer is
        // still needed after it.
        const bool replaced = held != at.constEnd();
        if (replaced) {
            (*list)[held.value()] = scheme;
        } else {
            // Indexed before the append, while size() is still the place the row will take: 3 for
            // a list of three. A later row of this push with the same id then replaces it instead
            // of being added twice.
            at.insert(scheme.id, list->size());
            list->append(scheme);
        }
        // Called for each stored row, so m_current ends as the last one of the push.
        deliver(scheme, !replaced);
        if (replaced)
            m_ctrls[kind]->updateTerminal(scheme.id);
        else
            m_ctrls[kind]->addTerminal(scheme.id);
    }
    return 0;
}

int NxSchemeListMgr::onSchemeDeleted(int id, int kind)
{
    if (!validKind(kind))
        return 0;
    QMutexLocker lock(&m_mutex);
    QList<NxScheme> *list = listOf(kind);
    for (int i = 0; i < list->size(); ++i) {
        if (list->at(i).id == id) {
            list->removeAt(i);
            break;
        }
    }
    // Sent even when the id was not in the list, so the view can drop a row the cache never held.
    m_ctrls[kind]->delTerminal(id);
    return 0;
}

NxScheme NxSchemeListMgr::currentScheme()
{
    QMutexLocker lock(&m_mutex);
    // A copy made under the lock. Before the first delivery it is a default scheme with id 0, and
    // it may come from any kind.
    return m_current;
}
