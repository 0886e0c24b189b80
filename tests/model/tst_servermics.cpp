/*
 * Checks the microphone code at three levels: request texts and reply readers on local NxMicManage
 * objects, the NxMicListMgr singleton fed by hand, and whole requests to a simulated server over
 * loopback. Replies and pushes become records under a numeric code, the cache files them, and
 * signals tell of changes. One fixture and one cache serve the whole run, and Qt runs the slots in
 * declaration order, so later tests start from what earlier ones left. The tests of changes and
 * removals look up microphones that listEndToEnd loaded.
 */
#include "../common/SimInstallFixture.h"

#include "core/NxRequestCodes.h"
#include "model/devices/NxListCache.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxMicManage.h"
#include "sim/SimMessage.h"

#include "common/SignalLog.h"
#include <QSignalSpy>
#include <QtTest>

#include <vector>

// Server microphones: request texts and readers of the manager, the cache's order and books, and
// every request against the simulated installation over loopback.
class TestServerMics : public QObject
{
    Q_OBJECT
private slots:
    // Qt calls this once before the tests, and init() and cleanup() around each test function and
    // each row of its data table.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row and reads the columns with QFETCH.
    void requestTexts_data();
    void requestTexts();
    void micRows();
    void candidateNames_data();
    void candidateNames();
    void bookRows_data();
    void bookRows();
    void pushesAndDeletes();
    // Fills the cache by hand and leaves it empty, so it has to come before listEndToEnd, whose
    // list the later tests use.
    void cacheOrder();
    // Has to run before any test that makes a request through the cache, because it checks the
    // state in which changes are still turned down locally.
    void nothingSentBeforeFirstRequest();

    void listEndToEnd();
    void subListsEndToEnd();
    void staleBooksNeverShown_data();
    void staleBooksNeverShown();
    void bookCommits_data();
    void bookCommits();
    void modMicEndToEnd();
    void removalAndNotices();
    void pauses();

private:
    // Shared by all tests. Names, books and removals changed in the installation stay changed for
    // the tests that follow, unless a test puts its tables back as bookCommits does.
    SimInstallFixture fx;
};

