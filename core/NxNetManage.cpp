#include "core/NxNetManage.h"

#include "core/NxClock.h"
#include "core/NxLog.h"

#include <QCoreApplication>

Q_LOGGING_CATEGORY(nxLink, "nx.link", QtInfoMsg)

void NxMgrMsg::expect(int cseq)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_expected.insert(cseq);
    m_outcomes.erase(cseq);
}

void NxMgrMsg::set(int cseq, bool ok)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_expected.count(cseq))
        m_outcomes[cseq] = ok;
}

int NxMgrMsg::take(int cseq)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_expected.erase(cseq);
    const auto it = m_outcomes.find(cseq);
    if (it == m_outcomes.end())
        return None;
    const int outcome = it->second ? Ok : Failed;
    m_outcomes.erase(it);
    return outcome;
}

void NxMgrMsg::forget(int cseq)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_expected.erase(cseq);
    m_outcomes.erase(cseq);
}

NxNetManage::NxNetManage()
    : m_addressValid(false)
    , m_cseq(1)
    , m_pendingCount(0)
    , m_splitState(0)
    , m_bodyLength(0)
    , m_port(0)
    , m_state(StateNew)
    , m_stop(false)
{
    std::memset(&m_address, 0, sizeof m_address);
}

NxNetManage::~NxNetManage()
{
    stopAndWait();
    closeSocket();
}

void NxNetManage::onConnected() {}

void NxNetManage::onLoginResult(bool accepted)
{
    if (accepted)
        setState(StateOnline);
    else
        stop();
}

void NxNetManage::stop()
{
    m_stop.store(true);
}

void NxNetManage::onMatchedResponse(int, bool) {}

void NxNetManage::onUnmatchedResponse(int, bool) {}

void NxNetManage::prepareStart() {}

int NxNetManage::setServer(const std::string &ip, int port)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    m_ip = ip;
    m_port = port;
    m_addressValid = NxSocket::makeAddress(ip, port, &m_address);
    return m_addressValid ? 0 : -1;
}

NxUserInfo NxNetManage::loginUser() const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return m_user;
}

int NxNetManage::setUser(const std::string &user, const std::string &password)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return m_user.setLogin(user, password);
}

void NxNetManage::setNetLostCallback(const std::function<void()> &callback)
{
    if (!callback)
        return;
    std::lock_guard<std::mutex> guard(m_callbackLock);
    m_netLost = callback;
}

void NxNetManage::notifyNetLost()
{
    std::function<void()> callback;
    {
        std::lock_guard<std::mutex> guard(m_callbackLock);
        callback = m_netLost;
    }
    if (callback)
        callback();
}

void NxNetManage::start()
{
    // A new attempt must not see the old one's state, nor share its socket with its thread.
    stopAndWait();
    m_buffer.clear();
    m_message.clear();
    m_splitState = 0;
    m_bodyLength = 0;
    clearStop();
    setState(StateConnecting);
    prepareStart();
    m_thread = std::thread([this] { run(); });
}

void NxNetManage::stopAndWait()
{
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach();
        return;
    }
    stop();
    m_thread.join();
}

int NxNetManage::nextCSeq()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return m_cseq++;
}

int NxNetManage::connectServer()
{
    sockaddr_in address;
    bool valid;
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutex);
        address = m_address;
        valid = m_addressValid;
    }
    if (valid && m_socket.connectTo(address, NxClock::waitLimit(ConnectTimeoutMs)) == 0)
        return 0;
    qCWarning(nxLink, "cannot connect to %s:%d", serverAddress().c_str(), serverPort());
    stop();
    closeSocket();
    return -1;
}

std::string NxNetManage::receive()
{
    if (!m_socket.isOpen())
        return std::string();
    const int ready = m_socket.waitReadable(NxClock::waitLimit(ReceiveWaitMs));
    if (ready < 0) {
        stop();
        return std::string();
    }
    if (ready == 0)
        return std::string();
    char buffer[4096];
    const long n = m_socket.receiveSome(buffer, sizeof buffer);
    if (n <= 0) {
        qCInfo(nxLink, n == 0 ? "server closed the connection" : "receive failed");
        stop();
        return std::string();
    }
    return std::string(buffer, static_cast<std::size_t>(n));
}

int NxNetManage::splitStream(const std::string &chunk)
{
    static const std::string lengthKey = "Content-Length:";
    m_buffer += chunk;
    for (;;) {
        if (m_splitState == 0) {
            const std::size_t end = m_buffer.find("\r\n\r\n");
            if (end == std::string::npos)
                return -1;
            m_message = m_buffer.substr(0, end + 4);
            m_buffer.erase(0, end + 4);
            const std::size_t at = m_message.find(lengthKey);
            if (at == std::string::npos) {
                m_splitState = 2;
            } else {
                std::size_t i = at + lengthKey.size();
                while (i < m_message.size() && m_message[i] == ' ')
                    ++i;
                long long length = 0;
                bool tooLong = false;
                for (; i < m_message.size() && m_message[i] >= '0' && m_message[i] <= '9'; ++i) {
                    length = length * 10 + (m_message[i] - '0');
                    if (length > MaxContentLength) {
                        tooLong = true;
                        break;
                    }
                }
                if (tooLong) {
                    qCWarning(nxLink, "Content-Length beyond %d bytes; closing the link", MaxContentLength);
                    m_buffer.clear();
                    m_message.clear();
                    m_splitState = 0;
                    m_bodyLength = 0;
                    stop();
                    return -2;
                }
                m_bodyLength = static_cast<int>(length);
                m_splitState = 1;
            }
        }
        if (m_splitState == 1) {
            if (m_buffer.size() < static_cast<std::size_t>(m_bodyLength))
                return 0;
            m_message.append(m_buffer, 0, static_cast<std::size_t>(m_bodyLength));
            m_buffer.erase(0, static_cast<std::size_t>(m_bodyLength));
            m_splitState = 2;
        }
        if (m_splitState == 2) {
            const std::string message = m_message;
            m_message.clear();
            m_splitState = 0;
            m_bodyLength = 0;
            onMessage(message);
        }
    }
}

