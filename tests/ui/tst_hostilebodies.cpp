// Bodies a hostile or broken server sends, fed through the real link: a bad escape in one text
// costs that text only (read as U+FFFD), a body that cannot be read changes nothing and is logged,
// a list keeps one row per id, numbers are read as the server wrote them (a value beyond the int
// range as its nearer end, a volume within 0..100), and a task keeps its row whatever its scheme
// reference; the pages show what the caches hold, and the edits after such lists send back the
// values shown and the scheme reference as the server wrote it.
#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"
#include "common/TaskScreenSupport.h"
#include "common/TerminalPageSupport.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxFAlarmListMgr.h"
#include "model/devices/NxLevelListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/services/NxSchemeListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "sim/SimMessage.h"
#include "ui/system/NxUserLogInfoForm.h"
#include "ui/tasks/NxSsTaskMgrForm.h"
#include "ui/terminals/NxFAlarmChannels.h"
#include "ui/terminals/NxPlayerInfoForm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QSlider>
#include <QtTest>

#include <atomic>
#include <string>

using namespace TerminalPage;

namespace {

const QString Fffd = QString(QChar(0xFFFD));

// A name with a bad escape, as raw JSON text, and the name the console shows for it.
struct BadEscape
{
    const char* tag;
    const char* json;
    QString shown;
};
const BadEscape BadEscapes[] = {
    {"lone surrogates", R"(bad \ud800x\udfff end)", "bad " + Fffd + "x" + Fffd + " end"},
    {"high surrogate before a letter", R"(\ud800\u0041)", Fffd + "A"},
    {"lone high surrogate at the end", R"(tail \udbff)", "tail " + Fffd},
    {"short \\u", R"(\u12g4)", Fffd + "g4"},
    {"unknown escape", R"(\x41)", Fffd + "41"},
    {"unknown escape before UTF-8", "\\\xe5\xa4\xa7\xe5\x8e\x85", Fffd + QString::fromUtf8("\xe5\x8e\x85")},
    // Valid escapes around them are kept.
    {"surrogate pair", R"(ok \ud83d\ude00)", QString::fromUtf8("ok \xf0\x9f\x98\x80")},
    {"escaped backslash before u", R"(a\\ud800)", QStringLiteral("a\\ud800")},
};
constexpr int BadEscapeCount = int(sizeof BadEscapes / sizeof BadEscapes[0]);

// A pushed play-terminal row, its name raw JSON text.
std::string terminalRow(int id, const std::string& rawName)
{
    return "{\"terminalId\":\"" + std::to_string(id) + "\",\"name\":\"" + rawName +
           "\",\"type\":\"PR\",\"status\":\"1\",\"broVol\":\"30\"}";
}

QString playTermName(int id)
{
    NxTerminal t;
    return NxPlayTermListMgr::instance()->getPlayTerm(id, t) ? QString::fromStdString(t.name) : QString();
}

QString cellText(const QTableWidget* table, int id, int col)
{
    const int row = rowOf(table, id);
    const QTableWidgetItem* item = row >= 0 ? table->item(row, col) : nullptr;
    return item ? item->text() : QStringLiteral("<none>");
}

// The first request of that Packet-Type since `from`, "" when none.
QJsonObject sentAfter(SimServer& sim, size_t from, const char* packetType)
{
    const std::vector<SimRequest> got = sim.received("POST", packetType);
    return got.size() > from ? body(got[from]) : QJsonObject();
}

// Task rows: a task of each bad escape, of each scheme reference, and of each number text.
// Task 1 is the timer task in scheme 2 that an edit sends back.
struct SchemeRef
{
    const char* tag;
    const char* name;
    const char* json; // the member's raw JSON value; null: no member
    int held;         // the scheme the console reads
    const char* sent; // what an edit sends as TimerPlanId
};
const SchemeRef SchemeRefs[] = {
    {"whole id", "with scheme", R"("2")", 2, "2"},
    {"missing", "no scheme", nullptr, 0, "0"},
    {"empty", "empty scheme", R"("")", 0, "0"},
    {"null", "null scheme", "null", 0, "0"},
    {"nameless", "", R"("6")", -1, "6"},
    {"nameless, missing", "", nullptr, -1, "0"},
    {"cut", "cut scheme", R"("12x")", 12, "12x"},
    {"letters", "letter scheme", R"("abc")", 0, "abc"},
    {"2^32 + 1", "wide scheme", R"("4294967297")", 2147483647, "4294967297"},
    {"2^31", "wide scheme", R"("2147483648")", 2147483647, "2147483648"},
    {"leading blank", "blank scheme", R"(" 2")", 2, "2"},
    {"JSON real", "real scheme", "2.0", 2, "2"},
    {"JSON object", "object scheme", R"({"a":1,"b":[2]})", 0, R"({"a":1,"b":[2]})"},
    {"JSON array", "array scheme", R"([3,"x"])", 0, R"([3,"x"])"},
};
constexpr int SchemeRefCount = int(sizeof SchemeRefs / sizeof SchemeRefs[0]);

// A number as the server may write it, and what the console holds of it as a task's volume, its
// weekday mask, its end date and a level's lv.
struct NumberText
{
    const char* tag;
    const char* json; // the member's raw JSON value
    const char* xml;  // the same as an XML attribute
    int volume;
    int week;
    int date;
    int level;
};
const NumberText NumberTexts[] = {
    {"real text", R"("50.0")", "50.0", 50, 50, 50, 50},
    {"JSON real", "50.0", "50.0", 50, 50, 50, 50},
    {"leading blank", R"(" 50")", " 50", 50, 50, 50, 50},
    {"plus", R"("+50")", "+50", 50, 50, 50, 50},
    {"trailing letters", R"("50abc")", "50abc", 50, 50, 50, 50},
    {"empty", R"("")", "", 0, 0, 0, 0},
    {"letters", R"("abc")", "abc", 0, 0, 0, 0},
    {"exponent", R"("1e3")", "1e3", 1, 1, 1, 1},
    {"minus one", R"("-1")", "-1", 0, 127, -1, 65535},
    {"-5", R"("-5")", "-5", 0, 123, -5, 65531},
    {"128", R"("128")", "128", 100, 0, 128, 128},
    {"2^31", R"("2147483648")", "2147483648", 100, 127, 2147483647, 65535},
    {"JSON number 2^31", "2147483648", "2147483648", 100, 127, 2147483647, 65535},
    {"2^32 + 50", R"("4294967346")", "4294967346", 100, 127, 2147483647, 65535},
    {"below the int range", R"("-4294967296")", "-4294967296", 0, 0, int(-2147483647 - 1), 0},
    {"beyond 64 bits", R"("99999999999999999999999")", "99999999999999999999999", 100, 127, 2147483647, 65535},
    {"inside", R"("42")", "42", 42, 42, 42, 42},
};
constexpr int NumberTextCount = int(sizeof NumberTexts / sizeof NumberTexts[0]);

std::string taskRow(int id, const std::string& rawName, const char* schemeRef, const char* number)
{
    std::string row = "{\"sourceId\":\"" + std::to_string(id) + "\",\"name\":\"" + rawName +
                      "\",\"status\":\"2\",\"sourceCategory\":\"1\",\"sourceType\":\"1\"";
    if (schemeRef)
        row += std::string(",\"timerPlanId\":") + schemeRef;
    return row + ",\"playVol\":" + number + ",\"week\":" + number + ",\"endDate\":" + number +
           ",\"playTimes\":\"1\",\"terminalId\":\"1001\"}";
}

std::string hostileTaskList()
{
    std::string rows = "[" + taskRow(1, "scheme two", R"("2")", R"("50")");
    for (int i = 0; i < BadEscapeCount; ++i)
        rows += "," + taskRow(10 + i, BadEscapes[i].json, R"("-1")", R"("50")");
    for (int i = 0; i < SchemeRefCount; ++i)
        rows += "," + taskRow(40 + i, SchemeRefs[i].name, SchemeRefs[i].json, R"("50")");
    for (int i = 0; i < NumberTextCount; ++i)
        rows += "," + taskRow(60 + i, std::string("number ") + NumberTexts[i].tag, R"("0")", NumberTexts[i].json);
    return rows + "]";
}

const std::string CutLogPage = R"([{"id":"3000","name":"cut)";

