// Names and texts a server sends, shown on the main window and in its notices: an installation or
// scheme name is shown literally (never as rich text that loads an image), a long one is elided
// so the window keeps its size and its controls, and a notice shows no more than 1,000
// characters of a very long text. Table cells show at most 256 characters of a name and a few
// marks on each character; direction overrides are shown as marks, never applied; the log pages
// name their source as plain text; a conflict notice shows an id it cannot read as it came.
// Everything comes over the real link from the simulator.
#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"
#include "common/TerminalPageSupport.h"
#include "model/services/NxSchemeListMgr.h"
#include "sim/SimKinds.h"
#include "sim/SimMessage.h"
#include "ui/app/InfoCenterMgr.h"
#include "ui/app/NxNetLosssHandle.h"
#include "ui/base/NxPeerText.h"
#include "ui/system/NxTalkLogInfoForm.h"
#include "ui/system/NxTalkRecordForm.h"
#include "ui/system/NxTermLogInfoForm.h"
#include "ui/system/NxUserLogInfoForm.h"
#include "ui/terminals/NxMicInfoForm.h"
#include "ui/terminals/NxPlayerInfoForm.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <QTextCodec>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

const QChar ellipsis(0x2026);
const QChar acute(0x0301);
const QChar override_(0x202E);
const QChar replacement(0xFFFD);

// What a tooltip shows, read the way a tooltip reads it.
QString tooltipShows(const QString& tooltip)
{
    QTextDocument document;
    document.setHtml(tooltip);
    return document.toPlainText();
}

// True when the widget is shown and lies wholly inside the window.
bool insideWindow(QWidget* widget, QWidget* window)
{
    if (!widget || !widget->isVisible())
        return false;
    const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->rect().contains(r);
}

} // namespace

class TestPeerTexts : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;
    std::unique_ptr<TempWorkDir> caseDir;
    std::unique_ptr<TempWorkDir> dir;
    // One main window for the rows that look at it: each row gives the server its name, has the
    // window show it, and gives the server its demo name back.
    std::unique_ptr<InfoCenterMgr> window;
    QString imagePath;

    void setSystemName(const QString& name)
    {
        std::lock_guard<std::recursive_mutex> guard(fx.installation->lock());
        for (Json::Value& row : fx.installation->table("parameter")->rows())
            if (SimInstallation::text(row, "name") == "System_Name")
                row["value"] = name.toStdString();
    }

    // The settings page reads the server's parameters at each visit, the name among them.
    void readSystemName(const QString& shown)
    {
        window->findChild<QPushButton*>("fSsTaskMgrBtn")->click();
        window->findChild<QPushButton*>("fSystemSetMgrBtn")->click();
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), shown, 10000);
    }

    void setSchemeName(const QString& name)
    {
        QVERIFY(fx.installation->setValue("timerplan", 1, "name", name.toStdString()));
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            NxScheme s;
            NxSchemeListMgr::instance()->findScheme(1, 0, s);
            return QString::fromStdString(s.name) == name;
        }()), 10000);
    }

    // The window fits the screen with its navigation and its window buttons in view.
    static void verifyWindowKeepsItsControls(InfoCenterMgr& window, const QList<QWidget*>& more = {})
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(window.width() <= screen.width(),
                 qPrintable(QString("window %1 px on a screen of %2").arg(window.width()).arg(screen.width())));
        QVERIFY2(window.minimumSizeHint().width() <= screen.width(),
                 qPrintable(QString::number(window.minimumSizeHint().width())));
        QList<QWidget*> controls{window.titlesList(), window.findChild<QPushButton*>("close_btn"),
                                 window.findChild<QPushButton*>("mini_btn"),
                                 window.findChild<QPushButton*>("show_normal_btn")};
        controls << more;
        for (QWidget* w : controls)
            QVERIFY2(insideWindow(w, &window), w ? qPrintable(w->objectName()) : "missing control");
    }

    static void verifyPeerLabel(QLabel* label, const QString& name, int elided)
    {
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), name);
        QCOMPARE(tooltipShows(label->toolTip()), name);
        const QString shown = NxPeerText::shownText(label);
        if (elided == 1) {
            QVERIFY2(shown.endsWith(ellipsis) && shown.size() < name.size(), qPrintable(shown.left(200)));
        } else if (elided == 0) {
            QCOMPARE(shown, name);
        }
    }

