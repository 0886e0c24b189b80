#include "core/NxNetManage.h"

#include "core/NxClock.h"
#include "core/NxLog.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>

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
    , m_lateCount(0)
    , m_splitState(0)
    , m_bodyLength(0)
    , m_scanned(0)
    , m_port(0)
    , m_state(StateNew)
    , m_stop(false)
    , m_wakeCount(0)
    , m_wakeSeen(0)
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
    resetSplitter();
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
    // Bytes before `pos` are cut off already; they leave the buffer once, at the end, so a chunk
    // of many small messages costs one move instead of one per message.
    std::size_t pos = 0;
    int result;
    for (;;) {
        if (m_splitState == 0) {
            // Bytes searched by an earlier call hold no header end; only the last three of them
            // may start one.
            std::size_t from = pos;
            if (m_scanned > from + 3)
                from = m_scanned - 3;
            const std::size_t end = m_buffer.find("\r\n\r\n", from);
            if (end == std::string::npos) {
                m_scanned = m_buffer.size();
                if (m_buffer.size() - pos > static_cast<std::size_t>(MaxHeaderLength)) {
                    qCWarning(nxLink, "no header end within %d bytes; closing the link", MaxHeaderLength);
                    resetSplitter();
                    stop();
                    return -2;
                }
                result = -1;
                break;
            }
            m_message.assign(m_buffer, pos, end + 4 - pos);
            pos = end + 4;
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
                    resetSplitter();
                    stop();
                    return -2;
                }
                m_bodyLength = static_cast<int>(length);
                m_splitState = 1;
            }
        }
        if (m_splitState == 1) {
            if (m_buffer.size() - pos < static_cast<std::size_t>(m_bodyLength)) {
                result = 0;
                break;
            }
            m_message.append(m_buffer, pos, static_cast<std::size_t>(m_bodyLength));
            pos += static_cast<std::size_t>(m_bodyLength);
            m_splitState = 2;
        }
        if (m_splitState == 2) {
            std::string message;
            message.swap(m_message);
            m_splitState = 0;
            m_bodyLength = 0;
            onMessage(std::move(message));
        }
    }
    m_buffer.erase(0, pos);
    m_scanned = m_scanned > pos ? m_scanned - pos : 0;
    return result;
}

void NxNetManage::resetSplitter()
{
    m_buffer.clear();
    m_message.clear();
    m_splitState = 0;
    m_bodyLength = 0;
    m_scanned = 0;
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
    const int sent = m_socket.sendAll(text.data(), text.size(), NxClock::waitLimit(SendTimeoutMs));
    if (sent == -2) {
        // The server stopped reading; part of the text may be out, so the stream is no longer
        // in step and the link ends.
        qCWarning(nxLink, "send not taken within %d ms; closing the link", SendTimeoutMs);
        stop();
    }
    return sent == 0 ? 0 : -1;
}

int NxNetManage::sendRequest(const std::string &text, int code)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    NxServerRequest parsed;
    parsed.parse(text);
    const int cseq = parsed.cseq();
    // Recorded before the text goes out, so whoever sees the request sent sees it pending.
    m_pending.push_back(Pending{cseq, code, false});
    recountLocked();
    int &newest = m_newestOfCode[code];
    const int before = newest;
    newest = std::max(newest, cseq);
    if (sendText(text) != 0) {
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->cseq == cseq && !it->late) {
                m_pending.erase(it);
                break;
            }
        }
        recountLocked();
        // Not sent, so it supersedes nothing.
        newest = before;
        return ResultClosed;
    }
    return 0;
}

int NxNetManage::newestCSeq(int code) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const auto it = m_newestOfCode.find(code);
    return it == m_newestOfCode.end() ? -1 : it->second;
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

void NxNetManage::wakeWaiters()
{
    {
        std::lock_guard<std::mutex> guard(m_wakeLock);
        ++m_wakeCount;
    }
    m_wake.notify_all();
}

