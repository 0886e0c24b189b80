#include "common/LinkFixture.h"

#include "core/NxCommandRequest.h"
#include "core/NxLoginNetHandle.h"
#include "core/NxUserInfo.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include <QLoggingCategory>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QScopeGuard>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using Fixture = LinkFixture;

class tst_NxLink : public QObject
{
    Q_OBJECT

private slots:
    void loginAndHeartbeatTexts();
    void loginRefused_data();
    void loginRefused();
    void loginNeverAnswered();
    void heartbeatKeepsLinkAlive();
    void heartbeatSilenceClosesLink();
    void connectFailure_data();
    void connectFailure();
    void requestResults();
    void lateAnswerReachesManagers();
    void cseqMustBeWhole_data();
    void cseqMustBeWhole();
    void lateEntriesEndWithTheLink();
    void lateEntriesKeepTheNewest();
    void supersededAnswers_data();
    void supersededAnswers();
    void closedMidAnswer();
    void nestedRequestsKeepOwnOutcome();
    void answerDuringNestedLoopWins_data();
    void answerDuringNestedLoopWins();
    void staleEntriesAreDroppedAndRequestSent();
    void timedOutEntryIsNotReportedDone();
    void largeBodySentWhole();
    void bodiesNeverLogged();
    void oversizedContentLengthClosesLink();
    void unendedHeaderJoinsNextMessage();
    void peerStopsReading();
    void systemTime();
    void secondAttemptStartsClean();
    void answersByLoginState_data();
    void answersByLoginState();
    void heartbeatTimedFromItsSend();
    void linkEndClosesTheWait();
    void unsentRequestSupersedesNothing();
};

void tst_NxLink::loginAndHeartbeatTexts()
{
    Fixture f;
    QVERIFY(f.startLogin());
    const QString time = QDateTime::fromMSecsSinceEpoch(f.clock.nowMs()).toString("yyyy-MM-dd hh:mm:ss");
    QVERIFY(f.waitFor([&] { return f.center->state() == NxNetManage::StateOnline; }));
    QCOMPARE(f.center->loginResult(), 7);
    QCOMPARE(f.sim.loggedInCount(), 1);

    const auto logins = f.sim.received("LOGIN");
    QCOMPARE(logins.size(), std::size_t(1));
    // The text on the wire, assembled here from its parts.
    const QByteArray digest = QMessageAuthenticationCode::hash(
        "Name$admin$PassWord$secret$Time$" + time.toLatin1(), "secret", QCryptographicHash::Sha1).toHex();
    const std::string body = "{\"Name\":\"admin\",\"PassWord\":\"" + digest.toStdString() + "\",\"Time\":\""
        + time.toStdString() + "\"}\n";
    QCOMPARE(logins[0].raw, "LOGIN OVP/1.0\r\nCSeq: 1\r\nPacket-Type:TalkManagerLogin\r\nContent-Length:"
                                + std::to_string(body.size()) + "\r\n\r\n" + body);

    // First heartbeat a second after the login, then every 21 s, each with the next CSeq.
    f.clock.advanceSeconds(1);
    QVERIFY(f.waitFor([&] { return f.sim.received("ONLINE").size() == 1; }));
    QCOMPARE(f.sim.received("ONLINE")[0].raw, std::string("ONLINE OVP/1.0\r\nCSeq: 2\r\n\r\n"));
    QVERIFY(f.waitFor([&] { return f.center->pendingCount() == 0; }));
    f.clock.advanceSeconds(20);
    QVERIFY(f.passWithClock());
    // A heartbeat sent now would be pending, or already read by the server.
    QCOMPARE(f.center->pendingCount(), 0);
    QCOMPARE(f.sim.received("ONLINE").size(), std::size_t(1));
    f.clock.advanceSeconds(1);
    QVERIFY(f.waitFor([&] { return f.sim.received("ONLINE").size() == 2; }));
    QCOMPARE(f.sim.received("ONLINE")[1].cseq(), 3);
    QCOMPARE(f.lost.load(), 0);
}

void tst_NxLink::loginRefused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("refuseAll");
    QTest::newRow("wrong password") << "admin" << "wrong" << false;
    QTest::newRow("unknown user") << "nobody" << "secret" << false;
    QTest::newRow("empty password") << "admin" << "" << false;
    QTest::newRow("server refuses") << "admin" << "secret" << true;
}

void tst_NxLink::loginRefused()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, refuseAll);
    Fixture f;
    f.sim.setRefuseLogins(refuseAll);
    f.center->setUser(user.toStdString(), password.toStdString());
    QVERIFY(f.startLogin());
    QVERIFY(f.waitFor([&] { return f.center->state() == NxNetManage::StateClosed; }));
    QCOMPARE(f.center->loginResult(), 6);
    // A refused login is reported by the result, not as a lost connection.
    f.center->stopAndWait();
    QCOMPARE(f.lost.load(), 0);
    QCOMPARE(f.sim.loggedInCount(), 0);
}

