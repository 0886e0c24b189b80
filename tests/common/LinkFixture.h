#ifndef LINKFIXTURE_H
#define LINKFIXTURE_H

#include "core/NxClock.h"
#include "core/NxCommandRequest.h"
#include "core/NxLoginNetHandle.h"
#include "core/NxManageCenter.h"
#include "sim/SimServer.h"
#include "ThreadLog.h"

#include <QObject>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

// A hand-moved clock that counts the pauses the link's receive thread takes between its passes,
// so a test can wait until the thread has looked at the clock again after a move.
class PassCountingClock : public NxManualClock
{
public:
    void sleepMs(int ms) override
    {
        ++pauses;
        NxManualClock::sleepMs(ms);
    }

    std::atomic<int> pauses{0};
};

// A console link to an in-process simulated server on a free loopback port, under a clock the
// test moves by hand. Login "admin" / "secret".
class LinkFixture
{
public:
    PassCountingClock clock;
    SimServer sim;
    std::unique_ptr<NxManageCenter> center;
    std::atomic<int> lost{0};
    std::size_t unansweredFrom = 0;

    LinkFixture()
    {
        ThreadLog::install();
        NxClock::setInstance(&clock);
        sim.addAccount("admin", "secret");
        sim.start(0);
        center.reset(new NxManageCenter);
        center->setServer("127.0.0.1", sim.port());
        center->setUser("admin", "secret");
        center->setNetLostCallback([this] { ++lost; });
    }

    ~LinkFixture()
    {
        center.reset();
        NxClock::setInstance(nullptr);
    }

    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }

    NxLoginNetHandle *login() const { return center->loginHandler(); }

    // Starts the link and lets the first login go out; true once connected and logging in.
    bool startLogin()
    {
        center->start();
        if (!waitFor([this] { return login()->loginState() == NxLoginNetHandle::LoggingIn; }))
            return false;
        clock.advanceSeconds(1);
        return true;
    }

    bool loginOnline()
    {
        return startLogin() && waitFor([this] { return center->state() == NxNetManage::StateOnline; });
    }

    // Lets the due heartbeat go out and be answered, so that the next one is 21 s away: a test
    // may then move the clock by a few seconds (to time a request out) without a heartbeat
    // racing the request for the pending list.
    bool settleHeartbeat()
    {
        const std::size_t before = sim.received("ONLINE").size();
        clock.advanceSeconds(1);
        const double now = double(NxClock::nowSeconds());
        return waitFor([&] {
            return sim.received("ONLINE").size() == before + 1 && center->pendingCount() == 0
                && login()->lastReceive() == now;
        });
    }

    // Waits until the receive thread has run a whole pass (its login and heartbeat rules
    // included) after this call, so what the clock's last move makes due has been done.
    bool passWithClock()
    {
        const int from = clock.pauses.load();
        return waitFor([&] { return clock.pauses.load() >= from + 2; });
    }

    // The server leaves every request unanswered from now on.
    void stopAnswering()
    {
        unansweredFrom = sim.received().size();
        sim.setNeverAnswer(true);
    }

    // The server answers again, once it has read a request sent since stopAnswering(): a request
    // still on its way would otherwise be answered, changed and pushed late, into a later test.
    bool answerAgain()
    {
        const bool arrived = waitFor([this] { return sim.received().size() > unansweredFrom; });
        sim.setNeverAnswer(false);
        return arrived;
    }

    // Answers requests by their Packet-Type: "Ok" 200, "Fail" 400, "Never" no answer.
    void addScriptHandler()
    {
        sim.addHandler(std::make_shared<SimFunctionHandler>([](const SimRequest &r, SimReply &reply) {
            const std::string type = r.packetType();
            if (type == "Ok")
                reply.status = 200;
            else if (type == "Fail")
                reply.status = 400;
            else if (type == "Never")
                reply.status = 0;
            else
                return false;
            return true;
        }));
    }

    // Requests of type "Hold" are never answered by the server; `held` takes the last one's CSeq,
    // so the test can send the answer itself when it chooses.
    void addHoldHandler(std::atomic<int> &held)
    {
        sim.addHandler(std::make_shared<SimFunctionHandler>([&held](const SimRequest &r, SimReply &reply) {
            if (r.packetType() != "Hold")
                return false;
            held = r.cseq();
            reply.status = 0;
            return true;
        }));
    }

    int post(const std::string &type, const std::string &body = std::string(), int code = 500)
    {
        return center->requestBuilt(code, [&](int cseq) { return NxCommandRequest().buildPost(cseq, type, body); });
    }

    // Posts a request the server leaves unanswered and, once the server has it (`seen`; by default
    // once it has read it), moves the clock past the answer's wait: the request ends with no
    // answer in time (3), and what the server saw of it is there to read. -2 when the server did
    // not have it.
    int postPastWait(const std::string &type, int code = 500, std::function<bool()> seen = {})
    {
        if (!seen) {
            const std::size_t before = sim.received("POST", type).size();
            seen = [this, type, before] { return sim.received("POST", type).size() > before; };
        }
        bool had = false;
        QObject during; // ends the timer should the request not wait at all
        QTimer::singleShot(0, &during, [&] {
            had = waitFor(seen, 30000);
            clock.advanceSeconds(3);
        });
        const int result = post(type, std::string(), code);
        return had ? result : -2;
    }
};

#endif // LINKFIXTURE_H
