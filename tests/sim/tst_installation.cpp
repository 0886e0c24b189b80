/*
 * Sends hand-built requests straight to a SimInstallation's handler, with no socket between, and
 * checks three things after each: whether the request was taken, what the SimReply holds, and what
 * the tables hold. A return of false means the handler does not take that kind of request; a taken
 * request it refuses returns true with status 400. Notices for consoles are not sent but collected
 * in the reply's lists, where the tests read them. Each test function builds its own installation,
 * which starts with the demo rows, so nothing carries over between functions, though the steps
 * inside one may build on each other.
 */
#include "common/SimRequestText.h"
#include "sim/SimInstallation.h"
#include "sim/SimMessage.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sstream>

// The simulated installation's tables, answered directly through its handler.
class TestInstallation : public QObject
{
    Q_OBJECT
private slots:
    void dataFile();
    void listQueries_data();
    void listQueries();
    void removeDevice_data();
    void removeDevice();
    void taskChanges();
    void schemeChanges();
    void deviceChanges_data();
    void deviceChanges();
};

void TestInstallation::dataFile()
{
    // A default-built installation already holds the demo rows; the counts 39 and 12 here are the
    // ones the list and removal tests rely on.
    SimInstallation demo;
    QCOMPARE(demo.rowsCopy("ipamp").size(), 39u);
    QCOMPARE(demo.rowsCopy("soundsource").size(), 12u);

    SimInstallation fromFile;
    std::string error;
    // NX_SOURCE_DIR has to be set by whoever runs the test. Unset, it gives
    // "/sim/data/sample.json" and the load below fails with the loader's own error text.
    const std::string sample = qgetenv("NX_SOURCE_DIR").toStdString() + "/sim/data/sample.json";
    QVERIFY2(fromFile.loadFile(sample, &error), error.c_str());
    QCOMPARE(fromFile.rowsCopy("ipamp").size(), 2u);
    QCOMPARE(SimInstallation::text(fromFile.rowCopy("soundsource", 1), "name"), std::string("Bell"));

    QTemporaryDir dir;
    const std::string bad = dir.filePath("bad.json").toStdString();
    // Four ways to be wrong: the top level is an array, a table name is unknown, a table is an
    // object instead of an array, and the text is not JSON. A failed load must keep the rows of
    // the last good one, here the sample's two terminals.
    for (const char *content : {"[1,2]", "{\"nosuchtable\":[]}", "{\"ipamp\":{}}", "not json"}) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before loadFile opens it.
        std::ofstream(bad) << content;
        QVERIFY2(!fromFile.loadFile(bad, &error), content);
        QVERIFY(!error.empty());
        QCOMPARE(fromFile.rowsCopy("ipamp").size(), 2u); // unchanged
    }
    QVERIFY(!fromFile.loadFile(dir.filePath("missing.json").toStdString(), &error));
    // Numbers in a data file are held as text; rows that are not objects are skipped.
    QVERIFY(fromFile.loadJson("{\"ipamp\":[{\"terminalId\":7,\"status\":0},3]}", &error));
    // One row is left of the two array entries, as the bare 3 is dropped without failing the load.
    QCOMPARE(fromFile.rowsCopy("ipamp").size(), 1u);
    // A good load replaces the tables as a whole: this text has no soundsource, so the sample's
    // rows are gone rather than kept.
    QCOMPARE(fromFile.rowsCopy("soundsource").size(), 0u);
    // The row is looked up by the integer 7 although its terminalId went in as a number and is now
    // the text "7".
    QCOMPARE(fromFile.rowCopy("ipamp", 7)["terminalId"], Json::Value("7"));
}

void TestInstallation::listQueries_data()
{
    QTest::addColumn<QString>("subtype");
    QTest::addColumn<QString>("sql");
    // The number of rows expected, or -1 where the handler must not take the request at all.
    QTest::addColumn<int>("rows");
    // The subtype alone picks the table here, with no SQL to help; the rows with subtype "Other"
    // leave the choice to the SQL.
    QTest::newRow("terminals by name") << "TerminalList" << "" << 39;
    QTest::newRow("terminals by sql") << "Other" << "select * from ipamp" << 39;
    QTest::newRow("tasks by name") << "SoundSourceList" << "select * from soundsource" << 12;
    QTest::newRow("unknown list") << "NoSuchList" << "select * from nothing" << -1;
    // Neither the case of the keywords nor a closing semicolon may change which table is found.
    QTest::newRow("terminals by upper-case sql") << "Other" << "SELECT * FROM ipamp;" << 39;
    // Another kind's query that merely mentions a table is no list query of that table.
    QTest::newRow("union over tables") << "Other"
        << "select terminalId,name from dsk52 union select terminalId,name from ipamp order by terminalId" << -1;
    // Guards against matching on a prefix: "ipamp_bak" begins with "ipamp" but is another table.
    QTest::newRow("longer table name") << "Other" << "select * from ipamp_bak" << -1;
}

