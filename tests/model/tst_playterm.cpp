/*
 * Feeds terminal and sound-source-task managers and their caches with message bodies, result codes
 * and records directly, then checks the request bytes built, the callbacks made and the signals
 * sent. Answers go through onResponse, onPush, onFailure or onDelete into a callback that writes
 * short text rows, and those rows are compared in order. The caches are filled through static
 * result functions and watched through signal logs. They are process-wide singletons, so what one
 * test leaves in them is what the next one finds. In particular playTermCache first checks a
 * terminal cache that has had no list, so it has to run before the tests that load one.
 */
#include "core/NxRequestCodes.h"
#include "core/NxRequestParam.h"
#include "model/devices/NxCapManage.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxD52Manage.h"
#include "model/devices/NxD54Manage.h"
#include "model/devices/NxD62Manage.h"
#include "model/devices/NxFAlarmManage.h"
#include "model/devices/NxMicManage.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxTerminalManage.h"
#include "model/devices/NxTtsManage.h"
#include "model/services/NxSchemeManage.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "model/services/NxSsTaskManage.h"

#include "common/SignalLog.h"
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include <time.h>

// Managers and caches without a server: request texts, answers, pushes and
// failures fed to them directly.
class TestPlayTerm : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order declared and pairs a slot with its table by the _data
    // ending, so the two names of a pair have to change together.
    void requestTexts_data();
    void requestTexts();
    void flatCallsWithoutCentre();
    void terminalManagerAnswers();
    void playTermCache();
    void newTerminalsOfAPushShareNotices();
    void pushOutOfIdOrder_data();
    void pushOutOfIdOrder();
    void taskManagerAnswers();
    void taskDeleteAnswers_data();
    void taskDeleteAnswers();
    void pushRepeatingIds_data();
    void pushRepeatingIds();
};

namespace {

// The two volumes (65 and 40) and the two temperature thresholds (70 and 55) differ, so a request
// that took one field for the other would not match its expected text.
NxTerminal sampleTerminal()
{
    NxTerminal t;
    t.terminalId = 1203;
    t.name = "Hall";
    t.type = "CAP";
    t.broVol = 65;
    t.defaultVolume = 40;
    t.defaultPower = true;
    t.defaultFlag = true;
    t.tcpTransport = 1;
    t.warnTempThreshold = 70;
    t.fanTempThreshold = 55;
    // A negative value, to show that it goes out with its sign, as "MaxVol: -1".
    t.maxVolume = -1;
    return t;
}

// Content-Length counts the bytes of the body with its closing newline: {"Id":"1203","Power":"1"}
// is 25 bytes, so with the newline the header says 26.
std::string post(int cseq, const std::string &type, const std::string &body)
{
    return "POST OVP/1.0\r\nCSeq: " + std::to_string(cseq) + "\r\nPacket-Type:" + type +
           "\r\nContent-Length:" + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Takes the base type, so the same text, such as "1001 d", serves terminals, microphones and the
// other terminal kinds.
QString rowText(const NxBaseTerminal &t)
{
    return QString("%1 %2").arg(t.terminalId).arg(QString::fromStdString(t.name));
}

// A manager's callback that adds each record of the pushes it reports (the rows of one push
// together) to `got`, as text(record).
template <typename Record, typename Text>
NxResultCallback pushedRows(QStringList &got, Text text)
{
    // The callback keeps a reference to the list, so the list has to outlive the manager that
    // holds the callback; the text function is copied into it.
    return [&got, text](unsigned code, void *record) {
        if (code == NxCode::PushedRows) {
            // The record arrives as a bare pointer and nothing checks the cast: Record has to be
            // the row type of the manager the callback is given to.
            for (const Record &r : *static_cast<const std::vector<Record> *>(record))
                got << text(r);
        }
        return 0;
    };
}
// Record appears in no parameter, so callers have to name it; this form fits the row types that
// rowText accepts.
template <typename Record>
NxResultCallback pushedRows(QStringList &got)
{
    return pushedRows<Record>(got, [](const Record &r) { return rowText(r); });
}

} // namespace

// The column "which" picks the case in requestTexts and is not the number in the row's name: "5
// power" is case 1. The 5 passed in each case is the CSeq.
void TestPlayTerm::requestTexts_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QByteArray>("text");
    const std::string sql = "select * from ipamp";
    // The body here is the bare SQL text with no newline after it, so the length is the 19
    // characters of the statement.
    QTest::newRow("3 list") << 0
        << QByteArray(("GET OVP/1.0\r\nCSeq: 5\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: TerminalList\r\n"
                       "Content-Length:19\r\n\r\n" + sql).c_str());
    QTest::newRow("5 power") << 1 << QByteArray(post(5, "IpAmpPower", "{\"Id\":\"1203\",\"Power\":\"1\"}\n").c_str());
    // The comparison is of bytes, not of JSON meaning: members stand in alphabetical order and
    // numbers are quoted strings. A builder that reorders or unquotes them fails here.
    QTest::newRow("6 settings")
        << 2 << QByteArray(post(5, "IpAmpSet", "{\"BroVol\":\"65\",\"Id\":\"1203\",\"Name\":\"Hall\"}\n").c_str());
    QTest::newRow("7 remove") << 3 << QByteArray(post(5, "RemoveDevice", "{\"Id\":\"1203\",\"Type\":\"CAP\"}\n").c_str());
    // An id of 0 and an empty type still give a full body with both members present.
    QTest::newRow("7 remove empty") << 4 << QByteArray(post(5, "RemoveDevice", "{\"Id\":\"0\",\"Type\":\"\"}\n").c_str());
    QTest::newRow("10 terminal")
        << 5 << QByteArray(post(5, "Terminal", "{\"DefaultFlag\":\"1\",\"DefaultPower\":\"1\",\"DefaultVol\":\"40\","
                                               "\"Id\":\"1203\",\"TcpMode\":\"1\"}\n").c_str());
    QTest::newRow("11 speaker") << 6 << QByteArray(post(5, "IpAmpSpkCheck", "{\"Id\":\"1203\",\"SpkCheck\":\"1\"}\n").c_str());
    // This request carries its values as header lines and ends with the blank line, with no
    // Content-Length. Its type is IP although the sample terminal's own type is CAP, so the text
    // does not follow that field.
    QTest::newRow("11 config")
        << 7 << QByteArray("SET OVP/1.0\r\nCommand: PlayTermConfig\r\nCSeq: 5\r\nId: 1203\r\nType: IP\r\n"
                           "WarnTempThreshold: 70\r\nFanTempThreshold: 55\r\nMaxVol: -1\r\n\r\n");
    QTest::newRow("data query") << 8 << QByteArray("GET OVP/1.0\r\nCSeq: 5\r\nData: D62\r\nId: 1203\r\n\r\n");
    QTest::newRow("negative value") << 9 << QByteArray(post(5, "IpAmpPower", "{\"Id\":\"-1\",\"Power\":\"0\"}\n").c_str());
    QTest::newRow("247 task list")
        << 10 << QByteArray("GET OVP/1.0\r\nCSeq: 5\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: SoundSourceList\r\n"
                            "Content-Length:25\r\n\r\nselect * from soundsource");
    QTest::newRow("252 start") << 11 << QByteArray(post(5, "SoundSourceSwitch", "{\"Action\":\"Start\",\"Id\":\"9\"}\n").c_str());
}

