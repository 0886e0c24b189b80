// The system-parameter page logged in to the simulated installation, with backups and restores
// moving over the simulated file service.

#include "common/ModalScript.h"
#include "common/NxFileTestSupport.h"
#include "common/SystemPageSupport.h"
#include "common/UiTestSupport.h"
#include "core/NxProcessSettings.h"
#include "model/services/NxBackupPaths.h"
#include "model/services/NxServerConfigMgr.h"
#include "model/services/TcpSocketClient.h"
#include "sim/SimFileService.h"
#include "sim/SimKinds.h"
#include "ui/app/NxStartup.h"
#include "ui/app/InfoCenterMgr.h"
#include "ui/system/NxSystemSettingForm.h"

#include <QCryptographicHash>
#include <QDate>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Asked before a change goes over a parameter list that could not be read again.
const QString unreadQuestion =
    QStringLiteral("The server's record could not be read again: changes another console made since this console "
                   "last read it would be replaced. Send anyway?");
} // namespace

class TestSystemPage : public QObject, SystemPageFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(startInstallation()); }

    void init() { resetInstallation(); }

    void fillsFieldsAndTitle()
    {
        ModalScript modal;
        auto page = std::make_unique<NxSystemSettingForm>();
        QSignalSpy stored(page.get(), &NxSystemSettingForm::sendTitleString);
        QSignalSpy shown(page.get(), &NxSystemSettingForm::showTitleString);
        // Before the list arrives the page has no name of the server's.
        QCOMPARE(page->systemName(), QString());
        QCOMPARE(child<QLineEdit>(*page, "fTitleLe")->text(), QString("管理中心"));
        QTRY_COMPARE(child<QLineEdit>(*page, "fVadlineEdit")->text(), QString("30"));
        QCOMPARE(child<QLabel>(*page, "fVadlabel")->text(), QString("[已设置]"));
        QCOMPARE(child<QLineEdit>(*page, "fTbRecordIp")->text(), QString("127.0.0.1"));
        QCOMPARE(child<QLineEdit>(*page, "fTbRecordPort")->text(), QString("8906"));
        QCOMPARE(child<QLabel>(*page, "kRecordNoteLabel")->text(), QString("[已设置]"));
        QCOMPARE(child<QLineEdit>(*page, "fTbLogIp")->text(), QString("127.0.0.1"));
        QCOMPARE(page->systemName(), QString("Campus broadcast centre"));
        QCOMPARE(child<QLineEdit>(*page, "fTitleLe")->text(), QString("Campus broadcast centre"));
        QCOMPARE(stored.count(), 1);
        QCOMPARE(stored.at(0).at(0).toString(), QString("Campus broadcast centre"));
        QCOMPARE(shown.count(), 0);
        for (const char* hidden : {"fRecordServerGb", "fTalkLogGb", "fServerBackupGb"})
            QVERIFY2(child<QWidget>(*page, hidden)->isHidden(), hidden);
        // Each group starts unticked, so its button cannot be clicked.
        QVERIFY(!child<QGroupBox>(*page, "fVadgroupBox")->isChecked());
        QVERIFY(!child<QPushButton>(*page, "fVadpushButton")->isEnabled());
        QCOMPARE(modal.count(), 0);
        page->resize(669, 584);
        QVERIFY(nxSaveGrab(page.get(), "NxSystemSettingForm"));
        // The backup group is hidden on the page; its own rendering shows its controls.
        QWidget* backup = child<QWidget>(*page, "fServerBackupGb");
        backup->resize(backup->sizeHint().expandedTo(QSize(320, 110)));
        QVERIFY(nxSaveGrab(backup, "NxSystemSettingForm-backup"));
    }

    // Recordings are fetched from the Record_Server address at the configured record-download
    // port, not at the port the parameter names.
    void recordingEndpointFromParameter()
    {
        ModalScript modal;
        QTemporaryDir recordDir;
        SimFileService recorder;
        QVERIFY(recorder.start(recordDir.path(), 0, QHostAddress(QStringLiteral("127.0.0.2"))));
        const QString remote = "/media/talk_record_file/2026-12-15/rec_0001.mp3";
        QVERIFY(nxWriteFile(recorder.diskPath(remote), "recorded talk"));
        const int configuredPort = g_recordDownPort;
        g_recordDownPort = recorder.port();
        auto restorePort = qScopeGuard([configuredPort] { g_recordDownPort = configuredPort; });
        setParameter("Record_Server", "127.0.0.2:7801");
        auto page = openPage();
        // The page took the port when it opened; the download below must not read it later.
        g_recordDownPort = configuredPort;
        QVERIFY(page);
        QCOMPARE(child<QLineEdit>(*page, "fTbRecordIp")->text(), QString("127.0.0.2"));
        QCOMPARE(child<QLineEdit>(*page, "fTbRecordPort")->text(), QString("7801"));

        QTemporaryDir local;
        files.clearRequests();
        TcpSocketClient::instance()->addDownloadTask(remote, local.path() + "/rec_0001.mp3", 1);
        QTRY_COMPARE(nxReadFile(local.path() + "/rec_0001.mp3"), QByteArray("recorded talk"));
        QCOMPARE(recorder.requests().size(), 1);
        QCOMPARE(files.requests().size(), 0);
        setParameter("Record_Server", "127.0.0.1:8906");
    }

    // In the main window: the server's name becomes the title and config.ini's Setting/Title,
    // written through the line-preserving store; the default name of a list without one is only
    // shown, and the stored title stays.
    void titleStoredOnlyFromServer()
    {
        ModalScript modal;
        InfoCenterMgr::setTimeSource([] { return std::string(); }, [] {});
        auto restore = qScopeGuard([this] {
            InfoCenterMgr::setTimeSource(nullptr, nullptr);
            QFile::remove("config.ini");
            setParameter("System_Name", "Campus broadcast centre");
        });
        QVERIFY(nxWriteFile("config.ini", "; kept comment\n[Setting]\nTitle=Old name\n"));
        {
            InfoCenterMgr window(0);
            QTRY_COMPARE(window.windowTitle(), QString("Campus broadcast centre"));
        }
        QByteArray ini = nxReadFile("config.ini");
        QVERIFY2(ini.startsWith("; kept comment\n[Setting]\n"), ini.constData());
        QCOMPARE(QSettings("config.ini", QSettings::IniFormat).value("Setting/Title").toString(),
                 QString("Campus broadcast centre"));

        setParameter("System_Name", "");
        {
            InfoCenterMgr window(0);
            QTRY_COMPARE(window.windowTitle(), QString("管理中心"));
        }
        QCOMPARE(QSettings("config.ini", QSettings::IniFormat).value("Setting/Title").toString(),
                 QString("Campus broadcast centre"));
    }

    // A list without System_Name shows the default name and stores nothing.
    void listWithoutSystemName()
    {
        ModalScript modal;
        setParameter("System_Name", "");
        auto page = std::make_unique<NxSystemSettingForm>();
        QSignalSpy stored(page.get(), &NxSystemSettingForm::sendTitleString);
        QSignalSpy shown(page.get(), &NxSystemSettingForm::showTitleString);
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), QString("管理中心"));
        QCOMPARE(stored.count(), 0);
        QCOMPARE(page->title(), QString("管理中心"));
        QCOMPARE(page->systemName(), QString());
        setParameter("System_Name", "Campus broadcast centre");
    }

    void silenceTimeOut_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");     // empty: refused
        QTest::newRow("299") << "299" << QString();
        QTest::newRow("300") << "300" << "300";
        QTest::newRow("300s") << "300s" << "300";
        QTest::newRow("blank and digits") << " 450" << "450";
        QTest::newRow("no number") << "abc" << QString();
    }

    void silenceTimeOut()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        const auto restore = qScopeGuard([this] { setParameter("Vad_Ptt_Time_Out", "30"); });
        fixture.sim.clearReceived();
        QGroupBox* box = child<QGroupBox>(*page, "fVadgroupBox");
        QLabel* mark = child<QLabel>(*page, "fVadlabel");
        box->setChecked(true);
        child<QLineEdit>(*page, "fVadlineEdit")->setText(typed);
        child<QPushButton>(*page, "fVadpushButton")->click();
        if (sent.isEmpty()) {
            // Refused: the open group keeps what was typed, and the mark says not set.
            QCOMPARE(modal.texts(), QStringList{"超时时间必须大于或者等于300秒"});
            QVERIFY(box->isChecked());
            QCOMPARE(child<QLineEdit>(*page, "fVadlineEdit")->text(), typed);
            QCOMPARE(mark->text(), QString("[未设置]"));
            QCOMPARE(posts("SystemParameter"), 0);
            return;
        }
        QVERIFY(!box->isChecked());
        QCOMPARE(modal.count(), 0);
        QCOMPARE(body("SystemParameter"),
                 "{\"Action\":\"Mod\",\"Name\":\"Vad_Ptt_Time_Out\",\"Value\":\"" + sent.toStdString() + "\"}\n");
    }

    void untickedSilenceTimeOutShowsTheHeldValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("serverRefuses");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("held");      // the server's Vad_Ptt_Time_Out; empty: it holds none
        QTest::newRow("server refuses") << "450" << true << "Setting Error!" << "30";
        QTest::newRow("page refuses") << "299" << false << QString::fromUtf8("超时时间必须大于或者等于300秒") << "30";
        QTest::newRow("server holds none, server refuses") << "450" << true << "Setting Error!" << "";
        QTest::newRow("server holds none, page refuses")
            << "299" << false << QString::fromUtf8("超时时间必须大于或者等于300秒") << "";
    }

    // After a refused silence time-out, unticking its group gives back the value the server
    // holds with its mark (none: an empty field, not set); ticking again and sending still works.
    void untickedSilenceTimeOutShowsTheHeldValue()
    {
        QFETCH(QString, typed);
        QFETCH(bool, serverRefuses);
        QFETCH(QString, message);
        QFETCH(QString, held);
        ModalScript modal;
        const auto restore = qScopeGuard([this] { putBackParameters(); });
        setParameter("Vad_Ptt_Time_Out", held.toStdString());
        auto page = std::make_unique<NxSystemSettingForm>();
        // The server's list is shown once its name is.
        QTRY_COMPARE(child<QLineEdit>(*page, "fTitleLe")->text(), QString("Campus broadcast centre"));
        QGroupBox* box = child<QGroupBox>(*page, "fVadgroupBox");
        QLineEdit* field = child<QLineEdit>(*page, "fVadlineEdit");
        QLabel* mark = child<QLabel>(*page, "fVadlabel");
        if (serverRefuses)
            fixture.refuse("SystemParameter");
        box->setChecked(true);
        field->setText(typed);
        child<QPushButton>(*page, "fVadpushButton")->click();
        // The refused read again is asked about first; the page's own refusal reads nothing.
        QCOMPARE(modal.texts(), serverRefuses ? (QStringList{unreadQuestion, message}) : QStringList{message});
        QCOMPARE(field->text(), typed);
        QCOMPARE(mark->text(), QString("[未设置]"));

        box->setChecked(false);
        QCOMPARE(field->text(), held);
        QCOMPARE(mark->text(), held.isEmpty() ? QString("[未设置]") : QString("[已设置]"));

        fixture.clearFaults();
        box->setChecked(true);
        field->setText("600s");
        child<QPushButton>(*page, "fVadpushButton")->click();
        QVERIFY(!box->isChecked());
        QCOMPARE(field->text(), QString("600"));
        QCOMPARE(mark->text(), QString("[已设置]"));
        QCOMPARE(modal.count(), serverRefuses ? 2 : 1);
    }

    // A change the server refuses shows the error and marks nothing as set.
    void refusedChangesShowTheError()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QSignalSpy stored(page.get(), &NxSystemSettingForm::sendTitleString);
        fixture.refuse("SystemParameter");
        child<QLabel>(*page, "kRecordNoteLabel")->setText("[未设置]");
        child<QLineEdit>(*page, "fTbRecordIp")->setText("10.0.0.5");
        child<QLineEdit>(*page, "fTbRecordPort")->setText("7801");
        setIn(*page, "fRecordServerGb", "fRecordButton");
        QCOMPARE(child<QLabel>(*page, "kRecordNoteLabel")->text(), QString("[未设置]"));
        child<QLineEdit>(*page, "fTitleLe")->setText("North");
        setIn(*page, "fTitleNameGb", "fSaveTileBtn");
        QCOMPARE(stored.count(), 0);
        QCOMPARE(page->systemName(), QString("Campus broadcast centre"));
        // The refused reads again are asked about, and Yes sends.
        QCOMPARE(modal.texts(), (QStringList{unreadQuestion, "Setting Error!", unreadQuestion, "Setting Error!"}));
        QCOMPARE(posts("SystemParameter"), 2);

        fixture.clearFaults();
        setIn(*page, "fRecordServerGb", "fRecordButton");
        QCOMPARE(child<QLabel>(*page, "kRecordNoteLabel")->text(), QString("[已设置]"));
        QCOMPARE(body("SystemParameter"), std::string("{\"Action\":\"Mod\",\"Name\":\"Record_Server\",\"Value\":\"10.0.0.5:7801\"}\n"));
        setIn(*page, "fTitleNameGb", "fSaveTileBtn");
        // (The list read before each change reports the server's name again.)
        QCOMPARE(stored.last().at(0).toString(), QString("North"));
        QCOMPARE(page->systemName(), QString("North"));
        QCOMPARE(modal.count(), 4);
        setParameter("System_Name", "Campus broadcast centre");
        setParameter("Record_Server", "127.0.0.1:8906");

        child<QLineEdit>(*page, "fTitleLe")->clear();
        setIn(*page, "fTitleNameGb", "fSaveTileBtn");
        QCOMPARE(modal.texts().last(), QString("请输入名称！"));
    }

    void refusedChangeKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("packetType");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("mark");     // the group's "[已设置]" label; empty: it has none
        QTest::newRow("administrator password") << "fUserPassGb" << "fPassLe" << "fUserPassButton" << "ModTalkManagerInfo"
                                                << "abc123"
                                                << QByteArray("{\"Action\":\"Mod\",\"Name\":\"admin\",\"PassWord\":\"abc123\"}\n")
                                                << QString();
        QTest::newRow("silence time-out") << "fVadgroupBox" << "fVadlineEdit" << "fVadpushButton" << "SystemParameter"
                                          << "450"
                                          << QByteArray("{\"Action\":\"Mod\",\"Name\":\"Vad_Ptt_Time_Out\",\"Value\":\"450\"}\n")
                                          << "fVadlabel";
        QTest::newRow("system name") << "fTitleNameGb" << "fTitleLe" << "fSaveTileBtn" << "SystemParameter"
                                     << "North"
                                     << QByteArray("{\"Action\":\"Mod\",\"Name\":\"System_Name\",\"Value\":\"North\"}\n")
                                     << QString();
        // (Groups the page hides; their port fields keep the value they were given.)
        QTest::newRow("recording server") << "fRecordServerGb" << "fTbRecordIp" << "fRecordButton" << "SystemParameter"
                                          << "10.0.0.5"
                                          << QByteArray("{\"Action\":\"Mod\",\"Name\":\"Record_Server\",\"Value\":\"10.0.0.5:8906\"}\n")
                                          << "kRecordNoteLabel";
        QTest::newRow("talk-log server") << "fTalkLogGb" << "fTbLogIp" << "fTalkLogButton" << "SystemParameter"
                                         << "10.0.0.6"
                                         << QByteArray("{\"Action\":\"Mod\",\"Name\":\"Talk_Log_Server\",\"Value\":\"10.0.0.6:0\"}\n")
                                         << "kTalkLogNoteLabel";
    }

    // A change the server refuses shows the error, and the operator keeps the open group with what
    // was typed, its mark saying not set: a second click sends it again, and only the server's
    // taking it marks it set (the parameter list is not asked again, so the page sets the mark).
    void refusedChangeKeepsWhatWasTyped()
    {
        QFETCH(QString, group);
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(QString, packetType);
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        QFETCH(QString, mark);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        // The server's values as the other tests expect them, also when a check fails.
        const auto restore = qScopeGuard([this] { putBackParameters(); });
        QLabel* label = mark.isEmpty() ? nullptr : child<QLabel>(*page, mark.toLatin1().constData());
        if (label)
            QCOMPARE(label->text(), QString("[已设置]"));
        const QByteArray type = packetType.toLatin1();
        fixture.refuse(type.constData());
        QGroupBox* box = child<QGroupBox>(*page, group.toLatin1().constData());
        QLineEdit* field = child<QLineEdit>(*page, edit.toLatin1().constData());
        box->setChecked(true);
        field->setText(typed);
        child<QPushButton>(*page, button.toLatin1().constData())->click();
        // The password is in no list; every other read again is refused too, asked about first.
        QCOMPARE(modal.texts(), group == "fUserPassGb" ? QStringList{"Setting Error!"}
                                                       : (QStringList{unreadQuestion, "Setting Error!"}));
        QCOMPARE(QByteArray::fromStdString(body(type.constData())), sent);
        QCOMPARE(field->text(), typed);
        QVERIFY(box->isChecked());
        if (label)
            QCOMPARE(label->text(), QString("[未设置]"));

        fixture.clearFaults();
        fixture.sim.clearReceived();
        child<QPushButton>(*page, button.toLatin1().constData())->click();
        QCOMPARE(modal.count(), group == "fUserPassGb" ? 1 : 2);
        QCOMPARE(QByteArray::fromStdString(body(type.constData())), sent);
        QVERIFY(!box->isChecked());
        if (label)
            QCOMPARE(label->text(), QString("[已设置]"));
        // Read before a parameter change is sent (the password is in no list), not after it
        // was taken.
        QCOMPARE(listReads(), std::size_t(group == "fUserPassGb" ? 0 : 1));
    }

    void localRefusalKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString password = "The new password must be 1 to 6 letters or digits!";
        QTest::newRow("password of 9") << "fUserPassGb" << "fPassLe" << "fUserPassButton" << "newpass99" << password;
        QTest::newRow("password of 7") << "fUserPassGb" << "fPassLe" << "fUserPassButton" << "abc1234" << password;
        QTest::newRow("password with a sign") << "fUserPassGb" << "fPassLe" << "fUserPassButton" << "ab!c1" << password;
        QTest::newRow("password with a blank") << "fUserPassGb" << "fPassLe" << "fUserPassButton" << "ab c1" << password;
        QTest::newRow("password of CJK") << "fUserPassGb" << "fPassLe" << "fUserPassButton" << "密码12" << password;
        QTest::newRow("empty password") << "fUserPassGb" << "fPassLe" << "fUserPassButton" << "" << "密码不能为空！";
        QTest::newRow("empty name") << "fTitleNameGb" << "fTitleLe" << "fSaveTileBtn" << "" << "请输入名称！";
    }

    // A value the page refuses before sending is typed whole into its field (the masked password
    // field drops no key), refused with a message, and left with its group ticked; nothing is sent.
    void localRefusalKeepsWhatWasTyped()
    {
        QFETCH(QString, group);
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        fixture.sim.clearReceived();
        QGroupBox* box = child<QGroupBox>(*page, group.toLatin1().constData());
        QLineEdit* field = child<QLineEdit>(*page, edit.toLatin1().constData());
        box->setChecked(true);
        field->clear();
        if (typed.toLatin1() == typed.toUtf8())
            QTest::keyClicks(field, typed);
        else
            field->insert(typed);  // what an input method commits
        QCOMPARE(field->text(), typed);
        child<QPushButton>(*page, button.toLatin1().constData())->click();
        QCOMPARE(modal.texts(), QStringList{message});
        QCOMPARE(modal.boxes[0].title, QString("提示"));
        QCOMPARE(field->text(), typed);
        QVERIFY(box->isChecked());
        QCOMPARE(posts("ModTalkManagerInfo") + posts("SystemParameter"), 0);
    }

    // The new password goes to the server and nowhere else: no log line carries it.
    void passwordIsSentNotLogged()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QLineEdit* pass = child<QLineEdit>(*page, "fPassLe");
        child<QGroupBox>(*page, "fUserPassGb")->setChecked(true);
        QTest::keyClicks(pass, "Zq9x7y");
        g_logged.clear();
        QtMessageHandler previous = qInstallMessageHandler(captureMessages);
        child<QPushButton>(*page, "fUserPassButton")->click();
        qInstallMessageHandler(previous);
        QCOMPARE(body("ModTalkManagerInfo"), std::string("{\"Action\":\"Mod\",\"Name\":\"admin\",\"PassWord\":\"Zq9x7y\"}\n"));
        QVERIFY2(!g_logged.join('\n').contains("Zq9x7y"), qPrintable(g_logged.join('\n')));
        QCOMPARE(pass->text(), QString());
        QVERIFY(!child<QGroupBox>(*page, "fUserPassGb")->isChecked());
        child<QGroupBox>(*page, "fUserPassGb")->setChecked(true);
        child<QPushButton>(*page, "fUserPassButton")->click();
        QCOMPARE(modal.texts(), QStringList{"密码不能为空！"});
    }


    // The parameters are read again each time the operator comes to the page, so another
    // console's change shows; a group the operator has ticked keeps what was typed.
    void visitReadsTheParametersAgain()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        const auto restore = qScopeGuard([this] { putBackParameters(); });
        QLineEdit* vad = child<QLineEdit>(*page, "fVadlineEdit");
        QLineEdit* name = child<QLineEdit>(*page, "fTitleLe");
        setParameter("Vad_Ptt_Time_Out", "600");
        setParameter("System_Name", "Changed elsewhere");
        fixture.sim.clearReceived();
        child<QGroupBox>(*page, "fTitleNameGb")->setChecked(true);
        name->setText("Typed here");
        page->show();
        QTRY_COMPARE(vad->text(), QString("600"));
        QCOMPARE(listReads(), std::size_t(1));
        QCOMPARE(name->text(), QString("Typed here"));
        QCOMPARE(page->systemName(), QString("Changed elsewhere"));

        setParameter("Vad_Ptt_Time_Out", "900");
        page->hide();
        page->show();
        QTRY_COMPARE(vad->text(), QString("900"));
        QCOMPARE(listReads(), std::size_t(2));
        QCOMPARE(modal.count(), 0);
    }

    // The name is sent, on the operator's word, though the list read again before it gets no
    // answer in time, and that list, which shows the name before the change, does not put the
    // old name back when it comes: neither in the field nor in the title.
    void lateReadKeepsTheSentName()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTRY_COMPARE(child<QLineEdit>(*page, "fTitleLe")->text(), QString("Campus broadcast centre"));
        const auto restore = qScopeGuard([this] {
            fixture.sim.releaseHeld();
            fixture.sim.holdAnswer("SystemParameter", 0, 0);
            putBackParameters();
        });
        QSignalSpy titles(page.get(), &NxSystemSettingForm::sendTitleString);
        fixture.sim.clearReceived();
        // The next one with that name is the read (the change that follows is a POST of that type).
        fixture.sim.holdAnswer("SystemParameter", 600000);
        child<QGroupBox>(*page, "fTitleNameGb")->setChecked(true);
        child<QLineEdit>(*page, "fTitleLe")->setText("North");
        child<QPushButton>(*page, "fSaveTileBtn")->click();
        QCOMPARE(fixture.sim.heldCount(), 1);
        // Sent on the operator's word (the script answers Yes).
        QCOMPARE(modal.texts(), QStringList{unreadQuestion});
        QCOMPARE(body("SystemParameter"), std::string("{\"Action\":\"Mod\",\"Name\":\"System_Name\",\"Value\":\"North\"}\n"));
        QCOMPARE(page->title(), QString("North"));
        // The held list goes out now; a request answered after it shows it dispatched, and the
        // events it posted are handled.
        fixture.sim.releaseHeld();
        std::string host;
        NxServerConfigMgr::instance()->requestLogServer(host);
        QCoreApplication::processEvents();
        QCOMPARE(page->title(), QString("North"));
        QCOMPARE(page->systemName(), QString("North"));
        QCOMPARE(child<QLineEdit>(*page, "fTitleLe")->text(), QString("North"));
        QVERIFY(!titles.isEmpty());
        QCOMPARE(titles.last().at(0).toString(), QString("North"));
    }

    // Another console changes the name again while the question about its first change is
    // open (only the server's stored name changes; no notice tells of it): the page reads the
    // list again when the question is answered, puts the question again with the newest name,
    // and OK then sends the operator's.
    void nameChangedUnderTheQuestion()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTRY_COMPARE(child<QLineEdit>(*page, "fTitleLe")->text(), QString("Campus broadcast centre"));
        const auto restore = qScopeGuard([this] { putBackParameters(); });
        setParameter("System_Name", "Other");
        int boxes = 0;
        modal.onBox = [&](BaseMessageDialog*) {
            if (++boxes != 1)
                return;
            setParameter("System_Name", "Third");
        };
        fixture.sim.clearReceived();
        child<QGroupBox>(*page, "fTitleNameGb")->setChecked(true);
        child<QLineEdit>(*page, "fTitleLe")->setText("North");
        child<QPushButton>(*page, "fSaveTileBtn")->click();
        const QString question = QString::fromUtf8("修改名称 was changed on the server meanwhile to \"%1\". "
                                                   "Replace it with \"North\"?");
        QCOMPARE(modal.texts(), (QStringList{question.arg("Other"), question.arg("Third")}));
        QCOMPARE(posts("SystemParameter"), 1);
        QCOMPARE(body("SystemParameter"), std::string("{\"Action\":\"Mod\",\"Name\":\"System_Name\",\"Value\":\"North\"}\n"));
    }

    void changeMergesOverTheServer_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("theirs");    // set on the server after the page read it
        QTest::addColumn<QString>("typed");     // empty: the field left as it was read
        QTest::addColumn<int>("answer");        // to the question: 1 OK, 0 Cancel
        QTest::addColumn<QString>("question");  // empty: none
        QTest::addColumn<QString>("sent");      // empty: nothing sent
        const QString nameQuestion = QString::fromUtf8("修改名称 was changed on the server meanwhile to \"Other\". "
                                                       "Replace it with \"North\"?");
        QTest::newRow("name: both changed, replaced") << "fTitleNameGb" << "fTitleLe" << "fSaveTileBtn" << "System_Name"
                                                      << "Other" << "North" << 1 << nameQuestion << "North";
        QTest::newRow("name: both changed, kept") << "fTitleNameGb" << "fTitleLe" << "fSaveTileBtn" << "System_Name"
                                                  << "Other" << "North" << 0 << nameQuestion << QString();
        // The server holds what the page would send: nothing goes, and the page shows it ("=").
        QTest::newRow("name: both to the same") << "fTitleNameGb" << "fTitleLe" << "fSaveTileBtn" << "System_Name"
                                                << "North" << "North" << 1 << QString() << "=North";
        QTest::newRow("name: left alone") << "fTitleNameGb" << "fTitleLe" << "fSaveTileBtn" << "System_Name"
                                          << "Other" << QString() << 1 << QString() << "=Other";
        QTest::newRow("silence time-out: both changed, replaced")
            << "fVadgroupBox" << "fVadlineEdit" << "fVadpushButton" << "Vad_Ptt_Time_Out" << "900" << "450s" << 1
            << QString::fromUtf8("静音检测 was changed on the server meanwhile to \"900\". Replace it with \"450\"?")
            << "450";
    }

    // Another console changed a parameter after the page read it: the change the operator sends
    // is merged over the value read again just before it goes. A value the operator left alone
    // is the server's; one both changed is asked about, and Cancel sends nothing and keeps what
    // was typed.
    void changeMergesOverTheServer()
    {
        QFETCH(QString, group);
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(QString, parameter);
        QFETCH(QString, theirs);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, sent);
        ModalScript modal;
        modal.boxAnswer = answer;
        auto page = openPage();
        QVERIFY(page);
        QTRY_COMPARE(child<QLineEdit>(*page, "fTitleLe")->text(), QString("Campus broadcast centre"));
        const auto restore = qScopeGuard([this] { putBackParameters(); });
        setParameter(parameter.toStdString(), theirs.toStdString());
        fixture.sim.clearReceived();
        QGroupBox* box = child<QGroupBox>(*page, group.toLatin1().constData());
        QLineEdit* field = child<QLineEdit>(*page, edit.toLatin1().constData());
        box->setChecked(true);
        if (!typed.isEmpty())
            field->setText(typed);
        child<QPushButton>(*page, button.toLatin1().constData())->click();
        // Read before the merge, and again once a question was answered OK.
        QCOMPARE(listReads(), std::size_t(!question.isEmpty() && answer == 1 ? 2 : 1));
        QCOMPARE(modal.texts(), question.isEmpty() ? QStringList{} : QStringList{question});
        if (sent.isEmpty()) {
            QCOMPARE(posts("SystemParameter"), 0);
            QVERIFY(box->isChecked());
            QCOMPARE(field->text(), typed);
            return;
        }
        if (sent.startsWith(QLatin1Char('='))) {
            QCOMPARE(posts("SystemParameter"), 0);
            QVERIFY(!box->isChecked());
            QCOMPARE(field->text(), sent.mid(1));
            QCOMPARE(page->title(), sent.mid(1));
            return;
        }
        QCOMPARE(body("SystemParameter"), "{\"Action\":\"Mod\",\"Name\":\"" + parameter.toStdString()
                                              + "\",\"Value\":\"" + sent.toStdString() + "\"}\n");
        QVERIFY(!box->isChecked());
        QCOMPARE(field->text(), sent);
    }

    void backup_data()
    {
        QTest::addColumn<QString>("md5Form");
        QTest::addColumn<QString>("answeredName");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("copied");
        QTest::newRow("lower-case MD5") << "lower" << QString() << backupName() + "下载完成！" << true;
        QTest::newRow("upper-case MD5") << "upper" << QString() << backupName() + "下载完成！" << true;
        QTest::newRow("wrong MD5") << "wrong" << QString() << "Md5校验失败！" << false;
        QTest::newRow("hostile name") << "lower" << "../../evil.backup" << "文件名包含非法字符！" << false;
    }

    void backup()
    {
        QFETCH(QString, md5Form);
        QFETCH(QString, answeredName);
        QFETCH(QString, message);
        QFETCH(bool, copied);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        simSetBackupAnswer(*fixture.installation, md5Form.toStdString(), answeredName.toStdString());
        QTemporaryDir target;
        files.clearRequests();
        modal.fileAnswers << QStringList{target.path()};
        child<QPushButton>(*page, "fBackupDirBtn")->click();
        QCOMPARE(modal.fileAsks.at(0).caption, QString("文件保存"));
        QCOMPARE(child<QLineEdit>(*page, "fBackupLe")->text(), target.path());
        QPushButton* start = child<QPushButton>(*page, "fBackupStartBtn");
        QVERIFY(start->isEnabled());
        start->click();
        QVERIFY(!start->isEnabled());
        QCOMPARE(body("DataBackup"), "{\"BackupFile\":\"" + backupName().toStdString() + "\"}\n");
        QTRY_COMPARE(modal.count(), 1);
        QCOMPARE(modal.texts().at(0), message);
        const QString copy = target.path() + "/" + backupName();
        QCOMPARE(QFileInfo::exists(copy), copied);
        if (copied) {
            QCOMPARE(modal.boxes[0].title, QString("备份提示"));
            QCOMPARE(nxReadFile(copy), nxReadFile(served.path() + NxBackupPaths::kBackupDir + "/" + backupName()));
        }
        // Nothing else is left in the chosen folder, and a refused name fetches nothing.
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
                 copied ? 1 : 0);
        if (!answeredName.isEmpty())
            QCOMPARE(files.requests().size(), 0);
    }

    void backupKeepsAnExistingFile()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTemporaryDir target;
        const QString copy = target.path() + "/" + backupName();
        QVERIFY(nxWriteFile(copy, "older"));
        modal.fileAnswers << QStringList{target.path()};
        child<QPushButton>(*page, "fBackupDirBtn")->click();
        child<QPushButton>(*page, "fBackupStartBtn")->click();
        QTRY_COMPARE(modal.count(), 1);
        QCOMPARE(modal.texts().at(0), backupName() + "保存失败！");
        QCOMPARE(nxReadFile(copy), QByteArray("older"));
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
    }

    void backupWithoutFolderSendsNothing()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QPushButton* start = child<QPushButton>(*page, "fBackupStartBtn");
        start->setEnabled(true);
        start->click();
        QVERIFY(!start->isEnabled());
        QCOMPARE(posts("DataBackup"), 0);
    }

    void restore_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("type");
        QTest::newRow("done") << QString() << "数据恢复完成！" << 4;
        QTest::newRow("refused") << "refuse" << "数据恢复失败！" << 1;
        // No refusal: the server may be restoring, and the restore is not offered again.
        QTest::newRow("not answered") << "mute" << "No answer came in time. The change may have been made." << 1;
        // The late answer is told; a refusal offers the restore again.
        QTest::newRow("done late") << "late" << "数据恢复完成！" << 4;
        QTest::newRow("refused late") << "late refuse" << "数据恢复失败！" << 1;
    }

    // A backup the server made goes back to it and is then restored.
    void restore()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(int, type);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTemporaryDir target;
        modal.fileAnswers << QStringList{target.path()};
        child<QPushButton>(*page, "fBackupDirBtn")->click();
        child<QPushButton>(*page, "fBackupStartBtn")->click();
        QTRY_COMPARE(modal.count(), 1);
        const QString file = target.path() + "/" + backupName();
        QVERIFY(QFileInfo::exists(file));
        QFile::remove(served.path() + NxBackupPaths::kRecoveryDir + "/" + backupName());

        const bool late = fault.startsWith("late");
        const int lateBefore = fixture.center->lateCount();
        const auto restoreHold = qScopeGuard([this, late, lateBefore] {
            fixture.sim.holdAnswer("DataRecovery", 0, 0);
            fixture.sim.refuseNext("DataRecovery", 0);
            if (late)
                QVERIFY(lateAnswersCame(lateBefore));
        });
        if (fault == "refuse")
            fixture.refuse("DataRecovery");
        else if (fault == "mute")
            fixture.mute("DataRecovery");
        else if (late)
            fixture.sim.holdAnswer("DataRecovery", 600000); // released once the wait has run out
        if (fault == "late refuse")
            fixture.sim.refuseNext("DataRecovery");
        modal.fileAnswers << QStringList{file};
        child<QPushButton>(*page, "fRestoreDirBtn")->click();
        QCOMPARE(modal.fileAsks.at(1).caption, QString("文件选择"));
        QCOMPARE(modal.fileAsks.at(1).filter, QString("Backup Files (*.backup)"));
        QPushButton* start = child<QPushButton>(*page, "fRestoreStartBtn");
        QVERIFY(start->isEnabled());
        start->click();
        QTRY_COMPARE_WITH_TIMEOUT(modal.count(), 2, 10000);
        if (late) {
            QCOMPARE(modal.texts().at(1), QString("No answer came in time. The change may have been made."));
            QVERIFY(!start->isEnabled());
            QCOMPARE(fixture.sim.heldCount(), 1);
            fixture.sim.releaseHeld();
            QTRY_COMPARE_WITH_TIMEOUT(modal.count(), 3, 15000);
        }
        QCOMPARE(modal.texts().last(), message);
        QCOMPARE(modal.boxes.last().type, type);
        QCOMPARE(start->isEnabled(), fault == "refuse" || fault == "late refuse");
        QCOMPARE(nxReadFile(served.path() + NxBackupPaths::kRecoveryDir + "/" + backupName()), nxReadFile(file));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray md5 = QCryptographicHash::hash(in.readAll(), QCryptographicHash::Md5).toHex();
        QCOMPARE(body("DataRecovery"),
                 "{\"Md5\":\"" + md5.toStdString() + "\",\"RecoveryFile\":\"" + backupName().toStdString() + "\"}\n");
    }

    void restoreRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("message");   // empty: accepted and sent
        QTest::newRow("128 bytes") << QString(121, 'r') + ".backup" << qint64(10) << QString();
        // Accepted and its upload started (a sparse file; the file service refuses the bytes).
        QTest::newRow("exactly 1 GiB") << "g.backup" << qint64(1073741824) << QString();
        QTest::newRow("129 bytes") << QString(122, 'r') + ".backup" << qint64(10) << "文件名称超长！";
        QTest::newRow("ampersand") << "a&b.backup" << qint64(10) << "文件名包含非法字符！";
        QTest::newRow("over 1 GiB") << "big.backup" << qint64(1073741825) << "@big.backup\n文件大于1024MB，禁止上传！";
    }

    void restoreRefusals()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        QTemporaryDir dir;
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(size));
        f.close();
        files.clearRequests();
        const bool huge = message.isEmpty() && size > (1 << 20);
        if (huge)
            files.setRefusedCommands({"PostFile"});
        modal.fileAnswers << QStringList{path};
        child<QPushButton>(*page, "fRestoreDirBtn")->click();
        child<QPushButton>(*page, "fRestoreStartBtn")->click();
        if (huge) {
            QTRY_COMPARE_WITH_TIMEOUT(modal.count(), 1, 30000);
            files.clearFaults();
            QCOMPARE(modal.texts().at(0), QString("数据恢复失败！"));
            const QJsonObject sent = QJsonDocument::fromJson(files.requests().value(0).trimmed()).object();
            QCOMPARE(sent.value("Command").toString(), QString("PostFile"));
            QCOMPARE(sent.value("FileLen").toString(), QString("1073741824"));
            QCOMPARE(sent.value("FileName").toString(), name);
            return;
        }
        if (message.isEmpty()) {
            // Sent, then refused by the server: it made no backup of that name.
            QTRY_COMPARE(modal.count(), 1);
            QCOMPARE(modal.texts().at(0), QString("数据恢复失败！"));
            QVERIFY(QFileInfo::exists(served.path() + NxBackupPaths::kRecoveryDir + "/" + name));
            return;
        }
        QCOMPARE(modal.texts(), QStringList{message.startsWith('@') ? dir.path() + "/" + message.mid(1) : message});
        QCOMPARE(posts("DataRecovery"), 0);
        QTRY_COMPARE(TcpSocketClient::instance()->pendingCount(), 0);
        QCOMPARE(files.requests().size(), 0);
    }
};

QTEST_MAIN(TestSystemPage)
#include "tst_systempage.moc"
