// The system-parameter page against answers that come after their wait ran out: the change
// told by what is read again, the password's and the backups' late answers told or dropped.

#include "common/ModalScript.h"
#include "common/SystemPageSupport.h"
#include "core/NxNetManage.h"
#include "model/services/NxBackupPaths.h"

#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>

class TestSystemLate : public QObject, SystemPageFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(startInstallation()); }

    void init() { resetInstallation(); }

    void lateChangeIsReadAgain_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");     // the field once the parameters are read again
        QTest::addColumn<QString>("mark");
        QTest::newRow("silence time-out") << "fVadgroupBox" << "fVadlineEdit" << "fVadpushButton" << "450s" << "450"
                                          << "fVadlabel";
        QTest::newRow("system name") << "fTitleNameGb" << "fTitleLe" << "fSaveTileBtn" << "North" << "North" << QString();
        QTest::newRow("recording server") << "fRecordServerGb" << "fTbRecordIp" << "fRecordButton" << "10.0.0.5"
                                          << "10.0.0.5" << "kRecordNoteLabel";
    }

    // A change the server makes but answers after the wait: the page says no answer came in
    // time, reads the parameters again and shows what the server holds; the group closes, so
    // nothing is sent again, and the late answer changes nothing.
    void lateChangeIsReadAgain()
    {
        QFETCH(QString, group);
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, held);
        QFETCH(QString, mark);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        const int lateBefore = fixture.center->lateCount();
        const auto restore = qScopeGuard([this, lateBefore] {
            fixture.sim.holdAnswer("POST SystemParameter", 0, 0);
            QVERIFY(lateAnswersCame(lateBefore));
            putBackParameters();
        });
        QSignalSpy titles(page.get(), &NxSystemSettingForm::sendTitleString);
        fixture.sim.clearReceived();
        // Held until released once the console has told the wait ran out.
        fixture.sim.holdAnswer("POST SystemParameter", 600000);
        QGroupBox* box = child<QGroupBox>(*page, group.toLatin1().constData());
        QLineEdit* field = child<QLineEdit>(*page, edit.toLatin1().constData());
        box->setChecked(true);
        field->setText(typed);
        QPushButton* set = child<QPushButton>(*page, button.toLatin1().constData());
        set->click();
        QCOMPARE(modal.texts(), QStringList{"No answer came in time. The change may have been made: the page shows "
                                            "what the server holds now."});
        QCOMPARE(posts("SystemParameter"), 1);
        // Read once before the change is sent, and again after its wait ran out.
        QTRY_COMPARE(listReads(), std::size_t(2));
        QVERIFY(!box->isChecked());
        QTRY_COMPARE(field->text(), held);
        if (!mark.isEmpty())
            QCOMPARE(child<QLabel>(*page, mark.toLatin1().constData())->text(), QString("[已设置]"));
        if (group == "fTitleNameGb") {
            QTRY_COMPARE(page->systemName(), held);
            QCOMPARE(titles.last().value(0).toString(), held);
        }

        // A click on the closed group sends nothing; the late answer comes and changes nothing.
        set->click();
        QVERIFY(lateAnswersCame(lateBefore));
        QCOMPARE(posts("SystemParameter"), 1);
        QCOMPARE(field->text(), held);
        QCOMPARE(modal.count(), 1);
    }

    void passwordAnsweredLate_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("retry");        // a second try is sent before the late answer
        QTest::addColumn<QString>("told");      // empty: nothing more is told
        QTest::newRow("refused late") << true << false
                                      << "The server refused the new administrator password: the password was not changed.";
        QTest::newRow("taken late") << false << false << "The administrator password was changed.";
        QTest::newRow("refused late after a second try") << true << true << QString();
    }

    // The password shows nowhere, so a change whose answer did not come says only that it is
    // not known whether it was made, and keeps the typed password in its open group for a second
    // try. The late answer is told once, naming the change; an answer superseded by a second
    // try is not. The password appears in no log line.
    void passwordAnsweredLate()
    {
        QFETCH(bool, refused);
        QFETCH(bool, retry);
        QFETCH(QString, told);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        const char* packet = "ModTalkManagerInfo";
        const int lateBefore = fixture.center->lateCount();
        const auto restore = qScopeGuard([this, packet, lateBefore] {
            fixture.sim.holdAnswer(packet, 0, 0);
            fixture.sim.refuseNext(packet, 0);
            QVERIFY(lateAnswersCame(lateBefore));
        });
        g_logged.clear();
        QtMessageHandler previous = qInstallMessageHandler(captureMessages);
        const auto handler = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        fixture.sim.clearReceived();
        if (refused)
            fixture.sim.refuseNext(packet);
        fixture.sim.holdAnswer(packet, 600000);
        QGroupBox* box = child<QGroupBox>(*page, "fUserPassGb");
        QLineEdit* pass = child<QLineEdit>(*page, "fPassLe");
        box->setChecked(true);
        QTest::keyClicks(pass, "Late42");
        child<QPushButton>(*page, "fUserPassButton")->click();
        QCOMPARE(modal.texts(), QStringList{"No answer came in time. The change may have been made."});
        QCOMPARE(pass->text(), QString("Late42"));
        QVERIFY(box->isChecked());
        QCOMPARE(posts(packet), 1);
        if (retry) {
            child<QPushButton>(*page, "fUserPassButton")->click();
            QCOMPARE(posts(packet), 2);
            QCOMPARE(pass->text(), QString());
            QVERIFY(!box->isChecked());
        } else {
            QCOMPARE(fixture.sim.heldCount(), 1);
            fixture.sim.releaseHeld();
            QTRY_COMPARE_WITH_TIMEOUT(modal.count(), 2, 15000);
            QCOMPARE(modal.texts().at(1), told);
            QCOMPARE(modal.boxes[1].title, QString("提示"));
            QCOMPARE(pass->text(), refused ? QString("Late42") : QString());
            QCOMPARE(box->isChecked(), refused);
        }
        QVERIFY(lateAnswersHandled(lateBefore));
        QCOMPARE(modal.count(), retry ? 1 : 2);
        QVERIFY2(!g_logged.join('\n').contains("Late42"), qPrintable(g_logged.join('\n')));
    }

    void twoBackups_data()
    {
        QTest::addColumn<bool>("secondLate");
        // The second's answer comes first: its download runs, the first's late answer after it
        // starts nothing.
        QTest::newRow("first answered after the second") << false;
        // Both late, the first's answer before the second's: it is superseded and starts no
        // download of the second backup's file against the first's MD5.
        QTest::newRow("first answered late before the second") << true;
    }

    // Two backups, the first answered late: only the second backup's answer fetches, so its
    // file is checked against its own MD5 (each backup holds the rows of those before it, so
    // the two MD5s differ) and saved once.
    void twoBackups()
    {
        QFETCH(bool, secondLate);
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        const int lateBefore = fixture.center->lateCount();
        const auto restore = qScopeGuard([this, lateBefore] {
            fixture.sim.holdAnswer("DataBackup", 0, 0);
            QVERIFY(lateAnswersCame(lateBefore));
        });
        QSignalSpy answers(NxServerConfigMgr::instance(), &NxServerConfigMgr::gotBackupMd5);
        QTemporaryDir target;
        QPushButton* start = child<QPushButton>(*page, "fBackupStartBtn");
        const QString unknown = "No answer came in time. The change may have been made.";
        // Each late answer is held until released below, once its wait has run out.
        fixture.sim.holdAnswer("DataBackup", 600000);
        modal.fileAnswers << QStringList{target.path()} << QStringList{target.path()};
        child<QPushButton>(*page, "fBackupDirBtn")->click();
        start->click();
        QCOMPARE(modal.texts(), QStringList{unknown});
        if (secondLate)
            fixture.sim.holdAnswer("DataBackup", 600000);
        child<QPushButton>(*page, "fBackupDirBtn")->click();
        start->click();
        QCOMPARE(posts("DataBackup"), 2);
        const QString done = backupName() + "下载完成！";
        const QStringList expected = secondLate ? QStringList{unknown, unknown, done} : QStringList{unknown, done};
        if (!secondLate)
            QTRY_COMPARE_WITH_TIMEOUT(modal.count(), expected.size(), 25000);
        // In the order they were held: the first's, then the second's.
        QCOMPARE(fixture.sim.heldCount(), secondLate ? 2 : 1);
        fixture.sim.releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(modal.count(), expected.size(), 25000);
        QVERIFY(lateAnswersHandled(lateBefore));
        QCOMPARE(modal.texts(), expected);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(nxReadFile(target.path() + "/" + backupName()),
                 nxReadFile(served.path() + NxBackupPaths::kBackupDir + "/" + backupName()));
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
    }

    // A backup refused after its wait ran out is told so, once.
    void backupRefusedLate()
    {
        ModalScript modal;
        auto page = openPage();
        QVERIFY(page);
        const int lateBefore = fixture.center->lateCount();
        const auto restore = qScopeGuard([this, lateBefore] {
            fixture.sim.holdAnswer("DataBackup", 0, 0);
            fixture.sim.refuseNext("DataBackup", 0);
            QVERIFY(lateAnswersCame(lateBefore));
        });
        QTemporaryDir target;
        fixture.sim.refuseNext("DataBackup");
        fixture.sim.holdAnswer("DataBackup", 600000);
        modal.fileAnswers << QStringList{target.path()};
        child<QPushButton>(*page, "fBackupDirBtn")->click();
        child<QPushButton>(*page, "fBackupStartBtn")->click();
        QCOMPARE(modal.texts(), QStringList{"No answer came in time. The change may have been made."});
        QCOMPARE(fixture.sim.heldCount(), 1);
        fixture.sim.releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(modal.count(), 2, 15000);
        QCOMPARE(modal.texts().at(1), QString("数据备份失败！"));
        QVERIFY(lateAnswersHandled(lateBefore));
        QCOMPARE(modal.count(), 2);
    }

};

QTEST_MAIN(TestSystemLate)
#include "tst_systemlate.moc"