// A row whose number has no case leaves the text empty, and the comparison then fails, as no row
// expects an empty request.
void TestPlayTerm::requestTexts()
{
    QFETCH(int, which);
    QFETCH(QByteArray, text);
    NxTerminalManage m;
    NxSsTaskManage tasks;
    const NxTerminal t = sampleTerminal();
    NxSsTask task;
    task.id = 9;
    std::string got;
    switch (which) {
    case 0: got = m.buildListRequest(5); break;
    case 1: got = m.buildPowerRequest(5, 1203, true); break;
    case 2: got = m.buildModRequest(5, t); break;
    // The CSeq comes last in buildRemoveDevice and buildDataIdRequest but first in the other
    // builders; with integers on both ends a swap would still compile for some calls.
    case 3: got = m.buildRemoveDevice(1203, "CAP", 5); break;
    case 4: got = m.buildRemoveDevice(0, "", 5); break;
    case 5: got = m.buildPostTerminal(5, t); break;
    case 6: got = m.buildSpeakerCheck(5, 1203); break;
    case 7: got = m.buildConfigRequest(5, t); break;
    case 8: got = m.buildDataIdRequest(1203, "D62", 5); break;
    case 9: got = m.buildPowerRequest(5, -1, false); break;
    case 10: got = tasks.buildListRequest(5); break;
    case 11: got = tasks.buildTaskRequest(5, NxSsTask::OpStart, task); break;
    }
    QCOMPARE(QByteArray(got.c_str()), text);
}

