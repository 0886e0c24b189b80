/*
 * Checks the request builders and answer readers of the config, log and scheme managers, then the
 * caches and signals on top of them against a simulated server. The direct tests hand answer texts
 * to a local manager and look at what its callbacks report at once; the end-to-end tests call the
 * singleton caches, whose results arrive from a receive thread, so they wait for signals with the
 * QTRY macros. Qt Test runs the slots in the order declared, in one process, with one installation
 * and one set of caches. Lists, parameters and rows left by one slot are therefore still there in
 * the next, and some slots need them.
 */
#include "../common/SimInstallFixture.h"

#include "model/devices/NxListCache.h"
#include "model/devices/NxViewCtrl.h"
#include "model/services/NxLogManage.h"
#include "model/services/NxSchemeListMgr.h"
#include "model/services/NxSchemeManage.h"
#include "model/services/NxServerConfigManage.h"
#include "model/services/NxServerConfigMgr.h"
#include "model/services/NxServiceLogMgr.h"
#include "sim/SimKinds.h"
#include "sim/SimMessage.h"

#include "common/SignalLog.h"
#include <QSignalSpy>
#include <QtTest>

#include <vector>

// Server parameters and backups, service logs and schemes: request texts and answer readers
// directly, then every cache against the simulated installation over loopback.
class TestServerServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void configRequests_data();
    void configRequests();
    void parameterTypes_data();
    void parameterTypes();
    void logServerSplit_data();
    void logServerSplit();
    void configAnswerShapes_data();
    void configAnswerShapes();

    void logRequests_data();
    void logRequests();
    void logRows();
    void logCounts_data();
    void logCounts();

    void schemeRequests();
    void schemeRows();
    void schemeManagerReports();
    void schemeLateAnswers();
    void schemeSetIdsMustBeWhole();
    void schemeCacheCallbacks();
    void schemePushAppliedTogether();

    void parametersEndToEnd();
    void logServerKeptWithoutRows();
    void parameterRefusals_data();
    void parameterRefusals();
    void passwordNeverLogged();
    void backupAndRecovery();
    void configPauses();
    void configCallsSendOnlyWhatIsBuilt();

    void logPagesEndToEnd();
    void talkRecordsApart();

    // Has to run before the scheme tests below it: it expects the list of kind 0 to be unloaded at
    // first, and it leaves the list loaded for the slots that look up schemes 1, 2 and 3 with
    // findScheme.
    void schemeListEndToEnd();
    void schemeAddModSwitchDelete();
    void schemeRefusedToggleKeepsRecord();
    void schemeStaleAnswerStoresNothing();
    void schemeSetAndDeleteNotices();
    void schemeKindsEndToEnd_data();
    void schemeKindsEndToEnd();

private:
    // Shared by all slots, so rows changed through it stay changed. init() takes back faults, not
    // data, which is why some tests write a starting value back themselves.
    SimInstallFixture fx;
};

namespace {

// The headers are compared byte for byte: a space follows "CSeq:" but not "Packet-Type:" or
// "Content-Length:". The length counts the whole body with its closing newline, so the System_Name
// row below, ending in "Main hall", gives 58.
std::string post(int cseq, const std::string &type, const std::string &body)
{
    return "POST OVP/1.0\r\nCSeq: " + std::to_string(cseq) + "\r\nPacket-Type:" + type + "\r\nContent-Length:" +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Unlike the JSON bodies, the SQL text carries no closing newline, so "select * from parameter"
// gives a length of 23. The subtype header has a space after its colon, the type header has none.
std::string sqlConfig(int cseq, const std::string &subtype, const std::string &sql)
{
    return "GET OVP/1.0\r\nCSeq: " + std::to_string(cseq) + "\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: " + subtype +
           "\r\nContent-Length:" + std::to_string(sql.size()) + "\r\n\r\n" + sql;
}

// The pauses asked for, in call order. recordPause is a plain function without captured state, so
// its results have to live outside any test; configPauses clears them before it counts.
std::vector<int> pauses;
void recordPause(int ms) { pauses.push_back(ms); }

// Compares as bytes, and QCOMPARE can print both QByteArray values when they differ.
QByteArray qb(const std::string &s) { return QByteArray::fromStdString(s); }

} // namespace

// When this fails Qt Test runs none of the other slots, so they can take a logged-in console for
// granted.
void TestServerServices::initTestCase()
{
    QVERIFY2(fx.start(), "the console did not log in to the simulated installation");
}

// Runs before each slot and each data row. A failed check returns from its slot at once and skips
// the cleanup at its end, for instance the setSleeper(nullptr) in configPauses, so the reset has
// to happen here as well.
void TestServerServices::init()
{
    fx.clearFaults();
    NxRetry::setSleeper(nullptr);
}

// ---- server parameters: texts and readers ----

void TestServerServices::configRequests_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("text2");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("173") << 173 << QByteArray("Main hall") << QByteArray()
        << qb(post(9, "SystemParameter", "{\"Action\":\"Mod\",\"Name\":\"System_Name\",\"Value\":\"Main hall\"}\n"));
    // The text "System_Parameter" does not show up in the request: for a query the code alone
    // fixes the SQL.
    QTest::newRow("174") << 174 << QByteArray("System_Parameter") << QByteArray()
        << qb(sqlConfig(9, "SystemParameter", "select * from parameter"));
    QTest::newRow("176") << 176 << QByteArray("10.1.1.1:8906") << QByteArray()
        << qb(post(9, "SystemParameter", "{\"Action\":\"Mod\",\"Name\":\"Record_Server\",\"Value\":\"10.1.1.1:8906\"}\n"));
    QTest::newRow("177") << 177 << QByteArray("45") << QByteArray()
        << qb(post(9, "SystemParameter", "{\"Action\":\"Mod\",\"Name\":\"Vad_Ptt_Time_Out\",\"Value\":\"45\"}\n"));
    // The parameter asked for is Talk_Log_Server whatever the text says; "Log_Server" is not put
    // into the SQL.
    QTest::newRow("178") << 178 << QByteArray("Log_Server") << QByteArray()
        << qb(sqlConfig(9, "TbLogServer", "select value from parameter where name = 'Talk_Log_Server'"));
    QTest::newRow("179") << 179 << QByteArray("10.1.1.2:3306") << QByteArray()
        << qb(post(9, "SystemParameter", "{\"Action\":\"Mod\",\"Name\":\"Talk_Log_Server\",\"Value\":\"10.1.1.2:3306\"}\n"));
    // The quote in the password must come out escaped, or it would end the JSON string early. The
    // account name is fixed to admin; the text supplies only the password.
    QTest::newRow("180") << 180 << QByteArray("p\"w") << QByteArray()
        << qb(post(9, "ModTalkManagerInfo", "{\"Action\":\"Mod\",\"Name\":\"admin\",\"PassWord\":\"p\\\"w\"}\n"));
    QTest::newRow("181") << 181 << QByteArray("Kvo_2026-12-15.backup") << QByteArray()
        << qb(post(9, "DataBackup", "{\"BackupFile\":\"Kvo_2026-12-15.backup\"}\n"));
    // The one row that uses text2: the file name goes in text and its checksum in text2, though
    // the checksum comes first in the body.
    QTest::newRow("182") << 182 << QByteArray("Kvo_2026-12-15.backup") << QByteArray("abc")
        << qb(post(9, "DataRecovery", "{\"Md5\":\"abc\",\"RecoveryFile\":\"Kvo_2026-12-15.backup\"}\n"));
    // A code inside the range that neither builder knows. Both must return an empty text, which
    // the callers take as nothing to send (see configCallsSendOnlyWhatIsBuilt).
    QTest::newRow("175 none") << 175 << QByteArray("x") << QByteArray() << QByteArray();
}

void TestServerServices::configRequests()
{
    QFETCH(int, code);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, text2);
    QFETCH(QByteArray, expected);
    NxServerConfigManage m;
    NxRequestParam p;
    p.code = code;
    p.text = text.toStdString();
    p.text2 = text2.toStdString();
    // Of the codes in the table only 174 and 178 read parameters; the others change something and
    // belong to the set builder. Code 175 lands on the set side here, and its expected text is
    // empty either way.
    const bool query = code == 174 || code == 178;
    QCOMPARE(qb(query ? m.buildGetRequest(9, p) : m.buildSetRequest(9, p)), expected);
    // Each builder answers only its own codes.
    QCOMPARE(qb(query ? m.buildSetRequest(9, p) : m.buildGetRequest(9, p)), QByteArray());
}

// Names are matched whole and with their case, and whatever matches nothing is type 5. Type 3 is
// missing from the table because no name leads to it here: configAnswerShapes finds it on backup
// answers.
void TestServerServices::parameterTypes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("record") << QByteArray("Record_Server") << 0;
    QTest::newRow("log") << QByteArray("Talk_Log_Server") << 1;
    QTest::newRow("vad") << QByteArray("Vad_Ptt_Time_Out") << 2;
    QTest::newRow("name") << QByteArray("System_Name") << 4;
    QTest::newRow("lower case") << QByteArray("system_name") << 5;
    QTest::newRow("prefix only") << QByteArray("System_Name2") << 5;
    QTest::newRow("empty") << QByteArray("") << 5;
}

