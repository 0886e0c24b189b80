/*
 * Drives the link one step per tick(), which the centre's receive loop calls on each pass:
 * connect, then send logins, then send heartbeats. The state is not moved on here: the centre's
 * onConnected() and onLoginResult() set it, and the next tick() acts on it. Answers come back
 * through the centre's dispatch into onResponse() and onFailure(), which renew the silence count
 * or record the login's outcome. State and result are atomic because the thread waiting for the
 * login polls them.
 */
#include "core/NxLoginNetHandle.h"

#include "core/NxClock.h"
#include "core/NxCommandRequest.h"
#include "core/NxLog.h"
#include "core/NxManageCenter.h"
#include "core/NxUserInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QMessageAuthenticationCode>

#include <json/json.h>

NxLoginNetHandle::NxLoginNetHandle(NxManageCenter *center)
    : NxNetState(center)
    , m_loginState(Connecting)
    , m_loginResult(Pending)
{
    setHandledCodes({1, 2});
}

void NxLoginNetHandle::tick()
{
    if (!m_center)
        return;
    switch (m_loginState.load()) {
    case Connecting:
        // A failed connect is not retried within this run: the stop ends the receive loop, and a
        // new attempt needs a new start.
        if (m_center->connectServer() == 0)
            m_center->onConnected();
        else
            m_center->stop();
        break;
    case LoggingIn:
        // A stop takes effect at the start of the next pass; this pass still sends when due.
        if (isSilent()) {
            qCWarning(nxLink, "no answer to the login for %d s", SilenceLimitSeconds);
            stopCenter();
        }
        if (isSendDue()) {
            // The next send is set whatever sendLogin() returns, so a login that could not be sent
            // waits a full interval.
            setNextSend(now() + SendIntervalSeconds);
            sendLogin();
        }
        break;
    case Online:
        if (isSilent()) {
            qCWarning(nxLink, "no answer to the heartbeat for %d s", SilenceLimitSeconds);
            stopCenter();
        }
        if (isSendDue()) {
            // The interval counts from the send: the time is read before it, as the answer (and
            // whatever moves the clock on) may come before sendHeartbeat() returns.
            const double sentAt = now();
            // A failed send leaves the due time as it was, so the next pass tries again. A
            // heartbeat sent at second 100 sets the next for 121.
            if (sendHeartbeat() == 0)
                setNextSend(sentAt + SendIntervalSeconds);
        }
        break;
    default:
        break;
    }
}

void NxLoginNetHandle::resetTimers()
{
    // The caller must set the state first. onLoginResult() switches to Online before calling this,
    // so the Accepted result survives; a reset while still LoggingIn would turn it back to
    // Pending.
    const int state = m_loginState.load();
    if (state == Connecting || state == LoggingIn)
        m_loginResult.store(Pending);
    if (state >= Connecting && state <= Online) {
        setNextSend(now());
        setLastReceive(now());
    }
}

int NxLoginNetHandle::sendLogin()
{
    if (!m_center)
        return -1;
    const int cseq = m_center->nextCSeq();
    return m_center->sendRequest(buildLoginRequest(cseq, m_center->loginUser()), 1);
}

int NxLoginNetHandle::sendHeartbeat()
{
    if (!m_center)
        return -1;
    const int cseq = m_center->nextCSeq();
    return m_center->sendHeartbeatText(buildHeartbeat(cseq));
}

std::string NxLoginNetHandle::loginDigest(const std::string &key, const std::string &message)
{
    const QByteArray mac = QMessageAuthenticationCode::hash(
        QByteArray(message.data(), static_cast<int>(message.size())),
        QByteArray(key.data(), static_cast<int>(key.size())), QCryptographicHash::Sha1);
    return mac.toHex().toStdString();
}

std::string NxLoginNetHandle::buildLoginRequest(int cseq, const NxUserInfo &user)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(NxClock::nowMilliseconds());
    return buildLoginRequest(cseq, user, now.toString("yyyy-MM-dd hh:mm:ss").toStdString());
}

std::string NxLoginNetHandle::buildLoginRequest(int cseq, const NxUserInfo &user, const std::string &time)
{
    const std::string name = user.nameText();
    const std::string pw = user.passwordText();
    // The digest covers the same name and time text that the body carries; for name "ann" and
    // password "x" it starts "Name$ann$PassWord$x$Time$". The password itself is not put in the
    // body.
    const std::string message = "Name$" + name + "$PassWord$" + pw + "$Time$" + time;

    Json::Value body(Json::objectValue);
    body["Name"] = name;
    body["PassWord"] = loginDigest(pw, message);
    body["Time"] = time;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    const std::string text = Json::writeString(writer, body) + "\n";

    NxCommandRequest builder;
    return builder.buildLogin(cseq, "TalkManagerLogin", text);
}

std::string NxLoginNetHandle::buildHeartbeat(int cseq)
{
    return NxCommandRequest::buildHeartbeat(cseq);
}

void NxLoginNetHandle::onResponse(int code, const std::string &body)
{
    (void)body;
    if (code != 1 && code != 2)
        return;
    const int state = m_loginState.load();
    if (state == LoggingIn && code == 1) {
        setLastReceive(now());
        // The result is set first so that whoever sees the link online also sees it accepted.
        m_loginResult.store(Accepted);
        if (m_center)
            m_center->onLoginResult(true);
    } else if (state == Online) {
        // Once online, either code only proves that the server is alive, so a repeated login
        // answer does not run the login step again.
        setLastReceive(now());
    }
}

bool NxLoginNetHandle::onXmlPush(const std::string &body)
{
    (void)body;
    return false;
}

int NxLoginNetHandle::onFailure(int code, const std::string &body)
{
    (void)body;
    // The state stays LoggingIn after a refusal, which is why run() ends without notifyNetLost().
    // Failure answers never renew the silence count.
    if (code == 1 && m_loginState.load() == LoggingIn) {
        qCWarning(nxLink, "login refused");
        m_loginResult.store(Refused);
        if (m_center) {
            m_center->onLoginResult(false);
            m_center->stop();
        }
    }
    return 0;
}

void NxLoginNetHandle::onDelete(const std::string &typeName, int id)
{
    (void)typeName;
    (void)id;
}

void NxLoginNetHandle::onRemoved(int id)
{
    (void)id;
}