private slots:
    void initTestCase()
    {
        TerminalPage::useConsoleLook();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
        QVERIFY(fx.start());
        NxNetLosssHandle::create(fx.center, qApp);
        // A picture on disk that a label reading its text as rich text would draw.
        imagePath = QDir::temp().absoluteFilePath(QString("nx-peertexts-%1.png").arg(QCoreApplication::applicationPid()));
        QImage image(48, 48, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(imagePath));
        caseDir = std::make_unique<TempWorkDir>();
        ModalScript modal;
        window = std::make_unique<InfoCenterMgr>(1);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(modal.texts(), QStringList());
    }

    void cleanupTestCase()
    {
        window.reset();
        caseDir.reset();
        QFile::remove(imagePath);
    }

    void init() { dir = std::make_unique<TempWorkDir>(); }
    void cleanup() { dir.reset(); }

    void names_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("elided"); // 1 elided, 0 whole, -1 as the screen's width allows
        QTest::addColumn<QString>("shown");
        const QString rtl = QString::fromUtf8("שָׁלוֹם עֲלֵיכֶם ").repeated(40).left(357);
        const QString hundred = QString("Campus broadcast centre ").repeated(5).left(100);
        for (const char* where : {"title", "scheme"}) {
            auto row = [&](const char* what) -> QTestData& { return QTest::newRow(qPrintable(QString("%1: %2").arg(where, what))); };
            const QString image = QString("<img src=\"%1\">").arg(imagePath);
            row("short") << QString(where) << "North hall" << 0 << "North hall";
            row("image of /dev/zero") << QString(where) << "<img src=\"/dev/zero\">" << -1 << "<img src=\"/dev/zero\">";
            row("image of a local file") << QString(where) << image << -1 << image;
            row("100 characters") << QString(where) << hundred << 1 << hundred;
            row("357 right-to-left and combining") << QString(where) << rtl << 1 << rtl;
            row("64 KiB") << QString(where) << QString(65536, QChar('N')) << 1 << QString(1000, QChar('N')) + ellipsis;
            row("override") << QString(where) << QString(override_) + "gpj.exe.mp3" << -1 << QString(replacement) + "gpj.exe.mp3";
            row("60,000 marks") << QString(where) << "e" + QString(60000, acute) << 0 << "e" + QString(4, acute);
        }
    }

    void names()
    {
        QFETCH(QString, where);
        QFETCH(QString, name);
        QFETCH(int, elided);
        QFETCH(QString, shown);
        ModalScript modal;
        const QString demoTitle("Campus broadcast centre");
        const QString demoScheme("Default scheme");
        // A row that failed may have left the window wider than the screen: each row starts
        // with the window as it opens, covering the screen.
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        auto restore = qScopeGuard([&] {
            if (where == "title")
                setSystemName(demoTitle);
            else
                fx.installation->setValue("timerplan", 1, "name", demoScheme.toStdString());
        });
        if (where == "title")
            setSystemName(name);
        else
            setSchemeName(name);
        if (QTest::currentTestFailed())
            return;

        QLabel* label = nullptr;
        QList<QWidget*> pageButtons;
        if (where == "title") {
            readSystemName(shown);
            if (QTest::currentTestFailed())
                return;
            label = window->findChild<QLabel*>("title_name_le");
        } else {
            window->findChild<QPushButton*>("fTimerTaskMgrBtn")->click();
            QWidget* page = window->currentPage();
            QVERIFY(page && page->inherits("NxTimerTaskMgrForm"));
            label = page->findChild<QLabel*>("fSchemeNameText");
            QTRY_COMPARE_WITH_TIMEOUT(label->text(), shown, 10000);
            for (const char* b : {"fNewBtn", "fEditBtn", "fDelBtn", "fStartTask", "fStopTask"})
                pageButtons << page->findChild<QPushButton*>(b);
        }
        QTest::qWait(0);
        verifyPeerLabel(label, shown, elided);
        verifyWindowKeepsItsControls(*window, pageButtons);
        TerminalPage::saveGrab(window.get(), QString("peertext-") + QTest::currentDataTag());

        restore.dismiss();
        if (where == "title") {
            setSystemName(demoTitle);
            readSystemName(demoTitle);
        } else {
            setSchemeName(demoScheme);
        }
    }

    // A conflict push naming a 70,000-character terminal and a refusal carrying 64 KiB of text:
    // the notice shows the first 1,000 characters and an ellipsis.
    void longNotices_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("length");
        QTest::newRow("conflict, 70,000-character terminal name") << "conflict" << 70000;
        // 29 characters before the name and 14 after it.
        QTest::newRow("conflict, whole notice of exactly 1,000 characters") << "conflict" << 957;
        QTest::newRow("refusal of 64 KiB") << "refusal" << 65536;
    }

    void longNotices()
    {
        QFETCH(QString, kind);
        QFETCH(int, length);
        ModalScript modal;
        QString shownInBox;
        modal.onBox = [&](BaseMessageDialog* box) {
            shownInBox = box->findChild<QTextEdit*>("infoTextEdit")->toPlainText();
        };
        const QString indent("    ");
        QString notice;
        if (kind == "conflict") {
            const std::string name(size_t(length), 'n');
            fx.sim.push(SimText::push("TerminalConflict", "",
                                      "[{\"terminalId\":\"5\",\"name\":\"" + name + "\",\"ip\":\"10.0.0.5\"}]"));
            QTRY_COMPARE_WITH_TIMEOUT(modal.count(), 1, 10000);
            // "设备ID冲突，请重新设置!" "\r\n" "\r\n" "  ID:5 Name:" is 13 + 2 + 2 + 12 characters.
            const QString head = QString::fromUtf8("设备ID冲突，请重新设置!\r\n\r\n  ID:5 Name:");
            QCOMPARE(head.size(), 29);
            const QString whole = head + QString(length, 'n') + " IP:10.0.0.5\r\n";
            notice = whole.size() <= 1000 ? whole : head + QString(1000 - 29, 'n') + ellipsis;
        } else {
            QVERIFY(fx.installation->setValue("ipamp", 1106, "inUse", std::string(size_t(length), 'u')));
            NxPlayerInfoForm page;
            auto* table = page.findChild<QTableWidget*>("fTerListViewWidget");
            QTRY_VERIFY_WITH_TIMEOUT(TerminalPage::rowOf(table, 1106) >= 0, 10000);
            TerminalPage::selectIds(table, {1106});
            page.findChild<QPushButton*>("fDelTerBtn")->click();
            QTRY_VERIFY_WITH_TIMEOUT(modal.count() >= 3, 10000);
            // "Terminal 1106 is used by " is 25 characters.
            notice = QString("Terminal 1106 is used by ") + QString(1000 - 25, 'u') + ellipsis;
            QVERIFY2(modal.texts().contains(notice), qPrintable(modal.texts().join('\n').left(300)));
            QVERIFY(fx.installation->setValue("ipamp", 1106, "inUse", "region Hall"));
        }
        QVERIFY(notice.size() <= 1001);
        const QString expected = indent + "\r\n" + indent + notice;
        bool found = false;
        for (const ModalScript::Box& b : modal.boxes)
            found = found || b.text == expected;
        QVERIFY2(found, qPrintable(modal.boxes.last().text.left(200)));
        // The text widget holds the notice as it is shown: no more of the name than that.
        if (kind == "conflict")
            QCOMPARE(shownInBox.count(QChar('n')), qMin(length, 1000 - 29));
    }

    // Four play terminals or server microphones named by the server, in the list the page is
    // filled from or in change notices while the page shows them (`pushed`): each cell shows at
    // most 256 characters, never splitting a letter from its marks, at most four marks on a
    // letter, and an override as a mark. Visiting the page again (which laid out 60,000 marks a
    // name each time) shows the same cells; the cell keeps the name the server sent.
    void tableNames_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("pushed");
        QString sixMarks;
        for (ushort mark = 0x0300; mark < 0x0306; ++mark)
            sixMarks += QChar(mark);
        const QString accented = "e" + QString(acute);
        for (const char* page : {"player", "mic"}) {
            auto row = [&](const char* what) -> QTestData& { return QTest::newRow(qPrintable(QString("%1: %2").arg(page, what))); };
            row("60,000 marks on one letter") << QString(page) << "e" + QString(60000, acute) << "e" + QString(4, acute) << false;
            row("six marks on a letter") << QString(page) << "a" + sixMarks + "b" << "a" + sixMarks.left(4) + "b" << false;
            row("override") << QString(page) << QString(override_) + "gpj.exe.mp3" << QString(replacement) + "gpj.exe.mp3" << false;
            row("isolates and direction marks") << QString(page)
                << QString::fromUtf8("\u2067abc\u2069 \u200Fx\u202A\u200E")
                << QString(replacement) + "abc" + replacement + " x" + replacement << false;
            row("64 KiB") << QString(page) << QString(65536, QChar('N')) << QString(256, QChar('N')) + ellipsis << false;
            // 1 + 200 x 2 units: the cut after 256 units would split the 128th letter from its mark.
            row("cut before a letter's mark") << QString(page) << "x" + accented.repeated(200) << "x" + accented.repeated(127) + ellipsis << false;
            row("60,000 marks pushed") << QString(page) << "e" + QString(60000, acute) << "e" + QString(4, acute) << true;
            row("override pushed") << QString(page) << QString(override_) + "gpj.exe.mp3" << QString(replacement) + "gpj.exe.mp3" << true;
            row("64 KiB pushed") << QString(page) << QString(65536, QChar('N')) << QString(256, QChar('N')) + ellipsis << true;
        }
    }

    void tableNames()
    {
        QFETCH(QString, page);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(bool, pushed);
        ModalScript modal;
        const bool player = page == "player";
        const std::string tableName = player ? "ipamp" : "dsk61";
        const QList<int> ids = player ? QList<int>{1101, 1102, 1103, 1104} : QList<int>{1601, 1602, 1604, 1605};
        std::vector<std::string> before;
        for (int id : ids)
            before.push_back(SimInstallation::text(fx.installation->rowCopy(tableName, id), "name"));
        auto restore = qScopeGuard([&] {
            for (int i = 0; i < ids.size(); ++i)
                fx.installation->setValue(tableName, ids[i], "name", before[size_t(i)]);
        });
        const auto nameAll = [&] {
            for (int id : ids)
                QVERIFY(fx.installation->setValue(tableName, id, "name", name.toStdString()));
        };
        if (!pushed)
            nameAll();

        // The page alone, as the window holds it; hiding it and showing it again is a visit.
        std::unique_ptr<QWidget> shownPage;
        if (player)
            shownPage.reset(new NxPlayerInfoForm);
        else
            shownPage.reset(new NxMicInfoForm);
        shownPage->resize(1200, 600);
        const int nameColumn = player ? 1 : 0;
        auto* table = shownPage->findChild<QTableWidget*>(player ? "fTerListViewWidget" : "fTermTableWidget");
        QVERIFY(table);
        auto nameCell = [&](int id) {
            const int row = TerminalPage::rowOf(table, id);
            return row < 0 ? nullptr : table->item(row, nameColumn);
        };
        if (pushed) {
            // The page shows the names it was filled with; then the server renames the four.
            shownPage->show();
            QVERIFY(QTest::qWaitForWindowExposed(shownPage.get()));
            for (int i = 0; i < ids.size(); ++i)
                QTRY_VERIFY_WITH_TIMEOUT(nameCell(ids[i]) && nameCell(ids[i])->text() == QString::fromStdString(before[size_t(i)]),
                                         10000);
            nameAll();
            if (QTest::currentTestFailed())
                return;
        }
        for (int visit = 0; visit < 2; ++visit) {
            shownPage->show();
            for (int id : ids) {
                QTRY_VERIFY_WITH_TIMEOUT(nameCell(id) && nameCell(id)->text() == shown, 10000);
                QCOMPARE(NxPeerText::sourceText(nameCell(id)), name);
            }
            table->viewport()->repaint();
            shownPage->hide();
            QCoreApplication::processEvents();
        }
        QCOMPARE(modal.count(), 0);
    }

    // A conflict push whose ids are beyond 32 bits or no numbers: each is shown as the text it
    // is, after the readable ones, never as another terminal's id; a name's override is a mark.
    void conflictIds_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("lines");
        QTest::newRow("id text beyond 32 bits")
            << R"([{"terminalId":"4294967297","name":"far","ip":"10.0.0.9"},{"terminalId":"20","name":"near","ip":"10.0.0.20"}])"
            << "  ID:20 Name:near IP:10.0.0.20\r\n  ID:4294967297 Name:far IP:10.0.0.9\r\n";
        QTest::newRow("number beyond 32 bits without a name")
            << R"([{"terminalId":4294967297,"name":"","ip":"10.0.0.9"},{"terminalId":3,"name":"three","ip":"10.0.0.3"}])"
            << "  ID:3 Name:three IP:10.0.0.3\r\n  ID:4294967297 Name:4294967297 IP:10.0.0.9\r\n";
        QTest::newRow("ids that are no numbers")
            << R"([{"terminalId":"12x","name":"a","ip":"1"},{"terminalId":"","name":"b","ip":"2"},{"terminalId":"-5","name":"c","ip":"3"}])"
            << "  ID:-5 Name:c IP:3\r\n  ID:12x Name:a IP:1\r\n  ID: Name:b IP:2\r\n";
        QTest::newRow("override in a name")
            << QString(R"([{"terminalId":"7","name":"%1gpj.exe.mp3","ip":"10.0.0.7"}])").arg(override_)
            << QString("  ID:7 Name:%1gpj.exe.mp3 IP:10.0.0.7\r\n").arg(replacement);
    }

    void conflictIds()
    {
        QFETCH(QString, body);
        QFETCH(QString, lines);
        ModalScript modal;
        fx.sim.push(SimText::push("TerminalConflict", "", body.toUtf8().toStdString()));
        QTRY_COMPARE_WITH_TIMEOUT(modal.count(), 1, 10000);
        const QString indent("    ");
        QCOMPARE(modal.boxes.at(0).text,
                 indent + "\r\n" + indent + QString::fromUtf8("设备ID冲突，请重新设置!\r\n") + "\r\n" + lines);
    }

    // The log pages name their source, the log server's host from the server's parameter, as
    // plain text: markup is shown as it is and never loads an image or reads a device.
    void logSourceLabel_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("shownHost");
        const QString image = QString("<img src=\"%1\">").arg(imagePath);
        for (const char* page : {"talk", "term", "user", "record"})
            QTest::newRow(qPrintable(QString("%1: image of a local file").arg(page))) << QString(page) << image << image;
        QTest::newRow("talk: image of /dev/zero") << "talk" << "<img src=\"/dev/zero\">" << "<img src=\"/dev/zero\">";
        QTest::newRow("talk: override") << "talk" << QString(override_) + "lacol" << QString(replacement) + "lacol";
    }

    void logSourceLabel()
    {
        QFETCH(QString, page);
        QFETCH(QString, host);
        QFETCH(QString, shownHost);
        QVERIFY(simSetTalkLogServer(*fx.installation, (host + ":8666").toStdString()));
        auto restore = qScopeGuard([this] { simSetTalkLogServer(*fx.installation, "127.0.0.1:0"); });
        ModalScript modal;
        std::unique_ptr<QWidget> form;
        if (page == "talk")
            form.reset(new NxTalkLogInfoForm);
        else if (page == "term")
            form.reset(new NxTermLogInfoForm);
        else if (page == "user")
            form.reset(new NxUserLogInfoForm);
        else
            form.reset(new NxTalkRecordForm);
        // The working folder names no log database account: the page says it cannot connect.
        QCOMPARE(modal.texts(), QStringList{"Talkback log server connect error!"});
        form->resize(900, 400);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* label = form->findChild<QLabel*>("fDataSourceLabel");
        const QString word = QString::fromUtf8(page == "record" ? "录音主机" : "日志主机");
        const QString expected = "[ " + word + QString::fromUtf8("：") + shownHost + " ]";
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), expected);
        QCOMPARE(tooltipShows(label->toolTip()), expected);
        TerminalPage::saveGrab(form.get(), QString("peertext-log-") + QTest::currentDataTag());
    }
};

QTEST_MAIN(TestPeerTexts)
#include "tst_peertexts.moc"
