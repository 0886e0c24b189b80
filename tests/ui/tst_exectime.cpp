/*
 * Checks how execution times get from the dialog into the table, and from there into the joined
 * text form. Each test starts from an empty two-column table with a fresh controller on it.
 * Entries go in directly, as a parsed list, or through a dialog answered by a ModalScript, and are
 * read back from the cells, from getExecTimeList and from nxExecTimeText. That text is written as
 * name#$%seconds with "!!!" between entries, so names holding a separator have to be refused. A
 * dialog handler is registered before the call that opens the dialog, because that call returns
 * only after the dialog has closed.
 */
#include "model/services/NxSsTask.h"
#include "ui/base/NxJoinedText.h"
#include "ui/tasks/NxExecTimeDialog.h"
#include "ui/tasks/NxExecTimeViewCtrl.h"
#include "common/ModalScript.h"
#include "common/TaskScreenSupport.h"

#include "ui/tasks/NxBaseTaskMgrForm.h"

#include <QTableWidget>
#include <QTimeEdit>
#include <QTranslator>
#include <QtTest>

#include <cstring>

namespace {

// Seconds count from midnight: 28800 is 08:00:00 and 64800 is 18:00:00.
NxSsExecTime entry(const char* name, int64_t seconds)
{
    NxSsExecTime e;
    e.seconds = seconds;
    e.setName(name);
    return e;
}

// Fills the dialog's fields and presses OK.
void answerDialog(NxExecTimeDialog* d, const QString& name, const QTime& time)
{
    // Name and time must both be in place before the click, since OK reads the fields at that
    // moment.
    TaskScreen::setText(d, "fNameEdit", name);
    if (auto* edit = TaskScreen::child<QTimeEdit>(d, "fExecTimeEdit"))
        edit->setTime(time);
    TaskScreen::click(d, "fOkBtn");
}

} // namespace

class TestExecTime : public QObject
{
    Q_OBJECT

    QTableWidget* table = nullptr;
    // Works on the table above through a plain pointer, so the table has to exist first and
    // outlive it.
    NxExecTimeViewCtrl* ctrl = nullptr;

private slots:
    void initTestCase() { TaskScreen::initUi(); }

    void init()
    {
        // No rows yet; column 0 takes the name and column 1 the time.
        table = new QTableWidget(0, 2);
        ctrl = new NxExecTimeViewCtrl(table);
    }

    void cleanup()
    {
        // The controller goes before the table it was built on, so it never holds a pointer to a
        // deleted widget.
        delete ctrl;
        delete table;
    }

