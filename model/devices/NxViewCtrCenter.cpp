/*
 * Builds the one view-side centre and wires page slots to a holder's notices. The centre's
 * constructor fetches the holders, gives the capture holder a view controller through the
 * connector, then registers the holders' callbacks with the manage centre. Pages later reach the
 * connector through the centre, and connectView ties their slot to the controller's signal object.
 */
#include "model/devices/NxViewCtrCenter.h"

#include "model/devices/NxInstall.h"
#include "model/devices/NxRecordCache.h"
#include "model/devices/NxViewCtrl.h"

#include <QObject>

#include <atomic>
#include <cstdio>
#include <mutex>

NxViewConnector::NxViewConnector(NxRecordCache *holder)
    : m_holder(holder)
{
    if (m_holder)
        m_holder->setViewCtrl(NxCreateViewCtrMgr::instance()->createViewCtrl(0));
}

int NxViewConnector::connectView(const NxViewConnectRequest &request)
{
    if (!m_holder || !m_holder->viewCtrl() || !m_holder->viewCtrl()->signalObject() || request.slot[0] == '\0')
        return -1;
    // Indexed by kind, so the order must match kinds 0 to 3: kind 2 picks delTerminal(int).
    static const char *const signalTexts[] = {
        SIGNAL(haveTerminals()), SIGNAL(addTerminal(int)), SIGNAL(delTerminal(int)), SIGNAL(updateTerminal(int)),
    };
    if (request.kind < 0 || request.kind > 3)
        return 0;
    QObject::connect(m_holder->viewCtrl()->signalObject(), signalTexts[request.kind], request.receiver, request.slot);
    return 0;
}

int NxViewConnector::connectView(int kind, QObject *receiver, const char *slot)
{
    if (!slot)
        return -1;
    NxViewConnectRequest request;
    request.kind = kind;
    request.receiver = receiver;
    // Keeps at most 127 characters plus the terminating zero.
    snprintf(request.slot, sizeof request.slot, "%s", slot);
    return connectView(request);
}

namespace {
std::atomic<NxViewCtrCenter *> theViewCenter{nullptr};
std::mutex createMutex;
} // namespace

NxViewCtrCenter *NxViewCtrCenter::create(NxManageCenter *centre)
{
    // Keeps two first callers from each building a centre; instance() reads the atomic pointer
    // without this lock.
    std::lock_guard<std::mutex> lock(createMutex);
    if (!theViewCenter)
        theViewCenter = new NxViewCtrCenter(centre);
    return theViewCenter;
}

NxViewCtrCenter *NxViewCtrCenter::instance()
{
    return theViewCenter;
}

NxViewCtrCenter::NxViewCtrCenter(NxManageCenter *centre)
    : m_centre(centre), m_holders(nxViewHolders())
{
    // Comes before the callbacks are registered, so the capture holder already has its controller
    // when they can first fire.
    m_connector = new NxViewConnector(m_holders.capHolder);
    if (m_centre) {
        for (NxRecordCache *holder : {m_holders.capHolder, m_holders.levelHolder, m_holders.planHolder}) {
            if (holder)
                holder->registerCallbacks(m_centre);
        }
    }
}

int NxViewCtrCenter::requestCapList()
{
    return m_holders.capHolder ? m_holders.capHolder->requestList() : -1;
}