void TestServerServices::parameterTypes()
{
    QFETCH(QByteArray, name);
    QFETCH(int, type);
    QCOMPARE(NxServerParam::typeOfName(name.toStdString()), type);
}

// The text after the first colon must be a number as a whole to count as the port, so "12ab" gives
// 0 and not 12. A third part is ignored: "h:1:2" gives host h and port 1.
void TestServerServices::logServerSplit_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("address and port") << QByteArray("10.0.0.7:8666") << QByteArray("10.0.0.7") << 8666;
    QTest::newRow("colon alone") << QByteArray("10.0.0.7:") << QByteArray("10.0.0.7") << 0;
    QTest::newRow("letters") << QByteArray("10.0.0.7:abc") << QByteArray("10.0.0.7") << 0;
    QTest::newRow("digits then letters") << QByteArray("10.0.0.7:12ab") << QByteArray("10.0.0.7") << 0;
    QTest::newRow("no colon") << QByteArray("10.0.0.7") << QByteArray("10.0.0.7") << 0;
    QTest::newRow("port 0") << QByteArray("127.0.0.1:0") << QByteArray("127.0.0.1") << 0;
    QTest::newRow("empty host") << QByteArray(":3306") << QByteArray("") << 3306;
    QTest::newRow("third part") << QByteArray("h:1:2") << QByteArray("h") << 1;
}

void TestServerServices::logServerSplit()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, host);
    QFETCH(int, port);
    // Values that no row expects, so an output the split forgets to write is noticed, for example
    // the empty host of ":3306" or the port 0 of a value without a colon.
    std::string gotHost = "old";
    int gotPort = -5;
    NxServerConfigMgr::splitLogServer(value.toStdString(), gotHost, gotPort);
    QCOMPARE(qb(gotHost), host);
    QCOMPARE(gotPort, port);
}

// The two readers divide the shapes between them: a list needs an array, a backup answer needs an
// object, and neither accepts the other's. Missing or oddly typed values do not spoil a row; an
// array without a single object in it does count as unreadable, while an empty array is a readable
// list of no rows.
void TestServerServices::configAnswerShapes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("listParsed");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("backupParsed");
    QTest::newRow("rows") << QByteArray("[{\"name\":\"System_Name\",\"value\":\"A\"},{\"name\":\"X\",\"value\":\"1\"}]")
                          << true << 2 << false;
    QTest::newRow("missing keys") << QByteArray("[{}]") << true << 1 << false;
    QTest::newRow("empty array") << QByteArray("[]") << true << 0 << false;
    QTest::newRow("not json") << QByteArray("OK") << false << 0 << false;
    QTest::newRow("object") << QByteArray("{\"BackupFile\":\"f\",\"Md5\":\"m\"}") << false << 0 << true;
    // Rejected although it is an array: neither 1 nor "a" is an object, so there is no row to
    // read. Compare "[]", which is accepted with 0 rows.
    QTest::newRow("rows not objects") << QByteArray("[1,\"a\"]") << false << 0 << false;
    QTest::newRow("nested values") << QByteArray("[{\"name\":[1],\"value\":{\"a\":1}}]") << true << 1 << false;
    QTest::newRow("backup without keys") << QByteArray("{}") << false << 0 << true;
}

void TestServerServices::configAnswerShapes()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, listParsed);
    QFETCH(int, rows);
    QFETCH(bool, backupParsed);
    // Starts empty, so the row count also shows that a body that was not parsed left nothing
    // behind in the list.
    std::vector<NxServerParam> list;
    QCOMPARE(NxServerConfigManage::parseParameterList(body.toStdString(), list), listParsed);
    QCOMPARE(int(list.size()), rows);
    NxServerParam backup;
    QCOMPARE(NxServerConfigManage::parseBackupAnswer(body.toStdString(), backup), backupParsed);
    if (backupParsed)
        QCOMPARE(backup.type, 3);

    // The manager reports exactly the answers it could read.
    NxServerConfigManage m;
    int reports = 0;
    m.setCallback([&reports](unsigned, void *) { ++reports; return 0; });
    m.onResponse(174, body.toStdString());
    m.onResponse(181, body.toStdString());
    // 250 belongs to no reader, so it must not add to the reports. For the "rows" body the sum is
    // 1 from code 174, 0 from 181 and 0 from 250.
    m.onResponse(250, body.toStdString());
    QCOMPARE(reports, int(listParsed) + int(backupParsed));
}

// ---- service logs: texts and readers ----

void TestServerServices::logRequests_data()
{
    // Even kinds ask for a count, odd kinds for a page of 100 rows. The offset counts rows, not
    // pages, and goes into the text unchanged up to the largest int. Kinds 6 and 7 read the same
    // table as 2 and 3.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("sql");
    QTest::newRow("0") << 0 << 0 << QByteArray("select count(*) from userlog;");
    QTest::newRow("1") << 1 << 200 << QByteArray("select * from userlog order by id DESC limit 200, 100 ");
    QTest::newRow("2") << 2 << 0 << QByteArray("select count(*) from talklog;");
    QTest::newRow("3") << 3 << 0 << QByteArray("select * from talklog order by id DESC limit 0, 100");
    QTest::newRow("4") << 4 << 0 << QByteArray("select count(*) from terminallog;");
    QTest::newRow("5") << 5 << 2147483647 << QByteArray("select * from terminallog order by id DESC limit 2147483647, 100");
    QTest::newRow("6") << 6 << 0 << QByteArray("select count(*) from talklog;");
    QTest::newRow("7") << 7 << 100 << QByteArray("select * from talklog order by id DESC limit 100, 100");
    // A kind outside 0..7 falls back to a page of the user log.
    QTest::newRow("other kind") << 9 << 5 << QByteArray("select * from userlog order by id DESC limit 5, 100 ");
}

void TestServerServices::logRequests()
{
    QFETCH(int, kind);
    QFETCH(int, offset);
    QFETCH(QByteArray, sql);
    NxLogManage m;
    // The length includes the trailing space that the user log page text ends with, so dropping
    // that space changes two places of the request.
    const QByteArray expected = "GET OVP/1.0\r\nCSeq: 4\r\nPacket-Type:SqlLog\r\nPacket-Subtype: SqlLog\r\nContent-Length:" +
                                QByteArray::number(sql.size()) + "\r\n\r\n" + sql;
    QCOMPARE(qb(m.buildLogRequest(4, kind, offset)), expected);
}

void TestServerServices::logRows()
{
    NxLogManage m;
    std::vector<std::pair<unsigned, std::vector<NxLogRecord>>> got;
    // What data points to depends on the kind: a vector of records for odd kinds, a 64-bit count
    // for even ones, so the cast is only valid after the parity test. The rows are copied, because
    // the pointer is not relied on after the callback returns.
    m.setCallback([&got](unsigned kind, void *data, int a, int b) {
        if (kind % 2)
            got.emplace_back(kind, *static_cast<std::vector<NxLogRecord> *>(data));
        return a + b;
    });
    // The kind is the answer code less 127: 128 reports kind 1, 130 kind 3, 132 kind 5 and 134
    // kind 7.
    m.onResponse(128, "[{\"id\":\"7\",\"name\":\"admin\",\"ip\":\"1.2.3.4\",\"date\":\"100\",\"content\":\"login\"}]");
    // The id "9x" is read by its leading digits as 9, more leniently than a count, where "12abc"
    // gives 0. begin_time ends up in date and source_name in content.
    m.onResponse(130, "[{\"id\":\"9x\",\"begin_time\":\"1\",\"end_time\":\"2\",\"callerId\":\"12\",\"callerName\":\"A\","
                      "\"calledName\":\"B\",\"type\":\"3\",\"source_name\":\"S\",\"recordfile\":\"r.mp3\"}]");
    // The action of a terminal row is stored in content. The second row has nothing but an id and
    // still has to be kept.
    m.onResponse(132, "[{\"id\":\"3\",\"terminalId\":\"1001\",\"name\":\"T\",\"ip\":\"i\",\"date\":\"5\",\"type\":\"IP\","
                      "\"action\":\"online\"},{\"id\":\"2\"}]");
    m.onResponse(134, "[{\"id\":\"11\",\"recordfile\":\"a/b.mp3\"}]");
    // No callback for empty, unreadable or oddly shaped pages, nor for codes outside 127..134.
    m.onResponse(128, "[]");
    m.onResponse(130, "nonsense");
    m.onResponse(132, "{\"id\":\"1\"}");
    m.onResponse(134, "[[1]]");
    m.onResponse(135, "[{\"id\":\"1\"}]");
    // One report for each of the four readable pages above; the five calls after them must leave
    // the number alone.
    QCOMPARE(int(got.size()), 4);
    QCOMPARE(got[0].first, 1u);
    const NxLogRecord &user = got[0].second.at(0);
    QCOMPARE(user.id, 7);
    QCOMPARE(qb(user.name + "|" + user.ip + "|" + user.date + "|" + user.content), QByteArray("admin|1.2.3.4|100|login"));
    const NxLogRecord &talk = got[1].second.at(0);
    QCOMPARE(talk.id, 9);
    QCOMPARE(talk.callerId, 12);
    QCOMPARE(talk.calledId, 0); // missing key
    QCOMPARE(qb(talk.date + "|" + talk.endTime + "|" + talk.callerName + "|" + talk.calledName + "|" + talk.type + "|" +
                talk.content + "|" + talk.recordFile),
             QByteArray("1|2|A|B|3|S|r.mp3"));
    QCOMPARE(int(got[2].second.size()), 2);
    const NxLogRecord &term = got[2].second.at(0);
    QCOMPARE(term.terminalId, 1001);
    QCOMPARE(qb(term.name + "|" + term.ip + "|" + term.date + "|" + term.type + "|" + term.content),
             QByteArray("T|i|5|IP|online"));
    QCOMPARE(got[3].first, 7u);
    QCOMPARE(qb(got[3].second.at(0).recordFile), QByteArray("a/b.mp3"));
}

