#include "smoke/SmokeShots.h"

#include "ui/app/InfoCenterMgr.h"
#include "ui/base/NxModal.h"

#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

// One row of the demo installation that each page lists, looked for in the page's own tables
// (the system page: the field that shows the installation's name).
struct DemoRow
{
    const char* page;
    const char* text;
};

const DemoRow demoRows[] = {
    {"NxPlanTaskMgrForm", "Announcement"},
    {"NxTimerTaskMgrForm", "Class bell"},
    {"NxSsTaskMgrForm", "Manual bell"},
    {"NxPlayerInfoForm", "Lobby column"},
    {"NxMicInfoForm", "Front desk"},
    {"NxCapInfoForm", "Line in A"},
    {"NxTtsInfoForm", "Announcer"},
    {"NxFAlarmInfoForm", "Building A panel"},
    {"NxMediaMgrForm", "bell.mp3"},
    {"NxRegionMgrForm", "Teaching building"},
    {"NxSystemSettingForm", "Campus broadcast centre"},
    {"NxUserLogInfoForm", "admin"},
    {"NxTermLogInfoForm", "Terminal 5"},
};

bool tableHolds(const QTableWidget* table, const QString& text)
{
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            if (table->item(r, c) && table->item(r, c)->text() == text)
                return true;
    return false;
}

