#include "ui/base/NxBaseLevelCtr.h"

#include "core/NxUserInfo.h"
#include "model/devices/NxLevel.h"
#include "model/devices/NxLevelListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "ui/base/BaseMessageDialog.h"
#include "ui/base/NxTipsInfo.h"

NxBaseLevelCtr::~NxBaseLevelCtr() = default;

bool NxBaseLevelCtr::checkLevel()
{
    if (hasLevel())
        return true;
    BaseMessageDialog box(NxTipsInfo::tipsText(), NxTipsInfo::noPermissionText(), 1);
    box.exec();
    return false;
}

bool NxBaseLevelCtr::hasLevel()
{
    NxViewCtrCenter* centre = NxViewCtrCenter::instance();
    if (!centre)
        return false;
    NxLevel level;
    if (getLevel(dynamic_cast<NxLevelListMgr*>(centre->levelHolder()), level) != 0)
        return false;
    return NxUserInfo::current()->level <= level.level;
}

int NxAdvancedLevelCtr::getLevel(NxLevelListMgr* holder, NxLevel& out)
{
    return holder ? holder->getAdvancedLevel(out) : -1;
}
