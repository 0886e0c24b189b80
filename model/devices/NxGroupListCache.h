#pragma once

#include "model/devices/NxGroupManageBase.h"
#include "model/devices/NxListCache.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <map>
#include <vector>

class NxManageCenter;

// What the caches of named terminal sets (call groups, broadcast regions) share: a list that
// exists from the start, since commits apply even before (or without) a list answer, kept in
// the server's reply order with added sets appended; the console's own commits applied by
// action; the list answer and DELETE notice of the kind's manager; and the answer to a commit
// that came after its wait ran out, which settles that commit (notifyLateCommit). Each kind
// derives its QObject class from it, declares its signals and names the operations in its own
// words.
//
// Lock rule: `mutex` (NxListCache) guards the list; m_commitMutex guards the commits' answers
// and is never held while `mutex` is taken or a notice is sent.
template <typename Record, typename IdOf>
class NxGroupListCache : public NxListCache<Record, IdOf>
{
protected:
    NxGroupListCache() : NxListCache<Record, IdOf>(rules()) {}

    // The largest id, 0 when there is none above 0.
    int maxId() const
    {
        int maxId = 0;
        for (const Record &r : this->listCopy())
            maxId = std::max(maxId, IdOf()(r));
        return maxId;
    }

    // 5 overwrites a held record in place, 6 removes it, and a record not held is appended for
    // any action but 6; the signal goes after the mutex is released. 0 always.
    int applyChange(const Record &record, int action)
    {
        const int id = IdOf()(record);
        enum { None, Changed, Deleted } notice = None;
        {
            QMutexLocker lock(&this->mutex);
            Record held;
            if (this->getRecord(id, held)) {
                if (action == 5 && this->updateRecord(record) == 0)
                    notice = Changed;
                else if (action == 6 && this->removeRecord(id) == 0)
                    notice = Deleted;
            } else if (action != 6 && this->addRecord(record) == 0) {
                notice = Changed;
            }
        }
        if (notice == Changed)
            this->notifyChanged(id);
        else if (notice == Deleted)
            this->notifyDeleted(id);
        return 0;
    }

    // Replaces the list; -1 for null. An empty list keeps the records held (the server's answer
    // of no sets is not taken for the cache) and is only counted, for rereadList.
    int setList(const std::vector<Record> *list)
    {
        if (!list)
            return -1;
        {
            QMutexLocker lock(&m_commitMutex);
            if (list->empty()) {
                ++m_emptyLists;
                m_lastListEmpty = true;
                return 0;
            }
            ++m_listsReceived;
            m_lastListEmpty = false;
        }
        this->receiveList(*list);
        return 0;
    }

public:
    // What a list read again showed.
    enum Reread {
        // A list came: the cache holds it.
        Listed,
        // The server answered that it holds no set.
        NoSets,
        // Refused, not answered in time, or an answer that is no list of such sets: the cache
        // holds what it held.
        Unread,
    };

    // Runs the list ask `ask` and tells what came of it by the lists that arrived meanwhile.
    template <typename Ask>
    Reread rereadList(Ask ask)
    {
        unsigned lists, empties;
        {
            QMutexLocker lock(&m_commitMutex);
            lists = m_listsReceived;
            empties = m_emptyLists;
        }
        ask();
        QMutexLocker lock(&m_commitMutex);
        if (m_listsReceived == lists && m_emptyLists == empties)
            return Unread;
        return m_lastListEmpty ? NoSets : Listed;
    }

protected:

