/*
 * Checks the protocol text on its own, with no link: telling message kinds apart, splitting
 * headers from body, reading ids, finding the XML element, and building requests and login
 * digests. Most tests come in pairs, where a _data method fills a table and its partner runs once
 * for each row. Expected texts are written out to the last byte, so a change of a blank or a line
 * end in a builder shows up here. Some tests parse several messages with one NxServerRequest, so
 * values left over from the message before would show as well.
 */
#include "core/NxCommandRequest.h"
#include "core/NxLoginNetHandle.h"
#include "core/NxMsgCheck.h"
#include "core/NxNetManage.h"
#include "core/NxServerRequest.h"
#include "core/NxUserInfo.h"

#include <QtTest>

// Lets std::string be used as a column type in the test tables. It has to stand at global scope,
// ahead of the first addColumn or QFETCH with that type.
Q_DECLARE_METATYPE(std::string)

class tst_NxMessageParsing : public QObject
{
    Q_OBJECT

private slots:
    void classify_data();
    void classify();
    void parseHeaders();
    void parseIgnoresBody();
    void deleteAndSetFields();
    void deleteIds_data();
    void deleteIds();
    void elementIndex_data();
    void elementIndex();
    void builders_data();
    void builders();
    void digestVectors_data();
    void digestVectors();
    void loginText();
    void userLimits();
};

void tst_NxMessageParsing::classify_data()
{
    QTest::addColumn<std::string>("message");
    // 0 is a good answer, 1 a failed one, 2 a POST, 3 a SET and 4 a DELETE; -1 is anything else,
    // the empty text included.
    QTest::addColumn<int>("kind");
    QTest::newRow("ok") << std::string("OVP/1.0 200 OK\r\nCSeq: 3\r\n\r\n") << 0;
    // The body is itself a complete failure line of 18 bytes. The result stays 0 because the first
    // line alone decides.
    QTest::newRow("ok with FAILED body") << std::string("OVP/1.0 200 OK\r\nContent-Length:18\r\n\r\nOVP/1.0 400 FAILED") << 0;
    QTest::newRow("failed") << std::string("OVP/1.0 400 FAILED\r\nCSeq: 3\r\n\r\n") << 1;
    QTest::newRow("push") << std::string("POST OVP/1.0\r\nPacket-Type:SqlConfig\r\n\r\n") << 2;
    QTest::newRow("set") << std::string("SET OVP/1.0\r\n\r\n<x/>") << 3;
    QTest::newRow("delete") << std::string("DELETE OVP/1.0\r\nPacket-Type:01\r\nId: 4\r\n\r\n") << 4;
    // Body or header text must never re-route a message.
    QTest::newRow("push whose body holds an answer line")
        << std::string("POST OVP/1.0\r\nContent-Length:16\r\n\r\nOVP/1.0 200 OK\r\n") << 2;
    QTest::newRow("delete with SET in a header") << std::string("DELETE OVP/1.0\r\nPacket-Type:RESET\r\n\r\n") << 4;
    // The verb is not a known one, and the word SET in a header must not make up for that.
    QTest::newRow("unknown") << std::string("HELLO OVP/1.0\r\nPacket-Type:SET\r\n\r\n") << -1;
    QTest::newRow("empty") << std::string() << -1;
}

void tst_NxMessageParsing::classify()
{
    QFETCH(std::string, message);
    QFETCH(int, kind);
    QCOMPARE(NxNetManage::classifyMessage(message), kind);
}

void tst_NxMessageParsing::parseHeaders()
{
    NxServerRequest r;
    // Id has two blanks and trailing letters: the blanks are skipped and reading stops at the
    // first non-digit, which gives 77.
    r.parse("POST OVP/1.0\r\nCSeq: 12\r\nData: x\r\nId:  77abc\r\nPacket-Type:SqlConfig\r\n"
            "Packet-Subtype: dsk52\r\nContent-Length: 5\r\n\r\nhello");
    QCOMPARE(r.cseq(), 12);
    QCOMPARE(r.id(), 77);
    QCOMPARE(r.contentLength(), 5);
    QCOMPARE(r.packetType(), std::string("SqlConfig"));
    // The blank after the colon stays part of a text value.
    QCOMPARE(r.packetSubtype(), std::string(" dsk52"));
    QCOMPARE(r.body(), std::string("hello"));

    // A CSeq is a whole number or none.
    r.parse("OVP/1.0 200 OK\r\nCSeq: x\r\n\r\n");
    // Unlike Id, which keeps its leading digits, CSeq is -1 when it is not a whole number. The
    // missing Id also gives -1, so the 77 of the message before is gone.
    QCOMPARE(r.cseq(), -1);
    QCOMPARE(r.id(), -1);
    QCOMPARE(r.body(), std::string());

    // The number does not fit an int. It becomes "none" and is not clamped, since a clamped value
    // could name some other request.
    r.parse("OVP/1.0 200 OK\r\nCSeq: 99999999999999\r\n\r\n");
    QCOMPARE(r.cseq(), -1);

    // The empty states differ: no CSeq is -1, while no content length is 0.
    r.clear();
    QCOMPARE(r.cseq(), -1);
    QCOMPARE(r.contentLength(), 0);
}

