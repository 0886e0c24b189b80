#pragma once

#include "model/devices/NxFAlarmManage.h"
#include "model/devices/NxListCache.h"

#include <QObject>

class NxManageCenter;

// Process-wide cache of the fire-alarm interfaces: sorted by id descending after every full
// list; a changed interface moves to the end.
class NxFAlarmListMgr : public QObject, public NxListCache<NxFAlarm> {
    Q_OBJECT
public:
    // Creates the cache on first use; sends nothing.
    static NxFAlarmListMgr* instance();

    // Stores the centre, registers the result callback and asks for the list, every 10 ms while
    // busy; the last result, recorded for listUnread.
    int requestFAlarmList();

    // The list with the mutex held (never null); unlock() after.
    QList<NxFAlarm>* lockFAlarmList() { return lockList(); }
    bool getFAlarm(int id, NxFAlarm& out) const { return getRecord(id, out); }
    // A new copy the caller deletes, or null.
    NxFAlarm* findFAlarm(int id) const { return findRecord(id); }

    // The change operations answer -1 until requestFAlarmList stored a centre.
    // "RemoveDevice", every 100 ms while busy; on 0 the interface leaves the list (no signal).
    int delFAlarm(const NxFAlarm& alarm);
    // "SetFRName", every 100 ms while busy; on 0 the record replaces the held one (moved to the
    // end) and fAlarmChanged(id) is emitted.
    int modFAlarm(const NxFAlarm* alarm, int* cseq = nullptr);
    // One "SetFRTrigger", then a 100 ms pause; the cache does not change.
    int modFAlarmTrigger(const NxFAlarmTrigger* trigger, int* cseq = nullptr);
    // For both: `cseq`, when given, takes the CSeq of the request last sent, under which
    // NxChangeAnswers reports its answer.

    // Receive-thread result callback: 289 list, 290 one interface, 400 the interfaces of one
    // push (an NxFAlarmList), 292 a removed id.
    static int onFAlarmResult(unsigned code, void* record);

signals:
    void gotFAlarmList();
    void fAlarmChanged(int id);
    // The cache's delete signal.
    void d62Deleted(int id);

protected:
    void notifyList() override { emit gotFAlarmList(); }
    void notifyChanged(int id) override { emit fAlarmChanged(id); }
    void notifyDeleted(int id) override { emit d62Deleted(id); }

private:
    NxFAlarmListMgr();
    NxManageCenter* m_centre = nullptr;
};
