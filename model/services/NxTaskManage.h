#pragma once

#include "core/NxBaseMgr.h"
#include "model/services/NxPlayTask.h"

#include <QRecursiveMutex>

#include <list>
#include <string>

// Manager of an XML task list: parses the lists, single tasks and deletion
// notices of its own codes and keeps them; reports through its callbacks.
class NxTaskBaseManage : public NxBaseMgr
{
public:
    NxTaskBaseManage();
    ~NxTaskBaseManage() override;

    void onResponse(int code, const std::string &body) override;
    bool onPush(const std::string &key, const std::string &body) override;
    bool onXmlPush(const std::string &body) override;
    void onDelete(const std::string &typeName, int id) override;
    void onRemoved(int id) override;

    virtual void reportFailure(int code);
    virtual void fireCallback(int code, bool ok) = 0;
    virtual bool isSingleElement(const std::string &body) = 0;
    virtual bool isListElement(const std::string &body) = 0;
    virtual bool isDeleteElement(const std::string &body) = 0;
    virtual bool isOwnCode(int code) = 0;

    // The callback of a slot 0..7; slot n serves the n-th own code.
    void setCallback(int slot, const NxResultCallback &callback);

    // The parsed task list with the manager's mutex held, null (and not held)
    // when no list was received; release with unlockTaskList.
    std::list<NxPlayTask> *lockTaskList();
    void unlockTaskList();
    // A newly allocated copy of the task with that id (the caller deletes it), or null.
    NxPlayTask *findTask(int id);
    // A copy of the current task.
    NxPlayTask currentTask() const;

protected:
    // Calls the callback of a slot with a record, when it is set.
    void call(int slot, unsigned code, void *record);
    void parseSingle(const std::string &body);

    std::string mListElement;
    std::string mSingleElement;
    std::string mPushKey;
    int mFirstCode = 0;
    NxPlayTask mCurrent;
    std::list<NxPlayTask> *mTaskList;
    bool mHaveList = false;
    NxResultCallback mCallbacks[8];
    mutable QRecursiveMutex mMutex;     // guards the current task, the list and the callbacks
};

// Play tasks: codes 13 to 19, "TaskList", "Task", "DeletePlayTask".
class NxPlayTaskManage : public NxTaskBaseManage
{
public:
    NxPlayTaskManage();
    void fireCallback(int code, bool ok) override;
    bool isSingleElement(const std::string &body) override;
    bool isListElement(const std::string &body) override;
    bool isDeleteElement(const std::string &body) override;
    bool isOwnCode(int code) override;

protected:
    std::string mDeleteElement;
};

// Plan tasks: codes 215 to 221, "PlanTaskList", "PlanTask", "DeletePlanTask".
class NxPlanManage : public NxPlayTaskManage
{
public:
    NxPlanManage();
};
