#include "model/devices/NxInstall.h"

#include "core/NxManageCenter.h"
#include "model/devices/NxMicGroupManage.h"
#include "model/devices/NxRegionManage.h"

void nxInstallManagers(NxManageCenter *centre)
{
    if (!centre)
        return;
    centre->addManager(new NxRegionManage);
    centre->addManager(new NxMicGroupManage);
}

NxViewHolders nxViewHolders()
{
    NxViewHolders holders;
    return holders;
}
