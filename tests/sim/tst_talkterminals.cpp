/*
 * Drives a SimInstallation through its handle() call with requests built by simRequest, and judges
 * the SimReply that comes back. One table of rows checks whether a request is taken, its status, a
 * fragment of the body and the message meant for the clients. The other posts a change, then reads
 * the stored table to see that one terminal's rows were replaced and the others kept. Each row
 * builds its own installation, so a removal or edit never reaches a later row, and the expected
 * ids and row counts are those of a newly constructed one.
 */
#include "common/SimRequestText.h"
#include "sim/SimInstallation.h"
#include "sim/SimMessage.h"

#include <QtTest>

// Requests that the call microphones, LED microphones, mobile terminals and
// other kinds share (packet types and list names) reach the kind that holds
// the terminal; what the server refuses.
class TestTalkTerminals : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row that
    // slot adds.
    void routing_data();
    void routing();
    void ownedRowsReplaced_data();
    void ownedRowsReplaced();
};

namespace {

// Every value, numbers included, is sent as a JSON string. Only BellVol follows vol, so a refused
// volume can be traced to that one member. Name and vol are pasted in unescaped and must hold no
// quote or backslash.
std::string talk(int id, const char *name = "N", const char *vol = "50")
{
    return std::string("{\"BellVol\":\"") + vol + "\",\"BroVol\":\"50\",\"CallVol\":\"50\",\"CapVol\":\"50\",\"Id\":\"" +
           std::to_string(id) + "\",\"Name\":\"" + name + "\"}\n";
}

} // namespace