void tst_NxLink::loginNeverAnswered()
{
    Fixture f;
    f.sim.setNeverAnswer(true);
    QVERIFY(f.startLogin());
    QVERIFY(f.waitFor([&] { return f.sim.received("LOGIN").size() == 1; }));
    f.clock.advanceSeconds(20);
    QVERIFY(f.passWithClock());
    QCOMPARE(f.sim.received("LOGIN").size(), std::size_t(1));
    f.clock.advanceSeconds(1);
    QVERIFY(f.waitFor([&] { return f.sim.received("LOGIN").size() == 2; }));
    const auto logins = f.sim.received("LOGIN");
    QCOMPARE(logins[1].cseq(), logins[0].cseq() + 1);

    // 300 s after the start of the attempt the link is still up; one second more ends it.
    f.clock.advanceSeconds(300 - 22);
    QVERIFY(f.passWithClock());
    QCOMPARE(f.center->state(), int(NxNetManage::StateConnecting));
    f.clock.advanceSeconds(1);
    QVERIFY(f.waitFor([&] { return f.center->state() == NxNetManage::StateClosed; }));
    QCOMPARE(f.center->loginResult(), 1);
    f.center->stopAndWait();
    QCOMPARE(f.lost.load(), 0);
}

void tst_NxLink::heartbeatKeepsLinkAlive()
{
    Fixture f;
    QVERIFY(f.loginOnline());
    for (int i = 0; i < 5; ++i) {
        const std::size_t before = f.sim.received("ONLINE").size();
        f.clock.advanceSeconds(100);
        QVERIFY(f.waitFor([&] { return f.sim.received("ONLINE").size() == before + 1; }));
        QVERIFY(f.waitFor([&] { return f.login()->lastReceive() == double(NxClock::nowSeconds()); }));
    }
    QCOMPARE(f.center->state(), int(NxNetManage::StateOnline));
    QCOMPARE(f.lost.load(), 0);
}

void tst_NxLink::heartbeatSilenceClosesLink()
{
    Fixture f;
    QVERIFY(f.loginOnline());
    f.sim.setSilentHeartbeats(true);
    f.clock.advanceSeconds(300);
    QVERIFY(f.waitFor([&] { return !f.sim.received("ONLINE").empty(); }));
    QVERIFY(f.passWithClock());
    QCOMPARE(f.center->state(), int(NxNetManage::StateOnline));
    f.clock.advanceSeconds(1);
    QVERIFY(f.waitFor([&] { return f.center->state() == NxNetManage::StateClosed; }));
    QVERIFY(f.waitFor([&] { return f.lost.load() == 1; }));
    QCOMPARE(f.center->loginResult(), 7);
}

void tst_NxLink::connectFailure_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("nobody listening") << "127.0.0.1" << true;
    QTest::newRow("not an address") << "255.255.255.2555" << false;
    QTest::newRow("name, not dotted") << "localhost" << false;
}

void tst_NxLink::connectFailure()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    Fixture f;
    const quint16 port = f.sim.port();
    f.sim.stop();
    QCOMPARE(f.center->setServer(address.toStdString(), port) == 0, accepted);
    f.center->start();
    QVERIFY(f.waitFor([&] { return f.center->state() == NxNetManage::StateClosed; }));
    // Failing to connect is a lost connection.
    QVERIFY(f.waitFor([&] { return f.lost.load() == 1; }));
    QCOMPARE(f.post("Ok"), 4);
}

void tst_NxLink::requestResults()
{
    Fixture f;
    f.addScriptHandler();
    QVERIFY(f.loginOnline());
    QCOMPARE(f.post("Ok"), 0);
    QCOMPARE(f.post("Fail"), 1);

    QVERIFY(f.settleHeartbeat());
    QCOMPARE(f.postPastWait("Never"), 3);
    // Late: not awaited, kept for an answer that may still come.
    QCOMPARE(f.center->pendingCount(), 0);
    QCOMPARE(f.center->lateCount(), 1);

    f.sim.closeClients();
    QVERIFY(f.waitFor([&] { return f.center->state() == NxNetManage::StateClosed; }));
    QCOMPARE(f.post("Ok"), 4);
    QVERIFY(f.waitFor([&] { return f.lost.load() == 1; }));

    // CSeq rises by one per login, heartbeat and request.
    const auto all = f.sim.received();
    for (std::size_t i = 1; i < all.size(); ++i)
        QCOMPARE(all[i].cseq(), all[i - 1].cseq() + 1);
}

namespace {

// Records the answers the centre dispatches to requests (not logins and heartbeats), as
// "ok <code>" and "failed <code>".
class AnswerRecorder : public NxBaseMgr
{
public:
    void onResponse(int code, const std::string &) override { add("ok " + std::to_string(code)); }
    int onFailure(int code, const std::string &) override
    {
        add("failed " + std::to_string(code));
        return 0;
    }
    bool onXmlPush(const std::string &) override { return false; }
    void onRemoved(int) override {}

