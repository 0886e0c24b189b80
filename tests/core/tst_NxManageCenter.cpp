/*
 * Checks which of several registered managers gets a message that arrives from the simulated
 * server, and what the center does with the messages it handles itself. A test typically builds a
 * LinkFixture, adds managers, logs in, and then injects pushes or posts requests. The managers
 * note what reached them under a lock, and the test compares those notes as exact lists. To show
 * that an earlier message had no effect, a test first waits for the trace of a later one on the
 * same stream.
 */
#include "common/LinkFixture.h"

#include "core/NxMsgCheck.h"

#include <QtTest>

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace {
// A manager that records what reaches it. It acts on its codes, its push key and its XML
// element, like the managers built on this base.
class RecordingMgr : public NxBaseMgr
{
public:
    // The name doubles as the type name, which is what a DELETE message is matched against. The
    // defaults switch routes off: an empty key takes no push by key, and element -1 takes no XML
    // body.
    RecordingMgr(const std::string &name, std::vector<int> codes, std::string key = std::string(), int element = -1)
        : m_name(name), m_key(std::move(key)), m_element(element)
    {
        setHandledCodes(codes);
        setTypeName(name);
    }

    void onResponse(int code, const std::string &body) override
    {
        // handlesCode() returns 0 for a match, so it must not be read as a bool. With codes {228,
        // 231}, code 228 gives 0 and is recorded.
        if (handlesCode(code) == 0)
            record("response " + std::to_string(code) + " " + body);
    }
    bool onPush(const std::string &key, const std::string &body) override
    {
        // Checked before the key, so while the flag is set this manager throws for any push
        // offered to it, not just for its own.
        if (throwOnPush)
            throw std::runtime_error("bad body");
        if (!m_key.empty() && key == m_key) {
            record("push " + key + " " + body);
            return true;
        }
        // The base version goes on to try the body through onXmlPush(), so a manager with a key
        // can still take a push by its XML element.
        return NxBaseMgr::onPush(key, body);
    }
    bool onXmlPush(const std::string &body) override
    {
        if (m_element >= 0 && NxMsgCheck::elementIndex(body) == m_element) {
            record("xml " + body);
            return true;
        }
        return false;
    }
    int onFailure(int code, const std::string &body) override
    {
        if (handlesCode(code) == 0)
            record("failure " + std::to_string(code) + " " + body);
        return 0;
    }
    void onRemoved(int id) override { record("removed " + std::to_string(id)); }

    // Returns a copy made under the lock, so a test can compare it while record() may be
    // appending.
    std::vector<std::string> log() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_log;
    }
    void record(const std::string &line)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_log.push_back(line);
    }

    // Atomic because a test clears it while the link is up and pushes may be under way.
    std::atomic<bool> throwOnPush{false};

private:
    std::string m_name;
    std::string m_key;
    int m_element;
    mutable std::mutex m_lock;
    std::vector<std::string> m_log;
};

using Log = std::vector<std::string>;
}

class tst_NxManageCenter : public QObject
{
    Q_OBJECT

private slots:
    void answersReachEveryManager();
    void pushGoesToFirstTaker();
    void setMessages();
    void deleteMessages();
    void terminalConflict();
    void badBodyKeepsLink();
    void bodyTextCannotAnswerRequest();
    void systemTimeOutOfRange_data();
    void systemTimeOutOfRange();
};

