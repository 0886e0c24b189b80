#ifndef NXLOGINBENCHSUPPORT_H
#define NXLOGINBENCHSUPPORT_H

// Shared pieces of the benchmarks that log in to the simulated server: the login itself and an
// event-loop spin.

#include "core/NxManageCenter.h"
#include "model/devices/NxInstall.h"
#include "model/devices/NxViewCtrCenter.h"
#include "sim/SimInstallation.h"
#include "sim/SimServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <memory>

namespace NxBench {

// Starts `sim` on a free loopback port serving `installation` to the account admin/secret, and
// logs a centre in to it with the managers installed and the view centre created, as the
// console does. The centre lives as long as the process, as the caches do. Null (with the reason
// printed) when the server does not start or the login does not come online.
inline NxManageCenter *logIn(SimServer &sim, const std::shared_ptr<SimInstallation> &installation)
{
    sim.addAccount("admin", "secret");
    sim.addHandler(installation);
    if (!sim.start(0)) {
        std::printf("cannot start the simulated server\n");
        return nullptr;
    }
    auto *centre = new NxManageCenter;
    nxInstallManagers(centre);
    NxViewCtrCenter::create(centre);
    centre->setServer("127.0.0.1", sim.port());
    centre->setUser("admin", "secret");
    centre->start();
    if (!QTest::qWaitFor([centre] { return centre->state() == NxNetManage::StateOnline; }, 10000)) {
        std::printf("no login\n");
        return nullptr;
    }
    return centre;
}

// Runs the event loop for `ms` milliseconds.
inline void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace NxBench

#endif
