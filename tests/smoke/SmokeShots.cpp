#include "smoke/SmokeShots.h"

#include "ui/app/InfoCenterMgr.h"
#include "ui/base/NxModal.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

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
    t->selectRow(0);
    b->setEnabled(true);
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
    t->selectRow(row);
    NxModal::setFileHook([](NxModal::FileKind, const QString&, const QString&, const QString&) {
        return QStringList{target.path()};
    });
    NxModal::setDialogHook([](QDialog*) { return 1; });
    b->click();
    NxModal::setFileHook({});
    NxModal::setDialogHook({});
    smokeSettle(700);
    return smokeSaveScreen(folder, QStringLiteral("NxMediaMgrForm-queue")) ? 0 : 1;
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
