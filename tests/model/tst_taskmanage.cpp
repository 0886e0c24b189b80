// The XML task records and the two XML task managers.

#include "model/services/NxTaskManage.h"

#include <QTest>

#include <cstring>

namespace {

// Goes in front of each XML body given to a manager below. What follows it need not have a single
// root: one test puts two sibling Task elements straight after it.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// One task with most attributes set and some left out on purpose, such as edate and emv, so that
// the same record shows both parsed values and defaults. The exec, file and terminal lists each
// hold an incomplete entry, because the three are treated differently.
const std::string kFullTask =
    "<Task id=\"7\" type=\"3\" name=\"Morning bell with a name longer than 31 bytes\" dur=\"120\" lv=\"4\" "
    "bdate=\"1700000000\" week=\"127\" src_type=\"2\" ev=\"80\" echannel=\"2\" user_code=\"55\" en=\"0\" "
    "btime=\"3600\" SchemeID=\"9\">"
    "<exec><e i=\"28800\" n=\"eight\" rule=\"1\"/><e n=\"no time\"/></exec>"
    "<files><f i=\"1\" n=\"/media/Mp3Root/news/a.mp3\" rule=\"1234\" t=\"5\"/><f i=\"2\"/>"
    "<f i=\"3\" n=\"plain.mp3\"/></files>"
    "<TtsInfo tts_text=\"hello\" role=\"1\" speed=\"6\" vol=\"7\"/>"
    "<terminals vol=\"60\"><t i=\"101\" vol=\"50\"/><t i=\"0\"/><t i=\"102\"/></terminals>"
    "</Task>";

} // namespace

// Feeds XML text to the managers through onResponse and onPush, then reads the result back from
// the locked list, findTask, the current task or the callbacks. Each test builds its own manager,
// so no list, current task or callback carries over from one test to the next.
class TestTaskManage : public QObject
{
    Q_OBJECT

private slots:
    void taskElement()
    {
        // No network is involved: the response code and the body are passed in directly, and the
        // list can be read as soon as onResponse returns.
        NxPlayTaskManage mgr;
        mgr.onResponse(13, kDecl + "<TaskList>" + kFullTask
                               + "<Task id=\"8\"><exec/><files/></Task><Task id=\"9\"><exec/><files/><terminals/></Task>"
                               + "</TaskList>");
        std::list<NxPlayTask> *list = mgr.lockTaskList();
        QVERIFY(list);
        // The task without terminals is not valid and is left out.
        QCOMPARE(list->size(), size_t(2));
        // The task is copied while the list is locked, so the long run of checks after the unlock
        // reads the copy and not the shared list.
        const NxPlayTask t = list->front();
        mgr.unlockTaskList();

        QCOMPARE(t.id, 7);
        QCOMPARE(t.type, 3);
        // The name is cut to its first 31 characters, which end exactly after "longer"; the rest
        // is lost without rejecting the task.
        QCOMPARE(std::strlen(t.name), size_t(31));
        QCOMPARE(std::string(t.name), std::string("Morning bell with a name longer"));
        QCOMPARE(t.duration, qint64(120));
        QCOMPARE(t.level, 4);
        QCOMPARE(t.beginDate, qint64(1700000000));
        // No edate was given, and -1 marks the missing date. Further down, emv 100, tone 5 and
        // sample rate 16000 are likewise defaults, not values from the XML.
        QCOMPARE(t.endDate, qint64(-1));
        QCOMPARE(int(t.weekdays), 127);
        QCOMPARE(int(t.sourceType), 2);
        QCOMPARE(int(t.ev), 80);
        QCOMPARE(int(t.emv), 100);
        QCOMPARE(t.channel, 2);
        QCOMPARE(t.userCode, 55);
        QCOMPARE(int(t.enable), 0);
        QCOMPARE(t.beginTime, qint64(3600));
        QCOMPARE(t.schemeId, 9);
        QCOMPARE(t.ttsText, std::string("hello"));
        QCOMPARE(t.voice, 1);
        QCOMPARE(t.speed, 6);
        QCOMPARE(t.speechVolume, 7);
        QCOMPARE(t.tone, 5);
        QCOMPARE(t.sampleRate, 16000);

        QCOMPARE(t.execEntries.size(), size_t(2));
        QCOMPARE(t.execEntries[0].time, qint64(28800));
        QCOMPARE(std::string(t.execEntries[0].name), std::string("eight"));
        QCOMPARE(int(t.execEntries[0].rule), 1);
        // An exec entry without a time is kept with -1, unlike a file without a name, which is
        // dropped.
        QCOMPARE(t.execEntries[1].time, qint64(-1));

        // The file without a name is dropped.
        QCOMPARE(t.files.size(), size_t(2));
        // The name is the part of the path after the last slash, while path keeps the full text. A
        // bare "plain.mp3" is its own name.
        QCOMPARE(t.files.front().name, std::string("a.mp3"));
        QCOMPARE(t.files.front().path, std::string("/media/Mp3Root/news/a.mp3"));
        QCOMPARE(t.files.front().size, qint64(1234));
        QCOMPARE(t.files.front().extra, 5);
        QCOMPARE(t.files.back().name, std::string("plain.mp3"));

        QCOMPARE(t.volume, 60);
        // Terminal 0 is dropped.
        QCOMPARE(t.terminalIds, (std::vector<int>{101, 102}));
        // Terminal 102 has no vol and adds nothing here, so this vector can be shorter than
        // terminalIds and the two must not be paired by index.
        QCOMPARE(t.terminalVolumes, (std::vector<int>{50}));

        // The caller owns the task findTask returns and has to delete it; an id that is not in the
        // list gives null.
        NxPlayTask *copy = mgr.findTask(9);
        QVERIFY(copy);
        // Task 9 has a terminals element without vol, which leaves the volume at -1.
        QCOMPARE(copy->volume, -1);
        delete copy;
        QVERIFY(!mgr.findTask(8));
    }

