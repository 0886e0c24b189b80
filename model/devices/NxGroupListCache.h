#pragma once

#include "model/devices/NxListCache.h"

#include <QMutexLocker>

#include <algorithm>
#include <vector>

class NxManageCenter;

// What the caches of named terminal sets (call groups, broadcast regions) share: a list that
// exists from the start, since commits apply even before (or without) a list answer, kept in
// the server's reply order with added sets appended; the console's own commits applied by
// action; and the list answer and DELETE notice of the kind's manager. Each kind derives its
// QObject class from it, declares its signals and names the operations in its own words.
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

    // Replaces the list; -1 for null.
    int setList(const std::vector<Record> *list)
    {
        if (!list)
            return -1;
        this->receiveList(*list);
        return 0;
    }

    // The manager's list answer or DELETE notice; a null record or another code is ignored.
    void takeResult(unsigned listCode, unsigned deletedCode, unsigned code, void *record)
    {
        if (!record)
            return;
        if (code == listCode)
            setList(static_cast<const std::vector<Record> *>(record));
        else if (code == deletedCode)
            this->receiveDelete(*static_cast<const int *>(record));
    }

    NxManageCenter *center = nullptr;

private:
    static NxListRules rules()
    {
        NxListRules rules;
        rules.listAtStart = true;
        return rules;
    }
};
