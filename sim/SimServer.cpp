/*
 * Runs a TCP server on a thread of its own and answers each parsed request through a chain of
 * handlers, with switches that make it refuse, delay, hold back or cut short what it sends. Bytes
 * go from readClient through the splitter and parser to handle, which builds a reply, and deliver
 * writes its parts in a fixed order. SimServer is the front for other threads: it reaches worker
 * state either under the mutex, through an atomic, or by running a function on the worker's thread
 * and waiting. Clients are named by id rather than pointer, so work that runs late simply finds a
 * departed client missing.
 */
#include "sim/SimServer.h"

#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <json/json.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// Lives on the server thread; every socket and handler call happens there.
class SimWorker : public QObject
{
public:
    // The splitter belongs to the connection, so that bytes from two clients are not mixed into
    // one message.
    struct Client {
        int id = 0;
        QTcpSocket *socket = nullptr;
        SimSplitter splitter;
        std::string user;
        bool loggedIn = false;
    };

    QTcpServer *server = nullptr;
    std::map<int, std::unique_ptr<Client>> clients;
    // Only counts up, so an answer still waiting for a client that has left cannot reach a newer
    // connection.
    int nextClientId = 1;
    std::vector<std::shared_ptr<SimHandler>> handlers;

    mutable std::mutex lock; // guards accounts, received, systemTime and refusals
    std::map<std::string, std::string> accounts;
    std::map<std::string, int> refusals; // name -> requests still to refuse
    // Used under the lock as well, like holds below.
    std::map<std::string, std::pair<std::string, int>> setAnswers; // name -> body, requests still to answer so
    struct Hold {
        int ms = 0;
        int times = 0;
    };
    std::map<std::string, Hold> holds; // name -> answers still to hold back, and for how long
    std::vector<SimRequest> received;
    std::string systemTime;

    // The switches are atomics so that a setter on another thread need not wait for the worker.
    std::atomic<bool> refuseLogins{false};
    std::atomic<bool> neverAnswer{false};
    std::atomic<bool> silentHeartbeats{false};
    std::atomic<int> answerDelayMs{0};
    // 0 is off, a negative value cuts at half the message, a positive one at that many bytes.
    std::atomic<int> closeMidMessage{0};
    bool holdBroadcasts = false; // worker thread only, like heldBroadcasts
    std::vector<std::string> heldBroadcasts;
    // Answers held back by holdAnswer, in the order they were held (worker thread only).
    struct HeldAnswer {
        int client;
        int cseq;
        SimReply reply;
        std::vector<std::string> afterLogin;
    };
    // CSeq would not do as the key, since two clients can use the same number.
    std::map<int, HeldAnswer> heldAnswers; // by a key of their own, rising
    int nextHeldKey = 1;

    bool listen(quint16 port)
    {
        // Has to be created on the worker's thread, because a QObject child must live in the same
        // thread as its parent.
        server = new QTcpServer(this);
        QObject::connect(server, &QTcpServer::newConnection, this, [this] { acceptClients(); });
        return server->listen(QHostAddress::LocalHost, port);
    }

    void shutdown()
    {
        // Taken out first: abort() emits disconnected, whose handler edits the map.
        std::map<int, std::unique_ptr<Client>> old;
        old.swap(clients);
        for (auto &c : old) {
            // Keeps the worker from being called back for a socket that is deleted two steps
            // later.
            QObject::disconnect(c.second->socket, nullptr, this, nullptr);
            c.second->socket->abort();
            // Sockets from nextPendingConnection() are children of the server, so they go before
            // it; deleting the server first would destroy them and leave these pointers dangling.
            delete c.second->socket;
        }
        // Deleting null does nothing, so shutdown may run before any listen() or twice in a row.
        delete server;
        server = nullptr;
    }

