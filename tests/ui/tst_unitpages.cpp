// The capture-unit and text-to-speech pages on the shared list form, against the simulated
// installation's demo units.
#include "model/devices/NxCapListMgr.h"
#include "model/devices/NxTtsListMgr.h"
#include "ui/base/BaseSetNameDialog.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxCapInfoForm.h"
#include "ui/terminals/NxSetCapDialog.h"
#include "ui/terminals/NxTtsInfoForm.h"
#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"
#include "common/TerminalPageSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace TerminalPage;

class TestUnitPages : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;
    std::unique_ptr<NxCapInfoForm> caps;
    std::unique_ptr<NxTtsInfoForm> tts;
    QTableWidget* capTable = nullptr;
    QTableWidget* ttsTable = nullptr;

    std::vector<SimRequest> sent(const char* type) { return fx.sim.received("POST", type); }
    static QString cell(QTableWidget* t, int id, int col) { return t->item(rowOf(t, id), col)->text(); }
    static QPushButton* button(QWidget* page, const char* name) { return page->findChild<QPushButton*>(name); }

private slots:
    void initTestCase()
    {
        useConsoleLook();
        QVERIFY(fx.start());
        caps.reset(new NxCapInfoForm);
        tts.reset(new NxTtsInfoForm);
        capTable = caps->findChild<QTableWidget*>("fCommonTableWidget");
        ttsTable = tts->findChild<QTableWidget*>("fCommonTableWidget");
        QTRY_COMPARE(capTable->rowCount(), 5);
        QTRY_COMPARE(ttsTable->rowCount(), 6);
    }

    void cleanup() { fx.clearFaults(); }

    void capturePageLook()
    {
        QCOMPARE(caps->findChild<QLabel*>("tableNameLable")->text(), QStringLiteral("CaptureList"));
        QCOMPARE(button(caps.get(), "fEditBtn")->text(), QStringLiteral("Attributes"));
        QCOMPARE(button(caps.get(), "fConfigBtn")->text(), QStringLiteral("Call Config"));
        QVERIFY(!button(caps.get(), "fConfigBtn")->isVisibleTo(caps.get()));
        QVERIFY(!button(caps.get(), "fNewBtn")->isVisibleTo(caps.get()));
        QStringList headers;
        for (int col = 0; col < capTable->columnCount(); ++col)
            headers << capTable->horizontalHeaderItem(col)->text();
        QCOMPARE(headers, (QStringList{"ID", "Name", "CapVol", "Samplerate", "Status", "IP"}));
        // The cache holds the units in descending ids; each new row goes on top.
        QCOMPARE(columnIds(capTable), (QList<int>{3001, 3002, 3003, 3004, 10003005}));
        caps->resize(659, 420);
        QVERIFY(saveGrab(caps.get(), "NxCapInfoForm"));
    }

    void captureCells_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("state");
        QTest::newRow("24000") << 3001 << "Medium " << "Idle";
        QTest::newRow("32000") << 3002 << "Advanced" << "Idle";
        QTest::newRow("16000 off line") << 3003 << "General" << "Off Line";
        QTest::newRow("broadcasting") << 3004 << "Advanced" << "Broadcasting";
        QTest::newRow("8000") << 10003005 << "General" << "Idle";
    }

    void captureCells()
    {
        QFETCH(int, id);
        QFETCH(QString, rate);
        QFETCH(QString, state);
        QCOMPARE(cell(capTable, id, 0), QString::number(id));
        QCOMPARE(cell(capTable, id, 3), rate);
        QCOMPARE(cell(capTable, id, 4), state);
        QCOMPARE(capTable->item(rowOf(capTable, id), 1)->data(Qt::UserRole).toInt(), 0);
    }

    // A rate the dialog does not name opens with no quality radio on, and OK stores 24000;
    // an empty name is refused and the dialog stays open.
    void captureDialogOtherRate()
    {
        ModalScript modal;
        bool stayedOpen = false;
        modal.onDialog<NxSetCapDialog>([&](NxSetCapDialog* d) {
            for (const char* name : {"fHighQualityRBtn", "fMediumQualityRBtn", "fNormalQualityRBtn"}) {
                QVERIFY(!d->findChild<QRadioButton*>(name)->isChecked());
                QVERIFY(d->findChild<QRadioButton*>(name)->isEnabled());
            }
            auto* edit = d->findChild<QLineEdit*>("fNameEdit");
            const QString name = edit->text();
            edit->clear();
            d->findChild<QPushButton*>("fOkBtn")->click();
            stayedOpen = d->isVisible() && d->result() == 0;
            edit->setText(name);
            d->findChild<QSpinBox*>("fCapVolSpinBox")->setValue(44);
            QCOMPARE(d->findChild<QSlider*>("fCapVolSlider")->value(), 44);
            saveGrab(d, "NxSetCapDialog");
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        // Not a local unit: the button is off, a double click still opens the dialog.
        selectIds(capTable, {10003005});
        QVERIFY(!button(caps.get(), "fEditBtn")->isEnabled());
        const size_t before = sent("CapD53Set").size();
        emit capTable->cellDoubleClicked(rowOf(capTable, 10003005), 1);
        QVERIFY(stayedOpen);
        QCOMPARE(modal.texts(), QStringList{QString::fromUtf8("The name cannot be empty\uFF01")});
        const auto got = bodies(sent("CapD53Set"), before);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["CapSamplerate"].toString(), QStringLiteral("24000"));
        QCOMPARE(got[0]["CapVol"].toString(), QStringLiteral("44"));
        QCOMPARE(cell(capTable, 10003005, 3), QStringLiteral("Medium "));
        QCOMPARE(cell(capTable, 10003005, 2), QStringLiteral("44"));
    }

    void captureDialogBroadcasting()
    {
        ModalScript modal;
        modal.onDialog<NxSetCapDialog>([&](NxSetCapDialog* d) {
            QVERIFY(d->findChild<QRadioButton*>("fHighQualityRBtn")->isChecked());
            for (const char* name : {"fHighQualityRBtn", "fMediumQualityRBtn", "fNormalQualityRBtn"})
                QVERIFY(!d->findChild<QRadioButton*>(name)->isEnabled());
            d->findChild<QLineEdit*>("fNameEdit")->setText("Chapel organ");
            d->findChild<QSpinBox*>("fCapVolSpinBox")->setValue(20);
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        selectIds(capTable, {3004});
        QVERIFY(button(caps.get(), "fEditBtn")->isEnabled());
        const size_t before = sent("CapD53Set").size();
        button(caps.get(), "fEditBtn")->click();
        const auto got = bodies(sent("CapD53Set"), before);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["Name"].toString(), QStringLiteral("Chapel organ"));
        QCOMPARE(got[0]["CapSamplerate"].toString(), QStringLiteral("32000"));
        QCOMPARE(cell(capTable, 3004, 1), QStringLiteral("Chapel organ"));

        // A refused change leaves the row as it was.
        fx.refuse("CapD53Set");
        modal.onDialog<NxSetCapDialog>([](NxSetCapDialog* d) {
            d->findChild<QLineEdit*>("fNameEdit")->setText("Never");
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        button(caps.get(), "fEditBtn")->click();
        QCOMPARE(cell(capTable, 3004, 1), QStringLiteral("Chapel organ"));
        QCOMPARE(modal.count(), 0);
    }

    void captureNoticesAndDelete()
    {
        // A unit the page has no row for comes as a change and goes on top.
        fx.sim.push(SimText::push("SqlConfig", "capd53", R"([{"terminalId":"3100","status":"0"}])"));
        QTRY_COMPARE(capTable->item(0, 0) ? capTable->item(0, 0)->data(Qt::UserRole).toInt() : 0, 3100);

        ModalScript modal;
        selectIds(capTable, {3001});
        button(caps.get(), "fDelBtn")->click();
        QCOMPARE(modal.texts().last(), NxTipsInfo::removeOfflineOnlyText());

        // 3100 is known here only: the server refuses, the page says so and keeps it.
        selectIds(capTable, {3100});
        button(caps.get(), "fDelBtn")->click();
        QCOMPARE(modal.texts().last(), QStringLiteral("Delete Error!"));
        QVERIFY(rowOf(capTable, 3100) >= 0);

        // An accepted removal takes the row out at once.
        selectIds(capTable, {3003});
        button(caps.get(), "fDelBtn")->click();
        QCOMPARE(rowOf(capTable, 3003), -1);
        QCOMPARE(modal.texts().last(), NxTipsInfo::deleteRecordText());
    }

    void ttsCells_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("state");
        QTest::newRow("idle") << 7103 << "Idle";
        QTest::newRow("working") << 7102 << "Working";
        QTest::newRow("off line") << 7101 << "Off Line";
        QTest::newRow("begin work") << 7104 << "Begin Work";
        QTest::newRow("end work") << 7105 << "End Work";
        QTest::newRow("state 7") << 7106 << "Off Line";
    }

    void ttsCells()
    {
        QFETCH(int, id);
        QFETCH(QString, state);
        QCOMPARE(cell(ttsTable, id, 2), state);
        QCOMPARE(cell(ttsTable, id, 0), QString::number(id));
    }

    void ttsPageLook()
    {
        QCOMPARE(NxTtsInfoForm::stateText(-1), QStringLiteral("Off Line"));
        QCOMPARE(tts->findChild<QLabel*>("tableNameLable")->text(), QStringLiteral("TTS List"));
        QCOMPARE(button(tts.get(), "fEditBtn")->text(), QStringLiteral("Edit"));
        QCOMPARE(ttsTable->columnCount(), 4);
        // Received order 7103, 7102, 7101, ...: shown reversed.
        QCOMPARE(columnIds(ttsTable), (QList<int>{7106, 7105, 7104, 7101, 7102, 7103}));
        tts->resize(659, 420);
        QVERIFY(saveGrab(tts.get(), "NxTtsInfoForm"));

        ttsTable->clearSelection();
        QVERIFY(!button(tts.get(), "fEditBtn")->isEnabled());
        selectIds(ttsTable, {7103});
        QVERIFY(button(tts.get(), "fEditBtn")->isEnabled());
        ttsTable->clearSelection();
        QVERIFY(button(tts.get(), "fEditBtn")->isEnabled());
    }

    void ttsRename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("new name") << "Main voice";
        QTest::newRow("same name") << "Main voice";
    }

    void ttsRename()
    {
        QFETCH(QString, name);
        ModalScript modal;
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
            d->findChild<QLineEdit*>("fNameEdit")->setText(name);
            d->accept();
        });
        selectIds(ttsTable, {7103});
        const size_t before = sent("TTs71Name").size();
        button(tts.get(), "fEditBtn")->click();
        const auto got = bodies(sent("TTs71Name"), before);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["Name"].toString(), name);
        QTRY_COMPARE(cell(ttsTable, 7103, 1), name);
        QCOMPARE(modal.count(), 0);
    }

    void ttsRefusedRenameKeepsTheName()
    {
        ModalScript modal;
        modal.onDialog<BaseSetNameDialog>([](BaseSetNameDialog* d) {
            d->findChild<QLineEdit*>("fNameEdit")->setText("Never");
            d->accept();
        });
        fx.refuse("TTs71Name");
        selectIds(ttsTable, {7104});
        button(tts.get(), "fEditBtn")->click();
        QCOMPARE(modal.texts(), QStringList{"Setting Error!"});
        QCOMPARE(cell(ttsTable, 7104, 1), QStringLiteral("Gate voice"));
        NxTts held;
        QVERIFY(NxTtsListMgr::instance()->getTts(7104, held));
        QCOMPARE(held.name, std::string("Gate voice"));
    }

    void ttsDelete()
    {
        ModalScript modal;
        fx.refuse("RemoveDevice");
        selectIds(ttsTable, {7101});
        button(tts.get(), "fDelBtn")->click();
        QCOMPARE(modal.texts().last(), QStringLiteral("Delete Error!"));
        QVERIFY(rowOf(ttsTable, 7101) >= 0);

        fx.clearFaults();
        selectIds(ttsTable, {7101});
        button(tts.get(), "fDelBtn")->click();
        QTRY_COMPARE(rowOf(ttsTable, 7101), -1);
    }
};

QTEST_MAIN(TestUnitPages)
#include "tst_unitpages.moc"
