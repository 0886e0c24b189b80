#ifndef SIMINSTALLFIXTURE_H
#define SIMINSTALLFIXTURE_H

#include "core/NxManageCenter.h"
#include "model/devices/NxInstall.h"
#include "model/devices/NxViewCtrCenter.h"
#include "sim/SimInstallation.h"
#include "sim/SimServer.h"
#include "ThreadLog.h"

#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The console's model logged in over loopback to an in-process simulated installation with its
// demo data. The caches are process-wide, so a test program makes one fixture in initTestCase.
// `refuse` names Packet-Subtypes or Packet-Types the server answers "400 FAILED" (`mute` those it
// never answers, `answerPlain` those it answers 200 with a fixed body) until the test clears them;
// a method and a Packet-Type ("POST D52ButtonCall") name only those requests, not a query whose
// Packet-Subtype is the same word.
class SimInstallFixture
{
public:
    SimServer sim;
    std::shared_ptr<SimInstallation> installation = std::make_shared<SimInstallation>();
    NxManageCenter *center = nullptr;

    bool start()
    {
        ThreadLog::install();
        sim.addAccount("admin", "secret");
        sim.addHandler(std::make_shared<SimFunctionHandler>([this](const SimRequest &r, SimReply &reply) {
            std::function<void(const SimRequest &)> observe;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                observe = m_onRequest;
            }
            if (observe)
                observe(r);
            std::lock_guard<std::mutex> lock(m_lock);
            auto named = [&r](const std::set<std::string> &names) {
                return names.count(r.packetSubtype()) || names.count(r.packetType())
                       || names.count(r.method + " " + r.packetType());
            };
            const bool refused = named(m_refuse);
            const bool muted = named(m_mute);
            const bool plain = named(m_plain);
            if (!refused && !muted && !plain)
                return false;
            reply.status = muted ? 0 : refused ? 400 : 200;
            if (plain)
                reply.body = m_plainBody;
            return true;
        }));
        sim.addHandler(installation);
        if (!sim.start(0))
            return false;
        center = new NxManageCenter; // lives as long as the process, as the caches do
        nxInstallManagers(center);
        NxViewCtrCenter::create(center);
        center->setServer("127.0.0.1", sim.port());
        center->setUser("admin", "secret");
        center->start();
        return QTest::qWaitFor([this] { return center->state() == NxNetManage::StateOnline; }, 10000);
    }

    void refuse(const std::string &name)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_refuse.insert(name);
    }
    void mute(const std::string &name)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_mute.insert(name);
    }
    // Answered "200 OK" with `body` and nothing else (no change, no push).
    void answerPlain(const std::string &name, const std::string &body)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_plain.insert(name);
        m_plainBody = body;
    }
    // Runs on the server's thread with every request before it is answered (empty: none).
    void setOnRequest(const std::function<void(const SimRequest &)> &observe)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_onRequest = observe;
    }
    void clearFaults()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_refuse.clear();
        m_mute.clear();
        m_plain.clear();
    }

    // A list asked twice, its answers held back, with row `id` of `table` named "OLD-117" on the
    // server for the first ask and "NEW-119" for the second (no notice tells the console). The
    // two asks' CSeqs, oldest first; empty when an ask was not unanswered as it should be.
    // Received requests are cleared first.
    std::vector<int> askTwiceHeld(const std::string &subtype, const std::string &table, int id,
                                  const std::function<int()> &ask)
    {
        auto rename = [&](const char *name) {
            std::lock_guard<std::recursive_mutex> lock(installation->lock());
            SimTable *t = installation->table(table);
            if (Json::Value *row = t ? t->find(id) : nullptr)
                (*row)["name"] = name;
        };
        sim.clearReceived();
        rename("OLD-117");
        sim.holdAnswer(subtype, 600000, 2);
        if (ask() != 3)
            return {};
        rename("NEW-119");
        if (ask() != 3)
            return {};
        std::vector<int> asks;
        for (const SimRequest &r : sim.received("GET", "SqlConfig")) {
            if (r.packetSubtype() == subtype)
                asks.push_back(r.cseq());
        }
        return asks;
    }

    // Body of the last request received with that Packet-Type (and method), "" when none.
    std::string lastBody(const std::string &method, const std::string &packetType)
    {
        const auto got = sim.received(method, packetType);
        return got.empty() ? std::string() : got.back().body;
    }

private:
    std::mutex m_lock;
    std::set<std::string> m_refuse;
    std::set<std::string> m_mute;
    std::set<std::string> m_plain;
    std::string m_plainBody;
    std::function<void(const SimRequest &)> m_onRequest;
};

#endif // SIMINSTALLFIXTURE_H
