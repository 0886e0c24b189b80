#include "ui/base/NxBaseLevelCtr.h"

#include "model/devices/NxLevel.h"
#include "model/devices/NxLevelListMgr.h"

NxBaseLevelCtr::~NxBaseLevelCtr() = default;

bool NxBaseLevelCtr::checkLevel()
{
    return hasLevel();
}

bool NxBaseLevelCtr::hasLevel()
{
    NxLevel level;
    return getLevel(NxLevelListMgr::instance(), level) == 0;
}

int NxAdvancedLevelCtr::getLevel(NxLevelListMgr* holder, NxLevel& out)
{
    return holder ? holder->getAdvancedLevel(out) : -1;
}