void TestPlayTerm::flatCallsWithoutCentre()
{
    const NxTerminal t = sampleTerminal();
    NxSsTask task;
    // All the calls run while the list is built, before the first comparison, so a wrong result
    // from one does not keep the later ones from being made.
    const QList<int> results{
        centerGetPlayTermList(nullptr),          centerSetPlayTermPower(nullptr, 1, "x", 1),
        centerModPlayTerm(nullptr, &t),          centerRemoveDevice(nullptr, 1, "IP"),
        centerPostPlayTerm(nullptr, &t),         centerCheckPlayTermSpeaker(nullptr, &t),
        centerSetPlayTermConfig(nullptr, &t),    centerGetSsTaskList(nullptr),
        centerModSsTask(nullptr, &task, 1),      centerSetPlayTermCallback(nullptr, nullptr),
        centerSetSsTaskCallback(nullptr, nullptr), centerSetServer(nullptr, "127.0.0.1", 1),
        centerStart(nullptr),                    centerGetState(nullptr),
        centerSetNetLostCallback(nullptr, nullptr), centerGetSystemTime(nullptr),
    };
    for (int r : results)
        QCOMPARE(r, -1);
    // The exception among these calls: with no centre the login result is 0, not -1, which is why
    // it stands outside the loop.
    QCOMPARE(centerGetLoginResult(nullptr), 0);
    // A centre without the model's managers gives -1 as well, and sends nothing.
    NxManageCenter bare;
    QCOMPARE(centerGetPlayTermList(&bare), -1);
    QCOMPARE(centerModSsTask(&bare, &task, 0), -1);
    // A real callback is passed, so the -1 comes from the centre and not from a null callback.
    QCOMPARE(centerSetPlayTermCallback(&bare, [](unsigned, void *) { return 0; }), -1);
    QCOMPARE(NxPlayTermListMgr::instance()->setAmpPower(nullptr, 1, "x", 1), -1);
    QCOMPARE(NxPlayTermListMgr::instance()->speakerCheck(&bare, nullptr), -1);
    QCOMPARE(NxPlayTermListMgr::instance()->modPlayTerm(nullptr, &t), -1);
}

void TestPlayTerm::terminalManagerAnswers()
{
    NxTerminalManage m;
    QStringList got;
    // The code decides what the record points to: a vector of terminals for 3 and for pushed rows,
    // a request parameter for 7. Each branch may cast only to its own type.
    m.setCallback([&got](unsigned code, void *record) {
        if (code == 3)
            got << QString("list %1").arg(static_cast<std::vector<NxTerminal> *>(record)->size());
        else if (code == NxCode::PushedRows) {
            for (const NxTerminal &t : *static_cast<std::vector<NxTerminal> *>(record))
                got << QString("push %1").arg(t.terminalId);
        }
        else if (code == 7)
            got << QString("refused %1 %2").arg(static_cast<NxRequestParam *>(record)->id)
                       .arg(QString::fromStdString(static_cast<NxRequestParam *>(record)->text));
        return 0;
    });
    m.setCallback(nullptr); // keeps the callback
    // An empty array is a valid answer and is reported as a list of 0. The next two bodies, one
    // not JSON and one an object instead of an array, report nothing, and neither does the answer
    // to 6.
    m.onResponse(3, "[]");
    m.onResponse(3, "no json");
    m.onResponse(3, "{\"a\":1}");
    m.onResponse(6, "[{\"terminalId\":\"1\"}]");
    // The row 7 is no object and is skipped, and the others are reported by ascending id: 4, 2
    // comes out as 2, 4.
    QVERIFY(m.onPush("SqlConfig_ipamp", "[{\"terminalId\":\"4\"},{\"terminalId\":\"2\"},7]"));
    // False means that the key is not this manager's. Keys have to match exactly, so a space
    // inside one is enough to refuse it.
    QVERIFY(!m.onPush("SqlConfig_dsk52", "[]"));
    QVERIFY(!m.onPush("SqlConfig_ ipamp", "[]"));
    // A failure of 7 is reported with id 1 and the server's text; a failure of 6 leaves no row.
    m.onFailure(7, "Terminal is online");
    m.onFailure(6, "ignored");
    QCOMPARE(got, (QStringList{"list 0", "push 2", "push 4", "refused 1 Terminal is online"}));
    // Here 0 means that the code is handled and -1 that it is not, so the result cannot be used as
    // a boolean.
    QCOMPARE(m.handlesCode(7), 0);
    QCOMPARE(m.handlesCode(10), -1);
    QCOMPARE(m.typeName(), std::string("01"));
}

