#include "core/NxManageCenter.h"

#include "core/NxClock.h"
#include "core/NxCommandRequest.h"
#include "core/NxJsonText.h"
#include "core/NxLog.h"
#include "core/NxLoginNetHandle.h"
#include "core/NxRequestCodes.h"

#include <json/json.h>

#include <QRegularExpression>
#include <QString>

#include <exception>
#include <memory>

namespace {

// 9999-12-31 23:59:59 UTC: the clock shows four-digit years from 1970 on.
constexpr qint64 LastShownSecond = 253402300799LL;

// False for a text the clock reads as a number of seconds (blanks around it, an optional sign,
// decimal digits, however many) that lies outside 0..LastShownSecond. Any other text is no time
// at all, and the clock shows the local time for it.
bool showableTime(const std::string &text)
{
    const QString trimmed = QString::fromStdString(text).trimmed();
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    if (!number.match(trimmed).hasMatch())
        return true;
    bool ok = false;
    const qint64 seconds = trimmed.toLongLong(&ok);
    return ok && seconds >= 0 && seconds <= LastShownSecond;
}

} // namespace

NxManageCenter::NxManageCenter()
    : m_login(new NxLoginNetHandle(this))
    , m_systemTimeCSeq(-1)
{
}

NxManageCenter::~NxManageCenter()
{
    // The receive thread runs our run(); it must end before any member goes.
    stopAndWait();
}

void NxManageCenter::addManager(NxBaseMgr *manager)
{
    if (!manager)
        return;
    std::lock_guard<std::mutex> guard(m_managerLock);
    m_managers.emplace_back(manager);
}

void NxManageCenter::holdPart(const std::string &name, std::shared_ptr<void> part)
{
    std::lock_guard<std::mutex> guard(m_managerLock);
    for (auto &held : m_parts) {
        if (held.first == name) {
            held.second = std::move(part);
            return;
        }
    }
    m_parts.emplace_back(name, std::move(part));
}

void *NxManageCenter::part(const std::string &name) const
{
    std::lock_guard<std::mutex> guard(m_managerLock);
    for (const auto &held : m_parts) {
        if (held.first == name)
            return held.second.get();
    }
    return nullptr;
}

std::vector<NxBaseMgr *> NxManageCenter::managers() const
{
    std::lock_guard<std::mutex> guard(m_managerLock);
    std::vector<NxBaseMgr *> list;
    list.reserve(m_managers.size());
    for (const auto &m : m_managers)
        list.push_back(m.get());
    return list;
}

int NxManageCenter::requestCode(int code, const std::string &text)
{
    return request(text, code);
}

int NxManageCenter::requestBuilt(int code, const std::function<std::string(int)> &build)
{
    if (!build)
        return -1;
    if (state() == StateClosed)
        return ResultClosed;
    return request(build(nextCSeq()), code);
}

int NxManageCenter::getSystemTime()
{
    const int cseq = nextCSeq();
    m_systemTimeCSeq.store(cseq);
    return sendUnmatched(NxCommandRequest::buildSystemTimeRequest(cseq)) == 0 ? 0 : -1;
}

std::string NxManageCenter::systemTime() const
{
    std::lock_guard<std::mutex> guard(m_timeLock);
    return m_systemTime;
}

int NxManageCenter::loginResult() const
{
    return m_login ? m_login->loginResult() : 1;
}

void NxManageCenter::setConflictCallback(const NxConflictCallback &callback)
{
    if (!callback)
        return;
    std::lock_guard<std::mutex> guard(m_conflictLock);
    m_conflict = callback;
}

void NxManageCenter::prepareStart()
{
    m_login->setLoginState(NxLoginNetHandle::Connecting);
    m_login->resetTimers();
}

void NxManageCenter::run()
{
    setState(StateConnecting);
    m_login->setLoginState(NxLoginNetHandle::Connecting);
    m_login->resetTimers();
    while (!stopRequested()) {
        try {
            m_login->tick();
            const std::string chunk = receive();
            if (!chunk.empty()) {
                qCDebug(nxLink, "received [len = %d]", static_cast<int>(chunk.size()));
                splitStream(chunk);
            } else {
                // Nothing came (receive waited its limit) or there is no socket yet: pause
                // before the next pass. After data the next receive follows at once, so a
                // large answer is not held up by a pause per 4096 bytes.
                NxClock::sleep(PassSleepMs);
            }
        } catch (const std::exception &e) {
            qCWarning(nxLink, "receive loop ended: %s", e.what());
            break;
        } catch (...) {
            qCWarning(nxLink, "receive loop ended");
            break;
        }
    }
    setState(StateClosed);
    closeSocket();
    endEntries();
    if (m_login->loginState() != NxLoginNetHandle::LoggingIn)
        notifyNetLost();
}

void NxManageCenter::onConnected()
{
    setState(StateConnecting);
    m_login->setLoginState(NxLoginNetHandle::LoggingIn);
}

void NxManageCenter::onLoginResult(bool accepted)
{
    if (!accepted)
        return;
    setState(StateOnline);
    m_login->setLoginState(NxLoginNetHandle::Online);
    m_login->resetTimers();
}

void NxManageCenter::onMatchedResponse(int code, bool ok)
{
    // Only a late answer can be older than the newest request of its code: a request is sent
    // once the ones before it are answered or their wait ran out.
    const int cseq = m_current.cseq();
    if (NxCode::replacesEarlierAnswers(code) && cseq < newestCSeq(code)) {
        qCInfo(nxLink, "answer to CSeq %d (request code %d) dropped: CSeq %d of that code asked since", cseq, code,
               newestCSeq(code));
        return;
    }
    if (ok)
        dispatchSuccess(code);
    else
        dispatchFailure(code);
}

