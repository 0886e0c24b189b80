#ifndef NXSCHEMELISTMGR_H
#define NXSCHEMELISTMGR_H

#include "model/devices/NxListCache.h"
#include "model/devices/NxRecordCache.h"
#include "model/services/NxScheme.h"

#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class NxManageCenter;
class NxQtViewCtrl;
struct NxSchemeLateAnswer;

// The scheme cache's notice of a change whose wait ran out and which the server refused after
// all; emitted on the receive thread (or the sender's), so receivers connect queued.
class NxSchemeLateSignal : public QObject
{
    Q_OBJECT
public:
    enum Refused { RefusedAdd, RefusedChange, RefusedEnable, RefusedDisable, RefusedDelete };

signals:
    // `refused` says what was refused, `name` names the scheme.
    void refusedLate(int kind, int refused, QString name, int cseq);
};

// Process-wide scheme cache: one list and one view controller per scheme kind 0..3. The
// recursive mutex of NxRecordCache guards the lists and the current scheme; callbacks run on the
// receive thread and notify the view controllers while they hold it.
class NxSchemeListMgr : public NxRecordCache
{
public:
    static NxSchemeListMgr *instance();

    void registerCallbacks(NxManageCenter *centre) override;
    int requestList() override;

    // The list of that kind with the mutex held (release with unlock()), or null. While the kind
    // has no list yet, requests it (retried every 10 ms while busy) and returns null unlocked.
    QList<NxScheme> *getSchemeList(int kind);
    // Asks for the list of that kind (every 10 ms while busy) and records the outcome in its
    // askState; the last result, -1 for a kind outside 0..3 (nothing sent).
    int requestSchemeList(int kind);
    // How many answers to the list asks were lists of schemes: an ask that returned 0 without
    // adding one was answered with no list (JSON of another shape, an empty body).
    unsigned listsRead() const;
    // Whether the last ask of that kind's list failed, and whether that was told; null for a
    // kind outside 0..3.
    NxListAskState *askState(int kind);
    // Copies the cached scheme; false when absent or for a kind outside 0..3.
    bool findScheme(int id, int kind, NxScheme &out);
    NxQtViewCtrl *getViewCtrl(int kind) const;

    // The scheme the server delivered during the request is copied into `scheme` after 0.
    // `sentCSeq`, when given, takes the request's CSeq, under which NxChangeAnswers reports its
    // answer, also a late one.
    int addScheme(NxScheme &scheme, int kind, int *sentCSeq = nullptr);
    int modScheme(NxScheme &scheme, int kind, int *sentCSeq = nullptr);
    // Sends `scheme` with its enable flag inverted; the record takes the new flag only after 0.
    int switchScheme(NxScheme &scheme, int kind);
    int delScheme(NxScheme &scheme, int kind);

    int onSchemeList(std::vector<NxScheme> *list, int kind);
    int onSchemeAdded(NxScheme *scheme, int kind);
    int onSchemeChanged(NxScheme *scheme, int kind);
    // The schemes of one push: as onSchemeChanged for each in order, in one pass over the list.
    int onSchemesPushed(std::vector<NxScheme> &rows, int kind);
    int onSchemeDeleted(int id, int kind);
    // A late answer: a refusal is told through lateSignal(); an accepted toggle whose changed
    // row did not come takes its flag here, as a prompt one does.
    void onSchemeAnsweredLate(const NxSchemeLateAnswer &answer, int kind);
    NxSchemeLateSignal *lateSignal() { return &m_lateSignal; }

    NxScheme currentScheme();

private:
    NxSchemeListMgr();
    ~NxSchemeListMgr() override;

    static bool validKind(int kind) { return kind >= 0 && kind < 4; }
    QList<NxScheme> *listOf(int kind);
    // Stores the scheme; true when it replaced one of the same id.
    bool store(const NxScheme &scheme, int kind);
    // The held scheme of that id takes the enable flag, and its row is redrawn.
    void storeFlag(int id, int enable, int kind);
    // Notes a scheme the server delivered (for the request that may be waiting on it).
    void deliver(const NxScheme &scheme, bool appended);
    NxManageCenter *centre() const;

    QList<NxScheme> *m_lists[4] = {};
    NxQtViewCtrl *m_ctrls[4] = {};
    bool m_listReceived[4] = {};
    NxListAskState m_asks[4];
    NxSchemeLateSignal m_lateSignal;
    NxScheme m_current;
    // Counts deliveries, so a request can tell whether one came while it waited.
    unsigned m_deliveries = 0;
    bool m_lastAppended = false;
};

#endif // NXSCHEMELISTMGR_H
