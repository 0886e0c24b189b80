#ifndef NXRECORDCACHE_H
#define NXRECORDCACHE_H

#include <QMutex>

class NxManageCenter;
class NxQtViewCtrl;

// Common shape of the plain (non-Qt) record holders: a recursive mutex over
// the holder's own list, a record count and a view controller for notices.
class NxRecordCache
{
public:
    NxRecordCache();
    virtual ~NxRecordCache();
    NxRecordCache(const NxRecordCache &) = delete;
    NxRecordCache &operator=(const NxRecordCache &) = delete;

    // Virtual so that a holder keeping its records in an NxListCache locks that cache's mutex.
    virtual void lock() { m_mutex.lock(); }
    virtual void unlock() { m_mutex.unlock(); }

    // Takes the controller (deleting the previous one).
    void setViewCtrl(NxQtViewCtrl *ctrl);
    NxQtViewCtrl *viewCtrl() const { return m_viewCtrl; }

    int count() const { return m_count; }

    // Hooks the view-side centre calls: register the holder's callbacks with
    // the centre, and ask the server for the list again.
    virtual void registerCallbacks(NxManageCenter *centre);
    virtual int requestList();

protected:
    QMutex m_mutex{QMutex::Recursive}; // guards the holder's list and m_count
    int m_count = 0;

private:
    NxQtViewCtrl *m_viewCtrl = nullptr;
};

#endif
