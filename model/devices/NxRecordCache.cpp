/*
 * Gives record holders a base that owns one view controller and has do-nothing defaults for the
 * centre hooks.
 */
#include "model/devices/NxRecordCache.h"

#include "model/devices/NxViewCtrl.h"

NxRecordCache::NxRecordCache() = default;

NxRecordCache::~NxRecordCache()
{
    delete m_viewCtrl;
}

void NxRecordCache::setViewCtrl(NxQtViewCtrl *ctrl)
{
    // Setting the held controller again must not delete it.
    if (ctrl == m_viewCtrl)
        return;
    delete m_viewCtrl;
    m_viewCtrl = ctrl;
}

void NxRecordCache::registerCallbacks(NxManageCenter *)
{
}

int NxRecordCache::requestList()
{
    return -1;
}
