/*
 * Drives the three managers directly with strings and numbers, so that each direction of the
 * protocol is checked by itself. One group of tests calls the build functions and compares the
 * whole packet text; a second feeds JSON to the static readers and looks at the records they fill.
 * A third hands answers, pushes and delete notices to a manager and compares what reached its
 * callback, which Reports writes down as three parallel lists. The table-driven tests take their
 * rows from the slot of the same name ending in _data. Managers are created afresh inside the
 * tests that need them, so no state passes from one test to the next.
 */
#include "common/RequestParamSupport.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxD52Manage.h"
#include "model/devices/NxD54Manage.h"
#include "model/devices/NxD62Manage.h"

#include <QtTest>

// The call-microphone, LED-microphone and mobile-terminal managers without a
// server: request texts, list readers, and what answers, pushes and DELETE
// notices report.
class TestMicManagers : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: the _data slot fills a table first, then the slot without the
    // suffix runs once per row. Renaming one of the two without the other breaks the pairing.
    void requestTexts_data();
    void requestTexts();
    void flatCallsRefuse();
    void d52Rows_data();
    void d52Rows();
    void d54Names_data();
    void d54Names();
    void d62Rows();
    void bookRows();
    void unexpectedShapes_data();
    void unexpectedShapes();
    void d52Reports();
    void d54Reports();
    void d62Reports();
};

