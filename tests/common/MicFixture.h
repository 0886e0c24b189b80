#ifndef MICFIXTURE_H
#define MICFIXTURE_H

#include "common/LinkFixture.h"
#include "model/devices/NxInstall.h"
#include "model/devices/NxViewCtrCenter.h"
#include "sim/SimInstallation.h"

#include <QTimer>

#include <memory>
#include <string>

// A console logged in to an in-process simulated installation holding the
// tables a test loads, with the model's managers installed and the view-side
// centre created (once per process, as the caches are).
class MicFixture : public LinkFixture
{
public:
    std::shared_ptr<SimInstallation> installation = std::make_shared<SimInstallation>(false);

    explicit MicFixture(const std::string &tables)
    {
        std::string error;
        if (!installation->loadJson(tables, &error))
            qFatal("fixture tables: %s", error.c_str());
        sim.addHandler(installation);
        nxInstallManagers(center.get());
        NxViewCtrCenter::create(center.get());
    }

    // Moves the clock past the answer limit while a request waits, once the
    // server has read it (after stopAnswering()), so a request the server
    // leaves unanswered ends with "no answer in time". The next heartbeat
    // moves as far, so the jump does not make one due while the server is
    // told not to answer (it would stay pending and block every later request
    // on a clock that stands still from then on).
    void expireWhileWaiting()
    {
        login()->setNextSend(login()->nextSend() + 3);
        QTimer::singleShot(0, [this] {
            waitFor([this] { return sim.received().size() > unansweredFrom; }, 30000);
            clock.advanceSeconds(3);
        });
    }
};

#endif // MICFIXTURE_H
