#include "model/devices/NxInstall.h"

void nxInstallManagers(NxManageCenter *centre)
{
    (void)centre;
}

NxViewHolders nxViewHolders()
{
    NxViewHolders holders;
    return holders;
}
