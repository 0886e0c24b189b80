/*
 * Checks how splitStream cuts a byte stream into whole messages, with no socket involved. It hands
 * what it finds to SplitProbe's onMessage, which appends to got, and the tests compare got with
 * the expected list. Streams go in as one chunk, cut in two at every position, or byte by byte,
 * because the messages must come out the same however the bytes arrive. The last test feeds
 * Content-Length values at the cap and beyond it.
 */
#include "core/NxNetManage.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::string)

namespace {
// The link's splitter without a connection: collects what it hands on.
class SplitProbe : public NxNetManage
{
public:
    std::vector<std::string> got;
    void run() override {}
    int onMessage(std::string message) override
    {
        got.push_back(message);
        // wholeChunks expects this -1 from splitStream too and still gets every message of the
        // chunk, so a -1 from here must not end the splitting.
        return -1;
    }
    int spareHook() override { return 0; }
    int sendLogin() override { return -1; }
};

const std::string kPush = "POST OVP/1.0\r\nPacket-Type:SqlConfig\r\nContent-Length: 5\r\n\r\nhello";
const std::string kBare = "OVP/1.0 200 OK\r\nCSeq: 4\r\n\r\n";
const std::string kEmptyBody = "OVP/1.0 200 OK\r\nCSeq: 5\r\nContent-Length:0\r\n\r\n";
}

class tst_NxSplitter : public QObject
{
    Q_OBJECT

private slots:
    void wholeChunks_data();
    void wholeChunks();
    void everySplitPoint_data();
    void everySplitPoint();
    void contentLengthCap_data();
    void contentLengthCap();
};

void tst_NxSplitter::wholeChunks_data()
{
    QTest::addColumn<std::string>("chunk");
    QTest::addColumn<std::vector<std::string>>("messages");
    QTest::newRow("two in one chunk") << kPush + kBare << std::vector<std::string>{kPush, kBare};
    QTest::newRow("no Content-Length, then more") << kBare + kEmptyBody + kPush
                                                  << std::vector<std::string>{kBare, kEmptyBody, kPush};
    // A body that looks like a header end is still body.
    const std::string tricky = "POST OVP/1.0\r\nContent-Length:8\r\n\r\n\r\n\r\nab\r\n";
    // The body is "\r\n\r\nab\r\n", 2 + 2 + 2 + 2 = 8 bytes. Looking for the next blank line
    // instead of counting would cut it short.
    QTest::newRow("body holding a blank line") << tricky + kBare << std::vector<std::string>{tricky, kBare};
}

void tst_NxSplitter::wholeChunks()
{
    QFETCH(std::string, chunk);
    QFETCH(std::vector<std::string>, messages);
    SplitProbe probe;
    QCOMPARE(probe.splitStream(chunk), -1);
    QCOMPARE(probe.got, messages);
}

void tst_NxSplitter::everySplitPoint_data()
{
    QTest::addColumn<std::string>("stream");
    QTest::addColumn<std::vector<std::string>>("messages");
    QTest::newRow("push with body") << kPush << std::vector<std::string>{kPush};
    QTest::newRow("bare answer then push") << kBare + kPush << std::vector<std::string>{kBare, kPush};
}

void tst_NxSplitter::everySplitPoint()
{
    QFETCH(std::string, stream);
    QFETCH(std::vector<std::string>, messages);
    // Cut 0 and cut stream.size() make one of the two chunks empty, which must neither hand on nor
    // lose anything.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SplitProbe probe;
        probe.splitStream(stream.substr(0, cut));
        probe.splitStream(stream.substr(cut));
        QVERIFY2(probe.got == messages, qPrintable(QString("split at %1").arg(cut)));
    }
    // One byte at a time: each message is handed on exactly when its last byte arrives.
    SplitProbe probe;
    std::size_t handed = 0;
    std::size_t end = 0;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        probe.splitStream(stream.substr(i, 1));
        // end is where the messages handed on so far stop. With kBare (27 bytes) and then kPush
        // (63), handed becomes 1 at i = 26 and 2 at i = 89.
        if (handed < messages.size() && i + 1 == end + messages[handed].size()) {
            end += messages[handed].size();
            ++handed;
        }
        QCOMPARE(probe.got.size(), handed);
    }
    QCOMPARE(probe.got, messages);
}

void tst_NxSplitter::contentLengthCap_data()
{
    QTest::addColumn<std::string>("length");
    QTest::addColumn<int>("result");
    QTest::newRow("at the cap waits for the body") << std::string("67108864") << 0;
    QTest::newRow("one above the cap") << std::string("67108865") << -2;
    QTest::newRow("beyond any integer") << std::string("99999999999999999999999") << -2;
    // With a length of 0 the message is complete at its blank line and handed on at once, hence -1
    // and not the 0 of a message still waiting for its body.
    QTest::newRow("not a number reads 0") << std::string("abc") << -1;
}

void tst_NxSplitter::contentLengthCap()
{
    QFETCH(std::string, length);
    QFETCH(int, result);
    SplitProbe probe;
    QCOMPARE(probe.splitStream("POST OVP/1.0\r\nContent-Length:" + length + "\r\n\r\nxy"), result);
    QCOMPARE(probe.stopRequested(), result == -2);
    if (result == -2) {
        // Nothing of the bad message is kept; later bytes start afresh.
        QVERIFY(probe.got.empty());
    }
}

QTEST_APPLESS_MAIN(tst_NxSplitter)
#include "tst_NxSplitter.moc"
