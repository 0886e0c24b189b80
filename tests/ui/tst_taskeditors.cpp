// The sound-source task editor and the timer-task editor against the simulated installation and
// the simulated file service on loopback: the checks of OK in their order, the texts the editors
// store, the media browser of the editor, and a round trip through the list pages.

#include "common/MediaLibrarySupport.h"
#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"
#include "common/TaskScreenSupport.h"
#include "model/devices/NxCapListMgr.h"
#include "model/devices/NxJsonRows.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/services/NxFtpClient.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "model/services/TcpSocketClient.h"
#include "ui/base/NxSelectTableCtrl.h"
#include "ui/base/NxMediaViewCtrl.h"
#include "ui/tasks/NxExecTimeDialog.h"
#include "ui/tasks/NxExecTimeViewCtrl.h"
#include "ui/tasks/NxPlanTaskEditDialog.h"
#include "ui/tasks/NxPlanTaskMgrForm.h"
#include "ui/tasks/NxSsTaskMgrForm.h"
#include "ui/tasks/NxTimerTaskEditDialog.h"
#include "ui/tasks/NxTimerTaskMgrForm.h"
#include "model/services/NxSchemeListMgr.h"
#include "sim/SimKinds.h"

#include <QButtonGroup>
#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace MediaLibrary;
using TaskScreen::child;
using TaskScreen::click;

using TaskScreen::deletedMeanwhile;
using TaskScreen::unanswered;

namespace {

QTableWidget* table(QWidget* w, const char* name)
{
    return child<QTableWidget>(w, name);
}

QStringList columnTexts(const QTableWidget* t)
{
    QStringList out;
    for (int row = 0; row < t->rowCount(); ++row)
        out << TaskScreen::cell(t, row, 0);
    return out;
}

int rowNamed(const QTableWidget* t, const QString& name)
{
    for (int row = 0; row < t->rowCount(); ++row)
        if (t->item(row, 0) && t->item(row, 0)->text() == name)
            return row;
    return -1;
}

int rowWithId(const QTableWidget* t, int id)
{
    for (int row = 0; row < t->rowCount(); ++row)
        if (t->item(row, 0) && t->item(row, 0)->data(256).toInt() == id)
            return row;
    return -1;
}

// Selects the named rows of the media table (and nothing else).
void selectNames(QTableWidget* t, const QStringList& names)
{
    t->clearSelection();
    for (const QString& n : names) {
        const int row = rowNamed(t, n);
        if (row >= 0)
            t->item(row, 0)->setSelected(true);
    }
}

// A double click on a row, as the table reports it (current row first).
void doubleClick(QTableWidget* t, int row)
{
    t->setCurrentCell(row, 0);
    emit t->cellDoubleClicked(row, 0);
}

void clickItem(QTableWidget* t, int row)
{
    QTableWidgetItem* item = t ? t->item(row, 0) : nullptr;
    QVERIFY2(item, "no such row");
    t->setCurrentItem(item);
    emit t->itemClicked(item);
}

// Unchecks both play-mode boxes, which their exclusive group does not allow by clicks.
void clearPlayMode(QWidget* d)
{
    QCheckBox* time = child<QCheckBox>(d, "fPlayTimeCheckBox");
    QCheckBox* count = child<QCheckBox>(d, "fPlayCountCheckBox");
    time->group()->setExclusive(false);
    time->setChecked(false);
    count->setChecked(false);
}

// Play mode of a check row: "none", "time0", "count0" or "count" (the count box with 1).
void setPlayMode(QWidget* d, const QString& mode)
{
    if (mode == QLatin1String("none")) {
        clearPlayMode(d);
    } else if (mode == QLatin1String("time0")) {
        child<QCheckBox>(d, "fPlayTimeCheckBox")->setChecked(true);
        child<QTimeEdit>(d, "fPlayTimeEdit")->setTime(QTime(0, 0, 0));
    } else {
        child<QCheckBox>(d, "fPlayCountCheckBox")->setChecked(true);
        TaskScreen::setText(d, "fPlayCountLineEdit", mode == QLatin1String("count0") ? QString() : QString("1"));
    }
}

void setType(QWidget* d, int type)
{
    QComboBox* box = child<QComboBox>(d, "fTypeComboBox");
    box->setCurrentIndex(box->findData(type));
}

// The task editor (timer, manual and outside-started tasks) or the sound-source editor on `task`.
std::unique_ptr<QDialog> openEditor(bool timer, NxSsTask* task)
{
    if (timer)
        return std::make_unique<NxTimerTaskEditDialog>(task);
    return std::make_unique<NxPlanTaskEditDialog>(task);
}

// Counts the paints of a window that cover all of it.
class WholePaints : public QObject
{
public:
    explicit WholePaints(QWidget* window)
        : m_window(window)
    {
        window->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint
            && static_cast<QPaintEvent*>(event)->rect().contains(m_window->rect()))
            ++count;
        return false;
    }

private:
    QWidget* m_window;
};

NxTaskMediaListViewCtrl* mediaBrowserOf(QDialog* d)
{
    return static_cast<NxBaseTaskEditDialog*>(d)->mediaBrowser();
}

// Answers the execution-time dialog with its proposed time.
void acceptExecTimes(ModalScript& modal)
{
    modal.onDialog<NxExecTimeDialog>([](NxExecTimeDialog* d) { click(d, "fOkBtn"); });
}

NxSsTask timerTask(int id, int kind)
{
    NxSsTask t;
    t.id = id;
    t.kind = kind;
    t.name = "Timer one";
    t.volume = 40;
    t.playTimes = 2;
    t.schemeId = 1;
    t.week = 5;
    t.startDate = 1767225600;
    t.openAmp = 7;
    NxSsExecTime e;
    e.seconds = 28800;
    e.setName("Start");
    t.execTimes.push_back(e);
    t.executeTime = "Start#$%28800";
    t.terminalIdText = "1003 1001";
    t.terminalIds = {1003, 1001};
    t.broadcastType = 1;
    t.content = "/media/Mp3Root/a/x.mp3@#$%/media/Mp3Root/b/y.mp3";
    return t;
}

QString grabDir()
{
    return qEnvironmentVariable("NX_BINARY_DIR", QDir::currentPath());
}

// The task page whose editor a row opens: 1 the sound-source editor's page (预案管理), any
// other kind the task editor's page of that kind.
NxBaseTaskMgrForm* taskPage(int kind)
{
    if (kind == 1)
        return new NxPlanTaskMgrForm;
    if (kind == 3)
        return new NxTimerTaskMgrForm(3); // lists the tasks of scheme 1
    return new NxSsTaskMgrForm(kind);
}

// The cached task's change body, as the editor would send it.
std::string cachedBody(int id)
{
    NxSsTask t;
    return NxSsTaskDataMgr::instance()->findTask(id, t) ? buildSsTaskBody(t, NxSsTask::OpMod) : std::string();
}

bool holds(const std::string& body, const QString& fragment)
{
    return body.find(fragment.toStdString()) != std::string::npos;
}

// The request keys of a task and the row members the server stores them in.
std::vector<std::pair<const char*, const char*>> taskRowKeys()
{
    return {{"Name", "name"},           {"SourceCategory", "sourceCategory"}, {"SourceType", "sourceType"},
            {"TimerPlanId", "timerPlanId"}, {"SourceContent", "sourceContent"}, {"PlayVol", "playVol"},
            {"PlayTimes", "playTimes"}, {"Duration", "duration"},             {"OpenAmp", "openAmp"},
            {"Week", "week"},           {"StartDate", "startDate"},           {"EndDate", "endDate"},
            {"ExecuteTime", "executeTime"}, {"TerminalId", "terminalId"}};
}

// The stored tasks of that name.
QList<Json::Value> storedNamed(SimInstallation& installation, const std::string& name)
{
    QList<Json::Value> out;
    for (const Json::Value& row : installation.rowsCopy("soundsource"))
        if (row["name"].asString() == name)
            out << row;
    return out;
}

// Every answer the server sent before this returns has been dispatched, and the signals it
// queued have run: a list asked now is answered after them.
void flushAnswers()
{
    QCOMPARE(NxSchemeListMgr::instance()->requestSchemeList(0), 0);
    QCoreApplication::processEvents();
}

} // namespace

class TestTaskEditors : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;
    QTemporaryDir dir;
    SimFileService files;

    // The play-terminal list held by the console, and the stored row of terminal `id`, which the
    // test removes and putTerminalBack() restores.
    void holdTerminalRow(int id, Json::Value& row)
    {
        NxPlayTermListMgr::instance()->requestPlayTermList();
        QTRY_VERIFY(NxPlayTermListMgr::instance()->hasList());
        row = fx.installation->rowCopy("ipamp", id);
        QVERIFY(!row.isNull());
    }

    void putTerminalBack(const Json::Value& row, int id)
    {
        fx.installation->addRow("ipamp", row);
        NxTerminal back;
        QTRY_VERIFY(NxPlayTermListMgr::instance()->getPlayTerm(id, back));
    }

    // Another console's task "Morning bell" of that kind, id 77: an mp3 played once at volume 50
    // on terminal 1002.
    static Json::Value otherConsolesBell(int kind)
    {
        Json::Value row(Json::objectValue);
        row["sourceId"] = "77";
        row["name"] = "Morning bell";
        row["status"] = "2";
        row["sourceCategory"] = std::to_string(kind);
        row["sourceType"] = "1";
        row["timerPlanId"] = "-1";
        row["sourceContent"] = "/media/Mp3Root/bell.mp3";
        row["playVol"] = "50";
        row["playTimes"] = "1";
        row["terminalId"] = "1002";
        return row;
    }