namespace {

// QByteArray gives QCOMPARE a printable form, so a mismatch shows both texts.
QByteArray qb(const std::string &s) { return QByteArray::fromStdString(s); }

// Builds the expected text of a change request. Spacing counts, since the result is compared byte
// for byte: there is a blank after "CSeq:" but none after "Packet-Type:". The length covers the
// body including its closing line feed.
std::string post(int cseq, const std::string &type, const std::string &body)
{
    return "POST OVP/1.0\r\nCSeq: " + std::to_string(cseq) + "\r\nPacket-Type:" + type + "\r\nContent-Length:" +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Expected text of a list request, where the body is the SQL statement itself, without a line
// feed. The subtype header has a blank after its colon, unlike the type header above it.
std::string sqlConfig(int cseq, const std::string &subtype, const std::string &sql)
{
    return "GET OVP/1.0\r\nCSeq: " + std::to_string(cseq) + "\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: " + subtype +
           "\r\nContent-Length:" + std::to_string(sql.size()) + "\r\n\r\n" + sql;
}

// Reduces a list to its ids in list order, so one comparison checks content, order and duplicates
// together.
std::vector<int> ids(const QList<NxMic> &list)
{
    std::vector<int> out;
    for (const NxMic &m : list)
        out.push_back(m.terminalId);
    return out;
}

std::vector<int> itemIds(const QList<NxBookItem> &list)
{
    std::vector<int> out;
    for (const NxBookItem &b : list)
        out.push_back(b.itemId);
    return out;
}

// The cache hands out a pointer to its own list, which may be read only between lock and unlock.
// The copy is therefore made before unlocking, and the checks then work on the copy without
// holding the lock.
QList<NxMic> micList()
{
    QList<NxMic> *list = NxMicListMgr::instance()->lockMicList();
    QList<NxMic> copy = *list;
    NxMicListMgr::instance()->unlock();
    return copy;
}

// Kept outside the class because the sleeper is a plain function with no object to write to. A
// test that uses it has to empty it first.
std::vector<int> pauseLog;
void recordPause(int ms) { pauseLog.push_back(ms); }

} // namespace

// When this check fails, Qt skips the test functions, so none of them runs without a logged-in
// console.
void TestServerMics::initTestCase()
{
    QVERIFY2(fx.start(), "the console did not log in to the simulated installation");
}

// A failed check must not leave the server's notices held for the next test.
void TestServerMics::cleanup()
{
    fx.sim.setHoldBroadcasts(false);
}

// A check that fails in the middle of a test leaves the function at once, skipping its own
// tidying. Clearing the faults and the sleeper here keeps a refused or muted request from spoiling
// the next row.
void TestServerMics::init()
{
    fx.clearFaults();
    NxRetry::setSleeper(nullptr);
}

// The text column depends on "which": for 2 it is the pttMode number, for 3 the item list to
// commit, and for 0 and 1 it is unused. An empty expected text means that the builder must refuse
// the code.
void TestServerMics::requestTexts_data()
{
    QTest::addColumn<int>("which"); // 0 list/sub-list, 1 detail, 2 settings, 3 book commit
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("262") << 0 << 262 << QByteArray()
        << qb(sqlConfig(5, "MicList", "select terminalId,type,status,work,name,ip,capVol,callVol,bellVol,broVol,pttMode from dsk61"));
    QTest::newRow("263") << 1 << 263 << QByteArray() << QByteArray("GET OVP/1.0\r\nCSeq: 5\r\nData: Mic\r\nId: 1601\r\n\r\n");
    QTest::newRow("266") << 0 << 266 << QByteArray()
        << qb(sqlConfig(5, "MicCallList", "select * from d61call where terminalId = 1601"));
    QTest::newRow("267") << 0 << 267 << QByteArray()
        << qb(sqlConfig(5, "AllCallMicList",
                        "select terminalId,name,type from dsk52 union select terminalId,name,type from dsk54 union select "
                        "terminalId,name,type from dsk61 union select terminalId,name,type from d62 order by terminalId"));
    QTest::newRow("269") << 0 << 269 << QByteArray()
        << qb(sqlConfig(5, "AllPlayTerminalList",
                        "select terminalId,name,type,exten from dsk52 union select terminalId,name,type,exten from dsk54 "
                        "union select terminalId,name,type,exten from ipamp order by terminalId"));
    QTest::newRow("270") << 0 << 270 << QByteArray()
        << qb(sqlConfig(5, "FixTransferList", "select * from d61transfercall where terminalId = 1601"));
    QTest::newRow("272") << 0 << 272 << QByteArray()
        << qb(sqlConfig(5, "FixMonitorList", "select * from d61monitor where terminalId = 1601"));
    QTest::newRow("274") << 0 << 274 << QByteArray()
        << qb(sqlConfig(5, "FixSsTaskList", "select * from d61soundsource where terminalId = 1601"));
    QTest::newRow("276") << 0 << 276 << QByteArray()
        << qb(sqlConfig(5, "FixRegionList", "select * from d61broadcast where terminalId = 1601"));
    // 271 commits the transfer book, while 270 reads it. The sub-list builder has to answer a
    // commit code with an empty text rather than with some statement.
    QTest::newRow("271 is no sub-list") << 0 << 271 << QByteArray() << QByteArray();
    QTest::newRow("264 with ptt") << 2 << 264 << QByteArray("0")
        << qb(post(5, "ModTalkTerminal", "{\"BellVol\":\"70\",\"BroVol\":\"75\",\"CallVol\":\"80\",\"CapVol\":\"0\","
                                         "\"Id\":\"1601\",\"Name\":\"Desk\",\"PttMode\":\"0\"}\n"));
    // A pttMode of -1 means that the microphone has no such setting, so the key is left out
    // altogether. A value of 0 is a real setting and is sent, as the row before shows.
    QTest::newRow("264 without ptt") << 2 << 264 << QByteArray("-1")
        << qb(post(5, "ModTalkTerminal", "{\"BellVol\":\"70\",\"BroVol\":\"75\",\"CallVol\":\"80\",\"CapVol\":\"0\","
                                         "\"Id\":\"1601\",\"Name\":\"Desk\"}\n"));
    // In each commit the keys stand in alphabetical order, so the item list comes before "Id" here
    // but after it for the monitor, sound source and region books.
    QTest::newRow("268") << 3 << 268 << QByteArray("1602 1603")
        << qb(post(5, "D61CallBook", "{\"Action\":\"Mod\",\"Contacts\":\"1602 1603\",\"Id\":\"1601\"}\n"));
    QTest::newRow("271") << 3 << 271 << QByteArray("1605")
        << qb(post(5, "D61CallTransfer", "{\"Action\":\"Mod\",\"CallTransfer\":\"1605\",\"Id\":\"1601\"}\n"));
    QTest::newRow("273") << 3 << 273 << QByteArray("6:1001 6:1002")
        << qb(post(5, "D61MonitorBook", "{\"Action\":\"Mod\",\"Id\":\"1601\",\"Monitor\":\"6:1001 6:1002\"}\n"));
    QTest::newRow("275") << 3 << 275 << QByteArray("3 1")
        << qb(post(5, "D61SoundSource", "{\"Action\":\"Mod\",\"Id\":\"1601\",\"SoundSource\":\"3 1\"}\n"));
    // An empty item list is still a valid commit: the key is sent with an empty value, which is
    // how a book gets emptied.
    QTest::newRow("277") << 3 << 277 << QByteArray("")
        << qb(post(5, "D61BroadBook", "{\"Action\":\"Mod\",\"Id\":\"1601\",\"RegionId\":\"\"}\n"));
    QTest::newRow("272 is no commit") << 3 << 272 << QByteArray("1") << QByteArray();
}

void TestServerMics::requestTexts()
{
    QFETCH(int, which);
    QFETCH(int, code);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    NxMicManage m;
    std::string got;
    // Code 262 has its own builder, as it asks for the whole list and needs no microphone id. The
    // other codes of this group go through the sub-list builder, even 267 and 269, whose
    // statements do not contain the id.
    if (which == 0) {
        got = code == 262 ? m.buildMicListRequest(5) : m.buildMicSubListRequest(5, 1601, code);
    } else if (which == 1) {
        got = m.buildMicRequest(5, 1601);
    } else if (which == 2) {
        // callVol and capVol are left alone on purpose: the expected "80" and "0" are the defaults
        // of a new NxMic.
        NxMic mic;
        mic.terminalId = 1601;
        mic.name = "Desk";
        mic.bellVol = 70;
        mic.broVol = 75;
        mic.pttMode = text.toInt();
        got = m.buildMicSetCommit(5, mic);
    } else {
        NxRequestParam p;
        p.code = code;
        p.id = 1601;
        p.text = text.toStdString();
        got = m.buildMicBookCommit(5, p);
    }
    QCOMPARE(qb(got), expected);
}

// Feeds the list reader rows out of order, with a duplicate id, missing keys and an element that
// is no object. The ids 3, 9, 12, 5, 9 come out as 12, 9, 9, 5, 3, highest first, and the bare 5
// is dropped without failing the reply.
void TestServerMics::micRows()
{
    std::vector<NxMic> list;
    QVERIFY(NxMicManage::parseMicList(
        "[{\"terminalId\":\"3\",\"name\":\"A\",\"pttMode\":\"0\",\"capVol\":\"20\",\"status\":\"1\",\"ip\":\"i\"},"
        "{\"terminalId\":\"9\",\"name\":\"B\"},{\"terminalId\":\"0012\",\"name\":\"\"},5,"
        "{\"terminalId\":\"5\",\"name\":\"C\",\"work\":\"busy\",\"type\":\"Dsk61\",\"ver\":\"2\"},"
        "{\"terminalId\":\"9\",\"name\":\"B2\"}]",
        list));
    std::vector<int> order;
    for (const NxMic &m : list)
        order.push_back(m.terminalId);
    QCOMPARE(order, (std::vector<int>{12, 9, 9, 5, 3}));
    // An empty name is replaced by "D61_" and the id as it was written: the number reads as 12,
    // but the name keeps the zeros of "0012".
    QCOMPARE(qb(list[0].name), QByteArray("D61_0012"));
    QCOMPARE(qb(list[1].name), QByteArray("B")); // stable: equal ids keep the reply order
    // A missing pttMode reads -1, not 0 like the volumes, because 0 is a setting of its own. Row 4
    // does carry "0" and must keep it.
    QCOMPARE(list[1].pttMode, -1);
    QCOMPARE(list[4].pttMode, 0);
    QCOMPARE(list[4].capVol, 20);
    QCOMPARE(list[4].status, 1);
    QCOMPARE(list[1].bellVol, 0); // a missing key reads 0
    QCOMPARE(qb(list[3].work + list[3].type + list[3].ver), QByteArray("busyDsk612"));
    // A reply that is not an array, or not JSON at all, returns false and adds nothing to the
    // output list.
    std::vector<NxMic> none;
    QVERIFY(!NxMicManage::parseMicList("{\"terminalId\":\"1\"}", none));
    QVERIFY(!NxMicManage::parseMicList("not json", none));
    QVERIFY(none.empty());
}

// Covers the name given to a candidate that has none: the extension, an underscore and the id, or
// the type in place of the extension when that is "--" or missing. A name that is present wins
// over both.
void TestServerMics::candidateNames_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("no extension") << QByteArray("{\"terminalId\":\"7\",\"type\":\"IP\",\"exten\":\"--\",\"name\":\"\"}")
                                  << QByteArray("IP_7");
    QTest::newRow("extension") << QByteArray("{\"terminalId\":\"7\",\"type\":\"IP\",\"exten\":\"A12\",\"name\":\"\"}")
                               << QByteArray("A12_7");
    QTest::newRow("no extension key") << QByteArray("{\"terminalId\":\"8\",\"type\":\"DSK52\",\"name\":\"\"}")
                                      << QByteArray("DSK52_8");
    QTest::newRow("named") << QByteArray("{\"terminalId\":\"7\",\"type\":\"IP\",\"exten\":\"A12\",\"name\":\"Hall\"}")
                           << QByteArray("Hall");
}

