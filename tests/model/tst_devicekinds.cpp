/*
 * Checks how replies and pushes for caps, fire alarms, TTS units and broadcast terminals become
 * records, and how requests become text, with no server involved. The first three kinds are read
 * from JSON arrays, the broadcast terminals from XML. Parser tests compare the records made from
 * fixed texts; route tests hand a manager a response code, push key or delete type and note what
 * its callbacks are given. Parsed records and managers are local to each test, so the tests do not
 * depend on their order.
 */
#include "model/devices/NxBroadcastManage.h"
#include "model/devices/NxCapManage.h"
#include "model/devices/NxFAlarmManage.h"
#include "model/devices/NxTtsManage.h"

#include <QtTest>

namespace {

template <typename Record>
QList<int> idsOf(const std::vector<Record>& list)
{
    QList<int> ids;
    for (const Record& r : list)
        ids << r.terminalId;
    return ids;
}

// The body of a request text: everything after the blank line.
QByteArray bodyOf(const std::string& request)
{
    // The blank line is found as four characters, hence at + 4. Without it the result is empty, so
    // a request lacking the separator fails a comparison with its expected body.
    const size_t at = request.find("\r\n\r\n");
    return at == std::string::npos ? QByteArray() : QByteArray::fromStdString(request.substr(at + 4));
}

QByteArray headerOf(const std::string& request)
{
    // The last header's own line end belongs to the separator found here, so expected headers end
    // without one. If there is no blank line, find() gives npos and substr() returns the whole
    // text.
    const size_t at = request.find("\r\n\r\n");
    return QByteArray::fromStdString(request.substr(0, at));
}

} // namespace

// A slot whose name ends in _data runs before its namesake and supplies the rows that QFETCH
// reads; the namesake then runs once for each row.
class TstDeviceKinds : public QObject {
    Q_OBJECT
private slots:
    void capRows();
    void fAlarmRows();
    void ttsRows();
    void badBodies_data();
    void badBodies();
    void requestTexts();
    void capManagerRoutes();
    void fAlarmManagerRoutes();
    void ttsManagerRoutes();
    void broadcastDocument();
    void broadcastBadDocuments_data();
    void broadcastBadDocuments();
};

void TstDeviceKinds::capRows()
{
    std::vector<NxCap> caps;
    QVERIFY(parseCapList(R"([{"terminalId":"3","name":"c3","capVol":"40","capSamplerate":"16000",
        "exten":"x","ver":"1.2","ip":"10.0.0.3","type":"CAP","status":"1"},
        {"terminalId":"9","name":"nine"},{"terminalId":"5","name":"five"},
        {"terminalId":"1203","name":""},{"terminalId":"5","name":"five again"}])",
                         caps));
    // Sorted by falling id: the reply's 3, 9, 5, 1203, 5 come out as 1203, 9, 5, 5, 3. The full
    // row, first in the reply, is therefore caps[4] below.
    QCOMPARE(idsOf(caps), (QList<int>{1203, 9, 5, 5, 3}));
    QCOMPARE(caps[0].name, std::string("Cap_1203"));
    QCOMPARE(caps[2].name, std::string("five")); // stable: equal ids keep their order
    const NxCap& c = caps[4];
    QCOMPARE(c.capVol, 40);
    QCOMPARE(c.capSamplerate, 16000);
    QCOMPARE(c.exten, std::string("x"));
    QCOMPARE(c.ver, std::string("1.2"));
    QCOMPARE(c.ip, std::string("10.0.0.3"));
    QCOMPARE(c.type, std::string("CAP"));
    QCOMPARE(c.status, 1);

    // Id texts: only whole ids within the int range; a row with any other text (cut, no number,
    // beyond 32 bits, which would wrap to 1) is left out.
    caps.clear();
    QVERIFY(parseCapList(R"([{"terminalId":"12ab"},{"terminalId":"x"},{"terminalId":"4294967297"},
        {"terminalId":"-7"},{"terminalId":"2147483647"}])", caps));
    // The largest int and a negative number are whole ids and stay; sorting puts 2147483647 ahead
    // of -7 although it came later.
    QCOMPARE(idsOf(caps), (QList<int>{2147483647, -7}));
}

