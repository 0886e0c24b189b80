/*
 * Feeds literal text to the model's text helpers, JSON readers and request builders and compares
 * the records, numbers or rebuilt text with literal expectations, with no server involved. A slot
 * whose name ends in _data fills a table; Qt Test then runs the slot without that ending once per
 * row, and QFETCH binds the columns by name. The task tests go both ways: a served row is parsed
 * into a record, and the record is written back as a request body. The class has no fields, so no
 * slot depends on what another left behind.
 */
#include "core/NxStringUtil.h"
#include "model/devices/NxBaseTerminal.h"
#include "model/devices/NxJsonRows.h"
#include "model/devices/NxTerminal.h"
#include "model/services/NxSsTask.h"

#include <QDateTime>
#include <QtTest>

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. A _data slot must keep the exact name of its test plus the ending, or the test runs
// without its rows.
class TestRecords : public QObject
{
    Q_OBJECT
private slots:
    void typeIndex_data();
    void typeIndex();
    void typeName_data();
    void typeName();
    void baseRecordCopies();

    void fileNameCheck_data();
    void fileNameCheck();
    void fileNameOfPath();
    void hms_data();
    void hms();
    void megabytes();
    void timeText();
    void split_data();
    void split();
    void numberTexts_data();
    void numberTexts();
    void randomRange();

    void jsonTextNeverThrows();
    void terminalRows();
    void terminalBadBodies_data();
    void terminalBadBodies();

    void taskRow();
    void taskLists_data();
    void taskLists();
    void execTimeNameCut();
    void taskBodies();
    void playCountKeepsTheServersText_data();
    void playCountKeepsTheServersText();
};

void TestRecords::typeIndex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    // The two highest results are not types: empty text is expected to give 32, while "--" and an
    // unknown word share 31.
    QTest::newRow("empty") << "" << 32;
    QTest::newRow("none") << "--" << 31;
    QTest::newRow("unknown") << "abc" << 31;
    QTest::newRow("first") << "01" << 0;
    QTest::newRow("CL") << "CL" << 30;
    // The comparison is case sensitive: "Dsk61" gives 6, and the same letters as "DSK61" fall
    // through to 31.
    QTest::newRow("Dsk61 mixed case") << "Dsk61" << 6;
    QTest::newRow("DSK61 other case") << "DSK61" << 31;
    QTest::newRow("DSK52") << "DSK52" << 5;
    // "DSK52" is a prefix of this text, so the whole text has to be compared: 5 for the short one,
    // 27 for the long one. For the same reason "DSK5" below gives 31 and not the first longer
    // match.
    QTest::newRow("DSK52-4") << "DSK52-4" << 27;
    QTest::newRow("AlarmPad") << "AlarmPad" << 29;
    QTest::newRow("prefix only") << "DSK5" << 31;
}

void TestRecords::typeIndex()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(terminalTypeIndex(text.toStdString()), index);
    // Indexes 0 to 30 must turn back into the text they came from. 31 is shared by several texts,
    // so there is no single text to return to and the round trip is skipped.
    if (index < 31)
        QCOMPARE(QString(terminalTypeText(index)), text);
}

void TestRecords::typeName_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    // These codes are numbered apart from the indexes of typeIndex(): Dsk61 is code 3 here and
    // index 6 there, so the two must not be mixed.
    QTest::newRow("2") << 2 << "Dsk52";
    QTest::newRow("3") << 3 << "Dsk61";
    QTest::newRow("4") << 4 << "Dsk54";
    QTest::newRow("6") << 6 << "IP";
    QTest::newRow("8") << 8 << "D62";
    // 5 lies between known codes, so a range check is not enough: a gap has to give an empty name
    // just as 0 does.
    QTest::newRow("5") << 5 << "";
    QTest::newRow("0") << 0 << "";
}

void TestRecords::typeName()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(getTerminalTypeName(code)), name);
}