// Candidates are read differently from the microphone list: bellVol stays at its default 80 here,
// while parseMicList turns a missing volume into 0.
void TestServerMics::candidateNames()
{
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, name);
    std::vector<NxMic> list;
    QVERIFY(NxMicManage::parseCandidates("[" + row.toStdString() + "]", list));
    QCOMPARE(int(list.size()), 1);
    QCOMPARE(qb(list[0].name), name);
    QCOMPARE(list[0].bellVol, 80); // every other field keeps its default
}

// Each book has its own key names for item and type, and the reader has to pick them by code.
// Sound sources and regions have no type: the "9" given for 274 must be ignored and read back as
// 0.
void TestServerMics::bookRows_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("type");
    QTest::newRow("266") << 266 << QByteArray("\"contactId\":\"1602\",\"contactType\":\"3\"") << 1602 << 3;
    QTest::newRow("270") << 270 << QByteArray("\"transferId\":\"1605\",\"transferType\":\"3\"") << 1605 << 3;
    QTest::newRow("272") << 272 << QByteArray("\"monitorId\":\"1001\",\"monitorType\":\"6\"") << 1001 << 6;
    QTest::newRow("274") << 274 << QByteArray("\"sourceId\":\"4\",\"sourceType\":\"9\"") << 4 << 0;
    QTest::newRow("276") << 276 << QByteArray("\"regionId\":\"2\"") << 2 << 0;
}