    std::vector<std::string> seen() const
    {
        QMutexLocker lock(&m_lock);
        return m_seen;
    }

private:
    void add(const std::string &text)
    {
        if (text == "ok 1" || text == "ok 2" || text == "failed 1" || text == "failed 2")
            return;
        QMutexLocker lock(&m_lock);
        m_seen.push_back(text);
    }
    mutable QMutex m_lock;
    std::vector<std::string> m_seen;
};

} // namespace

void tst_NxLink::lateAnswerReachesManagers()
{
    // The answer to a timed-out request arrives while the next request is pending: it reaches
    // the managers with its own request code, as a prompt answer does, and the next request
    // still gets its own outcome.
    Fixture f;
    f.addScriptHandler();
    auto *recorder = new AnswerRecorder;
    f.center->addManager(recorder);
    std::atomic<int> held{-1};
    f.sim.addHandler(std::make_shared<SimFunctionHandler>([&](const SimRequest &r, SimReply &reply) {
        if (r.packetType() == "Hold") {
            held = r.cseq();
            reply.status = 0;
        } else if (r.packetType() == "AfterLate") {
            reply.status = 400;
            reply.pushBefore.push_back(SimText::answer(held.load(), true));
        } else {
            return false;
        }
        return true;
    }));
    QVERIFY(f.loginOnline());
    QVERIFY(f.settleHeartbeat());
    QCOMPARE(f.postPastWait("Hold", 501, [&] { return held.load() >= 0; }), 3);
    QCOMPARE(f.center->lateCount(), 1);
    QCOMPARE(f.post("AfterLate", std::string(), 502), 1);
    QCOMPARE(f.post("Ok", std::string(), 503), 0);
    QCOMPARE(f.center->state(), int(NxNetManage::StateOnline));
    QCOMPARE(f.center->lateCount(), 0);
    const std::vector<std::string> expected{"ok 501", "failed 502", "ok 503"};
    QCOMPARE(recorder->seen(), expected);
}

namespace {

// A link with a recorder among its managers and one request of `code` (Packet-Type "Hold") whose
// wait ran out: its entry is late. Its CSeq in `cseq`.
struct LateLink
{
    Fixture f;
    AnswerRecorder *recorder = new AnswerRecorder;
    std::atomic<int> held{-1};

    bool start(int code = 501)
    {
        f.addScriptHandler();
        f.addHoldHandler(held);
        f.center->addManager(recorder);
        if (!f.loginOnline() || !f.settleHeartbeat())
            return false;
        return postHeld(code) == 3 && f.center->lateCount() == 1;
    }

    // Posts a "Hold" request that times out once the server has it, its CSeq then in `held`.
    int postHeld(int code)
    {
        const int before = held.load();
        return f.postPastWait("Hold", code, [this, before] { return held.load() != before; });
    }

    // A request the server answers after everything it sent before: once it is answered, the
    // console has read and dispatched those messages.
    bool marker(int code = 503) { return f.post("Ok", std::string(), code) == 0; }
};

} // namespace

void tst_NxLink::cseqMustBeWhole_data()
{
    // The header line's text after "CSeq:", %1 standing for the late request's CSeq.
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("dispatched");
    QTest::newRow("blank, then the number") << " %1" << true;
    QTest::newRow("no blank") << "%1" << true;
    QTest::newRow("blanks, then the number") << "   %1" << true;
    QTest::newRow("leading zero") << " 0%1" << true;
    QTest::newRow("letters after it") << " %1abc" << false;
    QTest::newRow("blank after it") << " %1 " << false;
    QTest::newRow("decimal point") << " %1.0" << false;
    QTest::newRow("sign") << " +%1" << false;
    QTest::newRow("no digits") << " " << false;
    QTest::newRow("beyond the int range") << " 429496729%1" << false;
}

void tst_NxLink::cseqMustBeWhole()
{
    // An answer whose CSeq is not all digits names no request: it is neither the late request's
    // answer nor dispatched at all, and the late entry stays for the real answer.
    QFETCH(QString, value);
    QFETCH(bool, dispatched);
    LateLink l;
    QVERIFY(l.start());
    const QString header = "CSeq:" + (value.contains("%1") ? value.arg(l.held.load()) : value);
    l.f.sim.sendRaw("OVP/1.0 200 OK\r\n" + header.toStdString() + "\r\nContent-Length:0\r\n\r\n");
    QVERIFY(l.marker());
    const std::vector<std::string> expected = dispatched ? std::vector<std::string>{"ok 501", "ok 503"}
                                                         : std::vector<std::string>{"ok 503"};
    QCOMPARE(l.recorder->seen(), expected);
    QCOMPARE(l.f.center->lateCount(), dispatched ? 0 : 1);
}