void tst_NxManageCenter::answersReachEveryManager()
{
    LinkFixture f;
    auto *mics = new RecordingMgr("D52", {228, 231});
    auto *terms = new RecordingMgr("01", {3});
    f.center->addManager(mics);
    f.center->addManager(terms);
    // A null manager is ignored: the count below stays at 2.
    f.center->addManager(nullptr);
    QCOMPARE(f.center->managers().size(), std::size_t(2));
    // Both managers have the same class, so the lookup by type gives the one added first.
    QCOMPARE(f.center->findManager<RecordingMgr>(), mics);
    f.sim.addHandler(std::make_shared<SimFunctionHandler>([](const SimRequest &r, SimReply &reply) {
        // Returning false leaves the request to other handlers. Without this check the login would
        // get the status 400 meant for "bad".
        if (r.packetType() != "ModTalkTerminal")
            return false;
        reply.status = r.body == "good" ? 200 : 400;
        reply.body = "answer";
        return true;
    }));
    QVERIFY(f.loginOnline());

    // The last argument is the code under which the managers receive the answer. Status 200 gives
    // result 0 and onResponse(); status 400 gives 1 and onFailure(), even though onFailure() here
    // returns 0.
    QCOMPARE(f.post("ModTalkTerminal", "good", 228), 0);
    QCOMPARE(f.post("ModTalkTerminal", "bad", 231), 1);
    QCOMPARE(mics->log(), (Log{"response 228 answer", "failure 231 answer"}));
    QVERIFY(terms->log().empty());
}

void tst_NxManageCenter::pushGoesToFirstTaker()
{
    LinkFixture f;
    // Both managers know the same key, so only the order of adding decides who takes the first
    // push. The second also takes element 37, which is LevelList.
    auto *first = new RecordingMgr("a", {}, "SqlConfig_dsk52");
    auto *second = new RecordingMgr("b", {}, "SqlConfig_dsk52", 37);
    f.center->addManager(first);
    f.center->addManager(second);
    QVERIFY(f.loginOnline());

    // The key is type and subtype joined by an underscore: SqlConfig and dsk52 give
    // "SqlConfig_dsk52".
    f.sim.push(SimText::push("SqlConfig", "dsk52", "one"));
    // A blank after the colon is part of the subtype: no manager knows " dsk52".
    f.sim.push("POST OVP/1.0\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: dsk52\r\nContent-Length:3\r\n\r\ntwo");
    // Unknown key: the default tries the body as XML.
    f.sim.push(SimText::push("Other", "", "<?xml version=\"1.0\"?><LevelList/>"));
    // The XML push was sent last, so once it is recorded the two before it have been handled and
    // both logs are final.
    QVERIFY(f.waitFor([&] { return !second->log().empty(); }));
    QCOMPARE(first->log(), Log{"push SqlConfig_dsk52 one"});
    QCOMPARE(second->log(), Log{"xml <?xml version=\"1.0\"?><LevelList/>"});
}

void tst_NxManageCenter::setMessages()
{
    LinkFixture f;
    auto *keyed = new RecordingMgr("a", {}, "PlayTask_add");
    // 2 is the index that NxMsgCheck::elementIndex() gives for CapList after an XML declaration.
    auto *xml = new RecordingMgr("b", {}, std::string(), 2);
    f.center->addManager(keyed);
    f.center->addManager(xml);
    QVERIFY(f.loginOnline());

    f.sim.push(SimText::set("PlayTask", "add", "<x/>"));
    // Without a type and subtype there is no key to match, so the body decides: CapList gives 2,
    // which the second manager takes.
    f.sim.push(SimText::set("", "", "<?xml?><CapList/>"));
    QVERIFY(f.waitFor([&] { return !xml->log().empty(); }));
    QCOMPARE(keyed->log(), Log{"push PlayTask_add <x/>"});
    QCOMPARE(xml->log(), Log{"xml <?xml?><CapList/>"});
}

void tst_NxManageCenter::deleteMessages()
{
    LinkFixture f;
    auto *terms = new RecordingMgr("01", {});
    auto *caps = new RecordingMgr("CAP", {});
    // Its empty type name must not act as a wildcard: deletes for "01" and "CAP" have to pass it
    // by.
    auto *unnamed = new RecordingMgr("", {});
    std::atomic<int> deleted{-1};
    terms->setDeleteCallback([&](int id) { deleted = id; });
    terms->setDeleteCallback(nullptr); // keeps the callback
    f.center->addManager(terms);
    f.center->addManager(caps);
    f.center->addManager(unnamed);
    QVERIFY(f.loginOnline());

    f.sim.push(SimText::remove("01", 17));
    f.sim.push(SimText::remove("CAP", 4));
    // The delete for "CAP" was sent second, so its trace shows that the one for "01" is done. That
    // one must both reach onRemoved() and run the callback, with the same id 17.
    QVERIFY(f.waitFor([&] { return !caps->log().empty(); }));
    QCOMPARE(terms->log(), Log{"removed 17"});
    QCOMPARE(deleted.load(), 17);
    QCOMPARE(caps->log(), Log{"removed 4"});
    QVERIFY(unnamed->log().empty());
}