// Sends four replies for one code and expects two callbacks. The array with rows and the empty
// array are delivered; the single object and the unreadable text are not. Delivering the empty
// array matters, since that is how a microphone without a book is told from a failed answer.
void TestServerMics::bookRows()
{
    QFETCH(int, code);
    QFETCH(QByteArray, row);
    QFETCH(int, item);
    QFETCH(int, type);
    NxMicManage m;
    std::vector<std::vector<NxBookItem>> got;
    // The record arrives as an untyped pointer whose real type depends on the code, so the code is
    // checked before the cast. The rows are copied out for the checks that follow.
    m.setCallback([&got, code](unsigned c, void *rows) {
        if (int(c) == code)
            got.push_back(*static_cast<std::vector<NxBookItem> *>(rows));
        return 0;
    });
    // The last row names no item and no owner: it is left out.
    m.onResponse(code, "[{\"terminalId\":\"1601\",\"orderId\":\"2\"," + row.toStdString() +
                           "},{\"terminalId\":\"1601\",\"orderId\":\"1\"," + row.toStdString() + "},{\"orderId\":\"5\"}]");
    m.onResponse(code, "[]");
    m.onResponse(code, "{\"terminalId\":\"1601\"}");
    m.onResponse(code, "oops");
    QCOMPARE(int(got.size()), 2);
    QCOMPARE(int(got[0].size()), 2);
    QCOMPARE(got[0][0].terminalId, 1601);
    QCOMPARE(got[0][0].itemId, item);
    QCOMPARE(got[0][0].orderId, 2);
    QCOMPARE(got[0][0].itemType, type);
    QCOMPARE(got[0][1].orderId, 1); // reply order, not sorted by order number
    QVERIFY(got[1].empty());
}

// Checks which notices reach the callback and in what form. The return value of a push tells
// whether its topic belongs to the microphones, not whether its rows could be read: "not json"
// under the dsk61 topic returns true yet delivers nothing.
void TestServerMics::pushesAndDeletes()
{
    NxMicManage m;
    std::vector<std::pair<unsigned, int>> got;
    // The cast has to match the code: 263 carries one NxMic, 265 an int id, and the others seen
    // here a vector of NxMic. A wrong pairing would read memory as the wrong type.
    m.setCallback([&got](unsigned code, void *record) {
        if (code == 263)
            got.emplace_back(code, static_cast<NxMic *>(record)->terminalId);
        else if (code == 265)
            got.emplace_back(code, *static_cast<int *>(record));
        else
            got.emplace_back(code, int(static_cast<std::vector<NxMic> *>(record)->size()));
        return 0;
    });
    QVERIFY(m.onPush("SqlConfig_dsk61", "[{\"terminalId\":\"4\"},{\"terminalId\":\"8\"}]"));
    QVERIFY(m.onPush("SqlConfig_dsk61", "not json"));
    QVERIFY(!m.onPush("SqlConfig_dsk52", "[{\"terminalId\":\"4\"}]"));
    QVERIFY(m.onXmlPush("<?xml version=\"1.0\"?><MicList/>"));
    QVERIFY(!m.onXmlPush("<?xml version=\"1.0\"?><Scheme/>"));
    m.onDelete("MIC", 57);
    // The device kind is compared with its case, so "mic" is ignored and 58 is absent from the
    // expected calls.
    m.onDelete("mic", 58);
    m.onResponse(262, "[]");
    m.onResponse(264, "[{\"terminalId\":\"4\"}]"); // a settings answer is not read
    m.onResponse(277, "[]");                      // outside the handled codes
    // The rows of one push go together (their count here).
    const std::vector<std::pair<unsigned, int>> expected = {{unsigned(NxCode::PushedRows), 2}, {265, 57}, {262, 0}};
    QCOMPARE(got, expected);
}