void tst_NxLink::lateEntriesEndWithTheLink()
{
    // A late entry ends with its link: the next link's answer of that CSeq is no answer to it.
    LateLink l;
    QVERIFY(l.start());
    l.f.sim.closeClients();
    QVERIFY(l.f.waitFor([&] { return l.f.center->state() == NxNetManage::StateClosed; }));
    // The receive thread ends them just after it set the state.
    QVERIFY(l.f.waitFor([&] { return l.f.center->lateCount() == 0; }));
    QCOMPARE(l.f.center->pendingCount(), 0);

    QVERIFY(l.f.loginOnline());
    l.f.sim.sendRaw(SimText::answer(l.held.load(), true));
    QVERIFY(l.marker());
    QCOMPARE(l.recorder->seen(), std::vector<std::string>{"ok 503"});
}

void tst_NxLink::lateEntriesKeepTheNewest()
{
    // 257 requests nobody answered: the 256 newest stay late and their answers reach the
    // managers with their own codes; the oldest is given up, and its answer is dropped.
    Fixture f;
    f.addScriptHandler();
    auto *recorder = new AnswerRecorder;
    f.center->addManager(recorder);
    QVERIFY(f.loginOnline());
    QVERIFY(f.settleHeartbeat());
    std::vector<int> cseqs;
    for (int i = 0; i < 257; ++i) {
        cseqs.push_back(f.center->nextCSeq());
        QCOMPARE(f.center->sendRequest(NxCommandRequest().buildPost(cseqs.back(), "Never", std::string()), 1000 + i), 0);
    }
    QCOMPARE(f.center->pendingCount(), 257);
    // The next request waits for them, gives up waiting, and is answered.
    QTimer::singleShot(50, [&] { f.clock.advanceSeconds(3); });
    QCOMPARE(f.post("Ok", std::string(), 600), 0);
    QCOMPARE(f.center->pendingCount(), 0);
    QCOMPARE(f.center->lateCount(), 256);

    std::string answers;
    for (int cseq : cseqs)
        answers += SimText::answer(cseq, true);
    f.sim.sendRaw(answers);
    QCOMPARE(f.post("Ok", std::string(), 601), 0);
    std::vector<std::string> expected{"ok 600"};
    for (int i = 1; i < 257; ++i)
        expected.push_back("ok " + std::to_string(1000 + i));
    expected.push_back("ok 601");
    QCOMPARE(recorder->seen(), expected);
    QCOMPARE(f.center->lateCount(), 0);
}

void tst_NxLink::supersededAnswers_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("olderDispatched");
    // The play-terminal list and a microphone's call book: the newer answer stands.
    QTest::newRow("list answered") << 3 << true << false;
    QTest::newRow("list refused") << 3 << false << false;
    QTest::newRow("book answered") << 266 << true << false;
    // A change: each answer tells of its own request.
    QTest::newRow("change answered") << 6 << true << true;
}

void tst_NxLink::supersededAnswers()
{
    // Two requests of one code, both late; the newer is answered first, then the older.
    QFETCH(int, code);
    QFETCH(bool, ok);
    QFETCH(bool, olderDispatched);
    LateLink l;
    QVERIFY(l.start(code));
    const int older = l.held.load();
    QCOMPARE(l.postHeld(code), 3);
    const int newer = l.held.load();
    QVERIFY(newer > older);
    QCOMPARE(l.f.center->lateCount(), 2);
    l.f.sim.sendRaw(SimText::answer(newer, true) + SimText::answer(older, ok));
    QVERIFY(l.marker());
    const std::string c = std::to_string(code);
    std::vector<std::string> expected{"ok " + c};
    if (olderDispatched)
        expected.push_back((ok ? "ok " : "failed ") + c);
    expected.push_back("ok 503");
    QCOMPARE(l.recorder->seen(), expected);
    QCOMPARE(l.f.center->lateCount(), 0);
}

void tst_NxLink::closedMidAnswer()
{
    Fixture f;
    f.addScriptHandler();
    QVERIFY(f.loginOnline());
    f.sim.setCloseMidMessage(20);
    QCOMPARE(f.post("Ok"), 4);
    QVERIFY(f.waitFor([&] { return f.lost.load() == 1; }));
}

void tst_NxLink::nestedRequestsKeepOwnOutcome()
{
    // A second request issued from the event processing of the first one's wait must not lend
    // its outcome to the first. The first one's refusal is sent only once the second is under way.
    Fixture f;
    f.addScriptHandler();
    std::atomic<int> held{-1};
    f.addHoldHandler(held);
    QVERIFY(f.loginOnline());
    int inner = -10;
    QTimer::singleShot(0, [&] {
        if (!f.waitFor([&] { return held.load() >= 0; })) {
            f.clock.advanceSeconds(3); // let the outer request fail instead of hang
            return;
        }
        f.sim.sendRaw(SimText::answer(held.load(), false));
        inner = f.post("Ok");
    });
    QCOMPARE(f.post("Hold"), 1);
    QCOMPARE(inner, 0);
}

void tst_NxLink::answerDuringNestedLoopWins_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("result");
    QTest::newRow("accepted") << true << 0;
    QTest::newRow("refused") << false << 1;
}