namespace {

// Builds the expected packet with CSeq 5, the number the tests pass to the build calls. The length
// is the body's byte count including its closing line feed:
// {"Action":"Mod","ButtonCalls":null,"Id":"1201"} has 47 bytes, so with the line feed the header
// says 48. Spaces after the header colons matter, since the comparison is exact.
std::string post(const std::string &type, const std::string &body)
{
    return "POST OVP/1.0\r\nCSeq: 5\r\nPacket-Type:" + type + "\r\nContent-Length:" + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// A list request carries the SQL itself as the body, without the line feed that ends the JSON
// bodies: "select * from Dsk52" gives Content-Length 19. The list name goes in Packet-Subtype,
// which unlike its neighbours has a space after the colon.
std::string query(const std::string &list, const std::string &sql)
{
    return "GET OVP/1.0\r\nCSeq: 5\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: " + list +
           "\r\nContent-Length:" + std::to_string(sql.size()) + "\r\n\r\n" + sql;
}

// The four volumes differ from one another, so two swapped members show up in the text. The LED
// members differ from the defaults 224, 1 and 5 that d62Rows checks, and the LED text has outer
// spaces that a trimming step would lose.
NxMic sampleMic()
{
    NxMic m;
    m.terminalId = 1201;
    m.name = "Desk";
    m.type = "DSK52";
    m.capVol = 60;
    m.bellVol = 70;
    m.callVol = 85;
    m.broVol = 75;
    m.ledColor = 28;
    m.switchMode = 3;
    m.displayTime = 12;
    m.ledTxt = "  Exit left ";
    return m;
}

// Mind the order of the defaulted arguments: the Dsk61 id comes before the group. The terminal id
// is last and defaults to that of sampleMic(), because the button commits take their Id from the
// rows and not from a microphone record.
NxMicBtnCall row(const char *start, const char *stop, int dsk61 = 0, int group = 0, int id = 1201)
{
    NxMicBtnCall r;
    r.terminalId = id;
    r.startCall = start;
    r.stopCall = stop;
    r.dsk61Id = dsk61;
    r.groupId = group;
    return r;
}

// The settings dialog's four rows.
std::vector<NxMicBtnCall> dialogRows(bool alarmOn)
{
    // Position decides the use of a row: the first three become the ButtonCalls array and the
    // fourth becomes AlarmCall. The switched-off alarm is still a row, with both texts empty, so
    // the count stays at four.
    return {row("ButtonPopUp", "ButtonLongPress", 3, 0), row("AlarmShortPress", "AlarmLongPress", 0, 2),
            row("Alarm2ShortPress", "Alarm2LongPress"),
            alarmOn ? row("BackupShortPress", "BackupLongPress") : row("", "")};
}

// A fragment without outer braces, to be pasted between the AlarmCall and Id members. Keys stand
// in alphabetical order and numbers are quoted, as the builder writes them; the terminal id is not
// repeated in the elements because the enclosing object has it once.
const char *const ThreeKeys =
    "\"ButtonCalls\":[{\"CallServiceGroup\":\"0\",\"Dsk61\":\"3\",\"StartCall\":\"ButtonPopUp\",\"StopCall\":"
    "\"ButtonLongPress\"},{\"CallServiceGroup\":\"2\",\"Dsk61\":\"0\",\"StartCall\":\"AlarmShortPress\",\"StopCall\":"
    "\"AlarmLongPress\"},{\"CallServiceGroup\":\"0\",\"Dsk61\":\"0\",\"StartCall\":\"Alarm2ShortPress\",\"StopCall\":"
    "\"Alarm2LongPress\"}]";

// Records what a manager reports.
struct Reports
{
    // Each call of the callback adds exactly one entry to each of the three lists, so entries at
    // the same index belong to the same report.
    QList<unsigned int> codes;
    QList<int> counts; // rows of a list, 1 for a record, the id of a delete
    QList<int> ids;    // first record's id
    // The record arrives as an untyped pointer, and only the code together with the kind tells its
    // real type. A new code must get its branch here before a test reports it, or the cast reads
    // the wrong type. The lambda keeps a pointer to this object, so the object must be alive
    // whenever the manager reports.
    NxResultCallback callback(int kind)
    {
        return [this, kind](unsigned int code, void *record) {
            codes << code;
            if (kind == 0) { // NxMic lists and records
                // Kind 0 serves both microphone managers, whose codes do not overlap: 228, 232 and
                // 233 for one, 238, 242 and 243 for the other. PushedRows is shared by the
                // managers, which is why the kind is needed to choose between NxMic and NxD62.
                if (code == 238 || code == 228 || code == NxCode::PushedRows) {
                    auto *l = static_cast<std::vector<NxMic> *>(record);
                    counts << int(l->size());
                    // An empty list has no first element to read, so -1 stands in for the id.
                    ids << (l->empty() ? -1 : l->front().terminalId);
                } else if (code == 233 || code == 243) {
                    // Button rows are recorded by number only; the id is -1 even when there are
                    // rows. An expected -1 next to 233 or 243 therefore says nothing about the
                    // contents.
                    counts << int(static_cast<std::vector<NxMicBtnCall> *>(record)->size());
                    ids << -1;
                } else if (code == 232 || code == 242) {
                    // For a removal the record points to a plain int, the terminal id. It counts
                    // as one report and the id goes to the ids list.
                    counts << 1;
                    ids << *static_cast<int *>(record);
                } else {
                    counts << 1;
                    ids << static_cast<NxMic *>(record)->terminalId;
                }
            } else { // mobile terminals
                if (code == 278 || code == 283 || code == NxCode::PushedRows) {
                    auto *l = static_cast<std::vector<NxD62> *>(record);
                    counts << int(l->size());
                    ids << (l->empty() ? -1 : l->front().terminalId);
                } else if (code == 281) {
                    counts << 1;
                    ids << *static_cast<int *>(record);
                } else if (code == 279) {
                    counts << 1;
                    ids << static_cast<NxD62 *>(record)->terminalId;
                } else {
                    // What is left for kind 1 are the book codes 282, 285 and 287. Here the
                    // recorded id is that of the first item, not of the terminal owning the book.
                    auto *l = static_cast<std::vector<NxBookItem> *>(record);
                    counts << int(l->size());
                    ids << (l->empty() ? -1 : l->front().itemId);
                }
            }
            return 0;
        };
    }
};

} // namespace

void TestMicManagers::requestTexts_data()
{
    // The number selects the case in requestTexts() and ties a row to its build call. A new row
    // needs a new number and a case of its own.
    QTest::addColumn<int>("which");
    QTest::addColumn<QByteArray>("text");
    // Shared by the call-microphone and LED-microphone settings rows, because both builders must
    // give the same body. The LED members of the sample record must not appear in it.
    const std::string set = "{\"BellVol\":\"70\",\"BroVol\":\"75\",\"CallVol\":\"85\",\"CapVol\":\"60\",\"Id\":\"1201\","
                            "\"Name\":\"Desk\"}\n";
    auto add = [](const char *name, int which, const std::string &text) {
        // The column was declared as QByteArray and Qt Test checks the type of what is streamed
        // in, so the std::string has to be converted first.
        QTest::newRow(name) << which << QByteArray::fromStdString(text);
    };
    add("228 list", 0, query("D52List", "select * from Dsk52"));
    add("233 keys", 1, query("D52ButtonCall", "select * from d52buttoncall where terminalId = 1201"));
    add("231 settings", 2, post("ModTalkTerminal", set));
    // The alarm text is start and stop joined by one space. With both empty the space alone
    // remains, so the value is " " and not an empty string.
    add("235 alarm off", 3,
        post("D52ButtonCall", std::string("{\"Action\":\"Mod\",\"AlarmCall\":\" \",") + ThreeKeys + ",\"Id\":\"1201\"}\n"));
    add("235 alarm on", 4,
        post("D52ButtonCall", std::string("{\"Action\":\"Mod\",\"AlarmCall\":\"BackupShortPress BackupLongPress\",") +
                                  ThreeKeys + ",\"Id\":\"1201\"}\n"));
    // With one row instead of four the builder sends null for ButtonCalls and leaves AlarmCall
    // out, although the row passed in is filled. Callers of the flat function do not get this far
    // with three or five rows, as flatCallsRefuse() shows.
    add("235 one row", 5, post("D52ButtonCall", "{\"Action\":\"Mod\",\"ButtonCalls\":null,\"Id\":\"1201\"}\n"));
    add("238 list", 6, query("D54List", "select * from Dsk54"));
    add("243 key", 7, query("D54ButtonCall", "select * from d54buttoncall where terminalId = 1201"));
    add("241 settings", 8, post("ModTalkTerminal", set));
    // The broadcast volume has a packet type of its own with just three members; the other volumes
    // of the record stay out.
    add("241 broadcast volume", 9, post("IpAmpSet", "{\"BroVol\":\"75\",\"Id\":\"1201\",\"Name\":\"Desk\"}\n"));
    // The two leading spaces and the trailing one of the LED text must arrive unchanged.
    add("244 led", 10,
        post("ModD54Led", "{\"DisplayTime\":\"12\",\"Id\":\"1201\",\"LedColor\":\"28\",\"LedTxt\":\"  Exit left \","
                          "\"SwitchMode\":\"3\"}\n"));
    // This manager sends a single key, so the members lie directly in the object instead of in a
    // ButtonCalls array. Id 27 and Dsk61 5 come from the row given to the builder.
    add("244 key", 11,
        post("D54ButtonCall", "{\"Action\":\"Mod\",\"CallServiceGroup\":\"0\",\"Dsk61\":\"5\",\"Id\":\"27\","
                              "\"StartCall\":\"ButtonPushDown\",\"StopCall\":\"ButtonLongPress\"}\n"));
    add("278 list", 12, query("D62List", "select terminalId,type,status,work,name,ip,ver from d62"));
    // Written out by hand because it fits neither helper: the terminal is named in headers, and
    // there is no Packet-Type, no Content-Length and no body.
    add("279 one", 13, "GET OVP/1.0\r\nCSeq: 5\r\nData: D62\r\nId: 1401\r\n\r\n");
    // The mobile terminal goes out under the same packet type as the microphones, with all four
    // volumes as "0"; only the id and the name were set on the record.
    add("280 name", 14,
        post("ModTalkTerminal", "{\"BellVol\":\"0\",\"BroVol\":\"0\",\"CallVol\":\"0\",\"CapVol\":\"0\",\"Id\":\"1201\","
                                "\"Name\":\"Desk\"}\n"));
    add("282 call book", 15, query("D62CallList", "select * from d62call where terminalId = 1401"));
    // The id 1401 given to the builder does not show up in this text: the callable terminals are
    // the same whoever asks. The other sub-lists filter by terminal.
    add("283 callable", 16,
        query("AllCallD62List", "select terminalId,name,type from dsk52 union select terminalId,name,type from dsk54 "
                                "union select terminalId,name,type from dsk61 union select terminalId,name,type from "
                                "d62 order by terminalId"));
    add("285 sound sources", 17, query("FixSsTaskList", "select * from d62soundsource where terminalId = 1401"));
    add("287 regions", 18, query("FixRegionList", "select * from d62broadcast where terminalId = 1401"));
    // The entries are passed on as one space-separated text; the code decides the packet type and
    // the member name that holds it.
    add("284 call book", 19, post("D62CallBook", "{\"Action\":\"Mod\",\"Contacts\":\"DSK52_1201 D62_1402\",\"Id\":\"1401\"}\n"));
    add("286 sound sources", 20, post("D62SoundSource", "{\"Action\":\"Mod\",\"Id\":\"1401\",\"SoundSource\":\"4 9\"}\n"));
    // An empty selection is still sent as a member with an empty string. Leaving the member out
    // would be a different message.
    add("288 regions", 21, post("D62BroadBook", "{\"Action\":\"Mod\",\"Id\":\"1401\",\"RegionId\":\"\"}\n"));
    // Reading and committing accept different codes. Given a code of the other group, a builder
    // returns an empty text, which the caller can tell from a packet.
    add("sub-list of a commit code", 22, "");
    add("commit of a list code", 23, "");
}

void TestMicManagers::requestTexts()
{
    QFETCH(int, which);
    QFETCH(QByteArray, text);
    NxD52Manage d52;
    NxD54Manage d54;
    NxD62Manage d62;
    const NxMic mic = sampleMic();
    NxD62 phone;
    phone.terminalId = 1201;
    phone.name = "Desk";
    // Starts empty, so a number without a case fails against any row that expects a packet.
    std::string got;
    switch (which) {
    case 0: got = d52.buildD52ListRequest(5); break;
    case 1: got = d52.buildBtnCallListRequest(5, mic); break;
    case 2: got = d52.buildD52SetCommit(5, mic); break;
    case 3: got = d52.buildBtnCallCommit(5, dialogRows(false)); break;
    case 4: got = d52.buildBtnCallCommit(5, dialogRows(true)); break;
    // The row is otherwise valid, so the null in the expected text comes from the number of rows
    // and not from their contents.
    case 5: got = d52.buildBtnCallCommit(5, {row("ButtonPopUp", "ButtonLongPress", 3)}); break;
    case 6: got = d54.buildD54ListRequest(5); break;
    case 7: got = d54.buildBtnCallListRequest(5, mic); break;
    case 8: got = d54.buildD54SetCommit(5, mic); break;
    case 9: got = d54.buildIpAmpSetCommit(5, mic); break;
    case 10: got = d54.buildLedCommit(5, mic); break;
    case 11: got = d54.buildBtnCallCommit(5, row("ButtonPushDown", "ButtonLongPress", 5, 0, 27)); break;
    case 12: got = d62.buildD62ListRequest(5); break;
    case 13: got = d62.buildD62Request(5, 1401); break;
    case 14: got = d62.buildD62SetCommit(5, phone); break;
    case 15: got = d62.buildD62SubListRequest(5, 1401, 282); break;
    case 16: got = d62.buildD62SubListRequest(5, 1401, 283); break;
    case 17: got = d62.buildD62SubListRequest(5, 1401, 285); break;
    case 18: got = d62.buildD62SubListRequest(5, 1401, 287); break;
    case 19: got = d62.buildD62BookCommit(5, requestParam(284, 1401, "DSK52_1201 D62_1402")); break;
    case 20: got = d62.buildD62BookCommit(5, requestParam(286, 1401, "4 9")); break;
    case 21: got = d62.buildD62BookCommit(5, requestParam(288, 1401)); break;
    case 22: got = d62.buildD62SubListRequest(5, 1401, 284); break;
    case 23: got = d62.buildD62BookCommit(5, requestParam(285, 1401, "1")); break;
    }
    // Compared as QByteArray so that Qt Test can print both texts when they differ.
    QCOMPARE(QByteArray::fromStdString(got), text);
}

void TestMicManagers::flatCallsRefuse()
{
    // No centre: every flat call gives -1.
    const NxMic mic = sampleMic();
    const NxMicBtnCall key = row("a", "b");
    const NxD62 phone;
    const NxRequestParam p = requestParam(282, 1);
    const std::vector<NxMicBtnCall> four = dialogRows(true);
    // The calls run while the list is being built, with valid arguments beside the null centre, so
    // the -1 can only come from the missing centre. A null callback is part of the same check.
    const QList<int> results{centerGetD52List(nullptr),          centerGetD52BtnCallList(nullptr, &mic),
                             centerModD52(nullptr, &mic),        centerModD52BtnCall(nullptr, &four),
                             centerSetD52Callback(nullptr, {}),  centerGetD54List(nullptr),
                             centerGetD54BtnCallList(nullptr, &mic), centerModD54(nullptr, &mic, 1),
                             centerModD54BtnCall(nullptr, &key), centerSetD54Callback(nullptr, {}),
                             centerGetD62List(nullptr),          centerGetD62(nullptr, 1),
                             centerModD62(nullptr, &phone),      centerGetD62SubList(nullptr, &p),
                             centerModD62Book(nullptr, &p),      centerSetD62Callback(nullptr, {})};
    for (int r : results)
        QCOMPARE(r, -1);

    // With a centre but wrong arguments nothing is sent either (the centre is
    // not connected, so a request that went out would not give -1).
    NxManageCenter centre;
    // The LED-microphone manager is left out on purpose; one of the checks below depends on its
    // absence.
    centre.addManager(new NxD52Manage);
    centre.addManager(new NxD62Manage);
    std::vector<NxMicBtnCall> rows = dialogRows(true);
    // Three rows, then five: the flat call takes exactly the dialog's four, since the builder
    // gives each position its meaning.
    rows.pop_back();
    QCOMPARE(centerModD52BtnCall(&centre, &rows), -1);
    rows = dialogRows(true);
    rows.push_back(row("x", "y"));
    QCOMPARE(centerModD52BtnCall(&centre, &rows), -1);
    QCOMPARE(centerModD52BtnCall(&centre, nullptr), -1);
    QCOMPARE(centerModD52(&centre, nullptr), -1);
    QCOMPARE(centerGetD54List(&centre), -1); // no LED-microphone manager installed
    // These codes are no sub-lists: commits, codes of other requests, and 290, which neither loop
    // accepts. The cast allows taking the address of the temporary, which lives until the call has
    // returned.
    for (int code : {278, 279, 280, 284, 286, 288, 290})
        QCOMPARE(centerGetD62SubList(&centre, &(const NxRequestParam &)requestParam(code, 1)), -1);
    // The reverse case: the list codes must not be taken as commits, although they belong to the
    // same manager.
    for (int code : {282, 283, 285, 287, 290})
        QCOMPARE(centerModD62Book(&centre, &(const NxRequestParam &)requestParam(code, 1)), -1);
}

void TestMicManagers::d52Rows_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("ids");
    // The reader neither sorts nor merges: the ids come out as 5, 3, 9, 3, with both rows of id 3
    // kept under their own names.
    QTest::newRow("reply order and duplicates")
        << QByteArray("[{\"terminalId\":\"5\",\"name\":\"a\"},{\"terminalId\":\"3\",\"name\":\"b\"},"
                      "{\"terminalId\":\"9\",\"name\":\"c\"},{\"terminalId\":\"3\",\"name\":\"d\"}]")
        << QStringList{"a", "b", "c", "d"} << QList<int>{5, 3, 9, 3};
    // The substitute name uses the id as it was written, while the number is parsed: "0012" gives
    // the name D52_0012 and the id 12. A name of one space, as in the next row, counts as a name.
    QTest::newRow("empty name") << QByteArray("[{\"terminalId\":\"0012\",\"name\":\"\"}]") << QStringList{"D52_0012"}
                                << QList<int>{12};
    QTest::newRow("blank name kept") << QByteArray("[{\"terminalId\":\"4\",\"name\":\" \"}]") << QStringList{" "}
                                     << QList<int>{4};
    QTest::newRow("no rows") << QByteArray("[]") << QStringList{} << QList<int>{};
}

