#pragma once

#include "model/devices/NxCapManage.h"
#include "model/devices/NxListCache.h"
#include "model/devices/NxRecordCache.h"

class NxManageCenter;

// Process-wide holder of the capture units. Not a Qt object: it reports through its view
// controller (haveTerminals, delTerminal, updateTerminal). Sorted by id descending after every
// full list; single changes go to the end. lock() and unlock() take the list cache's mutex.
class NxCapListMgr : public NxRecordCache, public NxListCache<NxCap> {
public:
    // Creates the holder on first use and asks for the list.
    static NxCapListMgr* instance();

    void lock() override { mutex.lock(); }
    void unlock() override { NxListCache::unlock(); }
    using NxListCache::count;

    // Registers the three callbacks with the centre (nothing without a centre).
    void registerCallbacks(NxManageCenter* centre) override;
    // Registers the callbacks and asks for the list, every 100 ms while busy.
    int requestCapList();
    // Asks again, every 100 ms while busy; the last result, recorded for listUnread.
    int refreshCapList(NxManageCenter* centre);
    int requestList() override;

    // The list with the mutex held, or null (not locked) while there is none; unlock() after.
    QList<NxCap>* lockCapList() { return lockList(); }
    bool getCap(int id, NxCap& out) const { return getRecord(id, out); }
    // One "CapD53Set"; the record is applied only when the server accepted it. The result of
    // the request (-1 without a centre). `cseq`, when given, takes the request's CSeq, under
    // which NxChangeAnswers reports its answer.
    int modCap(NxManageCenter* centre, const NxCap& cap, int* cseq = nullptr);
    // One "RemoveDevice"; the unit leaves the list only when the server accepted it. The result
    // of the request (-1 without a centre). No view notice.
    int delCap(NxManageCenter* centre, const NxCap& cap);

    // Receive-thread callbacks of the capture manager.
    static int onCapList(NxCapList* list);
    static void onCapDeleted(int id);
    static int onCapChanged(const NxCap& cap);
    // The units of one push, applied together.
    static int onCapsPushed(NxCapList& caps);

protected:
    void notifyList() override;
    void notifyChanged(int id) override;
    void notifyDeleted(int id) override;

private:
    NxCapListMgr();
    static NxCapListMgr* holder();
};