    void acceptClients()
    {
        // Several connections can be waiting when the signal arrives, so the loop takes them until
        // none is left.
        while (QTcpSocket *socket = server->nextPendingConnection()) {
            auto client = std::make_unique<Client>();
            client->id = nextClientId++;
            client->socket = socket;
            // Copied out before the move below empties `client`; the lambdas capture this number.
            const int id = client->id;
            clients[id] = std::move(client);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, id] { readClient(id); });
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, id] { dropClient(id); });
        }
    }

    void dropClient(int id)
    {
        auto it = clients.find(id);
        if (it == clients.end())
            return;
        // This runs inside the socket's own disconnected signal, so the socket must outlive the
        // call and is deleted from the event loop instead.
        it->second->socket->deleteLater();
        clients.erase(it);
    }

    void readClient(int id)
    {
        auto it = clients.find(id);
        if (it == clients.end())
            return;
        Client *client = it->second.get();
        const QByteArray data = client->socket->readAll();
        const std::vector<std::string> messages = client->splitter.feed(data.toStdString());
        if (client->splitter.failed()) {
            // abort() can run dropClient before it returns, which destroys `client`; nothing may
            // touch it afterwards. Messages split off in the same read are discarded too.
            client->socket->abort();
            return;
        }
        for (const std::string &raw : messages) {
            SimRequest request;
            if (!SimMessage::parse(raw, &request))
                continue;
            request.clientId = id;
            // The name as it was before this request, so a connection's first LOGIN is recorded
            // with an empty user.
            request.user = client->user;
            {
                // The guard's scope ends before handle(), which takes the same mutex again in its
                // take functions; holding it across the call would deadlock.
                std::lock_guard<std::mutex> guard(lock);
                received.push_back(request);
            }
            handle(request);
            // Writing the answer may have closed the connection and erased the client, and the
            // next pass would read `client` again.
            if (clients.find(id) == clients.end())
                return;
        }
    }

    // Writes a message, cut short and followed by a close when that fault is armed.
    void write(int id, const std::string &text)
    {
        auto it = clients.find(id);
        if (it == clients.end())
            return;
        QTcpSocket *socket = it->second->socket;
        // Read and cleared in one step, so only one message is cut, whichever client it goes to. A
        // write to a missing client returns above and leaves the fault armed.
        const int cut = closeMidMessage.exchange(0);
        if (cut != 0) {
            // For a message of 101 bytes, -1 sends 50, 40 sends 40, and 500 is limited to 101,
            // after which the connection is closed all the same.
            const std::size_t n = cut < 0 ? text.size() / 2 : std::min<std::size_t>(static_cast<std::size_t>(cut), text.size());
            socket->write(text.data(), static_cast<qint64>(n));
            // Lets the bytes already written go out before closing, where abort() would throw them
            // away.
            socket->disconnectFromHost();
            return;
        }
        socket->write(text.data(), static_cast<qint64>(text.size()));
    }

    void broadcast(const std::string &text)
    {
        // The ids are collected first because write() can close a connection and so change the map
        // while it is being walked.
        std::vector<int> ids;
        for (const auto &c : clients) {
            if (c.second->loggedIn)
                ids.push_back(c.first);
        }
        for (int id : ids)
            write(id, text);
    }

    void sendRawToAll(const std::string &bytes)
    {
        // Takes in clients that have not logged in, unlike broadcast(). The bytes still pass
        // through write(), so an armed cut applies to them.
        std::vector<int> ids;
        for (const auto &c : clients)
            ids.push_back(c.first);
        for (int id : ids)
            write(id, bytes);
    }

    // How long the answer to this request is held back (0: not), counting it.
    int takeHold(const SimRequest &request)
    {
        std::lock_guard<std::mutex> guard(lock);
        // The names are tried in this order and only the first match is counted. With holds set
        // for both "schemelist" and "SqlConfig", a schemelist query uses up one of the former.
        for (const std::string &name : {request.packetSubtype(), request.packetType(),
                                        request.method + " " + request.packetType()}) {
            auto held = holds.find(name);
            if (name.empty() || held == holds.end())
                continue;
            // Read before the erase below, which would leave `held` pointing at nothing. With
            // times 2 the count goes to 1, then to 0 and is erased, so two answers are held.
            const int ms = held->second.ms;
            if (--held->second.times <= 0)
                holds.erase(held);
            return ms;
        }
        return 0;
    }

    // Sends the reply parts in order, later when answers are delayed. A held answer goes out
    // `holdMs` after the notices, which go at once.
    void deliver(int id, int cseq, SimReply reply, std::vector<std::string> afterLogin, int holdMs = 0)
    {
        // Status 0 marks a reply without an answer, which leaves nothing to hold.
        if (holdMs > 0 && reply.status != 0) {
            SimReply notices = reply;
            notices.status = 0;
            // Sends only the pushes and broadcasts: status 0 suppresses the answer and the default
            // holdMs of 0 ends the recursion. sendHeld later writes just the answer and the login
            // messages, so nothing goes out twice.
            deliver(id, cseq, notices, std::vector<std::string>());
            const int key = nextHeldKey++;
            heldAnswers[key] = HeldAnswer{id, cseq, reply, afterLogin};
            // The timer knows only the key, so an answer released early is no longer found when it
            // fires.
            QTimer::singleShot(holdMs, this, [this, key] { sendHeld(key); });
            return;
        }
        // Captures copies, because with a delay it runs after the caller's reply is gone.
        auto send = [this, id, cseq, reply, afterLogin] {
            for (const std::string &m : reply.pushBefore)
                write(id, m);
            if (reply.status != 0)
                write(id, SimText::answer(cseq, reply.status == 200, reply.body));
            for (const std::string &m : afterLogin)
                write(id, m);
            for (const std::string &m : reply.pushAfter)
                write(id, m);
            for (const std::string &m : reply.broadcastAfter) {
                // Looked at when the message is sent, not when the request was handled, so a
                // delayed reply follows the setting of that later moment.
                if (holdBroadcasts)
                    heldBroadcasts.push_back(m);
                else
                    broadcast(m);
            }
        };
        // The general delay also applies to the notices of a held answer, but not to the answer
        // itself. With a delay of 100 and a hold of 500 the notices leave after about 100 ms and
        // the answer after about 500.
        const int delay = answerDelayMs.load();
        if (delay > 0)
            QTimer::singleShot(delay, this, send);
        else
            send();
    }

    // Sends a held answer now, once: a release before its time leaves its timer nothing to send.
    void sendHeld(int key)
    {
        const auto it = heldAnswers.find(key);
        if (it == heldAnswers.end())
            return;
        // Copied, because the entry is erased before the answer is written.
        const HeldAnswer held = it->second;
        heldAnswers.erase(it);
        write(held.client, SimText::answer(held.cseq, held.reply.status == 200, held.reply.body));
        for (const std::string &m : held.afterLogin)
            write(held.client, m);
    }

    void releaseHeld(int cseq)
    {
        // sendHeld erases entries, so the keys are gathered first. The map walks them in rising
        // order, which is the order in which the answers were held.
        std::vector<int> keys;
        for (const auto &h : heldAnswers) {
            if (cseq < 0 || h.second.cseq == cseq)
                keys.push_back(h.first);
        }
        for (int key : keys)
            sendHeld(key);
    }

    bool verifyLogin(const SimRequest &request, std::string *user)
    {
        Json::Value root;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        const std::string &b = request.body;
        // The object test comes before the lookups below, since a JSON array or number cannot be
        // indexed by name.
        if (!reader->parse(b.data(), b.data() + b.size(), &root, &errors) || !root.isObject())
            return false;
        // A field that is absent comes back as null and fails the isString() test.
        const Json::Value &name = root["Name"];
        const Json::Value &digest = root["PassWord"];
        const Json::Value &time = root["Time"];
        if (!name.isString() || !digest.isString() || !time.isString())
            return false;
        std::string password;
        {
            std::lock_guard<std::mutex> guard(lock);
            const auto it = accounts.find(name.asString());
            if (it == accounts.end())
                return false;
            // Copied so that the digest is computed without holding the lock.
            password = it->second;
        }
        // For name "op", password "pw" and time "100" this is "Name$op$PassWord$pw$Time$100". The
        // password is both part of the message and the key of the HMAC.
        const std::string message = "Name$" + name.asString() + "$PassWord$" + password + "$Time$" + time.asString();
        const std::string expected = SimText::hmacSha1Hex(password, message);
        const std::string given = digest.asString();
        // The loop below indexes both strings by the length of one, so the lengths have to match
        // first.
        if (given.size() != expected.size())
            return false;
        unsigned char diff = 0;
        // Equal characters give 0 under XOR, so diff stays 0 only when each pair matches, letter
        // case included.
        for (std::size_t i = 0; i < given.size(); ++i)
            diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
        if (diff != 0)
            return false;
        *user = name.asString();
        return true;
    }

    std::string systemTimeBody()
    {
        std::string time;
        {
            std::lock_guard<std::mutex> guard(lock);
            time = systemTime;
        }
        // No fixed time is set, so the clock is read afresh for each request.
        if (time.empty())
            time = std::to_string(QDateTime::currentSecsSinceEpoch());
        Json::Value body(Json::objectValue);
        body["SystemTime"] = time;
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        return Json::writeString(writer, body) + "\n";
    }

    // True, counting it, when the request is one of those to refuse.
    bool takeRefusal(const SimRequest &request)
    {
        std::lock_guard<std::mutex> guard(lock);
        // The subtype is tried first, and a request uses up one refusal at most, even when both of
        // its names are armed.
        for (const std::string &name : {request.packetSubtype(), request.packetType()}) {
            auto left = refusals.find(name);
            if (name.empty() || left == refusals.end())
                continue;
            if (--left->second <= 0)
                refusals.erase(left);
            return true;
        }
        return false;
    }

    // True, counting it, when the request is one of those to answer with a set body.
    bool takeSetAnswer(const SimRequest &request, std::string &body)
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const std::string &name : {request.packetSubtype(), request.packetType()}) {
            auto left = setAnswers.find(name);
            if (name.empty() || left == setAnswers.end())
                continue;
            // Written only on a match; otherwise the caller's string is left as it was.
            body = left->second.first;
            if (--left->second.second <= 0)
                setAnswers.erase(left);
            return true;
        }
        return false;
    }

    void handle(const SimRequest &request)
    {
        // The request is already in the received list by now, so a test can still see that it
        // arrived.
        if (neverAnswer.load())
            return;
        auto found = clients.find(request.clientId);
        if (found == clients.end())
            return;
        Client *client = found->second.get();
        SimReply reply;
        std::vector<std::string> afterLogin;
        const int cseq = request.cseq();

        if (request.method == "LOGIN") {
            std::string user;
            const bool ok = !refuseLogins.load() && verifyLogin(request, &user);
            reply.status = ok ? 200 : 400;
            if (ok) {
                client->user = user;
                client->loggedIn = true;
                // What the handlers add here is sent by deliver after the login answer, so the
                // client knows it is logged in before it gets the first of these messages.
                for (const auto &h : handlers)
                    h->onLogin(request.clientId, user, afterLogin);
            }
        } else if (request.method == "ONLINE") {
            // Leaves without a reply, and so without using up a hold. Otherwise the heartbeat's
            // answer tells whether this connection is logged in.
            if (silentHeartbeats.load())
                return;
            reply.status = client->loggedIn ? 200 : 400;
        } else if (!client->loggedIn) {
            // Comes before the refusals and set answers, so requests made before login do not use
            // them up. LOGIN and ONLINE do not reach those either.
            reply.status = 400;
        } else if (takeRefusal(request)) {
            reply.status = 400;
        } else if (std::string body; takeSetAnswer(request, body)) {
            reply = SimReply();
            reply.body = body;
        } else {
            bool taken = false;
            // Handlers are asked in the order they were added and the first to return true ends
            // the search.
            for (const auto &h : handlers) {
                if (h->handle(request, reply)) {
                    taken = true;
                    break;
                }
            }
            // Built in as a fallback, so a handler that takes GetSystemTime itself comes first.
            if (!taken && request.method == "GET" && request.packetType() == "GetSystemTime") {
                taken = true;
                reply = SimReply();
                reply.body = systemTimeBody();
            }
            if (!taken) {
                // A handler that declined may have written to the reply, so the failure starts
                // from a fresh one.
                reply = SimReply();
                reply.status = 400;
            }
        }
        // A login is not held and does not count against a hold.
        deliver(request.clientId, cseq, reply, afterLogin, request.method == "LOGIN" ? 0 : takeHold(request));
    }
};