void TstDeviceKinds::fAlarmRows()
{
    std::vector<NxFAlarm> alarms;
    // "broadcast" is a text of channel entries; one that looks like a number stays a text.
    QVERIFY(parseFAlarmList(R"([{"terminalId":"4","broadcast":"Hall#$%12!!!Stairs#$%7",
        "shortCircuit":"3","triggerType":"2","broadcastTrigger":"1","stopBroadcast":"5"},
        {"terminalId":"8","broadcast":"12"},{"terminalId":"6"},{"terminalId":"31","name":""}])",
                            alarms));
    QCOMPARE(idsOf(alarms), (QList<int>{31, 8, 6, 4}));
    QCOMPARE(alarms[0].name, std::string("FAlarm_31"));
    QCOMPARE(alarms[1].broadcast, std::string("12"));
    const NxFAlarm& a = alarms[3];
    QCOMPARE(a.broadcast, std::string("Hall#$%12!!!Stairs#$%7"));
    QCOMPARE(a.shortCircuit, 3);
    QCOMPARE(a.triggerType, 2);
    QCOMPARE(a.broadcastTrigger, 1);
    QCOMPARE(a.stopBroadcast, 5);

    // Three exclamation marks part the entries and #$% parts a name from its task id, so this text
    // gives Hall with task 12 and Stairs with task 7. An empty text gives no entries, not one
    // without a name.
    const std::vector<NxFAlarmChannel> channels = splitFAlarmChannels(a.broadcast);
    QCOMPARE(int(channels.size()), 2);
    QCOMPARE(channels[0].name, std::string("Hall"));
    QCOMPARE(channels[1].name, std::string("Stairs"));
    QCOMPARE(channels[0].taskId, 12);
    QCOMPARE(channels[1].taskId, 7);
    QVERIFY(splitFAlarmChannels("").empty());
    // A task id that is no whole id names no task, never the one it would wrap to.
    QStringList tasks;
    // An entry stays in the result with task 0 when its id is not usable. 4294967297 is 2^32 + 1
    // and would wrap to 1, 12x has a letter behind the digits, and -3 is refused here although a
    // terminal id may be negative. A space in front and a fraction of zero are accepted, so C gets
    // 12 and E gets 9.
    for (const NxFAlarmChannel &c : splitFAlarmChannels("A#$%4294967297!!!B#$%12x!!!C#$% 12!!!D#$%-3!!!E#$%9.0"))
        tasks << QString::fromStdString(c.name) + ":" + QString::number(c.taskId);
    QCOMPARE(tasks, (QStringList{"A:0", "B:0", "C:12", "D:0", "E:9"}));
}

void TstDeviceKinds::ttsRows()
{
    std::vector<NxTts> units;
    QVERIFY(parseTtsList(R"([{"terminalId":"7","name":"seven","ver":"v","exten":"e"},
        {"terminalId":"3","name":"three"},{"terminalId":"12","name":""}])",
                         units));
    QCOMPARE(idsOf(units), (QList<int>{7, 3, 12})); // reply order
    // No prefix for this kind: the empty name becomes the bare id.
    QCOMPARE(units[2].name, std::string("12"));
    QCOMPARE(units[0].ver, std::string("v"));
    QCOMPARE(units[0].exten, std::string("e"));
}

void TstDeviceKinds::badBodies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("parses");
    // Only a top-level array counts as a list. An empty one is a good answer with no records,
    // while an object, XML, a text cut short or no text at all makes the parsers return false.
    QTest::newRow("empty array") << QByteArray("[]") << true;
    QTest::newRow("object") << QByteArray("{\"terminalId\":\"1\"}") << false;
    QTest::newRow("xml") << QByteArray("<?xml version=\"1.0\"?><CapList/>") << false;
    QTest::newRow("cut") << QByteArray("[{\"terminalId\":\"1\"") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // Rows that are not objects are skipped, odd member types read as texts or "".
    QTest::newRow("odd rows") << QByteArray("[1,\"x\",null,{\"terminalId\":[1],\"name\":{}}]") << true;
}