void TestMicManagers::d52Rows()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, ids);
    std::vector<NxMic> list;
    // The reader is static and returns true for an empty array as well; its result says whether
    // the text was a list, not whether rows were found.
    QVERIFY(NxD52Manage::parseD52List(body.toStdString(), list));
    QStringList gotNames;
    QList<int> gotIds;
    for (const NxMic &m : list) {
        gotNames << QString::fromStdString(m.name);
        gotIds << m.terminalId;
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotIds, ids);
}

void TestMicManagers::d54Names_data()
{
    QTest::addColumn<QByteArray>("exten");
    QTest::addColumn<QByteArray>("name");
    // The substitute name of an LED microphone starts with its extension. Only the text "--"
    // counts as having none and falls back to D54; an empty extension is used as it is and leaves
    // "_27".
    QTest::newRow("no extension") << QByteArray("--") << QByteArray("D54_27");
    QTest::newRow("extension") << QByteArray("8012") << QByteArray("8012_27");
    QTest::newRow("empty extension") << QByteArray("") << QByteArray("_27");
}

void TestMicManagers::d54Names()
{
    QFETCH(QByteArray, exten);
    QFETCH(QByteArray, name);
    std::vector<NxMic> list;
    // The extension is pasted into the JSON unescaped, so the table may hold only values without
    // quotes or backslashes.
    QVERIFY(NxD54Manage::parseD54List("[{\"terminalId\":\"27\",\"name\":\"\",\"exten\":\"" + exten.toStdString() + "\"}]",
                                      list));
    QCOMPARE(int(list.size()), 1);
    QCOMPARE(QByteArray::fromStdString(list[0].name), name);
}

