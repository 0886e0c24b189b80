#ifndef SIMSERVER_H
#define SIMSERVER_H

#include "sim/SimHandler.h"

#include <QtGlobal>

#include <memory>
#include <string>
#include <vector>

class SimWorker;
class QThread;

// The simulated central server: listens on a loopback port and speaks OVP/1.0 from the server's
// side, on its own thread, so a client blocked in a synchronous wait on the caller's thread is
// still served. Every public function may be called from any thread.
class SimServer
{
public:
    SimServer();
    ~SimServer();
    SimServer(const SimServer &) = delete;
    SimServer &operator=(const SimServer &) = delete;

    // Accounts whose login digest is accepted.
    void addAccount(const std::string &name, const std::string &password);
    // Appends a handler (shared with the caller) to the handler chain.
    void addHandler(std::shared_ptr<SimHandler> handler);

    // Starts listening on 127.0.0.1:`port` (0: a free port); false when it cannot listen.
    bool start(quint16 port = 0);
    void stop();
    quint16 port() const;

    // Fault modes.
    void setRefuseLogins(bool on);      // every login gets "400 FAILED"
    void setNeverAnswer(bool on);       // no request gets any answer
    void setSilentHeartbeats(bool on);  // heartbeats get no answer
    void setAnswerDelayMs(int ms);      // every answer goes out this much later
    // While on, the change notices that follow answers are kept back; switching it off sends the
    // kept ones, in order. Lets a test look at the console between an answer and its notice.
    void setHoldBroadcasts(bool on);
    // The next message the server sends goes out only up to `bytes` bytes (-1: half of it) and
    // the connection is then closed; 0 switches the mode off.
    void setCloseMidMessage(int bytes = -1);
    // The next `times` requests whose Packet-Subtype or Packet-Type is `name` get "400 FAILED"
    // (0 answers them again); later ones are answered as usual.
    void refuseNext(const std::string &name, int times = 1);
    // The next `times` requests whose Packet-Subtype or Packet-Type is `name` get "200 OK" with
    // `body` as it is (an empty list, "{}", nothing), without being carried out (0 times: answered
    // as usual again). Plays a server whose read answers no list of such records.
    void answerNextWith(const std::string &name, const std::string &body, int times = 1);
    // The answers to the next `times` requests whose Packet-Subtype or Packet-Type is `name`
    // (or whose method and Packet-Type are, as "POST SystemParameter") go out `ms` later (0 times: answered at once again); the request is carried out at once and
    // its change notices go out at once, as a server that is slow to answer but not to act.
    // Later requests are answered as usual meanwhile.
    void holdAnswer(const std::string &name, int ms, int times = 1);
    // Sends the held answer to the request of that CSeq now (-1: every held answer, in the order
    // they were held); its time then sends nothing. A test that holds an answer past its own end
    // releases it, so that no later test receives it.
    void releaseHeld(int cseq = -1);
    // Answers held back and not sent yet.
    int heldCount() const;
    // Value of "SystemTime" in GetSystemTime answers; empty: the current time in seconds.
    void setSystemTime(const std::string &text);

    // Sends bytes as they are to every connected client.
    void sendRaw(const std::string &bytes);
    // Sends a whole message (see SimText) to every logged-in client.
    void push(const std::string &message);
    // Closes every client connection.
    void closeClients();

    // Everything received so far, in order.
    std::vector<SimRequest> received() const;
    // Received requests whose method is `method` (and Packet-Type `packetType` unless empty).
    std::vector<SimRequest> received(const std::string &method, const std::string &packetType = std::string()) const;
    void clearReceived();
    int clientCount() const;
    int loggedInCount() const;

private:
    SimWorker *m_worker;
    QThread *m_thread;
};

#endif // SIMSERVER_H
