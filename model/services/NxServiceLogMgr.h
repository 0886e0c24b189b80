#ifndef NXSERVICELOGMGR_H
#define NXSERVICELOGMGR_H

#include "model/services/NxLogRecord.h"

#include <QMutex>
#include <QObject>

#include <vector>

class NxManageCenter;

// Process-wide cache of the log pages read through the central server. Each list holds the last
// page of its kind; `mutex` guards the four lists.
class NxServiceLogMgr : public QObject
{
    Q_OBJECT
public:
    static NxServiceLogMgr *instance();

    // Count (even kind) or page (odd kind, offset (page - 1) * 100); retried every 10 ms while busy.
    int requestLog(int kind, qint64 offset);

    // Copies taken under the lock.
    std::vector<NxLogRecord> getUserLogList() const;
    std::vector<NxLogRecord> getTalkLogList() const;
    std::vector<NxLogRecord> getTermLogList() const;
    std::vector<NxLogRecord> getTalkRecordList() const;
    // The first talk record with that id; false when none.
    bool findTalkRecord(int id, NxLogRecord &record) const;

    // Receive-thread callback of the manager.
    static int onLogResult(unsigned int kind, void *data, int a, int b);
    int storeLogList(unsigned int kind, const std::vector<NxLogRecord> *list, int a, int b);

signals:
    // The size signals carry the row count, 0 for a count the answer did not hold.
    void gotUserLogList();
    void gotUserLogSize(qint64 count);
    void gotTalkLogList();
    void gotTalkLogSize(qint64 count);
    void gotTermLogList();
    void gotTermLogSize(qint64 count);
    void gotTalkRecordList();
    void gotTalkRecordSize(qint64 count);

private:
    NxServiceLogMgr();
    void registerWith(NxManageCenter *centre);

    std::vector<NxLogRecord> userLogs;
    std::vector<NxLogRecord> talkLogs;
    std::vector<NxLogRecord> termLogs;
    std::vector<NxLogRecord> talkRecords;
    mutable QMutex mutex{QMutex::Recursive};
    NxManageCenter *m_registered = nullptr; // the centre the callback is registered with (GUI thread)
};

#endif // NXSERVICELOGMGR_H