void TestMicManagers::d62Rows()
{
    // Fields each reader names, the defaults of those it does not, and the
    // reused record: a later row without a key reads it as empty.
    std::vector<NxMic> d52;
    QVERIFY(NxD52Manage::parseD52List(
        "[{\"terminalId\":\"7\",\"status\":\"1\",\"name\":\"A\",\"ver\":\"1.2\",\"ip\":\"10.0.0.7\",\"type\":\"DSK52\","
        "\"exten\":\"--\",\"ppt\":\"1\",\"aec\":\"1\",\"broVol\":\"11\",\"capVol\":\"12\",\"bellVol\":\"13\","
        "\"callVol\":\"14\",\"ledColor\":\"28\"},{\"terminalId\":\"8\"}]",
        d52));
    QCOMPARE(int(d52.size()), 2);
    const NxMic &a = d52[0];
    QCOMPARE(a.status, 1);
    QCOMPARE(a.ip, std::string("10.0.0.7"));
    QCOMPARE(a.ppt, 1);
    QCOMPARE(a.aec, 1);
    // Packs the four two-digit volumes into one number: 11 + 1200 + 130000 + 14000000 = 14131211.
    // If two were swapped the digits would change place.
    QCOMPARE(a.broVol + a.capVol * 100 + a.bellVol * 10000 + a.callVol * 1000000, 14131211);
    QCOMPARE(a.ledColor, 224); // the call-microphone reader keeps the LED defaults
    QCOMPARE(a.switchMode, 1);
    QCOMPARE(a.displayTime, 5);
    // Nothing in the row names this member, so it keeps its default of -1.
    QCOMPARE(a.pttMode, -1);
    QCOMPARE(d52[1].ppt, 0);
    QCOMPARE(d52[1].bellVol, 0); // a missing key reads as 0, not as the default
    // The second row has an id only; its missing name reads as empty and then gets the substitute.
    QCOMPARE(d52[1].name, std::string("D52_8"));

    std::vector<NxMic> d54;
    QVERIFY(NxD54Manage::parseD54List(
        "[{\"terminalId\":\"9\",\"work\":\"2\",\"name\":\"L\",\"ledColor\":\"252\",\"switchMode\":\"4\","
        "\"displayTime\":\"30\",\"ledTxt\":\" hi \",\"ppt\":\"1\"},{\"terminalId\":\"10\",\"name\":\"M\"}]",
        d54));
    QCOMPARE(d54[0].work, std::string("2"));
    QCOMPARE(d54[0].ledColor, 252);
    QCOMPARE(d54[0].switchMode, 4);
    QCOMPARE(d54[0].displayTime, 30);
    QCOMPARE(d54[0].ledTxt, std::string(" hi "));
    QCOMPARE(d54[0].ppt, 0);      // not an LED-microphone field
    QCOMPARE(d54[1].ledColor, 0); // a pushed row without the colour
    QCOMPARE(d54[1].ledTxt, std::string());

    std::vector<NxD62> d62;
    QVERIFY(NxD62Manage::parseD62List(
        "[{\"terminalId\":\"3\",\"name\":\"x\"},{\"terminalId\":\"9\",\"name\":\"first 9\",\"work\":\"1\","
        "\"ver\":\"v\",\"type\":\"D62\"},{\"terminalId\":\"5\",\"name\":\"\"},{\"terminalId\":\"9\",\"name\":\"second 9\"}]",
        d62));
    QList<int> ids;
    for (const NxD62 &t : d62)
        ids << t.terminalId;
    // The mobile-terminal reader sorts by descending id, unlike the microphone readers: 3, 9, 5, 9
    // becomes 9, 9, 5, 3. Equal ids must keep the order of the reply, which the two names tell
    // apart.
    QCOMPARE(ids, (QList<int>{9, 9, 5, 3}));
    QCOMPARE(d62[0].name, std::string("first 9")); // stable
    QCOMPARE(d62[0].work, std::string("1"));
    QCOMPARE(d62[0].ver, std::string("v"));
    QCOMPARE(d62[2].name, std::string("D62_5"));

    std::vector<NxD62> callable;
    QVERIFY(NxD62Manage::parseAllCallList(
        "[{\"terminalId\":\"12\",\"type\":\"DSK52\",\"name\":\"\"},{\"terminalId\":\"4\",\"type\":\"D62\",\"name\":\"P\"}]",
        callable));
    // This list mixes device types, so the prefix of a substitute name comes from the row's own
    // type instead of a fixed text.
    QCOMPARE(callable[0].name, std::string("DSK52_12"));
    QCOMPARE(callable[1].terminalId, 4); // reply order, not sorted
}

