// The name-entry controller on a real line edit: byte limit, empty name, cancel.

#include "ui/app/NxStartup.h"
#include "ui/base/NxSetNameFormCtr.h"
#include "common/UiTestSupport.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

// Drives the controller on a real QLineEdit through okClicked and cancelClicked, then reads the
// outcome from its signals, acceptedName and the message boxes a MessageWatcher records.
// okChecksName runs once for each row of okChecksName_data. Every run builds its own edit and
// controller, so no accepted name carries over from one row to the next.
class TestNameController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        nxInitResources();
        // As at start-up: names travel as UTF-8, so a Chinese character counts three bytes.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    }

    void okChecksName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // empty: accepted

        const QString tooLong = "Name too long! At most 64 bytes.";
        const QChar hall(0x5385); // three bytes in UTF-8
        QTest::newRow("empty") << QString() << "Setting Error!";
        QTest::newRow("64 bytes") << QString(64, 'a') << QString();
        QTest::newRow("65 bytes") << QString(65, 'a') << tooLong;
        QTest::newRow("21 characters, 63 bytes") << QString(21, hall) << QString();
        QTest::newRow("22 characters, 66 bytes") << QString(22, hall) << tooLong;
        // 62 + 3 = 65 bytes in only 63 characters, so a limit counted in characters would wrongly
        // accept it.
        QTest::newRow("62 + 1 character, 65 bytes") << QString(62, 'a') + hall << tooLong;
        // Blanks are not trimmed: the accepted name must equal all three spaces.
        QTest::newRow("blanks") << QString("   ") << QString();
    }

    void okChecksName()
    {
        QFETCH(QString, text);
        QFETCH(QString, refusal);

        QLineEdit edit;
        edit.show();
        NxSetNameFormCtr ctr(&edit);
        QSignalSpy accepted(&ctr, &NxSetNameFormCtr::accepted);
        edit.insert(text);
        // Shows the edit did not shorten the text itself, so a refusal comes from okClicked. The
        // null string of the "empty" row compares equal to empty text.
        QCOMPARE(edit.text(), text);

        MessageWatcher watcher;
        ctr.okClicked();
        if (refusal.isEmpty()) {
            QCOMPARE(watcher.count(), 0);
            QCOMPARE(accepted.count(), 1);
            QCOMPARE(ctr.acceptedName(), text.toUtf8());
        } else {
            QCOMPARE(watcher.titles, QStringList{"Tips"});
            // Only the ending is compared, so words before the reason may vary.
            QVERIFY2(watcher.texts.first().endsWith(refusal), qPrintable(watcher.texts.first()));
            QCOMPARE(accepted.count(), 0);
            QVERIFY(ctr.acceptedName().isEmpty());
            QCOMPARE(edit.text(), text); // left for the operator to correct
        }
    }

    // Cancel hands back nothing and keeps the name accepted before.
    void cancel()
    {
        QLineEdit edit("Lobby");
        NxSetNameFormCtr ctr(&edit);
        QSignalSpy accepted(&ctr, &NxSetNameFormCtr::accepted);
        QSignalSpy rejected(&ctr, &NxSetNameFormCtr::rejected);
        ctr.okClicked();
        // Differs from the accepted name, so a cancel that took the edit's text would show up
        // below as "Hall".
        edit.setText("Hall");
        MessageWatcher watcher;
        ctr.cancelClicked();
        QCOMPARE(rejected.count(), 1);
        // The one signal is from the OK above.
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(ctr.acceptedName(), QByteArray("Lobby"));
    }
};

QTEST_MAIN(TestNameController)
#include "tst_namecontroller.moc"
