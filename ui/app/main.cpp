/*
 * Runs the start-up, then the login; only a successful login creates the window and enters the
 * event loop, otherwise the process ends with status 1.
 */
#include "core/NxManageCenter.h"
#include "core/NxProcessSettings.h"
#include "ui/app/NxStartup.h"
#include "ui/app/InfoCenterMgr.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    nxInitResources();
    storeCommandLine(argc, argv);
    QApplication app(argc, argv);
    NxManageCenter* center = startConsole(app);

    int status = 1;
    if (runLogin() == 0) {
        // Destroyed at the end of this block, before stopAndWait() is called.
        auto window = std::make_unique<InfoCenterMgr>(g_windowMode);
        window->show();
        status = app.exec();
    }
    // The receive thread must not outlive main.
    center->stopAndWait();
    return status;
}