// Calls the result handler directly to fix the order of the cached list: a full list is sorted by
// id, highest first, while a pushed record goes to the end whether it is new or already known.
void TestServerMics::cacheOrder()
{
    NxMicListMgr *cache = NxMicListMgr::instance();
    SignalLog list(cache, &NxMicListMgr::gotMicList);
    SignalLog changed(cache, &NxMicListMgr::micChanged);
    SignalLog deleted(cache, &NxMicListMgr::micDeleted);
    std::vector<NxMic> rows(3);
    rows[0].terminalId = 3;
    rows[1].terminalId = 9;
    rows[2].terminalId = 5;
    NxMicListMgr::onMicResult(262, &rows);
    QCOMPARE(ids(micList()), (std::vector<int>{9, 5, 3}));
    NxMic pushed;
    pushed.terminalId = 5;
    pushed.name = "moved";
    // Id 5 is already cached, so its old entry goes and the new one is appended: 9, 5, 3 becomes
    // 9, 3, 5. The unknown id 4 below simply joins the end.
    NxMicListMgr::onMicResult(263, &pushed);
    QCOMPARE(ids(micList()), (std::vector<int>{9, 3, 5}));
    pushed.terminalId = 4;
    NxMicListMgr::onMicResult(263, &pushed);
    QCOMPARE(ids(micList()), (std::vector<int>{9, 3, 5, 4}));
    int gone = 9;
    // The same removal is given twice; the second finds nothing and must stay silent, which is why
    // one micDeleted is expected below.
    NxMicListMgr::onMicResult(265, &gone);
    NxMicListMgr::onMicResult(265, &gone);
    QCOMPARE(ids(micList()), (std::vector<int>{3, 5, 4}));
    // A null result announces nothing, whereas an empty list is a real answer that clears the
    // cache. Hence two gotMicList signals for the three results with code 262.
    NxMicListMgr::onMicResult(262, nullptr);
    std::vector<NxMic> empty;
    NxMicListMgr::onMicResult(262, &empty);
    QVERIFY(micList().isEmpty());
    QCOMPARE(list.count(), 2);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), 9);
    NxMic out;
    QVERIFY(!cache->getMic(9, out));
    QVERIFY(!cache->findMic(9));
}

// Until the cache has made a first request, each change has to return -1 and put nothing on the
// wire. The received log is cleared first so that the login traffic does not count.
void TestServerMics::nothingSentBeforeFirstRequest()
{
    NxMicListMgr *cache = NxMicListMgr::instance();
    fx.sim.clearReceived();
    NxMic mic;
    mic.terminalId = 1601;
    NxRequestParam p;
    p.code = 273;
    p.id = 1601;
    QCOMPARE(cache->modMic(mic), -1);
    QCOMPARE(cache->modMicBook(p), -1);
    QCOMPARE(cache->delMic(mic), -1);
    QCOMPARE(int(fx.sim.received().size()), 0);
}

void TestServerMics::listEndToEnd()
{
    NxMicListMgr *cache = NxMicListMgr::instance();
    SignalLog list(cache, &NxMicListMgr::gotMicList);
    QCOMPARE(cache->requestMicList(), 0);
    // The return value 0 does not promise that the list is in the cache yet, so the test runs the
    // event loop until the signal has come before it reads the list.
    QTRY_COMPARE(list.count(), 1);
    QCOMPARE(ids(micList()), (std::vector<int>{1611, 1610, 1609, 1608, 1607, 1606, 1605, 1604, 1603, 1602, 1601}));
    NxMic mic;
    QVERIFY(cache->getMic(1603, mic));
    QCOMPARE(qb(mic.name), QByteArray("D61_1603"));
    QCOMPARE(mic.pttMode, -1);
    QVERIFY(cache->getMic(1604, mic));
    QCOMPARE(mic.pttMode, 2);
    QCOMPARE(mic.capVol, 60);
    // findMic returns a separate object that the caller has to delete, so it is put into a scoped
    // pointer.
    QScopedPointer<NxMic> copy(cache->findMic(1601));
    QVERIFY(copy);
    QCOMPARE(qb(copy->name), QByteArray("Front desk"));
}

