#pragma once

#include "model/devices/NxLevelManage.h"
#include "model/devices/NxListCache.h"
#include "model/devices/NxRecordCache.h"

class NxManageCenter;

struct NxLevelIdOf {
    int operator()(const NxLevel& level) const { return level.id; }
};

// Process-wide holder of the permission levels. Levels only arrive from the server (a list
// answer or an XML push); lookups answer -1 until the first list is held. The records live in
// the list cache; lock() and unlock() take its mutex.
class NxLevelListMgr : public NxRecordCache, public NxListCache<NxLevel, NxLevelIdOf> {
public:
    static NxLevelListMgr* instance();

    void lock() override { mutex.lock(); }
    void unlock() override { NxListCache::unlock(); }
    using NxListCache::count;

    // Registers onLevelList with the centre's level manager (nothing without a centre).
    void registerCallbacks(NxManageCenter* centre) override;

    // Copies the first held level of that type (the highest id, the list being sorted by id
    // descending) into out: 0, or -1 without a list or such a level.
    int findLevelByType(NxLevel& out, int type);
    int getAdvancedLevel(NxLevel& out) { return findLevelByType(out, 4); }
    int getTerminalLevel(NxLevel& out) { return findLevelByType(out, 5); }

    // Receive-thread callback of the level manager.
    static int onLevelList(NxLevelList* list);
    // Replaces the held levels: -1 for a null list.
    int setLevelList(const NxLevelList* list);

protected:
    void notifyList() override;
    void notifyChanged(int) override {}
    void notifyDeleted(int) override {}

private:
    NxLevelListMgr();
};