void TstDeviceKinds::badBodies()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, parses);
    std::vector<NxCap> caps;
    std::vector<NxFAlarm> alarms;
    std::vector<NxTts> units;
    QCOMPARE(parseCapList(body.toStdString(), caps), parses);
    QCOMPARE(parseFAlarmList(body.toStdString(), alarms), parses);
    QCOMPARE(parseTtsList(body.toStdString(), units), parses);
    QVERIFY(caps.size() <= 1 && alarms.size() <= 1 && units.size() <= 1);
    // An id that is not a text adds nothing behind the prefix, so the substitute name is Cap_
    // alone. Bodies that give no cap skip the check.
    if (!caps.empty())
        QCOMPARE(caps[0].name, std::string("Cap_"));
}

void TstDeviceKinds::requestTexts()
{
    NxCapManage cap;
    // The whole header is compared, including the uneven spacing after the colons. The argument 12
    // goes out as CSeq, and Content-Length is 20 because the query in the body has 20 characters.
    QCOMPARE(headerOf(cap.buildCapListRequest(12)),
             QByteArray("GET OVP/1.0\r\nCSeq: 12\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: CapList\r\n"
                        "Content-Length:20"));
    QCOMPARE(bodyOf(cap.buildCapListRequest(12)), QByteArray("select * from capd53"));
    NxCap c;
    c.terminalId = 1203;
    c.name = "入口";
    c.capVol = 55;
    c.capSamplerate = 24000;
    const std::string set = cap.buildCapSetCommit(c, 3);
    QVERIFY(headerOf(set).startsWith("POST OVP/1.0\r\nCSeq: 3\r\nPacket-Type:CapD53Set\r\n"));
    // Keys are in alphabetical order, numbers are texts, and the name stays as UTF-8 without JSON
    // escapes. The closing line feed has a literal of its own because a raw string would keep the
    // backslash and the n as two characters.
    QCOMPARE(bodyOf(set), QByteArray(R"({"CapSamplerate":"24000","CapVol":"55","Id":"1203","Name":"入口"})"
                                     "\n"));

    NxFAlarmManage alarm;
    QCOMPARE(bodyOf(alarm.buildFAlarmListRequest(1)),
             QByteArray("select terminalId,type,status,name,ip,ver, shortCircuit, broadcast, "
                        "broadcastTrigger, stopBroadcast, triggerType from firealarm"));
    NxFAlarm a;
    // An id of -1 is sent as it is. The quote in the name has to be escaped, or it would end the
    // JSON text early.
    a.terminalId = -1;
    a.name = "a\"b";
    a.triggerType = 2;
    QCOMPARE(bodyOf(alarm.buildNameCommit(a, 1)),
             QByteArray(R"({"Id":"-1","Name":"a\"b","TriggerType":"2"})" "\n"));
    NxFAlarmTrigger t;
    t.terminalId = 1203;
    t.channelName = "Hall";
    t.channel = 2;
    t.sourceId = 17;
    t.triggerSwitch = 1;
    const std::string trigger = alarm.buildTriggerCommit(t, 9);
    QVERIFY(headerOf(trigger).contains("Packet-Type:SetFRTrigger"));
    // StopPlay goes out as 0 although nothing above sets it.
    QCOMPARE(bodyOf(trigger),
             QByteArray(R"({"Channel":"2","ChannelName":"Hall","Id":"1203","SourceId":"17",)"
                        R"("StopPlay":"0","TriggerSwitch":"1"})" "\n"));

    NxTtsManage tts;
    QCOMPARE(bodyOf(tts.buildTtsListRequest(1)), QByteArray("select * from tts71"));
    NxTts u;
    u.terminalId = 5;
    u.name = "five";
    const std::string name = tts.buildTtsNameCommit(u, 1);
    QVERIFY(headerOf(name).contains("Packet-Type:TTs71Name"));
    QCOMPARE(bodyOf(name), QByteArray(R"({"Id":"5","Name":"five"})" "\n"));
}

