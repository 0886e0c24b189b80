#include "ui/app/NxStartup.h"
#include "ui/base/BaseMessageDialog.h"
#include "ui/base/BaseSetNameDialog.h"
#include "ui/base/MsgTips.h"
#include "ui/base/NxBaseDialog.h"
#include "ui/base/NxDragMove.h"
#include "ui/base/NxMessageBox.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/ShadowWidget.h"
#include "common/ModalScript.h"
#include "common/UiTestSupport.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCodec>
#include <QThread>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

namespace {
class DragWindow : public ShadowWidget<QDialog>
{
public:
    DragWindow() : drag(this) {}
    NxDragMove drag;

protected:
    void mousePressEvent(QMouseEvent* e) override { drag.mousePressEvent(e); }
    void mouseMoveEvent(QMouseEvent* e) override { drag.mouseMoveEvent(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { drag.mouseReleaseEvent(e); }
};

// Runs exec() of a dialog the test itself opens, with `act` armed to run once the dialog is up;
// returns exec()'s result. `act` must close the dialog: when it returns with the dialog still
// open (a failed check inside it returns early), the dialog is closed with -1, so exec() ends and
// the test ends with the check's message instead of waiting for the time-out.
int execWith(QDialog& dialog, const std::function<void()>& act)
{
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        act();
        if (dialog.isVisible()) {
            if (!QTest::currentTestFailed())
                QTest::qFail("the dialog was still open after the test's answer", __FILE__, __LINE__);
            dialog.done(-1);
        }
    });
    return dialog.exec();
}
}

class TestBaseWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        nxInitResources();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    }

    void shadowPainting()
    {
        ShadowWidget<QDialog> window;
        QCOMPARE(int(window.windowFlags()), 0xC803);
        QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
        window.resize(300, 200);
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        window.render(&image);
        // White body of 288 x 188 at (6, 6).
        QCOMPARE(image.pixelColor(6, 6), QColor(Qt::white));
        QCOMPARE(image.pixelColor(293, 193), QColor(Qt::white));
        // The band holds the shadow only: translucent dark on every side and in every corner.
        for (const QPoint& p : {QPoint(5, 100), QPoint(294, 100), QPoint(150, 5), QPoint(150, 194),
                                QPoint(5, 5), QPoint(294, 5), QPoint(5, 194), QPoint(294, 194)}) {
            const QColor c = image.pixelColor(p);
            QVERIFY2(c.alpha() > 0 && c.alpha() < 255 && c.red() < 40,
                     qPrintable(QStringLiteral("shadow at %1,%2").arg(p.x()).arg(p.y())));
        }
        QCOMPARE(image.pixelColor(0, 100).alpha(), 0); // fades out to the edge
    }

    void dragMove()
    {
        DragWindow window;
        window.setGeometry(100, 100, 200, 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();

        // A right-button press starts nothing.
        QTest::mousePress(&window, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
        QVERIFY(!window.drag.isPressed());
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 60), QPointF(start + QPoint(60, 60)), Qt::RightButton,
                         Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
        QCOMPARE(window.pos(), start);
        QTest::mouseRelease(&window, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));

        // A left-button drag keeps the grabbed point under the cursor.
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
        QMouseEvent drag(QEvent::MouseMove, QPointF(20, 30), QPointF(420, 330), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&window, &drag);
        QCOMPARE(window.pos(), QPoint(400, 300));

        // After the release, moves change nothing.
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
        QMouseEvent after(QEvent::MouseMove, QPointF(20, 30), QPointF(600, 500), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&window, &after);
        QCOMPARE(window.pos(), QPoint(400, 300));
    }

    void baseDialog()
    {
        NxBaseDialog dialog;
        QCOMPARE(dialog.windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
        QVERIFY(!dialog.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(dialog.contentWidget());
        dialog.setGeometry(50, 50, 430, 288);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* header = dialog.findChild<QGroupBox*>("fGrpHeader");
        QVERIFY(header);

        // A press on the body does not start a drag.
        QCursor::setPos(dialog.mapToGlobal(QPoint(100, 200)));
        QTest::mousePress(dialog.contentWidget(), Qt::LeftButton);
        QCursor::setPos(dialog.mapToGlobal(QPoint(150, 250)));
        QMouseEvent bodyMove(QEvent::MouseMove, QPointF(150, 250), QCursor::pos(), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
        QApplication::sendEvent(dialog.contentWidget(), &bodyMove);
        QCOMPARE(dialog.pos(), QPoint(50, 50));
        QTest::mouseRelease(dialog.contentWidget(), Qt::LeftButton);

        // Any button on the header drags the dialog by the cursor's travel.
        QCursor::setPos(QPoint(100, 60));
        QTest::mousePress(header, Qt::RightButton, Qt::NoModifier, QPoint(30, 10));
        QCursor::setPos(QPoint(130, 100));
        QMouseEvent headerMove(QEvent::MouseMove, QPointF(60, 50), QPointF(130, 100), Qt::NoButton,
                               Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(header, &headerMove);
        QCOMPARE(dialog.pos(), QPoint(80, 90));
        QTest::mouseRelease(header, Qt::RightButton);

        // The close button rejects.
        auto* close = dialog.findChild<QPushButton*>("fBtnClosed");
        QCOMPARE(execWith(dialog, [close] { close->click(); }), int(QDialog::Rejected));
    }

    // The older box: one shared box, made on first use, with one or two buttons by type.
    void olderMessageBox()
    {
        QVERIFY(!NxMessageBox::sharedBox());
        ModalScript script;
        // It runs through the modal seam: the answers below run inside showMessage, and a failed
        // check in them returns with the box's result unset (0) instead of leaving it open.
        QStringList seen;
        script.onDialog<NxMessageBox>([&](NxMessageBox* box) {
            seen << box->findChild<QLabel*>("LblText")->text();
            QVERIFY(box->isVisible());
            QCOMPARE(box->windowTitle(), QString("Tips"));
            const bool okOnly = seen.size() == 1;
            QCOMPARE(box->findChild<QPushButton*>("OkBtn")->isVisible(), okOnly);
            QCOMPARE(box->findChild<QPushButton*>("BtnCancel")->isVisible(), !okOnly);
            box->findChild<QPushButton*>(okOnly ? "OkBtn" : "BtnCancel")->click();
        });
        QCOMPARE(NxMessageBox::showMessage("Tips", "no permission"), 1);
        NxMessageBox* first = NxMessageBox::sharedBox();
        QVERIFY(first);
        QCOMPARE(NxMessageBox::showMessage("Tips", "sure?", 3), 0);
        QCOMPARE(NxMessageBox::sharedBox(), first);
        QCOMPARE(seen, (QStringList{"no permission", "sure?"}));
        QVERIFY(script.unhandled.isEmpty());
        delete first;
    }

    void messageLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString b4(4, ' ');
        QTest::newRow("short text") << "Delete failed" << b4 + "\r\n\r\n" + b4 + "Delete failed";
        QTest::newRow("21 characters") << QString(21, 'x') << b4 + "\r\n\r\n" + b4 + QString(21, 'x');
        QTest::newRow("22 characters") << QString(22, 'x') << b4 + "\r\n" + b4 + QString(22, 'x');
        QTest::newRow("empty") << QString() << b4 + "\r\n\r\n" + b4;
        QTest::newRow("markup stays text") << "<b>A</b>&amp;" << b4 + "\r\n\r\n" + b4 + "<b>A</b>&amp;";
        // Longer texts are cut to 1,000 characters and an ellipsis, never inside a character.
        const QString dots(QChar(0x2026));
        QTest::newRow("1,000 characters") << QString(1000, 'x') << b4 + "\r\n" + b4 + QString(1000, 'x');
        QTest::newRow("1,001 characters") << QString(1001, 'x') << b4 + "\r\n" + b4 + QString(1000, 'x') + dots;
        QTest::newRow("70,000 characters") << QString(70000, 'x') << b4 + "\r\n" + b4 + QString(1000, 'x') + dots;
        QTest::newRow("pair of units at the cut") << QString(999, 'x') + QString::fromUtf8("\xF0\x9F\x94\x8A") + "y"
                                                  << b4 + "\r\n" + b4 + QString(999, 'x') + dots;
    }

    // The notices and the older box show a peer's text as it is, and no more than 1,000
    // characters of it.
    void noticeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("markup") << "<b>rec_0001.mp3</b> 40%" << "<b>rec_0001.mp3</b> 40%";
        QTest::newRow("1,001 characters") << QString(1001, 'r') << QString(1000, 'r') + QChar(0x2026);
    }

    void noticeTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QWidget parent;
        parent.resize(600, 400);
        MsgTips tip(&parent, QRect(10, 10, 250, 65));
        tip.setText(text);
        auto* label = tip.box()->findChild<QLabel*>();
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(tip.text(), shown);
        tip.updateText(text);
        QCOMPARE(tip.text(), shown);

        ModalScript script;
        QString older;
        Qt::TextFormat olderFormat = Qt::AutoText;
        script.onDialog<NxMessageBox>([&](NxMessageBox* box) {
            auto* l = box->findChild<QLabel*>("LblText");
            older = l->text();
            olderFormat = l->textFormat();
        });
        NxMessageBox::showMessage("Tips", text);
        QCOMPARE(older, shown);
        QCOMPARE(olderFormat, Qt::PlainText);
        delete NxMessageBox::sharedBox();
    }

    void messageLayout()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        BaseMessageDialog box("Tips", text, 1);
        QCOMPARE(box.text(), shown);
        auto* edit = box.findChild<QTextEdit*>("infoTextEdit");
        QVERIFY(edit->isReadOnly());
        QString plain = shown;
        plain.replace("\r\n", "\n");
        QCOMPARE(edit->toPlainText().replace(QChar(0x2029), '\n'), plain);
    }

    void messageTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("confirmShown");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<QString>("click");
        QTest::addColumn<int>("result");
        QTest::newRow("1 OK") << 1 << true << false << "ConfirmButton" << 1;
        QTest::newRow("1 title close") << 1 << true << false << "dialogCloseBtn" << 0;
        QTest::newRow("2 cancel") << 2 << false << true << "cancelButton" << 0;
        QTest::newRow("3 OK") << 3 << true << true << "ConfirmButton" << 1;
        QTest::newRow("3 cancel") << 3 << true << true << "cancelButton" << 0;
        QTest::newRow("0 like 3") << 0 << true << true << "ConfirmButton" << 1;
        QTest::newRow("5 like 3") << 5 << true << true << "cancelButton" << 0;
    }

    void messageTypes()
    {
        QFETCH(int, type);
        QFETCH(bool, confirmShown);
        QFETCH(bool, cancelShown);
        QFETCH(QString, click);
        QFETCH(int, result);
        BaseMessageDialog box("Tips", "text", type);
        int got = execWith(box, [&] {
            QCOMPARE(box.findChild<QPushButton*>("ConfirmButton")->isVisible(), confirmShown);
            QCOMPARE(box.findChild<QPushButton*>("cancelButton")->isVisible(), cancelShown);
            box.findChild<QPushButton*>(click)->click();
        });
        QCOMPARE(got, result);
    }

    void messageClosesItself()
    {
        BaseMessageDialog box("Tips", "saved", 4);
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(0, &box, [&] {
            QVERIFY(!box.findChild<QPushButton*>("ConfirmButton")->isVisible());
            QVERIFY(!box.findChild<QPushButton*>("cancelButton")->isVisible());
        });
        QCOMPARE(box.exec(), 0);
        QVERIFY2(clock.elapsed() >= 1400 && clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    void tipTexts()
    {
        // Without a translation every getter returns its source text.
        QCOMPARE(NxTipsInfo::tipsText(), QString("Tips"));
        QCOMPARE(NxTipsInfo::removeOfflineOnlyText(), QString("Terminal can not be removed without offline!"));
        QCOMPARE(NxTipsInfo::setNameText(), QString("Set Name"));
        QCOMPARE(NxTipsInfo::isAecText(), QString("Is AEC"));
        QCOMPARE(QString(NxTipsInfo::sourceTexts[8]), QString("Terminal offline,any operation is not allowed !"));

        // With the console's translation installed they come back in Chinese.
        QTranslator zh;
        QVERIFY(zh.load(QString(qgetenv("NX_BINARY_DIR")) + "/translate/zh.qm"));
        QCoreApplication::installTranslator(&zh);
        QCOMPARE(NxTipsInfo::tipsText(), QString::fromUtf8("提示"));
        QCOMPARE(NxTipsInfo::deleteRecordText(), QString::fromUtf8("确定删除当前记录?"));
        QCoreApplication::removeTranslator(&zh);
        QCOMPARE(NxTipsInfo::tipsText(), QString("Tips"));
    }

    // Every English source text the windows show has a Chinese entry in the shipped translation.
    void translationsCover_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        for (const char* text : NxTipsInfo::sourceTexts)
            QTest::newRow(text) << "NxTipsInfo" << text;
        for (const char* text : {"Programme Source", "Terminal Manage", "Advanced Setup ", "User Log", "Record"})
            QTest::newRow(text) << "InfoCenterMgr" << text;
        for (const char* text : {"Terminal Type", "Player", "Server Mic", "Call Mic", "Emergency Mic", "Capture",
                                 "TTS", "Media Mgr", "Server Group", "Region Mgr", "System Setting",
                                 "Talkback Record"})
            QTest::newRow(text) << "InfoCenterMgrClass" << text;
        QTest::newRow("Manager Center") << "NxDialog" << "Manager Center";
        QTest::newRow("Setting Error!") << "BaseSetNameDialog" << "Setting Error!";
        for (const char* text : {"User name is too long: at most 19 bytes (6 Chinese characters)!",
                                 "Password is too long: at most 20 characters!"})
            QTest::newRow(text) << "LoginDialog" << text;
    }

    void translationsCover()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QTranslator zh;
        QVERIFY(zh.load(QString(qgetenv("NX_BINARY_DIR")) + "/translate/zh.qm"));
        const QString translated = zh.translate(context.toLatin1().constData(), source.toLatin1().constData());
        QVERIFY2(!translated.isEmpty(), qPrintable(context + ": " + source));
    }

    void nameDialog()
    {
        BaseSetNameDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Set Name"));
        auto* edit = dialog.findChild<QLineEdit*>("fNameEdit");
        auto* ok = dialog.findChild<QPushButton*>("fOkBtn");

        // OK on an empty field: "Setting Error!" and the dialog stays open; then a name closes it.
        // Both the dialog and its box run through the modal seam, as a screen runs them.
        ModalScript script;
        bool stayedOpen = false;
        script.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* shown) {
            ok->click();
            stayedOpen = shown->isVisible() && script.count() == 1;
            edit->insert(QString::fromUtf8("大厅 1"));
            ok->click();
        });
        const int result = NxModal::exec(dialog);
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(stayedOpen);
        QCOMPARE(script.count(), 1);
        QCOMPARE(script.boxes.first().title, QString("Tips"));
        QCOMPARE(script.texts(), QStringList{"Setting Error!"});
        QCOMPARE(dialog.getName(), QString::fromUtf8("大厅 1").toLocal8Bit());
        QCOMPARE(dialog.acceptedName(), dialog.getName());

        // The field takes 32 characters; a 33rd has no effect.
        edit->clear();
        QTest::keyClicks(edit, QString(33, 'a'));
        QCOMPARE(edit->text(), QString(32, 'a'));

        // A null name changes nothing; a local 8-bit name is shown decoded.
        dialog.setName(nullptr);
        QCOMPARE(edit->text(), QString(32, 'a'));
        dialog.setName(QString::fromUtf8("广播区").toLocal8Bit().constData());
        QCOMPARE(edit->text(), QString::fromUtf8("广播区"));

        // Blanks only are a name.
        edit->setText("   ");
        QCOMPARE(execWith(dialog, [&] { ok->click(); }), int(QDialog::Accepted));
        QCOMPARE(dialog.acceptedName(), QByteArray("   "));
    }

    void nameDialogCancels_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << "escape";
        QTest::newRow("cancel") << "fCancelBtn";
        QTest::newRow("title close") << "fCloseBtn";
    }

    void nameDialogCancels()
    {
        QFETCH(QString, how);
        BaseSetNameDialog dialog;
        dialog.setName("old");
        const int result = execWith(dialog, [&] {
            dialog.findChild<QLineEdit*>("fNameEdit")->setText("new");
            if (how == "escape")
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.findChild<QPushButton*>(how)->click();
        });
        QCOMPARE(result, 0);
        QVERIFY(dialog.acceptedName().isEmpty());
    }

    void tipsGroupSlots()
    {
        QWidget parent;
        parent.resize(900, 700);
        MsgTipsGroup group(&parent, 250, 65, 25, 80, 65);
        QCOMPARE(group.count(), 7);
        QCOMPARE(group.slotRect(0), QRect(900 - 25 - 250, 570, 250, 65));
        QCOMPARE(group.slotRect(1).y(), 570 - 70);

        QWidget low;
        low.resize(400, 140);
        MsgTipsGroup none(&low, 250, 65, 25, 80, 65);
        QCOMPARE(none.count(), 0);
        QVERIFY(!none.freeTips());
    }

    void tipsGroupRepacks()
    {
        QWidget parent;
        parent.resize(900, 700);
        parent.show();
        MsgTipsGroup group(&parent, 250, 65, 25, 80, 65);
        MsgTips* taken[3];
        for (int i = 0; i < 3; ++i) {
            taken[i] = group.freeTips();
            QVERIFY(taken[i]);
            taken[i]->setKey(QString("file%1").arg(i));
            taken[i]->showTips(-1);
        }
        QCOMPARE(group.findTips("file1"), taken[1]);
        QVERIFY(!group.findTips("nope"));

        // Hiding the bottom one moves the other two down, in the same order.
        taken[0]->hideTips();
        QVERIFY(!group.findTips("file0"));
        QCOMPARE(group.tipAt(0), taken[1]);
        QCOMPARE(group.tipAt(1), taken[2]);
        QCOMPARE(taken[1]->box()->geometry(), group.slotRect(0));
        QCOMPARE(taken[2]->box()->geometry(), group.slotRect(1));
        QCOMPARE(group.freeTips(), taken[0]);
    }

    void tipsTimers()
    {
        QWidget parent;
        parent.resize(600, 400);
        parent.show();
        MsgTips tip(&parent, QRect(10, 10, 250, 65));
        QSignalSpy hidden(&tip, &MsgTips::updateMsgTipsGroup);

        // An update while the timer runs restarts it with the same time-out: the tip goes a
        // whole time-out (a coarse timer: 5 % early at most) after the update. The wait before
        // the update runs no event loop, so the first timer cannot fire before the update
        // however long a loaded machine makes the wait; without the restart it fires within a
        // time-out of the show, which is sooner.
        QElapsedTimer clock;
        clock.start();
        tip.showTips(1000);
        QThread::msleep(300);
        const qint64 updatedAt = clock.elapsed();
        tip.updateText("50%");
        QCOMPARE(tip.text(), QString("50%"));
        QVERIFY(hidden.wait(30000));
        QVERIFY2(clock.elapsed() >= updatedAt + 950,
                 qPrintable(QString("%1 after the update at %2").arg(clock.elapsed()).arg(updatedAt)));
        QCOMPARE(tip.isShown(), 0);
        QVERIFY(!tip.box()->isVisible());

        // A negative time-out keeps it up, also after a timed show and through updates.
        tip.showTips(100);
        tip.showTips(-1);
        tip.updateText("60%");
        QTest::qWait(300);
        QCOMPARE(tip.isShown(), 1);
        tip.hideTips();
        QCOMPARE(tip.isShown(), 0);
    }
};

QTEST_MAIN(TestBaseWidgets)
#include "tst_basewidgets.moc"