void TestRecords::baseRecordCopies()
{
    NxBaseTerminal empty;
    QCOMPARE(empty.terminalId, 0);
    QVERIFY(empty.ip.empty() && empty.name.empty() && empty.type.empty());
    QCOMPARE(empty.status, 0);

    NxTerminal t;
    // A fresh record starts with speaker 1 and thresholds of -1. A parsed row differs:
    // terminalRows() expects speaker 0 when the member is missing.
    QCOMPARE(t.speaker, 1);
    QCOMPARE(t.warnTempThreshold, -1);
    QCOMPARE(t.fanTempThreshold, -1);
    QCOMPARE(t.maxVolume, -1);
    t.terminalId = 7;
    t.name = "hall";
    t.type = "IP";
    t.broVol = 55;
    t.tcpTransport = 1;
    // Copied after the fields are set, so a copy constructor that forgets one of the fields
    // compared below shows up here. isIpAmp() is then asked of the copy, which holds type "IP".
    const NxTerminal copy(t);
    QCOMPARE(copy.terminalId, 7);
    QCOMPARE(copy.name, std::string("hall"));
    QCOMPARE(copy.broVol, 55);
    QCOMPARE(copy.tcpTransport, 1);
    QVERIFY(copy.isIpAmp());
}

void TestRecords::fileNameCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "song.mp3" << true;
    // Blanks and dots are legal characters. Only the exact names "." and "..", tested below, are
    // refused, so this text passes although it contains both.
    QTest::newRow("blanks and dots") << " . .. " << true;
    // The UTF-8 bytes of these characters are 0x80 and above, which are negative where char is
    // signed. A control character test that compares plain char with 0x20 would refuse this name.
    QTest::newRow("chinese") << QString::fromUtf8("广播.mp3") << true;
    QTest::newRow("ampersand") << "a&b" << false;
    QTest::newRow("apostrophe") << "it's" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("colon") << "c:" << false;
    QTest::newRow("star") << "*.mp3" << false;
    QTest::newRow("question") << "a?" << false;
    QTest::newRow("quote") << "\"a\"" << false;
    QTest::newRow("less") << "<a" << false;
    QTest::newRow("greater") << "a>" << false;
    QTest::newRow("bar") << "a|b" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("newline") << "a\nb" << false;
    QTest::newRow("tab") << "a\tb" << false;
    // 0x7f is a control character that lies above the printable ones, so a test for values below
    // 0x20 would let it through.
    QTest::newRow("delete char") << "a\x7f" << false;
}

void TestRecords::fileNameCheck()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(isValidFileName(name.toStdString()), valid);
}

void TestRecords::fileNameOfPath()
{
    QCOMPARE(fileNameOf("/media/a/song.mp3"), std::string("song.mp3"));
    // A path that ends in a slash has an empty file name, not the name of its last directory.
    // isValidFileName() refuses that empty text.
    QCOMPARE(fileNameOf("/media/a/"), std::string());
    QCOMPARE(fileNameOf("song.mp3"), std::string("song.mp3"));
}

void TestRecords::hms_data()
{
    QTest::addColumn<uint>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0u << "00:00:00";
    // 3725 is 1 * 3600 + 2 * 60 + 5, and each part is padded to two digits.
    QTest::newRow("3725") << 3725u << "01:02:05";
    QTest::newRow("day") << 86399u << "23:59:59";
    // Hours do not wrap into days: 1080000 seconds give 300, and the field grows beyond two digits
    // instead of being cut.
    QTest::newRow("300 hours keeps the hours") << 3600u * 300 << "300:00:00";
}

void TestRecords::hms()
{
    QFETCH(uint, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(formatHms(seconds)), text);
}

void TestRecords::megabytes()
{
    // A megabyte is 1024 * 1024 bytes here, so 1572864 bytes, one and a half times that, read as
    // 1.50MB.
    QCOMPARE(formatMegabytes(1048576), std::string("1.00MB"));
    QCOMPARE(formatMegabytes(0), std::string("0.00MB"));
    QCOMPARE(formatMegabytes(1572864), std::string("1.50MB"));
}