// Each request returns after its book is filled, so the getter can be read at once without waiting
// for a signal. The getters take no id: there is one book per kind, holding the rows of the
// microphone asked for last.
void TestServerMics::subListsEndToEnd()
{
    NxMicListMgr *cache = NxMicListMgr::instance();
    NxRequestParam p;
    p.id = 1601;
    p.code = 272;
    QCOMPARE(cache->requestMicSubList(p), 0);
    QCOMPARE(itemIds(cache->getMonitorBook()), (std::vector<int>{1001, 1002}));
    QCOMPARE(cache->getMonitorBook().at(0).itemType, 6);
    p.code = 274;
    QCOMPARE(cache->requestMicSubList(p), 0);
    // The sources come back as 2, 1, so the book follows the stored order and is not sorted by id.
    QCOMPARE(itemIds(cache->getSoundSourceBook()), (std::vector<int>{2, 1}));
    p.code = 276;
    QCOMPARE(cache->requestMicSubList(p), 0);
    QCOMPARE(itemIds(cache->getBroadBook()), (std::vector<int>{1, 2}));
    p.code = 266;
    QCOMPARE(cache->requestMicSubList(p), 0);
    QCOMPARE(itemIds(cache->getCallBook()), (std::vector<int>{1602, 1603, 1604}));
    p.code = 270;
    QCOMPARE(cache->requestMicSubList(p), 0);
    QCOMPARE(itemIds(cache->getTransferBook()), (std::vector<int>{1605}));
    // A microphone without a book gets an empty one; the other books keep theirs.
    p.id = 1605;
    p.code = 276;
    QCOMPARE(cache->requestMicSubList(p), 0);
    QVERIFY(cache->getBroadBook().isEmpty());
    QCOMPARE(cache->getMonitorBook().size(), 2);

    p.code = 267;
    QCOMPARE(cache->requestMicSubList(p), 0);
    // Unlike the microphone list, the two candidate lists are in ascending order. Each microphone
    // must occur exactly once, although the statement joins several tables.
    const std::vector<int> callable = ids(cache->getAllCallMicList());
    for (int id : {1601, 1602, 1603, 1604, 1605, 1606, 1607, 1608, 1609, 1610, 1611})
        QCOMPARE(std::count(callable.begin(), callable.end(), id), 1L);
    QVERIFY(std::is_sorted(callable.begin(), callable.end()));
    p.code = 269;
    QCOMPARE(cache->requestMicSubList(p), 0);
    // This list has its own lock pair, and as in micList() the copy is taken before the unlock.
    QList<NxMic> *play = cache->lockAllPlayTermList();
    const QList<NxMic> players = *play;
    cache->unlockAllPlayTermList();
    QVERIFY(!players.isEmpty());
    const std::vector<int> playerIds = ids(players);
    QVERIFY(std::is_sorted(playerIds.begin(), playerIds.end()));
    for (const NxMic &m : players)
        QVERIFY(!m.name.empty());
}

// The three failures must stay distinguishable by the returned number: 1 for a refusal, -1 for an
// answer that cannot be read and 3 when no answer comes.
void TestServerMics::staleBooksNeverShown_data()
{
    QTest::addColumn<int>("fault"); // 0 refused, 1 unreadable answer, 2 no answer
    QTest::addColumn<int>("result");
    QTest::newRow("refused") << 0 << 1;
    QTest::newRow("unreadable") << 1 << -1;
    QTest::newRow("no answer") << 2 << 3;
}

// Loads the two monitor rows of 1601, then makes the same request fail for 1602. The book has to
// be empty afterwards, not still hold the two old rows.
void TestServerMics::staleBooksNeverShown()
{
    QFETCH(int, fault);
    QFETCH(int, result);
    NxMicListMgr *cache = NxMicListMgr::instance();
    NxRequestParam p;
    p.id = 1601;
    p.code = 272;
    QCOMPARE(cache->requestMicSubList(p), 0);
    QCOMPARE(cache->getMonitorBook().size(), 2);
    if (fault == 0)
        fx.refuse("FixMonitorList");
    else if (fault == 1)
        fx.answerPlain("FixMonitorList", "<rows/>\n");
    else
        fx.mute("FixMonitorList");
    // The dialog of microphone 1602 must not see (and commit) the rows of 1601.
    p.id = 1602;
    QCOMPARE(cache->requestMicSubList(p), result);
    QVERIFY(cache->getMonitorBook().isEmpty());
    fx.clearFaults();
    // With the fault gone the same request gives 1602 its own row, 1003, so a failure does not
    // block later requests.
    QCOMPARE(cache->requestMicSubList(p), 0);
    QCOMPARE(itemIds(cache->getMonitorBook()), (std::vector<int>{1003}));
}

