// Synchronous request round trip: `request` on the GUI thread with a small answer from the
// simulated server, median of 1,000, against a raw loopback ping-pong of the same sizes.

#include "NxBenchSupport.h"

#include "core/NxCommandRequest.h"
#include "core/NxManageCenter.h"
#include "sim/SimServer.h"

#include <QCoreApplication>
#include <QTest>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SimServer sim;
    sim.addAccount("admin", "secret");
    // Answers packets of type Ok only; for other types it returns false and leaves the reply
    // untouched.
    sim.addHandler(std::make_shared<SimFunctionHandler>([](const SimRequest &r, SimReply &reply) {
        if (r.packetType() != "Ok")
            return false;
        reply.status = 200;
        return true;
    }));
    // Port 0 lets the system pick a free port, so sim.port() is read after the start.
    if (!sim.start(0))
        return 1;
    NxManageCenter centre;
    centre.setServer("127.0.0.1", sim.port());
    centre.setUser("admin", "secret");
    centre.start();
    // qWaitFor keeps Qt events running while the login proceeds. Timing starts once the link is
    // online, so no login cost enters the samples.
    if (!QTest::qWaitFor([&centre] { return centre.state() == NxNetManage::StateOnline; }, 10000)) {
        std::printf("no login\n");
        return 1;
    }
    const std::string body = "{\"Id\":\"3\"}\n";
    std::vector<double> requestUs, rawUs;
    for (int i = 0; i < 1000; ++i) {
        const double t0 = NxBench::nowMs();
        // The CSeq comes in through the builder, so building the message falls inside the timed
        // span; the raw loop below resends one prepared text.
        const int result = centre.requestBuilt(500, [&](int cseq) { return NxCommandRequest().buildPost(cseq, "Ok", body); });
        // Milliseconds to microseconds: a difference of 0.25 becomes 250.
        requestUs.push_back((NxBench::nowMs() - t0) * 1000);
        if (result != 0) {
            std::printf("request %d returned %d\n", i, result);
            return 1;
        }
    }
    const std::string request = NxCommandRequest().buildPost(1000, "Ok", body);
    const std::string answer = SimText::answer(1000, true);
    {
        // Set up before the first reading, so its cost stays out of the samples.
        NxBench::RawPeer peer(request.size(), answer);
        for (int i = 0; i < 1000; ++i) {
            const double t0 = NxBench::nowMs();
            if (!peer.exchange(request))
                return 1;
            rawUs.push_back((NxBench::nowMs() - t0) * 1000);
        }
    }
    std::printf("request %zu bytes, answer %zu bytes\n", request.size(), answer.size());
    NxBench::report("synchronous request round trip (median of 1,000)", NxBench::median(requestUs), "us",
                    "raw loopback ping-pong", NxBench::median(rawUs));
    // Stops the link while the simulator still exists: sim is declared first and so destroyed
    // last.
    centre.stopAndWait();
    return 0;
}