namespace {
// Runs fn on the worker's thread and waits for it.
void runOn(SimWorker *worker, QThread *thread, const std::function<void()> &fn)
{
    // A blocking call queued to the current thread would wait for itself forever, so code already
    // on the worker's thread runs fn directly. Elsewhere the caller waits, which is why lambdas
    // may capture its locals by reference. Do not call this with the worker's lock held: the
    // worker may be waiting for that lock.
    if (QThread::currentThread() == thread)
        fn();
    else
        QMetaObject::invokeMethod(worker, fn, Qt::BlockingQueuedConnection);
}
}

SimServer::SimServer()
    : m_worker(new SimWorker)
    , m_thread(new QThread)
{
    m_worker->moveToThread(m_thread);
    // Started here rather than in start(), because runOn needs a running event loop even for
    // addHandler.
    m_thread->start();
}

SimServer::~SimServer()
{
    // The order matters. stop() needs the event loop to run its function, so it precedes quit();
    // the worker is deleted only after wait(), when no code can still be running on its thread.
    stop();
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
}

void SimServer::addAccount(const std::string &name, const std::string &password)
{
    std::lock_guard<std::mutex> guard(m_worker->lock);
    m_worker->accounts[name] = password;
}

void SimServer::addHandler(std::shared_ptr<SimHandler> handler)
{
    if (!handler)
        return;
    // Attached before it joins the chain, so a handler knows its server by the time its first
    // request arrives.
    handler->attach(this);
    runOn(m_worker, m_thread, [this, handler] { m_worker->handlers.push_back(handler); });
}