// Rows with result 1 expect the demo content back, such as 1003 for the monitors of 1602, which
// shows that a refused commit leaves the stored book whole.
void TestServerMics::bookCommits_data()
{
    QTest::addColumn<int>("commit");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("items"); // items read back, blank-separated
    // The items are given against their numeric order and must be read back as 1002 1001, since
    // the order chosen by the user counts. The "6:" before an id is the item type and does not
    // show in the ids.
    QTest::newRow("monitor typed") << 273 << 1602 << QByteArray("6:1002 6:1001") << 0 << QByteArray("1002 1001");
    // The settings dialog's form: type text, "_", terminal id.
    QTest::newRow("monitor as the dialog writes it") << 273 << 1602 << QByteArray("Dsk61_1601 IpAmp_1001") << 0
                                                     << QByteArray("1601 1001");
    QTest::newRow("monitor type text alone") << 273 << 1602 << QByteArray("IpAmp_") << 1 << QByteArray("1003");
    // Region ids are taken bare; the type prefix that is accepted for monitors makes this commit
    // fail, and region 3 stays.
    QTest::newRow("region with a type") << 277 << 1604 << QByteArray("IpAmp_1") << 1 << QByteArray("3");
    QTest::newRow("monitor bare") << 273 << 1602 << QByteArray("1001") << 0 << QByteArray("1001");
    QTest::newRow("monitor unknown terminal") << 273 << 1602 << QByteArray("99999") << 1 << QByteArray("1003");
    QTest::newRow("monitor bad item") << 273 << 1602 << QByteArray("abc") << 1 << QByteArray("1003");
    QTest::newRow("sound sources in order") << 275 << 1602 << QByteArray("3 1 2") << 0 << QByteArray("3 1 2");
    QTest::newRow("unknown task") << 275 << 1602 << QByteArray("999") << 1 << QByteArray("3");
    QTest::newRow("regions emptied") << 277 << 1604 << QByteArray("") << 0 << QByteArray("");
    QTest::newRow("call book") << 268 << 1602 << QByteArray("1603 1604") << 0 << QByteArray("1603 1604");
    QTest::newRow("transfer") << 271 << 1602 << QByteArray("1601") << 0 << QByteArray("1601");
    // Committing to an unknown microphone is refused, but reading its book still succeeds and
    // gives no rows.
    QTest::newRow("unknown microphone") << 273 << 4242 << QByteArray("1001") << 1 << QByteArray("");
}

// Commits a book, then reads it back from the server with a separate request, so the comparison
// shows what was stored and not what the cache was handed.
void TestServerMics::bookCommits()
{
    QFETCH(int, commit);
    QFETCH(int, id);
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    QFETCH(QByteArray, items);
    NxMicListMgr *cache = NxMicListMgr::instance();
    // Each row starts from the demo books.
    SimInstallation fresh;
    // Earlier rows have changed these tables in the shared installation, so their content is
    // copied from a new one. The lock is held during each replacement because the simulated server
    // works on the same tables.
    for (const char *table : {"d61call", "d61transfercall", "d61monitor", "d61soundsource", "d61broadcast"}) {
        std::lock_guard<std::recursive_mutex> lock(fx.installation->lock());
        fx.installation->table(table)->rows() = fresh.rowsCopy(table);
    }
    NxRequestParam p;
    p.code = commit;
    p.id = id;
    p.text = text.toStdString();
    QCOMPARE(cache->modMicBook(p), result);
    NxRequestParam read;
    // A book's read code is one below its commit code, 273 giving 272. The call book is the
    // exception: 268 pairs with 266, as 267 is the list of callable devices.
    read.code = commit == 268 ? 266 : commit - 1;
    read.id = id;
    QCOMPARE(cache->requestMicSubList(read), 0);
    QList<NxBookItem> book;
    switch (commit) {
    case 268: book = cache->getCallBook(); break;
    case 271: book = cache->getTransferBook(); break;
    case 273: book = cache->getMonitorBook(); break;
    case 275: book = cache->getSoundSourceBook(); break;
    default: book = cache->getBroadBook(); break;
    }
    QStringList got;
    for (const NxBookItem &b : book) {
        got << QString::number(b.itemId);
        QCOMPARE(b.terminalId, id);
    }
    QCOMPARE(got.join(' ').toUtf8(), items);
}

