// Real-window page tour for the smoke test: starts like the console (command-line login), shows
// the main window, then clicks every page button the navigation shows and saves a screenshot of
// the screen for each, named after the page's class, in the folder given by --out. The tour fails
// when the window is not exposed, a button shows no new page, a page's own rendering is one
// colour or its tables list none of the demo installation's rows, or a screenshot is one colour.
#include "core/NxManageCenter.h"
#include "core/NxProcessSettings.h"
#include "ui/app/NxStartup.h"
#include "ui/app/InfoCenterMgr.h"
#include "smoke/SmokeShots.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <set>

namespace {

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// True when the image holds more than one colour.
bool hasContent(const QImage& image)
{
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

bool smokeSaveScreen(const QString& folder, const QString& name)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage image = screen ? screen->grabWindow(0).toImage() : QImage();
    const QString path = folder + QStringLiteral("/smoke-") + name + QStringLiteral(".png");
    if (!hasContent(image)) {
        std::fprintf(stderr, "smoke-tour: %s is blank\n", qPrintable(name));
        return false;
    }
    if (!image.save(path)) {
        std::fprintf(stderr, "smoke-tour: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("smoke-tour: %s\n", qPrintable(path));
    return true;
}

void smokeSettle(int ms)
{
    settle(ms);
}

int main(int argc, char* argv[])
{
    QString out = QStringLiteral(".");
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--out")
            out = QString::fromLocal8Bit(argv[i + 1]);

    nxInitResources();
    storeCommandLine(argc, argv);
    QApplication app(argc, argv);
    NxManageCenter* center = startConsole(app);

    if (runLogin() != 0) {
        std::fprintf(stderr, "smoke-tour: login failed\n");
        return 1;
    }
    int failures = 0;
    {
        auto window = std::make_unique<InfoCenterMgr>(g_windowMode);
        window->show();
        settle(2000);
        if (!window->windowHandle() || !window->windowHandle()->isExposed()) {
            std::fprintf(stderr, "smoke-tour: the main window is not mapped\n");
            return 1;
        }
        auto* groups = window->titlesList();
        auto* buttons = window->findChild<QStackedWidget*>(QStringLiteral("fCenterLeftStacked"));
        std::set<QWidget*> seen;
        for (int row = 0; groups && buttons && row < groups->count(); ++row) {
            if (groups->item(row)->isHidden())
                continue;
            groups->setCurrentRow(row);
            settle(300);
            const auto list = buttons->currentWidget()->findChildren<QPushButton*>();
            for (QPushButton* b : list) {
                if (!b->objectName().endsWith(QLatin1String("MgrBtn")) || !b->isVisibleTo(window.get()))
                    continue;
                const QString button = b->objectName();
                // The entry's first page is already shown (its button disabled); the others are
                // clicked as the operator clicks them.
                if (b != window->currentPageButton()) {
                    if (!b->isEnabled()) {
                        std::fprintf(stderr, "smoke-tour: %s is disabled\n", qPrintable(button));
                        ++failures;
                        continue;
                    }
                    QTest::mouseClick(b, Qt::LeftButton);
                    settle(1500);
                }
                QWidget* page = window->currentPage();
                if (!page || window->currentPageButton() != b || !page->isVisible() || !seen.insert(page).second) {
                    std::fprintf(stderr, "smoke-tour: %s shows no new page (the window shows %s)\n", qPrintable(button),
                                 page ? page->metaObject()->className() : "none");
                    ++failures;
                    continue;
                }
                const QString name = QString::fromLatin1(page->metaObject()->className());
                if (!smokeShowsDemoRows(page))
                    ++failures;
                if (!smokeSaveScreen(out, name))
                    ++failures;
                failures += smokeExtraShots(*window, page, out);
            }
        }
        if (seen.empty()) {
            std::fprintf(stderr, "smoke-tour: no page was shown\n");
            ++failures;
        }
    }
    center->stopAndWait();
    return failures == 0 ? 0 : 1;
}
