#ifndef NXINSTALL_H
#define NXINSTALL_H

#include "model/devices/NxViewCtrCenter.h"

class NxManageCenter;

// Creates the model's protocol managers and adds them to the centre in
// dispatch order. Start-up and the tests call it once per centre.
void nxInstallManagers(NxManageCenter *centre);

// The plain record holders the view-side centre takes at its creation.
NxViewHolders nxViewHolders();

#endif