void TestServerServices::logCounts_data()
{
    // The value is accepted as a JSON string or as a number, under the column name the count query
    // yields.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("count");
    QTest::newRow("count") << QByteArray("[{\"count(*)\":\"57\"}]") << qint64(57);
    QTest::newRow("number value") << QByteArray("[{\"count(*)\":57}]") << qint64(57);
    QTest::newRow("not json") << QByteArray("<x/>") << qint64(0);
    QTest::newRow("no rows") << QByteArray("[]") << qint64(0);
    QTest::newRow("object") << QByteArray("{\"count(*)\":\"5\"}") << qint64(0);
    QTest::newRow("row not object") << QByteArray("[\"5\"]") << qint64(0);
    // Counts are 64-bit; negative ones and texts that are no count read as 0.
    QTest::newRow("2^31") << QByteArray("[{\"count(*)\":\"2147483648\"}]") << qint64(2147483648LL);
    QTest::newRow("11 digits as a number") << QByteArray("[{\"count(*)\":99999999999}]") << qint64(99999999999LL);
    QTest::newRow("2^63 - 1") << QByteArray("[{\"count(*)\":\"9223372036854775807\"}]")
                              << qint64(9223372036854775807LL);
    // 2^63 is one more than a signed 64-bit value holds. It reads as 0 and is not cut down to the
    // maximum.
    QTest::newRow("beyond 64 bits") << QByteArray("[{\"count(*)\":\"9223372036854775808\"}]") << qint64(0);
    QTest::newRow("negative") << QByteArray("[{\"count(*)\":\"-500\"}]") << qint64(0);
    QTest::newRow("digits and more") << QByteArray("[{\"count(*)\":\"12abc\"}]") << qint64(0);
    QTest::newRow("fraction") << QByteArray("[{\"count(*)\":1.5}]") << qint64(0);
}

// Exactly one report is expected for each row, unreadable bodies included, which then report 0.
// Pages differ: logRows expects no report at all for an unreadable one.
void TestServerServices::logCounts()
{
    QFETCH(QByteArray, body);
    QFETCH(qint64, count);
    NxLogManage m;
    std::vector<std::pair<unsigned, qint64>> got;
    m.setCallback([&got](unsigned kind, void *data, int, int) {
        // For an even kind the data is a single int64_t. Reading it as an int would lose the rows
        // beyond 2^31 - 1.
        got.emplace_back(kind, *static_cast<int64_t *>(data));
        return 0;
    });
    m.setCallback(nullptr); // keeps the stored callback
    m.onResponse(133, body.toStdString());
    // Shows at once that the null callback set above did not replace the stored one and that the
    // answer was reported once.
    QCOMPARE(int(got.size()), 1);
    QCOMPARE(got[0].first, 6u);
    QCOMPARE(got[0].second, count);
}

// ---- schemes: texts, readers and reports ----

void TestServerServices::schemeRequests()
{
    NxSchemeManage m;
    // The second argument is the kind. It leaves no trace in the text, so the answer's kind has to
    // come from the request code.
    QCOMPARE(qb(m.buildListRequest(3, 2)), qb(sqlConfig(3, "schemelist", "select * from timerplan")));
    NxScheme s;
    s.id = 6;
    s.enable = 1;
    s.name = "Night";
    s.comment = "c";
    // A new scheme is sent with Id -1, not the 6 it holds, since the server assigns the id.
    QCOMPARE(qb(m.buildAddRequest(3, s)),
             qb(post(3, "TimerPlan", "{\"Action\":\"Add\",\"Comment\":\"c\",\"Enable\":\"1\",\"Id\":\"-1\",\"Name\":\"Night\"}\n")));
    // Adding ignores the enable flag too: with 0 in the scheme the text still says "1". Change and
    // delete send the flag as it is.
    s.enable = 0;
    QCOMPARE(qb(m.buildAddRequest(3, s)),
             qb(post(3, "TimerPlan", "{\"Action\":\"Add\",\"Comment\":\"c\",\"Enable\":\"1\",\"Id\":\"-1\",\"Name\":\"Night\"}\n")));
    QCOMPARE(qb(m.buildModRequest(3, s)),
             qb(post(3, "TimerPlan", "{\"Action\":\"Mod\",\"Comment\":\"c\",\"Enable\":\"0\",\"Id\":\"6\",\"Name\":\"Night\"}\n")));
    QCOMPARE(qb(m.buildDelRequest(3, s)),
             qb(post(3, "TimerPlan", "{\"Action\":\"Del\",\"Comment\":\"c\",\"Enable\":\"0\",\"Id\":\"6\",\"Name\":\"Night\"}\n")));
    // A toggle is an ordinary change with the flag turned round, here from 0 to 1. The builder
    // also writes the new value into the scheme it is given, so a caller has to restore it if the
    // request is refused.
    QCOMPARE(qb(m.buildSwitchRequest(3, s)),
             qb(post(3, "TimerPlan", "{\"Action\":\"Mod\",\"Comment\":\"c\",\"Enable\":\"1\",\"Id\":\"6\",\"Name\":\"Night\"}\n")));
    // Any value but 0 counts as on, so toggling 7 gives 0.
    s.enable = 7;
    m.buildSwitchRequest(3, s);
    QCOMPARE(s.enable, 0);
    // Kinds outside 0..3 are sent nothing.
    QCOMPARE(centerGetSchemeList(fx.center, 4), -1);
    QCOMPARE(centerAddScheme(fx.center, &s, -1), -1);
}

void TestServerServices::schemeRows()
{
    // Five elements go in and three come out: ids 3, 4 and 5. The empty array is skipped because
    // it is no object.
    std::vector<NxScheme> rows;
    QVERIFY(NxSchemeManage::parseSchemeList(
        "[{\"timerplanId\":\"3\",\"name\":\"A\",\"enable\":\"0\",\"comment\":\"x\"},"
        "{\"timerplanId\":\"4\",\"name\":\"\",\"terminalId\":\"7\",\"enable\":\"1\"},[],{\"enable\":{\"a\":1}},"
        "{\"timerplanId\":\"5\",\"enable\":{\"a\":1}}]",
        rows));
    // The row without a timerplanId is left out.
    QCOMPARE(int(rows.size()), 3);
    QCOMPARE(rows[0].id, 3);
    QCOMPARE(rows[0].enable, 0);
    QCOMPARE(qb(rows[0].comment), QByteArray("x"));
    // An empty name is replaced by "Scheme_" and the row's terminalId, 7, not its timerplanId, 4.
    QCOMPARE(qb(rows[1].name), QByteArray("Scheme_7"));
    // An enable value that is an object reads as 0 and the row is kept.
    QCOMPARE(rows[2].enable, 0);
    std::vector<NxScheme> none;
    QVERIFY(!NxSchemeManage::parseSchemeList("not json", none));
    QVERIFY(none.empty());
}

