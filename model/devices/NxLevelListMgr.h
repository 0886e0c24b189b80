#pragma once

#include "model/devices/NxLevel.h"

#include <QList>
#include <QRecursiveMutex>

class NxManageCenter;

// Process-wide holder of the permission levels. Levels only arrive from the server (a list
// answer or an XML push); lookups answer -1 until the first list is held.
class NxLevelListMgr {
public:
    static NxLevelListMgr* instance();

    // Registers onLevelList with the centre (nothing without a centre).
    void registerCallbacks(NxManageCenter* centre);

    // Copies the first held level of that type (the highest id, the list being sorted by id
    // descending) into out: 0, or -1 without a list or such a level.
    int findLevelByType(NxLevel& out, int type);
    int getAdvancedLevel(NxLevel& out) { return findLevelByType(out, 4); }
    int getTerminalLevel(NxLevel& out) { return findLevelByType(out, 5); }

    // Receive-thread callback of the level manager.
    static int onLevelList(QList<NxLevel>* list);
    int setLevelList(const QList<NxLevel>* list);

private:
    NxLevelListMgr() = default;
    QRecursiveMutex m_mutex;
    QList<NxLevel>* m_list = nullptr;
};
