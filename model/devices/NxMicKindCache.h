#pragma once

#include "model/devices/NxAnswerList.h"
#include "model/devices/NxListCache.h"
#include "model/devices/NxMic.h"

#include <vector>

class NxManageCenter;

// What the call- and LED-microphone caches share: the list in reply order with changed records
// in place and pushes taken even before the first list answer, the key rows of the microphone
// asked for last, and the steps of the result handling. Each kind derives its QObject class
// from it, declares its signals and names the steps in its own words.
//
// Lock rule: the list is guarded by NxListCache::mutex, the key rows by their own mutex; no
// step holds both or holds one while it waits for a request.
class NxMicKindCache : public NxListCache<NxMic>
{
public:
    // Asks for the kind's list, again at once while busy, and records the outcome
    // (listUnread); the last result.
    virtual int requestList() = 0;

protected:
    // The result codes of the kind's manager.
    struct Codes
    {
        int list;
        int set;
        int deleted;
        int btnCallList;
    };

    explicit NxMicKindCache(NxManageCenter *centre);

    // Runs the step of one of the codes on a non-null record; any other code is ignored.
    void takeResult(const Codes &codes, unsigned int code, void *record);

    // Replaces the list (-1 for null, nothing changed).
    int setMicList(const std::vector<NxMic> *list);
    // Replaces the record of that id in place or appends it; 0.
    int updateMic(const NxMic &mic);
    // Removes it and announces it; -1 when absent, no signal then.
    int removeMic(int id);
    // Replaces the key rows; -1 for null.
    int setBtnCalls(const std::vector<NxMicBtnCall> *rows);

    // After a change request: on result 0 the cache takes the record and 0 is returned; 3
    // (NxResult::NoAnswer) when no answer came in time; else -1. Nothing changed but for 0.
    int takeIfDone(int result, const NxMic &mic);
    // Removes the microphone on the server and, when that is done, from the cache; 0 done, 3
    // when no answer came in time, -1 any other failure.
    int removeOnServer(const NxMic &mic);
    // Empties the key rows and runs get(); 0 only when a readable answer replaced them,
    // -1 otherwise (and for a null microphone, without a request).
    template <typename Get>
    int requestBtnCalls(const NxMic *mic, Get get)
    {
        if (!mic)
            return -1;
        return btnCallList.request(get) == NxResult::Done ? 0 : -1;
    }

    NxManageCenter *center;
    NxAnswerList<NxMicBtnCall> btnCallList;
};
