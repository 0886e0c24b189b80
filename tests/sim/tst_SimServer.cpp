/*
 * Drives the simulated server through real local TCP connections and checks the content and order
 * of what comes back. A test adds accounts and handlers, starts the server, then sends requests
 * through a small peer whose read() pumps the event loop until enough whole messages have been
 * split off. Login must come first on a connection, since other requests are refused before it.
 * The last two tests leave that pattern: one feeds the message splitter directly, the other runs
 * the server as a separate program.
 */
#include "sim/SimMessage.h"
#include "sim/SimServer.h"

#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

#include <json/json.h>

// Lets std::string be a test data column, as addColumn and QFETCH go through QMetaType.
Q_DECLARE_METATYPE(std::string)

namespace {
// A bare peer written from the wire format alone: raw socket, own framing.
class Peer
{
public:
    explicit Peer(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected(3000);
    }

    void send(const std::string &text)
    {
        socket.write(text.data(), static_cast<qint64>(text.size()));
        socket.flush();
    }

    // Waits until `n` whole messages have arrived (or the peer closed) and returns them.
    std::vector<SimMessage> read(std::size_t n, int timeoutMs = 3000)
    {
        const bool settled = QTest::qWaitFor([&] {
            const QByteArray data = socket.readAll();
            // The splitter keeps an incomplete message between polls and between read() calls.
            for (const std::string &raw : splitter.feed(data.toStdString())) {
                SimMessage m;
                SimMessage::parse(raw, &m);
                messages.push_back(m);
            }
            // More than n messages may come back if they arrive together, and fewer after a
            // timeout or a close; callers check the count.
            return messages.size() >= n || socket.state() != QAbstractSocket::ConnectedState;
        }, timeoutMs);
        Q_UNUSED(settled);
        std::vector<SimMessage> out;
        out.swap(messages);
        return out;
    }