void tst_NxLink::answerDuringNestedLoopWins()
{
    // An event processed during the wait runs a loop of its own (a message box the operator
    // reads) that outlasts the answer limit; the answer came in the meantime and must count.
    QFETCH(bool, accepted);
    QFETCH(int, result);
    Fixture f;
    // The answer is sent from inside the nested loop, so the wait cannot end before that loop runs.
    std::atomic<int> held{-1};
    f.addHoldHandler(held);
    QVERIFY(f.loginOnline());
    QVERIFY(f.settleHeartbeat());
    // Late in a second, so that 2.5 s later three whole seconds have passed.
    f.clock.advanceMs(900);
    bool answered = false;
    QTimer::singleShot(0, [&] {
        // A loaded machine may take seconds to deliver the request and the answer; each wait
        // ends as soon as its condition holds.
        if (f.waitFor([&] { return held.load() >= 0; }, 30000)) {
            f.sim.sendRaw(SimText::answer(held.load(), accepted));
            answered = f.waitFor([&] { return f.center->pendingCount() == 0; }, 30000);
        }
        f.clock.advanceMs(2500);
    });
    QCOMPARE(f.post("Hold"), result);
    QVERIFY(answered);
}

void tst_NxLink::staleEntriesAreDroppedAndRequestSent()
{
    Fixture f;
    f.addScriptHandler();
    QVERIFY(f.loginOnline());
    f.sim.setSilentHeartbeats(true);
    f.clock.advanceSeconds(1);
    QVERIFY(f.waitFor([&] { return f.sim.received("ONLINE").size() == 1; }));
    QCOMPARE(f.center->pendingCount(), 1);

    QTimer::singleShot(50, [&] { f.clock.advanceSeconds(3); });
    QCOMPARE(f.post("Ok"), 0);
    QCOMPARE(f.sim.received("POST", "Ok").size(), std::size_t(1));
}

void tst_NxLink::timedOutEntryIsNotReportedDone()
{
    // The outer request is never answered; the nested one waits it out, drops it and is answered.
    // The outer one must then report no answer, not the nested one's success.
    Fixture f;
    f.addScriptHandler();
    QVERIFY(f.loginOnline());
    QVERIFY(f.settleHeartbeat());
    int inner = -10;
    QTimer::singleShot(20, [&] {
        QTimer::singleShot(50, [&] { f.clock.advanceSeconds(3); });
        inner = f.post("Ok");
    });
    QCOMPARE(f.post("Never"), 3);
    QCOMPARE(inner, 0);
}

void tst_NxLink::largeBodySentWhole()
{
    Fixture f;
    std::atomic<std::size_t> got{0};
    f.sim.addHandler(std::make_shared<SimFunctionHandler>([&](const SimRequest &r, SimReply &) {
        if (r.packetType() != "Big")
            return false;
        got = r.body.size();
        return true;
    }));
    QVERIFY(f.loginOnline());
    std::string body(3 * 1024 * 1024, 'x');
    body.back() = 'y';
    QCOMPARE(f.post("Big", body), 0);
    QCOMPARE(got.load(), body.size());
    QCOMPARE(f.sim.received("POST", "Big")[0].body, body);
}

static QMutex logLock;
static QStringList logLines;
static QList<qint64> logTimes; // monotonic milliseconds at which each line was logged
static QtMessageHandler previousHandler = nullptr;

static void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The machine's own steady clock: the fixture's test clock stands still.
    const qint64 at = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
    {
        QMutexLocker guard(&logLock);
        logLines << text;
        logTimes << at;
    }
    Q_UNUSED(type);
    Q_UNUSED(context);
}

// Collects the link's lines, its debug lines included, while it lives. Declared before the
// fixture, so it is undone once the link's thread, which logs, has gone.
struct LinkLogCapture
{
    LinkLogCapture()
    {
        QMutexLocker guard(&logLock);
        logLines.clear();
        logTimes.clear();
        QLoggingCategory::setFilterRules("nx.link.debug=true");
        previousHandler = qInstallMessageHandler(captureLog);
    }
    ~LinkLogCapture()
    {
        qInstallMessageHandler(previousHandler);
        QLoggingCategory::setFilterRules(QString());
    }

    // When the first line holding `part` was logged; -1 if none was.
    static qint64 loggedAt(const QString &part)
    {
        QMutexLocker guard(&logLock);
        for (int i = 0; i < logLines.size(); ++i) {
            if (logLines.at(i).contains(part))
                return logTimes.at(i);
        }
        return -1;
    }
};

void tst_NxLink::bodiesNeverLogged()
{
    {
        LinkLogCapture capture;
        Fixture f;
        f.sim.addHandler(std::make_shared<SimFunctionHandler>([](const SimRequest &r, SimReply &reply) {
            if (r.packetType() != "Secret")
                return false;
            reply.body = "{\"Password\":\"ANSWERSECRET\"}\n";
            return true;
        }));
        QVERIFY(f.loginOnline());
        QCOMPARE(f.post("Secret", "{\"Password\":\"REQUESTSECRET\"}\n"), 0);
    }
    QMutexLocker guard(&logLock);
    const QString all = logLines.join('\n');
    QVERIFY2(all.contains("Packet-Type:Secret"), qPrintable(all));
    QVERIFY(all.contains("[len = "));
    QVERIFY(!all.contains("REQUESTSECRET"));
    QVERIFY(!all.contains("ANSWERSECRET"));
    // Nor the login digest.
    QVERIFY(!all.contains("PassWord"));
}

