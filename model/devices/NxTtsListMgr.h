#pragma once

#include "model/devices/NxListCache.h"
#include "model/devices/NxTtsManage.h"

#include <QObject>

class NxManageCenter;

// Process-wide cache of the text-to-speech units, in the order received; a change rewrites
// the unit in place, a new one is appended.
class NxTtsListMgr : public QObject, public NxListCache<NxTts> {
    Q_OBJECT
public:
    // Created and filled on first use: stores the centre, registers the result callback and
    // asks for the list, again at once while busy.
    static NxTtsListMgr* instance();
    // Asks for the list, again at once while busy, and records the outcome (listUnread); the
    // last result.
    int requestTtsList();

    QList<NxTts>& getTtsList(QList<NxTts>& out) const;
    bool getTts(int id, NxTts& out) const { return getRecord(id, out); }
    // One "TTs71Name"; the unit is stored (TTsChanged) only when the server accepted it. The
    // result of the request (-1 without a centre). `cseq`, when given, takes the request's
    // CSeq, under which NxChangeAnswers reports its answer.
    int commitTts(const NxTts& tts, int* cseq = nullptr);
    // One "RemoveDevice"; the unit leaves the list (TTsDeleted) only when the server accepted
    // it. The result of the request (-1 without a centre).
    int delTts(const NxTts& tts);

    // Receive-thread result callback: 254 list, 257 one unit, 400 the units of one push (an
    // NxTtsList), 258 a removed id, 259 and 260 the play-task flag.
    static int onTtsResult(unsigned code, void* record);

signals:
    void gotTTsList();
    void TTsChanged(int id);
    void TTsDeleted(int id);
    void buildTTsPlayTaskCommit(bool b);

protected:
    void notifyList() override { emit gotTTsList(); }
    void notifyChanged(int id) override { emit TTsChanged(id); }
    void notifyDeleted(int id) override { emit TTsDeleted(id); }

private:
    NxTtsListMgr();
    NxManageCenter* m_centre = nullptr;
};
