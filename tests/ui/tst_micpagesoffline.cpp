#include "common/ModalScript.h"
#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "ui/app/NxStartup.h"
#include "ui/terminals/NxD52InfoForm.h"
#include "ui/terminals/NxD52SettingDialog.h"
#include "ui/terminals/NxD54InfoForm.h"
#include "ui/terminals/NxD54SettingDialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// The call- and LED-microphone pages as the main window builds them before any login: no view
// centre, so the caches have no link. The pages and their dialogs still open, empty.
class TestMicPagesOffline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        nxInitResources();
        QVERIFY(!NxViewCtrCenter::instance());
    }

    void pagesAndDialogsOpenEmpty()
    {
        NxD52InfoForm d52(nullptr);
        NxD54InfoForm d54(nullptr);
        QCOMPARE(d52.tableWidget()->rowCount(), 0);
        QCOMPARE(d54.tableWidget()->rowCount(), 0);
        QCOMPARE(d52.tableWidget()->columnCount(), 6);
        QCOMPARE(d54.tableWidget()->columnCount(), 8);

        ModalScript script;
        NxMic mic;
        mic.terminalId = 1201;
        mic.name = "Desk";
        NxD52SettingDialog dialog(&mic);
        QCOMPARE(dialog.findChild<QComboBox*>("fBlueMicComboBox")->count(), 0);
        NxD54SettingDialog led(&mic);
        QCOMPARE(led.findChild<QComboBox*>("fBlueGroupComboBox")->count(), 0);
        // No row: edit and delete do nothing.
        d52.findChild<QPushButton*>("fEditBtn")->click();
        d54.findChild<QPushButton*>("fDelBtn")->click();
        QCOMPARE(script.count(), 0);
        QVERIFY(script.unhandled.isEmpty());
    }
};

QTEST_MAIN(TestMicPagesOffline)
#include "tst_micpagesoffline.moc"
