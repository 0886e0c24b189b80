#include "smoke/SmokeShots.h"

#include "ui/base/InfoCenterMgr.h"

#include <QWidget>

int smokeExtraShots(InfoCenterMgr&, QWidget*, const QString&)
{
    return 0;
}