bool SimServer::start(quint16 port)
{
    bool ok = false;
    runOn(m_worker, m_thread, [this, port, &ok] {
        // Starting again drops the previous server together with its clients.
        if (m_worker->server)
            m_worker->shutdown();
        ok = m_worker->listen(port);
    });
    return ok;
}

void SimServer::stop()
{
    // Closes the server and its clients only; accounts, handlers, recorded requests and armed
    // faults carry over to the next start().
    runOn(m_worker, m_thread, [this] { m_worker->shutdown(); });
}

quint16 SimServer::port() const
{
    quint16 port = 0;
    runOn(m_worker, m_thread, [this, &port] {
        // Without a server the result stays 0.
        if (m_worker->server)
            port = m_worker->server->serverPort();
    });
    return port;
}

void SimServer::setRefuseLogins(bool on) { m_worker->refuseLogins.store(on); }
void SimServer::setNeverAnswer(bool on) { m_worker->neverAnswer.store(on); }
void SimServer::setSilentHeartbeats(bool on) { m_worker->silentHeartbeats.store(on); }
void SimServer::setHoldBroadcasts(bool on)
{
    runOn(m_worker, m_thread, [this, on] {
        m_worker->holdBroadcasts = on;
        if (on)
            return;
        std::vector<std::string> held;
        // Taken out and sent within one call on the worker's thread, so no newer notice can slip
        // in between the kept ones.
        held.swap(m_worker->heldBroadcasts);
        for (const std::string &m : held)
            m_worker->broadcast(m);
    });
}