    // Numbers as the server wrote them: a 64-bit field takes the 64-bit value, an int field the
    // nearer end of the int range for a value beyond it, never a wrapped one; a narrower field
    // keeps the low bits its type holds.
    void numbersAsWritten()
    {
        NxPlayTaskManage mgr;
        // Several values sit just past a power of two, so that wrapping would yield a believable
        // number: lv would become 1 and the terminals vol 50.
        mgr.onResponse(13, kDecl + "<TaskList><Task id=\"7\" dur=\"4294967306\" lv=\"4294967297\" week=\"385\" "
                                   "edate=\"99999999999999999999\" SchemeID=\" 9\" mgr=\"65537\" type=\"50.0\">"
                                   "<exec><e i=\"-5\"/></exec><files/><TtsInfo vol=\"-4294967296\"/>"
                                   "<terminals vol=\"4294967346\"><t i=\"101\" vol=\"50abc\"/></terminals>"
                                   "</Task></TaskList>");
        std::list<NxPlayTask> *list = mgr.lockTaskList();
        QVERIFY(list);
        QCOMPARE(list->size(), size_t(1));
        const NxPlayTask t = list->front();
        mgr.unlockTaskList();
        QCOMPARE(t.duration, qint64(4294967306LL));
        QCOMPARE(t.level, 2147483647);
        // 385 is 256 + 129, and the low eight bits leave 129.
        QCOMPARE(int(t.weekdays), 129);
        // The text is too large even for 64 bits, so the field stops at the 64-bit maximum.
        QCOMPARE(t.endDate, qint64(9223372036854775807LL));
        // Leading space is skipped, and trailing text ends the number: "50.0" and "50abc" both
        // read as 50.
        QCOMPARE(t.schemeId, 9);
        QCOMPARE(int(t.manager), 1);
        QCOMPARE(t.type, 50);
        QCOMPARE(t.execEntries.at(0).time, qint64(-5));
        // Written as a subtraction because 2147483648 does not fit an int, so negating it would
        // not be an int expression.
        QCOMPARE(t.speechVolume, int(-2147483647 - 1));
        QCOMPARE(t.volume, 2147483647);
        QCOMPARE(t.terminalVolumes, (std::vector<int>{50}));
    }

    void singleTaskAndCallbacks()
    {
        NxPlayTaskManage mgr;
        // Before any list response there is no list, and the lock call returns null.
        QVERIFY(!mgr.lockTaskList());
        QList<unsigned> codes;
        QList<int> ids;
        for (int slot = 0; slot < 8; ++slot) {
            // The record pointer is untyped and its real type depends on the slot: a list for 0,
            // an int for 3 and 4, a task otherwise. The slot is captured by value because the
            // lambda outlives the loop variable.
            mgr.setCallback(slot, [&, slot](unsigned code, void *record) {
                codes << code;
                if (slot == 3 || slot == 4)
                    ids << *static_cast<int *>(record);
                else if (slot == 0)
                    ids << int(static_cast<std::list<NxPlayTask> *>(record)->size());
                else
                    ids << static_cast<NxPlayTask *>(record)->id;
                return 0;
            });
        }
        // Every sibling from the first task on is read; the last one is current.
        mgr.onResponse(14, kDecl + "<Task id=\"1\"><exec/><files/><terminals/></Task><Task id=\"2\"/>");
        QCOMPARE(mgr.currentTask().id, 2);
        mgr.onResponse(16, kDecl + "<Other/>");
        mgr.onResponse(19, kDecl + "<Task id=\"3\"/>");
        mgr.onResponse(215, kDecl + "<Task id=\"4\"/>");
        mgr.onResponse(13, kDecl + "<Task id=\"5\"/>");     // no list yet: nothing to report
        // Codes 19, 215 and 13 added nothing. The last of these still made task 5 current, so
        // parsing a task and reporting it are separate steps.
        QCOMPARE(codes, (QList<unsigned>{14, 16}));
        QCOMPARE(ids, (QList<int>{2, 1}));
        QCOMPARE(mgr.currentTask().id, 5);

        // Only the whole key "Task" is a push of this manager.
        QVERIFY(!mgr.onPush("SqlConfig_Task", kDecl + "<Task id=\"6\"/>"));
        QVERIFY(mgr.onPush("Task", kDecl + "<Task id=\"6\"/>"));
        // A push carries no response code of its own; the callback sees it as 18.
        QCOMPARE(codes.last(), 18u);
        QCOMPARE(ids.last(), 6);
        QVERIFY(!mgr.onXmlPush(kDecl + "<Task id=\"6\"/>"));

        // A failure reaches none of the callbacks, so the count stays at three.
        mgr.reportFailure(14);
        QCOMPARE(codes.size(), 3);

        int deleted = 0;
        mgr.setDeleteCallback([&](int id) { deleted = id; });
        // Deletes are matched on the whole key too, so the id arrives only for "Task".
        mgr.onDelete("PlanTask", 11);
        QCOMPARE(deleted, 0);
        mgr.onDelete("Task", 11);
        QCOMPARE(deleted, 11);
    }

