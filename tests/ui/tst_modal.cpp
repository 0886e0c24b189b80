/*
 * Checks the functions through which the program opens message boxes, dialogs and file choosers. A
 * ModalScript on the stack takes over from the operator: it answers from its fields and records
 * what was asked, so a test sets the answers, makes the call and then reads the records. Each of
 * the first three tests has its own script and so starts without old records. The last one uses no
 * script and reads the texts on Qt's own dialogs, with and without Qt's translation.
 */
#include "ui/app/NxStartup.h"
#include "ui/base/BaseSetNameDialog.h"
#include "ui/base/NxModal.h"
#include "common/ModalScript.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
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
        // The type decides which buttons exist, and an answer without its button is not passed on.
        // Here the script says OK (1), but the box has only Cancel, so the caller gets 0.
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
        // The caller passes only a text and a type; the title is added by message() itself.
        QCOMPARE(script.boxes[0].title, QStringLiteral("Tips"));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Setting Error!")});
        QCOMPARE(script.boxes[0].type, type);
    }

    void dialogHandlerAndUnhandled()
    {
        ModalScript script;
        {
            BaseSetNameDialog dialog;
            // Without a handler exec() returns 0, as if the operator had cancelled, and the class
            // name goes into unhandled, where a test can notice the unexpected dialog.
            QCOMPARE(NxModal::exec(dialog), 0);
        }
        QCOMPARE(script.unhandled, QStringList{QStringLiteral("BaseSetNameDialog")});

        // The handler runs inside exec(), while the dialog is shown, and accept() there becomes
        // the result 1. A failed QVERIFY in the lambda leaves only the lambda, not the test
        // function.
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
        // Each call takes the next entry: the first gets two paths, the second the folder, and the
        // third finds nothing left. All three are still recorded in fileAsks.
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

    // Qt's own dialogs speak Chinese once the start-up installed Qt's translation beside the
    // console's; a folder without it leaves them in English. (Last: the translation stays.)
    void qtDialogsSpeakChinese_data()
    {
        QTest::addColumn<bool>("withQtTranslation");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("start-up with Qt's translation")
            << true << QStringList{"查找范围：", "文件名称(&N)：", "打开(&O)", "取消", "选择(&C)", "确定", "取消"};
        // Runs after the row that installed the translation, so the English texts also show that
        // nothing of it remains in use.
        QTest::newRow("no Qt translation in the folder")
            << false << QStringList{"Look in:", "File &name:", "&Open", "Cancel", "&Choose", "OK", "Cancel"};
    }

    void qtDialogsSpeakChinese()
    {
        QFETCH(bool, withQtTranslation);
        QFETCH(QStringList, texts);
        QTemporaryDir empty;
        if (withQtTranslation) {
            const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
            QVERIFY2(QFile::exists(folder + "/qtbase_zh_CN.qm"), "no qtbase_zh_CN.qm: install qttranslations5-l10n");
            installTranslator();
        } else {
            QVERIFY(!installQtTranslation(empty.path()));
        }

        QFileDialog open(nullptr, QStringLiteral("Open"), empty.path());
        // A native dialog has no Qt child widgets, so the labels and buttons below could not be
        // found by name.
        open.setOption(QFileDialog::DontUseNativeDialog);
        open.setFileMode(QFileDialog::ExistingFile);
        open.show();
        auto* buttons = open.findChild<QDialogButtonBox*>("buttonBox");
        QVERIFY(buttons);
        QStringList shown{open.findChild<QLabel*>("lookInLabel")->text(), open.findChild<QLabel*>("fileNameLabel")->text(),
                          buttons->button(QDialogButtonBox::Open)->text(),
                          buttons->button(QDialogButtonBox::Cancel)->text()};
        // In folder mode the same button changes its text from "Open" to "Choose", so it is read a
        // second time. The order of shown must match the seven expected texts.
        open.setFileMode(QFileDialog::Directory);
        shown << buttons->button(QDialogButtonBox::Open)->text();
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        shown << box.button(QDialogButtonBox::Ok)->text() << box.button(QDialogButtonBox::Cancel)->text();
        QCOMPARE(shown, texts);
    }
};

QTEST_MAIN(TestModal)
#include "tst_modal.moc"