void tst_NxLink::oversizedContentLengthClosesLink()
{
    Fixture f;
    QVERIFY(f.loginOnline());
    f.sim.sendRaw("POST OVP/1.0\r\nPacket-Type:X\r\nContent-Length:99999999999999999999\r\n\r\nabc");
    QVERIFY(f.waitFor([&] { return f.center->state() == NxNetManage::StateClosed; }));
    QVERIFY(f.waitFor([&] { return f.lost.load() == 1; }));
}

void tst_NxLink::unendedHeaderJoinsNextMessage()
{
    // A megabyte without a header end is held until the next header end and becomes the front
    // of that message's first line; the kind is found inside it, so the answer still matches.
    Fixture f;
    f.addScriptHandler();
    QVERIFY(f.loginOnline());
    f.sim.sendRaw(std::string(1024 * 1024, 'x'));
    QCOMPARE(f.post("Fail"), 1);
    QCOMPARE(f.post("Ok"), 0);
    QCOMPARE(f.center->state(), int(NxNetManage::StateOnline));
}

void tst_NxLink::peerStopsReading()
{
    // A server that accepts and never reads: once the socket buffers are full the send gives up
    // at its deadline, the request reports the failed send and the link ends.
    QTcpServer mute;
    QVERIFY(mute.listen(QHostAddress::LocalHost));
    LinkLogCapture capture;
    Fixture f;
    f.center->setServer("127.0.0.1", mute.serverPort());
    QVERIFY(f.startLogin());
    QVERIFY(f.waitFor([&] { return f.center->pendingCount() == 1; })); // the login, unanswered
    QVERIFY(mute.hasPendingConnections() || mute.waitForNewConnection(5000));
    QTcpSocket *peer = mute.nextPendingConnection();
    peer->setReadBufferSize(1); // Qt stops reading from the socket once this is full

    QTimer::singleShot(50, [&] { f.clock.advanceSeconds(3); }); // lets the pending login go
    QCOMPARE(f.post("Big", std::string(64 * 1024 * 1024, 'x')), 4);
    // The send is timed from its own start to its giving up, as the link logs them, so building
    // and copying the text before it does not count. It gives up at its deadline, not before
    // (the buffers filled at once), and not much after: the slack is room for a loaded machine
    // to run the woken thread.
    const qint64 started = capture.loggedAt("Packet-Type:Big");
    const qint64 gaveUp = capture.loggedAt("send not taken within 3000 ms; closing the link");
    QVERIFY(started >= 0);
    QVERIFY(gaveUp >= 0);
    const qint64 took = gaveUp - started;
    QVERIFY2(took >= NxNetManage::SendTimeoutMs - 20 && took < 2 * NxNetManage::SendTimeoutMs,
             qPrintable(QString::number(took)));
    QVERIFY(f.waitFor([&] { return f.center->state() == NxNetManage::StateClosed; }));
    QCOMPARE(f.post("Ok"), 4);
}

void tst_NxLink::systemTime()
{
    Fixture f;
    std::atomic<int> mode{0};
    f.sim.addHandler(std::make_shared<SimFunctionHandler>([&](const SimRequest &r, SimReply &reply) {
        if (r.packetType() != "GetSystemTime" || mode.load() == 0)
            return false;
        reply.body = mode.load() == 1 ? "[1,2]" : (mode.load() == 2 ? "{\"SystemTime\":[3]}" : "{\"SystemTime\":\"\"}");
        return true;
    }));
    f.sim.setSystemTime("1700000000");
    QVERIFY(f.loginOnline());
    QCOMPARE(f.center->systemTime(), std::string());
    QCOMPARE(f.center->getSystemTime(), 0);
    QVERIFY(f.waitFor([&] { return f.center->systemTime() == "1700000000"; }));
    QCOMPARE(f.sim.received("GET", "GetSystemTime")[0].raw.substr(0, 18), std::string("GET OVP/1.0\r\nCSeq:"));

    // Each answer below is followed on the stream by the answer to a request, so it has been
    // handled when that request returns.
    f.addScriptHandler();
    // A stray "200 OK" is no system-time answer, even while a system-time request is out.
    f.sim.setNeverAnswer(true);
    QCOMPARE(f.center->getSystemTime(), 0);
    QVERIFY(f.waitFor([&] { return f.sim.received("GET", "GetSystemTime").size() == 2; }));
    f.sim.setNeverAnswer(false);
    f.sim.sendRaw(SimText::answer(9999, true, "{\"SystemTime\":\"5\"}"));
    QCOMPARE(f.post("Ok"), 0);
    QCOMPARE(f.center->systemTime(), std::string("1700000000"));
    // Malformed answers to our own request change nothing and keep the link.
    for (int m : {1, 2}) {
        mode = m;
        QCOMPARE(f.center->getSystemTime(), 0);
        QCOMPARE(f.post("Ok"), 0);
        QCOMPARE(f.center->systemTime(), std::string("1700000000"));
        QCOMPARE(f.center->state(), int(NxNetManage::StateOnline));
    }

    mode = 3;
    QCOMPARE(f.center->getSystemTime(), 0);
    QVERIFY(f.waitFor([&] { return f.center->systemTime() == "----"; }));
}