// A scheme SET whose Id is no whole id is taken and read as nothing: no scheme is reported or
// held under a wrapped or made-up id.
void TestServerServices::schemeSetIdsMustBeWhole()
{
    // The return value of onXmlPush only tells whether the root element is one the manager
    // handles. Bad ids therefore return true as well, and only the missing report shows that they
    // were dropped.
    NxSchemeManage m;
    QStringList changed;
    m.setCallbacks(nullptr, nullptr,
                   [&changed](NxScheme *s, int kind) { changed << QString("%1 %2").arg(kind).arg(s->id); return 0; },
                   nullptr);
    QVERIFY(m.onXmlPush("<?xml version=\"1.0\"?><Scheme Id=\"6\" SchemeName=\"kept\"/>"));
    // The first id is one above the int range, the second is 2^32 + 1 and would wrap to 1, the
    // third is 2^63. "12x" must not be read as 12, unlike the id "9x" of a log row.
    for (const char *id : {"2147483648", "4294967297", "9223372036854775808", "abc", "", "12x"})
        QVERIFY(m.onXmlPush(std::string("<?xml version=\"1.0\"?><Scheme Id=\"") + id + "\" SchemeName=\"bad\"/>"));
    QVERIFY(m.onXmlPush("<?xml version=\"1.0\"?><Scheme SchemeName=\"bad\"/>"));
    QCOMPARE(changed, QStringList{"0 6"});
    // The first, valid push is still the current scheme: a dropped one does not even overwrite
    // part of it.
    QCOMPARE(m.currentScheme().id, 6);
    QCOMPARE(qb(m.currentScheme().name), QByteArray("kept"));
}

void TestServerServices::schemeManagerReports()
{
    // Answer codes come in groups of four per kind, starting at 79: list, add, change, delete. So
    // 88 is 79 + 2 * 4 + 1, the add answer of kind 2. The calls below are logged in order and
    // compared with one expected sequence at the end, so a step added in the middle needs its
    // entry at the same place there.
    NxSchemeManage m;
    std::vector<QString> calls;
    m.setCallbacks(
        [&calls](std::vector<NxScheme> *list, int kind) { calls.push_back(QString("list %1 %2").arg(kind).arg(list->size())); return 0; },
        [&calls](NxScheme *s, int kind) { calls.push_back(QString("added %1 %2").arg(kind).arg(s->id)); return 0; },
        [&calls](NxScheme *s, int kind) { calls.push_back(QString("changed %1 %2").arg(kind).arg(s->id)); return 0; },
        [&calls](int id, int kind) { calls.push_back(QString("deleted %1 %2").arg(kind).arg(id)); return 0; });

    m.onResponse(79, "[{\"timerplanId\":\"1\"},{\"timerplanId\":\"2\"}]");
    m.onResponse(79, "broken");  // not JSON, not empty: the held list again
    m.onResponse(79, "{\"timerplanId\":\"1\"}"); // an object is no list: the held list again
    m.onResponse(79, "");        // nothing
    m.onResponse(87, "[{\"timerplanId\":\"5\"}]");
    // Add and change answers carry no scheme of their own: nothing is reported for them.
    m.onResponse(80, "{\"Id\":\"3\"}");
    m.onResponse(81, "{\"Id\":\"3\"}");
    // A SET fills the current scheme and reports it; the answer to the add or change that waited
    // for it reports it once more, an answer naming no such request does not.
    NxScheme asked;
    // Registers an add under sequence number 2. The scheme pushed next is tied to it, and the
    // answer with that number then reports "added 2 8" after the push's own "changed 2 8".
    m.buildAddRequest(2, asked);
    QVERIFY(m.onXmlPush("<?xml version=\"1.0\"?><PowerScheme Id=\"8\" SchemeName=\"P\" Status=\"1\" level=\"4\"/>"));
    QCOMPARE(m.currentScheme().level, 4);
    QCOMPARE(m.currentScheme().type, 0);
    // onResponse takes no sequence number, so the number of the request being answered is set
    // beforehand.
    NxBaseMgr::setAnsweredCSeq(2);
    m.onResponse(88, "{}");
    // Same sequence number, but code 89 answers a change and the request waiting was an add, so
    // nothing is reported.
    m.onResponse(89, "{}");
    asked.id = 9;
    // Scheme 9 is asked for and scheme 9 is pushed, so the answer repeats the report: "changed 0
    // 9" stands twice in the expected list.
    m.buildModRequest(3, asked);
    QVERIFY(m.onXmlPush("<?xml version=\"1.0\"?><Scheme Id=\"9\"/>"));
    QCOMPARE(m.currentScheme().level, 4); // kept when absent
    // Status is missing from this push and enable falls back to 0, although scheme 8 had set it to
    // 1. Level, just above, behaves the other way.
    QCOMPARE(m.currentScheme().enable, 0);
    NxBaseMgr::setAnsweredCSeq(3);
    m.onResponse(81, "{}");
    // A SET of another scheme while a change of scheme 9 waits is no answer to that change: the
    // change's answer reports nothing of it.
    m.buildModRequest(4, asked);
    QVERIFY(m.onXmlPush("<?xml version=\"1.0\"?><Scheme Id=\"10\" SchemeName=\"Other\"/>"));
    NxBaseMgr::setAnsweredCSeq(4);
    m.onResponse(81, "{}");
    // A delete answer reports the id the delete was built for.
    NxScheme gone;
    // Only the id needs filling. The delete answer 467 lines in has an empty body, so the id can
    // come from nowhere but the remembered request.
    gone.id = 2;
    m.buildDelRequest(1, gone);
    // The manager holds one list, that of the last readable list answer, whatever its kind.
    QCOMPARE(int(m.schemeList().size()), 1); // scheme 5 of the 87 answer; 2 was not held
    NxBaseMgr::setAnsweredCSeq(1);
    m.onResponse(82, "");
    // The number is set on the class and not on m, so it would outlive this manager. -1 stands for
    // no answer.
    NxBaseMgr::setAnsweredCSeq(-1);
    // A root element the manager does not know is left to others, hence false.
    QVERIFY(!m.onXmlPush("<?xml version=\"1.0\"?><Other Id=\"1\"/>"));
    // A SET of a scheme root that is no well-formed XML is taken and reports nothing.
    QVERIFY(m.onXmlPush("<?xml version=\"1.0\"?><Scheme Id=\"4"));
    QVERIFY(m.onXmlPush("<?xml version=\"1.0\"?><Scheme"));
    // Deep nesting below the root costs nothing: only the root's attributes are read.
    QVERIFY(m.onXmlPush("<?xml version=\"1.0\"?><Scheme Id=\"14\" SchemeName=\"a>b\">" +
                        std::string(200000, '<') + "</Scheme>"));
    // The name contains a ">", so the end of the root tag cannot be found by looking for the first
    // such character.
    QCOMPARE(qb(m.currentScheme().name), QByteArray("a>b"));
    // A push of rows is reported scheme by scheme as changes of kind 0, not as a new list. The
    // unreadable push after it is taken and reports nothing.
    QVERIFY(m.onPush("SqlConfig_timerplan", "[{\"timerplanId\":\"12\"},{\"timerplanId\":\"13\"}]"));
    QVERIFY(m.onPush("SqlConfig_timerplan", "garbage"));
    // The subtype has to match whole; one letter more and the push is refused.
    QVERIFY(!m.onPush("SqlConfig_timerplanx", "[]"));
    // The element name decides the kind: "AmpSchemeData" reports kind 1 and "VolumeScheme" kind 3.
    // "Scheme" leads to no report, so the expected list ends with two deletes.
    m.onDelete("AmpSchemeData", 5);
    m.onDelete("VolumeScheme", 6);
    m.onDelete("Scheme", 7);

    const std::vector<QString> expected = {
        "list 0 2", "list 0 2", "list 0 2", "list 2 1", "changed 2 8", "added 2 8", "changed 0 9", "changed 0 9", "changed 0 10", "deleted 0 2",
        "changed 0 14", "changed 0 12", "changed 0 13", "deleted 1 5", "deleted 3 6"};
    // Joined into one text, so a failure shows the whole sequence and not just the first differing
    // entry.
    QCOMPARE(QStringList(calls.begin(), calls.end()).join(", "), QStringList(expected.begin(), expected.end()).join(", "));
}

