/*
 * Turns XML answers and pushes about tasks into a held list and one current task, then tells the
 * callback slots. An answer enters through onResponse, which picks the list or the single parser
 * by the body's element name, stores the result under mMutex and ends in fireCallback; a push
 * enters through onPush and goes straight to slot 5. The derived constructors supply the element
 * names and the first code, and a slot number is the code's distance from that first code.
 */
#include "model/services/NxTaskManage.h"

#include "core/NxMsgCheck.h"
#include "model/devices/NxRowTally.h"
#include "model/devices/NxXmlRead.h"

#include <QMutexLocker>

#include <tinyxml.h>

#include <vector>

NxTaskBaseManage::NxTaskBaseManage()
    : mTaskList(new std::list<NxPlayTask>)
{
}

NxTaskBaseManage::~NxTaskBaseManage()
{
    delete mTaskList;
}

void NxTaskBaseManage::setCallback(int slot, const NxResultCallback &callback)
{
    if (slot < 0 || slot >= 8)
        return;
    QMutexLocker lock(&mMutex);
    mCallbacks[slot] = callback;
}

// Copies the callback under the mutex and runs the copy after this lock is released, so replacing
// the slot meanwhile cannot destroy the function being run.
void NxTaskBaseManage::call(int slot, unsigned code, void *record)
{
    NxResultCallback cb;
    {
        QMutexLocker lock(&mMutex);
        cb = mCallbacks[slot];
    }
    if (cb)
        cb(code, record);
}

void NxTaskBaseManage::reportFailure(int code)
{
    fireCallback(code, false);
}

bool NxTaskBaseManage::onXmlPush(const std::string &)
{
    return false;
}

void NxTaskBaseManage::onRemoved(int)
{
}

// Sibling elements are walked whatever their name, and the last one with a readable id becomes the
// current task. If none has one, mCurrent keeps its earlier value.
void NxTaskBaseManage::parseSingle(const std::string &body)
{
    TiXmlDocument doc;
    nxXmlParse(doc, body);
    const TiXmlElement *first = doc.FirstChildElement(mSingleElement.c_str());
    if (!first)
        return;
    NxPlayTask last;
    bool any = false;
    NxLeftOutRows tasksLeftOut(mSingleElement, "id");
    NxLeftOutRows membersLeftOut(mSingleElement + " terminals", "i");
    for (const TiXmlElement *e = first; e; e = e->NextSiblingElement()) {
        // A task whose id cannot be read is no task: nothing may be changed under a made-up id.
        int id = 0;
        if (!nxXmlId(e, "id", id, &tasksLeftOut))
            continue;
        nxParsePlayTask(e, &last, nullptr, &membersLeftOut);
        any = true;
    }
    if (any) {
        QMutexLocker lock(&mMutex);
        mCurrent = last;
    }
}

void NxTaskBaseManage::onResponse(int code, const std::string &body)
{
    if (!isOwnCode(code))
        return;
    if (isListElement(body)) {
        TiXmlDocument doc;
        // A body refused for its depth leaves the held list as it is.
        if (!nxXmlParse(doc, body))
            return;
        // Rows are collected in a local list without the mutex and copied in at once, so a reader
        // holding the lock never meets a half-filled list.
        std::list<NxPlayTask> tasks;
        if (const TiXmlElement *list = doc.FirstChildElement(mListElement.c_str())) {
            NxLeftOutRows tasksLeftOut(mListElement, "id");
            NxLeftOutRows membersLeftOut(mListElement + " terminals", "i");
            for (const TiXmlElement *e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
                NxPlayTask t;
                if (nxParsePlayTask(e, &t, &tasksLeftOut, &membersLeftOut))
                    tasks.push_back(t);
            }
        }
        QMutexLocker lock(&mMutex);
        *mTaskList = tasks;
        // Set for an empty list too: from here on lockTaskList returns an empty list instead of
        // null.
        mHaveList = true;
    } else if (isSingleElement(body)) {
        parseSingle(body);
    }
    // Also reached when the body is neither a list nor a single task, since slots 3 and 4 need no
    // parsed data.
    fireCallback(code, true);
}