void tst_NxLink::secondAttemptStartsClean()
{
    Fixture f;
    f.center->setUser("admin", "wrong");
    QVERIFY(f.startLogin());
    QVERIFY(f.waitFor([&] { return f.center->state() == NxNetManage::StateClosed; }));
    QCOMPARE(f.center->loginResult(), 6);

    f.center->setUser("admin", "secret");
    f.center->start();
    // The new attempt never shows the old attempt's outcome.
    QCOMPARE(f.center->loginResult(), 1);
    QCOMPARE(f.center->state(), int(NxNetManage::StateConnecting));
    QVERIFY(f.waitFor([&] { return f.login()->loginState() == NxLoginNetHandle::LoggingIn; }));
    f.clock.advanceSeconds(1);
    QVERIFY(f.waitFor([&] { return f.center->state() == NxNetManage::StateOnline; }));
    QCOMPARE(f.center->loginResult(), 7);
    QVERIFY(f.waitFor([&] { return f.sim.clientCount() == 1; }));
}

void tst_NxLink::answersByLoginState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("refreshed");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("stateAfter");
    QTest::newRow("login accepted") << 1 << 1 << true << true << 7 << 2;
    QTest::newRow("heartbeat answer while logging in") << 1 << 2 << true << false << 1 << 1;
    QTest::newRow("login answer while online") << 2 << 1 << true << true << 1 << 2;
    QTest::newRow("heartbeat answer online") << 2 << 2 << true << true << 1 << 2;
    QTest::newRow("other code online") << 2 << 228 << true << false << 1 << 2;
    QTest::newRow("login refused") << 1 << 1 << false << false << 6 << 1;
    QTest::newRow("heartbeat refused online") << 2 << 2 << false << false << 1 << 2;
    QTest::newRow("login refused online") << 2 << 1 << false << false << 1 << 2;
}

void tst_NxLink::answersByLoginState()
{
    QFETCH(int, state);
    QFETCH(int, code);
    QFETCH(bool, ok);
    QFETCH(bool, refreshed);
    QFETCH(int, result);
    QFETCH(int, stateAfter);
    NxManualClock clock;
    NxClock::setInstance(&clock);
    auto restoreClock = qScopeGuard([] { NxClock::setInstance(nullptr); });
    {
        NxManageCenter center;
        NxLoginNetHandle *login = center.loginHandler();
        login->setLoginState(state);
        login->resetTimers();
        const double before = login->lastReceive();
        clock.advanceSeconds(50);
        if (ok)
            login->onResponse(code, std::string());
        else
            login->onFailure(code, std::string());
        QCOMPARE(login->lastReceive(), refreshed ? before + 50 : before);
        QCOMPARE(login->loginResult(), result);
        QCOMPARE(login->loginState(), stateAfter);
        QCOMPARE(center.stopRequested(), result == 6);
    }
}

namespace {

// Moves the clock on by `seconds` once, at the moment the link logs the heartbeat's send (on the
// link's thread, before the text goes out), while it lives.
struct ClockMovedAtHeartbeat
{
    static std::atomic<NxManualClock *> clock;
    static std::atomic<int> seconds;
    static QtMessageHandler previous;

    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (text.startsWith("send ONLINE")) {
            if (NxManualClock *c = clock.exchange(nullptr))
                c->advanceSeconds(seconds.load());
        }
        Q_UNUSED(type);
        Q_UNUSED(context);
    }

    ClockMovedAtHeartbeat()
    {
        QLoggingCategory::setFilterRules("nx.link.debug=true");
        previous = qInstallMessageHandler(handler);
    }
    ~ClockMovedAtHeartbeat()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
    void arm(NxManualClock *c, int s)
    {
        seconds = s;
        clock = c;
    }
};
std::atomic<NxManualClock *> ClockMovedAtHeartbeat::clock{nullptr};
std::atomic<int> ClockMovedAtHeartbeat::seconds{0};
QtMessageHandler ClockMovedAtHeartbeat::previous = nullptr;

} // namespace