// Every cell text of the page's tables, for the message of a failed check.
QString tableTexts(QWidget* page)
{
    QStringList texts;
    for (const QTableWidget* t : page->findChildren<QTableWidget*>())
        for (int r = 0; r < t->rowCount() && r < 5; ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (t->item(r, c))
                    texts << t->objectName() + QLatin1Char(':') + t->item(r, c)->text();
    return texts.join(QLatin1String(" | "));
}

bool oneColour(const QImage& image)
{
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

// Clicks the row's first cell with the mouse and lets the page answer the selection.
void clickRow(QTableWidget* table, int row)
{
    table->scrollToItem(table->item(row, 0));
    const QRect cell = table->visualItemRect(table->item(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    smokeSettle(500);
}

// Clicks the button with a dialog hook that hands the first dialog it opens to `shoot` (which
// returns its failures) and cancels it and anything it raises meanwhile; a click that opens no
// dialog is a failure too.
int clickAndShoot(QPushButton* b, const std::function<int(QDialog*)>& shoot)
{
    int failures = 0;
    bool shown = false;
    NxModal::setDialogHook([&](QDialog* dialog) {
        if (shown)
            return 0; // a message box the dialog raises while it is being photographed
        shown = true;
        failures += shoot(dialog);
        return 0;
    });
    b->click();
    NxModal::setDialogHook({});
    if (!shown) {
        std::fprintf(stderr, "smoke-tour: %s opened no dialog\n", qPrintable(b->objectName()));
        ++failures;
    }
    smokeSettle(300);
    return failures;
}

// Selects the first row of the page's table and clicks the named button; the dialog that opens
// is shown as a real window, photographed as smoke-<dialog class>.png and then cancelled.
int shootDialog(QWidget* page, const char* table, const char* button, const QString& folder)
{
    auto* t = page->findChild<QTableWidget*>(QString::fromLatin1(table));
    auto* b = page->findChild<QPushButton*>(QString::fromLatin1(button));
    if (!t || !b || t->rowCount() == 0) {
        std::fprintf(stderr, "smoke-tour: no row or no %s on %s\n", button, page->metaObject()->className());
        return 1;
    }
    // As the operator does it: a click on the row's first cell enables the page's row buttons.
    clickRow(t, 0);
    if (!b->isEnabled()) {
        std::fprintf(stderr, "smoke-tour: %s stays disabled with a row of %s selected\n", button,
                     page->metaObject()->className());
        return 1;
    }
    return clickAndShoot(b, [&](QDialog* dialog) {
        smokeSettle(1000);
        return smokeSaveScreen(folder, QString::fromLatin1(dialog->metaObject()->className())) ? 0 : 1;
    });
}

// Downloads large.mp3 (else the last entry: files come after folders) into a temporary
// folder, so the transfer queue shows a job, and photographs the page as smoke-NxMediaMgrForm-queue.
int shootTransfer(QWidget* page, const QString& folder)
{
    auto* t = page->findChild<QTableWidget*>(QStringLiteral("fMediaTableWidget"));
    auto* b = page->findChild<QPushButton*>(QStringLiteral("fDownloadBtn"));
    // The listing comes from the file service after the page opens; on a loaded machine it can
    // take longer than the page's settling time.
    for (int waited = 0; t && t->rowCount() == 0 && waited < 15000; waited += 100)
        smokeSettle(100);
    if (!t || !b || t->rowCount() == 0) {
        std::fprintf(stderr, "smoke-tour: the media page lists nothing to download\n");
        return 1;
    }
    static QTemporaryDir target;
    int row = t->rowCount() - 1;
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0) && t->item(r, 0)->text() == QLatin1String("large.mp3"))
            row = r;
    t->clearSelection();
    clickRow(t, row);
    NxModal::setFileHook([](NxModal::FileKind, const QString&, const QString&, const QString&) {
        return QStringList{target.path()};
    });
    NxModal::setDialogHook([](QDialog*) { return 1; });
    b->click();
    NxModal::setFileHook({});
    NxModal::setDialogHook({});
    // The queue must show the download running: its state "正在下载" beside the file's name.
    auto* queue = page->findChild<QTableWidget*>(QStringLiteral("fUpOrDownTableWidget"));
    const QString name = t->item(row, 0) ? t->item(row, 0)->text() : QString();
    auto running = [&] {
        for (int r = 0; queue && r < queue->rowCount(); ++r)
            if (queue->item(r, 0) && queue->item(r, 0)->text() == QString::fromUtf8("正在下载") && queue->item(r, 1)
                && queue->item(r, 1)->text().endsWith(name))
                return true;
        return false;
    };
    for (int waited = 0; !running() && waited < 10000; waited += 100)
        smokeSettle(100);
    // Once the screen has drawn it, photographed while the download still runs.
    smokeSettle(running() ? 700 : 0);
    if (!running() || !smokeSaveScreen(folder, QStringLiteral("NxMediaMgrForm-queue")) || !running()) {
        std::fprintf(stderr, "smoke-tour: the transfer queue shows no running download of %s\n", qPrintable(name));
        return 1;
    }
    return 0;
}

// Clicks the page's New button; the task editor that opens is photographed on each of its
// content pages (files with the media library listed, capture units, text to speech) as
// smoke-<editor class>-file, -capture and -tts, then cancelled.
int shootEditorKinds(QWidget* page, const QString& folder)
{
    auto* b = page->findChild<QPushButton*>(QStringLiteral("fNewBtn"));
    if (!b) {
        std::fprintf(stderr, "smoke-tour: no fNewBtn on %s\n", page->metaObject()->className());
        return 1;
    }
    return clickAndShoot(b, [&](QDialog* dialog) {
        const QString name = QString::fromLatin1(dialog->metaObject()->className());
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fTypeComboBox"));
        const char* const kinds[] = {"file", "capture", "tts"};
        int failures = 0;
        for (int i = 0; i < 3; ++i) {
            if (types)
                types->setCurrentIndex(i);
            smokeSettle(i == 0 ? 1000 : 300);
            if (!smokeSaveScreen(folder, name + QLatin1Char('-') + QLatin1String(kinds[i])))
                ++failures;
        }
        return failures;
    });
}

} // namespace

bool smokeShowsDemoRows(QWidget* page)
{
    const QString name = QString::fromLatin1(page->metaObject()->className());
    if (oneColour(page->grab().toImage())) {
        std::fprintf(stderr, "smoke-tour: %s is blank\n", qPrintable(name));
        return false;
    }
    for (const DemoRow& demo : demoRows) {
        if (name != QLatin1String(demo.page))
            continue;
        const QString text = QString::fromUtf8(demo.text);
        auto shows = [&] {
            for (const QTableWidget* table : page->findChildren<QTableWidget*>())
                if (tableHolds(table, text))
                    return true;
            for (const QLineEdit* field : page->findChildren<QLineEdit*>())
                if (field->text() == text)
                    return true;
            return false;
        };
        // Lists come from the server (and the file service) after the page opens.
        QElapsedTimer clock;
        clock.start();
        while (!shows() && clock.elapsed() < 15000)
            smokeSettle(100);
        if (!shows()) {
            std::fprintf(stderr, "smoke-tour: %s shows none of the demo installation's rows (no \"%s\"): %s\n",
                         qPrintable(name), demo.text, qPrintable(tableTexts(page).left(400)));
            return false;
        }
        return true;
    }
    std::fprintf(stderr, "smoke-tour: no demo row is known for %s\n", qPrintable(name));
    return false;
}

int smokeExtraShots(InfoCenterMgr&, QWidget* page, const QString& folder)
{
    const QString name = QString::fromLatin1(page->metaObject()->className());
    if (name == QLatin1String("NxMicInfoForm"))
        return shootDialog(page, "fTermTableWidget", "fSetBtn", folder);
    if (name == QLatin1String("NxMediaMgrForm"))
        return shootTransfer(page, folder);
    if (name == QLatin1String("NxPlanTaskMgrForm") || name == QLatin1String("NxTimerTaskMgrForm"))
        return shootEditorKinds(page, folder);
    return 0;
}