    void planManager()
    {
        // The plan manager uses the same task records but its own codes, element names and push
        // key.
        NxPlanManage mgr;
        QVERIFY(mgr.isOwnCode(215) && mgr.isOwnCode(221) && !mgr.isOwnCode(13));
        QVERIFY(mgr.isDeleteElement(kDecl + "<DeletePlanTask id=\"1\"/>"));
        // Code 13 belongs to the other manager, so even a well-formed plan list sent under it is
        // ignored.
        mgr.onResponse(13, kDecl + "<PlanTaskList><PlanTask id=\"1\"><exec/><files/><terminals/></PlanTask></PlanTaskList>");
        QVERIFY(!mgr.lockTaskList());
        mgr.onResponse(215, kDecl + "<PlanTaskList><PlanTask id=\"1\"><exec/><files/><terminals/></PlanTask>"
                                    "<PlanTask id=\"2\"><exec/><files/><terminals/></PlanTask></PlanTaskList>");
        std::list<NxPlayTask> *list = mgr.lockTaskList();
        QVERIFY(list);
        QCOMPARE(list->size(), size_t(2));
        mgr.unlockTaskList();
        QVERIFY(mgr.onPush("PlanTask", kDecl + "<PlanTask id=\"3\"/>"));
        QCOMPARE(mgr.currentTask().id, 3);
        QVERIFY(!mgr.onPush("Task", kDecl + "<Task id=\"4\"/>"));
    }

    // A task or terminal whose id is no whole id within the int range is left out of a list, and
    // a pushed task without one changes nothing: each would be changed under another id.
    void planIdsMustBeWhole()
    {
        NxPlanManage mgr;
        std::string body = kDecl + "<PlanTaskList>";
        // Ids are read more strictly than other numbers: "12x" is refused rather than read as 12,
        // and 4294967297 is not allowed to turn into task 1.
        for (const char *id : {"2147483648", "4294967297", "9223372036854775808", "abc", "", "12x"})
            body += std::string("<PlanTask id=\"") + id + "\"><exec/><files/><terminals/></PlanTask>";
        body += "<PlanTask><exec/><files/><terminals/></PlanTask>";
        body += "<PlanTask id=\"7\"><exec/><files/><terminals><t i=\"4294967297\"/><t i=\"1001\"/><t i=\"9x\"/>"
                "<t i=\"-5\"/></terminals></PlanTask></PlanTaskList>";
        mgr.onResponse(215, body);
        std::list<NxPlayTask> *list = mgr.lockTaskList();
        QVERIFY(list);
        QCOMPARE(list->size(), size_t(1));
        QCOMPARE(list->front().id, 7);
        // A negative id is still a whole number in range, so -5 stays while 4294967297 and "9x"
        // go.
        QCOMPARE(list->front().terminalIds, (std::vector<int>{1001, -5}));
        mgr.unlockTaskList();

        QVERIFY(mgr.onPush("PlanTask", kDecl + "<PlanTask id=\"3\"/>"));
        // The push still returns true, which tells that the key was recognised and not that a task
        // was taken; the current task stays 3.
        QVERIFY(mgr.onPush("PlanTask", kDecl + "<PlanTask id=\"4294967297\"/>"));
        QVERIFY(mgr.onPush("PlanTask", kDecl + "<PlanTask name=\"no id\"/>"));
        QCOMPARE(mgr.currentTask().id, 3);
    }
};

// Supplies a main that runs the private slots as tests on a core application, so no display is
// needed.
QTEST_GUILESS_MAIN(TestTaskManage)
#include "tst_taskmanage.moc"