    void proposedTime_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QTime>("proposed");
        // The seconds are dropped and three minutes added: 10:58:40 becomes 10:58, then 11:01:00.
        QTest::newRow("within the hour") << QTime(10, 58, 40) << QTime(11, 1, 0);
        // 23:58 plus three minutes wraps round to 00:01 instead of giving an invalid time.
        QTest::newRow("past midnight") << QTime(23, 58, 10) << QTime(0, 1, 0);
        // At 59 seconds the result is still 08:03:00, so the seconds are cut off and not rounded
        // up.
        QTest::newRow("plain") << QTime(8, 0, 59) << QTime(8, 3, 0);
    }

    void proposedTime()
    {
        QFETCH(QTime, now);
        QFETCH(QTime, proposed);
        QCOMPARE(NxExecTimeDialog::proposedTime(now), proposed);
    }

    void dialogStartsWithItsDefaults()
    {
        NxExecTimeDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("设置时间"));
        QCOMPARE(TaskScreen::child<QLineEdit>(&dialog, "fNameEdit")->text(), QString("执行时间"));
        QCOMPARE(TaskScreen::child<QLineEdit>(&dialog, "fNameEdit")->maxLength(), 32);
        auto* edit = TaskScreen::child<QTimeEdit>(&dialog, "fExecTimeEdit");
        QCOMPARE(edit->displayFormat(), QString("HH:mm:ss"));
        QCOMPARE(edit->maximumTime(), QTime(23, 59, 59));
        // The proposed time depends on the clock at the moment of the run, so only its seconds can
        // be compared with a fixed value.
        QCOMPARE(edit->time().second(), 0);
        QCOMPARE(dialog.size(), QSize(333, 204));
        QVERIFY(TaskScreen::saveGrab(&dialog, "NxExecTimeDialog"));
    }

    void rowsSortedAndTextForm()
    {
        // The latest time is added first, so the expected row order can come only from the
        // controller's sorting.
        ctrl->addExecTime(entry("Evening", 18 * 3600));
        ctrl->addExecTime(entry("Morning", 8 * 3600));
        ctrl->addExecTime(entry("Again", 8 * 3600));
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(TaskScreen::cell(table, 0, 1), QString("08:00:00"));
        QCOMPARE(TaskScreen::cell(table, 2, 1), QString("18:00:00"));
        // The time cell also carries its seconds as user data: 18 * 3600 = 64800.
        QCOMPARE(table->item(2, 1)->data(Qt::UserRole).toLongLong(), qint64(64800));
        std::vector<NxSsExecTime> list;
        ctrl->getExecTimeList(list);
        QCOMPARE(int(list.size()), 3);
        const QString text = QString::fromStdString(nxExecTimeText(list));
        // Both rows of 08:00:00 are kept; the order is the table's.
        QCOMPARE(text.count("#$%28800"), 2);
        QVERIFY2(text.endsWith("!!!Evening#$%64800"), qPrintable(text));
        // Three entries need two separators; none follows the last one.
        QCOMPARE(text.count("!!!"), 2);
    }

    void listRoundTrip()
    {
        NxSsTask task;
        std::vector<NxSsTask> parsed;
        QVERIFY(parseSsTaskList("[{\"sourceId\":\"1\",\"name\":\"t\",\"timerPlanId\":\"-1\",\"executeTime\":"
                                "\"Start#$%28800!!!Lunch#$%43200!!!Break#$%31500\"}]",
                                parsed));
        // The parsed times are out of order: 31500 is 08:45:00 and belongs between 28800 and
        // 43200, which the text below confirms.
        ctrl->setExecTimeList(parsed.at(0).execTimes);
        std::vector<NxSsExecTime> out;
        ctrl->getExecTimeList(out);
        QCOMPARE(QString::fromStdString(nxExecTimeText(out)),
                 QString("Start#$%28800!!!Break#$%31500!!!Lunch#$%43200"));
        // An empty list clears the table. The vector still holds three entries from the first
        // read, so the second read must replace its content and not append to it.
        ctrl->setExecTimeList({});
        ctrl->getExecTimeList(out);
        QVERIFY(out.empty());
        QCOMPARE(nxExecTimeText(out), std::string());
    }

    void addThroughDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("plain") << "Bell" << QByteArray("Bell");
        QTest::newRow("empty") << "" << QByteArray();
        // Eleven three-byte characters are 33 bytes: the cut at 31 falls inside the eleventh, so
        // ten whole characters remain.
        QTest::newRow("cut on a character") << QString(11, QChar(0x4E2D)) << QString(10, QChar(0x4E2D)).toUtf8();
        // The edit accepts 32 characters, but the stored name holds at most 31 bytes, so the last
        // letter is lost.
        QTest::newRow("31 ASCII of 32") << QString(32, 'a') << QByteArray(31, 'a');
        // The 29 letters leave two bytes below the limit of 31; the first wide character needs
        // three, so neither wide character is kept.
        QTest::newRow("ASCII then wide") << QString(29, 'a') + QString(2, QChar(0x4E2D))
                                          << QString(29, 'a').toUtf8();
        // The entry separator is three marks long, so two of them are an ordinary part of a name.
        QTest::newRow("two exclamation marks") << "a!!b" << QByteArray("a!!b");
    }

    void addThroughDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        ModalScript script;
        script.onDialog<NxExecTimeDialog>([&](NxExecTimeDialog* d) { answerDialog(d, typed, QTime(7, 30, 15)); });
        // The return value is 1 after OK and 0 after Cancel, as separatorsRefused shows.
        QCOMPARE(ctrl->addExecTimeByDialog(), 1);
        QCOMPARE(script.count(), 0);
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(TaskScreen::cell(table, 0, 1), QString("07:30:15"));
        NxSsExecTime e;
        QCOMPARE(ctrl->getExecTimeRow(0, e), 0);
        QCOMPARE(QByteArray(e.name), stored);
        // 7 * 3600 + 30 * 60 + 15 = 27015.
        QCOMPARE(e.seconds, int64_t(27015));
        std::vector<NxSsExecTime> list;
        ctrl->getExecTimeList(list);
        QCOMPARE(QByteArray::fromStdString(nxExecTimeText(list)), stored + "#$%27015");
    }

    void separatorsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("entry separator") << "a!!!b";
        QTest::newRow("name separator") << "a#$%b";
        QTest::newRow("content separator") << "@#$%";
    }

    void separatorsRefused()
    {
        QFETCH(QString, typed);
        ModalScript script;
        bool stayedOpen = false;
        script.onDialog<NxExecTimeDialog>([&](NxExecTimeDialog* d) {
            answerDialog(d, typed, QTime(9, 0, 0));
            // Must be read before the Cancel click. A refused OK leaves the dialog visible with
            // result 0, and without the Cancel the call that opened it would not return.
            stayedOpen = d->isVisible() && d->result() == 0;
            TaskScreen::click(d, "fCancelBtn");
        });
        QCOMPARE(ctrl->addExecTimeByDialog(), 0);
        QVERIFY(stayedOpen);
        QCOMPARE(script.count(), 1);
        QVERIFY(script.texts().at(0).contains("!!!"));
        QCOMPARE(table->rowCount(), 0);
    }

    void changeKeepsNameWhenCleared()
    {
        ctrl->addExecTime(entry("Start", 28800));
        ctrl->addExecTime(entry("Lunch", 43200));
        // Row 1 is Lunch, because 43200 sorts after 28800.
        table->setCurrentCell(1, 0);
        ModalScript script;
        QString shownName;
        QTime shownTime;
        script.onDialog<NxExecTimeDialog>([&](NxExecTimeDialog* d) {
            shownName = TaskScreen::child<QLineEdit>(d, "fNameEdit")->text();
            shownTime = TaskScreen::child<QTimeEdit>(d, "fExecTimeEdit")->time();
            // An empty name stands for "leave the name alone" when a row is edited, while a new
            // entry may really have an empty name.
            answerDialog(d, "", QTime(6, 0, 0));
        });
        QCOMPARE(ctrl->editCurrentExecTimeByDialog(), 1);
        QCOMPARE(shownName, QString("Lunch"));
        QCOMPARE(shownTime, QTime(12, 0, 0));
        // The changed row sorts before the other one and keeps its name.
        QCOMPARE(TaskScreen::cell(table, 0, 0), QString("Lunch"));
        QCOMPARE(TaskScreen::cell(table, 0, 1), QString("06:00:00"));
        QCOMPARE(TaskScreen::cell(table, 1, 0), QString("Start"));
    }

    void noCurrentRow()
    {
        ctrl->addExecTime(entry("Start", 28800));
        // Leaves the table without a current cell although it has a row, so each -1 below comes
        // from the missing choice and not from an empty table.
        table->setCurrentCell(-1, -1);
        ModalScript script;
        QCOMPARE(ctrl->editCurrentExecTimeByDialog(), -1);
        // A dialog opened without a registered handler would be listed here, so this proves that
        // none was opened.
        QVERIFY(script.unhandled.isEmpty());
        QCOMPARE(ctrl->delCurrentExecTime(), -1);
        NxSsExecTime e;
        QCOMPARE(ctrl->getCurrentExecTime(e), -1);
        QCOMPARE(ctrl->setCurrentExecTime(e), -1);
        QCOMPARE(table->rowCount(), 1);
        table->setCurrentCell(0, 0);
        QCOMPARE(ctrl->delCurrentExecTime(), 0);
        QCOMPARE(table->rowCount(), 0);
    }

    // Deleting the chosen time leaves no other time chosen: a second delete removes nothing.
    void deleteChoosesNoNeighbour()
    {
        ctrl->addExecTime(entry("Start", 28800));
        ctrl->addExecTime(entry("Lunch", 43200));
        ctrl->addExecTime(entry("End", 61200));
        // Current cell and selection are separate states in Qt. Both are set, so that the checks
        // after the delete show both being cleared.
        table->setCurrentCell(1, 0);
        table->selectRow(1);
        QCOMPARE(ctrl->delCurrentExecTime(), 0);
        QCOMPARE(table->currentRow(), -1);
        QVERIFY(table->selectedItems().isEmpty());
        QCOMPARE(ctrl->delCurrentExecTime(), -1);
        QCOMPARE(table->rowCount(), 2);
    }

    void rowNameCutAt39Bytes()
    {
        // The cell is overwritten directly below, which goes past the dialog's own limit of 31
        // bytes and leaves only the cut made when the row is read.
        ctrl->addExecTime(entry("", 60));
        // One ASCII letter and twenty three-byte characters: 61 bytes; 39 would end inside the
        // thirteenth character, so twelve remain.
        table->item(0, 0)->setText("a" + QString(20, QChar(0x4E2D)));
        NxSsExecTime e;
        ctrl->getExecTimeRow(0, e);
        QCOMPARE(QByteArray(e.name), ("a" + QString(12, QChar(0x4E2D))).toUtf8());
        table->item(0, 0)->setText("");
        // The entry still holds the long name of the previous read, so an empty cell has to
        // overwrite it.
        ctrl->getExecTimeRow(0, e);
        QCOMPARE(e.name[0], '\0');
    }

    // The task screens' texts reach the Chinese translation through their own contexts.
    void translations()
    {
        QTranslator zh;
        // NX_BINARY_DIR must name the directory that holds translate/zh.qm, or the test stops
        // here.
        QVERIFY(zh.load(QString(qgetenv("NX_BINARY_DIR")) + "/translate/zh.qm"));
        QCoreApplication::installTranslator(&zh);
        // The texts are fetched while the translator is installed and compared after it is
        // removed, so a failing comparison cannot leave the function with Chinese texts still
        // active.
        const QString mic = NxBaseTaskMgrForm::broadcastTypeText(4);
        const QString illegal = NxBaseTaskMgrForm::taskStateText(9);
        const QString separators = NxJoinedText::refusalText();
        QCoreApplication::removeTranslator(&zh);
        QCOMPARE(mic, QString("话筒广播"));
        QCOMPARE(illegal, QString("非法"));
        QCOMPARE(separators, QString("名称不可以包含\"#$%\"、\"!!!\"或\"@#$%\"!"));
    }

    void cutHelper()
    {
        QCOMPARE(nxCutUtf8("abc", 0), QByteArray());
        QCOMPARE(nxCutUtf8("abc", 3), QByteArray("abc"));
        // The first character takes three bytes, so a limit of two leaves nothing and a limit of
        // three keeps exactly one character.
        QCOMPARE(nxCutUtf8(QString(2, QChar(0x4E2D)).toUtf8(), 2), QByteArray());
        QCOMPARE(nxCutUtf8(QString(2, QChar(0x4E2D)).toUtf8(), 3), QString(QChar(0x4E2D)).toUtf8());
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestExecTime)
#include "tst_exectime.moc"