// Follows the terminal cache from having no list, through a list, pushes, local changes, a refusal
// and removals, to an empty list. The steps build on each other, and the signal counts are running
// totals.
void TestPlayTerm::playTermCache()
{
    NxPlayTermListMgr *cache = NxPlayTermListMgr::instance();
    SignalLog lists(cache, &NxPlayTermListMgr::gotPlayTermList);
    SignalLog changed(cache, &NxPlayTermListMgr::playTermChanged);
    SignalLog deleted(cache, &NxPlayTermListMgr::playTermDeleted);
    SignalLog refused(cache, &NxPlayTermListMgr::delTermError);

    NxTerminal pushed;
    pushed.terminalId = 4;
    NxPlayTermListMgr::onPlayTermResult(10, &pushed);
    // A push before the first list is dropped: there is no list to lock, no signal is sent and the
    // terminal cannot be changed.
    QVERIFY(!cache->lockPlayTermList());
    QCOMPARE(lists.count() + changed.count(), 0);
    QCOMPARE(cache->setLocalPower(4, true), -1);

    std::vector<NxTerminal> list;
    // The ids arrive as 5, 2, 9 and are held as 2, 5, 9.
    parseTerminalList(R"([{"terminalId":"5"},{"terminalId":"2"},{"terminalId":"9"}])", list);
    NxPlayTermListMgr::onPlayTermResult(3, &list);
    QCOMPARE(lists.count(), 1);
    // A non-null result has to be paired with unlock(), as below; the null result above is not.
    QList<NxTerminal> *held = cache->lockPlayTermList();
    QVERIFY(held);
    QCOMPARE(held->size(), 3);
    QCOMPARE(held->at(0).terminalId, 2);
    QCOMPARE(held->at(2).terminalId, 9);
    cache->unlock();

    // Id 4 takes its place between 2 and 5. A new terminal is announced by the list signal, a
    // replaced one by playTermChanged with its id.
    NxPlayTermListMgr::onPlayTermResult(10, &pushed); // new id: appended in order
    QCOMPARE(lists.count(), 2);
    pushed.terminalId = 5;
    pushed.name = "renamed";
    NxPlayTermListMgr::onPlayTermResult(10, &pushed); // held id: replaced
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 5);
    QList<int> ids;
    for (const NxTerminal &t : cache->listCopy())
        ids << t.terminalId;
    QCOMPARE(ids, (QList<int>{2, 4, 5, 9}));
    NxTerminal five;
    QVERIFY(cache->getPlayTerm(5, five));
    QCOMPARE(five.name, std::string("renamed"));

    // Alters the cached terminal without any centre, and gives -1 for an id that is not held.
    QCOMPARE(cache->setLocalPower(4, true), 0);
    QVERIFY(cache->getPlayTerm(4, five) && five.power);
    QCOMPARE(cache->setLocalPower(77, true), -1);
    NxTerminal absent;
    absent.terminalId = 77;
    // An unknown id is refused and not inserted, unlike a push of a new terminal.
    QCOMPARE(cache->updatePlayTerm(&absent), -1);
    QCOMPARE(cache->updatePlayTerm(nullptr), -1);

    NxRequestParam refusal;
    // Id 1 marks a refusal; its text is kept and can be read after the signal.
    refusal.id = 1;
    refusal.text = "Capture unit is online";
    NxPlayTermListMgr::onPlayTermResult(7, &refusal);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(cache->lastErrorText(), std::string("Capture unit is online"));

    // The second removal finds nothing and sends no second signal, leaving 2, 4 and 5.
    NxPlayTermListMgr::onPlayTermRemoved(9);
    NxPlayTermListMgr::onPlayTermRemoved(9);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(cache->count(), 3);

    // An empty list still counts as a list: the cache holds nothing, yet hasList() is true. The
    // third list signal follows those for the first list and for new id 4; the replacement, the
    // power change and the removals added none.
    std::vector<NxTerminal> empty;
    NxPlayTermListMgr::onPlayTermResult(3, &empty);
    QCOMPARE(lists.count(), 3);
    QCOMPARE(cache->count(), 0);
    QVERIFY(cache->hasList());
}