void tst_NxManageCenter::terminalConflict()
{
    LinkFixture f;
    // This is the key the push has with an empty subtype, so the manager would record the push if
    // it were ever offered.
    auto *any = new RecordingMgr("a", {}, "TerminalConflict_");
    f.center->addManager(any);
    f.addScriptHandler();
    QVERIFY(f.loginOnline());
    // Without a callback the push is dropped, and never offered to the managers.
    f.sim.push(SimText::push("TerminalConflict", "", "first"));
    // The answer follows the push on the stream, so the push has been handled when it returns.
    QCOMPARE(f.post("Ok"), 0);
    std::mutex lock;
    std::vector<std::string> bodies;
    f.center->setConflictCallback([&](int zero, std::string *body) {
        std::lock_guard<std::mutex> guard(lock);
        bodies.push_back(std::to_string(zero) + ":" + *body);
    });
    f.sim.push(SimText::push("TerminalConflict", "", "[{\"Id\":\"3\"}]"));
    QVERIFY(f.waitFor([&] {
        std::lock_guard<std::mutex> guard(lock);
        return !bodies.empty();
    }));
    // Only the second push is listed: the one that came before the callback was set is not kept
    // for later delivery. The callback's number is 0.
    QCOMPARE(bodies, Log{"0:[{\"Id\":\"3\"}]"});
    QVERIFY(any->log().empty());
}

void tst_NxManageCenter::badBodyKeepsLink()
{
    LinkFixture f;
    auto *thrower = new RecordingMgr("a", {});
    thrower->throwOnPush = true;
    auto *later = new RecordingMgr("b", {}, "Good_");
    f.center->addManager(thrower);
    f.center->addManager(later);
    f.addScriptHandler();
    QVERIFY(f.loginOnline());
    f.sim.push(SimText::push("Bad", "", "{"));
    // An answer to this request shows that the link still works after the exception from the
    // manager.
    QCOMPARE(f.post("Ok"), 0);
    // The thrower was added first and is asked first. With the flag still set it would throw
    // again, and "Good_" would not reach the later manager.
    thrower->throwOnPush = false;
    f.sim.push(SimText::push("Good", "", "ok"));
    QVERIFY(f.waitFor([&] { return !later->log().empty(); }));
    QCOMPARE(f.center->state(), int(NxNetManage::StateOnline));
    QCOMPARE(f.lost.load(), 0);
}

void tst_NxManageCenter::bodyTextCannotAnswerRequest()
{
    // A push carrying an answer text in its body (a terminal name, say) must not complete the
    // pending request it names. A marker push follows it; once the marker is in, the spoof has
    // been handled and the request is timed out.
    LinkFixture f;
    auto *marker = new RecordingMgr("m", {}, "Marker_");
    f.center->addManager(marker);
    f.sim.addHandler(std::make_shared<SimFunctionHandler>([](const SimRequest &r, SimReply &reply) {
        if (r.packetType() != "Spoofed")
            return false;
        // Status 0 stands for no real answer, so the request can end only through the spoofed text
        // or by timing out.
        reply.status = 0;
        reply.pushBefore.push_back(
            SimText::push("Terminal", "", "OVP/1.0 200 OK\r\nCSeq: " + std::to_string(r.cseq()) + "\r\n\r\n"));
        reply.pushBefore.push_back(SimText::push("Marker", "", "in"));
        return true;
    }));
    QVERIFY(f.loginOnline());
    // post() returns only when the request has ended, so the clock has to be moved by a timer that
    // fires during that wait.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!marker->log().empty()) {
            poll.stop();
            f.clock.advanceSeconds(3);
        }
    });
    poll.start(10);
    // 3 is the result of a timeout. A 0 here would mean that the text in the push body was taken
    // as the answer.
    QCOMPARE(f.post("Spoofed"), 3);
    QCOMPARE(marker->log(), Log{"push Marker_ in"});
}