void TestRecords::timeText()
{
    const int t = 1700000000;
    // The expected text is built from the machine's own local time, so the test holds in whatever
    // time zone it runs. Month, day and hour are not padded while minutes and seconds are: five
    // past six in the morning begins with 6:05, not 06:05.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(t);
    const QString expected = QString("%1/%2/%3 %4:%5")
                                 .arg(local.date().year())
                                 .arg(local.date().month())
                                 .arg(local.date().day())
                                 .arg(local.time().hour())
                                 .arg(local.toString("mm:ss"));
    QCOMPARE(QString::fromStdString(formatTime(t)), expected);
}

void TestRecords::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QList<int>>("ints");
    QTest::newRow("three") << "3 12 7" << " " << QStringList{"3", "12", "7"} << QList<int>{3, 12, 7};
    // A separator at the very end adds no empty piece, unlike a doubled or a leading one in the
    // rows below.
    QTest::newRow("trailing") << "3 12 7 " << " " << QStringList{"3", "12", "7"} << QList<int>{3, 12, 7};
    QTest::newRow("empty") << "" << " " << QStringList{} << QList<int>{};
    // An empty piece stays in the numbers as 0, while a piece with text that is no id is dropped.
    // "3  5" therefore gives three numbers, and "12x" gives none.
    QTest::newRow("adjacent") << "3  5" << " " << QStringList{"3", "", "5"} << QList<int>{3, 0, 5};
    QTest::newRow("leading") << " 4" << " " << QStringList{"", "4"} << QList<int>{0, 4};
    // A piece that is no id is left out of the numbers (it would read as 0 or wrap).
    QTest::newRow("long separator") << "a!!!b!!!" << "!!!" << QStringList{"a", "b"} << QList<int>{};
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits. It is dropped along with "12x",
    // while the negative -5 counts as an id.
    QTest::newRow("bad ids") << "4294967297 12x -5" << " " << QStringList{"4294967297", "12x", "-5"} << QList<int>{-5};
}

void TestRecords::split()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QStringList, pieces);
    QFETCH(QList<int>, ints);
    // The entry put in beforehand shows that splitString() appends to the vector and does not
    // clear it. The pieces to compare therefore start at index 1.
    std::vector<std::string> strings{"kept"};
    splitString(text.toStdString(), strings, separator.toStdString());
    QStringList got;
    for (size_t i = 1; i < strings.size(); ++i)
        got << QString::fromStdString(strings[i]);
    QCOMPARE(strings.front(), std::string("kept"));
    QCOMPARE(got, pieces);
    std::vector<int> numbers;
    splitInts(text.toStdString(), numbers, separator.toStdString());
    QCOMPARE(QList<int>(numbers.begin(), numbers.end()), ints);
}