// The schemes of one push leave the list, the notices and the delivered scheme that applying
// them one by one leaves: held ones replaced in place, new ones appended in row order, a row
// without an id skipped.
void TestServerServices::schemePushAppliedTogether()
{
    NxSchemeListMgr *cache = NxSchemeListMgr::instance();
    // The underscore is needed because Qt's headers define signals as a macro.
    NxQtViewSignal *signals_ = cache->getViewCtrl(3)->signalObject();
    std::vector<NxScheme> held;
    // The held ids are the even numbers from 2 to 2000, all with empty names, so an untouched
    // scheme is recognisable in the result.
    for (int i = 1; i <= 1000; ++i) {
        NxScheme s;
        s.id = 2 * i;
        held.push_back(s);
    }
    std::vector<NxScheme> rows;
    // An even i renames held scheme 2 * i, an odd i brings new scheme i. From the top: 1000 gives
    // id 2000, 999 gives 999, 998 gives 1996. That makes 500 updates and 500 additions,
    // alternating, in falling order, so an implementation that sorts or groups the rows shows up.
    for (int i = 1000; i >= 1; --i) {
        NxScheme s;
        s.id = i % 2 ? i : 2 * i; // new odd ids and held even ones, from the top down
        s.name = "pushed " + std::to_string(i);
        rows.push_back(s);
    }
    // Placed among the other rows, so skipping it has to leave the rows before and after it as
    // they are.
    rows.insert(rows.begin() + 10, NxScheme()); // id 0: no scheme
    // Runs the same push either way from the same start and returns three texts: notices, list and
    // the id of the delivered scheme.
    const auto apply = [&](bool together) {
        // Puts the list back to the held schemes, so the second run does not build on the first.
        // The connections are made after this, and only the push's own notices are recorded.
        cache->onSchemeList(&held, 3);
        QStringList notices;
        // Context object of both connections. They end with it, so the second run does not write
        // into the first run's notices, which no longer exist by then.
        QObject receiver;
        QObject::connect(signals_, &NxQtViewSignal::addTerminal, &receiver, [&notices](int id) { notices << QString("add %1").arg(id); });
        QObject::connect(signals_, &NxQtViewSignal::updateTerminal, &receiver, [&notices](int id) { notices << QString("update %1").arg(id); });
        // A copy for each run, because the callbacks take the schemes by non-const access and
        // could alter them.
        std::vector<NxScheme> pushed = rows;
        if (together) {
            cache->onSchemesPushed(pushed, 3);
        } else {
            for (NxScheme &s : pushed)
                cache->onSchemeChanged(&s, 3);
        }
        // Delivers notices that were queued rather than called directly, before they are read.
        QCoreApplication::processEvents();
        QStringList list;
        // Points into the cache. The tests pair each list they get with unlock(), so the entries
        // are copied into texts before that call.
        QList<NxScheme> *now = cache->getSchemeList(3);
        for (const NxScheme &s : *now)
            list << QString("%1 %2").arg(s.id).arg(QString::fromStdString(s.name));
        cache->unlock();
        return QStringList{notices.join(", "), list.join(", "), QString::number(cache->currentScheme().id)};
    };
    const QStringList oneByOne = apply(false);
    const QStringList together = apply(true);
    QCOMPARE(together, oneByOne);
    // The two runs could agree and both be wrong, so the result is also checked against known
    // values: scheme 2 keeps its empty name, while 4 was renamed by i = 2.
    QVERIFY2(together.at(1).startsWith("2 , 4 pushed 2, 6 , 8 pushed 4, "), qPrintable(together.at(1).left(60)));
    QVERIFY2(together.at(1).endsWith("3 pushed 3, 1 pushed 1"), qPrintable(together.at(1).right(60)));
    QVERIFY(together.at(0).startsWith("update 2000, add 999, update 1996, add 997"));
    // The last row, i = 1, has id 1 and is therefore the scheme delivered last.
    QCOMPARE(together.at(2), QString("1"));
}

void TestServerServices::schemeCacheCallbacks()
{
    // No earlier test of this program uses kind 3.
    NxSchemeListMgr *cache = NxSchemeListMgr::instance();
    NxQtViewSignal *signals_ = cache->getViewCtrl(3)->signalObject();
    // The logs are attached before the first call, as a signal emitted earlier would not be
    // counted.
    SignalLog have(signals_, &NxQtViewSignal::haveTerminals);
    SignalLog added(signals_, &NxQtViewSignal::addTerminal);
    SignalLog updated(signals_, &NxQtViewSignal::updateTerminal);
    SignalLog deleted(signals_, &NxQtViewSignal::delTerminal);
    std::vector<NxScheme> list(2);
    list[0].id = 1;
    list[1].id = 2;
    cache->onSchemeList(&list, 3);
    NxScheme s;
    // Scheme 2 is held, so this updates it in place. The same callback with id 9, which is not
    // held, adds it and signals an addition.
    s.id = 2;
    s.name = "changed";
    cache->onSchemeChanged(&s, 3);
    s.id = 9;
    cache->onSchemeChanged(&s, 3);
    NxScheme zero; // id 0: a report without a scheme
    cache->onSchemeAdded(&zero, 3);
    cache->onSchemeChanged(&zero, 3);
    cache->onSchemeDeleted(1, 3);
    // 77 is not in the list, yet the delete is signalled, so views must cope with ids they do not
    // know.
    cache->onSchemeDeleted(77, 3);
    // A null list and a kind outside 0..3 are both ignored: no signal, and the schemes of kind 3
    // stay as they are.
    cache->onSchemeList(nullptr, 3);
    cache->onSchemeList(&list, 4);
    QCOMPARE(have.count(), 1);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).toInt(), 9);
    QCOMPARE(deleted.count(), 2);
    QCOMPARE(deleted.at(1).at(0).toInt(), 77);
    QList<NxScheme> *held = cache->getSchemeList(3);
    QVERIFY(held);
    // Of the first list, 1 was deleted and 2 renamed; 9 was appended. The two reports with id 0
    // left nothing.
    QCOMPARE(held->size(), 2);
    QCOMPARE(held->at(0).id, 2);
    QCOMPARE(qb(held->at(0).name), QByteArray("changed"));
    QCOMPARE(held->at(1).id, 9);
    cache->unlock();
    // A copy, not a pointer into the list.
    NxScheme found;
    QVERIFY(cache->findScheme(9, 3, found));
    found.name = "local";
    QVERIFY(cache->findScheme(9, 3, found));
    QCOMPARE(qb(found.name), QByteArray("changed"));
    QVERIFY(!cache->findScheme(9, 5, found));
    QVERIFY(!cache->getSchemeList(4));
}

// ---- server parameters end to end ----

void TestServerServices::parametersEndToEnd()
{
    NxServerConfigMgr *cfg = NxServerConfigMgr::instance();
    SignalLog got(cfg, &NxServerConfigMgr::gotServerList);
    // 0 means the server accepted the request. The rows come through the callback and the signal,
    // so they are waited for separately.
    QCOMPARE(cfg->requestSystemParameter(), 0);
    QTRY_COMPARE(got.count(), 1);
    const QList<NxServerParam> params = cfg->parameterListCopy();
    QCOMPARE(params.size(), 5);
    QCOMPARE(qb(params.at(0).name), QByteArray("Record_Server"));
    QCOMPARE(params.at(0).type, 0);
    QCOMPARE(params.at(3).type, 4);
    QCOMPARE(params.at(4).type, 5);

    std::string host = "x";
    QCOMPARE(cfg->requestLogServer(host), 0);
    QCOMPARE(qb(host), QByteArray("127.0.0.1"));

    cfg->setParameter("10.9.8.7:8666", 179);
    QCOMPARE(cfg->requestLogServer(host), 8666);
    QCOMPARE(qb(host), QByteArray("10.9.8.7"));
    // Writes the starting value back for the tests that follow.
    QCOMPARE(cfg->sendSetRequest("127.0.0.1:0", 179), 0);
    QCOMPARE(cfg->requestLogServer(host), 0);

    QCOMPARE(cfg->sendSetRequest("Main hall", 173), 0);
    QCOMPARE(cfg->setVadPttTimeOut("45"), 0);
    QCOMPARE(cfg->requestSystemParameter(), 0);
    // The log has been counting since the start of the test, so the second list makes 2.
    QTRY_COMPARE(got.count(), 2);
    QCOMPARE(qb(cfg->parameterListCopy().at(2).value), QByteArray("45"));
    QCOMPARE(qb(cfg->parameterListCopy().at(3).value), QByteArray("Main hall"));
}

void TestServerServices::logServerKeptWithoutRows()
{
    NxServerConfigMgr *cfg = NxServerConfigMgr::instance();
    QCOMPARE(cfg->sendSetRequest("10.0.0.3:3306", 179), 0);
    std::string host;
    QCOMPARE(cfg->requestLogServer(host), 3306);
    fx.answerPlain("TbLogServer", "[]\n");
    // Emptied so the next check proves that the host is filled in again from the last known value,
    // not merely left over from the call before.
    host.clear();
    QCOMPARE(cfg->requestLogServer(host), 3306);
    QCOMPARE(qb(host), QByteArray("10.0.0.3"));
    fx.clearFaults();
    fx.refuse("TbLogServer");
    // A refused query gives the last known server too, so the return value does not tell a caller
    // that the query failed.
    QCOMPARE(cfg->requestLogServer(host), 3306);
    fx.clearFaults();
    // The simulator's --talk-log-server option points the parameter at a log database.
    QVERIFY(simSetTalkLogServer(*fx.installation, "127.0.0.1:8666"));
    QCOMPARE(cfg->requestLogServer(host), 8666);
    QCOMPARE(qb(host), QByteArray("127.0.0.1"));
    QCOMPARE(cfg->sendSetRequest("127.0.0.1:0", 179), 0);
}