void tst_NxLink::heartbeatTimedFromItsSend()
{
    // The clock moves on 5 s while the heartbeat goes out (as it may while the send waits): the
    // next heartbeat is due 20 s after the send began, not 20 s after it returned.
    ClockMovedAtHeartbeat moved;
    Fixture f;
    QVERIFY(f.loginOnline());
    QVERIFY(f.settleHeartbeat());
    const std::size_t before = f.sim.received("ONLINE").size();
    // A heartbeat is due once the clock is past its time.
    moved.arm(&f.clock, 5);
    f.clock.advanceSeconds(NxNetState::SendIntervalSeconds + 1);
    QVERIFY(f.waitFor([&] { return f.sim.received("ONLINE").size() == before + 1 && f.center->pendingCount() == 0; }));
    QVERIFY(!ClockMovedAtHeartbeat::clock.load());
    // 21 s after the send began (16 s after it returned).
    f.clock.advanceSeconds(NxNetState::SendIntervalSeconds + 1 - 5);
    QVERIFY(f.waitFor([&] { return f.sim.received("ONLINE").size() == before + 2; }));
    QCOMPARE(f.center->state(), int(NxNetManage::StateOnline));
}

void tst_NxLink::linkEndClosesTheWait()
{
    // The server closes the link while a request waits, and the link's end removes its entry
    // before the wait looks again: the request reports the closed link, not a time-out.
    Fixture f;
    std::atomic<int> held{-1};
    f.addHoldHandler(held);
    QVERIFY(f.loginOnline());
    QVERIFY(f.settleHeartbeat());
    bool ended = false;
    // Runs inside the request's wait, which looks at its entry again only once this returns.
    QTimer::singleShot(0, [&] {
        if (!f.waitFor([&] { return held.load() >= 0; }, 30000))
            return;
        f.sim.closeClients();
        // The loss is told after the entries ended.
        ended = f.waitFor([&] { return f.lost.load() == 1 && f.center->pendingCount() == 0; }, 30000);
    });
    QCOMPARE(f.post("Hold"), 4);
    QVERIFY(ended);
    QCOMPARE(f.center->state(), int(NxNetManage::StateClosed));
}

namespace {

// Holds the link's thread inside the dispatch of the answer of `code` until released.
class BlockingManager : public NxBaseMgr
{
public:
    explicit BlockingManager(int code) : m_code(code) {}
    void onResponse(int code, const std::string &) override
    {
        if (code != m_code)
            return;
        entered = true;
        while (!released.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    bool onXmlPush(const std::string &) override { return false; }
    void onRemoved(int) override {}

    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};

private:
    const int m_code;
};

} // namespace

void tst_NxLink::unsentRequestSupersedesNothing()
{
    // A play-terminal list is asked and its wait runs out; a second ask of it fails in its send
    // (the server stopped reading) and the link ends. The first ask's answer, read before the
    // link's end, is still the newest list asked for and is dispatched.
    Fixture f;
    std::atomic<int> held{-1};
    f.addHoldHandler(held);
    // The server's thread stops in this request until released: it reads nothing more.
    std::atomic<bool> serverStopped{false};
    std::atomic<bool> serverReleased{false};
    f.sim.addHandler(std::make_shared<SimFunctionHandler>([&](const SimRequest &r, SimReply &reply) {
        if (r.packetType() != "Stall")
            return false;
        serverStopped = true;
        while (!serverReleased.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        reply.status = 0;
        return true;
    }));
    auto *recorder = new AnswerRecorder;
    auto *blocker = new BlockingManager(700);
    f.center->addManager(blocker);
    f.center->addManager(recorder);
    const auto release = qScopeGuard([&] {
        blocker->released = true;
        serverReleased = true;
    });
    QVERIFY(f.loginOnline());
    QVERIFY(f.settleHeartbeat());
    // Two requests left late: the list (code 3) and one whose answer holds the link's thread.
    auto late = [&](int code) {
        const int before = held.load();
        QTimer::singleShot(0, [&, before] {
            if (f.waitFor([&] { return held.load() != before; }, 30000))
                f.clock.advanceSeconds(3);
        });
        return f.post("Hold", std::string(), code) == 3 ? held.load() : -1;
    };
    const int listAsk = late(3);
    const int other = late(700);
    QVERIFY(listAsk >= 0 && other > listAsk);
    QCOMPARE(f.center->lateCount(), 2);
    // The link's thread stops in the first answer, with the list's answer read behind it.
    f.sim.sendRaw(SimText::answer(other, true) + SimText::answer(listAsk, true));
    QVERIFY(f.waitFor([&] { return blocker->entered.load(); }, 30000));
    QCOMPARE(f.center->sendUnmatched(NxCommandRequest().buildPost(f.center->nextCSeq(), "Stall", std::string())), 0);
    QVERIFY(f.waitFor([&] { return serverStopped.load(); }, 30000));
    QCOMPARE(f.post("Hold", std::string(64 * 1024 * 1024, 'x'), 3), 4);
    blocker->released = true;
    QVERIFY(f.waitFor([&] { return f.center->state() == NxNetManage::StateClosed; }, 30000));
    QCOMPARE(recorder->seen(), (std::vector<std::string>{"ok 700", "ok 3"}));
}

QTEST_GUILESS_MAIN(tst_NxLink)
#include "tst_NxLink.moc"