void TestRecords::numberTexts_data()
{
    // Each text goes through three readers: readInt takes the leading number, readBounded also
    // limits it to 0..100, and readId accepts or refuses the text as a whole.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number"); // readInt
    QTest::addColumn<int>("volume"); // readBounded over 0..100
    QTest::addColumn<bool>("isId");  // readId takes it (as number)
    // A fraction of zero still counts as a whole number, so "50.0" is an id; "50.5" below is not,
    // though readInt gives 50 for both.
    QTest::newRow("JSON real") << "50.0" << 50 << 50 << true;
    QTest::newRow("leading blank") << " 50" << 50 << 50 << true;
    QTest::newRow("leading tab and line feed") << "\t\n50" << 50 << 50 << true;
    QTest::newRow("plus") << "+50" << 50 << 50 << true;
    QTest::newRow("trailing letters") << "50abc" << 50 << 50 << false;
    QTest::newRow("fraction") << "50.5" << 50 << 50 << false;
    // Reading stops at the letter, so the result is 1 and not 1000.
    QTest::newRow("exponent") << "1e3" << 1 << 1 << false;
    // Blanks are accepted in front of the number but not behind it: " 50" is an id and "50 " is
    // not.
    QTest::newRow("trailing blank") << "50 " << 50 << 50 << false;
    QTest::newRow("empty") << "" << 0 << 0 << false;
    QTest::newRow("letters") << "abc" << 0 << 0 << false;
    QTest::newRow("sign alone") << "-" << 0 << 0 << false;
    QTest::newRow("blank between sign and digits") << "- 5" << 0 << 0 << false;
    // -1 is a valid id, but the volume range starts at 0, so readBounded lifts it to 0.
    QTest::newRow("minus one") << "-1" << -1 << 0 << true;
    QTest::newRow("128") << "128" << 128 << 100 << true;
    QTest::newRow("int max") << "2147483647" << 2147483647 << 100 << true;
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would be
    // applied only after the literal is read.
    QTest::newRow("int min") << "-2147483648" << int(-2147483647 - 1) << 0 << true;
    QTest::newRow("2^31") << "2147483648" << 2147483647 << 100 << false;
    // The value is held at the int limit and not wrapped: cutting 2^32 + 50 to 32 bits would give
    // a believable 50.
    QTest::newRow("2^32 + 50") << "4294967346" << 2147483647 << 100 << false;
    QTest::newRow("below int min") << "-2147483649" << int(-2147483647 - 1) << 0 << false;
    QTest::newRow("beyond 64 bits") << "99999999999999999999999" << 2147483647 << 100 << false;
    // 22 digits with a value of 42: the limit applies to the value, so counting digits to detect
    // overflow would fail this row.
    QTest::newRow("leading zeros") << "0000000000000000000042" << 42 << 42 << true;
}

void TestRecords::numberTexts()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(int, volume);
    QFETCH(bool, isId);
    const std::string t = text.toStdString();
    QCOMPARE(readInt(t), number);
    QCOMPARE(readBounded(t, 0, 100), volume);
    // The starting value shows that readId() leaves its output alone when it refuses the text, so
    // a caller's earlier value or default survives.
    int id = 12345;
    QCOMPARE(readId(t, id), isId);
    QCOMPARE(id, isId ? number : 12345);
}

void TestRecords::randomRange()
{
    // Twenty draws check the range 0..10 with both ends allowed. They say nothing about how the
    // values are spread.
    for (int i = 0; i < 20; ++i) {
        const int r = randomStep();
        QVERIFY2(r >= 0 && r <= 10, qPrintable(QString::number(r)));
    }
}

void TestRecords::jsonTextNeverThrows()
{
    Json::Value rows;
    // The first element has one member of each JSON kind, and the other four elements are not
    // objects at all.
    QVERIFY(NxJson::parseArray(R"([{"a":"x","b":[1],"c":{"d":"1"},"e":null,"f":12,"g":true},5,"s",[1],null])", rows));
    int seen = 0;
    // forEachRow() must hand over objects only, so the lambda runs once for five elements. A
    // failing QCOMPARE inside it leaves only the lambda, but Qt Test still records the failure.
    NxJson::forEachRow(rows, [&seen](const Json::Value &row) {
        ++seen;
        QCOMPARE(NxJson::text(row, "a"), std::string("x"));
        QCOMPARE(NxJson::text(row, "b"), std::string());
        QCOMPARE(NxJson::text(row, "c"), std::string());
        QCOMPARE(NxJson::text(row, "e"), std::string());
        // A number is given as its text, whereas an array, an object, null or a missing member
        // gives empty text.
        QCOMPARE(NxJson::text(row, "f"), std::string("12"));
        QCOMPARE(NxJson::toInt(row, "f"), 12);
        QCOMPARE(NxJson::text(row, "missing"), std::string());
    });
    QCOMPARE(seen, 1);
    // The elements 5 and "s" are not objects. Looking up a key in such a value is an error in
    // JsonCpp, so text() has to check the kind before it looks.
    QCOMPARE(NxJson::text(rows[1], "a"), std::string());
    QCOMPARE(NxJson::text(rows[2], "a"), std::string());
    // Well-formed JSON is still refused when its outermost value is not an array.
    QVERIFY(!NxJson::parseArray("{\"a\":1}", rows));
    QVERIFY(!NxJson::parseArray("not json", rows));
    // Nesting beyond the reader's depth limit is refused, not thrown.
    QVERIFY(!NxJson::parseArray(std::string(5000, '[') + std::string(5000, ']'), rows));
    Json::Value body(Json::objectValue);
    body["Type"] = "CAP";
    body["Id"] = "1203";
    // Members come out sorted by name, not in the order they were set, and the text ends with a
    // line feed. The full-text comparisons in taskBodies() rely on both.
    QCOMPARE(NxJson::write(body), std::string("{\"Id\":\"1203\",\"Type\":\"CAP\"}\n"));
    body["Type"] = "广播";
    QCOMPARE(NxJson::write(body), std::string("{\"Id\":\"1203\",\"Type\":\"广播\"}\n"));
}