void TestMicManagers::bookRows()
{
    const std::string body = "[{\"terminalId\":\"1401\",\"contactId\":\"1201\",\"contactType\":\"2\",\"sourceId\":\"4\","
                             "\"regionId\":\"6\",\"orderId\":\"3\"},{\"terminalId\":\"1401\",\"contactId\":\"1202\","
                             "\"sourceId\":\"5\",\"regionId\":\"7\",\"orderId\":\"1\"}]";
    struct Case { int code; int item; int type; };
    // One body serves the three codes, and the code picks the column that becomes itemId:
    // contactId 1201, sourceId 4 or regionId 6. Only the call book reads contactType; the others
    // leave itemType at 0 although the body has a 2.
    for (const Case c : {Case{282, 1201, 2}, Case{285, 4, 0}, Case{287, 6, 0}}) {
        std::vector<NxBookItem> rows;
        QVERIFY(NxD62Manage::parseBookList(c.code, body, rows));
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0].terminalId, 1401);
        QCOMPARE(rows[0].itemId, c.item);
        QCOMPARE(rows[0].itemType, c.type);
        QCOMPARE(rows[0].orderId, 3);
        QCOMPARE(rows[1].orderId, 1); // reply order, not sorted by orderId
    }
    std::vector<NxBookItem> rows;
    // A commit code is refused even with a well-formed body, because it names no item column.
    QVERIFY(!NxD62Manage::parseBookList(284, body, rows));
    QVERIFY(!NxD62Manage::parseBookList(282, "not json", rows));
    QVERIFY(rows.empty());

    std::vector<NxMicBtnCall> keys;
    QVERIFY(NxD52Manage::parseBtnCallList(
        "[{\"terminalId\":\"27\",\"startCall\":\"ButtonPushDown\",\"stopCall\":\"ButtonLongPress\",\"dsk61Id\":\"5\","
        "\"groupId\":\"2\"}]",
        keys));
    QCOMPARE(int(keys.size()), 1);
    QCOMPARE(keys[0].terminalId, 27);
    QCOMPARE(keys[0].startCall, std::string("ButtonPushDown"));
    QCOMPARE(keys[0].stopCall, std::string("ButtonLongPress"));
    QCOMPARE(keys[0].dsk61Id, 5);
    QCOMPARE(keys[0].groupId, 2);
}

