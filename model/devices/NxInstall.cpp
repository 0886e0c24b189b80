#include "model/devices/NxInstall.h"

#include "core/NxManageCenter.h"
#include "model/devices/NxBroadcastManage.h"
#include "model/devices/NxCapListMgr.h"
#include "model/devices/NxCapManage.h"
#include "model/devices/NxFAlarmManage.h"
#include "model/devices/NxLevelListMgr.h"
#include "model/devices/NxLevelManage.h"
#include "model/devices/NxMicGroupManage.h"
#include "model/devices/NxMicManage.h"
#include "model/devices/NxRegionManage.h"
#include "model/devices/NxD52Manage.h"
#include "model/devices/NxD54Manage.h"
#include "model/devices/NxD62Manage.h"
#include "model/devices/NxTerminalGroup.h"
#include "model/devices/NxTerminalManage.h"
#include "model/devices/NxTtsManage.h"
#include "model/services/NxLogManage.h"
#include "model/services/NxTaskManage.h"
#include "model/services/NxSchemeListMgr.h"
#include "model/services/NxSchemeManage.h"
#include "model/services/NxServerConfigManage.h"
#include "model/services/NxSsTaskManage.h"

void nxInstallManagers(NxManageCenter *centre)
{
    if (!centre)
        return;
    // Dispatch order: a push key two managers would take goes to the earlier one.
    // Each kind adds its manager here, at its place in this order:
    //  1 terminals, 2 server microphones, 3 capture units, 4 broadcast terminals,
    //  5 regions, 6 levels, 7 play tasks, 8 service logs, 9 server parameters,
    //  10 backups, 11 text to speech, 12 call microphones, 13 LED microphones,
    //  14 plan tasks, 15 call groups, 16 sound-source tasks, 17 mobile terminals,
    //  18 fire alarms, 19 schemes.
    centre->addManager(new NxTerminalManage);
    centre->addManager(new NxMicManage);
    centre->addManager(new NxCapManage);
    centre->addManager(new NxBroadcastManage);
    centre->addManager(new NxRegionManage);
    centre->addManager(new NxLevelManage);
    centre->addManager(new NxPlayTaskManage);
    centre->addManager(new NxLogManage);
    centre->addManager(new NxServerConfigManage);
    centre->addManager(new NxBackupMng);
    centre->addManager(new NxTtsManage);
    centre->addManager(new NxD52Manage);
    centre->addManager(new NxD54Manage);
    centre->addManager(new NxPlanManage);
    centre->addManager(new NxMicGroupManage);
    centre->addManager(new NxSsTaskManage);
    centre->addManager(new NxD62Manage);
    centre->addManager(new NxFAlarmManage);
    centre->addManager(new NxSchemeManage);
    // The terminal-group tree: created empty with the centre and freed with it.
    auto groups = std::make_shared<NxTerminalGroupManage>();
    const std::string name = groups->name();
    centre->holdPart(name, std::move(groups));
}

NxViewHolders nxViewHolders()
{
    NxViewHolders holders;
    // The capture-unit, timer-plan and level holders are set here by their kinds.
    holders.capHolder = NxCapListMgr::instance();
    holders.levelHolder = NxLevelListMgr::instance();
    holders.planHolder = NxSchemeListMgr::instance();
    return holders;
}