void TestRecords::terminalRows()
{
    // Numbers arrive as quoted text, and the ids come as 5, 2, 9, 2. The parsed list is sorted by
    // id, so the row for 5 ends up at index 2.
    const std::string body = R"([
        {"terminalId":"5","status":"1","work":"idle","name":"","type":"IP","exten":"--","ver":"2.1",
         "ip":"10.0.0.5","broVol":"60","input":"1","power":"1","ampTemp":"41","localTemp":"30","speaker":"2"},
        {"terminalId":"2","name":"Hall","type":"PR","power":"0"},
        {"terminalId":"9","name":"   ","type":"PR"},
        {"terminalId":"2","name":"Hall again","type":"PR"}
    ])";
    std::vector<NxTerminal> list;
    QVERIFY(parseTerminalList(body, list));
    QCOMPARE(int(list.size()), 4);
    QCOMPARE(list[0].terminalId, 2);
    QCOMPARE(list[0].name, std::string("Hall"));
    QCOMPARE(list[1].name, std::string("Hall again")); // equal ids keep their order
    QCOMPARE(list[1].speaker, 0);                       // missing member reads as 0
    QVERIFY(!list[0].power);
    const NxTerminal &five = list[2];
    QCOMPARE(five.terminalId, 5);
    // The served name is empty, so the id takes its place as text.
    QCOMPARE(five.name, std::string("5"));
    QCOMPARE(five.status, 1);
    QCOMPARE(five.work, std::string("idle"));
    QCOMPARE(five.exten, std::string("--"));
    QCOMPARE(five.ver, std::string("2.1"));
    QCOMPARE(five.ip, std::string("10.0.0.5"));
    QCOMPARE(five.broVol, 60);
    QVERIFY(five.input && five.power);
    QCOMPARE(five.ampTemp, 41);
    QCOMPARE(five.localTemp, 30);
    QCOMPARE(five.speaker, 2);
    QCOMPARE(list[3].name, std::string("   ")); // blanks are a name
}

void TestRecords::terminalBadBodies_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("not json") << "select" << false << QList<int>{} << QStringList{};
    QTest::newRow("object") << R"({"terminalId":"1"})" << false << QList<int>{} << QStringList{};
    QTest::newRow("empty array") << "[]" << true << QList<int>{} << QStringList{};
    // Elements that are not objects are passed over without failing the whole list; just the last
    // one becomes a terminal.
    QTest::newRow("rows not objects") << R"([1,"x",[2],{"terminalId":"4","name":"a"}])" << true << QList<int>{4}
                                      << QStringList{"a"};
    // An id of the wrong shape is no id: that row is left out.
    QTest::newRow("members of wrong shape")
        << R"([{"terminalId":["7"],"name":{"x":"y"},"broVol":[1]},{"terminalId":"3","name":[]},)"
           R"({"terminalId":"5","name":{"x":"y"},"broVol":[1]}])" << true
        << QList<int>{3, 5} << QStringList{"3", "5"};
}