// A user-log page of 100 rows, newest first from id 3000; row 2998 holds a bad escape.
std::string userLogPage()
{
    std::string rows = "[";
    for (int id = 3000; id > 2900; --id) {
        const std::string content = id == 2998 ? R"(log \udc00 in)" : "entry " + std::to_string(id);
        rows += (id == 3000 ? "{" : ",{") + std::string("\"id\":\"") + std::to_string(id) +
                "\",\"name\":\"admin\",\"ip\":\"10.0.0.1\",\"date\":\"1700000000\",\"content\":\"" + content + "\"}";
    }
    return rows + "]";
}

// The nx.link warnings of every thread while it lives, in order; the handler before it is put
// back at its end.
class LinkWarnings
{
public:
    LinkWarnings()
    {
        QMutexLocker lock(&s_mutex);
        s_lines.clear();
        s_previous = qInstallMessageHandler(&LinkWarnings::keep);
    }
    ~LinkWarnings() { qInstallMessageHandler(s_previous); }
    QStringList lines() const
    {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }

private:
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && qstrcmp(context.category, "nx.link") == 0) {
            QMutexLocker lock(&s_mutex);
            s_lines << message;
        }
        s_previous(type, context, message);
    }
    static QMutex s_mutex;
    static QStringList s_lines;
    static QtMessageHandler s_previous;
};
QMutex LinkWarnings::s_mutex;
QStringList LinkWarnings::s_lines;
QtMessageHandler LinkWarnings::s_previous = nullptr;

} // namespace

