#ifndef NXMANAGECENTER_H
#define NXMANAGECENTER_H

#include "core/NxBaseMgr.h"
#include "core/NxNetManage.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class NxLoginNetHandle;

// Called for a "TerminalConflict" push with 0 and the body.
using NxConflictCallback = std::function<void(int, std::string *body)>;

// The one protocol object: the link of NxNetManage plus the list of protocol managers, to which
// it offers every answer, push, SET and DELETE on the receive thread, in list order.
class NxManageCenter : public NxNetManage
{
public:
    NxManageCenter();
    ~NxManageCenter() override;

    // Appends a manager to the dispatch order and takes ownership. Model code adds its managers
    // at start-up, before start(). Null is ignored.
    void addManager(NxBaseMgr *manager);
    // The managers in dispatch order (still owned by the centre).
    std::vector<NxBaseMgr *> managers() const;
    // The first manager of type T, or null.
    template <class T> T *findManager() const
    {
        for (NxBaseMgr *m : managers()) {
            if (T *t = dynamic_cast<T *>(m))
                return t;
        }
        return nullptr;
    }
    NxLoginNetHandle *loginHandler() const { return m_login.get(); }
    // Keeps a named part of the centre that model code builds (the terminal-group holder); the
    // parts are freed with the centre, after its receive thread has ended. A second part of the
    // same name replaces the first.
    void holdPart(const std::string &name, std::shared_ptr<void> part);
    // The part of that name, or null.
    void *part(const std::string &name) const;

    // Sends a finished request text synchronously under `code`: the result 0 done, 1 refused,
    // 2 busy, 3 no answer in time, 4 closed. The text must carry a CSeq from nextCSeq().
    int requestCode(int code, const std::string &text);
    // Takes the next CSeq, lets `build` write the text with it, and sends it as requestCode does.
    int requestBuilt(int code, const std::function<std::string(int cseq)> &build);

    // Sends the system-time request unregistered without waiting; 0 sent, -1 not sent.
    int getSystemTime();
    // Last "SystemTime" text from the server, "----" when it was empty, empty before any.
    std::string systemTime() const;
    // 1 pending, 6 refused, 7 accepted.
    int loginResult() const;
    // A null callback leaves the old one.
    void setConflictCallback(const NxConflictCallback &callback);

    void run() override;
    void onConnected() override;
    void onLoginResult(bool accepted) override;
    void onMatchedResponse(int code, bool ok) override;
    void onUnmatchedResponse(int cseq, bool ok) override;
    int onMessage(std::string message) override;
    int spareHook() override;
    int sendLogin() override;

    void dispatchSuccess(int code);
    void dispatchFailure(int code);
    // Offers the push to the managers in order until one takes it; true when one did.
    bool dispatchPush(const std::string &key, const std::string &body);
    bool dispatchSet(const std::string &body);
    void dispatchDelete(const std::string &typeName, int id);
    // Reads "SystemTime" from a JSON object body; anything else changes nothing, and so does a
    // number of seconds outside 0..253402300799 (past 9999-12-31 23:59:59 UTC), with a log line.
    void parseSystemTime(const std::string &body);

protected:
    void prepareStart() override;

private:
    mutable std::mutex m_managerLock;
    std::vector<std::unique_ptr<NxBaseMgr>> m_managers;
    std::unique_ptr<NxLoginNetHandle> m_login;
    std::vector<std::pair<std::string, std::shared_ptr<void>>> m_parts; // guarded by m_managerLock
    std::mutex m_conflictLock;
    NxConflictCallback m_conflict;
    mutable std::mutex m_timeLock;
    std::string m_systemTime;
    std::atomic<int> m_systemTimeCSeq;
};

#endif // NXMANAGECENTER_H