void NxManageCenter::onUnmatchedResponse(int cseq, bool ok)
{
    // Only the answer to our own system-time request carries the time; any other stray
    // "200 OK" is dropped.
    if (!ok || cseq < 0)
        return;
    int expected = cseq;
    if (m_systemTimeCSeq.compare_exchange_strong(expected, -1))
        parseSystemTime(m_current.body());
}

int NxManageCenter::onMessage(std::string message)
{
    // Readers that cannot read the body name the message in their log line.
    struct HeaderScope
    {
        ~HeaderScope() { setDispatchedHeader(nullptr); }
        std::string header;
    } scope;
    try {
        m_current.parse(message);
        scope.header = m_current.headerText();
        setDispatchedHeader(&scope.header);
        qCDebug(nxLink, "message %s [len = %d]", m_current.headerText().c_str(),
                static_cast<int>(message.size()));
        const int kind = classifyMessage(message);
        if ((kind == KindOk || kind == KindFailed) && m_current.cseq() < 0) {
            // No request can be named by it, so no waiter or manager may take it.
            qCWarning(nxLink, "dropped answer %s: its CSeq is no whole number",
                      m_current.headerText().substr(0, 64).c_str());
            return -1;
        }
        switch (kind) {
        case KindOk:
            matchResponse(m_current.cseq(), true);
            break;
        case KindFailed:
            matchResponse(m_current.cseq(), false);
            break;
        case KindPush:
            if (m_current.packetType() == "TerminalConflict") {
                NxConflictCallback callback;
                {
                    std::lock_guard<std::mutex> guard(m_conflictLock);
                    callback = m_conflict;
                }
                if (callback) {
                    std::string body = m_current.body();
                    callback(0, &body);
                }
            } else {
                dispatchPush(m_current.packetType() + "_" + m_current.packetSubtype(), m_current.body());
            }
            break;
        case KindSet:
            if (!m_current.setKey().empty())
                dispatchPush(m_current.setKey(), m_current.setBody());
            else
                dispatchSet(m_current.setBody());
            break;
        case KindDelete:
            // An id that is cut, clamped or no number at all would remove some other record.
            if (m_current.idReadable())
                dispatchDelete(m_current.deleteTypeName(), m_current.id());
            else
                qCWarning(nxLink, "dropped DELETE of %s: its Id is no whole id",
                          m_current.packetType().substr(0, 64).c_str());
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        // A malformed body costs only its own message, never the link.
        qCWarning(nxLink, "dropped message %s [len = %d]: %s", m_current.headerText().c_str(),
                  static_cast<int>(message.size()), e.what());
    } catch (...) {
        qCWarning(nxLink, "dropped message %s [len = %d]", m_current.headerText().c_str(),
                  static_cast<int>(message.size()));
    }
    return -1;
}

int NxManageCenter::spareHook()
{
    return 0;
}

int NxManageCenter::sendLogin()
{
    return m_login ? m_login->sendLogin() : -1;
}

namespace {
// Names the answer being dispatched for the managers (NxBaseMgr::answeredCSeq), also when a
// manager throws.
struct AnsweredScope
{
    explicit AnsweredScope(int cseq) { NxBaseMgr::setAnsweredCSeq(cseq); }
    ~AnsweredScope() { NxBaseMgr::setAnsweredCSeq(-1); }
};
} // namespace

void NxManageCenter::dispatchSuccess(int code)
{
    const std::string body = m_current.body();
    const AnsweredScope scope(m_current.cseq());
    m_login->onResponse(code, body);
    for (NxBaseMgr *m : managers())
        m->onResponse(code, body);
}

void NxManageCenter::dispatchFailure(int code)
{
    const std::string body = m_current.body();
    const AnsweredScope scope(m_current.cseq());
    m_login->onFailure(code, body);
    for (NxBaseMgr *m : managers())
        m->onFailure(code, body);
}

bool NxManageCenter::dispatchPush(const std::string &key, const std::string &body)
{
    for (NxBaseMgr *m : managers()) {
        if (m->onPush(key, body))
            return true;
    }
    return false;
}

bool NxManageCenter::dispatchSet(const std::string &body)
{
    for (NxBaseMgr *m : managers()) {
        if (m->onXmlPush(body))
            return true;
    }
    return false;
}

void NxManageCenter::dispatchDelete(const std::string &typeName, int id)
{
    for (NxBaseMgr *m : managers())
        m->onDelete(typeName, id);
}

void NxManageCenter::parseSystemTime(const std::string &body)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string repaired;
    const std::string &readable = repairJsonEscapes(body, repaired) ? repaired : body;
    if (!reader->parse(readable.data(), readable.data() + readable.size(), &root, &errors)) {
        logUnreadableBody("system time", body.size(), errors);
        return;
    }
    if (!root.isObject())
        return;
    const Json::Value &value = root["SystemTime"];
    std::string text;
    if (value.isString())
        text = value.asString();
    else if (value.isIntegral())
        text = value.asString();
    else if (!value.isNull())
        return;
    if (!showableTime(text)) {
        logUnreadableBody("system time", body.size(),
                          "SystemTime \"" + text.substr(0, 32) + "\" is outside 0.." + std::to_string(LastShownSecond));
        return;
    }
    std::lock_guard<std::mutex> guard(m_timeLock);
    m_systemTime = text.empty() ? "----" : text;
}