bool NxTaskBaseManage::onPush(const std::string &key, const std::string &body)
{
    if (key != mPushKey)
        return false;
    parseSingle(body);
    NxPlayTask current = currentTask();
    call(5, unsigned(mFirstCode + 5), &current);
    return true;
}

void NxTaskBaseManage::onDelete(const std::string &typeName, int id)
{
    if (typeName != mPushKey)
        return;
    onRemoved(id);
    if (m_deleteCallback)
        m_deleteCallback(id);
}

std::list<NxPlayTask> *NxTaskBaseManage::lockTaskList()
{
    // On success the mutex stays locked past the return, so the same thread must call
    // unlockTaskList.
    mMutex.lock();
    if (!mHaveList) {
        mMutex.unlock();
        return nullptr;
    }
    return mTaskList;
}

void NxTaskBaseManage::unlockTaskList()
{
    mMutex.unlock();
}

NxPlayTask *NxTaskBaseManage::findTask(int id)
{
    QMutexLocker lock(&mMutex);
    for (const NxPlayTask &t : *mTaskList)
        if (t.id == id)
            return new NxPlayTask(t);
    return nullptr;
}

NxPlayTask NxTaskBaseManage::currentTask() const
{
    QMutexLocker lock(&mMutex);
    return mCurrent;
}

NxPlayTaskManage::NxPlayTaskManage()
{
    mListElement = "TaskList";
    mSingleElement = "Task";
    mDeleteElement = "DeletePlayTask";
    mPushKey = "Task";
    mFirstCode = 13;
    setTypeName(mPushKey);
    setHandledCodes({13, 14, 15, 16, 17, 18, 19});
}

// Failures end here without a callback. Code 16 gives 16 - 13 = 3, so slot 3 gets a pointer to the
// int 1; code 19 gives 6, which has no case and calls nothing.
void NxPlayTaskManage::fireCallback(int code, bool ok)
{
    if (!ok || !isOwnCode(code))
        return;
    const unsigned c = unsigned(code);
    int one = 1;
    switch (code - mFirstCode) {
    case 0: {
        std::list<NxPlayTask> *list = lockTaskList();
        if (list) {
            // The callback runs with the mutex held, and call locks it again, which works because
            // the mutex is recursive. The list pointer is good only during the callback.
            call(0, c, list);
            unlockTaskList();
        }
        break;
    }
    case 1:
    case 2:
    case 5: {
        NxPlayTask current = currentTask();
        call(code - mFirstCode, c, &current);
        break;
    }
    case 3:
    case 4:
        call(code - mFirstCode, c, &one);
        break;
    default:
        break;
    }
}

bool NxPlayTaskManage::isSingleElement(const std::string &body)
{
    return NxMsgCheck::elementName(NxMsgCheck::elementIndex(body)) == mSingleElement;
}

bool NxPlayTaskManage::isListElement(const std::string &body)
{
    return NxMsgCheck::elementName(NxMsgCheck::elementIndex(body)) == mListElement;
}

bool NxPlayTaskManage::isDeleteElement(const std::string &body)
{
    return NxMsgCheck::elementName(NxMsgCheck::elementIndex(body)) == mDeleteElement;
}

bool NxPlayTaskManage::isOwnCode(int code)
{
    return code >= mFirstCode && code <= mFirstCode + 6;
}

// The base constructor has already filled in the play-task values, so each one is set again here.
// The inherited methods then work from 215: code 217 reaches slot 2.
NxPlanManage::NxPlanManage()
{
    mListElement = "PlanTaskList";
    mSingleElement = "PlanTask";
    mDeleteElement = "DeletePlanTask";
    mPushKey = "PlanTask";
    mFirstCode = 215;
    setTypeName(mPushKey);
    setHandledCodes({215, 216, 217, 218, 219, 220, 221});
}