void tst_NxManageCenter::systemTimeOutOfRange_data()
{
    QTest::addColumn<QByteArray>("value"); // the raw JSON value of "SystemTime"
    QTest::addColumn<QByteArray>("taken"); // the text then held, "" when none
    QTest::newRow("64-bit maximum as text") << QByteArray("\"9223372036854775807\"") << QByteArray();
    QTest::newRow("64-bit maximum as integer") << QByteArray("9223372036854775807") << QByteArray();
    QTest::newRow("unsigned 64-bit maximum") << QByteArray("18446744073709551615") << QByteArray();
    QTest::newRow("beyond 64 bits") << QByteArray("\"99999999999999999999\"") << QByteArray();
    // One second above the upper limit of 253402300799, the last second of 9999, which a later row
    // accepts.
    QTest::newRow("year 10000") << QByteArray("\"253402300800\"") << QByteArray();
    QTest::newRow("year 10000, blanks and sign") << QByteArray("\" +253402300800 \"") << QByteArray();
    QTest::newRow("before 1970") << QByteArray("\"-1\"") << QByteArray();
    QTest::newRow("last second of 9999") << QByteArray("\"253402300799\"") << QByteArray("253402300799");
    QTest::newRow("1970") << QByteArray("0") << QByteArray("0");
    // Text that is not a number is outside the range check and is held as it came.
    QTest::newRow("no number") << QByteArray("\"12x\"") << QByteArray("12x");
}

// A server time outside the dates the clock shows is not taken, with a log line: the clock keeps
// showing the local time (no text) or the time taken before.
void tst_NxManageCenter::systemTimeOutOfRange()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, taken);
    LinkFixture f;
    std::mutex lock;
    std::string answer;
    f.sim.addHandler(std::make_shared<SimFunctionHandler>([&](const SimRequest &r, SimReply &reply) {
        if (r.packetType() != "GetSystemTime")
            return false;
        std::lock_guard<std::mutex> guard(lock);
        reply.body = answer;
        return true;
    }));
    f.addScriptHandler();
    QVERIFY(f.loginOnline());
    const auto answerWith = [&](const std::string &body) {
        {
            // The guard's block ends before the request is sent, because the handler locks the
            // same mutex to build the answer.
            std::lock_guard<std::mutex> guard(lock);
            answer = body;
        }
        QCOMPARE(f.center->getSystemTime(), 0);
        // The answer to this request follows the time's on the stream.
        QCOMPARE(f.post("Ok"), 0);
    };
    // The value goes in raw, so the quotes in a row decide whether the JSON holds a string or a
    // number.
    const std::string body = "{\"SystemTime\":" + value.toStdString() + "}";
    const QString text = QString::fromUtf8(value).remove('"');
    // The expectation has to be set before the request, and the test fails if the line does not
    // come. For "-1" in quotes the body has 19 bytes, so the pattern asks for "len = 19". The text
    // is escaped because a plus sign has a meaning in a pattern.
    if (taken.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^dropped system time of message OVP/1.0 200 OK.* \\[len = "
                                                + QString::number(body.size()) + "\\]: SystemTime \""
                                                + QRegularExpression::escape(text) + "\" is outside 0..253402300799$"));
    answerWith(body);
    QCOMPARE(QByteArray::fromStdString(f.center->systemTime()), taken);
    if (!taken.isEmpty())
        return;
    // Second part, for refused values only: a good time is taken first, and the refused one must
    // then leave it in place.
    answerWith("{\"SystemTime\":\"1700000000\"}");
    QCOMPARE(f.center->systemTime(), std::string("1700000000"));
    // An ignored message counts for one occurrence, so the second refusal needs its own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^dropped system time of message "));
    answerWith(body);
    QCOMPARE(f.center->systemTime(), std::string("1700000000"));
}

// The tests need an event loop for QTimer but no windows, hence the main function without a GUI.
QTEST_GUILESS_MAIN(tst_NxManageCenter)
#include "tst_NxManageCenter.moc"