void NxNetManage::waitForProgress(int ms)
{
    // The waiter looks at the pending list before it sleeps; an answer that came between that
    // look and this wait must still end the sleep at once, so the count is compared, not only
    // waited on. A change the waiter already saw costs at most one extra pass.
    std::unique_lock<std::mutex> lock(m_wakeLock);
    const unsigned seen = m_wakeSeen;
    m_wake.wait_for(lock, std::chrono::milliseconds(NxClock::waitLimit(ms)),
                    [this, seen] { return m_wakeCount != seen; });
    m_wakeSeen = m_wakeCount;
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
            // Entries nobody answered in time (a lost heartbeat or login) must not block us;
            // their answers, should they come, are still dispatched.
            markPendingLate();
            break;
        }
        waitForProgress(PassSleepMs);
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
    int ended = ResultTimeout; // when the entry leaves the list without our answer
    bool timedOut = false;
    while (isPending(cseq)) {
        if (state() == StateClosed) {
            ended = ResultClosed;
            break;
        }
        if (NxClock::nowSeconds() - waitStart > AnswerWaitSeconds) {
            timedOut = true;
            break;
        }
        waitForProgress(PassSleepMs);
        processEventsWhileWaiting();
    }
    // A message box opened by the events processed above runs its own loop for as long as the
    // operator reads it; the answer that came meanwhile is recorded before its entry goes, so it
    // is looked for before the clock or the link state decide.
    switch (m_outcomes.take(cseq)) {
    case NxMgrMsg::Ok:
        return ResultOk;
    case NxMgrMsg::Failed:
        return ResultFailed;
    default:
        break;
    }
    if (timedOut) {
        // No refusal: the server may still answer, and its answer then reaches the managers as
        // a prompt one does (a list fills its cache, an added record is stored).
        markLate(cseq);
        return ResultTimeout;
    }
    // The entries end with the link (endEntries), after the state says so: an entry gone
    // without an answer on a closed link was ended by it.
    return state() == StateClosed ? ResultClosed : ended;
}

int NxNetManage::matchResponse(int cseq, bool ok)
{
    int code = 0;
    bool found = false;
    bool late = false;
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutex);
        for (const Pending &p : m_pending) {
            if (p.cseq == cseq) {
                code = p.code;
                late = p.late;
                found = true;
                break;
            }
        }
    }
    if (!found) {
        onUnmatchedResponse(cseq, ok);
        return -1;
    }
    if (late)
        qCInfo(nxLink, "late answer to CSeq %d (request code %d)", cseq, code);
    // Dispatch and record before the entry goes, so the waiter sees the outcome in place.
    onMatchedResponse(code, ok);
    m_outcomes.set(cseq, ok);
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutex);
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->cseq == cseq) {
                m_pending.erase(it);
                break;
            }
        }
        recountLocked();
    }
    wakeWaiters();
    return 0;
}

void NxNetManage::markLate(int cseq)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutex);
        for (Pending &p : m_pending) {
            if (p.cseq == cseq)
                p.late = true;
        }
        recountLocked();
    }
    wakeWaiters();
}

void NxNetManage::markPendingLate()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutex);
        for (Pending &p : m_pending)
            p.late = true;
        recountLocked();
    }
    wakeWaiters();
}

void NxNetManage::endEntries()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutex);
        if (m_lateCount.load() > 0)
            qCInfo(nxLink, "link ended; %d late entries given up", m_lateCount.load());
        m_pending.clear();
        recountLocked();
    }
    wakeWaiters();
}

void NxNetManage::recountLocked()
{
    int late = 0;
    for (const Pending &p : m_pending)
        late += p.late ? 1 : 0;
    for (auto it = m_pending.begin(); late > MaxLateEntries && it != m_pending.end();) {
        if (it->late) {
            qCInfo(nxLink, "no answer to CSeq %d (request code %d); given up among the oldest late entries", it->cseq, it->code);
            it = m_pending.erase(it);
            --late;
        } else {
            ++it;
        }
    }
    m_lateCount.store(late);
    m_pendingCount.store(static_cast<int>(m_pending.size()) - late);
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

int NxNetManage::lateCount() const
{
    return m_lateCount.load();
}

bool NxNetManage::isPending(int cseq) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    for (const Pending &p : m_pending) {
        if (p.cseq == cseq && !p.late)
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
