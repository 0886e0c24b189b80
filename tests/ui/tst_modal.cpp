#include "ui/app/NxStartup.h"
#include "ui/base/BaseSetNameDialog.h"
#include "ui/base/NxModal.h"
#include "common/ModalScript.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The modal seam: with a script installed no exec() runs, so an answer that fails its check
// still returns and the test ends with its message.
class TestModal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nxInitResources(); }

    void messageAnswers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expected");
        QTest::newRow("OK box, OK") << 1 << 1 << 1;
        QTest::newRow("OK box, closed") << 1 << 0 << 0;
        QTest::newRow("OK and Cancel, Cancel") << 3 << 0 << 0;
        QTest::newRow("Cancel only never answers OK") << 2 << 1 << 0;
        QTest::newRow("no buttons never answers OK") << 4 << 1 << 0;
    }

    void messageAnswers()
    {
        QFETCH(int, type);
        QFETCH(int, answer);
        QFETCH(int, expected);
        ModalScript script;
        script.boxAnswer = answer;
        QCOMPARE(NxModal::message(QStringLiteral("Setting Error!"), type), expected);
        QCOMPARE(script.count(), 1);
        QCOMPARE(script.boxes[0].title, QStringLiteral("Tips"));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Setting Error!")});
        QCOMPARE(script.boxes[0].type, type);
    }

    void dialogHandlerAndUnhandled()
    {
        ModalScript script;
        {
            BaseSetNameDialog dialog;
            QCOMPARE(NxModal::exec(dialog), 0);
        }
        QCOMPARE(script.unhandled, QStringList{QStringLiteral("BaseSetNameDialog")});

        script.onDialog<BaseSetNameDialog>([](BaseSetNameDialog* d) {
            QVERIFY(d->isVisible());
            d->findChild<QLineEdit*>()->setText(QStringLiteral("Hall 2"));
            d->accept();
        });
        BaseSetNameDialog dialog;
        QCOMPARE(NxModal::exec(dialog), 1);
        QCOMPARE(dialog.getName(), QByteArray("Hall 2"));
        QVERIFY(!dialog.isVisible());
    }

    void fileChoosers()
    {
        ModalScript script;
        script.fileAnswers << QStringList{QStringLiteral("/tmp/a.mp3"), QStringLiteral("/tmp/b.mp3")}
                           << QStringList{QStringLiteral("/tmp/out")};
        QCOMPARE(NxModal::openFileNames(nullptr, QStringLiteral("Open"), QStringLiteral("/tmp"), QStringLiteral("*.mp3")).size(), 2);
        QCOMPARE(NxModal::existingDirectory(nullptr, QStringLiteral("Folder"), QString()), QStringLiteral("/tmp/out"));
        // Out of answers: the operator cancelled.
        QVERIFY(NxModal::saveFileName(nullptr, QString(), QString(), QString()).isEmpty());
        QCOMPARE(script.fileAsks.size(), 3);
        QCOMPARE(script.fileAsks[0].kind, NxModal::FileKind::OpenFiles);
        QCOMPARE(script.fileAsks[0].filter, QStringLiteral("*.mp3"));
        QCOMPARE(script.fileAsks[2].kind, NxModal::FileKind::SaveFile);
    }
};

QTEST_MAIN(TestModal)
#include "tst_modal.moc"
