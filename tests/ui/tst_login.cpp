/*
 * Drives the login dialog, the login object behind it, the command-line start and the notices
 * about a lost link or a terminal conflict, all against a simulated server running in the same
 * process. Tests that need a server build a Link first, which starts it and writes its port to
 * config.ini, and then act through named widgets or runLogin(). Modal boxes and dialogs block
 * their caller, so a ModalScript is set up beforehand to deal with them and record what they
 * showed. Outcomes are checked on both sides: dialog, link state and config.ini here, and received
 * requests and clients on the server.
 */
#include "core/NxLoginConfig.h"
#include "core/NxManageCenter.h"
#include "core/NxProcessSettings.h"
#include "ui/app/NxNetLosssHandle.h"
#include "ui/app/NxStartup.h"
#include "sim/SimMessage.h"
#include "sim/SimServer.h"
#include "ui/app/InfoCenterMgr.h"
#include "ui/base/LoginDialog.h"
#include "common/ModalScript.h"
#include "common/UiTestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCodec>
#include <QTextEdit>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {
// A console side (centre, loss handler) and a simulated server with one account, in a fresh
// working directory whose config.ini points at the server.
struct Link {
    // Members are destroyed in reverse order, after the destructor body: handler before the centre
    // it points to, then the server, and the directory last. Reordering them would change that.
    TempWorkDir dir;
    SimServer sim;
    NxManageCenter center;
    // Created in the constructor body rather than as a plain member, so that it comes after
    // config.ini is written and g_manageCenter is set.
    std::unique_ptr<NxNetLosssHandle> handler;

    // extraConfig is appended straight after the ServerPort line, so its lines land in the
    // [Setting] section. Each must be a complete "Key=value\n" line.
    explicit Link(const QByteArray& extraConfig = QByteArray())
    {
        sim.addAccount("admin", "admin123");
        // The server has to be running before config.ini is written, because its port is read back
        // from sim.port() for the ServerPort line.
        sim.start(0);
        QFile config(dir.filePath("config.ini"));
        config.open(QIODevice::WriteOnly);
        config.write("[Setting]\nServerPort=" + QByteArray::number(sim.port()) + "\n" + extraConfig);
        config.close();
        // The global points at a member of this Link, so it must not outlive it; the destructor
        // sets it back to null. Two Links alive at once would overwrite each other's pointer.
        g_manageCenter = &center;
        handler = std::make_unique<NxNetLosssHandle>(&center, qApp);
    }
    ~Link()
    {
        // The receive thread calls into the handler, so it ends first.
        center.stopAndWait();
        g_manageCenter = nullptr;
    }
};

// Finds the fields by object name and dereferences the result unchecked, so renaming one of these
// widgets crashes the tests instead of failing a check. The text is set directly, without key
// events.
void fill(LoginDialog& dialog, const QString& ip, const QString& user, const QString& password)
{
    dialog.findChild<QLineEdit*>("connect_ip_edit")->setText(ip);
    dialog.findChild<QLineEdit*>("nameLineEdit")->setText(user);
    dialog.findChild<QLineEdit*>("fPassLineEdit")->setText(password);
}

// Builds a C-style argument array from args and hands it to storeCommandLine(). The pointers put
// in argv lead into the returned byte arrays, so the caller must keep the result alive as long as
// argv is used. Callers pass an empty argv, since entries are appended to it.
std::vector<QByteArray> storeArgs(const QStringList& args, std::vector<char*>& argv)
{
    std::vector<QByteArray> bytes;
    for (const QString& a : args)
        bytes.push_back(a.toLocal8Bit());
    // Pointers are taken in a second pass, once the vector has its final size. Returning the
    // vector moves it or builds it in place, which leaves these buffers where they are.
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    storeCommandLine(int(argv.size()), argv.data());
    return bytes;
}

// Shown when the server turns the login down: "wrong user name or password, please enter again".
// Stored as UTF-8 bytes, so uses go through QString::fromUtf8().
const char* const refusedText = "用户名或者密码错误，请重新输入!";
// Shown when the link is lost or cannot be made: "connection timed out, please log in again".
const char* const lostText = "连接超时，请重新登陆!";
}

