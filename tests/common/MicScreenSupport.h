#pragma once

#include "common/SimInstallFixture.h"
#include "common/UiTestSupport.h"
#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "ui/app/NxStartup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTextCodec>
#include <QWidget>
#include <QtTest>

// The call- and LED-microphone screens logged in to the simulated installation, with the caches
// their dialogs read (server microphones, mobile terminals, call groups) filled first.
inline bool startMicScreens(SimInstallFixture& fx)
{
    nxInitResources();
    applyStyleSheet();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    if (!fx.start())
        return false;
    NxD52ListMgr::instance();
    NxD54ListMgr::instance();
    if (NxMicListMgr::instance()->requestMicList() != 0 || NxD62ListMgr::instance()->requestD62List() != 0)
        return false;
    NxMicGroupListMgr* groups = NxMicGroupListMgr::instance();
    // As many rows as the simulated installation holds, whatever its demo data counts.
    const int groupRows = static_cast<int>(fx.installation->rowsCopy("callservergroup").size());
    const int d52Rows = static_cast<int>(fx.installation->rowsCopy("dsk52").size());
    const int d54Rows = static_cast<int>(fx.installation->rowsCopy("dsk54").size());
    return groupRows > 0 && d52Rows > 0 && d54Rows > 0
        && QTest::qWaitFor([&] { return static_cast<int>(groups->getGroupList().size()) == groupRows; }, 5000)
        && QTest::qWaitFor([&] { return static_cast<int>(NxD52ListMgr::instance()->getD52List().size()) == d52Rows; }, 5000)
        && QTest::qWaitFor([&] { return static_cast<int>(NxD54ListMgr::instance()->getD54List().size()) == d54Rows; }, 5000);
}

// Saves a rendering of the widget as grab-<name>.png in the build folder.
inline void saveGrab(QWidget* widget, const QString& name)
{
    QVERIFY2(nxSaveGrab(widget, name), qPrintable(nxGrabPath(name)));
}

template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// The call-group ids in the cache's order.
inline QList<int> groupIds()
{
    QList<int> ids;
    for (const NxMicGroup& g : NxMicGroupListMgr::instance()->getGroupList())
        ids << g.id;
    return ids;
}

// The ids a combo holds as item data, in order.
inline QList<int> comboIds(const QComboBox* combo)
{
    QList<int> ids;
    for (int i = 0; i < combo->count(); ++i)
        ids << combo->itemData(i).toInt();
    return ids;
}
