// Names and texts a server sends, shown on the main window and in its notices: an installation or
// scheme name is shown literally (never as rich text that loads an image), a long one is elided
// so the window keeps its size and its controls, and a notice shows no more than 1,000
// characters of a very long text. Everything comes over the real link from the simulator.
#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"
#include "common/TerminalPageSupport.h"
#include "model/services/NxSchemeListMgr.h"
#include "sim/SimMessage.h"
#include "ui/app/InfoCenterMgr.h"
#include "ui/app/NxNetLosssHandle.h"
#include "ui/base/NxPeerText.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <QTextCodec>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

const QChar ellipsis(0x2026);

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
    std::unique_ptr<TempWorkDir> dir;
    QString imagePath;

    void setSystemName(const QString& name)
    {
        std::lock_guard<std::recursive_mutex> guard(fx.installation->lock());
        for (Json::Value& row : fx.installation->table("parameter")->rows())
            if (SimInstallation::text(row, "name") == "System_Name")
                row["value"] = name.toStdString();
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
    }

    void cleanupTestCase() { QFile::remove(imagePath); }

    void init() { dir = std::make_unique<TempWorkDir>(); }
    void cleanup() { dir.reset(); }

    void names_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("elided"); // 1 elided, 0 whole, -1 as the screen's width allows
        const QString rtl = QString::fromUtf8("שָׁלוֹם עֲלֵיכֶם ").repeated(40).left(357);
        const QString hundred = QString("Campus broadcast centre ").repeated(5).left(100);
        for (const char* where : {"title", "scheme"}) {
            auto row = [&](const char* what) -> QTestData& { return QTest::newRow(qPrintable(QString("%1: %2").arg(where, what))); };
            row("short") << QString(where) << "North hall" << 0;
            row("image of /dev/zero") << QString(where) << "<img src=\"/dev/zero\">" << -1;
            row("image of a local file") << QString(where) << QString("<img src=\"%1\">").arg(imagePath) << -1;
            row("100 characters") << QString(where) << hundred << 1;
            row("357 right-to-left and combining") << QString(where) << rtl << 1;
            row("64 KiB") << QString(where) << QString(65536, QChar('N')) << 1;
        }
    }

    void names()
    {
        QFETCH(QString, where);
        QFETCH(QString, name);
        QFETCH(int, elided);
        ModalScript modal;
        const QString demoTitle("Campus broadcast centre");
        const QString demoScheme("Default scheme");
        if (where == "title")
            setSystemName(name);
        else
            setSchemeName(name);

        InfoCenterMgr window(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLabel* label = nullptr;
        QList<QWidget*> pageButtons;
        if (where == "title") {
            QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), name, 10000);
            label = window.findChild<QLabel*>("title_name_le");
        } else {
            window.findChild<QPushButton*>("fTimerTaskMgrBtn")->click();
            QWidget* page = window.currentPage();
            QVERIFY(page && page->inherits("NxTimerTaskMgrForm"));
            label = page->findChild<QLabel*>("fSchemeNameText");
            QTRY_COMPARE_WITH_TIMEOUT(label->text(), name, 10000);
            for (const char* b : {"fNewBtn", "fEditBtn", "fDelBtn", "fStartTask", "fStopTask"})
                pageButtons << page->findChild<QPushButton*>(b);
        }
        QTest::qWait(0);
        verifyPeerLabel(label, name, elided);
        verifyWindowKeepsItsControls(window, pageButtons);
        TerminalPage::saveGrab(&window, QString("peertext-") + QTest::currentDataTag());

        window.close();
        if (where == "title")
            setSystemName(demoTitle);
        else
            setSchemeName(demoScheme);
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
            InfoCenterMgr window(1);
            window.findChild<QPushButton*>("fPlayerMgrBtn")->click();
            auto* table = window.currentPage()->findChild<QTableWidget*>("fTerListViewWidget");
            QTRY_VERIFY_WITH_TIMEOUT(TerminalPage::rowOf(table, 1106) >= 0, 10000);
            TerminalPage::selectIds(table, {1106});
            window.currentPage()->findChild<QPushButton*>("fDelTerBtn")->click();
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
};

QTEST_MAIN(TestPeerTexts)
#include "tst_peertexts.moc"