void TestMicManagers::unexpectedShapes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<int>("rows");
    // Whether the key-row and the book readers take it: an array with rows of which none is read
    // is no key-row list or book (the lists of records drop an empty answer anyway).
    QTest::addColumn<bool>("keyRows");
    QTest::addColumn<bool>("bookRows");
    QTest::newRow("not JSON") << QByteArray("select *") << false << 0 << false << false;
    QTest::newRow("empty") << QByteArray("") << false << 0 << false << false;
    QTest::newRow("object") << QByteArray("{\"terminalId\":\"1\"}") << false << 0 << false << false;
    QTest::newRow("string") << QByteArray("\"x\"") << false << 0 << false << false;
    // An empty array is a valid answer for all the readers, in contrast to an array whose rows are
    // all dropped.
    QTest::newRow("empty array") << QByteArray("[]") << true << 0 << true << true;
    QTest::newRow("rows not objects") << QByteArray("[1,\"a\",null,[2]]") << true << 0 << false << false;
    // An id that is no number leaves its row out; other members of odd types read as empty.
    QTest::newRow("id of odd type") << QByteArray("[{\"terminalId\":{\"a\":1},\"name\":\"x\",\"contactId\":\"1\"}]")
                                    << true << 0 << false << false;
    QTest::newRow("rows without ids")
        << QByteArray("[{\"startCall\":\"ButtonPopUp\",\"dsk61Id\":\"5\"},{\"orderId\":\"1\"}]") << true << 0 << false
        << false;
    // The id is good, so the record and key readers keep the row. The book reader drops it because
    // contactId is no number; together with the row on odd ids above, this shows that a book row
    // needs both ids.
    QTest::newRow("values of odd types")
        << QByteArray("[{\"terminalId\":\"5\",\"name\":[1],\"status\":true,\"ledColor\":28,\"ver\":null,"
                      "\"startCall\":{},\"contactId\":[]}]")
        << true << 1 << true << false;
    QTest::newRow("numbers as JSON numbers") << QByteArray("[{\"terminalId\":12,\"broVol\":1e2,\"contactId\":3}]")
                                             << true << 1 << true << true;
    QTest::newRow("truncated") << QByteArray("[{\"terminalId\":\"1\"") << false << 0 << false << false;
}