static std::string headerPart(const std::string &text)
{
    const std::size_t end = text.find("\r\n\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

int NxNetManage::sendText(const std::string &text)
{
    qCDebug(nxLink, "send %s [len = %d]", headerPart(text).c_str(), static_cast<int>(text.size()));
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!m_socket.isOpen())
        return -1;
    return m_socket.sendAll(text.data(), text.size()) == 0 ? 0 : -1;
}

int NxNetManage::sendRequest(const std::string &text, int code)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (sendText(text) != 0)
        return ResultClosed;
    NxServerRequest parsed;
    parsed.parse(text);
    m_pending.push_back(Pending{parsed.cseq(), code});
    m_pendingCount.store(static_cast<int>(m_pending.size()));
    return 0;
}

int NxNetManage::sendHeartbeatText(const std::string &text)
{
    if (state() == StateClosed)
        return ResultClosed;
    return sendRequest(text, 2);
}

int NxNetManage::sendUnmatched(const std::string &text)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return sendText(text);
}

void NxNetManage::processEventsWhileWaiting()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int NxNetManage::request(const std::string &text, int code)
{
    if (state() == StateClosed)
        return ResultClosed;
    const qint64 waitStart = NxClock::nowSeconds();
    while (m_pendingCount.load() > 0) {
        if (state() == StateClosed)
            return ResultClosed;
        if (NxClock::nowSeconds() - waitStart > AnswerWaitSeconds) {
            // Entries nobody answered in time (a lost heartbeat or login) must not block us.
            clearPending();
            break;
        }
        NxClock::sleep(PassSleepMs);
        processEventsWhileWaiting();
    }
    if (m_pendingCount.load() > 0)
        return ResultBusy;

    NxServerRequest parsed;
    parsed.parse(text);
    const int cseq = parsed.cseq();
    m_outcomes.expect(cseq);
    if (sendRequest(text, code) != 0) {
        m_outcomes.forget(cseq);
        return ResultClosed;
    }
    return waitResult(cseq);
}

int NxNetManage::waitResult(int cseq)
{
    const qint64 waitStart = NxClock::nowSeconds();
    if (state() == StateClosed) {
        m_outcomes.forget(cseq);
        return ResultClosed;
    }
    while (isPending(cseq)) {
        NxClock::sleep(PassSleepMs);
        processEventsWhileWaiting();
        if (NxClock::nowSeconds() - waitStart > AnswerWaitSeconds) {
            clearPending();
            m_outcomes.forget(cseq);
            return ResultTimeout;
        }
        if (state() == StateClosed) {
            m_outcomes.forget(cseq);
            return ResultClosed;
        }
    }
    switch (m_outcomes.take(cseq)) {
    case NxMgrMsg::Ok:
        return ResultOk;
    case NxMgrMsg::Failed:
        return ResultFailed;
    default:
        // Removed from the list without our answer.
        return ResultTimeout;
    }
}

int NxNetManage::matchResponse(int cseq, bool ok)
{
    int code = 0;
    bool found = false;
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutex);
        for (const Pending &p : m_pending) {
            if (p.cseq == cseq) {
                code = p.code;
                found = true;
                break;
            }
        }
    }
    if (!found) {
        onUnmatchedResponse(cseq, ok);
        return -1;
    }
    // Dispatch and record before the entry goes, so the waiter sees the outcome in place.
    onMatchedResponse(code, ok);
    m_outcomes.set(cseq, ok);
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->cseq == cseq) {
            m_pending.erase(it);
            break;
        }
    }
    m_pendingCount.store(static_cast<int>(m_pending.size()));
    return 0;
}

void NxNetManage::clearPending()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    m_pending.clear();
    m_pendingCount.store(0);
}

void NxNetManage::closeSocket()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    m_socket.close();
}

int NxNetManage::classifyMessage(const std::string &message)
{
    static const char *const kinds[] = {"OVP/1.0 200 OK", "OVP/1.0 400 FAILED", "POST OVP/1.0", "SET", "DELETE"};
    const std::size_t eol = message.find("\r\n");
    const std::string firstLine = eol == std::string::npos ? message : message.substr(0, eol);
    for (int i = 0; i < 5; ++i) {
        if (firstLine.find(kinds[i]) != std::string::npos)
            return i;
    }
    return KindNone;
}

int NxNetManage::pendingCount() const
{
    return m_pendingCount.load();
}

bool NxNetManage::isPending(int cseq) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    for (const Pending &p : m_pending) {
        if (p.cseq == cseq)
            return true;
    }
    return false;
}

std::string NxNetManage::serverAddress() const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return m_ip;
}

int NxNetManage::serverPort() const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return m_port;
}