void TestServerServices::parameterRefusals_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("time-out letters") << 177 << QByteArray("soon");
    QTest::newRow("record server without port") << 176 << QByteArray("10.0.0.1");
    // 70000 is beyond the highest TCP port, 65535.
    QTest::newRow("log server port too big") << 179 << QByteArray("10.0.0.1:70000");
    QTest::newRow("empty name") << 173 << QByteArray("");
    QTest::newRow("empty password") << 180 << QByteArray("");
    QTest::newRow("backup into a folder") << 181 << QByteArray("../etc/passwd");
}

void TestServerServices::parameterRefusals()
{
    QFETCH(int, code);
    QFETCH(QByteArray, text);
    NxServerConfigMgr *cfg = NxServerConfigMgr::instance();
    SignalLog backup(cfg, &NxServerConfigMgr::gotBackupMd5);
    // 1 means the server refused; 0 means it accepted, and schemeRefusedToggleKeepsRecord shows 3
    // for no answer.
    QCOMPARE(cfg->sendSetRequest(text.toStdString(), code), 1);
    QCOMPARE(cfg->requestSystemParameter(), 0);
    // Reads the parameters afresh from the server to see that the refused text was not stored. The
    // empty texts are left out of the comparison, as another parameter may rightly be empty.
    for (const NxServerParam &p : cfg->parameterListCopy())
        QVERIFY2(p.value != text.toStdString() || text.isEmpty(), p.name.c_str());
    QCOMPARE(backup.count(), 0);
}

namespace {
QStringList logged;
QtMessageHandler previousHandler = nullptr;
// qInstallMessageHandler takes a plain function, so the collected lines live outside it. Each
// message is passed on to the handler that was there before, which keeps the test output complete.
void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    logged << message;
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

void TestServerServices::passwordNeverLogged()
{
    // Turns debug messages on in every category. With them filtered out, the test could pass
    // without having looked at the lines most likely to hold a request text.
    QLoggingCategory::setFilterRules("*.debug=true");
    logged.clear();
    previousHandler = qInstallMessageHandler(keepMessage);
    const int result = NxServerConfigMgr::instance()->sendSetRequest("Very$ecret77", 180);
    // The handler and the filter are put back before the first check, because a failing check
    // leaves the slot at once and would keep both in place for later tests.
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules("*.debug=false");
    QCOMPARE(result, 0);
    // Proves that the password really went out, so its absence from the log means something.
    QVERIFY(fx.lastBody("POST", "ModTalkManagerInfo").find("Very$ecret77") != std::string::npos);
    for (const QString &line : logged)
        QVERIFY2(!line.contains("Very$ecret77"), qPrintable(line));
    QCOMPARE(fx.installation->rowCopy("talkmanager", 1)["password"].asString(), std::string("Very$ecret77"));
}

void TestServerServices::backupAndRecovery()
{
    NxServerConfigMgr *cfg = NxServerConfigMgr::instance();
    SignalLog md5(cfg, &NxServerConfigMgr::gotBackupMd5);
    QCOMPARE(cfg->sendSetRequest("Kvo_2026-12-15.backup", 181), 0);
    QTRY_COMPARE(md5.count(), 1);
    const NxServerParam answer = cfg->backupAnswerCopy();
    QCOMPARE(qb(answer.name), QByteArray("Kvo_2026-12-15.backup"));
    // An MD5 digest has 128 bits, which makes 32 hexadecimal digits.
    QCOMPARE(int(answer.value.size()), 32);
    QCOMPARE(answer.type, 3);
    // File name and checksum must belong together: the right pair is accepted, while a wrong
    // checksum or an unknown file is refused with 1.
    QCOMPARE(cfg->sendRecoveryRequest(answer.name, answer.value, 182), 0);
    QCOMPARE(cfg->sendRecoveryRequest(answer.name, "0123", 182), 1);
    QCOMPARE(cfg->sendRecoveryRequest("Kvo_1999-01-01.backup", answer.value, 182), 1);
    // A backup answer that is not JSON changes nothing and emits nothing.
    fx.answerPlain("DataBackup", "done\n");
    QCOMPARE(cfg->sendSetRequest("Kvo_other.backup", 181), 0);
    // A signal that must not come cannot be waited for, so the test allows 50 ms for a wrong one
    // to arrive.
    QTest::qWait(50);
    QCOMPARE(md5.count(), 1);
    QCOMPARE(qb(cfg->backupAnswerCopy().name), QByteArray("Kvo_2026-12-15.backup"));
}

void TestServerServices::configPauses()
{
    NxServerConfigMgr *cfg = NxServerConfigMgr::instance();
    pauses.clear();
    // The recorder takes the place of the real sleep, so the requested pauses are noted without
    // being waited out.
    NxRetry::setSleeper(&recordPause);
    std::string host;
    cfg->requestSystemParameter();
    cfg->requestLogServer(host);
    cfg->sendSetRequest("Main hall", 173);
    // Gives the first of the two expected pauses; the list request for kind 2 gives the second.
    // The parameter calls before and the delete after add none.
    NxServiceLogMgr::instance()->requestLog(0, 0);
    // The scheme list pauses 10 ms after its request; scheme changes are sent once, unpaused.
    QVERIFY(!NxSchemeListMgr::instance()->getSchemeList(2));
    NxScheme unknown;
    // No scheme has this id, so the server refuses the delete. A refusal must not lead to a repeat
    // with a pause either.
    unknown.id = 4242;
    QCOMPARE(NxSchemeListMgr::instance()->delScheme(unknown, 0), 1);
    NxRetry::setSleeper(nullptr);
    // The answered parameter requests take no pause; a busy one waits 100 ms before its repeat
    // (the pause counts of untilNotBusy).
    QCOMPARE(pauses, (std::vector<int>{10, 10}));
}

// ---- service logs end to end ----

void TestServerServices::configCallsSendOnlyWhatIsBuilt()
{
    // Forgets the requests of earlier tests, otherwise the checks for nothing received could not
    // hold.
    fx.sim.clearReceived();
    NxRequestParam p;
    p.code = 175;  // no request of the manager
    p.text = "x";
    // -1 means that nothing was sent, as opposed to the server's results 0 and 1.
    QCOMPARE(centerQueryServerConfig(fx.center, &p), -1);
    QCOMPARE(centerSetServerConfig(fx.center, &p), -1);
    p.code = 173;  // a change, not a query
    QCOMPARE(centerQueryServerConfig(fx.center, &p), -1);
    QCOMPARE(centerSetServerConfig(fx.center, nullptr), -1);
    QCOMPARE(centerSetServerConfig(nullptr, &p), -1);
    QVERIFY(fx.sim.received("GET").empty());
    QVERIFY(fx.sim.received("POST").empty());

    // The counterpart to the checks above: with a query code the same parameter object sends
    // exactly one request, so the empty lists were not due to a dead connection.
    p.code = 174;
    p.text = "System_Parameter";
    QCOMPARE(centerQueryServerConfig(fx.center, &p), 0);
    QCOMPARE(int(fx.sim.received("GET").size()), 1);
}

void TestServerServices::logPagesEndToEnd()
{
    NxServiceLogMgr *logs = NxServiceLogMgr::instance();
    SignalLog size(logs, &NxServiceLogMgr::gotUserLogSize);
    SignalLog list(logs, &NxServiceLogMgr::gotUserLogList);
    QCOMPARE(logs->requestLog(0, 0), 0);
    QTRY_COMPARE(size.count(), 1);
    const int rows = size.at(0).at(0).toInt();
    QVERIFY(rows > 1000);

    QCOMPARE(logs->requestLog(1, 0), 0);
    QTRY_COMPARE(list.count(), 1);
    std::vector<NxLogRecord> page = logs->getUserLogList();
    QCOMPARE(int(page.size()), 100);
    // Pages run from the newest id down, and the simulated rows are numbered 1 to the count, so
    // the first id equals the count and the hundredth is 99 less.
    QCOMPARE(page.front().id, rows);
    QCOMPARE(page.back().id, rows - 99);
    QVERIFY(!page.front().name.empty());

    // The last page is partial; past the end nothing arrives and the last page stays.
    const int lastOffset = (rows - 1) / 100 * 100;
    QCOMPARE(logs->requestLog(1, lastOffset), 0);
    QTRY_COMPARE(list.count(), 2);
    page = logs->getUserLogList();
    QCOMPARE(page.back().id, 1);
    // The request itself succeeds with 0. An empty page makes no callback (see logRows), so the
    // cache is not told and keeps its page.
    QCOMPARE(logs->requestLog(1, lastOffset + 100), 0);
    QTest::qWait(50);
    QCOMPARE(list.count(), 2);
    QCOMPARE(logs->getUserLogList().back().id, 1);
    QVERIFY(fx.lastBody("GET", "SqlLog").find("limit " + std::to_string(lastOffset + 100) + ", 100") != std::string::npos);

    SignalLog termList(logs, &NxServiceLogMgr::gotTermLogList);
    QCOMPARE(logs->requestLog(5, 200), 0);
    QTRY_COMPARE(termList.count(), 1);
    QVERIFY(logs->getTermLogList().front().terminalId > 1000);

    fx.refuse("SqlLog");
    QCOMPARE(logs->requestLog(5, 0), 1);
    // The page fetched before the refusal is still held in full.
    QCOMPARE(logs->getTermLogList().size(), size_t(100));
}

// Kinds 6 and 7 send the same SQL as 2 and 3. Only the kind keeps the answers apart, so both the
// signals and the stored pages of the talk log must stay untouched.
void TestServerServices::talkRecordsApart()
{
    NxServiceLogMgr *logs = NxServiceLogMgr::instance();
    SignalLog talk(logs, &NxServiceLogMgr::gotTalkLogList);
    SignalLog records(logs, &NxServiceLogMgr::gotTalkRecordList);
    SignalLog recordSize(logs, &NxServiceLogMgr::gotTalkRecordSize);
    const std::vector<NxLogRecord> talkBefore = logs->getTalkLogList();
    QCOMPARE(logs->requestLog(6, 0), 0);
    QCOMPARE(logs->requestLog(7, 0), 0);
    QTRY_COMPARE(records.count(), 1);
    QTRY_COMPARE(recordSize.count(), 1);
    QCOMPARE(talk.count(), 0);
    QCOMPARE(logs->getTalkLogList().size(), talkBefore.size());
    const std::vector<NxLogRecord> page = logs->getTalkRecordList();
    QCOMPARE(int(page.size()), 100);
    NxLogRecord found;
    // The lookup goes by record id, not by position in the page.
    QVERIFY(logs->findTalkRecord(page.at(5).id, found));
    QCOMPARE(found.recordFile, page.at(5).recordFile);
    QVERIFY(!logs->findTalkRecord(-3, found));
}

// ---- schemes end to end ----

void TestServerServices::schemeListEndToEnd()
{
    NxSchemeListMgr *cache = NxSchemeListMgr::instance();
    SignalLog have(cache->getViewCtrl(0)->signalObject(), &NxQtViewSignal::haveTerminals);
    fx.sim.clearReceived();
    // A list not yet loaded returns null and sends the request; the caller learns from the signal
    // when to ask again.
    QVERIFY(!cache->getSchemeList(0));
    QCOMPARE(int(fx.sim.received("GET", "SqlConfig").size()), 1);
    QTRY_COMPARE(have.count(), 1);
    QList<NxScheme> *list = cache->getSchemeList(0);
    QVERIFY(list);
    QCOMPARE(list->size(), 3);
    QCOMPARE(list->at(0).id, 1);
    QCOMPARE(list->at(2).enable, 0);
    cache->unlock();
    // Still 1: the second call was answered from the cache.
    QCOMPARE(int(fx.sim.received("GET", "SqlConfig").size()), 1);
}

void TestServerServices::schemeAddModSwitchDelete()
{
    NxSchemeListMgr *cache = NxSchemeListMgr::instance();
    NxQtViewSignal *sig = cache->getViewCtrl(0)->signalObject();
    SignalLog added(sig, &NxQtViewSignal::addTerminal);
    SignalLog updated(sig, &NxQtViewSignal::updateTerminal);
    SignalLog deleted(sig, &NxQtViewSignal::delTerminal);

    NxScheme s;
    s.name = "Exam week";
    s.comment = "June";
    s.enable = 0;
    QCOMPARE(cache->addScheme(s, 0), 0);
    // Schemes 1 to 3 exist already. addScheme writes the stored row back into s, which is how the
    // caller gets its id, and the enable flag of 1 that adding sets in spite of the 0 above.
    QVERIFY(s.id > 3);
    QCOMPARE(s.enable, 1);
    QTRY_COMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).toInt(), s.id);
    NxScheme cached;
    QVERIFY(cache->findScheme(s.id, 0, cached));
    QCOMPARE(qb(cached.comment), QByteArray("June"));

    s.name = "Exam weeks";
    QCOMPARE(cache->modScheme(s, 0), 0);
    QVERIFY(cache->findScheme(s.id, 0, cached));
    QCOMPARE(qb(cached.name), QByteArray("Exam weeks"));

    QCOMPARE(cache->switchScheme(s, 0), 0);
    QCOMPARE(s.enable, 0);
    QVERIFY(fx.lastBody("POST", "TimerPlan").find("\"Enable\":\"0\"") != std::string::npos);
    QVERIFY(cache->findScheme(s.id, 0, cached));
    QCOMPARE(cached.enable, 0);
    QCOMPARE(cache->switchScheme(s, 0), 0);
    QCOMPARE(s.enable, 1);
    // One change and two toggles make three updates at least. There can be more, because a pushed
    // scheme is reported and the answer to the change may report it again.
    QTRY_VERIFY(updated.count() >= 3);

    NxScheme first;
    QVERIFY(cache->findScheme(1, 0, first));
    QCOMPARE(cache->delScheme(first, 0), 1); // the default scheme
    NxScheme second;
    QVERIFY(cache->findScheme(2, 0, second));
    QCOMPARE(cache->delScheme(second, 0), 1); // still has timer tasks
    QCOMPARE(cache->delScheme(s, 0), 0);
    QTRY_VERIFY(!cache->findScheme(s.id, 0, cached));
    // The answer reports the delete, then the server's DELETE notice reports it again: the
    // receive thread emits into the logs until the notice, the last message of the test, is
    // handled, so they stay until then.
    QTRY_COMPARE(deleted.count(), 2);
    QCOMPARE(deleted.at(0).at(0).toInt(), s.id);
    QCOMPARE(deleted.at(1).at(0).toInt(), s.id);
    // The two refused deletes must not have removed anything from the cache.
    QVERIFY(cache->findScheme(1, 0, cached));
    QVERIFY(cache->findScheme(2, 0, cached));
}