    // The password itself is not sent: its field holds an HMAC-SHA1 in hex, keyed with the
    // password, over text such as Name$admin$PassWord$secret$Time$2026-01-02 03:04:05.
    static std::string login(int cseq, const std::string &name, const std::string &password,
                             const std::string &time = "2026-01-02 03:04:05")
    {
        const std::string digest =
            SimText::hmacSha1Hex(password, "Name$" + name + "$PassWord$" + password + "$Time$" + time);
        const std::string body = "{\"Name\":\"" + name + "\",\"PassWord\":\"" + digest + "\",\"Time\":\"" + time + "\"}\n";
        return "LOGIN OVP/1.0\r\nCSeq: " + std::to_string(cseq) + "\r\nPacket-Type:TalkManagerLogin\r\nContent-Length:"
            + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    static std::string post(int cseq, const std::string &type, const std::string &body = std::string())
    {
        return "POST OVP/1.0\r\nCSeq: " + std::to_string(cseq) + "\r\nPacket-Type:" + type + "\r\nContent-Length:"
            + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    QTcpSocket socket;
    SimSplitter splitter;
    std::vector<SimMessage> messages;
};

// Echoes the body of "Echo" requests; after each, tells every client.
class EchoHandler : public SimHandler
{
public:
    // Returning false leaves the request to the next handler; one that no handler takes is
    // answered 400 FAILED, as Unknown shows in pipelinedRequests.
    bool handle(const SimRequest &r, SimReply &reply) override
    {
        if (r.packetType() != "Echo")
            return false;
        reply.body = r.body;
        // Order on the wire: the Before push, the answer, then the DELETE, whose Id header carries
        // the request's CSeq.
        reply.pushBefore.push_back(SimText::push("Before", "", r.user));
        reply.broadcastAfter.push_back(SimText::remove("01", r.cseq()));
        return true;
    }
    void onLogin(int, const std::string &user, std::vector<std::string> &pushes) override
    {
        pushes.push_back(SimText::push("Welcome", "x", user));
    }
};
}

class tst_SimServer : public QObject
{
    Q_OBJECT

private slots:
    void loginDigest_data();
    void loginDigest();
    void pipelinedRequests();
    void handlersAndPushes();
    void faultModes();
    void splitterLimits();
    void program();
};

void tst_SimServer::loginDigest_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("accepted");
    const std::string good = Peer::login(1, "admin", "secret");
    QTest::newRow("right digest") << good << true;
    QTest::newRow("wrong password") << Peer::login(1, "admin", "guess") << false;
    QTest::newRow("unknown user") << Peer::login(1, "eve", "secret") << false;
    std::string upper = good;
    // The 11 skips the field name, its quotes and the colon to reach the first digit of the
    // digest, which is 40 hex characters long for SHA-1. The upper-cased digest must be refused,
    // so the comparison is case-sensitive.
    const std::size_t at = upper.find("PassWord\":\"") + 11;
    for (std::size_t i = at; i < at + 40; ++i)
        upper[i] = static_cast<char>(toupper(upper[i]));
    QTest::newRow("digest in upper case") << upper << false;
    std::string changedTime = good;
    changedTime.replace(changedTime.find("03:04:05"), 8, "03:04:06");
    QTest::newRow("time changed after signing") << changedTime << false;
    const std::string array = "[1]\n";
    QTest::newRow("not an object") << "LOGIN OVP/1.0\r\nCSeq: 1\r\nContent-Length:4\r\n\r\n" + array << false;
}

void tst_SimServer::loginDigest()
{
    QFETCH(std::string, text);
    QFETCH(bool, accepted);
    SimServer sim;
    sim.addAccount("admin", "secret");
    QVERIFY(sim.start());
    Peer peer(sim.port());
    peer.send(text);
    const auto answers = peer.read(1);
    QCOMPARE(answers.size(), std::size_t(1));
    QCOMPARE(answers[0].startLine, std::string(accepted ? "OVP/1.0 200 OK" : "OVP/1.0 400 FAILED"));
    QCOMPARE(answers[0].cseq(), 1);
    QCOMPARE(sim.loggedInCount(), accepted ? 1 : 0);
}

void tst_SimServer::pipelinedRequests()
{
    SimServer sim;
    sim.addAccount("admin", "secret");
    sim.addHandler(std::make_shared<EchoHandler>());
    sim.setSystemTime("1234");
    QVERIFY(sim.start());
    Peer peer(sim.port());
    // Before the login only the login is served.
    peer.send(Peer::post(1, "Echo", "x") + "ONLINE OVP/1.0\r\nCSeq: 2\r\n\r\n");
    auto before = peer.read(2);
    QCOMPARE(before.size(), std::size_t(2));
    QCOMPARE(before[0].startLine, std::string("OVP/1.0 400 FAILED"));
    QCOMPARE(before[1].startLine, std::string("OVP/1.0 400 FAILED"));

    // Five requests leave in one write, and the answers must come back in the same order. CSeq is
    // written both with and without a space after the colon.
    peer.send(Peer::login(3, "admin", "secret") + "ONLINE OVP/1.0\r\nCSeq: 4\r\n\r\n"
              + "GET OVP/1.0\r\nCSeq:5\r\nPacket-Type:GetSystemTime\r\nContent-Length:0\r\n\r\n"
              + Peer::post(6, "Unknown") + Peer::post(7, "Echo", "hi"));
    // Eight messages are expected; asking for nine makes read() wait out its timeout, so a stray
    // extra one would be caught.
    const auto got = peer.read(9);
    std::vector<std::string> seen;
    for (const SimMessage &m : got)
        seen.push_back(m.startLine + " " + std::to_string(m.cseq()) + " " + m.packetType() + " " + m.body);
    // The pushes read as CSeq -1, and an empty packet type leaves two spaces in a row.
    const std::vector<std::string> expected = {
        "OVP/1.0 200 OK 3  ",
        "POST OVP/1.0 -1 Welcome admin",
        "OVP/1.0 200 OK 4  ",
        "OVP/1.0 200 OK 5  {\"SystemTime\":\"1234\"}\n",
        "OVP/1.0 400 FAILED 6  ",
        "POST OVP/1.0 -1 Before admin",
        "OVP/1.0 200 OK 7  hi",
        "DELETE OVP/1.0 -1 01 ",
    };
    QCOMPARE(seen, expected);
    QCOMPARE(got.back().intHeader("Id"), 7);
    // Counts the Echo refused before the login as well as the accepted one.
    QCOMPARE(sim.received("POST", "Echo").size(), std::size_t(2));
}

void tst_SimServer::handlersAndPushes()
{
    SimServer sim;
    sim.addAccount("admin", "secret");
    // The first handler that takes a request answers it.
    sim.addHandler(std::make_shared<SimFunctionHandler>([](const SimRequest &r, SimReply &reply) {
        if (r.packetType() != "Echo")
            return false;
        reply.status = 400;
        reply.body = "first";
        return true;
    }));
    sim.addHandler(std::make_shared<EchoHandler>());
    QVERIFY(sim.start());
    Peer a(sim.port());
    Peer b(sim.port());
    Peer stranger(sim.port());
    a.send(Peer::login(1, "admin", "secret"));
    b.send(Peer::login(1, "admin", "secret"));
    // Two messages each: the login answer and the Welcome push, which EchoHandler adds at login
    // even though the handler before it takes the Echo requests.
    QCOMPARE(a.read(2).size(), std::size_t(2));
    QCOMPARE(b.read(2).size(), std::size_t(2));

    a.send(Peer::post(2, "Echo", "x"));
    const auto answer = a.read(1);
    QCOMPARE(answer[0].startLine, std::string("OVP/1.0 400 FAILED"));
    QCOMPARE(answer[0].body, std::string("first"));

    // Pushes go to logged-in clients only.
    sim.push(SimText::push("SqlConfig", "dsk52", "<x/>"));
    const auto pa = a.read(1);
    const auto pb = b.read(1);
    QCOMPARE(pa[0].raw, std::string("POST OVP/1.0\r\nPacket-Type:SqlConfig\r\nPacket-Subtype:dsk52\r\nContent-Length:4\r\n\r\n<x/>"));
    QCOMPARE(pb[0].raw, pa[0].raw);
    QVERIFY(stranger.read(1, 200).empty());
    // Unlike push, sendRaw reaches a client that has not logged in. The bytes are read straight
    // from the socket, because the splitter would hold back text that forms no whole message.
    sim.sendRaw("raw bytes");
    QVERIFY(stranger.socket.waitForReadyRead(2000));
    QCOMPARE(stranger.socket.readAll(), QByteArray("raw bytes"));
}

void tst_SimServer::faultModes()
{
    SimServer sim;
    sim.addAccount("admin", "secret");
    QVERIFY(sim.start());
    {
        Peer peer(sim.port());
        // The refusal leaves the connection open, so the same peer can log in once the switch is
        // off.
        sim.setRefuseLogins(true);
        peer.send(Peer::login(1, "admin", "secret"));
        QCOMPARE(peer.read(1)[0].startLine, std::string("OVP/1.0 400 FAILED"));
        sim.setRefuseLogins(false);
        peer.send(Peer::login(2, "admin", "secret"));
        QCOMPARE(peer.read(1)[0].startLine, std::string("OVP/1.0 200 OK"));

        sim.setSilentHeartbeats(true);
        peer.send("ONLINE OVP/1.0\r\nCSeq: 3\r\n\r\n");
        QVERIFY(peer.read(1, 300).empty());
        sim.setSilentHeartbeats(false);

        sim.setNeverAnswer(true);
        peer.send("ONLINE OVP/1.0\r\nCSeq: 4\r\n\r\n");
        QVERIFY(peer.read(1, 300).empty());
        sim.setNeverAnswer(false);

        sim.setAnswerDelayMs(300);
        QElapsedTimer timer;
        timer.start();
        peer.send("ONLINE OVP/1.0\r\nCSeq: 5\r\n\r\n");
        const auto late = peer.read(1);
        QCOMPARE(late.size(), std::size_t(1));
        // Getting CSeq 5 here shows that requests 3 and 4 were dropped, not held back. The time
        // bound below sits 50 ms under the delay to leave room for timer inaccuracy.
        QCOMPARE(late[0].cseq(), 5);
        QVERIFY(timer.elapsed() >= 250);
        sim.setAnswerDelayMs(0);

        sim.setCloseMidMessage(10);
        peer.send("ONLINE OVP/1.0\r\nCSeq: 6\r\n\r\n");
        QTRY_VERIFY(peer.socket.state() == QAbstractSocket::UnconnectedState);
        // The answer was cut off, so the peer holds at most a fragment and no whole message comes
        // out, even from one more empty feed.
        QVERIFY(peer.read(1, 100).empty());
        QCOMPARE(peer.splitter.feed(std::string()).size(), std::size_t(0));
    }
    QTRY_COMPARE(sim.clientCount(), 0);
}

void tst_SimServer::splitterLimits()
{
    SimSplitter s;
    QCOMPARE(s.feed("GET OVP/1.0\r\nContent-Length:2\r\n\r\nab" "GET OVP/1.0\r\n\r\n").size(), std::size_t(2));
    SimSplitter bad;
    // 67108865 is 64 MiB plus one byte. An empty result alone could mean the splitter is waiting
    // for the body, so failed() is checked as well.
    QVERIFY(bad.feed("GET OVP/1.0\r\nContent-Length:67108865\r\n\r\n").empty());
    QVERIFY(bad.failed());
    SimSplitter junk;
    junk.feed("GET OVP/1.0\r\nContent-Length:-1\r\n\r\n");
    QVERIFY(junk.failed());
}

void tst_SimServer::program()
{
    QProcess sim;
    // NX_BINARY_DIR must name the directory that holds ovp-sim. Port 0 lets the system pick a free
    // port, which the program prints in its first line.
    sim.start(qEnvironmentVariable("NX_BINARY_DIR") + "/ovp-sim", {"--port", "0", "--file-port", "0", "--account", "admin:se:cret"});
    QVERIFY(sim.waitForStarted());
    QVERIFY(sim.waitForReadyRead(5000));
    const QString line = QString::fromLatin1(sim.readLine()).trimmed();
    QVERIFY2(line.startsWith("listening on 127.0.0.1:"), qPrintable(line));
    // Takes the text after the last colon; toUShort gives 0 for anything that is no valid port
    // number, which the next check refuses.
    const quint16 port = line.section(':', -1).toUShort();
    QVERIFY(port > 0);
    {
        Peer peer(port);
        // The password is everything after the first colon.
        peer.send(Peer::login(1, "admin", "se:cret"));
        QCOMPARE(peer.read(1)[0].startLine, std::string("OVP/1.0 200 OK"));
    }
    sim.kill();
    sim.waitForFinished();
}

QTEST_GUILESS_MAIN(tst_SimServer)
#include "tst_SimServer.moc"