void SimServer::setAnswerDelayMs(int ms) { m_worker->answerDelayMs.store(ms); }
void SimServer::setCloseMidMessage(int bytes) { m_worker->closeMidMessage.store(bytes); }

void SimServer::refuseNext(const std::string &name, int times)
{
    std::lock_guard<std::mutex> guard(m_worker->lock);
    // Sets the count rather than adding to it: 3 followed by 1 leaves one refusal.
    if (times > 0)
        m_worker->refusals[name] = times;
    else
        m_worker->refusals.erase(name);
}

void SimServer::answerNextWith(const std::string &name, const std::string &body, int times)
{
    std::lock_guard<std::mutex> guard(m_worker->lock);
    if (times > 0)
        m_worker->setAnswers[name] = {body, times};
    else
        m_worker->setAnswers.erase(name);
}

void SimServer::holdAnswer(const std::string &name, int ms, int times)
{
    std::lock_guard<std::mutex> guard(m_worker->lock);
    // A zero or negative value for either number removes the hold. Answers already held keep their
    // timers.
    if (times > 0 && ms > 0)
        m_worker->holds[name] = SimWorker::Hold{ms, times};
    else
        m_worker->holds.erase(name);
}

void SimServer::releaseHeld(int cseq)
{
    runOn(m_worker, m_thread, [this, cseq] { m_worker->releaseHeld(cseq); });
}