// Follows one record through an accepted change, a refused one, the delayed push and a change from
// elsewhere. It counts micChanged at each stage, so a missing or doubled signal is noticed.
void TestServerMics::modMicEndToEnd()
{
    NxMicListMgr *cache = NxMicListMgr::instance();
    SignalLog changed(cache, &NxMicListMgr::micChanged);
    NxMic mic;
    QVERIFY(cache->getMic(1603, mic));
    mic.name = "Workshop";
    mic.callVol = 55;
    // The server's push is kept back, so only the console's own change can show.
    fx.sim.setHoldBroadcasts(true);
    QCOMPARE(cache->modMic(mic), 0);
    // This microphone has pttMode -1, as listEndToEnd showed, so the key must be absent from the
    // body that was really sent.
    QVERIFY(fx.lastBody("POST", "ModTalkTerminal").find("PttMode") == std::string::npos);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1603);
    // The cache handles an accepted change of its own like a push: the record moves to the end of
    // the list.
    QCOMPARE(micList().last().terminalId, 1603);
    NxMic stored;
    QVERIFY(cache->getMic(1603, stored));
    QCOMPARE(qb(stored.name), QByteArray("Workshop"));
    QCOMPARE(stored.callVol, 55);
    QCOMPARE(fx.installation->rowCopy("dsk61", 1603)["callVol"].asString(), std::string("55"));

    // Refused: the cached record stays as it was.
    mic.callVol = 150;
    mic.name = "Too loud";
    // A callVol of 150 is refused by the server. The name sent along with it must not reach the
    // cache either, so the whole change is dropped and the signal count stays at 1.
    QCOMPARE(cache->modMic(mic), 1);
    QVERIFY(cache->getMic(1603, stored));
    QCOMPARE(qb(stored.name), QByteArray("Workshop"));
    QCOMPARE(changed.count(), 1);

    // The push of our own change then arrives and keeps it.
    fx.sim.setHoldBroadcasts(false);
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toInt(), 1603);
    QVERIFY(cache->getMic(1603, stored));
    QCOMPARE(qb(stored.name), QByteArray("Workshop"));
    QCOMPARE(stored.callVol, 55);

    // A change made elsewhere reaches the cache as a push and moves the record to the end.
    const int before = changed.count();
    QVERIFY(fx.installation->setValue("dsk61", 1601, "name", "Reception"));
    QTRY_COMPARE(changed.count(), before + 1);
    QCOMPARE(changed.last().at(0).toInt(), 1601);
    QCOMPARE(micList().last().terminalId, 1601);
    QVERIFY(cache->getMic(1601, stored));
    QCOMPARE(qb(stored.name), QByteArray("Reception"));
}

// A removal takes the record out of the cache only when the server agrees: 1602 is refused and
// must still be found, 1605 is accepted and must be gone at once.
void TestServerMics::removalAndNotices()
{
    NxMicListMgr *cache = NxMicListMgr::instance();
    SignalLog deleted(cache, &NxMicListMgr::micDeleted);
    NxMic mic;
    QVERIFY(cache->getMic(1602, mic));
    QCOMPARE(cache->delMic(mic), 1); // online
    QVERIFY(cache->getMic(1602, mic));
    QVERIFY(cache->getMic(1605, mic));
    QCOMPARE(cache->delMic(mic), 0);
    QVERIFY(!cache->getMic(1605, mic));
    // The server's DELETE notice of 1605 may come before or after the cache's own removal;
    // either tells of it once, the notice's queued.
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), 1605);
    // Emptied so that the next entry at index 0 belongs to 1603 and not to 1605.
    deleted.clear();
    fx.sim.push(SimText::remove("MIC", 1603));
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), 1603);
    QVERIFY(!cache->getMic(1603, mic));
    fx.sim.push(SimText::remove("MIC", 1603));
    fx.sim.push(SimText::remove("D62", 1604));
    // That nothing happens cannot be awaited as a condition, so the test gives both notices 100 ms
    // to arrive. Neither the repeated removal of 1603 nor the notice for another device kind may
    // raise the count or touch 1604.
    QTest::qWait(100);
    QCOMPARE(deleted.count(), 1);
    QVERIFY(cache->getMic(1604, mic));
}

// Replaces the real sleep with recordPause and checks the waiting times in call order: 10 for each
// of the two list requests, then 100 for each of the three changes.
void TestServerMics::pauses()
{
    NxMicListMgr *cache = NxMicListMgr::instance();
    NxMic mic;
    QVERIFY(cache->getMic(1604, mic));
    NxRequestParam sub;
    sub.code = 272;
    sub.id = 1604;
    NxRequestParam book;
    book.code = 273;
    book.id = 1604;
    book.text = "1001";
    pauseLog.clear();
    NxRetry::setSleeper(&recordPause);
    cache->requestMicList();
    cache->requestMicSubList(sub);
    cache->modMic(mic);
    cache->modMicBook(book);
    // The refusal keeps 1604 in place, and the pause is expected all the same.
    fx.refuse("RemoveDevice");
    cache->delMic(mic);
    // Taken off before the comparison, because a failing QCOMPARE leaves the function at once.
    NxRetry::setSleeper(nullptr);
    QCOMPARE(pauseLog, (std::vector<int>{10, 10, 100, 100, 100}));
}

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc generates for it has to
// be included here, after the class.
QTEST_MAIN(TestServerMics)
#include "tst_servermics.moc"