void TestRecords::terminalBadBodies()
{
    QFETCH(QString, body);
    QFETCH(bool, parsed);
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, names);
    std::vector<NxTerminal> list;
    // A false result must also leave the list empty, as the rows with parsed false expect no ids
    // and no names.
    QCOMPARE(parseTerminalList(body.toStdString(), list), parsed);
    QList<int> gotIds;
    QStringList gotNames;
    for (const NxTerminal &t : list) {
        gotIds << t.terminalId;
        gotNames << QString::fromStdString(t.name);
    }
    // In the row with wrong shapes, names given as an array or an object read as empty and are
    // then replaced by the id, giving "3" and "5".
    QCOMPARE(gotIds, ids);
    QCOMPARE(gotNames, names);
}

void TestRecords::taskRow()
{
    // In executeTime "!!!" separates the entries and "#$%" separates a name from its seconds, so
    // this text holds A at 60 and B at 150. The second row has neither a name nor times.
    const std::string body = R"([{"sourceId":"12","name":"Morning","status":"1","sourceCategory":"3",
        "sourceType":"1","timerPlanId":"4","sourceContent":"/media/a.mp3@#$%/media/b.mp3","playVol":"55",
        "playTimes":"0","duration":"600","openAmp":"5","week":"31","startDate":"1700000000",
        "endDate":"0","executeTime":"A#$%60!!!B#$%150","terminalId":"3 5"},
        {"sourceId":"13","name":"","terminalId":"3 5","timerPlanId":"6"}])";
    std::vector<NxSsTask> tasks;
    QVERIFY(parseSsTaskList(body, tasks));
    QCOMPARE(int(tasks.size()), 2);
    const NxSsTask &t = tasks[0];
    QCOMPARE(t.id, 12);
    QCOMPARE(t.name, std::string("Morning"));
    QCOMPARE(t.state, 1);
    QCOMPARE(t.kind, 3);
    QCOMPARE(t.broadcastType, 1);
    QCOMPARE(t.schemeId, 4);
    // The content stays one text; the parser does not split it at its own separator.
    QCOMPARE(t.content, std::string("/media/a.mp3@#$%/media/b.mp3"));
    QCOMPARE(t.volume, 55);
    QCOMPARE(t.playTimes, 0);
    QCOMPARE(t.duration, 600);
    QCOMPARE(t.openAmp, 5);
    QCOMPARE(t.week, 31);
    QCOMPARE(t.startDate, 1700000000);
    QCOMPARE(t.endDate, 0);
    // The extra parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments.
    QCOMPARE(t.terminalIds, (std::vector<int>{3, 5}));
    QCOMPARE(int(t.execTimes.size()), 2);
    QCOMPARE(QString(t.execTimes[1].name), QString("B"));
    QCOMPARE(t.execTimes[1].seconds, qint64(150));
    // A nameless task is called "Task_" followed by its terminal id text exactly as served, blank
    // included.
    QCOMPARE(tasks[1].name, std::string("Task_3 5"));
    // A nameless row's reference is not read; a change sends it back as the server wrote it.
    QCOMPARE(tasks[1].schemeId, -1);
    // schemeId is -1 and yet "6" is sent, so the record has to carry the served text beside the
    // number. Building the body from schemeId alone would lose the reference.
    QVERIFY(buildSsTaskBody(tasks[1], NxSsTask::OpMod).find("\"TimerPlanId\":\"6\"") != std::string::npos);
}