void TestTalkTerminals::routing_data()
{
    // The names and types here must match the QFETCH lines in routing(), and their order must
    // match the values streamed in add.
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("subtype");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status"); // -1: no kind takes it (the server answers 400)
    QTest::addColumn<QByteArray>("inBody");
    QTest::addColumn<QByteArray>("notice"); // part of the message sent to every client
    auto add = [](const char *name, const char *method, const char *type, const char *subtype, const std::string &body,
                  int status, const char *inBody = "", const char *notice = "") {
        QTest::newRow(name) << QByteArray(method) << QByteArray(type) << QByteArray(subtype)
                            << QByteArray::fromStdString(body) << status << QByteArray(inBody) << QByteArray(notice);
    };
    // The next two rows share type and subtype and differ in the table and terminal of the select,
    // so the terminalId in the body shows which kind answered.
    add("mobile regions", "GET", "SqlConfig", "FixRegionList", "select * from d62broadcast where terminalId = 1401", 200,
        "\"terminalId\":\"1401\"");
    add("server-mic regions", "GET", "SqlConfig", "FixRegionList",
        "select * from d61broadcast where terminalId = 1601", 200, "\"terminalId\":\"1601\"");
    add("mobile sound sources", "GET", "SqlConfig", "FixSsTaskList",
        "select * from d62soundsource where terminalId = 1401", 200, "[]");
    add("call-mic keys", "GET", "SqlConfig", "D52ButtonCall", "select * from d52buttoncall where terminalId = 1201", 200,
        "\"startCall\":\"BackupShortPress\"");
    // A 400 still means that a kind took the request and refused it, unlike -1, where handle()
    // returns false.
    add("keys without id", "GET", "SqlConfig", "D54ButtonCall", "select * from d54buttoncall", 400);
    // A terminal without keys is answered with an empty list and 200, not with an error.
    add("call-mic without keys", "GET", "SqlConfig", "D52ButtonCall",
        "select * from d52buttoncall where terminalId = 1205", 200, "[]");
    add("call-mic keys not JSON", "GET", "SqlConfig", "D52ButtonCall",
        "select * from d52buttoncall where terminalId = 1214", 200, "<html>");
    add("led keys not JSON", "GET", "SqlConfig", "D54ButtonCall",
        "select * from d54buttoncall where terminalId = 1313", 200, "<html>");
    add("callable", "GET", "SqlConfig", "AllCallD62List", "select terminalId,name,type from dsk52 union ...", 200,
        "\"terminalId\":\"1601\"");
    // The same packet type goes to 1301 and then to 1001; the Packet-Subtype of the notice shows
    // which kind applied it.
    add("led volume", "POST", "IpAmpSet", "", "{\"BroVol\":\"30\",\"Id\":\"1301\",\"Name\":\"L\"}\n", 200, "",
        "Packet-Subtype:dsk54");
    add("amp volume", "POST", "IpAmpSet", "", "{\"BroVol\":\"30\",\"Id\":\"1001\",\"Name\":\"A\"}\n", 200, "",
        "Packet-Subtype:ipamp");
    add("call-mic settings", "POST", "ModTalkTerminal", "", talk(1201), 200, "", "Packet-Subtype:dsk52");
    add("led settings", "POST", "ModTalkTerminal", "", talk(1301), 200, "", "Packet-Subtype:dsk54");
    add("mobile name", "POST", "ModTalkTerminal", "", talk(1401), 200, "", "Packet-Subtype:d62");
    add("server-mic settings", "POST", "ModTalkTerminal", "", talk(1601), 200, "", "Packet-Subtype:dsk61");
    // The four rows above send the same body with other ids and each gets its own subtype; an id
    // that no kind holds leaves the request untaken.
    add("unknown terminal", "POST", "ModTalkTerminal", "", talk(4242), -1);
    add("volume above 100", "POST", "ModTalkTerminal", "", talk(1201, "N", "101"), 400);
    add("empty name", "POST", "ModTalkTerminal", "", talk(1401, ""), 400);
    // The spaces around and inside the text must reach the clients untrimmed.
    add("led text", "POST", "ModD54Led", "",
        "{\"DisplayTime\":\"9\",\"Id\":\"1301\",\"LedColor\":\"252\",\"LedTxt\":\" a b \",\"SwitchMode\":\"3\"}\n", 200,
        "", "\"ledTxt\":\" a b \"");
    add("led switch time 0", "POST", "ModD54Led", "",
        "{\"DisplayTime\":\"0\",\"Id\":\"1301\",\"LedColor\":\"252\",\"LedTxt\":\"\",\"SwitchMode\":\"3\"}\n", 400);
    add("keys of another action", "POST", "D52ButtonCall", "", "{\"Action\":\"Add\",\"ButtonCalls\":null,\"Id\":\"1201\"}\n",
        400);
    add("keys not a list", "POST", "D52ButtonCall", "", "{\"Action\":\"Mod\",\"ButtonCalls\":\"x\",\"Id\":\"1201\"}\n",
        400);
    add("contact of unknown type", "POST", "D62CallBook", "", "{\"Action\":\"Mod\",\"Contacts\":\"XYZ_1\",\"Id\":\"1401\"}\n",
        400);
    add("region id not a number", "POST", "D62BroadBook", "", "{\"Action\":\"Mod\",\"Id\":\"1401\",\"RegionId\":\"1 x\"}\n",
        400);
    // Here the unknown id gives 400 rather than -1: the request is taken by its type, and the id
    // is refused afterwards.
    add("book of unknown phone", "POST", "D62SoundSource", "", "{\"Action\":\"Mod\",\"Id\":\"9\",\"SoundSource\":\"1\"}\n",
        400);
    // The request names the type DSK52 while the notice carries D52; the expected text spans two
    // header lines, so their order and line ends count too.
    add("remove call mic", "POST", "RemoveDevice", "", "{\"Id\":\"1204\",\"Type\":\"DSK52\"}\n", 200, "",
        "DELETE OVP/1.0\r\nPacket-Type:D52\r\n");
    add("remove led mic", "POST", "RemoveDevice", "", "{\"Id\":\"1303\",\"Type\":\"DSK54\"}\n", 200, "",
        "Packet-Type:D54\r\n");
    add("remove phone", "POST", "RemoveDevice", "", "{\"Id\":\"1402\",\"Type\":\"D62\"}\n", 200, "", "Packet-Type:D62\r\n");
    // Differs from the row above only in the phone. The empty notice also requires that a refused
    // removal announces nothing.
    add("remove online phone", "POST", "RemoveDevice", "", "{\"Id\":\"1401\",\"Type\":\"D62\"}\n", 400);
}

void TestTalkTerminals::routing()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, subtype);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, inBody);
    QFETCH(QByteArray, notice);
    SimInstallation installation;
    SimReply reply;
    const bool taken = installation.handle(
        simRequest(method.toStdString(), type.toStdString(), subtype.toStdString(), body.toStdString()), reply);
    // Compared before the early return, so a row with -1 fails if some kind does take the request;
    // the reply is not examined for such rows.
    QCOMPARE(taken, status >= 0);
    if (!taken)
        return;
    QCOMPARE(reply.status, status);
    // An empty inBody is contained in any body, so those rows leave the body unchecked. An empty
    // notice is strict instead: it demands that nothing is broadcast.
    QVERIFY2(QByteArray::fromStdString(reply.body).contains(inBody), reply.body.c_str());
    if (notice.isEmpty()) {
        QVERIFY(reply.broadcastAfter.empty());
    } else {
        // QCOMPARE leaves the function on a mismatch, so element 0 exists when the next line reads
        // it.
        QCOMPARE(reply.broadcastAfter.size(), size_t(1));
        QVERIFY2(QByteArray::fromStdString(reply.broadcastAfter[0]).contains(notice), reply.broadcastAfter[0].c_str());
    }
}