class TestHostileBodies : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;
    // The user-log page answer: 0 the simulator's own, 1 the page with a bad escape, 2 a cut body.
    std::atomic<int> userLogAnswer{0};

    // Waits until the console has read everything the server sent before: a marker push behind
    // it renames terminal 1001. The bodies before it may be tens of thousands of rows, which a
    // loaded sanitizer run reads in seconds: the wait is on the marker, with room for that.
    void settle(const QString& marker)
    {
        fx.sim.push(SimText::push("SqlConfig", "ipamp", "[" + terminalRow(1001, marker.toStdString()) + "]"));
        QTRY_COMPARE_WITH_TIMEOUT(playTermName(1001), marker, 60000);
    }

    // The task cache holds the rows of hostileTaskList(), as the server's list answer gives them,
    // whichever test ran before. The answer stays until cleanup, for a page that asks again.
    bool listHostileTasks()
    {
        NxSsTaskDataMgr* tasks = NxSsTaskDataMgr::instance();
        // Its first use asks for the list: that answer comes before the one asked for below.
        if (!QTest::qWaitFor([tasks] { return tasks->count() > 0; }, 10000))
            return false;
        fx.answerPlain("SoundSourceList", hostileTaskList());
        if (centerGetSsTaskList(fx.center) != 0)
            return false;
        const int rows = 1 + BadEscapeCount + SchemeRefCount + NumberTextCount;
        return QTest::qWaitFor([tasks, rows] {
            NxSsTask first;
            return tasks->count() == rows && tasks->findTask(1, first) && first.name == "scheme two";
        }, 10000);
    }