void TestInstallation::listQueries()
{
    QFETCH(QString, subtype);
    QFETCH(QString, sql);
    QFETCH(int, rows);
    SimInstallation installation;
    SimReply reply;
    const bool taken = installation.handle(simRequest("GET", "SqlConfig", subtype.toStdString(), sql.toStdString()), reply);
    QCOMPARE(taken, rows >= 0);
    // A request that was not taken has no answer to look at; for the others the body must end in a
    // newline and parse to an array of the expected length.
    if (!taken)
        return;
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body.back(), '\n');
    Json::Value parsed;
    std::istringstream in(reply.body);
    in >> parsed;
    QCOMPARE(int(parsed.size()), rows);
}

void TestInstallation::removeDevice_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("deleteNotice");
    // Terminal 1004 is offline in the demo rows and may be removed, while 1001 is online and must
    // be refused.
    QTest::newRow("offline") << R"({"Id":"1004","Type":"IP"})" << 200 << true;
    QTest::newRow("online") << R"({"Id":"1001","Type":"IP"})" << 400 << false;
    QTest::newRow("unknown") << R"({"Id":"4242","Type":"PR"})" << 400 << false;
    // Valid JSON of the wrong shape is still taken, and answered with 400 like an unknown device.
    QTest::newRow("not an object") << R"(["1004"])" << 400 << false;
}

void TestInstallation::removeDevice()
{
    QFETCH(QString, body);
    QFETCH(int, status);
    QFETCH(bool, deleteNotice);
    SimInstallation installation;
    SimReply reply;
    QVERIFY(installation.handle(simRequest("POST", "RemoveDevice", "", body.toStdString()), reply));
    QCOMPARE(reply.status, status);
    // Success is answered with an empty body, a refusal with some text.
    QCOMPARE(reply.body.empty(), status == 200);
    QCOMPARE(reply.broadcastAfter.size(), size_t(deleteNotice ? 1 : 0));
    if (deleteNotice) {
        // The notice carries the kind "01", not the "IP" the request used, and the id as a number.
        QCOMPARE(reply.broadcastAfter[0], SimText::remove("01", 1004));
        QVERIFY(installation.rowCopy("ipamp", 1004).isNull());
    }
    // A removal takes exactly one of the 39 rows, and a refusal takes none.
    QCOMPARE(installation.rowsCopy("ipamp").size(), deleteNotice ? 38u : 39u);
}

// The steps share one installation and their order matters: task 13 is added, started and then
// deleted. The reply is made anew before each later request, so that notices or a status left by
// one step cannot pass for the result of the next.
void TestInstallation::taskChanges()
{
    SimInstallation installation;
    SimReply reply;
    QVERIFY(installation.handle(simRequest("POST", "SoundSource", "",
                                        R"({"Action":"Add","Id":"0","Name":"New","TerminalId":"1001"})" "\n"),
                                reply));
    QCOMPARE(reply.status, 200);
    // The request's Id "0" is not kept: with 12 demo tasks present, the new one gets 13.
    QCOMPARE(SimInstallation::text(installation.rowCopy("soundsource", 13), "name"), std::string("New"));
    QCOMPARE(reply.broadcastAfter.size(), size_t(1));
    QVERIFY(reply.broadcastAfter[0].find("Packet-Subtype:soundsource\r\n") != std::string::npos);

    reply = SimReply();
    installation.handle(simRequest("POST", "SoundSourceSwitch", "", R"({"Action":"Start","Id":"13"})"), reply);
    // Starting a task shows in its row as status "1", held as text like the other members.
    QCOMPARE(SimInstallation::text(installation.rowCopy("soundsource", 13), "status"), std::string("1"));

    reply = SimReply();
    installation.handle(simRequest("POST", "SoundSource", "", R"({"Action":"Del","Id":"99"})"), reply);
    QCOMPARE(reply.status, 400);
    QVERIFY(reply.broadcastAfter.empty());

    reply = SimReply();
    installation.handle(simRequest("POST", "SoundSource", "", R"({"Action":"Del","Id":"13"})"), reply);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.body.empty());
    // A deletion is announced under "SoundSource", while the add above was pushed under the table
    // name "soundsource".
    QCOMPARE(reply.broadcastAfter[0], SimText::remove("SoundSource", 13));

    reply = SimReply();
    // An action the handler does not know is refused with 400 instead of being left untaken.
    installation.handle(simRequest("POST", "SoundSource", "", R"({"Action":"Jump","Id":"1"})"), reply);
    QCOMPARE(reply.status, 400);
}

