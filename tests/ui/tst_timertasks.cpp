#include "model/devices/NxCenterCalls.h"
#include "model/services/NxSchemeListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTableHelper.h"
#include "ui/tasks/NxTimerTaskMgrForm.h"
#include "ui/tasks/QtSchemeInfo.h"
#include "ui/tasks/QtSchemePropertyDialog.h"
#include "sim/SimKinds.h"
#include "sim/SimMessage.h"
#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"
#include "common/TaskScreenSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

using TaskScreen::cell;
using TaskScreen::rowOf;

using TaskScreen::deletedMeanwhile;
using TaskScreen::unanswered;

namespace {

// Fills the property dialog and presses OK.
void answerScheme(QtSchemePropertyDialog* d, const QString& name, const QString& comment)
{
    TaskScreen::setText(d, "fSchemeNameLe", name);
    TaskScreen::setText(d, "fSchemeCommentLe", comment);
    TaskScreen::click(d, "fOkButton");
}

int cachedSchemeOf(int taskId)
{
    NxSsTask t;
    return NxSsTaskDataMgr::instance()->findTask(taskId, t) ? t.schemeId : -100;
}

// The question before sending over a record whose read again failed.
QString unreadAsked()
{
    return QStringLiteral("The server's record could not be read again: changes another console made since this "
                          "console last read it would be replaced. Send anyway?");
}

NxScheme cachedScheme(int id)
{
    NxScheme s;
    s.id = -100;
    NxSchemeListMgr::instance()->findScheme(id, 0, s);
    return s;
}

} // namespace

// The timer-task page with its scheme pane against the simulated installation: schemes 1 and 2
// enabled, scheme 3 disabled; timer tasks 7 and 8 in scheme 1, 9 in scheme 2, 10 in scheme 3.
class TestTimerTasks : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;
    std::unique_ptr<NxTimerTaskMgrForm> page;
    QTableWidget* tasks = nullptr;
    QTableWidget* schemes = nullptr;

    QString schemeLabel() { return page->findChild<QLabel*>("fSchemeNameText")->text(); }

    void chooseScheme(int id)
    {
        const int row = rowOf(schemes, id);
        schemes->setCurrentCell(row, 0);
        emit schemes->cellClicked(row, 0);
    }

    // A change of scheme 1 made on the server comes over the link after every notice the server
    // sent before it, and reaches the cache and then the pane after them: once the pane shows
    // it, they have all been applied. The comment is set back the same way.
    void flushSchemeNotices()
    {
        const std::string before = fx.installation->rowCopy("timerplan", 1)["comment"].asString();
        QVERIFY(fx.installation->setValue("timerplan", 1, "comment", "flush marker"));
        QTRY_COMPARE(cell(schemes, rowOf(schemes, 1), 2), QString("flush marker"));
        QVERIFY(fx.installation->setValue("timerplan", 1, "comment", before));
        QTRY_COMPARE(cell(schemes, rowOf(schemes, 1), 2), QString::fromStdString(before));
    }

    int listAsks(const std::string& subtype)
    {
        int n = 0;
        for (const SimRequest& r : fx.sim.received("GET", "SqlConfig"))
            n += r.packetSubtype() == subtype ? 1 : 0;
        return n;
    }

    QList<SimRequest> schemePosts()
    {
        QList<SimRequest> out;
        for (const SimRequest& r : fx.sim.received("POST", "TimerPlan"))
            out << r;
        return out;
    }

