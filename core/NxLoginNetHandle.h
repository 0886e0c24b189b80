#ifndef NXLOGINNETHANDLE_H
#define NXLOGINNETHANDLE_H

#include "core/NxBaseMgr.h"
#include "core/NxNetState.h"

#include <atomic>
#include <string>

class NxUserInfo;

// Drives the link from the receive thread: connect, log in until accepted or refused, then a
// heartbeat every 21 s; ends the link after 300 s without an answer to a login or heartbeat.
class NxLoginNetHandle : public NxNetState, public NxBaseMgr
{
public:
    enum LoginState { Connecting = 0, LoggingIn = 1, Online = 2 };
    enum LoginResult { Pending = 1, Refused = 6, Accepted = 7 };

    explicit NxLoginNetHandle(NxManageCenter *center);

    void tick() override;
    void resetTimers();
    int sendLogin();
    int sendHeartbeat();

    // The login text: HMAC-SHA1 digest of "Name$<name>$PassWord$<pw>$Time$<time>" keyed with the
    // password, time read from NxClock in local time.
    static std::string buildLoginRequest(int cseq, const NxUserInfo &user);
    static std::string buildLoginRequest(int cseq, const NxUserInfo &user, const std::string &time);
    static std::string buildHeartbeat(int cseq);
    // 40 lower-case hex digits of HMAC-SHA1(key, message).
    static std::string loginDigest(const std::string &key, const std::string &message);

    void onResponse(int code, const std::string &body) override;
    bool onXmlPush(const std::string &body) override;
    int onFailure(int code, const std::string &body) override;
    void onDelete(const std::string &typeName, int id) override;
    void onRemoved(int id) override;

    int loginState() const { return m_loginState.load(); }
    void setLoginState(int state) { m_loginState.store(state); }
    int loginResult() const { return m_loginResult.load(); }

private:
    std::atomic<int> m_loginState;
    std::atomic<int> m_loginResult;
};

#endif // NXLOGINNETHANDLE_H