void TestMicManagers::unexpectedShapes()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, parses);
    QFETCH(int, rows);
    const std::string text = body.toStdString();
    std::vector<NxMic> mics;
    std::vector<NxD62> phones;
    std::vector<NxMicBtnCall> keys;
    std::vector<NxBookItem> book;
    QCOMPARE(NxD52Manage::parseD52List(text, mics), parses);
    QCOMPARE(int(mics.size()), rows);
    // Emptied so that the next count belongs to the second reader alone. From here on the records
    // are those of the LED-microphone reader, which the checks on names below rely on.
    mics.clear();
    QCOMPARE(NxD54Manage::parseD54List(text, mics), parses);
    QCOMPARE(int(mics.size()), rows);
    QCOMPARE(NxD62Manage::parseD62List(text, phones), parses);
    QCOMPARE(int(phones.size()), rows);
    phones.clear();
    QCOMPARE(NxD62Manage::parseAllCallList(text, phones), parses);
    QFETCH(bool, keyRows);
    QFETCH(bool, bookRows);
    QCOMPARE(NxD52Manage::parseBtnCallList(text, keys), keyRows);
    QCOMPARE(NxD62Manage::parseBookList(282, text, book), bookRows);
    // Looks at the first element only under tags whose table row promises one; for the others the
    // vectors are empty.
    if (QByteArray(QTest::currentDataTag()) == "numbers as JSON numbers") {
        QCOMPARE(mics[0].terminalId, 12);
        QCOMPARE(phones[0].terminalId, 12);
    }
    if (QByteArray(QTest::currentDataTag()) == "values of odd types") {
        QCOMPARE(mics[0].terminalId, 5);
        QCOMPARE(mics[0].name, std::string("_5")); // D54 naming: empty extension
        QCOMPARE(mics[0].ledColor, 28);
        QCOMPARE(mics[0].status, 0);
    }
}

void TestMicManagers::d52Reports()
{
    NxD52Manage m;
    // Nothing is reported, and nothing breaks, before a callback is registered.
    m.onResponse(228, "[{\"terminalId\":\"1\"}]");
    m.onDelete("D52", 7);
    // The return value says that the push was for this manager. It is decided by the name, so it
    // is true even with no callback to report to.
    QVERIFY(m.onPush("SqlConfig_dsk52", "[{\"terminalId\":\"1\"}]"));

    Reports r;
    m.setCallback(r.callback(0));
    m.setCallback(nullptr); // keeps the stored one
    // None of these may be reported: an empty or unreadable list, answers to commits, and a list
    // code that belongs to the LED-microphone manager.
    m.onResponse(228, "[]");
    m.onResponse(228, "garbage");
    m.onResponse(231, "[{\"terminalId\":\"1\"}]");
    m.onResponse(235, "");
    m.onResponse(238, "[{\"terminalId\":\"1\"}]");
    QVERIFY(r.codes.isEmpty());

    m.onResponse(228, "[{\"terminalId\":\"5\"},{\"terminalId\":\"3\"}]");
    // An empty key list is reported, unlike the empty terminal list above: a terminal without keys
    // is an answer too.
    m.onResponse(233, "[]");
    m.onResponse(233, "garbage");
    QVERIFY(m.onPush("SqlConfig_dsk52", "[{\"terminalId\":\"3\"},{\"terminalId\":\"11\"}]"));
    // The name matches, so the push is taken although its rows cannot be read and nothing is
    // reported. The next two names differ, one by a single space, and are left for other managers.
    QVERIFY(m.onPush("SqlConfig_dsk52", "garbage"));
    QVERIFY(!m.onPush("SqlConfig_dsk54", "[{\"terminalId\":\"3\"}]"));
    QVERIFY(!m.onPush("SqlConfig_ dsk52", "[{\"terminalId\":\"3\"}]"));
    QVERIFY(!m.onXmlPush("<MicList/>"));
    m.onDelete("D52", 7);
    // The type must match exactly, including case; an empty type is no wildcard. Of the four
    // notices only the one for id 7 counts.
    m.onDelete("", 8);
    m.onDelete("D54", 9);
    m.onDelete("d52", 10);
    // The rows of one push go together.
    QCOMPARE(r.codes, (QList<unsigned int>{228, 233, NxCode::PushedRows, 232}));
    QCOMPARE(r.counts, (QList<int>{2, 0, 2, 1}));
    QCOMPARE(r.ids, (QList<int>{5, -1, 3, 7}));
}