private slots:
    void initTestCase()
    {
        TaskScreen::initUi();
        QVERIFY2(fx.start(), "the console did not log in to the simulated installation");
        QTRY_COMPARE(NxSsTaskDataMgr::instance()->getTaskList().size(), 12);
        page.reset(new NxTimerTaskMgrForm(3));
        tasks = page->findChild<QTableWidget*>("fTaskTableWidget");
        schemes = page->findChild<QTableWidget*>("fTblSchemeList");
        QVERIFY(tasks && schemes);
        QTRY_COMPARE(schemes->rowCount(), 3);
    }

    void cleanupTestCase() { page.reset(); }

    void init()
    {
        fx.clearFaults();
        fx.sim.setHoldBroadcasts(false);
        QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
        // The fresh list redraws the pane, queued before the ask returned: run it now, so no late
        // redraw switches the page in the middle of a test. The redraw announces the first scheme
        // only when the pane keeps no scheme chosen before (a dialog's read of the list in the
        // test before may leave the chosen one kept), so scheme 1 is chosen here either way.
        QCOMPARE(centerGetSchemeList(fx.center, 0), 0);
        QCoreApplication::processEvents();
        QCOMPARE(schemes->rowCount(), 3);
        QSignalSpy announced(page->schemePane(), &QtSchemeInfo::showTaskInfo);
        chooseScheme(1);
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.at(0).at(0).toInt(), 1);
        QCOMPARE(cachedScheme(3).enable, 0);
        QTRY_COMPARE(page->currentSchemeId(), 1);
        QTRY_COMPARE(TaskScreen::rowIds(tasks).size(), size_t(2));
        fx.sim.clearReceived();
    }

    void opensOnTheFirstScheme()
    {
        QCOMPARE(page->taskType(), 3);
        QCOMPARE(schemeLabel(), QString("Default scheme"));
        QVERIFY(tasks->isColumnHidden(1));
        QVERIFY(!page->findChild<QLabel*>("fSchemeTitleText")->isHidden());
        // Ordered by start time: 08:00:00 before 21:00:00.
        QCOMPARE(TaskScreen::rowIds(tasks), (std::vector<int>{7, 8}));
        QCOMPARE(cell(tasks, 0, 2), QString("08:00:00"));
        QCOMPARE(cell(schemes, 0, 0), QString("Default scheme"));
        QCOMPARE(cell(schemes, 0, 1), QString("启用"));
        QCOMPARE(cell(schemes, 2, 1), QString("禁用"));
        QCOMPARE(cell(schemes, 2, 2), QString("Switched on during holidays"));
        QCOMPARE(page->schemePane()->currentSchemeId(), 1);
        QVERIFY(page->schemePane()->findChild<QLabel*>("fLblSchemeTip")->isHidden());

        QSignalSpy announced(page->schemePane(), &QtSchemeInfo::showTaskInfo);
        chooseScheme(2);
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.at(0).at(0).toInt(), 2);
        QCOMPARE(TaskScreen::rowIds(tasks), (std::vector<int>{9}));
        QCOMPARE(schemeLabel(), QString("Weekdays"));
        QCOMPARE(cell(tasks, 0, 6), QString("01:00:00"));

        page->resize(758, 655);
        QVERIFY(TaskScreen::saveGrab(page.get(), "NxTimerTaskMgrForm"));
        QtSchemePropertyDialog dialog(page->schemePane());
        dialog.setSchemeText("Weekdays", "School days");
        QVERIFY(TaskScreen::saveGrab(&dialog, "QtSchemePropertyDialog"));
    }

    void emptySchemeListChangesNothing()
    {
        fx.answerPlain("schemelist", "[]");
        QSignalSpy announced(page->schemePane(), &QtSchemeInfo::showTaskInfo);
        QCOMPARE(centerGetSchemeList(fx.center, 0), 0);
        QTRY_COMPARE(announced.size(), 1);
        QCOMPARE(announced.at(0).at(0).toInt(), -1);
        QCOMPARE(TaskScreen::rowIds(tasks), (std::vector<int>{7, 8}));
        QCOMPARE(schemeLabel(), QString("Default scheme"));
        QCOMPARE(schemes->rowCount(), 3);
    }

    void disabledSchemeDoesNotStart()
    {
        chooseScheme(3);
        QCOMPARE(TaskScreen::rowIds(tasks), (std::vector<int>{10}));
        QVERIFY(fx.installation->setValue("soundsource", 10, "status", "1"));
        QTRY_COMPARE(cell(tasks, 0, 4), QString("Running"));
        ModalScript script;
        TaskScreen::selectIds(tasks, {10});
        TaskScreen::click(page.get(), "fStartTask");
        QCOMPARE(script.texts(), QStringList{"方案已禁用!"});
        QVERIFY(fx.sim.received("POST", "SoundSourceSwitch").empty());
        TaskScreen::click(page.get(), "fStopTask");
        QCOMPARE(fx.sim.received("POST", "SoundSourceSwitch").size(), size_t(1));
        QTRY_COMPARE(cell(tasks, 0, 4), QString("Idle"));

        // Enabled scheme: start goes out.
        chooseScheme(1);
        TaskScreen::selectIds(tasks, {7});
        TaskScreen::click(page.get(), "fStartTask");
        QCOMPARE(fx.sim.received("POST", "SoundSourceSwitch").size(), size_t(2));
        QTRY_COMPARE(cell(tasks, rowOf(tasks, 7), 4), QString("Running"));
    }

    void newTaskGoesIntoTheCurrentScheme()
    {
        chooseScheme(2);
        ModalScript script;
        TaskScreen::EditorScript editors([](NxTaskEditors::Editor, NxSsTask& task) {
            task.name = "Second bell";
            task.executeTime = "Bell#$%36000";
            return true;
        });
        TaskScreen::click(page.get(), "fNewBtn");
        QCOMPARE(int(editors.seen.size()), 1);
        QCOMPARE(editors.seen.at(0).kind, 3);
        QCOMPARE(editors.seen.at(0).schemeId, 2);
        QCOMPARE(editors.seen.at(0).id, 0);
        QCOMPARE(editors.seen.at(0).state, 2);
        QTRY_VERIFY(rowOf(tasks, 13) >= 0);
        QCOMPARE(cell(tasks, rowOf(tasks, 13), 2), QString("10:00:00"));
        QCOMPARE(script.count(), 0);

        // A timer task of another scheme that changes adds no row.
        QVERIFY(fx.installation->setValue("soundsource", 7, "name", "Elsewhere"));
        QVERIFY(fx.installation->setValue("soundsource", 9, "name", "Here"));
        QTRY_COMPARE(cell(tasks, rowOf(tasks, 9), 0), QString("Here"));
        QCOMPARE(rowOf(tasks, 7), -1);

        // Edit a task of the scheme: the editor's record is committed as a change.
        tasks->setCurrentCell(rowOf(tasks, 9), 0);
        TaskScreen::click(page.get(), "fEditBtn");
        QCOMPARE(int(editors.seen.size()), 2);
        QCOMPARE(editors.seen.at(1).id, 9);
        QVERIFY(fx.lastBody("POST", "SoundSource").find("\"Action\":\"Mod\"") != std::string::npos);
        fx.refuse("SoundSource");
        TaskScreen::click(page.get(), "fEditBtn");
        QCOMPARE(script.texts(), QStringList{"Edit Error!"});
    }

    // The page hands its own texts to the shared editor flow: a running task of the scheme is
    // refused before any editor opens, and a refused add is reported, both in this page's
    // translation context.
    void pageRules_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("source texts") << false
                                      << QStringList{"Task is runnig, it is not editable!", "Add Error!"};
        QTest::newRow("translated") << true << QStringList{"任务正在运行，不可以编辑!", "添加错误!"};
    }

    void pageRules()
    {
        QFETCH(bool, chinese);
        QFETCH(QStringList, messages);
        QVERIFY(fx.installation->setValue("soundsource", 7, "status", "1"));
        QTRY_COMPARE(cell(tasks, rowOf(tasks, 7), 4), QString("Running"));
        fx.refuse("SoundSource");
        QTranslator zh;
        if (chinese) {
            QVERIFY(zh.load(qEnvironmentVariable("NX_BINARY_DIR") + "/translate/zh.qm"));
            QCoreApplication::installTranslator(&zh);
        }
        ModalScript script;
        TaskScreen::EditorScript editors([](NxTaskEditors::Editor, NxSsTask& task) {
            task.name = "Try";
            task.executeTime = "Bell#$%36000";
            return true;
        });
        tasks->setCurrentCell(rowOf(tasks, 7), 0);
        TaskScreen::click(page.get(), "fEditBtn");
        const size_t editorsAfterEdit = editors.seen.size();
        TaskScreen::click(page.get(), "fNewBtn");
        QCoreApplication::removeTranslator(&zh);
        QCOMPARE(script.texts(), messages);
        QCOMPARE(int(editorsAfterEdit), 0);
        QCOMPARE(int(editors.seen.size()), 1);
        QCOMPARE(editors.seen.at(0).kind, 3);
        QCOMPARE(editors.seen.at(0).schemeId, 1);
    }

    void createScheme()
    {
        ModalScript script;
        script.onDialog<QtSchemePropertyDialog>(
            [](QtSchemePropertyDialog* d) { answerScheme(d, "Exam week", "June"); });
        TaskScreen::click(page->schemePane(), "fSchNewBtn");
        QTRY_COMPARE(schemes->rowCount(), 4);
        QCOMPARE(cell(schemes, 3, 0), QString("Exam week"));
        QCOMPARE(cell(schemes, 3, 1), QString("启用"));
        QCOMPARE(cell(schemes, 3, 2), QString("June"));
        const std::string body = schemePosts().last().body;
        QVERIFY2(body.find("\"Id\":\"-1\"") != std::string::npos, body.c_str());
        QCOMPARE(script.count(), 0);

        // Refused, then unanswered: each time the dialog stays open with what was typed, and
        // the operator's next OK sends it again, after an unanswered add once confirmed.
        QStringList shown;
        script.onDialog<QtSchemePropertyDialog>([&](QtSchemePropertyDialog* d) {
            fx.refuse("TimerPlan");
            answerScheme(d, "Exam week 2", "July");
            fx.clearFaults();
            fx.mute("TimerPlan");
            TaskScreen::click(d, "fOkButton");
            fx.clearFaults();
            shown << TaskScreen::child<QLineEdit>(d, "fSchemeNameLe")->text()
                  << TaskScreen::child<QLineEdit>(d, "fSchemeCommentLe")->text();
            QCOMPARE(d->result(), 0);
            TaskScreen::click(d, "fOkButton");
            QCOMPARE(d->result(), int(QDialog::Accepted));
        });
        TaskScreen::click(page->schemePane(), "fSchNewBtn");
        // The add after the unanswered one goes out on the operator's word.
        QCOMPARE(script.texts(), (QStringList{"方案添加失败!", unanswered(),
                                              "No answer has come yet to the add of \"Exam week 2\". The server "
                                              "holds no record of that name. Add it again?"}));
        QCOMPARE(shown, (QStringList{"Exam week 2", "July"}));
        QTRY_COMPARE(schemes->rowCount(), 5);
        QCOMPARE(cell(schemes, 4, 0), QString("Exam week 2"));
    }

    // A scheme change whose answer the server holds 6 s, past the 2 s wait, while it makes the
    // change and pushes it at once: the first OK tells that no answer came and the list is read
    // again; the dialog stays open with what was typed, and the next OK finds the change made
    // there and closes without a second send. The late answer adds nothing.
    void lateSchemeChange_data()
    {
        QTest::addColumn<bool>("add");
        QTest::newRow("add") << true;
        QTest::newRow("rename") << false;
    }

    void lateSchemeChange()
    {
        QFETCH(bool, add);
        const QString name = QStringLiteral("考试周方案 Exam week");
        const auto rowsNamed = [&] {
            int n = 0;
            for (int row = 0; row < schemes->rowCount(); ++row)
                n += cell(schemes, row, 0) == name ? 1 : 0;
            return n;
        };
        if (!add)
            chooseScheme(2);
        ModalScript script;
        QList<int> results;
        const int late = fx.center->lateCount(); // requests of earlier tests never answered
        auto release = qScopeGuard([&] {
            fx.sim.holdAnswer("TimerPlan", 0, 0);
            fx.sim.releaseHeld();
        });
        script.onDialog<QtSchemePropertyDialog>([&](QtSchemePropertyDialog* d) {
            // Held until the wait has run out, however long a busy machine takes to see that.
            fx.sim.holdAnswer("TimerPlan", 600000);
            answerScheme(d, name, "June");
            results << d->result();
            QTRY_COMPARE(rowsNamed(), 1);
            TaskScreen::click(d, "fOkButton");
            results << d->result();
        });
        TaskScreen::click(page->schemePane(), add ? "fSchNewBtn" : "fSchEditBtn");
        QCOMPARE(script.texts(), QStringList{unanswered()});
        QCOMPARE(results, (QList<int>{0, int(QDialog::Accepted)}));
        QCOMPARE(schemePosts().size(), 1);
        QVERIFY(schemePosts().last().body.find(add ? "\"Action\":\"Add\"" : "\"Action\":\"Mod\"") != std::string::npos);
        QCOMPARE(fx.center->lateCount(), late + 1);
        QCOMPARE(fx.sim.heldCount(), 1);
        fx.sim.releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(fx.center->lateCount(), late, 10000);
        flushSchemeNotices();
        if (!add)
            QCOMPARE(page->currentSchemeId(), 2); // the list read again keeps the chosen scheme
        QCOMPARE(rowsNamed(), 1);
        QCOMPARE(schemes->rowCount(), add ? 4 : 3);
        int stored = 0;
        for (const Json::Value& row : fx.installation->rowsCopy("timerplan"))
            stored += row["name"].asString() == name.toStdString() ? 1 : 0;
        QCOMPARE(stored, 1);
        QCOMPARE(schemePosts().size(), 1);
    }

    // 方案属性 open while another console changes the scheme: no notice tells this console, so
    // OK reads the list again and sends the operator's rename over the scheme the server holds
    // now (its comment and enable flag kept). A comment both changed is asked for; Cancel sends
    // nothing and keeps the dialog open.
    void propertiesOverAnotherConsole_data()
    {
        QTest::addColumn<QString>("comment"); // the operator's, empty: left as it was
        QTest::addColumn<int>("answer");      // to the question, -1 none asked
        QTest::addColumn<QStringList>("sent"); // in the body sent; empty: nothing sent
        QTest::newRow("other's comment and flag kept")
            << QString() << -1 << QStringList{"\"Name\":\"Work days\"", "\"Comment\":\"Mon-Fri\"", "\"Enable\":\"0\""};
        QTest::newRow("both changed the comment: replaced")
            << "Tue" << 1 << QStringList{"\"Name\":\"Work days\"", "\"Comment\":\"Tue\"", "\"Enable\":\"0\""};
        QTest::newRow("both changed the comment: cancelled") << "Tue" << 0 << QStringList{};
    }

    void propertiesOverAnotherConsole()
    {
        QFETCH(QString, comment);
        QFETCH(int, answer);
        QFETCH(QStringList, sent);
        chooseScheme(2);
        ModalScript script;
        script.boxAnswer = answer < 0 ? 1 : answer;
        int result = -1;
        QString kept;
        script.onDialog<QtSchemePropertyDialog>([&](QtSchemePropertyDialog* d) {
            {
                // Another console's change, of which this console hears nothing.
                std::lock_guard<std::recursive_mutex> lock(fx.installation->lock());
                Json::Value* row = fx.installation->table("timerplan")->find(2);
                QVERIFY(row);
                (*row)["comment"] = "Mon-Fri";
                (*row)["enable"] = "0";
            }
            TaskScreen::setText(d, "fSchemeNameLe", "Work days");
            if (!comment.isEmpty())
                TaskScreen::setText(d, "fSchemeCommentLe", comment);
            TaskScreen::click(d, "fOkButton");
            result = d->result();
            kept = TaskScreen::child<QLineEdit>(d, "fSchemeNameLe")->text();
            if (result != QDialog::Accepted)
                TaskScreen::click(d, "fCancelButton");
        });
        TaskScreen::click(page->schemePane(), "fSchEditBtn");
        QCOMPARE(script.texts(), answer < 0 ? QStringList()
                                            : QStringList{"Comment was changed on the server meanwhile to \"Mon-Fri\". "
                                                          "Replace it with \"Tue\"?"});
        QCOMPARE(page->currentSchemeId(), 2); // the list read again keeps the chosen scheme
        if (sent.isEmpty()) {
            QCOMPARE(result, 0);
            QCOMPARE(kept, QString("Work days"));
            QVERIFY(schemePosts().isEmpty());
            return;
        }
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(schemePosts().size(), 1);
        const std::string body = schemePosts().last().body;
        for (const QString& fragment : sent)
            QVERIFY2(body.find(fragment.toStdString()) != std::string::npos, body.c_str());
    }

    // 方案属性's OK reads the list again first. A read that fails (no answer in time, refused, or
    // an answer that is no list of schemes) does not block the OK, nor does it send blindly over
    // the scheme the console read last, whose texts another console may have changed since: it
    // asks. Yes sends the rename; No sends nothing and keeps the dialog with what was typed. A
    // list without the scheme (an empty one) is a deletion: told, nothing sent.
    void propertiesAfterAFailedRead_data()
    {
        QTest::addColumn<QString>("read"); // "slow", "refused", "no list", "empty list"
        QTest::addColumn<int>("answer");   // to the question
        QTest::newRow("no answer in time") << "slow" << 1;
        QTest::newRow("refused") << "refused" << 1;
        QTest::newRow("refused, No") << "refused" << 0;
        QTest::newRow("an answer that is no list") << "no list" << 1;
        QTest::newRow("an empty list") << "empty list" << 1;
    }

    void propertiesAfterAFailedRead()
    {
        QFETCH(QString, read);
        QFETCH(int, answer);
        chooseScheme(2);
        auto restore = qScopeGuard([&] {
            fx.clearFaults();
            fx.sim.holdAnswer("schemelist", 0, 0);
            fx.sim.releaseHeld();
            fx.sim.answerNextWith("schemelist", std::string(), 0);
        });
        ModalScript script;
        script.boxAnswer = answer;
        int result = -1;
        QString kept;
        script.onDialog<QtSchemePropertyDialog>([&](QtSchemePropertyDialog* d) {
            TaskScreen::setText(d, "fSchemeNameLe", "Work days");
            if (read == "slow")
                fx.sim.holdAnswer("schemelist", 60000);
            else if (read == "refused")
                fx.refuse("schemelist");
            else
                fx.sim.answerNextWith("schemelist", read == "no list" ? "{}" : "[]");
            TaskScreen::click(d, "fOkButton");
            result = d->result();
            kept = TaskScreen::child<QLineEdit>(d, "fSchemeNameLe")->text();
            if (result != QDialog::Accepted)
                TaskScreen::click(d, "fCancelButton");
        });
        TaskScreen::click(page->schemePane(), "fSchEditBtn");
        if (read == "empty list") {
            QCOMPARE(script.texts(), QStringList{deletedMeanwhile()});
            QVERIFY(schemePosts().isEmpty());
            return;
        }
        QCOMPARE(script.texts(), QStringList{unreadAsked()});
        if (answer == 0) {
            QCOMPARE(result, 0);
            QCOMPARE(kept, QString("Work days"));
            QVERIFY(schemePosts().isEmpty());
            return;
        }
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(schemePosts().size(), 1);
        const std::string body = schemePosts().last().body;
        QVERIFY2(body.find("\"Name\":\"Work days\"") != std::string::npos, body.c_str());
        QVERIFY2(body.find("\"Id\":\"2\"") != std::string::npos, body.c_str());
        QTRY_COMPARE(cell(schemes, rowOf(schemes, 2), 0), QString("Work days"));
        // The list asked before the rename, answered after it, is older than the rename: the
        // pane keeps the new name.
        fx.sim.releaseHeld();
        flushSchemeNotices();
        QCOMPARE(cell(schemes, rowOf(schemes, 2), 0), QString("Work days"));
    }

    // 启用/禁用方案 after another console renamed the scheme, of which this console hears
    // nothing, when the list read again fails: the toggle would send the name this console read
    // last, so it asks first. No sends nothing, and the server keeps the other console's name
    // and the flag; Yes sends the flag over the scheme as this console holds it.
    void toggleAfterAFailedRead_data()
    {
        QTest::addColumn<QString>("read"); // "slow", "refused", "no list"
        QTest::addColumn<int>("answer");   // to the question
        QTest::newRow("refused, No") << "refused" << 0;
        QTest::newRow("refused, Yes") << "refused" << 1;
        QTest::newRow("an answer that is no list, No") << "no list" << 0;
        QTest::newRow("no answer in time, No") << "slow" << 0;
    }

    void toggleAfterAFailedRead()
    {
        QFETCH(QString, read);
        QFETCH(int, answer);
        chooseScheme(2);
        QCOMPARE(cachedScheme(2).enable, 1);
        auto restore = qScopeGuard([&] {
            fx.clearFaults();
            fx.sim.holdAnswer("schemelist", 0, 0);
            fx.sim.releaseHeld();
            fx.sim.answerNextWith("schemelist", std::string(), 0);
        });
        {
            std::lock_guard<std::recursive_mutex> lock(fx.installation->lock());
            Json::Value* row = fx.installation->table("timerplan")->find(2);
            QVERIFY(row);
            (*row)["name"] = "Work days";
        }
        if (read == "slow")
            fx.sim.holdAnswer("schemelist", 60000);
        else if (read == "refused")
            fx.refuse("schemelist");
        else
            fx.sim.answerNextWith("schemelist", "{}");
        ModalScript script;
        script.boxAnswer = answer;
        TaskScreen::click(page->schemePane(), "fSchEnableBtn");
        QCOMPARE(script.texts(), QStringList{unreadAsked()});
        const Json::Value stored = fx.installation->rowCopy("timerplan", 2);
        if (answer == 0) {
            QVERIFY(schemePosts().isEmpty());
            QCOMPARE(QString::fromStdString(stored["name"].asString()), QString("Work days"));
            QCOMPARE(QString::fromStdString(stored["enable"].asString()), QString("1"));
            return;
        }
        QCOMPARE(schemePosts().size(), 1);
        const std::string body = schemePosts().last().body;
        for (const char* fragment : {"\"Id\":\"2\"", "\"Name\":\"Weekdays\"", "\"Enable\":\"0\""})
            QVERIFY2(body.find(fragment) != std::string::npos, body.c_str());
        QCOMPARE(QString::fromStdString(stored["enable"].asString()), QString("0"));
    }

    // 启用/禁用方案 after another console renamed the scheme and set its comment, of which this
    // console hears nothing: the toggle sends the new flag over the scheme as the server holds
    // it, read again, so the other console's texts stay. When the other console set the same
    // flag, nothing is sent.
    void toggleOverAnotherConsolesChange_data()
    {
        QTest::addColumn<bool>("alsoDisabled"); // the other console disabled the scheme too
        QTest::newRow("renamed and commented") << false;
        QTest::newRow("renamed and disabled") << true;
    }

    void toggleOverAnotherConsolesChange()
    {
        QFETCH(bool, alsoDisabled);
        chooseScheme(2);
        QCOMPARE(cachedScheme(2).enable, 1);
        {
            std::lock_guard<std::recursive_mutex> lock(fx.installation->lock());
            Json::Value* row = fx.installation->table("timerplan")->find(2);
            QVERIFY(row);
            (*row)["name"] = "Work days";
            (*row)["comment"] = "Mon-Fri";
            if (alsoDisabled)
                (*row)["enable"] = "0";
        }
        ModalScript script;
        TaskScreen::click(page->schemePane(), "fSchEnableBtn");
        QCOMPARE(script.texts(), QStringList());
        const Json::Value stored = fx.installation->rowCopy("timerplan", 2);
        QCOMPARE(QString::fromStdString(stored["name"].asString()), QString("Work days"));
        QCOMPARE(QString::fromStdString(stored["comment"].asString()), QString("Mon-Fri"));
        QCOMPARE(QString::fromStdString(stored["enable"].asString()), QString("0"));
        if (alsoDisabled) {
            QVERIFY(schemePosts().isEmpty());
            return;
        }
        QCOMPARE(schemePosts().size(), 1);
        const std::string body = schemePosts().last().body;
        for (const char* fragment : {"\"Name\":\"Work days\"", "\"Comment\":\"Mon-Fri\"", "\"Enable\":\"0\""})
            QVERIFY2(body.find(fragment) != std::string::npos, body.c_str());
        QTRY_COMPARE(cell(schemes, rowOf(schemes, 2), 0), QString("Work days"));
    }

    // A server that stores a scheme's name without its trailing blank: the add of "Exam term "
    // whose answer is held past the wait made "Exam term". That scheme is the operator's: an OK
    // before the late answer, or after its late success, sends no second add and says nothing
    // untrue; the server holds one scheme of the name.
    void schemeAddOnAServerThatTrimsTheName_data()
    {
        QTest::addColumn<bool>("afterTheAnswer");
        QTest::newRow("OK before the answer") << false;
        QTest::newRow("OK after the late success") << true;
    }

    void schemeAddOnAServerThatTrimsTheName()
    {
        QFETCH(bool, afterTheAnswer);
        simStoreSchemeNamesTrimmed(true);
        auto release = qScopeGuard([&] {
            simStoreSchemeNamesTrimmed(false);
            fx.sim.holdAnswer("TimerPlan", 0, 0);
            fx.sim.releaseHeld();
        });
        ModalScript script;
        QList<int> results;
        const int late = fx.center->lateCount();
        const auto shown = [this] {
            for (int row = 0; row < schemes->rowCount(); ++row)
                if (cell(schemes, row, 0) == QLatin1String("Exam term"))
                    return true;
            return false;
        };
        script.onDialog<QtSchemePropertyDialog>([&](QtSchemePropertyDialog* d) {
            fx.sim.holdAnswer("TimerPlan", 60000);
            answerScheme(d, "Exam term ", "June");
            results << d->result();
            QTRY_VERIFY(shown());
            if (afterTheAnswer) {
                QCOMPARE(fx.center->lateCount(), late + 1);
                fx.sim.releaseHeld();
                QTRY_COMPARE(fx.center->lateCount(), late);
                flushSchemeNotices();
            }
            TaskScreen::click(d, "fOkButton");
            results << d->result();
        });
        TaskScreen::click(page->schemePane(), "fSchNewBtn");
        QCOMPARE(results, (QList<int>{0, int(QDialog::Accepted)}));
        fx.sim.releaseHeld();
        QTRY_COMPARE(fx.center->lateCount(), late);
        flushSchemeNotices();
        QCOMPARE(script.texts(), QStringList{unanswered()});
        QCOMPARE(schemePosts().size(), 1);
        int stored = 0;
        for (const Json::Value& row : fx.installation->rowsCopy("timerplan"))
            stored += row["name"].asString() == "Exam term" ? 1 : 0;
        QCOMPARE(stored, 1);
    }

    // A scheme add refused by the server, its refusal held past the wait, while another console
    // adds a scheme of the same name: that scheme is not the operator's. The late refusal is
    // told by name, or the next OK comes first, finds no scheme holding what was typed and asks
    // before adding again; either way the next OK sends the add again and the server holds both
    // schemes.
    void lateAddRefusedBesideAnotherConsolesScheme_data()
    {
        QTest::addColumn<bool>("waitForAnswer");
        QTest::addColumn<bool>("same"); // the other console's scheme holds what was typed
        QTest::newRow("refusal told") << true << false;
        QTest::newRow("OK before the refusal") << false << false;
        QTest::newRow("same texts: the refusal decides") << true << true;
    }

    void lateAddRefusedBesideAnotherConsolesScheme()
    {
        QFETCH(bool, waitForAnswer);
        QFETCH(bool, same);
        auto release = qScopeGuard([&] {
            fx.sim.holdAnswer("TimerPlan", 0, 0);
            fx.sim.releaseHeld();
        });
        ModalScript script;
        const QString refused = QStringLiteral("The server refused to add \"Morning bell\" after all. OK sends it again.");
        QList<int> results;
        const int late = fx.center->lateCount(); // requests of earlier tests never answered
        script.onDialog<QtSchemePropertyDialog>([&](QtSchemePropertyDialog* d) {
            fx.refuse("TimerPlan");
            // Held until released: before the next OK, or once it is done.
            fx.sim.holdAnswer("TimerPlan", 600000);
            answerScheme(d, "Morning bell", "mine");
            results << d->result();
            fx.clearFaults();
            Json::Value theirs(Json::objectValue);
            theirs["timerplanId"] = "9";
            theirs["name"] = "Morning bell";
            theirs["enable"] = "1";
            theirs["comment"] = same ? "mine" : "theirs";
            theirs["terminalId"] = "";
            QVERIFY(fx.installation->addRow("timerplan", theirs));
            QTRY_COMPARE(cachedScheme(9).id, 9);
            QCOMPARE(fx.sim.heldCount(), 1);
            if (waitForAnswer) {
                fx.sim.releaseHeld();
                QTRY_VERIFY_WITH_TIMEOUT(script.texts().contains(refused), 10000);
            }
            TaskScreen::click(d, "fOkButton");
            results << d->result();
        });
        TaskScreen::click(page->schemePane(), "fSchNewBtn");
        QCOMPARE(results, (QList<int>{0, int(QDialog::Accepted)}));
        const QString again = QStringLiteral("No answer has come yet to the add of \"Morning bell\". The server holds "
                                             "a record of that name with other values than were sent. Add it again?");
        const QStringList told = waitForAnswer ? (QStringList{unanswered(), refused}) : (QStringList{unanswered(), again});
        QCOMPARE(script.texts(), told);
        // The refusal that comes after the next OK made the scheme tells nothing.
        fx.sim.releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(fx.center->lateCount(), late, 10000);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(script.texts(), told);
        QCOMPARE(schemePosts().size(), 2);
        QStringList comments;
        for (const Json::Value& row : fx.installation->rowsCopy("timerplan"))
            if (row["name"].asString() == "Morning bell")
                comments << QString::fromStdString(row["comment"].asString());
        QCOMPARE(comments, (QStringList{same ? "mine" : "theirs", "mine"}));
    }

    // A scheme add whose answer the server holds past the wait while it makes the scheme;
    // another console adds a scheme of the same name with another comment. The late success says
    // the add was made, and the scheme it made is the operator's: the next OK sends the comment
    // typed since as a change of that scheme, or nothing when nothing was typed since.
    void lateSchemeAddMadeThenEditedFurther_data()
    {
        QTest::addColumn<QString>("comment"); // typed after the late answer; empty: nothing
        QTest::newRow("comment typed since") << "July";
        QTest::newRow("nothing typed since") << QString();
    }

    void lateSchemeAddMadeThenEditedFurther()
    {
        QFETCH(QString, comment);
        auto release = qScopeGuard([&] {
            fx.sim.holdAnswer("TimerPlan", 0, 0);
            fx.sim.releaseHeld();
        });
        ModalScript script;
        QList<int> results;
        const int late = fx.center->lateCount(); // requests of earlier tests never answered
        script.onDialog<QtSchemePropertyDialog>([&](QtSchemePropertyDialog* d) {
            fx.sim.holdAnswer("TimerPlan", 600000);
            answerScheme(d, "Exam term", "June");
            results << d->result();
            Json::Value theirs(Json::objectValue);
            theirs["timerplanId"] = "9";
            theirs["name"] = "Exam term";
            theirs["enable"] = "1";
            theirs["comment"] = "theirs";
            theirs["terminalId"] = "";
            QVERIFY(fx.installation->addRow("timerplan", theirs));
            QTRY_COMPARE(cachedScheme(9).id, 9);
            QCOMPARE(fx.center->lateCount(), late + 1);
            fx.sim.releaseHeld();
            QTRY_COMPARE(fx.center->lateCount(), late);
            flushSchemeNotices();
            if (!comment.isEmpty())
                TaskScreen::setText(d, "fSchemeCommentLe", comment);
            TaskScreen::click(d, "fOkButton");
            results << d->result();
        });
        TaskScreen::click(page->schemePane(), "fSchNewBtn");
        QCOMPARE(results, (QList<int>{0, int(QDialog::Accepted)}));
        QCOMPARE(script.texts(), QStringList{unanswered()});
        QStringList stored;
        int made = 0;
        for (const Json::Value& row : fx.installation->rowsCopy("timerplan")) {
            if (row["name"].asString() != "Exam term")
                continue;
            stored << QString::fromStdString(row["timerplanId"].asString() + " " + row["comment"].asString());
            if (row["timerplanId"].asString() != "9")
                made = std::atoi(row["timerplanId"].asCString());
        }
        QVERIFY(made > 0);
        QCOMPARE(stored, (QStringList{QStringLiteral("%1 %2").arg(made).arg(comment.isEmpty() ? "June" : comment),
                                      "9 theirs"}));
        QCOMPARE(schemePosts().size(), comment.isEmpty() ? 1 : 2);
        if (comment.isEmpty())
            return;
        const std::string body = schemePosts().last().body;
        for (const QString& fragment : {QStringLiteral("\"Action\":\"Mod\""), QStringLiteral("\"Id\":\"%1\"").arg(made),
                                        QStringLiteral("\"Comment\":\"July\"")})
            QVERIFY2(body.find(fragment.toStdString()) != std::string::npos, body.c_str());
    }

    // 方案属性 of a scheme another console deletes while the dialog is open: OK tells so and
    // sends nothing, so the scheme is not brought back.
    void schemeDeletedUnderItsDialog()
    {
        chooseScheme(3);
        ModalScript script;
        int result = -1;
        script.onDialog<QtSchemePropertyDialog>([&](QtSchemePropertyDialog* d) {
            QVERIFY(fx.installation->removeRow("timerplan", 3));
            QTRY_COMPARE(rowOf(schemes, 3), -1);
            answerScheme(d, "Summer", "back again");
            result = d->result();
        });
        TaskScreen::click(page->schemePane(), "fSchEditBtn");
        QCOMPARE(script.texts(), QStringList{deletedMeanwhile()});
        // Closed as a cancel closes it: nothing was saved.
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(schemePosts().isEmpty());
        flushSchemeNotices();
        QCOMPARE(rowOf(schemes, 3), -1);
        QCOMPARE(cachedScheme(3).id, -100);
        QVERIFY(fx.installation->rowCopy("timerplan", 3).isNull());
    }

    void propertyDialogRules()
    {
        QtSchemePropertyDialog dialog(page->schemePane());
        QCOMPARE(dialog.windowTitle(), QString("设置方案"));
        QLineEdit* name = TaskScreen::child<QLineEdit>(&dialog, "fSchemeNameLe");
        QCOMPARE(name->maxLength(), 32);
        QCOMPARE(TaskScreen::child<QLineEdit>(&dialog, "fSchemeCommentLe")->maxLength(), 64);
        dialog.show();
        name->setFocus();
        QTest::keyClicks(name, QString(33, 'x'));
        QCOMPARE(name->text().size(), 32);
        dialog.setSchemeText("", "kept");
        QCOMPARE(name->text().size(), 32);

        ModalScript script;
        name->clear();
        dialog.accept();
        QCOMPARE(script.texts(), QStringList{"方案名称不可以空!"});
        QCOMPARE(dialog.result(), 0);
        QVERIFY(dialog.isVisible());
        TaskScreen::click(&dialog, "fCloseBtn");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void renameScheme()
    {
        chooseScheme(2);
        ModalScript script;
        QString shown;
        script.onDialog<QtSchemePropertyDialog>([&](QtSchemePropertyDialog* d) {
            shown = TaskScreen::child<QLineEdit>(d, "fSchemeNameLe")->text();
            TaskScreen::click(d, "fOkButton");
        });
        TaskScreen::click(page->schemePane(), "fSchEditBtn");
        QCOMPARE(shown, QString("Weekdays"));
        QVERIFY(schemePosts().isEmpty()); // unchanged texts send nothing

        // Refused first: the error, and the dialog stays open with what was typed for the
        // second OK. The label of the scheme the page lists follows the rename at once.
        QStringList kept;
        script.onDialog<QtSchemePropertyDialog>([&](QtSchemePropertyDialog* d) {
            fx.refuse("TimerPlan");
            answerScheme(d, "School days", "Mon-Fri");
            fx.clearFaults();
            kept << TaskScreen::child<QLineEdit>(d, "fSchemeNameLe")->text()
                 << TaskScreen::child<QLineEdit>(d, "fSchemeCommentLe")->text();
            QCOMPARE(d->result(), 0);
            TaskScreen::click(d, "fOkButton");
        });
        emit schemes->cellDoubleClicked(rowOf(schemes, 2), 0);
        QCOMPARE(script.texts(), QStringList{"Setting Error!"});
        QCOMPARE(kept, (QStringList{"School days", "Mon-Fri"}));
        QCOMPARE(schemePosts().size(), 2);
        QVERIFY(schemePosts().last().body.find("\"Action\":\"Mod\"") != std::string::npos);
        QTRY_COMPARE(cell(schemes, rowOf(schemes, 2), 0), QString("School days"));
        QCOMPARE(cell(schemes, rowOf(schemes, 2), 2), QString("Mon-Fri"));
        QCOMPARE(schemeLabel(), QString("School days"));

        // Renamed by another console: the label follows the change notice.
        QVERIFY(fx.installation->setValue("timerplan", 2, "name", "Term days"));
        QTRY_COMPARE(schemeLabel(), QString("Term days"));
        // A scheme the page does not list leaves the label alone.
        QVERIFY(fx.installation->setValue("timerplan", 3, "name", "Summer"));
        QTRY_COMPARE(cell(schemes, rowOf(schemes, 3), 0), QString("Summer"));
        QCOMPARE(schemeLabel(), QString("Term days"));
    }

    // The task buttons stay where the form puts them whatever the scheme's name, from its first
    // text on: the places are taken on a page whose label never had a text (built while the
    // cache holds no scheme 1), then the scheme comes back and is renamed twice. A name too long
    // for its place is elided (the whole name in the tooltip).
    void buttonsKeepTheirPlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("elided");
        QTest::newRow("shorter") << "Weekdays" << false;
        QTest::newRow("Chinese") << QString::fromUtf8("测试方案") << false;
        QTest::newRow("one letter") << "A" << false;
        QTest::newRow("32 characters") << "Teaching building north wing 3A" << true;
        QTest::newRow("32 Chinese characters") << QString::fromUtf8("教学楼北翼").repeated(7).left(32) << true;
    }

    void buttonsKeepTheirPlace()
    {
        QFETCH(QString, name);
        QFETCH(bool, elided);
        {
            std::lock_guard<std::recursive_mutex> lock(fx.installation->lock());
            QVERIFY(fx.installation->table("timerplan")->remove(1));
        }
        fx.sim.push(SimText::remove("SchemeData", 1));
        QTRY_COMPARE(cachedScheme(1).id, -100);
        NxTimerTaskMgrForm fresh(3);
        fresh.resize(758, 655);
        // The page's visit reads the schemes again, and finds none.
        fx.answerPlain("schemelist", "[]");
        const int asks = listAsks("schemelist");
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QTRY_COMPARE(listAsks("schemelist"), asks + 1);
        fx.clearFaults();
        auto* label = fresh.findChild<QLabel*>("fSchemeNameText");
        QCOMPARE(label->text(), QString("默认方案"));  // the form's own text
        const char* const names[] = {"fNewBtn", "fEditBtn", "fDelBtn", "fStartTask", "fStopTask"};
        auto places = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QList<QRect> out;
            for (const char* b : names) {
                QWidget* w = TaskScreen::child<QPushButton>(&fresh, b);
                out << QRect(w->mapTo(&fresh, QPoint(0, 0)), w->size());
            }
            return out;
        };
        const QList<QRect> before = places();

        // The scheme back in a new list: the page's pane announces it, the label shows its name.
        fx.installation->loadDemo();
        QCOMPARE(centerGetSchemeList(fx.center, 0), 0);
        QTRY_COMPARE(label->text(), QString("Default scheme"));
        QCOMPARE(places(), before);
        for (const QString& text : {name, QString("Term days")}) {
            QVERIFY(fx.installation->setValue("timerplan", 1, "name", text.toStdString()));
            QTRY_COMPARE(label->text(), text);
            QCOMPARE(places(), before);
            QVERIFY(label->mapTo(&fresh, QPoint(label->width(), 0)).x() <= before.first().left());
        }
        QVERIFY(fx.installation->setValue("timerplan", 1, "name", name.toStdString()));
        QTRY_COMPARE(label->text(), name);
        const QString shown = NxPeerText::shownText(label);
        if (elided)
            QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() < name.size(), qPrintable(shown));
        else
            QCOMPARE(shown, name);
    }

    void olderListAfterNewer_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("task list") << "SoundSourceList";
        QTest::newRow("scheme list") << "schemelist";
    }

    // The task or scheme list asked twice, both answers late, the newer one first: the page
    // keeps what the newer one brought (task 7, scheme 3 named "NEW-119" on the server since
    // the older ask), and the next scheme switch sends that name.
    void olderListAfterNewer()
    {
        QFETCH(QString, list);
        const bool taskList = list == "SoundSourceList";
        auto ask = [&] { return taskList ? centerGetSsTaskList(fx.center) : centerGetSchemeList(fx.center, 0); };
        auto shown = [&] { return taskList ? cell(tasks, rowOf(tasks, 7), 0) : cell(schemes, rowOf(schemes, 3), 0); };
        auto release = qScopeGuard([this] { fx.sim.releaseHeld(); });
        const std::vector<int> asks =
            fx.askTwiceHeld(list.toStdString(), taskList ? "soundsource" : "timerplan", taskList ? 7 : 3, ask);
        QCOMPARE(asks.size(), size_t(2));

        fx.sim.releaseHeld(asks[1]);
        QTRY_COMPARE(shown(), QString("NEW-119"));
        // The notices of the flush follow the older answer on the link.
        fx.sim.releaseHeld(asks[0]);
        flushSchemeNotices();
        QCOMPARE(shown(), QString("NEW-119"));
        QCOMPARE(QString::fromStdString(taskList ? [] {
            NxSsTask t;
            NxSsTaskDataMgr::instance()->findTask(7, t);
            return t.name;
        }() : cachedScheme(3).name), QString("NEW-119"));

        if (taskList)
            return;
        chooseScheme(3);
        ModalScript script;
        TaskScreen::click(page->schemePane(), "fSchEnableBtn");
        QCOMPARE(script.texts(), QStringList());
        QCOMPARE(schemePosts().size(), 1);
        QVERIFY2(schemePosts().last().body.find("\"Name\":\"NEW-119\"") != std::string::npos,
                 schemePosts().last().body.c_str());
    }

    void enableAndDisable_data()
    {
        QTest::addColumn<QString>("fault"); // "", "refuse", "mute"
        QTest::newRow("accepted") << "";
        QTest::newRow("refused keeps the flag") << "refuse";
        QTest::newRow("unanswered keeps the flag, told as such") << "mute";
    }

    void enableAndDisable()
    {
        QFETCH(QString, fault);
        if (fault == "refuse")
            fx.refuse("TimerPlan");
        if (fault == "mute")
            fx.mute("TimerPlan");
        chooseScheme(3);
        ModalScript script;
        TaskScreen::click(page->schemePane(), "fSchEnableBtn");
        QCOMPARE(script.texts(), fault.isEmpty()    ? QStringList()
                                 : fault == "mute" ? QStringList{unanswered()}
                                                   : QStringList{"Setting Error!"});
        QCOMPARE(schemePosts().size(), 1);
        QVERIFY(schemePosts().last().body.find("\"Enable\":\"1\"") != std::string::npos);
        const int expected = fault.isEmpty() ? 1 : 0;
        QTRY_COMPARE(cachedScheme(3).enable, expected);
        QTRY_COMPARE(cell(schemes, rowOf(schemes, 3), 1), expected ? QString("启用") : QString("禁用"));
        flushSchemeNotices();
        QCOMPARE(cachedScheme(3).enable, expected);
        QCOMPARE(cell(schemes, rowOf(schemes, 3), 1), expected ? QString("启用") : QString("禁用"));

        // Start now follows the cached flag.
        const int before = script.count();
        TaskScreen::selectIds(tasks, {10});
        TaskScreen::click(page.get(), "fStartTask");
        QCOMPARE(script.count() - before, expected ? 0 : 1);
    }

    void deleteScheme()
    {
        ModalScript script;
        chooseScheme(1);
        TaskScreen::click(page->schemePane(), "fSchDelBtn");
        QCOMPARE(script.texts(), QStringList{"默认方案不可以删除！"});
        QVERIFY(schemePosts().isEmpty());

        // Scheme 2 still has a task: the server refuses.
        chooseScheme(2);
        TaskScreen::click(page->schemePane(), "fSchDelBtn");
        QCOMPARE(script.texts().mid(1), (QStringList{"确认删除方案？", "删除方案失败，如有任务请先删除!"}));
        QVERIFY(rowOf(schemes, 2) >= 0);
        fx.mute("TimerPlan");
        TaskScreen::click(page->schemePane(), "fSchDelBtn");
        QCOMPARE(script.texts().last(), QStringLiteral("等待超时!"));
        QVERIFY(rowOf(schemes, 2) >= 0);
        fx.clearFaults();

        // Declined: nothing sent.
        const int sent = schemePosts().size();
        script.boxAnswer = 0;
        TaskScreen::click(page->schemePane(), "fSchDelBtn");
        QCOMPARE(schemePosts().size(), sent);
        script.boxAnswer = 1;

        // Without tasks it goes; the server's DELETE notice after it changes nothing.
        QVERIFY(fx.installation->setValue("soundsource", 9, "timerPlanId", "1"));
        // The row stays until the page refills (the membership rule); the cache moves the task.
        QTRY_VERIFY([] { NxSsTask t; return NxSsTaskDataMgr::instance()->findTask(9, t) && t.schemeId == 1; }());
        QCOMPARE(TaskScreen::rowIds(tasks), (std::vector<int>{9}));
        TaskScreen::click(page->schemePane(), "fSchDelBtn");
        QCOMPARE(rowOf(schemes, 2), -1);
        QCOMPARE(schemes->rowCount(), 2);
        QVERIFY(fx.installation->rowCopy("timerplan", 2).isNull());
        QCOMPARE(cachedScheme(2).id, -100);
        NxSchemeListMgr::instance()->onSchemeDeleted(2, 0);
        flushSchemeNotices();
        QCOMPARE(schemes->rowCount(), 2);
        QCOMPARE(rowOf(schemes, 2), -1);
    }

    // The scheme the page lists goes (deleted here, or by another console whose DELETE notice
    // is all this console hears): no other scheme becomes selected or listed, the label, the
    // task list and New go with it, and only the operator's next choice brings them back.
    // Another scheme chosen beside it stays chosen, and nothing is added to the choice.
    void removedSchemeLeavesNoneChosen_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("itsTask"); // moved to the default scheme first, so the server agrees
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<QList<int>>("alsoChosen");
        QTest::newRow("here, a middle row") << 2 << 9 << false << QList<int>{};
        QTest::newRow("here, the last row") << 3 << 10 << false << QList<int>{};
        QTest::newRow("by another console") << 3 << 10 << true << QList<int>{};
        QTest::newRow("by another console, the default scheme chosen too") << 2 << 9 << true << QList<int>{1};
    }

    void removedSchemeLeavesNoneChosen()
    {
        QFETCH(int, deleted);
        QFETCH(int, itsTask);
        QFETCH(bool, elsewhere);
        QFETCH(QList<int>, alsoChosen);
        QVERIFY(fx.installation->setValue("soundsource", itsTask, "timerPlanId", "1"));
        QTRY_COMPARE(cachedSchemeOf(itsTask), 1);
        chooseScheme(deleted);
        for (int id : alsoChosen)
            schemes->selectRow(rowOf(schemes, id));
        // The chosen scheme stays the current row.
        schemes->selectionModel()->setCurrentIndex(schemes->model()->index(rowOf(schemes, deleted), 0),
                                                   QItemSelectionModel::NoUpdate);
        ModalScript script;
        QSignalSpy announced(page->schemePane(), &QtSchemeInfo::showTaskInfo);
        // The page's own effect, not the server's DELETE notice that follows an accepted delete.
        fx.sim.setHoldBroadcasts(!elsewhere);
        if (elsewhere) {
            {
                std::lock_guard<std::recursive_mutex> lock(fx.installation->lock());
                QVERIFY(fx.installation->table("timerplan")->remove(deleted));
            }
            fx.sim.push(SimText::remove("SchemeData", deleted));
        } else {
            TaskScreen::click(page->schemePane(), "fSchDelBtn");
            QCOMPARE(script.texts(), QStringList{"确认删除方案？"});
        }
        QTRY_COMPARE(rowOf(schemes, deleted), -1);
        QList<int> chosen = NxTableHelper::selectedIds(schemes);
        std::sort(chosen.begin(), chosen.end());
        QCOMPARE(chosen, alsoChosen);
        QCOMPARE(schemes->currentRow(), -1);
        QCOMPARE(announced.size(), 0);
        QCOMPARE(schemeLabel(), QString());
        QCOMPARE(tasks->rowCount(), 0);
        QVERIFY(!TaskScreen::child<QPushButton>(page.get(), "fNewBtn")->isEnabled());
        fx.sim.setHoldBroadcasts(false);

        // The operator chooses the default scheme: its tasks, its name, and New into it.
        chooseScheme(1);
        QCOMPARE(schemeLabel(), QString("Default scheme"));
        std::vector<int> listed = TaskScreen::rowIds(tasks);
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, (std::vector<int>{7, 8, itsTask}));
        TaskScreen::EditorScript editors([](NxTaskEditors::Editor, NxSsTask& task) {
            task.name = "After the delete";
            task.executeTime = "Bell#$%36000";
            return true;
        });
        TaskScreen::click(page.get(), "fNewBtn");
        QCOMPARE(int(editors.seen.size()), 1);
        QCOMPARE(editors.seen.at(0).schemeId, 1);
        QTRY_COMPARE(int(TaskScreen::rowIds(tasks).size()), 4);
        QCOMPARE(script.count(), elsewhere ? 0 : 1);
    }

    // Without any scheme left, nothing can be created: the server would keep a task that no
    // screen reaches. The simulated server refuses such a task outright.
    void noSchemeNoNewTask()
    {
        NxSsTask orphan;
        orphan.name = "Orphan";
        orphan.kind = 3;
        orphan.schemeId = 99;
        QCOMPARE(NxSsTaskDataMgr::instance()->commitTask(&orphan, NxSsTask::OpAdd), 1);
        QCOMPARE(fx.lastBody("POST", "SoundSource").find("\"TimerPlanId\":\"99\"") != std::string::npos, true);

        // Every scheme goes by another console's notices (the default one included, which only a
        // broken server would do).
        for (int id : {1, 2, 3})
            fx.sim.push(SimText::remove("SchemeData", id));
        QTRY_COMPARE(schemes->rowCount(), 0);
        QTRY_VERIFY(!TaskScreen::child<QPushButton>(page.get(), "fNewBtn")->isEnabled());
        QCOMPARE(schemeLabel(), QString());
        QCOMPARE(tasks->rowCount(), 0);
        TaskScreen::EditorScript editors([](NxTaskEditors::Editor, NxSsTask&) { return true; });
        page->slot_addClicked();
        QVERIFY(editors.seen.empty());
    }

    // A row action works only on a row the operator selected: a current row without a selection
    // (left by a removal, a redraw or a deselecting click) is not acted on.
    // A change whose answer the server holds 4 s, past the 2 s wait, and then refuses: the
    // operator is told at once that no answer came, and once the refusal comes, told of it once,
    // by the scheme's or task's name. Nothing is sent again.
    void lateRefusalToldByName_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("choose"); // the scheme chosen first, 0: none; -1: task 7 selected
        QTest::addColumn<QStringList>("prompt");
        QTest::addColumn<QString>("late");
        const QString deleteAsk = QStringLiteral("确认删除方案？");
        QTest::newRow("scheme add") << "fSchNewBtn" << 0 << QStringList{unanswered()}
                                    << "The late answer has come: the server refused to add the scheme \"Late one\".";
        QTest::newRow("scheme properties")
            << "fSchEditBtn" << 2 << QStringList{unanswered()}
            << "The late answer has come: the server refused the change of the scheme \"Weekdays\".";
        QTest::newRow("scheme enable") << "fSchEnableBtn" << 3 << QStringList{unanswered()}
                                       << "The late answer has come: the server refused to enable the scheme \"Holidays\".";
        QTest::newRow("scheme disable") << "fSchEnableBtn" << 2 << QStringList{unanswered()}
                                        << "The late answer has come: the server refused to disable the scheme \"Weekdays\".";
        QTest::newRow("scheme delete") << "fSchDelBtn" << 3 << QStringList{deleteAsk, QStringLiteral("等待超时!")}
                                       << "The late answer has come: the server refused to delete the scheme \"Holidays\".";
        QTest::newRow("task delete") << "fDelBtn" << -1 << QStringList{"Delete current record?", unanswered()}
                                     << "The late answer has come: the server refused to delete the task \"Class bell\".";
    }

    void lateRefusalToldByName()
    {
        QFETCH(QString, button);
        QFETCH(int, choose);
        QFETCH(QStringList, prompt);
        QFETCH(QString, late);
        const std::string packetType = choose < 0 ? "SoundSource" : "TimerPlan";
        if (choose > 0)
            chooseScheme(choose);
        if (choose < 0)
            TaskScreen::selectIds(tasks, {7});
        ModalScript script;
        script.onDialog<QtSchemePropertyDialog>([](QtSchemePropertyDialog* d) {
            answerScheme(d, d->getSchemeName().empty() ? "Late one" : "Workdays", "typed");
            TaskScreen::click(d, "fCancelButton");
        });
        const int lateBefore = fx.center->lateCount(); // requests of earlier tests never answered
        fx.refuse(packetType);
        // Held until the console has told the wait ran out, however long a busy machine takes.
        fx.sim.holdAnswer(packetType, 600000);
        const auto release = qScopeGuard([this] {
            fx.sim.holdAnswer("TimerPlan", 0, 0);
            fx.sim.holdAnswer("SoundSource", 0, 0);
            fx.sim.releaseHeld();
        });
        TaskScreen::click(choose < 0 ? static_cast<QWidget*>(page.get()) : page->schemePane(), qPrintable(button));
        QCOMPARE(script.texts(), prompt);
        fx.clearFaults();
        QCOMPARE(fx.sim.heldCount(), 1);
        fx.sim.releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(fx.center->lateCount(), lateBefore, 15000);
        QTRY_COMPARE(script.texts().count(late), 1);
        flushSchemeNotices();
        QCOMPARE(script.texts(), prompt + QStringList{late});
        QCOMPARE(int(fx.sim.received("POST", packetType).size()), 1);
        QVERIFY(script.unhandled.isEmpty());
    }

    // The enable toggle accepted after its wait ran out, by a server that sends no changed row:
    // the late answer gives the scheme its new flag, as a prompt one does.
    void lateToggleSuccessSetsTheFlag()
    {
        chooseScheme(3);
        ModalScript script;
        const int lateBefore = fx.center->lateCount();
        fx.answerPlain("TimerPlan", "{}\n");
        fx.sim.holdAnswer("TimerPlan", 600000);
        const auto release = qScopeGuard([this] {
            fx.sim.holdAnswer("TimerPlan", 0, 0);
            fx.sim.releaseHeld();
        });
        TaskScreen::click(page->schemePane(), "fSchEnableBtn");
        QCOMPARE(script.texts(), QStringList{unanswered()});
        fx.clearFaults();
        QCOMPARE(cachedScheme(3).enable, 0);
        QCOMPARE(fx.sim.heldCount(), 1);
        fx.sim.releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(fx.center->lateCount(), lateBefore, 15000);
        QTRY_COMPARE(cell(schemes, rowOf(schemes, 3), 1), QString("启用"));
        QCOMPARE(cachedScheme(3).enable, 1);
        QCOMPARE(script.texts(), QStringList{unanswered()});
    }

    // A delete whose answer the server holds past the wait while it deletes and sends its
    // DELETE notice at once: the operator is told so (the scheme pane with its own text) and the
    // list is read again right after the message, whatever the notice does.
    void unansweredDeleteReadsAgain_data()
    {
        QTest::addColumn<bool>("scheme");
        QTest::newRow("scheme") << true;
        QTest::newRow("task") << false;
    }

    void unansweredDeleteReadsAgain()
    {
        QFETCH(bool, scheme);
        if (scheme) {
            Json::Value row(Json::objectValue);
            row["timerplanId"] = "9";
            row["name"] = "Spare";
            row["enable"] = "1";
            row["comment"] = "";
            row["terminalId"] = "";
            QVERIFY(fx.installation->addRow("timerplan", row));
            QTRY_VERIFY(rowOf(schemes, 9) >= 0);
            chooseScheme(9);
        } else {
            TaskScreen::selectIds(tasks, {7});
        }
        fx.sim.clearReceived();
        ModalScript script;
        const int lateBefore = fx.center->lateCount();
        const std::string packetType = scheme ? "TimerPlan" : "SoundSource";
        // Held until released below, once the console has told the wait ran out.
        fx.sim.holdAnswer(packetType, 600000);
        const auto release = qScopeGuard([this, packetType] {
            fx.sim.holdAnswer(packetType, 0, 0);
            fx.sim.releaseHeld();
        });
        TaskScreen::click(scheme ? page->schemePane() : static_cast<QWidget*>(page.get()), scheme ? "fSchDelBtn" : "fDelBtn");
        QCOMPARE(script.texts(), scheme ? (QStringList{QStringLiteral("确认删除方案？"), QStringLiteral("等待超时!")})
                                        : (QStringList{"Delete current record?", unanswered()}));
        QCOMPARE(listAsks(scheme ? "schemelist" : "SoundSourceList"), 1);
        QTRY_COMPARE(rowOf(scheme ? schemes : tasks, scheme ? 9 : 7), -1);
        QCOMPARE(fx.sim.heldCount(), 1);
        fx.sim.releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(fx.center->lateCount(), lateBefore, 15000);
        flushSchemeNotices();
        QCOMPARE(script.texts().size(), 2);
        QCOMPARE(int(fx.sim.received("POST", packetType).size()), 1);
    }

    // Schemes another console changes reach this console by no notice: each visit of the page
    // reads them again, and the scheme chosen stays chosen.
    void visitReadsSchemesAgain()
    {
        chooseScheme(2);
        QStackedWidget stack;
        stack.addWidget(new QWidget);
        stack.addWidget(page.get());
        const auto detach = qScopeGuard([&stack, this] {
            stack.removeWidget(page.get());
            page->setParent(nullptr);
        });
        stack.show();
        stack.setCurrentIndex(1);
        QTRY_COMPARE(listAsks("schemelist"), 1);
        // The first visit's list is answered before the second visit asks: an answer that the
        // newer ask superseded would leave the pane keeping its scheme for the next test's list.
        QTRY_COMPARE(fx.center->pendingCount(), 0);
        {
            // Changed as another console's change is, with no notice to this console.
            std::lock_guard<std::recursive_mutex> lock(fx.installation->lock());
            Json::Value* row = fx.installation->table("timerplan")->find(2);
            QVERIFY(row);
            (*row)["name"] = "Workdays";
            (*row)["comment"] = "from the other console";
        }
        stack.setCurrentIndex(0);
        stack.setCurrentIndex(1);
        QTRY_COMPARE(listAsks("schemelist"), 2);
        QTRY_COMPARE(cell(schemes, rowOf(schemes, 2), 2), QString("from the other console"));
        QCOMPARE(cell(schemes, rowOf(schemes, 2), 0), QString("Workdays"));
        QTRY_COMPARE(schemeLabel(), QString("Workdays"));
        QCOMPARE(page->currentSchemeId(), 2);
    }

    // A visit while the visit before it still waits for its list: the first read's list is drawn
    // inside the second read's wait, then the second read's own list. Each read counts from its
    // ask, so both lists keep the chosen scheme.
    void visitDuringAVisitsReadKeepsTheScheme()
    {
        chooseScheme(2);
        QStackedWidget stack;
        stack.addWidget(new QWidget);
        stack.addWidget(page.get());
        const auto detach = qScopeGuard([&stack, this] {
            stack.removeWidget(page.get());
            page->setParent(nullptr);
        });
        const auto release = qScopeGuard([this] {
            fx.sim.holdAnswer("schemelist", 0, 0);
            fx.sim.releaseHeld();
        });
        stack.show();
        // The first read's answer waits until the second read asks.
        fx.sim.holdAnswer("schemelist", 60000);
        bool firstWaiting = false;
        bool secondVisited = false;
        stack.setCurrentIndex(1);
        // Queued after the first visit, so it runs inside its read's wait.
        QTimer::singleShot(0, [&] {
            firstWaiting = fx.center->pendingCount() == 1;
            if (!QTest::qWaitFor([&] { return fx.sim.heldCount() == 1; }, 30000))
                return;
            stack.setCurrentIndex(0);
            stack.setCurrentIndex(1);
            // Queued after the second visit, so it runs inside the second read's wait for the first.
            QTimer::singleShot(0, [&] {
                secondVisited = true;
                fx.sim.releaseHeld();
            });
        });
        QTRY_VERIFY(secondVisited);
        QTRY_COMPARE(listAsks("schemelist"), 2);
        QTRY_COMPARE(fx.center->pendingCount(), 0);
        QVERIFY(firstWaiting);
        QCOMPARE(fx.sim.heldCount(), 0);
        // A redraw still queued runs before the pane is read.
        QCoreApplication::processEvents();
        QCOMPARE(page->currentSchemeId(), 2);
        QCOMPARE(schemeLabel(), QString("Weekdays"));
    }

    void rowActionsNeedASelection_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("pane");
        QTest::newRow("scheme properties") << "fSchEditBtn" << true;
        QTest::newRow("scheme delete") << "fSchDelBtn" << true;
        QTest::newRow("scheme enable") << "fSchEnableBtn" << true;
        QTest::newRow("task edit") << "fEditBtn" << false;
        QTest::newRow("task start") << "fStartTask" << false;
        QTest::newRow("task stop") << "fStopTask" << false;
        QTest::newRow("task delete") << "fDelBtn" << false;
    }

    void rowActionsNeedASelection()
    {
        QFETCH(QString, button);
        QFETCH(bool, pane);
        chooseScheme(2);
        QTableWidget* table = pane ? schemes : tasks;
        table->setCurrentCell(pane ? rowOf(schemes, 2) : rowOf(tasks, 9), 0);
        table->clearSelection();
        QVERIFY(table->currentRow() >= 0);
        ModalScript script;
        script.onDialog<QtSchemePropertyDialog>([](QtSchemePropertyDialog* d) { answerScheme(d, "Other", "x"); });
        TaskScreen::EditorScript editors([](NxTaskEditors::Editor, NxSsTask& task) {
            task.name = "Other";
            return true;
        });
        TaskScreen::click(pane ? static_cast<QWidget*>(page->schemePane()) : page.get(), qPrintable(button));
        QCOMPARE(script.texts(), QStringList());
        QVERIFY(script.unhandled.isEmpty());
        QVERIFY(editors.seen.empty());
        QVERIFY(fx.sim.received("POST").empty());
    }
};

QTEST_MAIN(TestTimerTasks)
#include "tst_timertasks.moc"