// The new terminals of one push come one after another on the receive thread: a notice or two
// announce them all, not one each, and the last notice comes after the last of them, also when
// they keep coming while the GUI thread handles the notices.
void TestPlayTerm::newTerminalsOfAPushShareNotices()
{
    NxPlayTermListMgr *cache = NxPlayTermListMgr::instance();
    // A list has to be there first, or the pushes below would be dropped. Its one terminal counts
    // in the totals.
    std::vector<NxTerminal> list;
    parseTerminalList(R"([{"terminalId":"1"}])", list);
    NxPlayTermListMgr::onPlayTermResult(3, &list);
    // Runs on every way out, a failed comparison included, so the terminals of this test do not
    // reach the next one.
    const auto empty = qScopeGuard([] {
        std::vector<NxTerminal> none;
        NxPlayTermListMgr::onPlayTermResult(3, &none);
    });
    const int pushed = 1000;
    // The notices of earlier tests' new terminals are handled first.
    QCoreApplication::processEvents();
    // In turn, with no event loop between them: one notice, and one more once the loop runs.
    SignalLog lists(cache, &NxPlayTermListMgr::gotPlayTermList);
    NxTerminal t;
    for (int i = 0; i < pushed; ++i) {
        t.terminalId = 1000 + i;
        NxPlayTermListMgr::onPlayTermResult(10, &t);
    }
    // The first new terminal is announced at once; the other 999 share a notice that waits for the
    // event loop.
    QCOMPARE(lists.count(), 1);
    QTRY_COMPARE(lists.count(), 2);
    // A new terminal after them is announced too.
    t.terminalId = 5000;
    NxPlayTermListMgr::onPlayTermResult(10, &t);
    QTRY_COMPARE(lists.count(), 3);
    // The first list's terminal, the 1000 pushed and the one with id 5000: 1002.
    QCOMPARE(cache->count(), pushed + 2);

    // From another thread while this one runs its event loop: each notice notes how many
    // terminals the cache held when it was handled.
    QObject receiver;
    // Filled on this thread alone: the receiver lives here, so a notice sent from the other thread
    // is queued and handled in this event loop. The list therefore needs no lock.
    QList<int> seen;
    QObject::connect(cache, &NxPlayTermListMgr::gotPlayTermList, &receiver, [&seen, cache] { seen << cache->count(); });
    std::atomic<bool> done{false};
    std::thread receive([&done] {
        NxTerminal pushedTerminal;
        for (int i = 0; i < pushed; ++i) {
            // Ids 10000 to 10999 meet none held so far (1, 1000 to 1999 and 5000), so each push
            // adds a terminal.
            pushedTerminal.terminalId = 10000 + i;
            NxPlayTermListMgr::onPlayTermResult(10, &pushedTerminal);
        }
        done = true;
    });
    // Waits with the event loop running, so notices are handled while terminals still arrive; a
    // blocking join here would hold them all back.
    QVERIFY(QTest::qWaitFor([&done] { return done.load(); }, 60000));
    receive.join();
    // 2 * 1000 + 2 = 2002. The last notice may still be queued after the join, so the check below
    // is retried until it has been handled.
    const int all = 2 * pushed + 2;
    QTRY_VERIFY2(!seen.isEmpty() && seen.last() == all, qPrintable(QString("last notice saw %1 of %2").arg(seen.isEmpty() ? 0 : seen.last()).arg(all)));
    // At most 100 notices for the 1000 terminals; how many there are depends on how the two
    // threads interleave, so only a bound is checked.
    QVERIFY2(seen.size() <= pushed / 10, qPrintable(QString("%1 notices for %2 new terminals").arg(seen.size()).arg(pushed)));
}

// The rows "shuffled" and "repeated" both use random order; "repeated" also sends each id a second
// time, in another order.
void TestPlayTerm::pushOutOfIdOrder_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("descending") << "descending";
    QTest::newRow("shuffled") << "shuffled";
    QTest::newRow("each id twice") << "repeated";
}

