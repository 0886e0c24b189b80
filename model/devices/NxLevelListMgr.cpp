/*
 * Passes the level lists the centre reports into a sorted cache, tells the view about them, and
 * answers lookups by type; registerCallbacks must have run with a centre before lists arrive this
 * way.
 */
#include "model/devices/NxLevelListMgr.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxViewCtrl.h"

namespace {
NxListRules levelRules()
{
    NxListRules rules;
    // findLevelByType relies on this order: with ids 3 and 7 both of type 4, it stops at 7.
    rules.listSort = NxListSort::IdDescending;
    return rules;
}
} // namespace

NxLevelListMgr::NxLevelListMgr() : NxListCache(levelRules()) {}

NxLevelListMgr* NxLevelListMgr::instance()
{
    static NxLevelListMgr* holder = new NxLevelListMgr; // lives to the end of the process
    return holder;
}

void NxLevelListMgr::registerCallbacks(NxManageCenter* centre)
{
    if (centre)
        centerSetLevelCallback(centre, &NxLevelListMgr::onLevelList, nullptr, nullptr);
}

int NxLevelListMgr::findLevelByType(NxLevel& out, int type)
{
    const QList<NxLevel>* list = lockList();
    if (!list)
        return -1;
    // Stays -1 without a match, and out is then untouched.
    int result = -1;
    for (const NxLevel& level : *list) {
        if (level.type == type) {
            out.id = level.id;
            out.name = level.name;
            out.level = level.level;
            out.type = level.type;
            result = 0;
            // Leaves the loop rather than the method, so that the unlock below still runs.
            break;
        }
    }
    NxListCache::unlock();
    return result;
}

int NxLevelListMgr::onLevelList(NxLevelList* list)
{
    return instance()->setLevelList(list);
}

int NxLevelListMgr::setLevelList(const NxLevelList* list)
{
    if (!list)
        return -1;
    receiveList(*list);
    // Read back after the replacement, so it counts what the cache holds.
    m_count = NxListCache::count();
    return 0;
}

void NxLevelListMgr::notifyList()
{
    if (NxQtViewCtrl* view = viewCtrl())
        view->haveTerminals();
}