private slots:
    void initTestCase()
    {
        TaskScreen::initUi();
        QVERIFY2(fx.start(), "the console did not log in to the simulated installation");
        QVERIFY(files.start(dir.path()));
        QVERIFY(fill(files));
        const QString bad = files.folder() + kRoot + "/bad";
        QVERIFY(nxWriteFile(bad + "/a@#$%b.mp3", nxPattern(10)) && nxWriteFile(bad + "/c!!!d.mp3", nxPattern(10))
                && nxWriteFile(bad + "/e#$%f.mp3", nxPattern(10)) && nxWriteFile(bad + "/fine.mp3", nxPattern(10)));
        TcpSocketClient* worker = TcpSocketClient::instance();
        nxAimFileWorker(worker, files.port());
        worker->start();
        worker->requestFileRoot();
        QTRY_COMPARE(worker->getMediaRoot(), kRoot);
        QTRY_VERIFY(NxSsTaskDataMgr::instance()->getTaskList().size() == 12);
        NxCapListMgr::instance()->requestCapList();
        QTRY_VERIFY(!NxRegionListMgr::instance()->getRegionList().isEmpty());
    }

    void init()
    {
        files.clearFaults();
        fx.clearFaults();
        fx.sim.clearReceived();
    }

    // Every check of the sound-source editor's OK in its order, each with its message; the
    // dialog stays open.
    void soundSourceChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "" << "none" << 1 << "The name cannot be empty!";
        QTest::newRow("no play mode") << "a" << "none" << 1 << "Play times or counts must be selected!";
        QTest::newRow("play time 0") << "a" << "time0" << 1 << "Play time con't be 0!";
        QTest::newRow("play count 0") << "a" << "count0" << 1 << "Play counts con't be 0!";
        QTest::newRow("no file") << "a" << "count" << 1 << "Please select play file!";
        QTest::newRow("no capture unit") << "a" << "count" << 2 << "Please select terminal!";
        QTest::newRow("no text") << " " << "count" << 3 << "Tts content can't be empty!";
    }

    void soundSourceChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, mode);
        QFETCH(int, type);
        QFETCH(QString, message);
        ModalScript modal;
        NxSsTask task;
        NxPlanTaskEditDialog d(&task);
        d.show();
        TaskScreen::setText(&d, "fNameEdit", name);
        setPlayMode(&d, mode);
        setType(&d, type);
        click(&d, "fOkBtn");
        QCOMPARE(modal.texts(), QStringList{message});
        QCOMPARE(modal.boxes[0].title, QString("Tips"));
        QCOMPARE(modal.boxes[0].type, 1);
        QCOMPARE(d.result(), 0);
        QVERIFY(d.isVisible());
    }

    // Every check of the task editor's OK in its order, each with its message.
    void timerChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<bool>("withTerminal");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "" << "none" << 3 << false << false << 1 << "任务名称不能为空!";
        QTest::newRow("no play mode") << "a" << "none" << 3 << false << false << 1
                                      << "Play times or counts must be selected!";
        QTest::newRow("no play count") << "a" << "count0" << 3 << false << false << 1 << "播放次数不能为0!";
        QTest::newRow("play time 0") << "a" << "time0" << 3 << false << false << 1 << "播放时长不能为0!";
        QTest::newRow("no execution time") << "a" << "count" << 3 << false << false << 1 << "请添加执行时间！";
        QTest::newRow("no terminal") << "a" << "count" << 3 << true << false << 1 << "请选择播放终端!";
        QTest::newRow("manual task, no terminal") << "a" << "count" << 2 << false << false << 1
                                                  << "请选择播放终端!";
        QTest::newRow("no file") << "a" << "count" << 3 << true << true << 1 << "Please select play file!";
        QTest::newRow("no capture unit") << "a" << "count" << 3 << true << true << 2 << "请选择采集终端!";
        QTest::newRow("no text") << "a" << "count" << 4 << true << true << 3 << "请输入TTS内容!";
    }

    void timerChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, mode);
        QFETCH(int, kind);
        QFETCH(bool, withTime);
        QFETCH(bool, withTerminal);
        QFETCH(int, type);
        QFETCH(QString, message);
        ModalScript modal;
        acceptExecTimes(modal);
        NxSsTask task;
        task.kind = kind;
        NxTimerTaskEditDialog d(&task);
        d.show();
        TaskScreen::setText(&d, "fNameEdit", name);
        setPlayMode(&d, mode);
        if (withTime)
            click(&d, "fTimeAddBtn");
        if (withTerminal)
            clickItem(table(&d, "fTerminalTable"), 0);
        setType(&d, type);
        click(&d, "fOkBtn");
        QCOMPARE(modal.texts(), QStringList{message});
        QCOMPARE(modal.boxes[0].title, QString("Tips"));
        QCOMPARE(d.result(), 0);
    }

    // The checks both editors share still speak in each editor's own translation context.
    void translatedChecks_data()
    {
        QTest::addColumn<bool>("timer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("sound source, no name") << false << "" << "none" << "名称不能为空!";
        QTest::newRow("sound source, no play mode") << false << "a" << "none" << "必须选择播放时长或播放次数!";
        QTest::newRow("sound source, play count 0") << false << "a" << "count0" << "播放次数不能为0!";
        QTest::newRow("sound source, no file") << false << "a" << "count" << "请选择播放文件!";
        QTest::newRow("task, no play mode") << true << "a" << "none" << "必须选择播放时长或播放次数!";
        QTest::newRow("task, no file") << true << "a" << "count" << "请选择播放文件!";
    }

    void translatedChecks()
    {
        QFETCH(bool, timer);
        QFETCH(QString, name);
        QFETCH(QString, mode);
        QFETCH(QString, message);
        QTranslator zh;
        QVERIFY(zh.load(grabDir() + "/translate/zh.qm"));
        QCoreApplication::installTranslator(&zh);
        ModalScript modal;
        acceptExecTimes(modal);
        NxSsTask task;
        task.kind = 3;
        std::unique_ptr<QDialog> d = openEditor(timer, &task);
        d->show();
        TaskScreen::setText(d.get(), "fNameEdit", name);
        setPlayMode(d.get(), mode);
        if (timer) {
            click(d.get(), "fTimeAddBtn");
            clickItem(table(d.get(), "fTerminalTable"), 0);
        }
        setType(d.get(), 1);
        click(d.get(), "fOkBtn");
        const QStringList headers = {table(d.get(), "fCapTableWidget")->horizontalHeaderItem(1)->text(),
                                     table(d.get(), "fCapTableWidget")->horizontalHeaderItem(2)->text()};
        QCoreApplication::removeTranslator(&zh);
        QCOMPARE(modal.texts(), QStringList{message});
        QCOMPARE(headers, (QStringList{"ID", "IP"}));
    }

    void playMode_data()
    {
        QTest::addColumn<bool>("timer");
        QTest::newRow("sound-source editor") << false;
        QTest::newRow("task editor") << true;
    }

    // A task with a count opens on the count; switching to a time of 00:00:00 proposes one
    // minute, switching back with an empty count proposes 1.
    void playMode()
    {
        QFETCH(bool, timer);
        ModalScript modal;
        NxSsTask task = timerTask(82, 3);
        task.playTimes = 5;
        std::unique_ptr<QDialog> d = openEditor(timer, &task);
        QCheckBox* countBox = child<QCheckBox>(d.get(), "fPlayCountCheckBox");
        QCheckBox* timeBox = child<QCheckBox>(d.get(), "fPlayTimeCheckBox");
        QLineEdit* count = child<QLineEdit>(d.get(), "fPlayCountLineEdit");
        QTimeEdit* time = child<QTimeEdit>(d.get(), "fPlayTimeEdit");
        QVERIFY(countBox->isChecked());
        QCOMPARE(count->text(), QString("5"));
        QVERIFY(count->isEnabled());
        QVERIFY(!timeBox->isChecked());
        QVERIFY(!time->isEnabled());

        time->setTime(QTime(0, 0, 0));
        timeBox->click();
        QVERIFY(!countBox->isChecked());
        QVERIFY(time->isEnabled());
        QVERIFY(!count->isEnabled());
        QCOMPARE(time->time(), QTime(0, 1, 0));
        count->clear();
        countBox->click();
        QCOMPARE(count->text(), QString("1"));
        QVERIFY(!time->isEnabled());
        count->setText("12");
        click(d.get(), "fOkBtn");
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(task.playTimes, 12);
        QCOMPARE(task.duration, 0);
    }

    void longDurationKept_data() { playMode_data(); }

    // The time field stops at 23:59:59: a stored duration of a day or more is shown within the
    // day and kept as it is unless the operator changes the time.
    void longDurationKept()
    {
        QFETCH(bool, timer);
        ModalScript modal;
        NxSsTask task = timerTask(86, 3);
        task.playTimes = 0;
        task.duration = 90061; // 25:01:01
        std::unique_ptr<QDialog> d = openEditor(timer, &task);
        QTimeEdit* time = child<QTimeEdit>(d.get(), "fPlayTimeEdit");
        QVERIFY(child<QCheckBox>(d.get(), "fPlayTimeCheckBox")->isChecked());
        QCOMPARE(time->time(), QTime(1, 1, 1));
        click(d.get(), "fOkBtn");
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(task.duration, 90061);
        time->setTime(QTime(0, 30, 0));
        click(d.get(), "fOkBtn");
        QCOMPARE(task.duration, 1800);
    }

    // An existing file task opens with its files; files chosen through the editor's browser
    // (a folder is skipped), moved and removed give the content in play-list order, the checked
    // terminals the id text in table order.
    void timerContentTexts()
    {
        ModalScript modal;
        NxCFtpClient* client = NxFtpManage::instance()->getClient();
        NxMediaListView* pageView = client->mediaView();
        NxSsTask task = timerTask(77, 3);
        {
            NxTimerTaskEditDialog d(&task);
            d.show();
            QCOMPARE(client->taskMediaView(), static_cast<NxMediaListView*>(d.mediaBrowser()));
            QCOMPARE(client->mediaView(), pageView);
            QTableWidget* media = table(&d, "fFileTableWidget");
            QTableWidget* play = table(&d, "fPlayTableWidget");
            QTableWidget* terms = table(&d, "fTerminalTable");
            QCOMPARE(columnTexts(play), (QStringList{"x.mp3", "y.mp3"}));
            QTRY_COMPARE(columnTexts(media), QStringList{"bad"} + rootNames());
            QCOMPARE(terms->item(rowWithId(terms, 1001), 0)->checkState(), Qt::Checked);
            QCOMPARE(terms->item(rowWithId(terms, 1003), 0)->checkState(), Qt::Checked);
            QCOMPARE(terms->item(rowWithId(terms, 1002), 0)->checkState(), Qt::Unchecked);

            selectNames(media, {"music", "bell.mp3"});
            doubleClick(media, rowNamed(media, "bell.mp3"));
            doubleClick(media, rowNamed(media, "news"));
            QTRY_COMPARE(columnTexts(media), (QStringList{"..", "2019", "morning.mp3"}));
            selectNames(media, {"morning.mp3"});
            click(&d, "fAddPlayListBtn");
            QCOMPARE(columnTexts(play), (QStringList{"x.mp3", "y.mp3", "bell.mp3", "morning.mp3"}));

            play->setCurrentCell(3, 0);
            click(&d, "fPlayListUpBtn");
            QCOMPARE(columnTexts(play), (QStringList{"x.mp3", "y.mp3", "morning.mp3", "bell.mp3"}));
            play->setCurrentCell(3, 0);
            click(&d, "fPlayListDownBtn");
            play->setCurrentCell(0, 0);
            click(&d, "fPlayListUpBtn");
            play->clearSelection();
            play->item(0, 0)->setSelected(true);
            click(&d, "fPlayListDelBtn");
            QCOMPARE(columnTexts(play), (QStringList{"y.mp3", "morning.mp3", "bell.mp3"}));

            click(&d, "fOkBtn");
            QCOMPARE(modal.texts(), QStringList());
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QCOMPARE(client->taskMediaView(), static_cast<NxMediaListView*>(nullptr));
        QCOMPARE(client->mediaView(), pageView);
        QCOMPARE(QString::fromStdString(task.content),
                 kRoot + "/b/y.mp3@#$%" + kRoot + "/news/morning.mp3@#$%" + kRoot + "/bell.mp3");
        QCOMPARE(QString::fromStdString(task.terminalIdText), QString("1001 1003"));
        QCOMPARE(QString::fromStdString(task.executeTime), QString("Start#$%28800"));
        QCOMPARE(task.broadcastType, 1);
        QCOMPARE(task.playTimes, 2);
        QCOMPARE(task.openAmp, 7);
        QCOMPARE(task.startDate, 1767225600);
        QCOMPARE(task.endDate, 0);
    }

    // The same file twice stays twice; an unchanged file task gives its content back.
    void soundSourceFiles()
    {
        ModalScript modal;
        NxSsTask task;
        task.id = 5;
        task.name = "Files";
        task.playTimes = 0;
        task.duration = 5400;
        task.content = "a/x.mp3@#$%b/y.mp3";
        NxPlanTaskEditDialog d(&task);
        d.show();
        QTableWidget* media = table(&d, "fFileTableWidget");
        QTableWidget* play = table(&d, "fPlayTableWidget");
        QCOMPARE(columnTexts(play), (QStringList{"x.mp3", "y.mp3"}));
        QCOMPARE(child<QTimeEdit>(&d, "fPlayTimeEdit")->time(), QTime(1, 30, 0));
        QVERIFY(child<QCheckBox>(&d, "fPlayTimeCheckBox")->isChecked());
        click(&d, "fOkBtn");
        QCOMPARE(task.content, std::string("a/x.mp3@#$%b/y.mp3"));
        QCOMPARE(task.duration, 5400);
        QCOMPARE(task.playTimes, 0);

        QTRY_VERIFY(rowNamed(media, "bell.mp3") >= 0);
        selectNames(media, {"bell.mp3"});
        doubleClick(media, rowNamed(media, "bell.mp3"));
        doubleClick(media, rowNamed(media, "bell.mp3"));
        doubleClick(play, 0);
        QCOMPARE(columnTexts(play), (QStringList{"y.mp3", "bell.mp3", "bell.mp3"}));
        click(&d, "fOkBtn");
        QCOMPARE(QString::fromStdString(task.content),
                 "b/y.mp3@#$%" + kRoot + "/bell.mp3@#$%" + kRoot + "/bell.mp3");
        QCOMPARE(modal.count(), 0);
    }

    // A file name holding a separator of the task texts never reaches the play list.
    void separatorNamesRefused()
    {
        ModalScript modal;
        NxSsTask task;
        NxTimerTaskEditDialog d(&task);
        d.show();
        QTableWidget* media = table(&d, "fFileTableWidget");
        QTRY_VERIFY(rowNamed(media, "bad") >= 0);
        doubleClick(media, rowNamed(media, "bad"));
        QTRY_COMPARE(columnTexts(media), (QStringList{"..", "a@#$%b.mp3", "c!!!d.mp3", "e#$%f.mp3", "fine.mp3"}));
        media->selectAll();
        click(&d, "fAddPlayListBtn");
        QCOMPARE(columnTexts(table(&d, "fPlayTableWidget")), QStringList{"fine.mp3"});
        QCOMPARE(modal.count(), 1);
        for (const char* name : {"a@#$%b.mp3", "c!!!d.mp3", "e#$%f.mp3"})
            QVERIFY2(modal.boxes[0].text.contains(name), name);
        QVERIFY(!modal.boxes[0].text.contains("fine.mp3"));
    }

    // The play list keeps whole paths joined by "@#$%": a plain file in a folder whose name holds
    // a separator is refused as well, the path it would have named in the refusal.
    void separatorFolderRefused()
    {
        const QString folder = files.folder() + kRoot + "/in@#$%side";
        QVERIFY(nxWriteFile(folder + "/ok.mp3", nxPattern(10)));
        const auto removeFolder = qScopeGuard([&] { QDir(folder).removeRecursively(); });
        ModalScript modal;
        NxSsTask task;
        NxTimerTaskEditDialog d(&task);
        d.show();
        QTableWidget* media = table(&d, "fFileTableWidget");
        QTRY_VERIFY(rowNamed(media, "in@#$%side") >= 0);
        doubleClick(media, rowNamed(media, "in@#$%side"));
        QTRY_COMPARE(columnTexts(media), (QStringList{"..", "ok.mp3"}));
        media->selectAll();
        click(&d, "fAddPlayListBtn");
        QCOMPARE(columnTexts(table(&d, "fPlayTableWidget")), QStringList());
        QCOMPARE(modal.texts(), QStringList{"The file name must not contain \"@#$%\", \"#$%\" or \"!!!\":\n"
                                            "/media/Mp3Root/in@#$%side/ok.mp3"});
    }

    void openingPaintsTheWindowOnce_data()
    {
        QTest::addColumn<bool>("timer");
        QTest::addColumn<int>("kind");
        QTest::newRow("sound-source editor") << false << 1;
        QTest::newRow("sound-source editor opened again") << false << 1;
        QTest::newRow("timer task editor") << true << 3;
    }

    // An editor draws its whole window once as it opens: the layout its widgets ask for while
    // they are shown is settled before the first paint, not under it, which drew every widget of
    // the window a second time in the same turn. What is queued after the first paint is taken
    // (the listing's rows draw only their table).
    void openingPaintsTheWindowOnce()
    {
        QFETCH(bool, timer);
        QFETCH(int, kind);
        NxSsTask task;
        task.kind = kind;
        std::unique_ptr<QDialog> d;
        std::unique_ptr<WholePaints> paints;
        // From the event loop, as a page's button opens it.
        QTimer::singleShot(0, [&] {
            d = openEditor(timer, &task);
            paints.reset(new WholePaints(d.get()));
            d->show();
        });
        QTRY_VERIFY(paints && paints->count > 0);
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(paints->count, 1);
        QTRY_COMPARE(columnTexts(table(d.get(), "fFileTableWidget")), QStringList{"bad"} + rootNames());
        QCOMPARE(paints->count, 1);
    }

    void listingPendingLeavesTheEditorUsable_data()
    {
        QTest::addColumn<bool>("timer");        // the task editor, else the sound-source editor
        QTest::addColumn<QString>("fault");     // "silent", "trickle" or "late"
        QTest::newRow("task editor, service accepts and never answers") << true << "silent";
        QTest::newRow("task editor, a byte every 50 ms") << true << "trickle";
        QTest::newRow("task editor, whole answer 600 ms late") << true << "late";
        QTest::newRow("sound-source editor, service accepts and never answers") << false << "silent";
        QTest::newRow("sound-source editor, a byte every 50 ms") << false << "trickle";
    }

    // The editor opens while the service still holds its listing: the media table is empty, the
    // name takes typing, and Cancel closes the editor. The listing that ends afterwards (failed
    // by the 3 s limit, or answered late) finds no editor: no box, no crash, and the next
    // editor's listing, drawn after it, proves it has come and gone.
    void listingPendingLeavesTheEditorUsable()
    {
        QFETCH(bool, timer);
        QFETCH(QString, fault);
        ModalScript modal;
        TcpSocketClient* client = TcpSocketClient::instance();
        QTRY_COMPARE(client->runningListings(), 0);
        NxFtpTimeLimits limits;
        limits.answer = 1500;
        limits.answerWait = 3000;
        client->setTimeLimits(limits);
        files.clearRequests();
        if (fault == "late")
            files.setReplyDelayMs(600);
        else
            files.setTrickleReplies(50, fault == "silent" ? 0 : -1);
        NxSsTask task;
        {
            std::unique_ptr<QDialog> d = openEditor(timer, &task);
            d->show();
            QCOMPARE(modal.count(), 0);
            QTableWidget* media = table(d.get(), "fFileTableWidget");
            QCOMPARE(media->rowCount(), 0);
            QTRY_COMPARE(listedDirs(files), QStringList{kRoot});
            QLineEdit* name = child<QLineEdit>(d.get(), "fNameEdit");
            name->clear();
            QTest::keyClicks(name, "Typed");
            QCOMPARE(name->text(), QString("Typed"));
            // A late answer may come at any time now; a silent or trickling service holds the
            // listing until the limit.
            if (fault != "late")
                QCOMPARE(client->runningListings(), 1);
            click(d.get(), "fCancelBtn");
            QCOMPARE(d->result(), int(QDialog::Rejected));
            QVERIFY(!d->isVisible());
            if (fault != "late")
                QCOMPARE(client->runningListings(), 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(client->runningListings(), 0, 10000);
        nxAimFileWorker(client, files.port());
        files.clearFaults();
        NxSsTask next;
        std::unique_ptr<QDialog> d = openEditor(timer, &next);
        QTRY_COMPARE(columnTexts(table(d.get(), "fFileTableWidget")), QStringList{"bad"} + rootNames());
        QCOMPARE(modal.count(), 0);
    }

    void listingFailureShowsTheError_data()
    {
        QTest::addColumn<bool>("timer");
        QTest::addColumn<bool>("silent");       // no answer within the limit, else closed at once
        QTest::newRow("task editor, no answer within the limit") << true << true;
        QTest::newRow("task editor, closed without answer") << true << false;
        QTest::newRow("sound-source editor, no answer within the limit") << false << true;
    }

    // A listing that fails, or takes longer than the limit (1.5 s here), shows the listing error
    // over the open editor, which stays open with what was typed; a listing after it fills the
    // table.
    void listingFailureShowsTheError()
    {
        QFETCH(bool, timer);
        QFETCH(bool, silent);
        ModalScript modal;
        QTRY_COMPARE(TcpSocketClient::instance()->runningListings(), 0);
        if (silent)
            files.setTrickleReplies(50, 0);
        else
            files.setRefusedCommands({"GetFileList"});
        NxSsTask task;
        std::unique_ptr<QDialog> d = openEditor(timer, &task);
        QDialog* editor = d.get();
        bool editorOpen = false;
        modal.onBox = [&](BaseMessageDialog*) { editorOpen = editor->isVisible(); };
        d->show();
        TaskScreen::setText(d.get(), "fNameEdit", "Kept");
        QTRY_COMPARE(modal.texts(), QStringList{"获取目录媒体：\n    Mp3Root\n    失败。网络错误。请重试。"});
        QCOMPARE(modal.boxes[0].title, QString("错误"));
        // A service that closes at once may be heard while the editor is still being built.
        if (silent)
            QVERIFY2(editorOpen, "the box came before the editor was open");
        QVERIFY(d->isVisible());
        QCOMPARE(child<QLineEdit>(d.get(), "fNameEdit")->text(), QString("Kept"));
        QTableWidget* media = table(d.get(), "fFileTableWidget");
        QCOMPARE(media->rowCount(), 0);
        files.clearFaults();
        mediaBrowserOf(d.get())->slot_updateCurrentPathList();
        QTRY_COMPARE(columnTexts(media), QStringList{"bad"} + rootNames());
        QCOMPARE(modal.count(), 1);
    }

    void weekdayMask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("Monday") << 1;
        QTest::newRow("Sunday") << 64;
        QTest::newRow("Wednesday and Friday") << 20;
        QTest::newRow("every day") << 127;
        QTest::newRow("none") << 0;
    }

    // Bit 0 is Monday to bit 6 Sunday, both when the editor shows a task and when it stores one.
    void weekdayMask()
    {
        QFETCH(int, mask);
        const char* const boxes[] = {"fMondayCb", "fTuesdayCb", "fWednesdayCb", "fThursdayCb",
                                     "fFridayCb", "fSaturdayCb", "fSundayCb"};
        ModalScript modal;
        NxSsTask task = timerTask(78, 3);
        task.week = mask;
        NxTimerTaskEditDialog d(&task);
        for (int bit = 0; bit < 7; ++bit)
            QCOMPARE(child<QCheckBox>(&d, boxes[bit])->isChecked(), bool(mask & (1 << bit)));
        QCOMPARE(d.weekMask(), mask);
        click(&d, "fOkBtn");
        QCOMPARE(task.week, mask);
        // Each box on its own gives its bit.
        for (int bit = 0; bit < 7; ++bit) {
            for (int b = 0; b < 7; ++b)
                child<QCheckBox>(&d, boxes[b])->setChecked(b == bit);
            QCOMPARE(d.weekMask(), 1 << bit);
        }
        QCOMPARE(modal.count(), 0);
    }

    // A new timer task accepted with its defaults after one time, one terminal and one file.
    void newTimerTaskDefaults()
    {
        ModalScript modal;
        acceptExecTimes(modal);
        NxSsTask task;
        task.kind = 3;
        NxTimerTaskEditDialog d(&task);
        d.show();
        QCOMPARE(child<QLineEdit>(&d, "fNameEdit")->text(), QString("新建任务"));
        QCOMPARE(child<QLabel>(&d, "titleNameLabel")->text(), QString("新建任务"));
        QCOMPARE(child<QLabel>(&d, "fSizeLabel")->text(), QString("200/200"));
        QVERIFY(!child<QDateEdit>(&d, "fStopDateEdit")->isEnabled());
        child<QCheckBox>(&d, "fStopDateCb")->setChecked(true);
        QVERIFY(child<QDateEdit>(&d, "fStopDateEdit")->isEnabled());
        child<QCheckBox>(&d, "fStopDateCb")->setChecked(false);
        click(&d, "fTimeAddBtn");
        clickItem(table(&d, "fTerminalTable"), 0);
        QTableWidget* media = table(&d, "fFileTableWidget");
        QTRY_VERIFY(rowNamed(media, "bell.mp3") >= 0);
        selectNames(media, {"bell.mp3"});
        doubleClick(media, rowNamed(media, "bell.mp3"));
        click(&d, "fOkBtn");
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(task.volume, 75);
        QCOMPARE(task.playTimes, 1);
        QCOMPARE(task.duration, 0);
        QCOMPARE(task.openAmp, 3);
        QCOMPARE(task.week, 127);
        QCOMPARE(task.startDate, int(QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch()));
        QCOMPARE(task.endDate, 0);
        QCOMPARE(task.execTimes.size(), size_t(1));
        QCOMPARE(QString::fromStdString(task.content), kRoot + "/bell.mp3");
    }

    // A stored end date ticks its box and shows in the enabled field; unticked, the end is 0
    // whatever the field still shows.
    void existingEndDate()
    {
        ModalScript modal;
        NxSsTask task = timerTask(84, 3);
        task.endDate = 1798761600;
        NxTimerTaskEditDialog d(&task);
        QCheckBox* box = child<QCheckBox>(&d, "fStopDateCb");
        QDateEdit* stop = child<QDateEdit>(&d, "fStopDateEdit");
        QVERIFY(box->isChecked());
        QVERIFY(stop->isEnabled());
        QCOMPARE(stop->dateTime(), QDateTime::fromSecsSinceEpoch(task.endDate));
        click(&d, "fOkBtn");
        QCOMPARE(task.endDate, 1798761600);
        QCOMPARE(task.startDate, 1767225600);

        box->setChecked(false);
        QVERIFY(!stop->isEnabled());
        click(&d, "fOkBtn");
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(task.endDate, 0);
    }

    // The record counts dates in 32-bit seconds: a date chosen past what it holds must not wrap
    // into a negative value, which would read back as a task without an end.
    void datesPastTheRecord()
    {
        ModalScript modal;
        NxSsTask task = timerTask(83, 3);
        NxTimerTaskEditDialog d(&task);
        QDateEdit* start = child<QDateEdit>(&d, "fStartDateEdit");
        QDateEdit* stop = child<QDateEdit>(&d, "fStopDateEdit");
        child<QCheckBox>(&d, "fStopDateCb")->setChecked(true);
        start->setDate(QDate(2039, 6, 1));
        stop->setDate(QDate(2040, 1, 1));
        click(&d, "fOkBtn");
        QCOMPARE(modal.texts(), QStringList());
        QVERIFY2(task.startDate > 0, qPrintable(QString::number(task.startDate)));
        QVERIFY2(task.endDate > 0, qPrintable(QString::number(task.endDate)));
        QCOMPARE(QDateTime::fromSecsSinceEpoch(task.startDate).date(), start->date());
        QCOMPARE(QDateTime::fromSecsSinceEpoch(task.endDate).date(), stop->date());
    }

    // A manual task has no schedule: nothing of it is asked for or stored.
    void manualTaskHasNoSchedule()
    {
        ModalScript modal;
        NxSsTask task;
        task.kind = 2;
        NxTimerTaskEditDialog d(&task);
        d.show();
        QVERIFY(!child<QGroupBox>(&d, "fStartTimeGroupBox")->isVisible());
        QVERIFY(!child<QSpinBox>(&d, "fPreOpenAmpSpinBox")->isEnabled());
        QCOMPARE(child<QSpinBox>(&d, "fPreOpenAmpSpinBox")->value(), 0);
        clickItem(table(&d, "fTerminalTable"), 1);
        setType(&d, 3);
        child<QTextEdit>(&d, "fTtsContentTextEdit")->setPlainText("Bitte");
        click(&d, "fOkBtn");
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(task.startDate, 0);
        QCOMPARE(task.endDate, 0);
        QCOMPARE(task.openAmp, 0);
        QCOMPARE(task.executeTime, std::string());
        QCOMPARE(task.broadcastType, 3);
        QCOMPARE(task.content, std::string("Bitte"));
    }

    void captureChoice_data() { playMode_data(); }

    // A capture task opens with its unit checked; a click moves the check and OK stores that
    // unit; a unit no longer listed opens with nothing checked.
    void captureChoice()
    {
        QFETCH(bool, timer);
        ModalScript modal;
        NxSsTask task = timerTask(79, 3);
        task.broadcastType = 2;
        task.content = "3002";
        std::unique_ptr<QDialog> d = openEditor(timer, &task);
        d->show();
        QTableWidget* caps = table(d.get(), "fCapTableWidget");
        QCOMPARE(child<QStackedWidget>(d.get(), "fStackedWidget")->currentIndex(), 1);
        const int chosen = rowWithId(caps, 3002);
        QVERIFY(chosen >= 0);
        QCOMPARE(caps->item(chosen, 0)->checkState(), Qt::Checked);
        QCOMPARE(caps->currentRow(), chosen);
        const int other = rowWithId(caps, 3004);
        clickItem(caps, other);
        QCOMPARE(caps->item(chosen, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(caps->item(other, 0)->checkState(), Qt::Checked);
        click(d.get(), "fOkBtn");
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(task.content, std::string("3004"));

        // 2^32 + 3002 is no unit's id: it chooses none, never unit 3002.
        for (const char* content : {"9999", "4294970298"}) {
            NxSsTask gone = timerTask(80, 3);
            gone.broadcastType = 2;
            gone.content = content;
            std::unique_ptr<QDialog> g = openEditor(timer, &gone);
            for (int row = 0; row < table(g.get(), "fCapTableWidget")->rowCount(); ++row)
                QCOMPARE(table(g.get(), "fCapTableWidget")->item(row, 0)->checkState(), Qt::Unchecked);
            click(g.get(), "fOkBtn");
            QCOMPARE(modal.texts().last(), timer ? QString("请选择采集终端!") : QString("Please select terminal!"));
            QCOMPARE(gone.content, std::string(content));
        }
    }

    void captureChoiceByKeyboard_data() { captureChoice_data(); }

    // Space on another unit moves the check as a click does: one unit stays checked, and that
    // is the one stored.
    void captureChoiceByKeyboard()
    {
        QFETCH(bool, timer);
        ModalScript modal;
        NxSsTask task = timerTask(85, 3);
        task.broadcastType = 2;
        task.content = "3002";
        std::unique_ptr<QDialog> d = openEditor(timer, &task);
        d->show();
        QTableWidget* caps = table(d.get(), "fCapTableWidget");
        const int chosen = rowWithId(caps, 3002);
        const int other = rowWithId(caps, 3001);
        QVERIFY(chosen >= 0 && other >= 0);
        caps->setCurrentCell(other, 0);
        QTest::keyClick(caps, Qt::Key_Space);
        QCOMPARE(caps->item(other, 0)->checkState(), Qt::Checked);
        QCOMPARE(caps->item(chosen, 0)->checkState(), Qt::Unchecked);
        click(d.get(), "fOkBtn");
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(task.content, std::string("3001"));
    }

    // The counter of the text and the 200-character limit, typing in the middle.
    void ttsCounter()
    {
        ModalScript modal;
        NxSsTask task;
        task.id = 9;
        task.broadcastType = 3;
        task.content = QString(50, QChar(0x4E2D)).toStdString();
        NxPlanTaskEditDialog d(&task);
        d.show();
        QTextEdit* edit = child<QTextEdit>(&d, "fTtsContentTextEdit");
        QLabel* counter = child<QLabel>(&d, "fSizeLabel");
        QCOMPARE(counter->text(), QString("150/200"));
        QCOMPARE(edit->toPlainText().size(), 50);

        const QString head(100, 'a'), tail(100, 'b');
        edit->setPlainText(head + tail);
        QCOMPARE(counter->text(), QString("0/200"));
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(100);
        edit->setTextCursor(cursor);
        edit->insertPlainText("xyz");
        QCOMPARE(edit->toPlainText(), head + tail);
        QCOMPARE(edit->textCursor().position(), 100);
        QCOMPARE(counter->text(), QString("0/200"));

        edit->setPlainText(QString(250, 'c'));
        QCOMPARE(edit->toPlainText().size(), 200);
        QCOMPARE(counter->text(), QString("0/200"));
    }

    // Checking a region checks its listed members; unchecking it leaves them checked.
    void regionChecksMembers()
    {
        ModalScript modal;
        NxSsTask task;
        NxTimerTaskEditDialog d(&task);
        QTableWidget* regions = table(&d, "fRegionTable");
        QTableWidget* terms = table(&d, "fTerminalTable");
        for (int row = 0; row < terms->rowCount(); ++row)
            QCOMPARE(terms->item(row, 0)->checkState(), Qt::Unchecked);
        const int region = rowWithId(regions, 1);
        QVERIFY(region >= 0);
        clickItem(regions, region);
        QList<int> checked;
        for (int row = 0; row < terms->rowCount(); ++row)
            if (terms->item(row, 0)->checkState() == Qt::Checked)
                checked << terms->item(row, 0)->data(256).toInt();
        QCOMPARE(checked, (QList<int>{1001, 1002, 1003, 1004, 1005}));
        QCOMPARE(terms->item(rowWithId(terms, 1001), 1)->data(256).toInt(), 1);
        for (int row = 0; row < terms->rowCount(); ++row) {
            const bool member = terms->item(row, 0)->checkState() == Qt::Checked;
            QCOMPARE(terms->item(row, 1)->background().color() == nxSelectedRowColor, member);
        }
        clickItem(regions, region);
        QCOMPARE(terms->item(rowWithId(terms, 1003), 0)->checkState(), Qt::Checked);

        child<QCheckBox>(&d, "fTerminalCb")->setChecked(true);
        for (QTableWidget* t : {terms, regions})
            for (int row = 0; row < t->rowCount(); ++row)
                QCOMPARE(t->item(row, 0)->checkState(), Qt::Checked);
    }

    // "全选" serves both lists; unticking one region afterwards clears the box but leaves every
    // terminal checked, as unticking a region never changes a terminal.
    void regionUntickedAfterSelectAll()
    {
        ModalScript modal;
        NxSsTask task;
        NxTimerTaskEditDialog d(&task);
        QTableWidget* regions = table(&d, "fRegionTable");
        QTableWidget* terms = table(&d, "fTerminalTable");
        QCheckBox* all = child<QCheckBox>(&d, "fTerminalCb");
        QVERIFY(terms->rowCount() > 0 && regions->rowCount() > 0);
        all->setChecked(true);
        clickItem(regions, 0);
        QVERIFY(!all->isChecked());
        QCOMPARE(regions->item(0, 0)->checkState(), Qt::Unchecked);
        for (int row = 0; row < terms->rowCount(); ++row)
            QCOMPARE(terms->item(row, 0)->checkState(), Qt::Checked);
    }

    // A new sound-source task saved through the page: refused first (the editor stays open with
    // what was typed), then stored, pushed back and listed; then edited the same way.
    void soundSourceRoundTrip()
    {
        NxPlanTaskMgrForm page;
        QTableWidget* list = table(&page, "fTaskTableWidget");
        QTRY_COMPARE(list->rowCount(), 4);
        ModalScript modal;
        int runs = 0;
        modal.onDialog<NxPlanTaskEditDialog>([&](NxPlanTaskEditDialog* d) {
            ++runs;
            TaskScreen::setText(d, "fNameEdit", "Round trip");
            setType(d, 3);
            child<QTextEdit>(d, "fTtsContentTextEdit")->setPlainText("Hello hall");
            fx.refuse("SoundSource");
            click(d, "fOkBtn");
            QCOMPARE(modal.texts(), QStringList{"Add Error!"});
            QCOMPARE(d->result(), 0);
            QCOMPARE(child<QLineEdit>(d, "fNameEdit")->text(), QString("Round trip"));
            QCOMPARE(child<QTextEdit>(d, "fTtsContentTextEdit")->toPlainText(), QString("Hello hall"));
            TaskScreen::saveGrab(d, "NxPlanTaskEditDialog-refused");
            fx.clearFaults();
            click(d, "fOkBtn");
        });
        click(&page, "fNewBtn");
        QCOMPARE(runs, 1);
        QTRY_COMPARE(list->rowCount(), 5);
        QCOMPARE(rowNamed(list, "Round trip") >= 0, true);
        const std::string body = fx.lastBody("POST", "SoundSource");
        QVERIFY2(body.find("\"SourceContent\":\"Hello hall\"") != std::string::npos, body.c_str());
        QVERIFY2(body.find("\"SourceType\":\"3\"") != std::string::npos, body.c_str());
        QCOMPARE(fx.sim.received("POST", "SoundSource").size(), size_t(2));

        modal.onDialog<NxPlanTaskEditDialog>([&](NxPlanTaskEditDialog* d) {
            QCOMPARE(child<QLineEdit>(d, "fNameEdit")->text(), QString("Round trip"));
            QCOMPARE(child<QTextEdit>(d, "fTtsContentTextEdit")->toPlainText(), QString("Hello hall"));
            TaskScreen::setText(d, "fNameEdit", "Round trip 2");
            click(d, "fOkBtn");
        });
        list->setCurrentCell(rowNamed(list, "Round trip"), 0);
        click(&page, "fEditBtn");
        QTRY_VERIFY(rowNamed(list, "Round trip 2") >= 0);
        QCOMPARE(list->rowCount(), 5);
        QCOMPARE(modal.texts(), QStringList{"Add Error!"});
        QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
    }

    // A box opens inside the add's wait (as a queued error of the file client would) and the
    // operator reads it for 2.5 s, while the answer comes: the add is done, the editor closes
    // and one task is stored. Had the wait reported no answer, the editor would stay open and a
    // second OK would store the task twice.
    void addAnsweredWhileABoxIsRead()
    {
        NxPlanTaskMgrForm page;
        QTableWidget* list = table(&page, "fTaskTableWidget");
        QTRY_COMPARE(list->rowCount(), 4);
        ModalScript modal;
        TaskScreen::OperatorClock clock;
        std::atomic<bool> armed{false};
        std::atomic<bool> opened{false};
        fx.setOnRequest([&](const SimRequest& r) {
            if (r.packetType() != "SoundSource" || !armed.exchange(false))
                return;
            QMetaObject::invokeMethod(
                qApp, [] { NxModal::message(QStringLiteral("Media listing failed"), 1); }, Qt::QueuedConnection);
            // The answer waits until the box is open, so the box runs inside the add's wait.
            for (int i = 0; i < 5000 && !opened.load(); ++i)
                QThread::msleep(1);
        });
        bool answered = false;
        modal.onBox = [&](BaseMessageDialog* box) {
            if (box->text().trimmed() != QLatin1String("Media listing failed"))
                return;
            opened = true;
            answered = clock.readBox(fx.center, 2500);
        };
        int result = -1;
        modal.onDialog<NxPlanTaskEditDialog>([&](NxPlanTaskEditDialog* d) {
            TaskScreen::setText(d, "fNameEdit", "Held box");
            setType(d, 3);
            child<QTextEdit>(d, "fTtsContentTextEdit")->setPlainText("Hello hall");
            armed = true;
            click(d, "fOkBtn");
            result = d->result();
            if (result != QDialog::Accepted)
                click(d, "fOkBtn"); // what the operator does with an editor still open
        });
        click(&page, "fNewBtn");
        fx.setOnRequest({});
        QCOMPARE(modal.texts(), QStringList{"Media listing failed"});
        QVERIFY2(answered, "the add's answer did not come while the box was open");
        QCOMPARE(result, int(QDialog::Accepted));
        QTRY_VERIFY(rowNamed(list, "Held box") >= 0);
        int stored = 0;
        for (const Json::Value& row : fx.installation->rowsCopy("soundsource"))
            stored += row["name"].asString() == "Held box" ? 1 : 0;
        QCOMPARE(stored, 1);
        QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
    }

    // A task add or change whose answer the server holds past the wait while it makes
    // the change and pushes it at once: the first OK tells that no answer came and the list is
    // read again; the editor stays open, and the next OK finds the change made there and closes
    // without a second send. The late answer adds nothing: the task is listed once.
    void lateTaskChange_data()
    {
        QTest::addColumn<int>("kind"); // of the page: 1 sound-source editor, 2 task editor
        QTest::addColumn<int>("id");   // the task edited; 0 a new one
        QTest::newRow("sound-source add") << 1 << 0;
        QTest::newRow("sound-source change") << 1 << 3;
        QTest::newRow("manual task change") << 2 << 5;
    }

    void lateTaskChange()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        std::unique_ptr<NxBaseTaskMgrForm> page(taskPage(kind));
        QTableWidget* list = table(page.get(), "fTaskTableWidget");
        QTRY_VERIFY(list->rowCount() > 0);
        const int rows = list->rowCount();
        const QString name = QStringLiteral("Late answer");
        ModalScript modal;
        QList<int> results;
        const int late = fx.center->lateCount(); // requests of earlier tests never answered
        const auto release = qScopeGuard([this] {
            fx.sim.holdAnswer("SoundSource", 0, 0);
            fx.sim.releaseHeld();
        });
        const auto answer = [&](NxBaseTaskEditDialog* d) {
            TaskScreen::setText(d, "fNameEdit", name);
            if (id == 0) {
                setType(d, 3);
                child<QTextEdit>(d, "fTtsContentTextEdit")->setPlainText("Hello hall");
            }
            // Held until released below, once the wait has run out and the editor closed.
            fx.sim.holdAnswer("SoundSource", 600000);
            click(d, "fOkBtn");
            results << d->result();
            QTRY_VERIFY(rowNamed(list, name) >= 0);
            click(d, "fOkBtn");
            results << d->result();
        };
        modal.onDialog<NxPlanTaskEditDialog>(answer);
        modal.onDialog<NxTimerTaskEditDialog>(answer);
        if (id != 0)
            list->setCurrentCell(rowWithId(list, id), 0);
        click(page.get(), id == 0 ? "fNewBtn" : "fEditBtn");
        QCOMPARE(modal.texts(), QStringList{unanswered()});
        QCOMPARE(results, (QList<int>{0, int(QDialog::Accepted)}));
        QCOMPARE(fx.sim.received("POST", "SoundSource").size(), size_t(1));
        QCOMPARE(fx.center->lateCount(), late + 1);
        QCOMPARE(fx.sim.heldCount(), 1);
        fx.sim.releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(fx.center->lateCount(), late, 10000);
        flushAnswers();
        QCOMPARE(list->rowCount(), rows + (id == 0 ? 1 : 0));
        int stored = 0;
        for (const Json::Value& row : fx.installation->rowsCopy("soundsource"))
            stored += row["name"].asString() == name.toStdString() ? 1 : 0;
        QCOMPARE(stored, 1);
        QCOMPARE(fx.sim.received("POST", "SoundSource").size(), size_t(1));
        QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
    }

    // An editor open on both consoles: the other console changes a field (its notice reaches
    // this console), this operator changes another, and OK sends the operator's change over the
    // server's record: the other console's value stays. A field both changed is asked for with
    // the server's value; OK replaces it, Cancel sends nothing and keeps the editor open.
    void editOverAnotherConsole_data()
    {
        QTest::addColumn<int>("kind");        // of the page (3: the timer page of scheme 1)
        QTest::addColumn<int>("id");          // the task edited
        QTest::addColumn<QString>("key");     // the row member the other console changes
        QTest::addColumn<QString>("theirs");  // its new value
        QTest::addColumn<QString>("seen");    // how the notice shows in the change body
        QTest::addColumn<int>("volume");      // the operator's volume, -1 untouched
        QTest::addColumn<int>("untick");      // a terminal the operator unticks, 0 none
        QTest::addColumn<int>("answer");      // to the conflict question, -1 none asked
        QTest::addColumn<QStringList>("sent"); // in the body sent; empty: nothing sent
        const QString renamed = QStringLiteral("\"Name\":\"Renamed task\"");
        QTest::newRow("sound-source editor keeps the other's volume")
            << 1 << 3 << "playVol" << "95" << "\"PlayVol\":\"95\"" << -1 << 0 << -1
            << QStringList{renamed, "\"PlayVol\":\"95\""};
        QTest::newRow("sound-source editor keeps the other's terminals")
            << 1 << 3 << "terminalId" << "1001 1013" << "\"TerminalId\":\"1001 1013\"" << 70 << 0 << -1
            << QStringList{renamed, "\"PlayVol\":\"70\"", "\"TerminalId\":\"1001 1013\""};
        QTest::newRow("task editor keeps the other's volume")
            << 2 << 5 << "playVol" << "90" << "\"PlayVol\":\"90\"" << -1 << 0 << -1
            << QStringList{renamed, "\"PlayVol\":\"90\""};
        QTest::newRow("task editor merges terminals by member")
            << 2 << 5 << "terminalId" << "1001 1002 1003 1004 1005 1006 1007"
            << "\"TerminalId\":\"1001 1002 1003 1004 1005 1006 1007\"" << -1 << 1006 << -1
            << QStringList{renamed, "\"TerminalId\":\"1001 1002 1003 1004 1005 1007\""};
        QTest::newRow("timer task keeps the other's weekdays")
            << 3 << 7 << "week" << "3" << "\"Week\":\"3\"" << -1 << 0 << -1
            << QStringList{renamed, "\"Week\":\"3\"", "\"PlayVol\":\"70\""};
        QTest::newRow("both changed the volume: replaced")
            << 1 << 3 << "playVol" << "95" << "\"PlayVol\":\"95\"" << 60 << 0 << 1
            << QStringList{renamed, "\"PlayVol\":\"60\""};
        QTest::newRow("both changed the volume: cancelled")
            << 2 << 5 << "playVol" << "95" << "\"PlayVol\":\"95\"" << 60 << 0 << 0 << QStringList{};
    }

    void editOverAnotherConsole()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(QString, key);
        QFETCH(QString, theirs);
        QFETCH(QString, seen);
        QFETCH(int, volume);
        QFETCH(int, untick);
        QFETCH(int, answer);
        QFETCH(QStringList, sent);
        auto reset = qScopeGuard([&] { QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center)); });
        std::unique_ptr<NxBaseTaskMgrForm> page(taskPage(kind));
        QTableWidget* list = table(page.get(), "fTaskTableWidget");
        QTRY_VERIFY(rowWithId(list, id) >= 0);
        ModalScript modal;
        modal.boxAnswer = answer < 0 ? 1 : answer;
        int result = -1;
        QString typed;
        const auto edit = [&](NxBaseTaskEditDialog* d) {
            QVERIFY(fx.installation->setValue("soundsource", id, key.toStdString(), theirs.toStdString()));
            QTRY_VERIFY2(holds(cachedBody(id), seen), cachedBody(id).c_str());
            TaskScreen::setText(d, "fNameEdit", "Renamed task");
            if (volume >= 0)
                child<QSpinBox>(d, "fVolSpinBox")->setValue(volume);
            if (untick) {
                QTableWidget* terms = table(d, "fTerminalTable");
                QTRY_VERIFY(rowWithId(terms, untick) >= 0);
                clickItem(terms, rowWithId(terms, untick));
                QCOMPARE(terms->item(rowWithId(terms, untick), 0)->checkState(), Qt::Unchecked);
            }
            click(d, "fOkBtn");
            result = d->result();
            typed = child<QLineEdit>(d, "fNameEdit")->text();
            if (result != QDialog::Accepted)
                click(d, "fCancelBtn");
        };
        modal.onDialog<NxPlanTaskEditDialog>(edit);
        modal.onDialog<NxTimerTaskEditDialog>(edit);
        list->setCurrentCell(rowWithId(list, id), 0);
        click(page.get(), "fEditBtn");
        QCOMPARE(modal.texts(),
                 answer < 0 ? QStringList()
                            : QStringList{"Volume was changed on the server meanwhile to \"95\". Replace it with \"60\"?"});
        if (sent.isEmpty()) {
            QCOMPARE(result, 0);
            QCOMPARE(typed, QString("Renamed task"));
            QVERIFY(fx.sim.received("POST", "SoundSource").empty());
            return;
        }
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(fx.sim.received("POST", "SoundSource").size(), size_t(1));
        const std::string body = fx.lastBody("POST", "SoundSource");
        for (const QString& fragment : sent)
            QVERIFY2(holds(body, fragment), body.c_str());
    }

    // A field both changed is asked; while the question is open the other console pushes
    // another change. Answered OK, the record is merged again as it stands: the play count and
    // the content pushed under the question take the newest value, and a volume pushed again
    // is asked again with its new value.
    void pushUnderTheQuestion_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("volumeAgain"); // the volume changed again under the question
        QTest::newRow("sound-source editor, count and content pushed") << 1 << 3 << false;
        QTest::newRow("sound-source editor, volume pushed again") << 1 << 3 << true;
        QTest::newRow("task editor, count and content pushed") << 2 << 5 << false;
        QTest::newRow("task editor, volume pushed again") << 2 << 5 << true;
    }

    void pushUnderTheQuestion()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(bool, volumeAgain);
        auto reset = qScopeGuard([&] { QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center)); });
        std::unique_ptr<NxBaseTaskMgrForm> page(taskPage(kind));
        QTableWidget* list = table(page.get(), "fTaskTableWidget");
        QTRY_VERIFY(rowWithId(list, id) >= 0);
        const std::string content = kind == 1 ? "Gather at the gate." : "/media/Mp3Root/news/morning.mp3";
        ModalScript modal;
        bool pushed = false;
        modal.onBox = [&](BaseMessageDialog*) {
            if (pushed)
                return;
            pushed = true;
            QVERIFY(fx.installation->setValue("soundsource", id, "playTimes", "7"));
            QVERIFY(fx.installation->setValue("soundsource", id, "sourceContent", content));
            if (volumeAgain)
                QVERIFY(fx.installation->setValue("soundsource", id, "playVol", "96"));
            // Each value comes in a notice of its own: the question is answered once all have come.
            const QString pushedContent = QStringLiteral("\"SourceContent\":\"%1\"").arg(QString::fromStdString(content));
            QTRY_VERIFY2(holds(cachedBody(id), "\"PlayTimes\":\"7\"") && holds(cachedBody(id), pushedContent)
                             && (!volumeAgain || holds(cachedBody(id), "\"PlayVol\":\"96\"")),
                         cachedBody(id).c_str());
        };
        int result = -1;
        const auto edit = [&](NxBaseTaskEditDialog* d) {
            QVERIFY(fx.installation->setValue("soundsource", id, "playVol", "95"));
            QTRY_VERIFY2(holds(cachedBody(id), "\"PlayVol\":\"95\""), cachedBody(id).c_str());
            child<QSpinBox>(d, "fVolSpinBox")->setValue(60);
            click(d, "fOkBtn");
            result = d->result();
        };
        modal.onDialog<NxPlanTaskEditDialog>(edit);
        modal.onDialog<NxTimerTaskEditDialog>(edit);
        list->setCurrentCell(rowWithId(list, id), 0);
        click(page.get(), "fEditBtn");
        const QString asked = QStringLiteral("Volume was changed on the server meanwhile to \"%1\". Replace it with \"60\"?");
        QCOMPARE(modal.texts(), volumeAgain ? (QStringList{asked.arg(95), asked.arg(96)}) : QStringList{asked.arg(95)});
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(fx.sim.received("POST", "SoundSource").size(), size_t(1));
        const std::string body = fx.lastBody("POST", "SoundSource");
        for (const QString& fragment : {QStringLiteral("\"PlayVol\":\"60\""), QStringLiteral("\"PlayTimes\":\"7\""),
                                        QStringLiteral("\"SourceContent\":\"%1\"").arg(QString::fromStdString(content))})
            QVERIFY2(holds(body, fragment), body.c_str());
    }

    // A server that stores a task's name without its trailing blank: the add of "Trimmed bell "
    // whose answer is held past the wait made "Trimmed bell". That task is the operator's: an
    // OK before the late answer, or after its late success, sends no second add and says nothing
    // untrue; the server holds one task.
    void addOnAServerThatTrimsTheName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("afterTheAnswer"); // the next OK after the late success came
        QTest::newRow("sound-source editor, OK before the answer") << 1 << false;
        QTest::newRow("sound-source editor, OK after the late success") << 1 << true;
        QTest::newRow("task editor, OK before the answer") << 2 << false;
        QTest::newRow("task editor, OK after the late success") << 2 << true;
    }

    void addOnAServerThatTrimsTheName()
    {
        QFETCH(int, kind);
        QFETCH(bool, afterTheAnswer);
        simStoreTaskNamesTrimmed(true);
        auto reset = qScopeGuard([&] {
            simStoreTaskNamesTrimmed(false);
            fx.sim.holdAnswer("SoundSource", 0, 0);
            fx.sim.releaseHeld();
            QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
        });
        std::unique_ptr<NxBaseTaskMgrForm> page(taskPage(kind));
        QTableWidget* list = table(page.get(), "fTaskTableWidget");
        QTRY_VERIFY(list->rowCount() > 0);
        ModalScript modal;
        QList<int> results;
        const int late = fx.center->lateCount();
        const auto add = [&](NxBaseTaskEditDialog* d) {
            TaskScreen::setText(d, "fNameEdit", "Trimmed bell ");
            setType(d, 3);
            child<QTextEdit>(d, "fTtsContentTextEdit")->setPlainText("Ring the bell");
            if (QTableWidget* terms = d->findChild<QTableWidget*>("fTerminalTable")) {
                QTRY_VERIFY(rowWithId(terms, 1001) >= 0);
                clickItem(terms, rowWithId(terms, 1001));
            }
            fx.sim.holdAnswer("SoundSource", 60000);
            click(d, "fOkBtn");
            results << d->result();
            QTRY_VERIFY(rowNamed(list, "Trimmed bell") >= 0);
            if (afterTheAnswer) {
                QCOMPARE(fx.center->lateCount(), late + 1);
                fx.sim.releaseHeld();
                QTRY_COMPARE(fx.center->lateCount(), late);
                flushAnswers();
            }
            click(d, "fOkBtn");
            results << d->result();
        };
        modal.onDialog<NxPlanTaskEditDialog>(add);
        modal.onDialog<NxTimerTaskEditDialog>(add);
        click(page.get(), "fNewBtn");
        QCOMPARE(results, (QList<int>{0, int(QDialog::Accepted)}));
        QCOMPARE(modal.texts(), QStringList{unanswered()});
        QCOMPARE(fx.sim.received("POST", "SoundSource").size(), size_t(1));
        fx.sim.releaseHeld();
        QTRY_COMPARE(fx.center->lateCount(), late);
        flushAnswers();
        QCOMPARE(storedNamed(*fx.installation, "Trimmed bell").size(), 1);
        QCOMPARE(modal.texts(), QStringList{unanswered()});
    }

    // The timer editor's weekdays are the operator's field: unticking Monday while another
    // console changes the volume sends the operator's weekdays and the other's volume.
    void weekdaysOverAnotherConsole()
    {
        auto reset = qScopeGuard([&] { QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center)); });
        NxTimerTaskMgrForm page(3);
        QTableWidget* list = table(&page, "fTaskTableWidget");
        QTRY_VERIFY(rowWithId(list, 7) >= 0);
        ModalScript modal;
        int result = -1;
        modal.onDialog<NxTimerTaskEditDialog>([&](NxTimerTaskEditDialog* d) {
            QCOMPARE(d->weekMask(), 31);
            QVERIFY(fx.installation->setValue("soundsource", 7, "playVol", "95"));
            QTRY_VERIFY2(holds(cachedBody(7), "\"PlayVol\":\"95\""), cachedBody(7).c_str());
            child<QCheckBox>(d, "fMondayCb")->setChecked(false);
            click(d, "fOkBtn");
            result = d->result();
        });
        list->setCurrentCell(rowWithId(list, 7), 0);
        click(&page, "fEditBtn");
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(result, int(QDialog::Accepted));
        const std::string body = fx.lastBody("POST", "SoundSource");
        for (const char* fragment : {"\"Week\":\"30\"", "\"PlayVol\":\"95\"", "\"Id\":\"7\""})
            QVERIFY2(holds(body, fragment), body.c_str());
    }

    // The server refuses a task add, its refusal held past the wait, while another console
    // adds a task of the same name and kind. That task is not the operator's: the late refusal
    // is told by name and the next OK sends the add again; an OK before the refusal came finds
    // no task holding what was typed and asks whether to add again, told that a task of the name
    // stands; OK sends it. The server ends with both tasks.
    void lateAddRefusedBesideAnotherConsolesAdd_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("waitForAnswer"); // the next OK after the late refusal came
        QTest::addColumn<bool>("same");          // the other console's task holds what was typed
        QTest::newRow("sound-source editor, refusal told") << 1 << true << false;
        QTest::newRow("sound-source editor, OK before the refusal") << 1 << false << false;
        QTest::newRow("sound-source editor, same fields: the refusal decides") << 1 << true << true;
        QTest::newRow("task editor, refusal told") << 2 << true << false;
        QTest::newRow("task editor, OK before the refusal") << 2 << false << false;
        QTest::newRow("task editor, same fields: the refusal decides") << 2 << true << true;
    }

    void lateAddRefusedBesideAnotherConsolesAdd()
    {
        QFETCH(int, kind);
        QFETCH(bool, waitForAnswer);
        QFETCH(bool, same);
        auto reset = qScopeGuard([&] {
            fx.sim.holdAnswer("SoundSource", 0, 0);
            fx.sim.releaseHeld();
            QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
        });
        std::unique_ptr<NxBaseTaskMgrForm> page(taskPage(kind));
        QTableWidget* list = table(page.get(), "fTaskTableWidget");
        QTRY_VERIFY(list->rowCount() > 0);
        const int late = fx.center->lateCount(); // requests of earlier tests never answered
        ModalScript modal;
        const QString refused = QStringLiteral("The server refused to add \"Morning bell\" after all. OK sends it again.");
        QList<int> results;
        const auto add = [&](NxBaseTaskEditDialog* d) {
            TaskScreen::setText(d, "fNameEdit", "Morning bell");
            setType(d, 3);
            child<QTextEdit>(d, "fTtsContentTextEdit")->setPlainText("Ring the bell");
            if (QTableWidget* terms = d->findChild<QTableWidget*>("fTerminalTable")) {
                QTRY_VERIFY(rowWithId(terms, 1001) >= 0);
                clickItem(terms, rowWithId(terms, 1001));
            }
            fx.refuse("SoundSource");
            // Held until released: before the next OK, or once it is done.
            fx.sim.holdAnswer("SoundSource", 600000);
            click(d, "fOkBtn");
            results << d->result();
            fx.clearFaults();
            Json::Value theirs(Json::objectValue);
            if (same) {
                // Every field as this operator typed it, as the server would store that add.
                Json::Value typed;
                QVERIFY(NxJson::parse(fx.lastBody("POST", "SoundSource"), typed));
                for (const auto& key : taskRowKeys())
                    theirs[key.second] = typed[key.first];
            } else {
                theirs = otherConsolesBell(kind);
            }
            theirs["sourceId"] = "77";
            theirs["status"] = "2";
            QVERIFY(fx.installation->addRow("soundsource", theirs));
            NxSsTask held;
            QTRY_VERIFY(NxSsTaskDataMgr::instance()->findTask(77, held));
            QCOMPARE(fx.sim.heldCount(), 1);
            if (waitForAnswer) {
                fx.sim.releaseHeld();
                QTRY_VERIFY_WITH_TIMEOUT(modal.texts().contains(refused), 10000);
            }
            click(d, "fOkBtn");
            results << d->result();
        };
        modal.onDialog<NxPlanTaskEditDialog>(add);
        modal.onDialog<NxTimerTaskEditDialog>(add);
        click(page.get(), "fNewBtn");
        QCOMPARE(results, (QList<int>{0, int(QDialog::Accepted)}));
        // Before the refusal came, the second add goes out only on the operator's word, told that
        // the task of the name holds other values than were sent.
        const QString again = QStringLiteral("No answer has come yet to the add of \"Morning bell\". The server holds "
                                             "a record of that name with other values than were sent. Add it again?");
        const QStringList told = waitForAnswer ? (QStringList{unanswered(), refused}) : (QStringList{unanswered(), again});
        QCOMPARE(modal.texts(), told);
        // The refusal that comes after the next OK made the task tells nothing.
        fx.sim.releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(fx.center->lateCount(), late, 10000);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(modal.texts(), told);
        QCOMPARE(fx.sim.received("POST", "SoundSource").size(), size_t(2));
        QTRY_COMPARE(storedNamed(*fx.installation, "Morning bell").size(), 2);
        QStringList contents;
        for (const Json::Value& row : storedNamed(*fx.installation, "Morning bell"))
            contents << QString::fromStdString(row["sourceContent"].asString());
        QCOMPARE(contents, (QStringList{same ? "Ring the bell" : "/media/Mp3Root/bell.mp3", "Ring the bell"}));
    }

    // A task add whose answer the server holds past the wait while it makes the task; another
    // console adds a task of the same name holding other fields. The late success says the add
    // was made, and the task it made is the operator's: the next OK sends only what was typed
    // since, as a change of that task over what the server holds (another console's change of
    // its play count kept, also when it changed the task before the late answer came), and
    // nothing when nothing was typed since. When another console deleted the task meanwhile, OK
    // tells so and adds nothing.
    void lateAddMadeThenEditedFurther_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("since"); // "volume" typed since, "nothing", or "deleted" task
        for (int kind : {1, 2}) {
            const QByteArray editor = kind == 1 ? "sound-source editor" : "task editor";
            QTest::newRow(editor + ", volume typed since") << kind << "volume";
            QTest::newRow(editor + ", nothing typed since") << kind << "nothing";
            QTest::newRow(editor + ", its task deleted since") << kind << "deleted";
            QTest::newRow(editor + ", its task changed before the late answer") << kind << "early";
        }
    }

    void lateAddMadeThenEditedFurther()
    {
        QFETCH(int, kind);
        QFETCH(QString, since);
        auto reset = qScopeGuard([&] {
            fx.sim.holdAnswer("SoundSource", 0, 0);
            fx.sim.releaseHeld();
            QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
        });
        std::unique_ptr<NxBaseTaskMgrForm> page(taskPage(kind));
        QTableWidget* list = table(page.get(), "fTaskTableWidget");
        QTRY_VERIFY(list->rowCount() > 0);
        ModalScript modal;
        QList<int> results;
        int made = 0;
        const int late = fx.center->lateCount(); // requests of earlier tests never answered
        const auto add = [&](NxBaseTaskEditDialog* d) {
            TaskScreen::setText(d, "fNameEdit", "Morning bell");
            setType(d, 3);
            child<QTextEdit>(d, "fTtsContentTextEdit")->setPlainText("Ring the bell");
            if (QTableWidget* terms = d->findChild<QTableWidget*>("fTerminalTable")) {
                QTRY_VERIFY(rowWithId(terms, 1001) >= 0);
                clickItem(terms, rowWithId(terms, 1001));
            }
            fx.sim.holdAnswer("SoundSource", 600000);
            click(d, "fOkBtn");
            results << d->result();
            for (const Json::Value& row : storedNamed(*fx.installation, "Morning bell"))
                made = std::atoi(row["sourceId"].asCString());
            QVERIFY(made > 0);
            QVERIFY(fx.installation->addRow("soundsource", otherConsolesBell(kind)));
            NxSsTask held;
            QTRY_VERIFY(NxSsTaskDataMgr::instance()->findTask(77, held));
            if (since == "early") {
                // Another console changes the made task before the late answer comes.
                QVERIFY(fx.installation->setValue("soundsource", made, "playTimes", "9"));
                QTRY_VERIFY(NxSsTaskDataMgr::instance()->findTask(made, held) && held.playTimes == 9);
            }
            // The late success.
            QCOMPARE(fx.center->lateCount(), late + 1);
            fx.sim.releaseHeld();
            QTRY_COMPARE(fx.center->lateCount(), late);
            flushAnswers();
            if (since == "deleted") {
                QVERIFY(fx.installation->removeRow("soundsource", made));
                QTRY_VERIFY(!NxSsTaskDataMgr::instance()->findTask(made, held));
            } else if (since != "early") {
                QVERIFY(fx.installation->setValue("soundsource", made, "playTimes", "9"));
                QTRY_VERIFY(NxSsTaskDataMgr::instance()->findTask(made, held) && held.playTimes == 9);
            }
            if (since == "volume" || since == "early")
                child<QSpinBox>(d, "fVolSpinBox")->setValue(35);
            click(d, "fOkBtn");
            results << d->result();
        };
        modal.onDialog<NxPlanTaskEditDialog>(add);
        modal.onDialog<NxTimerTaskEditDialog>(add);
        click(page.get(), "fNewBtn");
        // A task deleted meanwhile closes the editor as a cancel does: nothing was saved.
        QCOMPARE(results, (QList<int>{0, since == "deleted" ? int(QDialog::Rejected) : int(QDialog::Accepted)}));
        QCOMPARE(modal.texts(), since == "deleted" ? (QStringList{unanswered(), deletedMeanwhile()})
                                                   : QStringList{unanswered()});
        const std::vector<SimRequest> posts = fx.sim.received("POST", "SoundSource");
        const bool typed = since == "volume" || since == "early";
        QCOMPARE(posts.size(), size_t(typed ? 2 : 1));
        QStringList stored;
        for (const Json::Value& row : storedNamed(*fx.installation, "Morning bell"))
            stored << QString::fromStdString(row["sourceId"].asString() + " " + row["playVol"].asString() + " "
                                             + row["playTimes"].asString());
        const QString mine = QStringLiteral("%1 %2 9").arg(made).arg(typed ? 35 : 75);
        QCOMPARE(stored, since == "deleted" ? QStringList{"77 50 1"} : (QStringList{mine, "77 50 1"}));
        if (!typed)
            return;
        const std::string body = posts.back().body;
        for (const QString& fragment : {QStringLiteral("\"Action\":\"Mod\""), QStringLiteral("\"Id\":\"%1\"").arg(made),
                                        QStringLiteral("\"PlayVol\":\"35\""), QStringLiteral("\"PlayTimes\":\"9\"")})
            QVERIFY2(holds(body, fragment), body.c_str());
    }

    // A task add or change refused by the server, the refusal held past the wait; the operator
    // cancels the editor after the no-answer box. The refusal, when it comes, is told once by the
    // page, naming the task.
    void lateRefusalAfterTheEditorClosed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id"); // 0: an add
        QTest::addColumn<QString>("told");
        const QString added = QStringLiteral("The late answer has come: the server refused to add the task \"Morning bell\".");
        const QString changed =
            QStringLiteral("The late answer has come: the server refused the change of the task \"Morning bell\".");
        QTest::newRow("sound-source add") << 1 << 0 << added;
        QTest::newRow("sound-source change") << 1 << 3 << changed;
        QTest::newRow("task add") << 2 << 0 << added;
        QTest::newRow("task change") << 2 << 5 << changed;
    }

    void lateRefusalAfterTheEditorClosed()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(QString, told);
        auto reset = qScopeGuard([&] {
            fx.sim.holdAnswer("SoundSource", 0, 0);
            fx.sim.releaseHeld();
            QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
        });
        std::unique_ptr<NxBaseTaskMgrForm> page(taskPage(kind));
        QTableWidget* list = table(page.get(), "fTaskTableWidget");
        QTRY_VERIFY(id == 0 ? list->rowCount() > 0 : rowWithId(list, id) >= 0);
        ModalScript modal;
        int result = -1;
        const auto edit = [&](NxBaseTaskEditDialog* d) {
            TaskScreen::setText(d, "fNameEdit", "Morning bell");
            if (id == 0) {
                setType(d, 3);
                child<QTextEdit>(d, "fTtsContentTextEdit")->setPlainText("Ring the bell");
                if (QTableWidget* terms = d->findChild<QTableWidget*>("fTerminalTable")) {
                    QTRY_VERIFY(rowWithId(terms, 1001) >= 0);
                    clickItem(terms, rowWithId(terms, 1001));
                }
            }
            fx.refuse("SoundSource");
            fx.sim.holdAnswer("SoundSource", 600000);
            click(d, "fOkBtn");
            result = d->result();
            fx.clearFaults();
            click(d, "fCancelBtn");
        };
        modal.onDialog<NxPlanTaskEditDialog>(edit);
        modal.onDialog<NxTimerTaskEditDialog>(edit);
        if (id != 0)
            list->setCurrentCell(rowWithId(list, id), 0);
        click(page.get(), id == 0 ? "fNewBtn" : "fEditBtn");
        QCOMPARE(result, 0);
        QCOMPARE(modal.texts(), QStringList{unanswered()});
        fx.sim.releaseHeld();
        QTRY_VERIFY2(modal.texts().size() > 1, qPrintable(modal.texts().join('|')));
        flushAnswers();
        QCOMPARE(modal.texts(), (QStringList{unanswered(), told}));
        QVERIFY(storedNamed(*fx.installation, "Morning bell").isEmpty());
    }

    // The server takes neither the change nor answers it. The next OK must not take the change
    // as made because the task is held, nor an add as made because a task of the typed name was
    // listed before: it sends again, an add once the operator confirms it.
    void unansweredChangeNotMade_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id"); // 0: an add named as a listed task
        QTest::addColumn<QString>("name");
        QTest::newRow("sound-source change") << 1 << 3 << "Not taken";
        QTest::newRow("sound-source add of a listed name") << 1 << 0 << "Announcement";
        QTest::newRow("task change") << 2 << 5 << "Not taken";
        QTest::newRow("task add of a listed name") << 2 << 0 << "Fire evacuation";
    }

    void unansweredChangeNotMade()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(QString, name);
        std::unique_ptr<NxBaseTaskMgrForm> page(taskPage(kind));
        QTableWidget* list = table(page.get(), "fTaskTableWidget");
        QTRY_VERIFY(rowNamed(list, name) >= 0 || rowWithId(list, id) >= 0);
        ModalScript modal;
        QList<int> results;
        const auto answer = [&](NxBaseTaskEditDialog* d) {
            TaskScreen::setText(d, "fNameEdit", name);
            if (id == 0) {
                setType(d, 3);
                child<QTextEdit>(d, "fTtsContentTextEdit")->setPlainText("Not the listed task");
                if (QTableWidget* terms = d->findChild<QTableWidget*>("fTerminalTable")) {
                    QTRY_VERIFY(rowWithId(terms, 1001) >= 0);
                    clickItem(terms, rowWithId(terms, 1001));
                }
            }
            fx.mute("SoundSource");
            click(d, "fOkBtn");
            results << d->result();
            click(d, "fOkBtn");
            results << d->result();
            fx.clearFaults();
            click(d, "fCancelBtn");
        };
        modal.onDialog<NxPlanTaskEditDialog>(answer);
        modal.onDialog<NxTimerTaskEditDialog>(answer);
        if (id != 0)
            list->setCurrentCell(rowWithId(list, id), 0);
        click(page.get(), id == 0 ? "fNewBtn" : "fEditBtn");
        QCOMPARE(results, (QList<int>{0, 0}));
        // A second add goes out on the operator's word, told that a task of the name stands with
        // other values.
        const QString again = QStringLiteral("No answer has come yet to the add of \"%1\". The server holds a record "
                                             "of that name with other values than were sent. Add it again?")
                                  .arg(name);
        QCOMPARE(modal.texts(), id == 0 ? (QStringList{unanswered(), again, unanswered()})
                                        : (QStringList{unanswered(), unanswered()}));
        QCOMPARE(fx.sim.received("POST", "SoundSource").size(), size_t(2));
        QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
    }

    // A task that holds every field an add sends stood before the add was sent (an earlier add
    // of the same task). The server neither makes nor answers the new add: the standing task is
    // not the one it made. The next OK asks before adding again, told that the task of the name
    // holding the values sent stood before the send; on the operator's word it adds again.
    void addLikeAStandingTask_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("sound-source editor") << 1;
        QTest::newRow("task editor") << 2;
    }

    void addLikeAStandingTask()
    {
        QFETCH(int, kind);
        auto reset = qScopeGuard([&] {
            fx.clearFaults();
            QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
        });
        std::unique_ptr<NxBaseTaskMgrForm> page(taskPage(kind));
        QTableWidget* list = table(page.get(), "fTaskTableWidget");
        QTRY_VERIFY(list->rowCount() > 0);
        ModalScript modal;
        int opened = 0;
        QList<int> results;
        const auto add = [&](NxBaseTaskEditDialog* d) {
            ++opened;
            TaskScreen::setText(d, "fNameEdit", "Morning bell");
            setType(d, 3);
            child<QTextEdit>(d, "fTtsContentTextEdit")->setPlainText("Ring the bell");
            if (QTableWidget* terms = d->findChild<QTableWidget*>("fTerminalTable")) {
                QTRY_VERIFY(rowWithId(terms, 1001) >= 0);
                clickItem(terms, rowWithId(terms, 1001));
            }
            if (opened == 2)
                fx.mute("SoundSource");
            click(d, "fOkBtn");
            results << d->result();
            if (opened == 1)
                return;
            fx.clearFaults();
            click(d, "fOkBtn");
            results << d->result();
        };
        modal.onDialog<NxPlanTaskEditDialog>(add);
        modal.onDialog<NxTimerTaskEditDialog>(add);
        click(page.get(), "fNewBtn");
        QTRY_COMPARE(storedNamed(*fx.installation, "Morning bell").size(), 1);
        QTRY_VERIFY(rowNamed(list, "Morning bell") >= 0);
        click(page.get(), "fNewBtn");
        QCOMPARE(results, (QList<int>{int(QDialog::Accepted), 0, int(QDialog::Accepted)}));
        const QString again = QStringLiteral("No answer has come yet to the add of \"Morning bell\". The server holds a "
                                             "record of that name with the values sent, which stood before this add was "
                                             "sent. Add it again?");
        QCOMPARE(modal.texts(), (QStringList{unanswered(), again}));
        QCOMPARE(fx.sim.received("POST", "SoundSource").size(), size_t(3));
        QTRY_COMPARE(storedNamed(*fx.installation, "Morning bell").size(), 2);
    }

    // 预案管理's editor has no terminal table: a terminal of the task that another console
    // deletes while the editor is open is named at OK and left out of the task's terminals,
    // the terminal text read as the task reader reads it (a doubled blank names no terminal).
    void soundSourceTerminalDeleted_data()
    {
        QTest::addColumn<QString>("text"); // the task's terminal text as the server stores it
        QTest::newRow("single blanks") << "1001 1007 1013";
        QTest::newRow("a doubled blank") << "1001  1007 1013";
    }

    void soundSourceTerminalDeleted()
    {
        QFETCH(QString, text);
        NxPlayTermListMgr* terminals = NxPlayTermListMgr::instance();
        Json::Value removed;
        holdTerminalRow(1007, removed);
        auto restore = qScopeGuard([&] {
            putTerminalBack(removed, 1007);
            QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
        });
        QVERIFY(fx.installation->setValue("soundsource", 3, "terminalId", text.toStdString()));
        NxSsTask stored;
        QTRY_VERIFY(NxSsTaskDataMgr::instance()->findTask(3, stored) && stored.terminalIdText == text.toStdString());
        NxPlanTaskMgrForm page;
        QTableWidget* list = table(&page, "fTaskTableWidget");
        QTRY_VERIFY(rowWithId(list, 3) >= 0);
        ModalScript modal;
        int result = -1;
        modal.onDialog<NxPlanTaskEditDialog>([&](NxPlanTaskEditDialog* d) {
            QVERIFY(fx.installation->removeRow("ipamp", 1007));
            NxTerminal gone;
            QTRY_VERIFY(!terminals->getPlayTerm(1007, gone));
            TaskScreen::setText(d, "fNameEdit", "Announcement 2");
            click(d, "fOkBtn");
            result = d->result();
        });
        list->setCurrentCell(rowWithId(list, 3), 0);
        click(&page, "fEditBtn");
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(modal.texts(), QStringList{"Hall 2 was deleted on the server meanwhile and is left out."});
        const std::string body = fx.lastBody("POST", "SoundSource");
        QVERIFY2(holds(body, "\"TerminalId\":\"1001 1013\""), body.c_str());
    }

    // An editor open on a task another console deletes: the server's DELETE takes the row from
    // the page, and OK tells that the task was deleted, closes the editor and sends nothing, so
    // the task is not brought back.
    void taskDeletedUnderItsEditor_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        QTest::newRow("sound-source editor") << 1 << 3;
        QTest::newRow("task editor") << 2 << 5;
    }

    void taskDeletedUnderItsEditor()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        std::unique_ptr<NxBaseTaskMgrForm> page(taskPage(kind));
        QTableWidget* list = table(page.get(), "fTaskTableWidget");
        QTRY_VERIFY(rowWithId(list, id) >= 0);
        ModalScript modal;
        int result = -1;
        const auto answer = [&](NxBaseTaskEditDialog* d) {
            QVERIFY(fx.installation->removeRow("soundsource", id));
            QTRY_COMPARE(rowWithId(list, id), -1);
            TaskScreen::setText(d, "fNameEdit", "Brought back");
            click(d, "fOkBtn");
            result = d->result();
        };
        modal.onDialog<NxPlanTaskEditDialog>(answer);
        modal.onDialog<NxTimerTaskEditDialog>(answer);
        list->setCurrentCell(rowWithId(list, id), 0);
        click(page.get(), "fEditBtn");
        QCOMPARE(modal.texts(), QStringList{deletedMeanwhile()});
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(fx.sim.received("POST", "SoundSource").empty());
        QVERIFY(fx.installation->rowCopy("soundsource", id).isNull());
        NxSsTask gone;
        QVERIFY(!NxSsTaskDataMgr::instance()->findTask(id, gone));
        QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
    }

    // A play terminal another console deletes while it is ticked in the task editor leaves the
    // list; OK names it and sends the task without it. One the server pushes again at once stands
    // again, ticked: OK sends it and names nothing.
    void terminalDeletedWhileTicked_data()
    {
        QTest::addColumn<bool>("back");
        QTest::newRow("deleted") << false;
        QTest::newRow("deleted and pushed again at once") << true;
    }

    void terminalDeletedWhileTicked()
    {
        QFETCH(bool, back);
        NxPlayTermListMgr* terminals = NxPlayTermListMgr::instance();
        Json::Value removed;
        holdTerminalRow(1002, removed);
        auto restore = qScopeGuard([&] {
            NxTerminal held;
            if (!terminals->getPlayTerm(1002, held))
                putTerminalBack(removed, 1002);
            QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
        });
        NxSsTaskMgrForm page(2);
        QTableWidget* list = table(&page, "fTaskTableWidget");
        QTRY_VERIFY(rowWithId(list, 5) >= 0);
        ModalScript modal;
        int result = -1;
        modal.onDialog<NxTimerTaskEditDialog>([&](NxTimerTaskEditDialog* d) {
            QTableWidget* terms = table(d, "fTerminalTable");
            QTRY_VERIFY(rowWithId(terms, 1002) >= 0);
            const int row = rowWithId(terms, 1002);
            QCOMPARE(terms->item(row, 0)->checkState(), Qt::Checked);
            QSignalSpy deleted(terminals, &NxPlayTermListMgr::playTermDeleted);
            // A terminal pushed with an id the cache does not hold is announced as a list.
            QSignalSpy pushed(terminals, &NxPlayTermListMgr::gotPlayTermList);
            QVERIFY(fx.installation->removeRow("ipamp", 1002));
            if (back) {
                QVERIFY(fx.installation->addRow("ipamp", removed));
                QTRY_VERIFY(deleted.count() == 1 && pushed.count() >= 1);
                // The editor's queued notices, posted before the spies counted, run now.
                QCoreApplication::processEvents();
                QVERIFY(!terms->isRowHidden(row));
            } else {
                QTRY_VERIFY(terms->isRowHidden(row));
            }
            // A change of the operator's, so that OK sends the task.
            TaskScreen::setText(d, "fNameEdit", "Fire drill");
            click(d, "fOkBtn");
            result = d->result();
        });
        list->setCurrentCell(rowWithId(list, 5), 0);
        click(&page, "fEditBtn");
        QCOMPARE(modal.texts(), back ? QStringList()
                                     : QStringList{"Gate 1 was deleted on the server meanwhile and is left out."});
        QCOMPARE(result, int(QDialog::Accepted));
        const std::string body = fx.lastBody("POST", "SoundSource");
        const char* sent = back ? "\"TerminalId\":\"1001 1002 1003 1004 1005 1006\""
                                : "\"TerminalId\":\"1001 1003 1004 1005 1006\"";
        QVERIFY2(body.find(sent) != std::string::npos, body.c_str());
    }

    // A demo file task edited through its page shows the library files it plays; renamed it
    // sends the same content and keeps its row.
    void demoFileTaskEdit()
    {
        NxPlanTaskMgrForm page;
        QTableWidget* list = table(&page, "fTaskTableWidget");
        QTRY_COMPARE(list->rowCount(), 4);
        ModalScript modal;
        modal.onDialog<NxPlanTaskEditDialog>([&](NxPlanTaskEditDialog* d) {
            QCOMPARE(columnTexts(table(d, "fPlayTableWidget")), (QStringList{"morning.mp3", "adagio.mp3"}));
            QCOMPARE(child<QLabel>(d, "titleNameLabel")->text(), QString("Sound Source Task Edit"));
            TaskScreen::setText(d, "fNameEdit", "Morning music 2");
            click(d, "fOkBtn");
        });
        auto reset = qScopeGuard([&] { QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center)); });
        list->setCurrentCell(rowNamed(list, "Morning music"), 0);
        click(&page, "fEditBtn");
        QCOMPARE(modal.texts(), QStringList());
        const std::string body = fx.lastBody("POST", "SoundSource");
        QVERIFY2(body.find("\"SourceContent\":\"/media/Mp3Root/news/morning.mp3@#$%/media/Mp3Root/music/classic/"
                           "adagio.mp3\"") != std::string::npos,
                 body.c_str());
        QVERIFY2(body.find("\"Action\":\"Mod\"") != std::string::npos, body.c_str());
        QCOMPARE(list->rowCount(), 4);
    }

    // The demo installation lets the editors draw a chosen capture unit, an end date and a
    // pre-open time.
    void demoTaskStates()
    {
        ModalScript modal;
        NxSsTask capture, holiday;
        QVERIFY(NxSsTaskDataMgr::instance()->findTask(4, capture));
        QVERIFY(NxSsTaskDataMgr::instance()->findTask(10, holiday));
        NxPlanTaskEditDialog plan(&capture);
        QTableWidget* caps = table(&plan, "fCapTableWidget");
        QVERIFY2(caps->currentRow() >= 0, capture.content.c_str());
        QCOMPARE(caps->item(caps->currentRow(), 0)->checkState(), Qt::Checked);
        NxTimerTaskEditDialog timer(&holiday);
        QVERIFY(child<QCheckBox>(&timer, "fStopDateCb")->isChecked());
        QVERIFY(child<QSpinBox>(&timer, "fPreOpenAmpSpinBox")->value() > 0);
        QCOMPARE(modal.count(), 0);
    }

    // A manual task made in the task editor with a file from the library and one terminal; the
    // first OK is refused and the editor stays open with the choice made.
    void manualTaskRoundTrip()
    {
        NxSsTaskMgrForm page(2);
        QTableWidget* list = table(&page, "fTaskTableWidget");
        QTRY_COMPARE(list->rowCount(), 2);
        ModalScript modal;
        modal.onDialog<NxTimerTaskEditDialog>([&](NxTimerTaskEditDialog* d) {
            TaskScreen::setText(d, "fNameEdit", "Manual trip");
            QTableWidget* terms = table(d, "fTerminalTable");
            clickItem(terms, rowWithId(terms, 1001));
            QTableWidget* media = table(d, "fFileTableWidget");
            QTRY_VERIFY(rowNamed(media, "bell.mp3") >= 0);
            selectNames(media, {"bell.mp3"});
            doubleClick(media, rowNamed(media, "bell.mp3"));
            fx.refuse("SoundSource");
            click(d, "fOkBtn");
            QCOMPARE(modal.texts(), QStringList{"Add Error!"});
            QCOMPARE(d->result(), 0);
            QCOMPARE(columnTexts(table(d, "fPlayTableWidget")), QStringList{"bell.mp3"});
            QCOMPARE(terms->item(rowWithId(terms, 1001), 0)->checkState(), Qt::Checked);
            fx.clearFaults();
            click(d, "fOkBtn");
        });
        click(&page, "fNewBtn");
        QTRY_VERIFY(rowNamed(list, "Manual trip") >= 0);
        QCOMPARE(modal.texts(), QStringList{"Add Error!"});
        const std::string body = fx.lastBody("POST", "SoundSource");
        QVERIFY2(body.find("\"SourceContent\":\"" + kRoot.toStdString() + "/bell.mp3\"") != std::string::npos,
                 body.c_str());
        QVERIFY2(body.find("\"TerminalId\":\"1001\"") != std::string::npos, body.c_str());
        QVERIFY2(body.find("\"SourceCategory\":\"2\"") != std::string::npos, body.c_str());
        QVERIFY(TaskScreen::resetTasks(*fx.installation, fx.center));
    }

    // Renderings of both editors on each content page.
    void grabs()
    {
        ModalScript modal;
        const char* const kinds[] = {"file", "capture", "tts"};
        for (int type = 1; type <= 3; ++type) {
            NxSsTask task = timerTask(81, 3);
            task.broadcastType = type;
            task.content = type == 1 ? "/media/Mp3Root/bell.mp3" : type == 2 ? "3001" : "请在大厅集合。";
            NxPlanTaskEditDialog plan(&task);
            plan.show();
            QTRY_VERIFY(table(&plan, "fFileTableWidget")->rowCount() > 0);
            QVERIFY(TaskScreen::saveGrab(&plan, QString("NxPlanTaskEditDialog-") + kinds[type - 1]));
            NxTimerTaskEditDialog timer(&task);
            timer.show();
            QTRY_VERIFY(table(&timer, "fFileTableWidget")->rowCount() > 0);
            QVERIFY(TaskScreen::saveGrab(&timer, QString("NxTimerTaskEditDialog-") + kinds[type - 1]));
        }
        QVERIFY(QFile::exists(grabDir() + "/grab-NxTimerTaskEditDialog-tts.png"));
        QCOMPARE(modal.count(), 0);
    }
};

QTEST_MAIN(TestTaskEditors)
#include "tst_taskeditors.moc"
