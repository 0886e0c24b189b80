#pragma once

#include "model/devices/NxAnswerList.h"
#include "model/devices/NxBookItem.h"
#include "model/devices/NxD62.h"
#include "model/devices/NxListCache.h"

#include <QObject>

#include <atomic>
#include <vector>

class NxManageCenter;
#include "core/NxRequestParam.h"

// Process-wide cache of the mobile terminals: the list in descending terminal
// id after a full list (a changed terminal moves to the end), the three books
// of the terminal asked for last and every callable terminal.
//
// Lock rule: the list is guarded by NxListCache::mutex, each book and the
// callable list by its own mutex; no operation holds two of them, and only
// lockD62List returns with one held.
class NxD62ListMgr : public QObject, public NxListCache<NxD62>
{
    Q_OBJECT
public:
    // Created on first use; sends nothing and registers nothing.
    static NxD62ListMgr *instance();

    // Registers the result callback and asks for the list, again every 10 ms
    // while busy; the last request result.
    int requestD62List();
    // Asks for one list of a terminal (282 call book, 283 every callable
    // terminal, 285 sound sources, 287 regions; the terminal id in param.id),
    // again every 10 ms while busy. The list is emptied first. 0 when a
    // readable answer replaced it; the request result when that is not 0; -1
    // for another code or when the answer was unreadable.
    int requestD62SubList(const NxRequestParam &param);

    // The list with the mutex held (never null); the caller calls unlockD62List()
    // after reading and issues no request in between.
    QList<NxD62> *lockD62List() { return lockList(); }
    void unlockD62List() { unlock(); }
    bool getD62(int id, NxD62 &out) const { return getRecord(id, out); }
    // A new copy the caller deletes, or null.
    NxD62 *findD62(int id) const { return findRecord(id); }

    QList<NxBookItem> getCallBook() const { return callBook.copy(); }
    QList<NxBookItem> getSoundSourceBook() const { return soundSourceBook.copy(); }
    QList<NxBookItem> getBroadBook() const { return broadBook.copy(); }
    QList<NxD62> getAllCallD62List() const { return allCallD62List.copy(); }

    // Sends the name (again every 100 ms while busy); on result 0 the record
    // moves to the end of the list with d62Changed. The last result.
    int modD62(const NxD62 &d62, int *cseq = nullptr);
    // Sends one book (284, 286, 288) once, then pauses 100 ms; the books held
    // are not changed. The result.
    int modD62Book(const NxRequestParam &param);
    // Removes the terminal (again every 100 ms while busy); on result 0 also
    // from the cache, without a signal. The last result.
    int delD62(const NxD62 &d62);
    // Asks for one terminal (every 100 ms while busy); -1 without a centre or
    // when the id is not held.
    int requestD62Detail(NxManageCenter *centre, int id);

    static int onD62Result(unsigned int code, void *record);

    // The steps of the result handling. setD62List replaces the list and sorts
    // it by descending id (-1 for null, nothing changed); updateD62 moves the
    // terminal to the end, or appends it, with d62Changed (0); removeD62 removes
    // it without a signal (-1 when absent). The book and callable-list setters
    // replace one list (-1 for null).
    int setD62List(const std::vector<NxD62> *list);
    int updateD62(const NxD62 &d62);
    int removeD62(int id);
    int setCallBook(const std::vector<NxBookItem> *rows);
    int setSoundSourceBook(const std::vector<NxBookItem> *rows);
    int setBroadBook(const std::vector<NxBookItem> *rows);
    int setAllCallD62List(const std::vector<NxD62> *list);

signals:
    void gotD62List();
    void d62Changed(int id);
    void d62Deleted(int id);

protected:
    void notifyList() override { emit gotD62List(); }
    void notifyChanged(int id) override { emit d62Changed(id); }
    void notifyDeleted(int id) override { emit d62Deleted(id); }

private:
    NxD62ListMgr();
    void takeCenter();
    NxAnswerList<NxBookItem> *bookFor(int code);

    std::atomic<NxManageCenter *> center{nullptr};
    NxAnswerList<NxBookItem> callBook;
    NxAnswerList<NxBookItem> soundSourceBook;
    NxAnswerList<NxBookItem> broadBook;
    NxAnswerList<NxD62> allCallD62List;
};