int SimServer::heldCount() const
{
    int count = 0;
    // heldAnswers is not covered by the lock, so it is read on the worker's own thread.
    runOn(m_worker, m_thread, [this, &count] { count = static_cast<int>(m_worker->heldAnswers.size()); });
    return count;
}

void SimServer::setSystemTime(const std::string &text)
{
    std::lock_guard<std::mutex> guard(m_worker->lock);
    m_worker->systemTime = text;
}

void SimServer::sendRaw(const std::string &bytes)
{
    runOn(m_worker, m_thread, [this, bytes] { m_worker->sendRawToAll(bytes); });
}

void SimServer::push(const std::string &message)
{
    // Goes straight to broadcast(), so setHoldBroadcasts does not keep it back.
    runOn(m_worker, m_thread, [this, message] { m_worker->broadcast(message); });
}

void SimServer::closeClients()
{
    runOn(m_worker, m_thread, [this] {
        // Closing one connection can erase its entry at once, hence the copied ids and the fresh
        // lookup for each.
        std::vector<int> ids;
        for (const auto &c : m_worker->clients)
            ids.push_back(c.first);
        for (int id : ids) {
            auto it = m_worker->clients.find(id);
            if (it != m_worker->clients.end())
                it->second->socket->disconnectFromHost();
        }
    });
}

std::vector<SimRequest> SimServer::received() const
{
    std::lock_guard<std::mutex> guard(m_worker->lock);
    // The copy is made while the lock is held, so the caller's list does not change as more
    // requests arrive.
    return m_worker->received;
}

std::vector<SimRequest> SimServer::received(const std::string &method, const std::string &packetType) const
{
    std::vector<SimRequest> list;
    std::lock_guard<std::mutex> guard(m_worker->lock);
    for (const SimRequest &r : m_worker->received) {
        if (r.method == method && (packetType.empty() || r.packetType() == packetType))
            list.push_back(r);
    }
    return list;
}

void SimServer::clearReceived()
{
    std::lock_guard<std::mutex> guard(m_worker->lock);
    m_worker->received.clear();
}

int SimServer::clientCount() const
{
    int n = 0;
    runOn(m_worker, m_thread, [this, &n] { n = static_cast<int>(m_worker->clients.size()); });
    return n;
}

int SimServer::loggedInCount() const
{
    int n = 0;
    runOn(m_worker, m_thread, [this, &n] {
        for (const auto &c : m_worker->clients)
            n += c.second->loggedIn ? 1 : 0;
    });
    return n;
}