void tst_NxMessageParsing::parseIgnoresBody()
{
    NxServerRequest r;
    // The headers end at the first blank line, and what follows is body even where it looks like
    // headers. The body is 37 bytes although the header says 40: parse() hands out the text that
    // is there.
    r.parse("POST OVP/1.0\r\nPacket-Type:Terminal\r\nId: 3\r\nContent-Length:40\r\n\r\n"
            "Id: 9\r\nCSeq: 5\r\nPacket-Type:Evil\r\n\r\nx");
    QCOMPARE(r.id(), 3);
    // The only CSeq stands in the body, so the message has none.
    QCOMPARE(r.cseq(), -1);
    QCOMPARE(r.packetType(), std::string("Terminal"));
    QCOMPARE(r.body(), std::string("Id: 9\r\nCSeq: 5\r\nPacket-Type:Evil\r\n\r\nx"));
}

void tst_NxMessageParsing::deleteAndSetFields()
{
    NxServerRequest r;
    r.parse("DELETE OVP/1.0\r\nPacket-Type:01\r\nId: 42\r\n\r\n");
    // The type is kept as text, so the leading zero of "01" survives and can match a manager's
    // type name.
    QCOMPARE(r.deleteTypeName(), std::string("01"));
    QCOMPARE(r.id(), 42);

    r.parse("SET OVP/1.0\r\nPacket-Type:SqlConfig\r\nPacket-Subtype:dsk52\r\nContent-Length:7\r\n\r\n<a></a>");
    QCOMPARE(r.setKey(), std::string("SqlConfig_dsk52"));
    QCOMPARE(r.setBody(), std::string("<a></a>"));

    r.parse("SET OVP/1.0\r\nContent-Length:7\r\n\r\n<a></a>");
    // With neither type nor subtype the key is empty and not a lone underscore, so it cannot be
    // mistaken for a real key. The body is still available.
    QCOMPARE(r.setKey(), std::string());
    QCOMPARE(r.setBody(), std::string("<a></a>"));
}

void tst_NxMessageParsing::deleteIds_data()
{
    QTest::addColumn<std::string>("idLine");
    // Kept apart from the id because id() gives a number even for text it could not read properly.
    // Code that acts on a delete has to look at this flag first.
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("id");
    QTest::newRow("plain") << std::string("Id: 31") << true << 31;
    QTest::newRow("no blank") << std::string("Id:31") << true << 31;
    QTest::newRow("zero") << std::string("Id: 0") << true << 0;
    // The row for 2^31 gives this same id but is not readable, so the flag alone tells the two
    // apart.
    QTest::newRow("largest") << std::string("Id: 2147483647") << true << 2147483647;
    QTest::newRow("negative") << std::string("Id: -5") << true << -5;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant.
    QTest::newRow("smallest") << std::string("Id: -2147483648") << true << int(-2147483647 - 1);
    // Cut, clamped or made up: the parsed number is not the id the peer wrote.
    QTest::newRow("2^31") << std::string("Id: 2147483648") << false << 2147483647;
    QTest::newRow("2^32 + 1") << std::string("Id: 4294967297") << false << 2147483647;
    QTest::newRow("2^63") << std::string("Id: 9223372036854775808") << false << 2147483647;
    // The two ends differ: a number above the range gives the largest int, while one below it
    // gives 0.
    QTest::newRow("below int") << std::string("Id: -2147483649") << false << 0;
    QTest::newRow("trailing letters") << std::string("Id: 12x") << false << 12;
    QTest::newRow("letters") << std::string("Id: abc") << false << 0;
    QTest::newRow("empty") << std::string("Id: ") << false << 0;
    QTest::newRow("sign alone") << std::string("Id: -") << false << 0;
    // The decimal reading's sign and a whole number written as a real name the same id.
    QTest::newRow("plus sign") << std::string("Id: +7") << true << 7;
    QTest::newRow("as a real") << std::string("Id: 7.0") << true << 7;
    // The id is cut to 7 and marked unreadable, while 7.0 in the row above loses nothing and
    // counts.
    QTest::newRow("fraction") << std::string("Id: 7.5") << false << 7;
    QTest::newRow("no Id line") << std::string("Data: x") << false << -1;
}