void TestRecords::taskLists_data()
{
    QTest::addColumn<QString>("terminalIds");
    QTest::addColumn<QString>("execText");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("execs"); // "name=seconds"
    // The empty piece between the two blanks is dropped here, whereas splitInts() would turn it
    // into a 0.
    QTest::newRow("blanks and junk") << "3  5 x 4294967297" << "" << QList<int>{3, 5} << QStringList{};
    // B has no "#$%" and is skipped alone; the entries on both sides of it are kept.
    QTest::newRow("broken entries skipped") << "" << "A#$%60!!!B!!!C#$%90!!!" << QList<int>{}
                                            << QStringList{"A=60", "C=90"};
    QTest::newRow("empty name") << "" << "#$%30" << QList<int>{} << QStringList{"=30"};
    QTest::newRow("three parts skipped") << "" << "A#$%1#$%2" << QList<int>{} << QStringList{};
    // An entry with two parts is kept even if its seconds cannot be read, and gets 0. Only a wrong
    // number of parts drops an entry.
    QTest::newRow("seconds not a number") << "" << "A#$%x" << QList<int>{} << QStringList{"A=0"};
    // A time of day stays inside the day: 0..86399, the nearer end for any other number.
    QTest::newRow("last second of the day") << "" << "A#$%86399" << QList<int>{} << QStringList{"A=86399"};
    QTest::newRow("seconds of a whole day") << "" << "A#$%86400" << QList<int>{} << QStringList{"A=86399"};
    // 2^32 + 50 must end at 86399; cut to 32 bits it would pass as 50 seconds after midnight.
    QTest::newRow("seconds beyond 32 bits") << "" << "A#$%4294967346" << QList<int>{} << QStringList{"A=86399"};
    QTest::newRow("negative seconds") << "" << "A#$%-5" << QList<int>{} << QStringList{"A=0"};
    QTest::newRow("seconds below the int range") << "" << "A#$%-4294967296" << QList<int>{} << QStringList{"A=0"};
}

void TestRecords::taskLists()
{
    QFETCH(QString, terminalIds);
    QFETCH(QString, execText);
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, execs);
    Json::Value row(Json::objectValue);
    row["sourceId"] = "1";
    row["name"] = "t";
    row["timerPlanId"] = "-1";
    row["terminalId"] = terminalIds.toStdString();
    row["executeTime"] = execText.toStdString();
    Json::Value rows(Json::arrayValue);
    rows.append(row);
    std::vector<NxSsTask> tasks;
    // The row is written by NxJson::write() and parsed again, so the writer takes care of quoting
    // whatever text the table holds.
    QVERIFY(parseSsTaskList(NxJson::write(rows), tasks));
    QCOMPARE(int(tasks.size()), 1);
    QCOMPARE(QList<int>(tasks[0].terminalIds.begin(), tasks[0].terminalIds.end()), ids);
    QStringList got;
    for (const NxSsExecTime &e : tasks[0].execTimes)
        got << QString("%1=%2").arg(e.name).arg(e.seconds);
    QCOMPARE(got, execs);
}

void TestRecords::execTimeNameCut()
{
    NxSsExecTime e;
    e.setName(std::string(50, 'a'));
    // The name holds at most 39 bytes before its terminating zero; longer text is cut without an
    // error.
    QCOMPARE(strlen(e.name), size_t(39));
    // 13 three-byte characters are 39 bytes; one more must not be cut in half.
    std::string wide;
    for (int i = 0; i < 14; ++i)
        wide += "时";
    e.setName(wide);
    QCOMPARE(strlen(e.name), size_t(39));
    // Counts characters rather than bytes: had the cut left part of a fourteenth character,
    // decoding would add a replacement character and the size would not be 13.
    QCOMPARE(QString::fromUtf8(e.name).size(), 13);

    std::vector<NxSsTask> tasks;
    QVERIFY(!parseSsTaskList("not json", tasks));
    QVERIFY(tasks.empty());
    // A task whose id is no number is left out; a name of the wrong shape reads as empty.
    QVERIFY(parseSsTaskList(R"([[],{"sourceId":{"a":1},"name":"y"},{"sourceId":"4","timerPlanId":"-1","name":["x"]}])", tasks));
    QCOMPARE(int(tasks.size()), 1);
    QCOMPARE(tasks[0].id, 4);
    // The row has no terminalId either, so nothing follows the "Task_" prefix.
    QCOMPARE(tasks[0].name, std::string("Task_"));
}