void TstDeviceKinds::capManagerRoutes()
{
    NxCapManage manager;
    QList<int> lists, changed, deleted;
    manager.setCallbacks([&](NxCapList* l) { lists << int(l->size()); return 0; },
                         [&](int id) { deleted << id; },
                         [&](const NxCap& c) { changed << c.terminalId; return 0; });
    // A null argument keeps the stored callback.
    manager.setCallbacks(nullptr, nullptr, nullptr);

    // 75 is the code of this manager's list. Two rows give a list of 2, an empty array is still
    // passed on as a list of 0, and neither the unreadable text nor code 78 reaches the list
    // callback.
    manager.onResponse(75, R"([{"terminalId":"1"},{"terminalId":"2"}])");
    manager.onResponse(75, "[]");
    manager.onResponse(75, "not json");
    manager.onResponse(78, R"([{"terminalId":"1"}])");
    QCOMPARE(lists, (QList<int>{2, 0}));

    // A push reports its rows one at a time through the change callback, highest id first, so 4
    // and 6 arrive as 6, 4. The key has to match exactly: with one added space the push is not
    // taken.
    QVERIFY(manager.onPush("SqlConfig_capd53", R"([{"terminalId":"4"},{"terminalId":"6"}])"));
    QVERIFY(!manager.onPush("SqlConfig_ capd53", R"([{"terminalId":"5"}])"));
    QCOMPARE(changed, (QList<int>{6, 4}));
    // An XML CapList is taken but yields no records.
    QVERIFY(manager.onXmlPush("<?xml version=\"1.0\"?><CapList><Cap id=\"1\"/></CapList>"));
    QVERIFY(!manager.onXmlPush("<?xml version=\"1.0\"?><LevelList/>"));
    QCOMPARE(changed.size(), 2);

    // The type is matched with its case: CAP reports 12, cap reports nothing.
    manager.onDelete("CAP", 12);
    manager.onDelete("cap", 13);
    QCOMPARE(deleted, (QList<int>{12}));
}

void TstDeviceKinds::fAlarmManagerRoutes()
{
    NxFAlarmManage manager;
    QList<QPair<unsigned, int>> seen;
    // One callback serves all results, and the code alone tells what the untyped pointer refers
    // to: a list for 289 and PushedRows, one alarm for 290, an id for 292. A cast to the wrong
    // type would be undefined behaviour, so with an unknown code the pointer is not read and -1 is
    // noted, which fails the final comparison.
    manager.setResultCallback([&](unsigned code, void* record) {
        int value = -1;
        if (code == 289)
            value = int(static_cast<NxFAlarmList*>(record)->size());
        else if (code == 290)
            value = static_cast<NxFAlarm*>(record)->terminalId;
        else if (code == NxCode::PushedRows) {
            // The rows of one push, reported together: one entry each.
            for (const NxFAlarm& alarm : *static_cast<NxFAlarmList*>(record))
                seen << qMakePair(code, alarm.terminalId);
            // The loop has already noted the rows; going on to the common line below would add an
            // entry with -1.
            return 0;
        } else if (code == 292)
            value = *static_cast<int*>(record);
        seen << qMakePair(code, value);
        return 0;
    });
    manager.onResponse(289, R"([{"terminalId":"1"}])");
    manager.onResponse(289, "{}");
    manager.onResponse(75, R"([{"terminalId":"1"}])");
    QVERIFY(manager.onPush("SqlConfig_firealarm", R"([{"terminalId":"5"},{"terminalId":"8"}])"));
    QVERIFY(!manager.onXmlPush("<?xml version=\"1.0\"?><FireList/>"));
    manager.onDelete("FAlarm", 4);
    manager.onDelete("CAP", 4);
    QCOMPARE(seen, (QList<QPair<unsigned, int>>{{289, 1}, {NxCode::PushedRows, 8}, {NxCode::PushedRows, 5}, {292, 4}}));
}

void TstDeviceKinds::ttsManagerRoutes()
{
    NxTtsManage manager;
    QList<QPair<unsigned, int>> seen;
    // Again the code decides the cast. Of pushed rows just the first is looked at, and front()
    // needs a list that is not empty.
    manager.setResultCallback([&](unsigned code, void* record) {
        int value = -1;
        if (code == 254)
            value = int(static_cast<NxTtsList*>(record)->size());
        else if (code == 257)
            value = static_cast<NxTts*>(record)->terminalId;
        else if (code == NxCode::PushedRows)
            value = static_cast<NxTtsList*>(record)->front().terminalId;
        else if (code == 258)
            value = *static_cast<int*>(record);
        else if (code == 259)
            value = *static_cast<bool*>(record);
        seen << qMakePair(code, value);
        return 0;
    });
    manager.onResponse(254, "[]"); // an empty list answer is not passed on
    manager.onResponse(254, R"([{"terminalId":"7"},{"terminalId":"3"}])");
    QVERIFY(manager.onPush("SqlConfig_tts71", R"([{"terminalId":"3"}])"));
    QCOMPARE(manager.onTtsPush("[]"), -1);
    // Only the exact type Tts is reported; the lower-case and the empty type leave no entry.
    manager.onDelete("Tts", 5);
    manager.onDelete("tts", 6);
    manager.onDelete("", 7);
    // 259 reaches the callback with a bool, noted as 0, while 300 is turned away with 46 and
    // leaves no entry.
    QCOMPARE(manager.reportPlayTaskCommit(259), 0);
    QCOMPARE(manager.reportPlayTaskCommit(300), 46);
    QCOMPARE(seen, (QList<QPair<unsigned, int>>{{254, 2}, {NxCode::PushedRows, 3}, {258, 5}, {259, 0}}));
}