private slots:
    void initTestCase()
    {
        useConsoleLook();
        // Asked before the fixture's handlers and the installation.
        fx.sim.addHandler(std::make_shared<SimFunctionHandler>([this](const SimRequest& r, SimReply& reply) {
            if (r.body.rfind("select * from userlog order by id DESC limit 0,", 0) != 0 || userLogAnswer == 0)
                return false;
            reply.status = 200;
            reply.body = userLogAnswer == 1 ? userLogPage() : CutLogPage;
            return true;
        }));
        QVERIFY(fx.start());
        QCOMPARE(NxPlayTermListMgr::instance()->requestPlayTermList(), 0);
    }

    void cleanup() { fx.clearFaults(); }

    // A push of 13 rows, six of them with a bad escape in their name: the open page adds all 13,
    // each bad escape shown as U+FFFD and the text around it kept.
    void pushKeepsRowsAroundBadEscapes()
    {
        NxPlayerInfoForm page;
        QTableWidget* table = page.findChild<QTableWidget*>("fTerListViewWidget");
        QTRY_VERIFY(!page.filling());
        const int before = table->rowCount();
        std::string rows = "[";
        for (int i = 0; i < 13; ++i) {
            const std::string name = i < BadEscapeCount ? BadEscapes[i].json : "pushed " + std::to_string(i);
            rows += (i ? "," : "") + terminalRow(9001 + i, name);
        }
        fx.sim.push(SimText::push("SqlConfig", "ipamp", rows + "]"));
        QTRY_COMPARE(table->rowCount(), before + 13);
        for (int i = 0; i < BadEscapeCount; ++i)
            QCOMPARE(cellText(table, 9001 + i, NxPlayerInfoForm::NameColumn), BadEscapes[i].shown);
        QCOMPARE(cellText(table, 9013, NxPlayerInfoForm::NameColumn), QStringLiteral("pushed 12"));
    }

    // A body that cannot be read at all leaves the page as it was and writes one log line naming
    // the message and the body's length.
    void unreadablePushChangesNothing()
    {
        NxPlayerInfoForm page;
        QTableWidget* table = page.findChild<QTableWidget*>("fTerListViewWidget");
        QTRY_VERIFY(!page.filling());
        const QList<int> before = columnIds(table);
        const std::string cut = "[" + terminalRow(9100, "cut") + ",{\"terminalId\":\"9101\",\"na";
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^dropped JSON body of message POST OVP/1.0 .*"
                                                              "Packet-Type:SqlConfig.*ipamp.* \\[len = " +
                                                              QString::number(cut.size()) + "\\]: "));
        fx.sim.push(SimText::push("SqlConfig", "ipamp", cut));
        settle("after the cut body");
        QCOMPARE(columnIds(table), before);
        QVERIFY(rowOf(table, 9100) < 0);
    }

    // The task list answer of the task page: the rows with bad escapes are listed with U+FFFD,
    // every task is listed whatever its scheme reference, a nameless one by its terminals.
    void taskListAnswer()
    {
        fx.answerPlain("SoundSourceList", hostileTaskList());
        NxSsTaskMgrForm page(1);
        QTableWidget* table = page.findChild<QTableWidget*>("fTaskTableWidget");
        QVERIFY(table);
        QTRY_COMPARE(table->rowCount(), 1 + BadEscapeCount + SchemeRefCount + NumberTextCount);
        for (int i = 0; i < BadEscapeCount; ++i)
            QCOMPARE(cellText(table, 10 + i, NxSsTaskMgrForm::ColName), BadEscapes[i].shown);
        QCOMPARE(cellText(table, 41, NxSsTaskMgrForm::ColName), QStringLiteral("no scheme"));
        QCOMPARE(cellText(table, 44, NxSsTaskMgrForm::ColName), QStringLiteral("Task_1001"));
        QCOMPARE(cellText(table, 48, NxSsTaskMgrForm::ColName), QStringLiteral("wide scheme"));
    }

    // The scheme a task is read in, and the reference an edit of it sends: the server's own.
    void schemeReferencesGoBack_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("sent");
        for (int i = 0; i < SchemeRefCount; ++i)
            QTest::newRow(SchemeRefs[i].tag) << 40 + i << SchemeRefs[i].held << QString(SchemeRefs[i].sent);
    }

    // Through the page's edit button and the task editor, which renames the task.
    void schemeReferencesGoBack()
    {
        QFETCH(int, id);
        QFETCH(int, held);
        QFETCH(QString, sent);
        QVERIFY(listHostileTasks());
        NxSsTask task;
        QVERIFY(NxSsTaskDataMgr::instance()->findTask(id, task));
        QCOMPARE(task.schemeId, held);
        NxSsTaskMgrForm page(1);
        QTableWidget* table = page.findChild<QTableWidget*>("fTaskTableWidget");
        QTRY_VERIFY(rowOf(table, id) >= 0);
        table->setCurrentCell(rowOf(table, id), 0);
        // The simulated installation holds none of these tasks: it refuses the change, which the
        // page reports in a box.
        ModalScript modal;
        TaskScreen::EditorScript editors([](NxTaskEditors::Editor, NxSsTask& edited) {
            edited.name = "renamed";
            return true;
        });
        const size_t from = fx.sim.received("POST", "SoundSource").size();
        page.findChild<QPushButton*>("fEditBtn")->click();
        QCOMPARE(int(editors.seen.size()), 1);
        QTRY_VERIFY(fx.sim.received("POST", "SoundSource").size() > from);
        const QJsonObject body = sentAfter(fx.sim, from, "SoundSource");
        QCOMPARE(body.value("Action").toString(), QStringLiteral("Mod"));
        QCOMPARE(body.value("Name").toString(), QStringLiteral("renamed"));
        // A text as that text, an object or an array as that JSON value (not as a text of it).
        const QJsonDocument sentJson = QJsonDocument::fromJson(sent.toUtf8());
        const QJsonValue want = sentJson.isObject()  ? QJsonValue(sentJson.object())
                                : sentJson.isArray() ? QJsonValue(sentJson.array())
                                                     : QJsonValue(sent);
        QCOMPARE(body.value("TimerPlanId"), want);
    }

    void numbersAsWritten_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("volume");
        QTest::addColumn<int>("week");
        QTest::addColumn<int>("date");
        for (int i = 0; i < NumberTextCount; ++i) {
            const NumberText& n = NumberTexts[i];
            QTest::newRow(n.tag) << 60 + i << n.volume << n.week << n.date;
        }
    }

    // The page shows the volume inside 0..100, the task holds the weekday mask's seven bits and
    // the end date as written, and a change of the task sends those values.
    void numbersAsWritten()
    {
        QFETCH(int, id);
        QFETCH(int, volume);
        QFETCH(int, week);
        QFETCH(int, date);
        QVERIFY(listHostileTasks());
        NxSsTaskMgrForm page(1);
        QTableWidget* table = page.findChild<QTableWidget*>("fTaskTableWidget");
        QTRY_VERIFY(rowOf(table, id) >= 0);
        QCOMPARE(cellText(table, id, NxSsTaskMgrForm::ColVolume), QString::number(volume));
        NxSsTask task;
        QVERIFY(NxSsTaskDataMgr::instance()->findTask(id, task));
        QCOMPARE(task.week, week);
        QCOMPARE(task.endDate, date);
        const size_t from = fx.sim.received("POST", "SoundSource").size();
        NxSsTaskDataMgr::instance()->commitTask(&task, NxSsTask::OpMod);
        QTRY_VERIFY(fx.sim.received("POST", "SoundSource").size() > from);
        const QJsonObject sent = sentAfter(fx.sim, from, "SoundSource");
        QCOMPARE(sent.value("PlayVol").toString(), QString::number(volume));
        QCOMPARE(sent.value("Week").toString(), QString::number(week));
        QCOMPARE(sent.value("EndDate").toString(), QString::number(date));
        QCOMPARE(sent.value("TimerPlanId").toString(), QStringLiteral("0"));
    }

    // An edit of the timer task sends back the scheme it was listed in.
    void editKeepsTheScheme()
    {
        QVERIFY(listHostileTasks());
        NxSsTask task;
        QVERIFY(NxSsTaskDataMgr::instance()->findTask(1, task));
        QCOMPARE(task.schemeId, 2);
        const size_t from = fx.sim.received("POST", "SoundSource").size();
        NxSsTaskDataMgr::instance()->commitTask(&task, NxSsTask::OpMod);
        QTRY_VERIFY(fx.sim.received("POST", "SoundSource").size() > from);
        QCOMPARE(sentAfter(fx.sim, from, "SoundSource").value("TimerPlanId").toString(), QStringLiteral("2"));
    }

    // A user-log page whose answer holds a bad escape shows its 100 rows at "1/30"; a later
    // answer that cannot be read leaves the page as it was, with a log line.
    void userLogPageWithBadEscape()
    {
        userLogAnswer = 1;
        NxUserLogInfoForm page;
        QTRY_COMPARE(page.findChild<QLabel*>("fPageLabel")->text(), QStringLiteral("1/30"));
        QTRY_COMPARE(page.findChild<QTableWidget*>("fTableWidget")->rowCount(), 100);
        QCOMPARE(QString::fromStdString(page.shownRows().at(2).content), "log " + Fffd + " in");
        QCOMPARE(page.shownRows().at(3).content, std::string("entry 2997"));

        userLogAnswer = 2;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^dropped JSON body of message OVP/1.0 200 OK.* \\[len = " +
                                                              QString::number(CutLogPage.size()) + "\\]: "));
        page.findChild<QPushButton*>("fRefreshButton")->click();
        // The log requests are answered in order: a later request's answer comes after theirs.
        QCOMPARE(NxPlayTermListMgr::instance()->requestPlayTermList(), 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(page.findChild<QLabel*>("fPageLabel")->text(), QStringLiteral("1/30"));
        QCOMPARE(page.findChild<QTableWidget*>("fTableWidget")->rowCount(), 100);
        QCOMPARE(QString::fromStdString(page.shownRows().at(2).content), "log " + Fffd + " in");
        userLogAnswer = 0;
    }

    // A list with two rows of id 200 shows one, the last; the server's DELETE of 200 leaves none.
    void duplicateIdsKeepTheLastRow()
    {
        std::string rows = "[" + terminalRow(200, "first 200") + "," + terminalRow(201, "other") + "," +
                           terminalRow(200, "last 200") + "," + terminalRow(1001, "kept") + "]";
        fx.answerPlain("TerminalList", rows);
        QTest::ignoreMessage(QtWarningMsg, "list: id 200 is listed twice, its last row kept");
        QCOMPARE(NxPlayTermListMgr::instance()->requestPlayTermList(), 0);
        NxPlayerInfoForm page;
        QTableWidget* table = page.findChild<QTableWidget*>("fTerListViewWidget");
        QTRY_VERIFY(!page.filling());
        QCOMPARE(columnIds(table, 0).count(200), 1);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(cellText(table, 200, NxPlayerInfoForm::NameColumn), QStringLiteral("last 200"));
        QCOMPARE(NxPlayTermListMgr::instance()->count(), 3);

        fx.sim.push("DELETE OVP/1.0\r\nPacket-Type:01\r\nId: 200\r\n\r\n");
        QTRY_VERIFY(rowOf(table, 200) < 0);
        NxTerminal gone;
        QVERIFY(!NxPlayTermListMgr::instance()->getPlayTerm(200, gone));
    }

    // A level notice of 20,000 rows without an id, 20,000 rows of one id and a level after them:
    // the rows without an id are level 0xFFFF, the rows of one id one level, the last row of
    // each kept; together they cost one log line with their count, not one per row. The link
    // stays up and reads the notice behind it.
    void manyBadLevelRowsCostOneLine()
    {
        std::string rows;
        for (int i = 0; i < 20000; ++i)
            rows += "<b lv=\"" + std::to_string(i) + "\"/>";
        for (int i = 0; i < 20000; ++i)
            rows += "<b id=\"7\" lv=\"" + std::to_string(i) + "\" type=\"4\"/>";
        const std::string levels = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><LevelList>" + rows +
                                   "<Level id=\"3\" name=\"after the rows\" lv=\"20\" type=\"5\" /></LevelList>";
        LinkWarnings warnings;
        fx.sim.push(SimText::set("", "", levels));
        settle("after the level rows");
        QCOMPARE(fx.center->state(), NxNetManage::StateOnline);
        NxLevelListMgr* holder = NxLevelListMgr::instance();
        NxLevel held;
        QCOMPARE(holder->getTerminalLevel(held), 0);
        QCOMPARE(held.name, std::string("after the rows"));
        QCOMPARE(holder->getAdvancedLevel(held), 0);
        QCOMPARE(int(held.id), 7);
        QCOMPARE(int(held.level), 19999);
        QCOMPARE(holder->findLevelByType(held, 1), 0);
        QCOMPARE(int(held.id), 0xFFFF);
        QCOMPARE(int(held.level), 19999);
        QCOMPARE(holder->count(), 3);
        QCOMPARE(warnings.lines(),
                 QStringList{"list: 39998 rows repeat an id held before, the last row of each kept (the first id 65535)"});
    }

    // A level's lv keeps the 16 bits of the number the server wrote (-1 is 65535); a type
    // beyond 16 bits (65541) keeps its low bits, 5, as the level's field holds them.
    void levelsKeepSixteenBits_data()
    {
        QTest::addColumn<QString>("lv");
        QTest::addColumn<int>("level");
        for (const NumberText& n : NumberTexts)
            QTest::newRow(n.tag) << QString(n.xml) << n.level;
    }

    void levelsKeepSixteenBits()
    {
        QFETCH(QString, lv);
        QFETCH(int, level);
        const std::string name = QTest::currentDataTag();
        const std::string levels = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><LevelList>"
                                   "<Level id=\"3\" name=\"" + name + "\" lv=\"" + lv.toStdString() +
                                   "\" type=\"65541\" /></LevelList>";
        fx.sim.push(SimText::set("", "", levels));
        const auto terminalLevel = [] {
            NxLevel held;
            return NxLevelListMgr::instance()->getTerminalLevel(held) == 0 ? held : NxLevel();
        };
        QTRY_COMPARE(terminalLevel().name, name);
        QCOMPARE(int(terminalLevel().level), level);
    }

    // The short-circuit mask of a fire-alarm interface holds 32 channels (channel n is bit n-1),
    // written signed or unsigned: its 32 bits as the number gives them, a value beyond 32 bits the
    // nearer end of -2^31..2^32-1, never wrapped.
    void alarmMaskKeepsChannel32_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<QList<int>>("channels");
        QTest::newRow("unsigned, bit 31") << QByteArray(R"("2147483650")") << quint32(0x80000002) << QList<int>{2, 32};
        QTest::newRow("signed, bit 31") << QByteArray(R"("-2147483646")") << quint32(0x80000002) << QList<int>{2, 32};
        QTest::newRow("minus one") << QByteArray(R"("-1")") << quint32(0xFFFFFFFF) << QList<int>{1, 2, 3, 31, 32};
        QTest::newRow("2^32 - 1") << QByteArray(R"("4294967295")") << quint32(0xFFFFFFFF) << QList<int>{1, 2, 3, 31, 32};
        QTest::newRow("2^32") << QByteArray(R"("4294967296")") << quint32(0xFFFFFFFF) << QList<int>{1, 2, 3, 31, 32};
        QTest::newRow("beyond 64 bits") << QByteArray(R"("99999999999999999999999")") << quint32(0xFFFFFFFF)
                                        << QList<int>{1, 2, 3, 31, 32};
        QTest::newRow("below -2^31") << QByteArray(R"("-2147483649")") << quint32(0x80000000) << QList<int>{32};
        QTest::newRow("JSON number, channel 3") << QByteArray("4") << quint32(4) << QList<int>{3};
    }

    void alarmMaskKeepsChannel32()
    {
        QFETCH(QByteArray, json);
        QFETCH(quint32, mask);
        QFETCH(QList<int>, channels);
        NxFAlarmListMgr* alarms = NxFAlarmListMgr::instance();
        alarms->requestFAlarmList();
        QTRY_VERIFY(alarms->count() > 0);
        const std::string name = std::string("mask ") + QTest::currentDataTag();
        fx.sim.push(SimText::push("SqlConfig", "firealarm",
                                  R"([{"terminalId":"5101","type":"FR","status":"1","name":")" + name +
                                      R"(","shortCircuit":)" + json.toStdString() + "}]"));
        const auto held = [alarms, &name] {
            for (const NxFAlarm& a : alarms->listCopy()) {
                if (a.terminalId == 5101 && a.name == name)
                    return a;
            }
            return NxFAlarm();
        };
        QTRY_COMPARE(held().name, name);
        QCOMPARE(quint32(held().shortCircuit), mask);
        QList<int> triggered;
        for (int channel : {1, 2, 3, 31, 32}) {
            if (nxChannelInAlarm(held().shortCircuit, channel))
                triggered << channel;
        }
        QCOMPARE(triggered, channels);
    }

    // The scheme cache keeps its own lists: there too one row per id, the last.
    void duplicateSchemeIds()
    {
        fx.answerPlain("schemelist", R"([{"comment":"","enable":"1","name":"first 5","terminalId":"","timerplanId":"5"},)"
                                     R"({"comment":"","enable":"1","name":"other","terminalId":"","timerplanId":"6"},)"
                                     R"({"comment":"","enable":"0","name":"last 5","terminalId":"","timerplanId":"5"}])");
        QTest::ignoreMessage(QtWarningMsg, "list: id 5 is listed twice, its last row kept");
        NxSchemeListMgr::instance()->requestList();
        const auto held = [] {
            QStringList names;
            if (QList<NxScheme>* schemes = NxSchemeListMgr::instance()->getSchemeList(0)) {
                for (const NxScheme& scheme : *schemes)
                    names << QString("%1 %2 %3").arg(scheme.id).arg(QString::fromStdString(scheme.name)).arg(scheme.enable);
            }
            return names;
        };
        QTRY_COMPARE(held(), (QStringList{"5 last 5 0", "6 other 1"}));
    }

    // A pushed volume is shown as the server wrote it, one beyond 0..100 as the nearer end, and
    // the record sent back unchanged (a rename's request) carries the server's own text.
    void pushedVolumesWithinRange_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("text");
        // The server's own text, an empty one too.
        for (const NumberText& n : NumberTexts)
            QTest::newRow(n.tag) << QByteArray(n.json) << n.volume << QString(n.xml);
    }

    void pushedVolumesWithinRange()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, shown);
        QFETCH(QString, text);
        NxPlayerInfoForm page;
        QTableWidget* table = page.findChild<QTableWidget*>("fTerListViewWidget");
        QTRY_VERIFY(!page.filling());
        const std::string name = std::string("volume ") + QTest::currentDataTag();
        fx.sim.push(SimText::push("SqlConfig", "ipamp",
                                  "[{\"terminalId\":\"1001\",\"name\":\"" + name + "\",\"broVol\":" + json.toStdString() + "}]"));
        QTRY_COMPARE(cellText(table, 1001, NxPlayerInfoForm::NameColumn), QString::fromStdString(name));
        QCOMPARE(cellText(table, 1001, NxPlayerInfoForm::VolumeColumn), QString::number(shown));
        NxTerminal t;
        QVERIFY(NxPlayTermListMgr::instance()->getPlayTerm(1001, t));
        const size_t from = fx.sim.received("POST", "IpAmpSet").size();
        QCOMPARE(NxPlayTermListMgr::instance()->setPlayTermVolume(t), 0);
        QCOMPARE(sentAfter(fx.sim, from, "IpAmpSet").value("BroVol").toString(), text);
        // The operator's volume, also one equal to what is shown, goes as the number chosen.
        TerminalPage::selectIds(table, {1001});
        auto* slider = page.findChild<QSlider*>("fVolumeSlider");
        slider->setValue(shown);
        const size_t changed = fx.sim.received("POST", "IpAmpSet").size();
        QTest::mouseRelease(slider, Qt::LeftButton);
        QCOMPARE(sentAfter(fx.sim, changed, "IpAmpSet").value("BroVol").toString(), QString::number(shown));
    }
};

QTEST_MAIN(TestHostileBodies)
#include "tst_hostilebodies.moc"