void TestTalkTerminals::ownedRowsReplaced_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<int>("terminal");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("values");  // that member of the terminal's rows, in table order
    QTest::addColumn<int>("othersRows");     // rows of other terminals, kept as they were
    // Two keys and an alarm give three rows: startCall reads S1, S2, then AlarmA, the first word
    // of AlarmCall, so the alarm's row comes last.
    QTest::newRow("call-mic keys and alarm")
        << QByteArray("D52ButtonCall")
        << QByteArray(R"({"Action":"Mod","AlarmCall":"AlarmA AlarmB","ButtonCalls":[)"
                      R"({"CallServiceGroup":"2","Dsk61":"1601","StartCall":"S1","StopCall":"T1"},)"
                      R"({"CallServiceGroup":"0","Dsk61":"0","StartCall":"S2","StopCall":"T2"}],"Id":"1202"})")
        << QByteArray("d52buttoncall") << 1202 << QByteArray("startCall") << QByteArray("S1 S2 AlarmA") << 4;
    // With neither ButtonCalls nor AlarmCall in the body the terminal ends up without rows, and
    // joining an empty list gives the empty string expected here.
    QTest::newRow("call-mic keys cleared") << QByteArray("D52ButtonCall") << QByteArray(R"({"Action":"Mod","Id":"1201"})")
                                           << QByteArray("d52buttoncall") << 1201 << QByteArray("startCall")
                                           << QByteArray("") << 4;
    // This kind sends its key as plain members instead of a list, and CallServiceGroup is stored
    // as groupId.
    QTest::newRow("led key of a second mic")
        << QByteArray("D54ButtonCall")
        << QByteArray(R"({"Action":"Mod","CallServiceGroup":"3","Dsk61":"0","Id":"1302","StartCall":"S","StopCall":"T"})")
        << QByteArray("d54buttoncall") << 1302 << QByteArray("groupId") << QByteArray("3") << 2;
    // The ids are deliberately unsorted, so storing them in numeric order would fail the row.
    QTest::newRow("phone sound sources in order")
        << QByteArray("D62SoundSource") << QByteArray(R"({"Action":"Mod","Id":"1401","SoundSource":"3 1 2"})")
        << QByteArray("d62soundsource") << 1401 << QByteArray("sourceId") << QByteArray("3 1 2") << 2;
    // Only the number after the underscore is stored as contactId: ip_1001 becomes 1001.
    QTest::newRow("contacts of a second phone")
        << QByteArray("D62CallBook") << QByteArray(R"({"Action":"Mod","Contacts":"ip_1001 dsk52_1201","Id":"1402"})")
        << QByteArray("d62call") << 1402 << QByteArray("contactId") << QByteArray("1001 1201") << 4;
}

void TestTalkTerminals::ownedRowsReplaced()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, table);
    QFETCH(int, terminal);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, values);
    QFETCH(int, othersRows);
    SimInstallation installation;
    SimReply reply;
    QVERIFY(installation.handle(simRequest("POST", type.toStdString(), "", body.toStdString()), reply));
    QCOMPARE(reply.status, 200);
    const Json::Value rows = installation.rowsCopy(table.toStdString());
    QList<QByteArray> owned;
    // A set drops duplicates, so two rows sharing an id make it smaller than the table. In the
    // first data row, 3 owned and 4 other rows need 7 different ids.
    QSet<QByteArray> rowIds;
    int others = 0;
    for (const Json::Value &row : rows) {
        rowIds.insert(QByteArray::fromStdString(SimInstallation::text(row, "id")));
        // Ids are compared as text, hence the conversion of the terminal number.
        if (SimInstallation::text(row, "terminalId") == std::to_string(terminal))
            owned << QByteArray::fromStdString(SimInstallation::text(row, key.constData()));
        else
            ++others;
    }
    QCOMPARE(owned.join(' '), values);
    QCOMPARE(others, othersRows);
    QCOMPARE(rowIds.size(), int(rows.size())); // every row keeps an id of its own
}

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTalkTerminals)
#include "tst_talkterminals.moc"