// An answer is late when its request was settled with "no answer" first, or when it came
// between the end of the wait and the settling; each is reported once, with what was sent.
void TestServerServices::schemeLateAnswers()
{
    // settle() closes a request with the result its caller was given: 0 accepted, 1 refused, 3 no
    // answer; its last argument is the kind. Operations are 1 add, 2 change and 3 delete, with a
    // toggle being a change that carries a flag.
    NxSchemeManage m;
    QStringList calls;
    m.setCallbacks([](std::vector<NxScheme> *, int) { return 0; }, [](NxScheme *, int) { return 0; },
                   [](NxScheme *, int) { return 0; },
                   [&calls](int id, int kind) { calls << QString("deleted %1 %2").arg(kind).arg(id); return 0; });
    m.setLateCallback([&calls](const NxSchemeLateAnswer &a, int kind) {
        calls << QString("late %1 op %2%3 %4 %5 enable %6")
                     .arg(kind)
                     .arg(a.operation)
                     .arg(a.toggle ? " toggle" : "")
                     .arg(a.ok ? "ok" : "refused")
                     .arg(QString::fromStdString(a.sent.name))
                     .arg(a.sent.enable);
    });
    NxScheme s;
    s.id = 5;
    s.name = "Night";
    s.enable = 0;
    // Delivers one answer as the connection would: the sequence number first, then the result,
    // then the number reset so that nothing later is matched to this request.
    const auto answer = [&m](int cseq, int code, bool ok) {
        NxBaseMgr::setAnsweredCSeq(cseq);
        if (ok)
            m.onResponse(code, "{}");
        else
            m.onFailure(code, "refused");
        NxBaseMgr::setAnsweredCSeq(-1);
    };
    // Given up, then refused.
    m.buildAddRequest(1, s);
    // Settling alone tells nothing, since no answer has come yet. The refusal that follows is the
    // late one. It names the scheme as handed in, with enable 0, although the add text carries
    // "1".
    m.settle(1, 3, 0);
    QVERIFY(calls.isEmpty());
    answer(1, 80, false);
    answer(1, 80, false); // a second answer to the same request is no answer to tell
    // Refused before the settling with "no answer": the settling tells it.
    m.buildModRequest(2, s);
    answer(2, 81, false);
    // Still only the report of the first request: before settling, the refusal may yet reach the
    // waiting caller.
    QCOMPARE(calls.size(), 1);
    m.settle(2, 3, 0);
    // Settled with its own answer's result: nothing is late.
    m.buildModRequest(3, s);
    // Here the caller got the refusal itself, and in the next case the acceptance, so reporting
    // either again would tell it twice.
    answer(3, 81, false);
    m.settle(3, 1, 0);
    m.buildModRequest(4, s);
    m.settle(4, 0, 0);
    answer(4, 81, true);
    // A toggle given up and accepted late, of kind 1; a delete given up and accepted late.
    NxScheme toggled = s;
    m.buildSwitchRequest(5, toggled);
    m.settle(5, 3, 1);
    answer(5, 85, true);
    m.buildDelRequest(6, s);
    m.settle(6, 3, 0);
    answer(6, 82, true);
    // A delete accepted late gives two reports: the ordinary one, which lets the cache drop the
    // scheme, and then the late one.
    QCOMPARE(calls, (QStringList{"late 0 op 1 refused Night enable 0", "late 0 op 2 refused Night enable 0",
                                 "late 1 op 2 toggle ok Night enable 1", "deleted 0 5",
                                 "late 0 op 3 ok Night enable 0"}));
}

