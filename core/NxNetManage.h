#ifndef NXNETMANAGE_H
#define NXNETMANAGE_H

#include "core/NxServerRequest.h"
#include "core/NxSocket.h"
#include "core/NxUserInfo.h"


#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// Outcomes of synchronous requests, one per CSeq, carried from the receive thread to the waiting
// GUI thread. Only CSeqs a waiter announced are recorded, so heartbeats and late answers leave
// nothing behind and can never stand for another request's outcome.
class NxMgrMsg
{
public:
    enum Outcome { None = -1, Ok = 0, Failed = 1 };

    void expect(int cseq);
    void set(int cseq, bool ok);
    // The recorded outcome of `cseq` (None when no answer was recorded); forgets it.
    int take(int cseq);
    void forget(int cseq);

private:
    std::mutex m_lock;
    std::set<int> m_expected;
    std::map<int, bool> m_outcomes;
};

// The one TCP link to the central server: connection, receive thread, the splitter that cuts the
// byte stream into OVP/1.0 messages, CSeq numbering, the pending-request list and the synchronous
// request of the GUI thread.
class NxNetManage
{
public:
    // Connection states.
    enum State { StateNew = 0, StateConnecting = 1, StateOnline = 2, StateClosed = 5 };
    // Request results.
    enum Result { ResultOk = 0, ResultFailed = 1, ResultBusy = 2, ResultTimeout = 3, ResultClosed = 4 };
    // Message kinds of classifyMessage.
    enum Kind { KindNone = -1, KindOk = 0, KindFailed = 1, KindPush = 2, KindSet = 3, KindDelete = 4 };

    // A Content-Length above this is a protocol error that closes the link.
    static const int MaxContentLength = 64 * 1024 * 1024;
    // So is a header that has not ended within this many bytes.
    static const int MaxHeaderLength = MaxContentLength;
    static const int PassSleepMs = 10;
    static const int ReceiveWaitMs = 200;
    static const int ConnectTimeoutMs = 3000;
    static const int AnswerWaitSeconds = 2;
    // A send the server has not taken within this limit fails and ends the link.
    static const int SendTimeoutMs = 3000;
    // Late entries kept at most; a server that never answers must not grow the list without end.
    static const int MaxLateEntries = 256;

    NxNetManage();
    virtual ~NxNetManage();
    NxNetManage(const NxNetManage &) = delete;
    NxNetManage &operator=(const NxNetManage &) = delete;

    virtual void run() = 0;
    virtual void onConnected();
    virtual void onLoginResult(bool accepted);
    virtual void stop();
    virtual void onMatchedResponse(int code, bool ok);
    virtual void onUnmatchedResponse(int cseq, bool ok);
    virtual int onMessage(std::string message) = 0;
    virtual int spareHook() = 0;
    virtual int sendLogin() = 0;

    // 0, or -1 when the text is no dotted IPv4 address or the port is out of range.
    int setServer(const std::string &ip, int port);
    // 0, or -1 when the name is longer than 19 or the password longer than 32 bytes.
    int setUser(const std::string &user, const std::string &password);
    // A null callback leaves the old one.
    void setNetLostCallback(const std::function<void()> &callback);

    // Starts the receive thread running run(); an earlier thread is stopped and joined first.
    void start();
    // Sets the stop flag and joins the receive thread (not from the receive thread itself).
    void stopAndWait();

    int nextCSeq();
    int connectServer();
    std::string receive();
    // Appends a chunk and hands every complete message to onMessage. 0 waiting for body bytes,
    // -1 no further header end buffered, -2 protocol error (a Content-Length or an unended header
    // beyond the caps; the buffer is dropped and the link is being stopped).
    int splitStream(const std::string &chunk);
    int sendText(const std::string &text);
    int sendRequest(const std::string &text, int code);
    int sendHeartbeatText(const std::string &text);
    int sendUnmatched(const std::string &text);
    int request(const std::string &text, int code);
    int waitResult(int cseq);
    int matchResponse(int cseq, bool ok);
    void closeSocket();

    // Classifies a message by its first line only.
    static int classifyMessage(const std::string &message);

    int state() const { return m_state.load(); }
    bool stopRequested() const { return m_stop.load(); }
    // Entries still awaited: a request's wait or the next request's send waits for them. Late
    // entries (their wait ran out) are not counted; they stay until their answer or the link's end
    // (endEntries), whichever comes first.
    int pendingCount() const;
    // Entries whose wait ran out and whose answer has not come yet.
    int lateCount() const;
    bool isPending(int cseq) const;
    // The CSeq of the last request sent with `code`, -1 before the first.
    int newestCSeq(int code) const;
    std::string serverAddress() const;
    int serverPort() const;
    // A copy of the login user record (taken under the mutex; the GUI thread may set it).
    NxUserInfo loginUser() const;

protected:
    // Called by start() before the thread runs, to reset what a new attempt must not inherit.
    virtual void prepareStart();
    void setState(int state)
    {
        m_state.store(state);
        wakeWaiters();
    }
    void clearStop() { m_stop.store(false); }
    // Runs the connection-lost callback when one is set.
    void notifyNetLost();
    // Marks every awaited entry late (its wait ran out): a late entry holds up no request, and
    // its answer, when it comes, is dispatched.
    void markPendingLate();
    // Drops every entry, awaited and late: the link they were sent on has ended, so no answer to
    // them can come, and a later link's answers never match them. Called by run() once the state
    // is StateClosed, so a wait whose entry goes here ends with ResultClosed.
    void endEntries();

    NxServerRequest m_current;

private:
    struct Pending {
        int cseq;
        int code;
        bool late; // its wait ran out; kept for the answer that may still come
    };

    // Marks the entry of `cseq` late. Takes m_mutex.
    void markLate(int cseq);
    // Recounts the awaited entries and drops the oldest late ones beyond MaxLateEntries. Called
    // with m_mutex held.
    void recountLocked();

    void processEventsWhileWaiting();
    // Ends a waitForProgress of the GUI thread early: an entry left the pending list or the
    // state changed.
    void wakeWaiters();
    // Sleeps at most `ms` of the GUI thread's poll period, less when a waiter is woken.
    void waitForProgress(int ms);
    void resetSplitter();

    mutable std::recursive_mutex m_mutex;
    sockaddr_in m_address;
    bool m_addressValid;
    NxSocket m_socket;
    int m_cseq;
    std::list<Pending> m_pending;
    std::map<int, int> m_newestOfCode; // request code -> CSeq of its last request sent
    std::atomic<int> m_pendingCount; // entries not late
    std::atomic<int> m_lateCount;
    std::string m_buffer;
    std::string m_message;
    int m_splitState;
    int m_bodyLength;
    std::size_t m_scanned; // buffered header bytes already searched for the header end
    std::function<void()> m_netLost;
    std::mutex m_callbackLock;
    NxUserInfo m_user;
    std::string m_ip;
    int m_port;
    std::atomic<int> m_state;
    std::atomic<bool> m_stop;
    NxMgrMsg m_outcomes;
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    unsigned m_wakeCount; // guarded by m_wakeLock; bumped by every wakeWaiters
    unsigned m_wakeSeen;  // guarded by m_wakeLock; the count the last wait ended with
    std::thread m_thread;
};

#endif // NXNETMANAGE_H