void TestRecords::taskBodies()
{
    NxSsTask t;
    t.id = 7;
    t.name = "Bell";
    // The body takes ExecuteTime and TerminalId from these two texts. The lists execTimes and
    // terminalIds stay empty here, and the texts are sent all the same.
    t.executeTime = "A#$%60";
    t.terminalIdText = "3 5";
    // Start and Stop send just the action and the id, while Add below sends the whole record,
    // including defaults such as PlayTimes 1 and PlayVol 70.
    QCOMPARE(buildSsTaskBody(t, NxSsTask::OpStart), std::string("{\"Action\":\"Start\",\"Id\":\"7\"}\n"));
    QCOMPARE(buildSsTaskBody(t, NxSsTask::OpStop), std::string("{\"Action\":\"Stop\",\"Id\":\"7\"}\n"));
    QCOMPARE(buildSsTaskBody(t, NxSsTask::OpAdd),
             std::string("{\"Action\":\"Add\",\"Duration\":\"0\",\"EndDate\":\"0\",\"ExecuteTime\":\"A#$%60\","
                         "\"Id\":\"7\",\"Name\":\"Bell\",\"OpenAmp\":\"0\",\"PlayTimes\":\"1\",\"PlayVol\":\"70\","
                         "\"SourceCategory\":\"1\",\"SourceContent\":\"\",\"SourceType\":\"1\",\"StartDate\":\"0\","
                         "\"TerminalId\":\"3 5\",\"TimerPlanId\":\"-1\",\"Week\":\"0\"}\n"));
    QVERIFY(buildSsTaskBody(t, NxSsTask::OpDel).find("\"Action\":\"Del\"") != std::string::npos);
    QVERIFY(buildSsTaskBody(t, NxSsTask::OpMod).find("\"Action\":\"Mod\"") != std::string::npos);
    QCOMPARE(QString(ssTaskPacketType(2)), QString("SoundSource"));
    QCOMPARE(QString(ssTaskPacketType(3)), QString("SoundSourceSwitch"));
}

// A play count the server wrote in a form the console cannot read goes back as the server wrote
// it while the task's count still reads as that text; a count the operator changed, or one of a
// task the console made, goes as its number.
void TestRecords::playCountKeepsTheServersText_data()
{
    QTest::addColumn<QString>("served");  // the row's playTimes
    QTest::addColumn<int>("setTo");       // the count before the send; -1 leaves it as read
    QTest::addColumn<QString>("sent");
    QTest::newRow("empty, kept") << "" << -1 << "";
    QTest::newRow("not a number, kept") << "abc" << -1 << "abc";
    QTest::newRow("a number, kept") << "3" << -1 << "3";
    // Setting the count by hand ends the claim of the served text, even when that text was empty.
    QTest::newRow("empty, the operator's 2") << "" << 2 << "2";
    QTest::newRow("3, the operator's 0") << "3" << 0 << "0";
}

void TestRecords::playCountKeepsTheServersText()
{
    QFETCH(QString, served);
    QFETCH(int, setTo);
    QFETCH(QString, sent);
    std::vector<NxSsTask> tasks;
    // The served text is pasted straight into the JSON, so a table row must not contain a quote or
    // a backslash.
    const std::string row = R"([{"sourceId":"9","name":"Bell","playTimes":")" + served.toStdString() + R"("}])";
    QVERIFY(parseSsTaskList(row, tasks));
    QCOMPARE(int(tasks.size()), 1);
    NxSsTask task = tasks[0];
    // Another field is changed as well, to show that an edit elsewhere does not turn an unread
    // count into a number.
    task.volume = 55;
    if (setTo >= 0)
        task.playTimes = setTo;
    const std::string body = buildSsTaskBody(task, NxSsTask::OpMod);
    QVERIFY2(body.find("\"PlayTimes\":\"" + sent.toStdString() + "\"") != std::string::npos, body.c_str());
    // A task this console made has no server's text: its count of 0 goes as "0".
    NxSsTask made;
    made.playTimes = 0;
    QVERIFY(buildSsTaskBody(made, NxSsTask::OpAdd).find("\"PlayTimes\":\"0\"") != std::string::npos);
}

// Runs on a QCoreApplication, so no display is needed. The .moc file is included below because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