void TestServerServices::schemeRefusedToggleKeepsRecord()
{
    NxSchemeListMgr *cache = NxSchemeListMgr::instance();
    NxScheme s;
    QVERIFY(cache->findScheme(2, 0, s));
    const int before = s.enable;
    fx.refuse("TimerPlan");
    // Building the toggle has already flipped the flag in s, so after the refusal it must be
    // turned back for the caller.
    QCOMPARE(cache->switchScheme(s, 0), 1);
    QCOMPARE(s.enable, before);
    NxScheme cached;
    QVERIFY(cache->findScheme(2, 0, cached));
    QCOMPARE(cached.enable, before);
    fx.clearFaults();
    // The server now stays silent in place of refusing, which gives 3. The earlier refusal is
    // cleared first, or it would still be in force.
    fx.mute("TimerPlan");
    s.name = "never stored";
    QCOMPARE(cache->modScheme(s, 0), 3);
    QVERIFY(cache->findScheme(2, 0, cached));
    // Without a confirmed answer the edit must not reach the cache.
    QVERIFY(cached.name != "never stored");
}

void TestServerServices::schemeStaleAnswerStoresNothing()
{
    NxSchemeListMgr *cache = NxSchemeListMgr::instance();
    // A SET has filled the manager's current scheme with scheme 2 before these requests.
    fx.sim.push(SimText::set("", "", "<?xml version=\"1.0\"?><Scheme Id=\"2\" SchemeName=\"Weekdays\" Status=\"1\"/>"));
    // The push arrives on the receive thread. Going on earlier would leave the current scheme
    // unset, and the mix-up this test looks for could not occur.
    QTRY_VERIFY(cache->currentScheme().id == 2);

    // A server that answers without delivering the stored row.
    fx.answerPlain("TimerPlan", "{\"Id\":\"40\"}\n");
    QList<NxScheme> *list = cache->getSchemeList(0);
    QVERIFY(list);
    // Taken before the requests, to show afterwards that they added no entry.
    const int count = list->size();
    cache->unlock();
    NxScheme fresh;
    fresh.name = "Unconfirmed";
    QCOMPARE(cache->addScheme(fresh, 0), 0);
    // The add was accepted but no stored row came, so the id stays 0: neither the 40 of the answer
    // nor scheme 2 may be filled in.
    QCOMPARE(fresh.id, 0);
    QCOMPARE(qb(fresh.name), QByteArray("Unconfirmed"));
    NxScheme other;
    QVERIFY(cache->findScheme(3, 0, other));
    other.comment = "edited";
    QCOMPARE(cache->modScheme(other, 0), 0);
    // The caller's own edit survives; a mix-up would have put scheme 2 here.
    QCOMPARE(other.id, 3);
    QCOMPARE(qb(other.comment), QByteArray("edited"));
    list = cache->getSchemeList(0);
    QCOMPARE(list->size(), count);
    for (const NxScheme &s : *list)
        QVERIFY(s.id > 0);
    cache->unlock();
    NxScheme zero;
    QVERIFY(!cache->findScheme(0, 0, zero));
}

void TestServerServices::schemeSetAndDeleteNotices()
{
    NxSchemeListMgr *cache = NxSchemeListMgr::instance();
    // The logs cover kinds 1 and 0 together, so a notice filed under the wrong kind is seen.
    SignalLog ampAdded(cache->getViewCtrl(1)->signalObject(), &NxQtViewSignal::addTerminal);
    SignalLog ampDeleted(cache->getViewCtrl(1)->signalObject(), &NxQtViewSignal::delTerminal);
    SignalLog planDeleted(cache->getViewCtrl(0)->signalObject(), &NxQtViewSignal::delTerminal);
    fx.sim.push(SimText::set("", "", "<?xml version=\"1.0\"?><AmpScheme Id=\"5\" SchemeName=\"Amp night\" Status=\"1\" "
                                     "SchemeRemark=\"r\" level=\"2\" type=\"3\"/>"));
    QTRY_COMPARE(ampAdded.count(), 1);
    NxScheme amp;
    QVERIFY(cache->findScheme(5, 1, amp));
    QCOMPARE(qb(amp.name + "|" + amp.remark), QByteArray("Amp night|r"));
    QCOMPARE(amp.level, 2);
    QCOMPARE(amp.type, 3);
    // Numbers beyond the int range are its nearer end, never the value they wrap to (1, 2, -1).
    fx.sim.push(SimText::set("", "", "<?xml version=\"1.0\"?><AmpScheme Id=\"6\" SchemeName=\"Wide\" "
                                     "Status=\"4294967297\" level=\"4294967298\" type=\"-4294967297\"/>"));
    QTRY_COMPARE(ampAdded.count(), 2);
    QVERIFY(cache->findScheme(6, 1, amp));
    QCOMPARE(amp.enable, 2147483647);
    QCOMPARE(amp.level, 2147483647);
    // Written as a difference because 2147483648 does not fit an int, so the lowest value has no
    // plain int literal.
    QCOMPARE(amp.type, int(-2147483647 - 1));
    fx.sim.push(SimText::remove("AmpSchemeData", 5));
    QTRY_COMPARE(ampDeleted.count(), 1);
    QVERIFY(!cache->findScheme(5, 1, amp));
    // Scheme ids repeat between kinds, so the delete of amplifier scheme 5 must not be signalled
    // for list 0.
    QCOMPARE(planDeleted.count(), 0);
    // A push of a changed row updates list 0.
    QVERIFY(fx.installation->setValue("timerplan", 3, "comment", "from another console"));
    // The change is made in the simulated database directly, and the cache hears of it only
    // through the resulting push. The name amp is merely reused here for a scheme of kind 0.
    QTRY_VERIFY(cache->findScheme(3, 0, amp) && amp.comment == "from another console");
}

void TestServerServices::schemeKindsEndToEnd_data()
{
    QTest::addColumn<int>("kind");
    // The codes in the row names are the kind's list, add, change and delete requests. Kind 0,
    // with 79 to 82, is covered by the tests above.
    QTest::newRow("amplifier schemes (83-86)") << 1;
    QTest::newRow("power schemes (87-90)") << 2;
    QTest::newRow("volume schemes (91-94)") << 3;
}

void TestServerServices::schemeKindsEndToEnd()
{
    // The wire is the same for every kind; only the request code tells the answer's kind.
    QFETCH(int, kind);
    NxSchemeListMgr *cache = NxSchemeListMgr::instance();
    NxQtViewSignal *sig = cache->getViewCtrl(kind)->signalObject();
    SignalLog have(sig, &NxQtViewSignal::haveTerminals);
    SignalLog deleted(sig, &NxQtViewSignal::delTerminal);
    SignalLog planHave(cache->getViewCtrl(0)->signalObject(), &NxQtViewSignal::haveTerminals);

    // Sent without going through the cache, so the request goes out even if the kind's list is
    // already held.
    QCOMPARE(centerGetSchemeList(fx.center, kind), 0);
    QTRY_COMPARE(have.count(), 1);
    // The text sent is the same as for kind 0, so this shows that the answer was filed by its
    // request and not by its content.
    QCOMPARE(planHave.count(), 0);
    QList<NxScheme> *list = cache->getSchemeList(kind);
    QVERIFY(list);
    QCOMPARE(list->size(), int(fx.installation->rowsCopy("timerplan").size()));
    cache->unlock();

    NxScheme s;
    s.name = "Kind scheme";
    QCOMPARE(cache->addScheme(s, kind), 0);
    // All kinds share the timerplan table, whose first three rows are taken.
    QVERIFY(s.id > 3);
    s.comment = "changed";
    QCOMPARE(cache->modScheme(s, kind), 0);
    // Checked in the simulator's own row as well, since the cache could hold the change without
    // the server having stored it.
    QCOMPARE(fx.installation->rowCopy("timerplan", s.id)["comment"].asString(), std::string("changed"));
    QCOMPARE(cache->switchScheme(s, kind), 0);
    QCOMPARE(s.enable, 0);
    QCOMPARE(fx.installation->rowCopy("timerplan", s.id)["enable"].asString(), std::string("0"));
    QCOMPARE(cache->delScheme(s, kind), 0);
    // The delete answer reports the deleted id under the request's kind.
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), s.id);
    // A row that no longer exists comes back as a null value.
    QVERIFY(fx.installation->rowCopy("timerplan", s.id).isNull());
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output is included below, after the
// declaration; without it the meta-object code would be missing at link time.
QTEST_MAIN(TestServerServices)
#include "tst_serverservices.moc"