// A push of new terminals whose ids land between held ones, in any order and with repeats,
// costs the cache about what a push of as many new terminals after every held one costs: no
// terminal moves every one after its place. The work is the receive thread's processor time
// (not the clock's, which a busy machine stretches), against such a push in the same run; each
// terminal is held once, with its last row's values.
void TestPlayTerm::pushOutOfIdOrder()
{
    QFETCH(QString, order);
    NxPlayTermListMgr *cache = NxPlayTermListMgr::instance();
    // The event loop is run as well, so no notice of this large push is left to be counted by a
    // later test.
    const auto empty = qScopeGuard([] {
        std::vector<NxTerminal> none;
        NxPlayTermListMgr::onPlayTermResult(NxCode::PlayTermList, &none);
        QCoreApplication::processEvents();
    });
    // The held terminals take the even ids 0 to 159998 and the added ones the odd ids 1 to 159999,
    // so each added one falls beside held ones.
    const int held = 80000;
    const int added = 80000;
    const auto terminal = [](int id, const char *tag) {
        NxTerminal t;
        t.terminalId = id;
        t.name = std::string(tag) + " " + std::to_string(id);
        return t;
    };
    // Processor time of this thread for one push onto the held even ids 0 .. 2 * held - 2.
    const auto pushMs = [&](std::vector<NxTerminal> rows) {
        // Each run starts by loading the held list anew, which replaces what the run before left.
        // This and the copy of the rows, made because the call takes them through a non-const
        // pointer, lie outside the timed span.
        std::vector<NxTerminal> list;
        for (int i = 0; i < held; ++i)
            list.push_back(terminal(2 * i, "held"));
        NxPlayTermListMgr::onPlayTermResult(NxCode::PlayTermList, &list);
        timespec t0, t1;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        NxPlayTermListMgr::onPlayTermResult(NxCode::PushedRows, &rows);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        // Correct also when the nanosecond part goes down: 1 s and -200000000 ns give 1000 - 200 =
        // 800 ms.
        return (t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6;
    };
    std::vector<int> ids;
    for (int i = 0; i < added; ++i)
        ids.push_back(2 * i + 1);
    // The else branch serves both "shuffled" and "repeated". The fixed seeds give the same order
    // each time the test runs.
    if (order == "descending")
        std::reverse(ids.begin(), ids.end());
    else
        std::shuffle(ids.begin(), ids.end(), std::mt19937(5));
    std::vector<NxTerminal> rows;
    for (int id : ids)
        rows.push_back(terminal(id, order == "repeated" ? "first" : "pushed"));
    // The first 80000 rows are named "first" and the second 80000 "pushed", so the name check at
    // the end shows that the later row of an id won.
    if (order == "repeated") {
        std::shuffle(ids.begin(), ids.end(), std::mt19937(9));
        for (int id : ids)
            rows.push_back(terminal(id, "pushed"));
    }
    // As many rows after every held terminal, ascending (each id twice where the push repeats).
    std::vector<NxTerminal> after;
    // The reference push has the same number of rows and the same repeats, so the two times differ
    // by where the ids land and not by the amount of input. Its ids start at 160000, one past the
    // highest added id.
    for (int copy = 0; copy < (order == "repeated" ? 2 : 1); ++copy) {
        for (int i = 0; i < added; ++i)
            after.push_back(terminal(2 * held + i, "pushed"));
    }

    // The least of three runs of each, so that a run cut short by other work counts less.
    double outOfOrder = 0, appended = 0;
    for (int run = 0; run < 3; ++run) {
        // Both pushes of a run repeat 80000 ids and log one warning each, so two are announced. An
        // announced message that does not come fails the test.
        if (order == "repeated") {
            for (int push = 0; push < 2; ++push)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QString("^push: %1 rows repeat an id").arg(added)));
        }
        const double a = pushMs(after);
        const double o = pushMs(rows);
        // The first run sets the minimum; starting from 0 would leave it at 0.
        appended = run == 0 ? a : std::min(appended, a);
        outOfOrder = run == 0 ? o : std::min(outOfOrder, o);
    }
    // With 20 ms for the reference the limit is 6 * 20 + 5 = 125 ms. The fixed 5 ms keeps very
    // short times from failing on noise.
    QVERIFY2(outOfOrder <= 6 * appended + 5,
             qPrintable(QString("%1 ms for %2 new terminals %3 between held ones, %4 ms after them")
                            .arg(outOfOrder, 0, 'f', 1).arg(added).arg(order).arg(appended, 0, 'f', 1)));
    const QList<NxTerminal> list = cache->listCopy();
    // Even and odd ids together fill 0 to 159999 without a gap, so in a sorted list without
    // repeats the index equals the id. Even ones keep the name "held", odd ones have "pushed".
    QCOMPARE(list.size(), held + added);
    // Pushed last: the terminals between the held ones.
    for (int i = 0; i < list.size(); ++i) {
        QCOMPARE(list.at(i).terminalId, i);
        QCOMPARE(list.at(i).name, std::string(i % 2 ? "pushed " : "held ") + std::to_string(i));
    }
}

// The task manager differs from the terminal one in that an empty list is not reported, so the
// rows compared at the end start with "list 2".
void TestPlayTerm::taskManagerAnswers()
{
    NxSsTaskManage m;
    QStringList got;
    m.setCallback([&got](unsigned code, void *record) {
        if (code == 247)
            got << QString("list %1").arg(static_cast<std::vector<NxSsTask> *>(record)->size());
        else if (code == NxCode::PushedRows) {
            for (const NxSsTask &t : *static_cast<std::vector<NxSsTask> *>(record))
                got << QString("push %1").arg(t.id);
        }
        else if (code == 251)
            got << QString("delete %1 %2").arg(static_cast<NxRequestParam *>(record)->id)
                       .arg(QString::fromStdString(static_cast<NxRequestParam *>(record)->text));
        return 0;
    });
    m.onResponse(247, "[]");       // no rows: nothing reported
    m.onResponse(247, "not json"); // likewise
    m.onResponse(247, R"([{"sourceId":"3","timerPlanId":"-1"},{"sourceId":"1","timerPlanId":"-1"}])");
    m.onResponse(250, R"([{"sourceId":"3","timerPlanId":"-1"}])"); // answers to changes are not read
    QVERIFY(m.onPush("SqlConfig_soundsource", R"([{"sourceId":"8","timerPlanId":"-1"}])"));
    QVERIFY(!m.onPush("SqlConfig_soundsourceX", "[]"));
    // An accepted delete is reported with id 0 and an empty text, hence the trailing space in
    // "delete 0 "; a failed one has id 1 and the text.
    m.onResponse(251, "");
    m.onFailure(251, "in use");
    m.onFailure(250, "ignored");
    // Leaves no row in the callback's list.
    m.onDelete("SoundSource", 8);
    QCOMPARE(got, (QStringList{"list 2", "push 8", "delete 0 ", "delete 1 in use"}));
}

// The text decides as much as the flag: an accepted answer that carries a text counts as a refusal
// and leaves the task in place. A refusal without text is shown with a default one.
void TestPlayTerm::taskDeleteAnswers_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("accepted") << true << "" << true << "";
    QTest::newRow("accepted with a refusal text") << true << "Task is running" << false << "Task is running";
    QTest::newRow("refused with text") << false << QString::fromUtf8("任务正在执行") << false
                                       << QString::fromUtf8("任务正在执行");
    QTest::newRow("refused without text") << false << "" << false << "Delete failed";
}