void TestMicManagers::d54Reports()
{
    NxD54Manage m;
    Reports r;
    m.setCallback(r.callback(0));
    m.onResponse(238, "[]");
    m.onResponse(241, "[{\"terminalId\":\"1\"}]");
    m.onResponse(244, "[{\"terminalId\":\"1\"}]");
    m.onResponse(228, "[{\"terminalId\":\"1\"}]");
    m.onResponse(243, "garbage");
    QVERIFY(r.codes.isEmpty());
    m.onResponse(238, "[{\"terminalId\":\"27\"}]");
    m.onResponse(243, "[{\"terminalId\":\"27\"}]");
    QVERIFY(m.onPush("SqlConfig_dsk54", "[{\"terminalId\":\"27\"}]"));
    QVERIFY(!m.onPush("SqlConfig_dsk52", "[{\"terminalId\":\"27\"}]"));
    m.onDelete("D54", 27);
    m.onDelete("", 27);
    m.onDelete("D52", 27);
    // Of the calls above exactly four are reported. The key list again has -1 as its id, because
    // Reports records no id for key rows.
    QCOMPARE(r.codes, (QList<unsigned int>{238, 243, NxCode::PushedRows, 242}));
    QCOMPARE(r.ids, (QList<int>{27, -1, 27, 27}));
}

void TestMicManagers::d62Reports()
{
    NxD62Manage m;
    QCOMPARE(m.typeName(), std::string("D62"));
    // 0 means the code is taken and -1 that it is not. The checks sit on both edges of the range:
    // 278 and 292 are inside, 277 and 293 outside.
    QCOMPARE(m.handlesCode(278), 0);
    QCOMPARE(m.handlesCode(292), 0);
    QCOMPARE(m.handlesCode(293), -1);
    QCOMPARE(m.handlesCode(277), -1);
    Reports r;
    m.setCallback(r.callback(1));
    m.onResponse(278, "garbage");
    // The answer about one terminal is XML here, and the manager reports nothing for it.
    m.onResponse(279, "<?xml version=\"1.0\"?><D62List><D62 Id=\"1\"/></D62List>");
    m.onResponse(280, "[]");
    m.onResponse(284, "[]");
    m.onResponse(282, "garbage");
    m.onResponse(228, "[]");
    QVERIFY(r.codes.isEmpty());
    m.onResponse(278, "[]"); // an empty list is reported too
    m.onResponse(278, "[{\"terminalId\":\"3\"},{\"terminalId\":\"9\"}]");
    m.onResponse(283, "[{\"terminalId\":\"12\",\"type\":\"DSK52\"}]");
    m.onResponse(282, "[{\"terminalId\":\"3\",\"contactId\":\"1201\"}]");
    m.onResponse(285, "[]");
    m.onResponse(287, "[{\"terminalId\":\"3\",\"regionId\":\"6\"}]");
    QVERIFY(m.onPush("SqlConfig_d62", "[{\"terminalId\":\"3\"},{\"terminalId\":\"9\"}]"));
    QVERIFY(m.onPush("SqlConfig_d62", "garbage"));
    QVERIFY(!m.onPush("SqlConfig_dsk62", "[]"));
    m.onDelete("D62", 9);
    m.onDelete("", 9);
    QCOMPARE(r.codes, (QList<unsigned int>{278, 278, 283, 282, 285, 287, NxCode::PushedRows, 281}));
    QCOMPARE(r.counts, (QList<int>{0, 2, 1, 1, 0, 1, 2, 1}));
    // The list and the push go in descending id order.
    QCOMPARE(r.ids, (QList<int>{-1, 9, 12, 1201, -1, 6, 9, 9}));
}

// Runs with a QCoreApplication and no window system. The include below is needed because the class
// with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestMicManagers)
#include "tst_micmanagers.moc"
