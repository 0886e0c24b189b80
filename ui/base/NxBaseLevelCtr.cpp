/*
 * Compares the logged-in user's level with the record that guards a page or dialog. The subclass's
 * getLevel picks the record, hasLevel compares silently, and checkLevel adds the message on a
 * refusal.
 */
#include "ui/base/NxBaseLevelCtr.h"

#include "core/NxUserInfo.h"
#include "model/devices/NxLevel.h"
#include "model/devices/NxLevelListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "ui/base/NxMessageBox.h"
#include "ui/base/NxTipsInfo.h"

NxBaseLevelCtr::~NxBaseLevelCtr() = default;

bool NxBaseLevelCtr::checkLevel()
{
    if (hasLevel())
        return true;
    NxMessageBox::showMessage(NxTipsInfo::tipsText(), NxTipsInfo::noPermissionText());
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
    // The smaller number has more rights: a record level of 2 admits users of level 1 and 2 and
    // refuses 3.
    return NxUserInfo::current()->level <= level.level;
}

int NxAdvancedLevelCtr::getLevel(NxLevelListMgr* holder, NxLevel& out)
{
    return holder ? holder->getAdvancedLevel(out) : -1;
}