void tst_NxMessageParsing::deleteIds()
{
    QFETCH(std::string, idLine);
    QFETCH(bool, readable);
    QFETCH(int, id);
    NxServerRequest r;
    r.parse("DELETE OVP/1.0\r\nPacket-Type:01\r\n" + idLine + "\r\n\r\n");
    QCOMPARE(r.idReadable(), readable);
    QCOMPARE(r.id(), id);
}

void tst_NxMessageParsing::elementIndex_data()
{
    QTest::addColumn<std::string>("body");
    QTest::addColumn<int>("index");
    // The index is the place of the element name in a fixed list. The rows here show 0 for the
    // first entry and 51 for the last, and 52 means no match.
    QTest::newRow("declaration + LevelList") << std::string("<?xml version=\"1.0\"?><LevelList/>") << 37;
    // The same element as above, but without a leading declaration the name is not looked up.
    QTest::newRow("LevelList alone") << std::string("<LevelList/>") << 52;
    QTest::newRow("empty") << std::string() << 52;
    // The line break after the declaration is skipped, and the name ends at the blank before the
    // attributes.
    QTest::newRow("declaration + CapList with attrs") << std::string("<?xml?>\n<CapList a=\"1\"><Cap/></CapList>") << 2;
    QTest::newRow("first and last") << std::string("<?xml?><BroadcastList>") << 0;
    QTest::newRow("last entry") << std::string("<?xml?><MicGroup>") << 51;
    QTest::newRow("case matters") << std::string("<?xml?><levellist/>") << 52;
    // The name has to match as a whole: sharing the first letters with LevelList is not enough.
    QTest::newRow("prefix only") << std::string("<?xml?><Level2/>") << 52;
    QTest::newRow("no name") << std::string("<?xml?>< >") << 52;
}

void tst_NxMessageParsing::elementIndex()
{
    QFETCH(std::string, body);
    QFETCH(int, index);
    QCOMPARE(NxMsgCheck::elementIndex(body), index);
}

void tst_NxMessageParsing::builders_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("expected");
    NxCommandRequest b;
    // The blanks are uneven on purpose of the format: none after "Packet-Type:", one after
    // "Packet-Subtype:". The parser keeps such a blank as part of the value. The query has 19
    // characters, hence the length.
    QTest::newRow("sql config query")
        << b.buildSqlConfigQuery(5, "dsk52", "select * from dsk52")
        << std::string("GET OVP/1.0\r\nCSeq: 5\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: dsk52\r\n"
                       "Content-Length:19\r\n\r\nselect * from dsk52");
    QTest::newRow("post empty body")
        << b.buildPost(8, "RemoveDevice", "")
        << std::string("POST OVP/1.0\r\nCSeq: 8\r\nPacket-Type:RemoveDevice\r\nContent-Length:0\r\n\r\n");
    // The final line feed belongs to the body and is counted: 10 characters of JSON and 1 more
    // give 11.
    QTest::newRow("post json body")
        << b.buildPostText(9, "Terminal", "{\"Id\":\"3\"}\n")
        << std::string("POST OVP/1.0\r\nCSeq: 9\r\nPacket-Type:Terminal\r\nContent-Length:11\r\n\r\n{\"Id\":\"3\"}\n");
    QTest::newRow("sql log query")
        << b.buildSqlLogQuery(2, "SqlLog", "q")
        << std::string("GET OVP/1.0\r\nCSeq: 2\r\nPacket-Type:SqlLog\r\nPacket-Subtype: SqlLog\r\nContent-Length:1\r\n\r\nq");
    // This form has neither a body nor a Content-Length line.
    QTest::newRow("data query")
        << b.buildDataQuery(3, "Mic", 17)
        << std::string("GET OVP/1.0\r\nCSeq: 3\r\nData: Mic\r\nId: 17\r\n\r\n");
    // The arguments after the CSeq are id, warning temperature, fan temperature and maximum
    // volume. Distinct numbers make a swap of two of them visible.
    QTest::newRow("play terminal config")
        << b.buildPlayTermConfig(4, 101, 70, 50, 90)
        << std::string("SET OVP/1.0\r\nCommand: PlayTermConfig\r\nCSeq: 4\r\nId: 101\r\nType: IP\r\n"
                       "WarnTempThreshold: 70\r\nFanTempThreshold: 50\r\nMaxVol: 90\r\n\r\n");
    QTest::newRow("login")
        << b.buildLogin(1, "TalkManagerLogin", "ab")
        << std::string("LOGIN OVP/1.0\r\nCSeq: 1\r\nPacket-Type:TalkManagerLogin\r\nContent-Length:2\r\n\r\nab");
    QTest::newRow("heartbeat") << NxLoginNetHandle::buildHeartbeat(12) << std::string("ONLINE OVP/1.0\r\nCSeq: 12\r\n\r\n");
    // Here CSeq has no blank after the colon, unlike in the other requests.
    QTest::newRow("system time")
        << NxCommandRequest::buildSystemTimeRequest(6)
        << std::string("GET OVP/1.0\r\nCSeq:6\r\nPacket-Type:GetSystemTime\r\nContent-Length:0\r\n\r\n");
}

