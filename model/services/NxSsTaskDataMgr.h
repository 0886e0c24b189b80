#ifndef NXSSTASKDATAMGR_H
#define NXSSTASKDATAMGR_H

#include "model/devices/NxListCache.h"
#include "model/services/NxSsTask.h"

#include <QObject>
#include <QString>

class NxManageCenter;
struct NxSsTaskDelAnswer;

struct NxTaskIdOf
{
    int operator()(const NxSsTask &t) const { return t.id; }
};

// Process-wide cache of the sound-source tasks in server order: a pushed task
// replaces its namesake in place or is appended. This console's delete is confirmed by the
// answer to the delete request itself; a task another console deleted goes with the server's
// DELETE notice (taskDeleted either way).
class NxSsTaskDataMgr : public QObject, public NxListCache<NxSsTask, NxTaskIdOf>
{
    Q_OBJECT
public:
    // On first use: registers the callback and asks for the list (requestTaskList).
    static NxSsTaskDataMgr *instance();

    // Asks for the list, again at once while busy, and records the outcome (listUnread); the
    // last result.
    int requestTaskList();

    // A copy taken under the mutex.
    QList<NxSsTask> getTaskList() const { return listCopy(); }
    bool findTask(int id, NxSsTask &out) const { return getRecord(id, out); }

    // Sends one operation (0 add, 1 change, 2 delete, 3 start, 4 stop) once and
    // returns the request's result; -1 without centre, manager or task. The
    // outcome reaches the cache only through the server's answer or push. `sentCSeq`, when
    // given, takes the CSeq of the request: an add's or change's answer, also a late one, is
    // reported under it by NxChangeAnswers.
    int commitTask(const NxSsTask *task, int op, int *sentCSeq = nullptr);

    // The receive-thread side: 247 list, 250 pushed task, 400 the tasks of one push (a
    // std::vector), 251 answer to a delete, a DELETE
    // notice (NxSsTaskManage::RemovedNotice) and a late answer (NxSsTaskManage::LateNotice).
    static int onTaskResult(unsigned int code, void *record);

    // Shown when a refused delete carries no text.
    static QString defaultDeleteFailedText();

signals:
    void gotTaskList();
    void taskChanged(int id);
    void taskDeleted(int id);
    void taskDeleteFailed(QString res);
    // A delete whose wait ran out was refused after all: `name` names the task, `res` is the
    // server's text (empty when it gave none).
    void taskDeleteRefusedLate(int id, QString name, QString res);
    // An add, change, start or stop (`op`) whose wait ran out was refused after all, its request
    // sent under `cseq`: `name` names the task, `res` is the server's text (empty when it gave
    // none or it is not known).
    void taskRefusedLate(int op, int id, QString name, QString res, int cseq);

protected:
    void notifyList() override { emit gotTaskList(); }
    void notifyChanged(int id) override { emit taskChanged(id); }
    void notifyDeleted(int id) override { emit taskDeleted(id); }

private:
    NxSsTaskDataMgr();
    // `id` is the task the answered delete named (0: unknown).
    void onDeleteAnswer(const NxSsTaskDelAnswer &answer);

    NxManageCenter *m_centre = nullptr;
};

#endif