// A scheme's add and change are told to the console that made them alone, before its answer;
// its delete's DELETE notice goes to every console.
void TestInstallation::schemeChanges()
{
    SimInstallation installation;
    SimReply reply;
    QVERIFY(installation.handle(
        simRequest("POST", "TimerPlan", "", R"({"Action":"Add","Comment":"c","Enable":"1","Id":"-1","Name":"New"})"), reply));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.pushBefore.size(), size_t(1));
    QVERIFY(reply.pushBefore[0].find("Packet-Subtype:timerplan\r\n") != std::string::npos);
    // The search text has no space after the colon, so it also relies on rows being written as
    // compact JSON, with the row's "name" and not the request's "Name".
    QVERIFY(reply.pushBefore[0].find("\"name\":\"New\"") != std::string::npos);
    QVERIFY(reply.broadcastAfter.empty());
    QVERIFY(reply.pushAfter.empty());

    reply = SimReply();
    QVERIFY(installation.handle(
        simRequest("POST", "TimerPlan", "", R"({"Action":"Mod","Comment":"d","Enable":"0","Id":"4","Name":"Renamed"})"), reply));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.pushBefore.size(), size_t(1));
    QVERIFY(reply.pushBefore[0].find("\"name\":\"Renamed\"") != std::string::npos);
    QVERIFY(reply.broadcastAfter.empty());

    reply = SimReply();
    QVERIFY(installation.handle(
        simRequest("POST", "TimerPlan", "", R"({"Action":"Del","Comment":"d","Enable":"0","Id":"4","Name":"Renamed"})"), reply));
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.pushBefore.empty());
    // The notice says "SchemeData", although both the request type and the pushed table have other
    // names.
    QCOMPARE(reply.broadcastAfter, std::vector<std::string>{SimText::remove("SchemeData", 4)});
}

void TestInstallation::deviceChanges_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("table");
    // The row to inspect afterwards, not always the one the request names: for the unknown unit 9,
    // row 3001 is checked to show that no other unit was changed instead.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // the row member after the request
    QTest::addColumn<QString>("refusal"); // empty: answered 200 and the row pushed
    QTest::newRow("capture volume") << "CapD53Set" << R"({"Id":"3001","Name":"A","CapVol":"33"})" << "capd53" << 3001
                                    << "capVol" << "33" << "";
    QTest::newRow("capture unknown") << "CapD53Set" << R"({"Id":"9","Name":"A"})" << "capd53" << 3001 << "name"
                                     << "Line in A" << "Capture unit 9 does not exist";
    QTest::newRow("speech unit name") << "TTs71Name" << R"({"Id":"7101","Name":"B"})" << "tts71" << 7101 << "name"
                                      << "B" << "";
    QTest::newRow("speech unit unknown") << "TTs71Name" << R"({"Id":"1","Name":"B"})" << "tts71" << 7101 << "name"
                                         << "Library voice" << "Text-to-speech unit 1 does not exist";
    // Channels are stored as one string, joined by "!!!", each as name, "#$%" and source id. The
    // row starts with two, "Hall" with 1 and "Stairs" with 2. Adding channel 4 fills the gap at 3
    // with an empty name and source 0, "#$%0", and then appends "Z#$%3".
    QTest::newRow("alarm channel added")
        << "SetFRTrigger" << R"({"Id":"5101","Channel":"4","TriggerSwitch":"1","SourceId":"3","ChannelName":"Z"})"
        << "firealarm" << 5101 << "broadcast" << "Hall#$%1!!!Stairs#$%2!!!#$%0!!!Z#$%3" << "";
    // A refused change leaves the row as it was and pushes nothing.
    QTest::newRow("alarm channel beyond 16") << "SetFRTrigger" << R"({"Id":"5101","Channel":"17","ChannelName":"Z"})"
                                             << "firealarm" << 5101 << "broadcast" << "Hall#$%1!!!Stairs#$%2"
                                             << "Channel 17 does not exist";
    QTest::newRow("terminal power") << "IpAmpPower" << R"({"Id":"1001","Power":"0"})" << "ipamp" << 1001 << "power"
                                    << "0" << "";
    QTest::newRow("terminal body not an object") << "IpAmpPower" << R"(["1001"])" << "ipamp" << 1001 << "power"
                                                 << "1" << "Bad request body";
}

void TestInstallation::deviceChanges()
{
    QFETCH(QString, type);
    QFETCH(QString, body);
    QFETCH(QString, table);
    QFETCH(int, id);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    SimInstallation installation;
    SimReply reply;
    QVERIFY(installation.handle(simRequest("POST", type.toStdString(), "", body.toStdString()), reply));
    QCOMPARE(reply.status, refusal.isEmpty() ? 200 : 400);
    // Serves both outcomes: the refusal text must match word for word, and an accepted change must
    // have an empty body.
    QCOMPARE(reply.body, refusal.toStdString());
    const Json::Value row = installation.rowCopy(table.toStdString(), id);
    QCOMPARE(SimInstallation::text(row, key.toLatin1().constData()), value.toStdString());
    // The push must hold the whole row as it stands after the change, wrapped in an array of one,
    // so the expected text is built from the row read back above.
    if (refusal.isEmpty()) {
        Json::Value rows(Json::arrayValue);
        rows.append(row);
        QCOMPARE(reply.broadcastAfter,
                 std::vector<std::string>{SimText::push("SqlConfig", table.toStdString(), SimInstallation::rowsText(rows))});
    } else {
        QVERIFY(reply.broadcastAfter.empty());
    }
    // A change sent as a query is not taken.
    QVERIFY(!installation.handle(simRequest("GET", type.toStdString(), "", body.toStdString()), reply));
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