void tst_NxMessageParsing::builders()
{
    QFETCH(std::string, text);
    QFETCH(std::string, expected);
    QCOMPARE(text, expected);
}

void tst_NxMessageParsing::digestVectors_data()
{
    // Expected values computed with an independent HMAC-SHA1 implementation.
    QTest::addColumn<std::string>("key");
    QTest::addColumn<std::string>("message");
    QTest::addColumn<std::string>("digest");
    QTest::newRow("rfc style") << std::string("key") << std::string("The quick brown fox jumps over the lazy dog")
                               << std::string("de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9");
    // The password is used twice, as the key of the digest and inside the message. The digest is
    // 40 lowercase hex digits.
    QTest::newRow("login") << std::string("secret") << std::string("Name$admin$PassWord$secret$Time$2024-01-02 03:04:05")
                           << std::string("644b3421a0afc56216b247876d0cc487aaac7891");
    QTest::newRow("empty password") << std::string() << std::string("Name$admin$PassWord$$Time$2024-01-02 03:04:05")
                                    << std::string("a6ccacfcb45aa2be781b935a451f3eb2cdfe3120");
}

void tst_NxMessageParsing::digestVectors()
{
    QFETCH(std::string, key);
    QFETCH(std::string, message);
    QFETCH(std::string, digest);
    QCOMPARE(NxLoginNetHandle::loginDigest(key, message), digest);
}

void tst_NxMessageParsing::loginText()
{
    NxUserInfo user;
    QCOMPARE(user.setLogin("admin", "secret"), 0);
    // The digest is the one from the "login" row above, so the request carries it in place of the
    // password. With the final line feed the body has 100 bytes, which is the length the header
    // must state.
    const std::string body =
        "{\"Name\":\"admin\",\"PassWord\":\"644b3421a0afc56216b247876d0cc487aaac7891\",\"Time\":\"2024-01-02 03:04:05\"}\n";
    const std::string expected = "LOGIN OVP/1.0\r\nCSeq: 7\r\nPacket-Type:TalkManagerLogin\r\nContent-Length:"
        + std::to_string(body.size()) + "\r\n\r\n" + body;
    QCOMPARE(NxLoginNetHandle::buildLoginRequest(7, user, "2024-01-02 03:04:05"), expected);
}

void tst_NxMessageParsing::userLimits()
{
    NxUserInfo user;
    // The longest values that are accepted: 19 characters for the name and 32 for the password.
    QCOMPARE(user.setLogin(std::string(19, 'n'), std::string(32, 'p')), 0);
    QCOMPARE(user.nameText(), std::string(19, 'n'));
    QCOMPARE(user.passwordText(), std::string(32, 'p'));
    // One character too many in either field refuses the whole call, even if the other field is
    // fine.
    QCOMPARE(user.setLogin(std::string(20, 'x'), "pw"), -1);
    QCOMPARE(user.setLogin("x", std::string(33, 'p')), -1);
    // A refused input leaves the record as it was.
    QCOMPARE(user.nameText(), std::string(19, 'n'));
}

// These tests need no event loop, so no application object is created.
QTEST_APPLESS_MAIN(tst_NxMessageParsing)
#include "tst_NxMessageParsing.moc"