void TestPlayTerm::taskDeleteAnswers()
{
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QFETCH(bool, removed);
    QFETCH(QString, shown);
    NxSsTaskDataMgr *cache = NxSsTaskDataMgr::instance(); // no centre: sends nothing
    std::vector<NxSsTask> list(3);
    list[0].id = 4;
    list[1].id = 6;
    list[2].id = 8;
    // Replaces the whole list, so each row of the table starts from tasks 4, 6 and 8 whatever the
    // row before left.
    NxSsTaskDataMgr::onTaskResult(247, &list);
    SignalLog deleted(cache, &NxSsTaskDataMgr::taskDeleted);
    SignalLog failed(cache, &NxSsTaskDataMgr::taskDeleteFailed);

    // The cached list stays as it is when nothing could be sent; a task goes only with the answer
    // fed below.
    QCOMPARE(cache->commitTask(&list[1], NxSsTask::OpDel), -1); // no centre: nothing sent
    NxSsTaskDelAnswer answer; // as the manager reports the answer to a delete of task 6
    answer.id = ok ? 0 : 1;
    answer.text = text.toStdString();
    // The id field holds the outcome, 0 or 1, so the task concerned needs this field of its own.
    answer.taskId = 6;
    // The cast comes before the conversion to a bare pointer, because a pointer read back from
    // void * has to be of the type that went in.
    NxSsTaskDataMgr::onTaskResult(251, static_cast<NxRequestParam *>(&answer));

    NxSsTask out;
    QCOMPARE(cache->findTask(6, out), !removed);
    QCOMPARE(deleted.count(), removed ? 1 : 0);
    if (removed)
        QCOMPARE(deleted.at(0).at(0).toInt(), 6);
    // One answer gives exactly one of the two signals.
    QCOMPARE(failed.count(), removed ? 0 : 1);
    if (!removed)
        QCOMPARE(failed.at(0).at(0).toString(), shown);

    // Pushes: a held id is overwritten in place, a new one appended; both announced.
    SignalLog changed(cache, &NxSsTaskDataMgr::taskChanged);
    NxSsTask pushed;
    pushed.id = 4;
    pushed.name = "new";
    NxSsTaskDataMgr::onTaskResult(250, &pushed);
    // Tasks keep their order of arrival, unlike terminals: id 2 goes to the end, behind 8, and not
    // before 4.
    pushed.id = 2;
    NxSsTaskDataMgr::onTaskResult(250, &pushed);
    QCOMPARE(changed.count(), 2);
    const QList<NxSsTask> tasks = cache->getTaskList();
    QCOMPARE(tasks.first().id, 4);
    QCOMPARE(tasks.first().name, std::string("new"));
    QCOMPARE(tasks.last().id, 2);
}