    // Sends a commit through send(&cseq) (a flat call that writes the CSeq it used) and applies
    // it to the cache when the server accepted it. 0 done; 3 (NxResult::NoAnswer) when no answer
    // came in time, and the answer, when it comes, settles the commit (notifyLateCommit); -1 for
    // any other failure, which leaves the cache unchanged. `sentCSeq`, when given, receives the
    // CSeq (-1 when nothing was sent).
    template <typename Send>
    int commitChange(const Record &record, int action, Send send, int *sentCSeq)
    {
        int cseq = -1;
        const int result = send(&cseq);
        if (sentCSeq)
            *sentCSeq = cseq;
        int outcome = result;
        {
            QMutexLocker lock(&m_commitMutex);
            if (cseq > m_newestCommit)
                m_newestCommit = cseq;
            const auto answered = m_answers.find(cseq);
            if (answered != m_answers.end()) {
                // An answer dispatched between the end of the wait and here decides as a prompt one.
                if (result == NxResult::NoAnswer)
                    outcome = answered->second ? NxResult::Done : NxResult::Refused;
                m_answers.erase(answered);
            } else if (result == NxResult::NoAnswer && cseq >= 0) {
                m_unanswered[cseq] = Unanswered{record, action, m_listsReceived};
                // The link keeps as many late entries; answers beyond them never come.
                while (m_unanswered.size() > 256)
                    m_unanswered.erase(m_unanswered.begin());
            }
        }
        if (outcome == NxResult::NoAnswer)
            return outcome;
        if (outcome != NxResult::Done)
            return -1;
        applyChange(record, action);
        return 0;
    }

    // The manager's list answer, commit answer or DELETE notice; a null record or another code is
    // ignored.
    void takeResult(unsigned listCode, unsigned commitCode, unsigned deletedCode, unsigned code, void *record)
    {
        if (!record)
            return;
        if (code == listCode) {
            // The server answers in order: a list asked before a commit that was sent since
            // shows the sets as they were before that change, and replaces nothing.
            const int answered = NxBaseMgr::answeredCSeq();
            {
                QMutexLocker lock(&m_commitMutex);
                if (answered >= 0 && answered < m_newestCommit)
                    return;
            }
            setList(static_cast<const std::vector<Record> *>(record));
        }
        else if (code == commitCode)
            takeCommitAnswer(*static_cast<const NxGroupCommitAnswer *>(record));
        else if (code == deletedCode)
            this->receiveDelete(*static_cast<const int *>(record));
    }

    // A commit whose wait ran out was answered: `accepted` tells whether the server made it. An
    // accepted one has been applied to the cache already, unless a list read since holds the
    // server's record. Runs on the receive thread.
    virtual void notifyLateCommit(int cseq, const Record &record, int action, bool accepted) = 0;

    NxManageCenter *center = nullptr;

private:
    struct Unanswered
    {
        Record record;
        int action;
        unsigned listsBefore; // lists received when it was sent
    };

    void takeCommitAnswer(const NxGroupCommitAnswer &answer)
    {
        Unanswered late;
        bool listedSince = false;
        {
            QMutexLocker lock(&m_commitMutex);
            const auto it = m_unanswered.find(answer.cseq);
            if (it == m_unanswered.end()) {
                // A prompt answer, taken by its commit once its wait returns.
                m_answers[answer.cseq] = answer.ok;
                while (m_answers.size() > 64)
                    m_answers.erase(m_answers.begin());
                return;
            }
            late = it->second;
            listedSince = m_listsReceived != late.listsBefore;
            m_unanswered.erase(it);
        }
        // A list read after the commit was sent already shows what the server made of it.
        if (answer.ok && !listedSince)
            applyChange(late.record, late.action);
        notifyLateCommit(answer.cseq, late.record, late.action, answer.ok);
    }

    QMutex m_commitMutex;
    std::map<int, Unanswered> m_unanswered; // commits whose wait ran out, by CSeq
    std::map<int, bool> m_answers;          // answers not yet taken by their commit, by CSeq
    unsigned m_listsReceived = 0;
    unsigned m_emptyLists = 0;
    int m_newestCommit = -1;      // the CSeq of the newest commit sent
    bool m_lastListEmpty = false; // the last list that came was empty

    static NxListRules rules()
    {
        NxListRules rules;
        rules.listAtStart = true;
        return rules;
    }
};