void TstDeviceKinds::broadcastDocument()
{
    const std::string doc = R"(<?xml version="1.0" encoding="UTF-8"?><BroadcastList>
        <Broadcast id="2" name="two"/>
        <B id="9" code="C9" name="nine" level="3" ip="10.0.0.9" status="1" mdir="/m" esrc="4"
           em="1" ev="5" emm="0" emv="6" elm="2" elv="7">
          <Region><R key="1" id="11"/><R key="3"/><R key="4" id="0"/><R key="5" id="15"/></Region>
          <External><X id="21"/><X/><X id="-2"/></External>
          <File><F i="12" n="/media/a b/&#x94C3;.mp3"/><F n="x"/></File>
        </B>
        <Broadcast id="4"/></BroadcastList>)";
    std::unique_ptr<NxBroadcastList> list = NxBroadcastManage::parseBroadcastList(doc);
    QVERIFY(list);
    QList<int> ids;
    for (const NxBroadcast& b : *list)
        ids << b.id;
    // The list is sorted by falling id, where the document has 2, 9, 4, so front() is the element
    // with all the fields.
    QCOMPARE(ids, (QList<int>{9, 4, 2}));
    const NxBroadcast& b = list->front();
    QCOMPARE(b.code, std::string("C9"));
    QCOMPARE(b.name, std::string("nine"));
    QCOMPARE(b.ip, std::string("10.0.0.9"));
    QCOMPARE(b.mediaDir, std::string("/m"));
    QCOMPARE(b.level, 3);
    QCOMPARE(b.state, 1);
    QCOMPARE(b.externalSource, 4);
    // The document gives these flags as 1, 0 and 2, so 2 counts as set too.
    QVERIFY(b.em && !b.emm && b.elm);
    QCOMPARE(b.ev, 5);
    QCOMPARE(b.emv, 6);
    QCOMPARE(b.elv, 7);
    // Of the four region entries, key 3 has no id and key 4 has id 0; both are dropped, leaving
    // keys 1 and 5. In the external list the entry without an id goes too, but -2 stays.
    QCOMPARE(int(b.regions.size()), 2);
    QCOMPARE(b.regions.front().first, 1);
    QCOMPARE(b.regions.front().second.id, 11);
    QCOMPARE(b.regions.back().first, 5);
    QCOMPARE(b.externalIds, (std::list<int32_t>{21, -2}));
    QCOMPARE(int(b.files.size()), 2);
    QCOMPARE(b.files.front().id, 12);
    QCOMPARE(QString::fromStdString(b.files.front().name), QStringLiteral("/media/a b/铃.mp3"));
    // A file without a number is kept with id 0, unlike a region entry.
    QCOMPARE(b.files.back().id, 0);

    // A copy carries every list.
    const NxBroadcast copy = b;
    QCOMPARE(int(copy.regions.size()), 2);
    QCOMPARE(copy.regions.back().second.id, 15);
    QCOMPARE(copy.externalIds, b.externalIds);
    QCOMPARE(int(copy.files.size()), 2);
    QCOMPARE(copy.files.front().name, b.files.front().name);

    std::unique_ptr<NxBroadcast> first = NxBroadcastManage::parseFirstBroadcast(doc);
    QVERIFY(first);
    // This takes the first terminal in document order, not the highest id, so it is 2 and not 9.
    QCOMPARE(first->id, 2);

    // Pushes whose root is "BroadcastList" are taken and carry the first terminal.
    NxBroadcastManage manager;
    int pushed = -1;
    manager.pushCallback = [&](unsigned, void* r) { pushed = static_cast<NxBroadcast*>(r)->id; return 0; };
    QVERIFY(manager.onXmlPush(doc));
    QCOMPARE(pushed, 2);
    QVERIFY(!manager.onXmlPush("<?xml version=\"1.0\"?><LevelList/>"));
}