void TestPlayTerm::pushRepeatingIds_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<QString>("logged");
    // Five rows with two ids make three repeats. The third row is the first to repeat an id, 1001,
    // and the fourth is the last for it, so "d" is kept.
    QTest::newRow("ipamp") << "SqlConfig_ipamp"
        << R"([{"terminalId":"1001","name":"a"},{"terminalId":"1002","name":"b"},{"terminalId":"1001","name":"c"},)"
           R"({"terminalId":"1001","name":"d"},{"terminalId":"1002","name":"e"}])"
        << QStringList{"1001 d", "1002 e"}
        << "SqlConfig_ipamp: 3 rows repeat an id held before, the last row of each kept (the first id 1001)";
    // A single repeat is logged in other words, naming the id. Id 8 keeps its first place with its
    // last values, so the order stays 8, 3.
    QTest::newRow("soundsource") << "SqlConfig_soundsource"
        << R"([{"sourceId":"8","name":"a","timerPlanId":"-1"},{"sourceId":"3","name":"b","timerPlanId":"-1"},)"
           R"({"sourceId":"8","name":"c","timerPlanId":"-1"}])"
        << QStringList{"8 c", "3 b"}
        << "SqlConfig_soundsource: id 8 is listed twice, its last row kept";
    QTest::newRow("timerplan") << "SqlConfig_timerplan"
        << R"([{"timerplanId":"4","name":"a"},{"timerplanId":"4","name":"b"},{"timerplanId":"6","name":"c"},)"
           R"({"timerplanId":"4","name":"d"}])"
        << QStringList{"4 d", "6 c"}
        << "SqlConfig_timerplan: 2 rows repeat an id held before, the last row of each kept (the first id 4)";
    // The other terminal kinds: the capture units, fire-alarm interfaces, server microphones and
    // mobile terminals come sorted by id, highest first; the call and LED microphones and the
    // text-to-speech terminals in the order sent. Each id once, with its last row.
    const QString rows = R"([{"terminalId":"4","name":"a"},{"terminalId":"6","name":"b"},)"
                         R"({"terminalId":"4","name":"c"},{"terminalId":"6","name":"d"},{"terminalId":"4","name":"e"}])";
    // The id named depends on the order: sorted, the rows run 6, 6, 4, 4, 4 and the first repeat
    // is 6; as sent they run 4, 6, 4 and it is 4.
    const QString repeats = ": 3 rows repeat an id held before, the last row of each kept (the first id %1)";
    const QStringList sorted{"6 d", "4 e"};
    const QStringList asSent{"4 e", "6 d"};
    QTest::newRow("capture units") << "SqlConfig_capd53" << rows << sorted << "SqlConfig_capd53" + repeats.arg(6);
    QTest::newRow("fire-alarm interfaces") << "SqlConfig_firealarm" << rows << sorted
                                           << "SqlConfig_firealarm" + repeats.arg(6);
    // The log line starts with "dsk61 push" here, not with the key.
    QTest::newRow("server microphones") << "SqlConfig_dsk61" << rows << sorted << "dsk61 push" + repeats.arg(6);
    QTest::newRow("mobile terminals") << "SqlConfig_d62" << rows << sorted << "SqlConfig_d62" + repeats.arg(6);
    QTest::newRow("call microphones") << "SqlConfig_dsk52" << rows << asSent << "SqlConfig_dsk52" + repeats.arg(4);
    QTest::newRow("LED microphones") << "SqlConfig_dsk54" << rows << asSent << "SqlConfig_dsk54" + repeats.arg(4);
    QTest::newRow("text-to-speech terminals") << "SqlConfig_tts71" << rows << asSent
                                              << "SqlConfig_tts71" + repeats.arg(4);
}

// A push whose rows repeat an id reports one row per id, the last one's values, with one log
// line for the rows it repeats.
void TestPlayTerm::pushRepeatingIds()
{
    QFETCH(QString, key);
    QFETCH(QString, body);
    QFETCH(QStringList, reported);
    QFETCH(QString, logged);
    // Declared before the managers, so it is destroyed after them; their callbacks hold a
    // reference to it.
    QStringList got;
    NxTerminalManage terminals;
    terminals.setCallback(pushedRows<NxTerminal>(got));
    NxSsTaskManage tasks;
    // Tasks need their own text function, as rowText takes terminals.
    tasks.setCallback(pushedRows<NxSsTask>(
        got, [](const NxSsTask &t) { return QString("%1 %2").arg(t.id).arg(QString::fromStdString(t.name)); }));
    NxSchemeManage schemes;
    // Called once per scheme and not once per push; the capture units below work the same way, so
    // both add their rows without a loop.
    schemes.setCallbacks(nullptr, nullptr,
                         [&got](NxScheme *s, int) {
                             got << QString("%1 %2").arg(s->id).arg(QString::fromStdString(s->name));
                             return 0;
                         },
                         nullptr);
    NxCapManage caps;
    caps.setCallbacks(nullptr, nullptr, [&got](const NxCap &c) {
        got << rowText(c);
        return 0;
    });
    NxFAlarmManage alarms;
    alarms.setResultCallback(pushedRows<NxFAlarm>(got));
    NxMicManage serverMics;
    serverMics.setCallback(pushedRows<NxMic>(got));
    NxD52Manage d52;
    d52.setCallback(pushedRows<NxMic>(got));
    NxD54Manage d54;
    d54.setCallback(pushedRows<NxMic>(got));
    NxD62Manage d62;
    d62.setCallback(pushedRows<NxD62>(got));
    NxTtsManage tts;
    tts.setResultCallback(pushedRows<NxTts>(got));
    // Has to be set before the push. The text has to match the whole log line, and the test fails
    // if the line does not come.
    QTest::ignoreMessage(QtWarningMsg, logged.toUtf8().constData());
    const std::string k = key.toStdString();
    const std::string b = body.toStdString();
    // The push is offered to one manager after another until one accepts it, and the rest are not
    // asked. As they all write to the same list, a manager that took a foreign key would show up
    // as wrong rows.
    QVERIFY(terminals.onPush(k, b) || tasks.onPush(k, b) || schemes.onPush(k, b) || caps.onPush(k, b)
            || alarms.onPush(k, b) || serverMics.onPush(k, b) || d52.onPush(k, b) || d54.onPush(k, b)
            || d62.onPush(k, b) || tts.onPush(k, b));
    QCOMPARE(got, reported);
}

// Starts a core application without a GUI, which gives the queued notices their event loop and
// needs no display. The moc include has to follow because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TestPlayTerm)
#include "tst_playterm.moc"