// Qt Test runs the private slots as test functions: initTestCase() once at the start, cleanup()
// after each test function and each of its data rows. A slot ending in _data supplies the rows for
// the slot of the same name without the suffix.
class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        nxInitResources();
        // storeArgs() encodes with toLocal8Bit(), which follows this codec. Fixing it to UTF-8
        // makes the byte lengths of the Chinese names the same on machines with other locales.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    }

    // The command line and the password are global and would carry over into the next row or test.
    // Qt Test calls this after a failed check too, so the reset does not depend on the test
    // reaching its end.
    void cleanup()
    {
        clearCommandLine();
        g_loginPassword.clear();
    }

    void validators_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("ip highest") << "connect_ip_edit" << "255.255.255.254" << "255.255.255.254";
        QTest::newRow("ip 255 in the last octet") << "connect_ip_edit" << "10.0.0.255" << "10.0.0.25";
        // Only the refused key is lost; the keys typed after it still go in.
        QTest::newRow("ip letters") << "connect_ip_edit" << "10.a0.0.1" << "10.0.0.1";
        QTest::newRow("password 20 at most") << "fPassLineEdit" << QString(21, 'a') << QString(20, 'a');
        // The hyphen, the space and the underscore are dropped one by one, leaving "abc9".
        QTest::newRow("password letters and digits only") << "fPassLineEdit" << "ab-c 9_" << "abc9";
    }

    void validators()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TempWorkDir dir;
        // The braces matter: with parentheses, LoginDialog dialog(QString()) would declare a
        // function instead of creating a dialog.
        LoginDialog dialog{QString()};
        auto* edit = dialog.findChild<QLineEdit*>(field);
        edit->clear();
        // Typed key by key, because the rules under test act on each keystroke; setting the text
        // in one go would not exercise them.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    void title_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("title");
        QTest::newRow("no config.ini") << QByteArray() << QString::fromUtf8("管理中心");
        // A Title key that is present but empty gives the same default title as a missing file.
        QTest::newRow("empty title") << QByteArray("[Setting]\nTitle=\n") << QString::fromUtf8("管理中心");
        QTest::newRow("stored title") << QByteArray("[Setting]\nTitle=North Hall\nUser=op\nServerIp=10.0.0.7\n")
                                      << "North Hall";
    }

    void title()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, title);
        TempWorkDir dir;
        // An empty config means that no file is created at all, which is the "no config.ini" row.
        // The QFile is local to this block, so it is flushed and closed before the dialog is
        // built.
        if (!config.isEmpty()) {
            QFile file(dir.filePath("config.ini"));
            file.open(QIODevice::WriteOnly);
            file.write(config);
        }
        LoginDialog dialog{QString()};
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(dialog.findChild<QLabel*>("login_title_edit")->text(), title);
        QCOMPARE(dialog.findChild<QPushButton*>("ok_btn")->text(), QString::fromUtf8("连接"));
        // isHidden() is true only for a widget hidden explicitly. The dialog is never shown here,
        // so isVisible() would be false for every child and prove nothing.
        QVERIFY(dialog.findChild<QLineEdit*>("connect_port_edit")->isHidden());
        // Only the "stored title" row carries a user and an address to prefill.
        if (config.contains("User=op")) {
            QCOMPARE(dialog.findChild<QLineEdit*>("nameLineEdit")->text(), QString("op"));
            QCOMPARE(dialog.findChild<QLineEdit*>("connect_ip_edit")->text(), QString("10.0.0.7"));
        }
    }

    void emptyFieldAndClosing()
    {
        Link link;
        // The bare file name works because the Link's temporary directory is the working
        // directory. The snapshot is compared byte for byte later, to show that a refused attempt
        // leaves the file untouched.
        const QByteArray before = [&] { QFile f("config.ini"); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        LoginDialog dialog{QString("admin123")};
        fill(dialog, "127.0.0.1", "", "admin123");
        QCOMPARE(dialog.findChild<QLineEdit*>("fPassLineEdit")->text(), QString("admin123"));
        // Has to exist before the click handler runs, since the handler does not return until its
        // message box is closed.
        ModalScript script;
        dialog.on_login_clicked();
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8("用户名或者密码不能为空，请重新输入!")});
        QCOMPARE(script.boxes.first().title, QString::fromUtf8("提示"));
        // The empty name is caught before any connection is made.
        QCOMPARE(link.sim.clientCount(), 0);
        QVERIFY(!dialog.isAccepted());
        QFile after("config.ini");
        after.open(QIODevice::ReadOnly);
        QCOMPARE(after.readAll(), before);

        // Escape does not close the dialog; the title close button does, unaccepted.
        bool stayed = false;
        // This callback runs inside the exec() below. It only records what it sees, because a
        // QVERIFY failing in here would return from the lambda and not from the test. The final
        // click is what lets exec() return.
        script.onDialog<LoginDialog>([&](LoginDialog* shown) {
            QTest::keyClick(shown, Qt::Key_Escape);
            stayed = shown->isVisible();
            shown->findChild<QPushButton*>("dialogCloseBtn")->click();
        });
        QCOMPARE(NxModal::exec(dialog), int(QDialog::Rejected));
        QVERIFY(stayed);
        QVERIFY(!dialog.isAccepted());
    }

    // A user name the login record cannot hold (over 19 bytes) or a password the field would cut
    // is refused before connecting, with a message that says so; nothing is stored or sent.
    void overLongNameOrPassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("retyped"); // the operator edits the password field afterwards
        QTest::addColumn<QString>("shown");
        const QString nameTooLong = "User name is too long: at most 19 bytes (6 Chinese characters)!";
        const QString passwordTooLong = "Password is too long: at most 20 characters!";
        const QString refused = QString::fromUtf8(refusedText);
        // Each of these characters takes 3 bytes in UTF-8, so seven make 21, over the limit of 19.
        // The six in the later row make 18 and fit.
        QTest::newRow("seven Chinese characters") << QString::fromUtf8("七个汉字的名字") << "admin123" << false
                                                  << nameTooLong;
        QTest::newRow("20 bytes") << QString(20, 'u') << "admin123" << false << nameTooLong;
        // The server knows only "admin", so its refusal is the proof that this name passed the
        // length check and was sent.
        QTest::newRow("19 bytes go to the server") << QString(19, 'u') << "admin123" << false << refused;
        QTest::newRow("six Chinese characters go to the server") << QString::fromUtf8("六个汉字名字") << "admin123"
                                                                 << false << refused;
        QTest::newRow("21-character password") << "admin" << QString(21, 'p') << false << passwordTooLong;
        QTest::newRow("20-character password goes to the server") << "admin" << QString(20, 'p') << false << refused;
        // The Backspace is an edit by the operator, after which the length message no longer
        // applies and the login goes out, to be refused by the server.
        QTest::newRow("cut password edited by the operator") << "admin" << QString(21, 'p') << true << refused;
    }

    void overLongNameOrPassword()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, retyped);
        QFETCH(QString, shown);
        Link link("ServerIp=127.0.0.1\nUser=previous\n");
        const QByteArray before = [&] { QFile f("config.ini"); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        LoginDialog dialog{QString()};
        // Uses the dialog's own setters instead of fill(), so that the dialog itself receives the
        // uncut value; the password field alone keeps just 20 characters.
        dialog.setServerIp("127.0.0.1");
        dialog.setUser(user);
        dialog.setPassword(password);
        if (retyped)
            QTest::keyClick(dialog.findChild<QLineEdit*>("fPassLineEdit"), Qt::Key_Backspace);
        ModalScript script;
        dialog.on_login_clicked();
        QCOMPARE(script.texts(), QStringList{shown});
        QVERIFY(!dialog.isAccepted());
        // The expected message selects the checks: the server's refusal means a login was sent,
        // while either length message means that nothing was sent, connected or stored.
        if (shown != QString::fromUtf8(refusedText)) {
            QCOMPARE(int(link.sim.received().size()), 0);
            QCOMPARE(link.sim.clientCount(), 0);
            QFile after("config.ini");
            QVERIFY(after.open(QIODevice::ReadOnly));
            QCOMPARE(after.readAll(), before);
        } else {
            // The server got the login, with the name as entered.
            const std::vector<SimRequest> logins = link.sim.received("LOGIN");
            QCOMPARE(int(logins.size()), 1);
            const QJsonObject sent = QJsonDocument::fromJson(QByteArray::fromStdString(logins[0].body)).object();
            QCOMPARE(sent.value("Name").toString(), user);
        }
    }

    // The login object itself refuses what the record cannot hold, without connecting, rather
    // than logging in with an empty or the previous name.
    void loginConfigRefusesOverLongName()
    {
        Link link;
        NxLoginConfig config("config.ini");
        config.setCenter(&link.center);
        config.setServerIp("127.0.0.1");
        config.setServerPort(link.sim.port());
        // One byte over the limit of 19.
        config.setUser(std::string(20, 'u'));
        config.setPassword("admin123");
        QCOMPARE(config.connectAndLogin(), -1);
        QCOMPARE(int(link.sim.received().size()), 0);
        QCOMPARE(link.sim.clientCount(), 0);
        // The name is made valid again first, so that the -1 below can only come from the
        // password.
        config.setUser("admin");
        config.setPassword(std::string(33, 'p'));
        QCOMPARE(config.connectAndLogin(), -1);
        QCOMPARE(int(link.sim.received().size()), 0);
        // The same object then logs in, which shows that the two refusals left nothing behind in
        // it.
        config.setPassword("admin123");
        QCOMPARE(config.connectAndLogin(), 0);
        QCOMPARE(link.sim.loggedInCount(), 1);
    }

    // A refusal leaves the dialog open; the retry is a fresh attempt that logs in.
    void refusedThenAccepted()
    {
        Link link("ServerIp=10.9.9.9\nUser=old\n");
        LoginDialog dialog{QString()};
        dialog.show();
        fill(dialog, "127.0.0.1", "admin", "wrong1");
        ModalScript script;
        dialog.on_login_clicked();
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(refusedText)});
        QVERIFY(!dialog.isAccepted());
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.findChild<QLineEdit*>("nameLineEdit")->text(), QString("admin"));
        QCOMPARE(dialog.findChild<QLineEdit*>("fPassLineEdit")->text(), QString("wrong1"));

        // A refused login raises no loss notice once its receive loop has ended.
        QTRY_COMPARE(link.center.state(), int(NxNetManage::StateClosed));
        // A late notice would arrive through the event loop, so it is given time after the link
        // has closed. The count of 1 below is the refusal box alone.
        QTest::qWait(300);
        QCOMPARE(script.count(), 1);

        // Only the password is corrected; address and name stay from the first attempt.
        dialog.findChild<QLineEdit*>("fPassLineEdit")->setText("admin123");
        dialog.on_login_clicked();
        QVERIFY(dialog.isAccepted());
        QCOMPARE(link.center.state(), int(NxNetManage::StateOnline));
        // Still the one box from the refusal: a successful login shows none.
        QCOMPARE(script.count(), 1);
        QCOMPARE(link.sim.loggedInCount(), 1);
        // The password is never written, and the new address and user replace the old ones.
        QFile config("config.ini");
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QByteArray stored = config.readAll();
        QVERIFY(!stored.contains("admin123"));
        QVERIFY(!stored.contains("wrong1"));
        // The leading newline ties the match to the start of a line, so a longer key ending in
        // "ServerIp" would not pass.
        QVERIFY2(stored.contains("\nServerIp=127.0.0.1\n"), stored.constData());
        QVERIFY2(stored.contains("\nUser=admin\n"), stored.constData());
        QVERIFY2(!stored.contains("10.9.9.9") && !stored.contains("User=old"), stored.constData());
    }

    // A server that accepts but never answers: the wait keeps the event loop turning (timers
    // and repaints run) and the dialog stays open once the link ends without a notice.
    void loginWaitKeepsEventsFlowing()
    {
        Link link;
        link.sim.setNeverAnswer(true);
        LoginDialog dialog{QString()};
        dialog.show();
        fill(dialog, "127.0.0.1", "admin", "admin123");
        // The link is ended from another thread once the timer below has run a few times while
        // the login waits (or after 5 s without), so a wait that blocked the event loop would
        // fail the check below instead of hanging, and a loaded machine only takes longer.
        std::atomic<int> ticksAfterLogin{0};
        std::thread closer([&] {
            // Waits up to 500 x 10 ms = 5 s for the login request to reach the server, so that the
            // link is not cut before the wait under test has begun.
            for (int i = 0; i < 500 && link.sim.received().empty(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (int i = 0; i < 500 && ticksAfterLogin.load() < 3; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            link.sim.closeClients();
        });
        QTimer timer;
        // Ticks count only once the server has the request. Earlier ones would say nothing about
        // the wait for the answer.
        connect(&timer, &QTimer::timeout, this, [&] {
            if (!link.sim.received().empty())
                ++ticksAfterLogin;
        });
        timer.start(50);
        ModalScript script;
        dialog.on_login_clicked();
        // Joined before the first check: a failing QVERIFY returns from the test, and destroying a
        // std::thread that is still joinable terminates the program.
        closer.join();
        QVERIFY2(ticksAfterLogin.load() >= 3, "no timer ran while the login waited");
        QVERIFY(!dialog.isAccepted());
        QVERIFY(dialog.isVisible());
        QCOMPARE(script.count(), 0);
    }

    // Nothing listens: the loss notice comes during the wait and, confirmed, ends the dialog.
    void connectFailureEndsTheDialog()
    {
        Link link;
        // Stopped only after the Link has written the port to config.ini, so the dialog tries a
        // port that was real but no longer answers.
        link.sim.stop();
        LoginDialog dialog{QString()};
        fill(dialog, "127.0.0.1", "admin", "admin123");
        ModalScript script;
        // Presses the connect button from inside exec(), so the loss notice opens on top of the
        // running dialog, as it would for an operator.
        script.onDialog<LoginDialog>([](LoginDialog* shown) { shown->findChild<QPushButton*>("ok_btn")->click(); });
        QCOMPARE(NxModal::exec(dialog), int(QDialog::Rejected));
        QVERIFY(!dialog.isAccepted());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(lostText)});
    }

    void lossAfterEstablishedLink()
    {
        Link link;
        LoginDialog dialog{QString()};
        fill(dialog, "127.0.0.1", "admin", "admin123");
        dialog.on_login_clicked();
        QVERIFY(dialog.isAccepted());

        // Stands in for the application's windows, to show that confirming the notice closes more
        // than the login dialog.
        QWidget window;
        window.show();
        ModalScript script;
        link.sim.closeClients();
        // The loss is noticed on the receive thread and reported later, so the count is polled
        // instead of read at once.
        QTRY_COMPARE(script.count(), 1);
        QCOMPARE(script.boxes.first().title, QString::fromUtf8("提示"));
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(lostText)});
        // Confirming it closes every window.
        QTRY_VERIFY(!window.isVisible());
    }

    void conflictNotice()
    {
        Link link;
        LoginDialog dialog{QString()};
        fill(dialog, "127.0.0.1", "admin", "admin123");
        dialog.on_login_clicked();
        QVERIFY(dialog.isAccepted());

        // While the notice is open (inside its answer), a second conflict arrives and is dropped.
        ModalScript script;
        QString plain;
        bool markedShown = false;
        // -1 means the callback has not finished yet; the wait further down uses this to tell it
        // from a real count.
        int countWhileOpen = -1;
        script.onBox = [&](BaseMessageDialog* box) {
            // The callback runs for every box, including the later one for the body that is no
            // array. Without this guard that box would push yet another conflict.
            if (script.count() != 1)
                return;
            plain = box->findChild<QTextEdit*>("infoTextEdit")->toPlainText();
            markedShown = link.handler->isConflictShown();
            link.sim.push(SimText::push("TerminalConflict", "", "[{\"terminalId\":\"7\",\"ip\":\"10.0.0.7\"}]"));
            // Keeps the event loop running while the notice is open, so that the second conflict
            // has a chance to arrive and, if it were not dropped, to show.
            QTest::qWait(400);
            countWhileOpen = script.count();
        };
        const std::string body = "[{\"terminalId\":\"20\",\"name\":\"<b>Hall</b>\",\"type\":\"IP\",\"ip\":\"10.0.0.20\"},"
                                 "{\"terminalId\":\"3\",\"name\":\"\",\"type\":\"IP\",\"ip\":\"10.0.0.3\"}]";
        link.sim.push(SimText::push("TerminalConflict", "", body));
        // Waits for both the callback to finish and the handler to clear its mark. Until the mark
        // is cleared a new conflict is dropped, and the push at the end of this test would be
        // lost.
        QTRY_VERIFY_WITH_TIMEOUT(countWhileOpen >= 0 && !link.handler->isConflictShown(), 10000);
        QCOMPARE(script.count(), 1);
        QCOMPARE(countWhileOpen, 1);
        QVERIFY(markedShown);
        // The body names 20 before 3, but the notice must list 3 first; compared as text, "20"
        // would come before "3". The terminal with the empty name shows its ID instead, giving
        // "Name:3".
        const QString expected = QString::fromUtf8("设备ID冲突，请重新设置!\r\n") + "\r\n  ID:3 Name:3 IP:10.0.0.3\r\n"
                                 + "  ID:20 Name:<b>Hall</b> IP:10.0.0.20\r\n";
        // Only the end of the text is compared; whatever precedes the heading is left open.
        QVERIFY2(script.boxes.first().text.endsWith(expected), qPrintable(script.boxes.first().text));
        // Server names are shown as they are, never as markup.
        QVERIFY2(plain.contains("<b>Hall</b>"), qPrintable(plain));

        // Once it is closed the next one shows; a body that is no array lists nothing.
        link.sim.push(SimText::push("TerminalConflict", "", "{\"not\":\"a list\"}"));
        QTRY_COMPARE(script.count(), 2);
        QVERIFY(script.boxes.last().text.endsWith(QString::fromUtf8("设备ID冲突，请重新设置!\r\n\r\n")));
    }

    // A start as the operator runs it: the command-line login, then the main window, which has
    // not received the server's name yet. config.ini keeps the operator's comment, title,
    // sections and order; only the address and user change, in place.
    void startKeepsTheOperatorsConfig()
    {
        Link link;
        // Replaces the file written by the Link, so the server's port has to be carried over for
        // the login to find it.
        const QByteArray original = "; the operator's note\n"
                                    "[Setting]\n"
                                    "ServerPort=" + QByteArray::number(link.sim.port()) + "\n"
                                    "ServerIp=10.9.9.9\n"
                                    "User=old\n"
                                    "Title=My Centre\n"
                                    "\n"
                                    "[Other]\n"
                                    "Key=two words\n";
        {
            QFile f("config.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(original);
        }
        std::vector<char*> argv;
        // keep is not read again, but it owns the bytes that argv points to and must stay in scope
        // past runLogin().
        const auto keep = storeArgs({"console", "-serverip", "127.0.0.1", "-user", "admin", "-password", "admin123"},
                                    argv);
        ModalScript script;
        QCOMPARE(runLogin(), 0);
        QCOMPARE(script.count(), 0);
        QByteArray expected = original;
        expected.replace("ServerIp=10.9.9.9", "ServerIp=127.0.0.1").replace("User=old", "User=admin");
        // Returns a marker when the file cannot be opened, so that a missing file shows up as such
        // in the failure output and not as an empty one.
        auto readConfig = [] {
            QFile f("config.ini");
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
        };
        QCOMPARE(readConfig(), expected);
        {
            // Scoped so that config.ini is compared both while the window exists and after its
            // destructor has run; neither may rewrite the file.
            InfoCenterMgr window(0);
            QCOMPARE(readConfig(), expected);
        }
        QCOMPARE(readConfig(), expected);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("dialogShown");
        QTest::addColumn<int>("result");
        QTest::newRow("all three options log in at once")
            << QStringList{"console", "-serverip", "127.0.0.1", "-user", "admin", "-password", "admin123"} << false
            << 0;
        QTest::newRow("user and password prefill the dialog")
            << QStringList{"console", "-user", "admin", "-password", "admin123"} << true << -1;
        // "-serverip" is followed directly by "-user", which must not be taken as the address. The
        // address stays empty, and the login is refused with a message instead of falling back to
        // the dialog.
        QTest::newRow("address value missing: empty-field message")
            << QStringList{"console", "-serverip", "-user", "admin", "-password", "admin123"} << false << -1;
        QTest::newRow("user too long: refused before connecting")
            << QStringList{"console", "-serverip", "127.0.0.1", "-user", QString::fromUtf8("七个汉字的名字"), "-password",
                           "admin123"}
            << false << -1;
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, dialogShown);
        QFETCH(int, result);
        Link link;
        std::vector<char*> argv;
        const auto keep = storeArgs(args, argv);

        bool shown = false;
        QString shownUser, shownPassword;
        ModalScript script;
        script.onDialog<LoginDialog>([&](LoginDialog* dialog) {
            shown = true;
            shownUser = dialog->findChild<QLineEdit*>("nameLineEdit")->text();
            shownPassword = dialog->findChild<QLineEdit*>("fPassLineEdit")->text();
            // Cancelling ends the dialog, which gives the -1 expected for this row; without the
            // click runLogin() would not return.
            dialog->findChild<QPushButton*>("cancel_btn")->click();
        });

        QCOMPARE(runLogin(), result);
        QCOMPARE(shown, dialogShown);
        // Holds in every row, the refused ones included, since each passes the same password
        // option.
        QCOMPARE(g_loginPassword, QString("admin123"));
        if (dialogShown) {
            QCOMPARE(shownUser, QString("admin"));
            QCOMPARE(shownPassword, QString("admin123"));
        }
        // Success must leave the link online. A failure without the dialog must have shown exactly
        // one message box.
        if (result == 0)
            QCOMPARE(link.center.state(), int(NxNetManage::StateOnline));
        else if (!dialogShown)
            QCOMPARE(script.count(), 1);
        // None of the failing rows may send anything to the server.
        if (result != 0)
            QCOMPARE(int(link.sim.received().size()), 0);
    }
};

// Supplies main() with the application object that the widgets and the handler's qApp need. The
// moc output is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