void TstDeviceKinds::broadcastBadDocuments_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("count"); // -1: no list
    QTest::newRow("empty list") << QByteArray("<?xml version=\"1.0\"?><BroadcastList/>") << 0;
    QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?><CapList><B id=\"1\"/></CapList>") << -1;
    QTest::newRow("unclosed") << QByteArray("<?xml version=\"1.0\"?><BroadcastList><B id=\"1\">") << -1;
    QTest::newRow("cut attribute") << QByteArray("<?xml version=\"1.0\"?><BroadcastList><B id=") << -1;
    // An unknown entity in the name spoils neither the document nor the element, which still
    // counts.
    QTest::newRow("bad entity") << QByteArray("<?xml version=\"1.0\"?><BroadcastList><B id=\"2\" name=\"&bogus;\"/></BroadcastList>") << 1;
    QTest::newRow("text children") << QByteArray("<?xml version=\"1.0\"?><BroadcastList>x<B id=\"3\">y<Region>z</Region></B></BroadcastList>") << 1;
    // An id beyond the int range is no id: the element is left out.
    QTest::newRow("huge number") << QByteArray("<?xml version=\"1.0\"?><BroadcastList><B id=\"99999999999999999999\"/></BroadcastList>") << 0;
    // Nesting that would exhaust the parser's stack is refused; ordinary depth and many empty
    // elements are not.
    QByteArray deep = "<?xml version=\"1.0\"?><BroadcastList><B id=\"1\">";
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    QTest::newRow("nested 200000 deep") << deep << -1;
    // A '>' inside a quoted value does not end the tag, so these elements still nest.
    QByteArray quoted = "<?xml version=\"1.0\"?><BroadcastList><B id=\"1\">";
    for (int i = 0; i < 200000; ++i)
        quoted += "<a x=\"/>\" y='/>'>";
    QTest::newRow("quoted '/>' nested 200000 deep") << quoted << -1;
    QTest::newRow("a million '<'") << QByteArray("<?xml version=\"1.0\"?><BroadcastList>") + QByteArray(1000000, '<') << -1;
    QByteArray wide = "<?xml version=\"1.0\"?><BroadcastList>";
    // Ids run from 0 to 999 and all of them count, so a terminal with id 0 is kept, although a
    // region entry with id 0 is dropped.
    for (int i = 0; i < 1000; ++i)
        wide += "<B id=\"" + QByteArray::number(i) + "\"/>";
    QTest::newRow("1000 empty elements") << wide + "</BroadcastList>" << 1000;
    QByteArray nested = "<?xml version=\"1.0\"?><BroadcastList><B id=\"1\">";
    for (int i = 0; i < 100; ++i)
        nested += "<a>";
    for (int i = 0; i < 100; ++i)
        nested += "</a>";
    QTest::newRow("nested 100 deep") << nested + "</B></BroadcastList>" << 1;
    // The length is given because the first byte is zero, where a conversion from a C string would
    // stop. Nine is the eight bytes written plus the closing zero of the literal.
    QTest::newRow("binary") << QByteArray("\x00\xff<<<>>>", 9) << -1;
    QTest::newRow("empty") << QByteArray() << -1;
}

void TstDeviceKinds::broadcastBadDocuments()
{
    QFETCH(QByteArray, body);
    QFETCH(int, count);
    std::unique_ptr<NxBroadcastList> list = NxBroadcastManage::parseBroadcastList(body.toStdString());
    // A null pointer means the document was refused. It is turned into -1 so that it cannot be
    // mistaken for an empty list.
    QCOMPARE(list ? int(list->size()) : -1, count);
    NxBroadcastManage manager;
    // No callback is set and nothing is compared: these calls only have to return, whatever the
    // body holds.
    manager.onResponse(95, body.toStdString());
    manager.onResponse(96, body.toStdString());
    manager.onXmlPush(body.toStdString());
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TstDeviceKinds)
#include "tst_devicekinds.moc"
