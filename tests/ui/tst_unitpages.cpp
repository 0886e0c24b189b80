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

// Drives the capture-unit page and the text-to-speech page through their buttons, dialogs and
// tables, then compares what the operator sees with what the simulated server received. One
// fixture, one pair of pages and two table pointers are shared by the whole run. Qt Test calls the
// private slots in declaration order, and changes to units last from slot to slot, so the checks
// of the initial rows come before the slots that rename, add or remove units. Dialog steps are
// registered on a ModalScript before the click that opens the dialog, and the results are checked
// once that click returns.
class TestUnitPages : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;
    // Declared after fx, so both pages are destroyed before the fixture they talk to.
    std::unique_ptr<NxCapInfoForm> caps;
    std::unique_ptr<NxTtsInfoForm> tts;
    // Borrowed from the pages, which own their tables; valid only as long as caps and tts are.
    QTableWidget* capTable = nullptr;
    QTableWidget* ttsTable = nullptr;

    // Returns the POSTs of one type received so far, including those of earlier slots. Callers
    // therefore note the size before acting and hand it to bodies() to look only at what came
    // after.
    std::vector<SimRequest> sent(const char* type) { return fx.sim.received("POST", type); }
    // The id must have a row on the page: the item is dereferenced without a null check, and
    // rowOf() gives -1 for an id that is not there.
    static QString cell(QTableWidget* t, int id, int col) { return t->item(rowOf(t, id), col)->text(); }
    static QPushButton* button(QWidget* page, const char* name) { return page->findChild<QPushButton*>(name); }

private slots:
    void initTestCase()
    {
        useConsoleLook();
        // A failure in initTestCase() makes Qt Test skip the test slots, which is why they use the
        // pages and tables without checking for null.
        QVERIFY(fx.start());
        caps.reset(new NxCapInfoForm);
        tts.reset(new NxTtsInfoForm);
        capTable = caps->findChild<QTableWidget*>("fCommonTableWidget");
        ttsTable = tts->findChild<QTableWidget*>("fCommonTableWidget");
        // The rows arrive through the event loop after the pages are built, so the counts are
        // polled. Once 5 capture units and 6 text-to-speech units are in, the later slots can read
        // cells directly.
        QTRY_COMPARE(capTable->rowCount(), 5);
        QTRY_COMPARE(ttsTable->rowCount(), 6);
    }

    // Runs after each slot and each data row, also when a check failed and returned early, so a
    // refusal set with fx.refuse() does not reach the next test.
    void cleanup() { fx.clearFaults(); }

    void capturePageLook()
    {
        QCOMPARE(caps->findChild<QLabel*>("tableNameLable")->text(), QStringLiteral("CaptureList"));
        QCOMPARE(button(caps.get(), "fEditBtn")->text(), QStringLiteral("Attributes"));
        QCOMPARE(button(caps.get(), "fConfigBtn")->text(), QStringLiteral("Call Config"));
        // isVisibleTo() tells whether the button would show if the page did, so the check works on
        // a page that is not on screen; isVisible() would be false there for a button that is not
        // hidden too.
        QVERIFY(!button(caps.get(), "fConfigBtn")->isVisibleTo(caps.get()));
        QVERIFY(!button(caps.get(), "fNewBtn")->isVisibleTo(caps.get()));
        QStringList headers;
        for (int col = 0; col < capTable->columnCount(); ++col)
            headers << capTable->horizontalHeaderItem(col)->text();
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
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
        // The trailing space belongs to the expected text, because the cell is compared exactly.
        QTest::newRow("24000") << 3001 << "Medium " << "Idle";
        QTest::newRow("32000") << 3002 << "Advanced" << "Idle";
        QTest::newRow("16000 off line") << 3003 << "General" << "Off Line";
        QTest::newRow("broadcasting") << 3004 << "Advanced" << "Broadcasting";
        // 8000 shares the text General with 16000, although the dialog has no radio for it;
        // captureDialogOtherRate() relies on this same unit.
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
        // The id is kept in the user data of column 0, not of the name column. toInt() also yields
        // 0 when no data is set, so this holds for an item without any.
        QCOMPARE(capTable->item(rowOf(capTable, id), 1)->data(Qt::UserRole).toInt(), 0);
    }

    // A rate the dialog does not name opens with no quality radio on, and an OK that leaves the
    // radios alone keeps the server's rate; an empty name is refused and the dialog stays open.
    void captureDialogOtherRate()
    {
        ModalScript modal;
        bool stayedOpen = false;
        modal.onDialog<NxSetCapDialog>([&](NxSetCapDialog* d) {
            for (const char* name : {"fHighQualityRBtn", "fMediumQualityRBtn", "fNormalQualityRBtn"}) {
                // A failed check in here returns from the lambda only, not from the test slot.
                QVERIFY(!d->findChild<QRadioButton*>(name)->isChecked());
                QVERIFY(d->findChild<QRadioButton*>(name)->isEnabled());
            }
            auto* edit = d->findChild<QLineEdit*>("fNameEdit");
            // Kept so that it can be put back after the refused empty name; the second OK then
            // changes only the volume.
            const QString name = edit->text();
            edit->clear();
            d->findChild<QPushButton*>("fOkBtn")->click();
            // result() is 0 both for a dialog still running and for a rejected one, so visibility
            // is checked as well.
            stayedOpen = d->isVisible() && d->result() == 0;
            edit->setText(name);
            d->findChild<QSpinBox*>("fCapVolSpinBox")->setValue(44);
            // Only the spin box was set, so this shows that the slider follows it.
            QCOMPARE(d->findChild<QSlider*>("fCapVolSlider")->value(), 44);
            saveGrab(d, "NxSetCapDialog");
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        // Not a local unit: the button is off, a double click still opens the dialog.
        selectIds(capTable, {10003005});
        QVERIFY(!button(caps.get(), "fEditBtn")->isEnabled());
        const size_t before = sent("CapD53Set").size();
        // Emitted by hand in place of a mouse double click. The dialog has run to its end when
        // this returns, so stayedOpen can be read on the next line.
        emit capTable->cellDoubleClicked(rowOf(capTable, 10003005), 1);
        QVERIFY(stayedOpen);
        // OK was clicked twice but only one box appeared: the empty name was refused and the
        // restored one went through.
        QCOMPARE(modal.texts(), QStringList{QString::fromUtf8("The name cannot be empty\uFF01")});
        const auto got = bodies(sent("CapD53Set"), before);
        // A single request also proves that the refused empty name was not sent.
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["CapSamplerate"].toString(), QStringLiteral("8000"));
        QCOMPARE(got[0]["CapVol"].toString(), QStringLiteral("44"));
        QCOMPARE(cell(capTable, 10003005, 3), QStringLiteral("General"));
        QCOMPARE(cell(capTable, 10003005, 2), QStringLiteral("44"));
    }

    void captureDialogBroadcasting()
    {
        ModalScript modal;
        modal.onDialog<NxSetCapDialog>([&](NxSetCapDialog* d) {
            // The unit runs at 32000, so the high quality radio is on, but the radios are locked
            // while it broadcasts. Name and volume can still be edited.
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
        // The locked rate is still part of the request, unchanged, next to the new name.
        QCOMPARE(got[0]["CapSamplerate"].toString(), QStringLiteral("32000"));
        QCOMPARE(cell(capTable, 3004, 1), QStringLiteral("Chapel organ"));
    }

    // A refused change says so and leaves the row and the cache as they were; the dialog stays
    // open holding what was typed, and a second OK sends it again.
    void captureRefusedEditStaysOpen()
    {
        // Both OK clicks happen inside one dialog run, so the handler must count 1 opening while
        // the server sees 2 requests.
        ModalScript modal;
        int opened = 0;
        QList<bool> keptOpen;
        modal.onDialog<NxSetCapDialog>([&](NxSetCapDialog* d) {
            ++opened;
            d->findChild<QLineEdit*>("fNameEdit")->setText("Never");
            d->findChild<QSpinBox*>("fCapVolSpinBox")->setValue(7);
            for (int ok = 0; ok < 2; ++ok) {
                d->findChild<QPushButton*>("fOkBtn")->click();
                // Accepting would set the result to Accepted. Two entries of true, together with
                // two requests, show that the first refusal left the dialog usable.
                keptOpen << (d->result() != QDialog::Accepted);
            }
            // Ends the dialog, which a refused OK does not, so that the click that opened it can
            // return.
            d->findChild<QPushButton*>("fCancelBtn")->click();
        });
        // Stays in force for both attempts, until cleanup() lifts it.
        fx.refuse("CapD53Set");
        selectIds(capTable, {3001});
        const QString name = cell(capTable, 3001, 1);
        const QString volume = cell(capTable, 3001, 2);
        const size_t before = sent("CapD53Set").size();
        button(caps.get(), "fEditBtn")->click();
        QCOMPARE(opened, 1);
        QCOMPARE(keptOpen, (QList<bool>{true, true}));
        QCOMPARE(modal.texts(), (QStringList{"Setting Error!", "Setting Error!"}));
        const auto got = bodies(sent("CapD53Set"), before);
        QCOMPARE(got.size(), 2);
        for (const QJsonObject& b : got) {
            QCOMPARE(b["Name"].toString(), QStringLiteral("Never"));
            QCOMPARE(b["CapVol"].toString(), QStringLiteral("7"));
        }
        QCOMPARE(cell(capTable, 3001, 1), name);
        QCOMPARE(cell(capTable, 3001, 2), volume);
        // The table alone would not show a cache that had already taken the refused name, so the
        // manager's copy is read too.
        NxCap held;
        QVERIFY(NxCapListMgr::instance()->getCap(3001, held));
        QCOMPARE(QString::fromStdString(held.name), name);
    }

    void captureNoticesAndDelete()
    {
        // A unit the page has no row for comes as a change and goes on top.
        fx.sim.push(SimText::push("SqlConfig", "capd53", R"([{"terminalId":"3100","status":"0"}])"));
        // The null check covers polls made while the top row has no item; the value is then 0 and
        // the polling goes on until 3100 is on top.
        QTRY_COMPARE(capTable->item(0, 0) ? capTable->item(0, 0)->data(Qt::UserRole).toInt() : 0, 3100);

        ModalScript modal;
        // 3001 is idle, and only off-line units may be removed. The units tried next, 3100 with
        // status 0 and 3003, are off line and get past this check.
        selectIds(capTable, {3001});
        button(caps.get(), "fDelBtn")->click();
        // Boxes pile up in the one script during this slot, so each step looks at the latest text.
        QCOMPARE(modal.texts().last(), NxTipsInfo::removeOfflineOnlyText());

        // 3100 is known here only: the server refuses, the page says so and keeps it.
        selectIds(capTable, {3100});
        button(caps.get(), "fDelBtn")->click();
        QCOMPARE(modal.texts().last(), QStringLiteral("Delete Error!"));
        QVERIFY(rowOf(capTable, 3100) >= 0);

        // An accepted removal takes the row out at once.
        selectIds(capTable, {3003});
        button(caps.get(), "fDelBtn")->click();
        // rowOf() gives -1 when no row has the id. 3003 stays gone for the rest of the run, so
        // slots that need its row must come earlier.
        QCOMPARE(rowOf(capTable, 3003), -1);
        // This being the last text also means that no Delete Error! box followed.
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
        // A state without a text of its own falls back to Off Line, as stateText(-1) does in
        // ttsPageLook().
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

        // Starts from a known empty selection, then goes off, on and off again, so the button is
        // seen to follow the selection both ways.
        ttsTable->clearSelection();
        QVERIFY(!button(tts.get(), "fEditBtn")->isEnabled());
        selectIds(ttsTable, {7103});
        QVERIFY(button(tts.get(), "fEditBtn")->isEnabled());
        ttsTable->clearSelection();
        QVERIFY(!button(tts.get(), "fEditBtn")->isEnabled());
    }

    void ttsRename_data()
    {
        QTest::addColumn<QString>("startName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sends");
        QTest::newRow("new name") << "Announcer" << "Main voice" << 1;
        // The start name equals the typed name, so 0 requests are expected, while the row above
        // expects 1.
        QTest::newRow("same name") << "Main voice" << "Main voice" << 0;
    }

    // The unit starts with its row's name; the row shows the accepted name while the server's
    // notice is still held back. An OK that changes nothing sends nothing.
    void ttsRename()
    {
        QFETCH(QString, startName);
        QFETCH(QString, name);
        QFETCH(int, sends);
        // Changes the name on the server's side; the page learns of it by itself, hence the
        // polling on the next line. It makes each data row independent of the name the previous
        // one left.
        QVERIFY(fx.installation->setValue("tts71", 7103, "name", startName.toStdString()));
        QTRY_COMPARE(cell(ttsTable, 7103, 1), startName);
        ModalScript modal;
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
            d->findChild<QLineEdit*>("fNameEdit")->setText(name);
            d->accept();
        });
        selectIds(ttsTable, {7103});
        const size_t before = sent("TTs71Name").size();
        fx.sim.setHoldBroadcasts(true);
        button(tts.get(), "fEditBtn")->click();
        // Broadcasts are held here, so the new name can only come from the page's own handling of
        // the accepted request.
        QTRY_COMPARE(cell(ttsTable, 7103, 1), name);
        fx.sim.setHoldBroadcasts(false);
        const auto got = bodies(sent("TTs71Name"), before);
        QCOMPARE(got.size(), sends);
        if (sends) {
            QCOMPARE(got[0]["Id"].toString(), QStringLiteral("7103"));
            QCOMPARE(got[0]["Name"].toString(), name);
        }
        // Dialogs taken by an onDialog() handler are not counted here, so 0 means that no message
        // box appeared.
        QCOMPARE(modal.count(), 0);
    }

    // The name dialog stays open with the refused name; Cancel ends it.
    void ttsRefusedRenameKeepsTheName()
    {
        ModalScript modal;
        // Hooks itself to the script, so it must exist before the click; its fields then tell what
        // the dialog did.
        TerminalPage::RenameThenCancel rename(modal, "Never");
        fx.refuse("TTs71Name");
        selectIds(ttsTable, {7104});
        const size_t before = sent("TTs71Name").size();
        button(tts.get(), "fEditBtn")->click();
        QCOMPARE(rename.opened, 1);
        QVERIFY(rename.keptOpen);
        QCOMPARE(rename.shown, QStringLiteral("Never"));
        QCOMPARE(sent("TTs71Name").size(), before + 1);
        QCOMPARE(modal.texts(), QStringList{"Setting Error!"});
        QCOMPARE(cell(ttsTable, 7104, 1), QStringLiteral("Gate voice"));
        NxTts held;
        // Checks the cache as well as the cell, since a later redraw from a changed cache would
        // bring up the refused name.
        QVERIFY(NxTtsListMgr::instance()->getTts(7104, held));
        QCOMPARE(held.name, std::string("Gate voice"));
    }

    // Each row action of both pages with no row selected, after the selected row was removed
    // or the table redrawn: the current row left behind is nobody's choice, so the edit button
    // is off and neither the edit nor the delete does anything.
    void rowActionsNeedASelection_data()
    {
        QTest::addColumn<bool>("capture");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("afterDelete");
        QTest::addColumn<int>("spare");
        // Numbers the eight combinations so that each has its own unit id: capture rows get 3201
        // to 3204 and text-to-speech rows 7205 to 7208. Only the rows that delete first use it, so
        // a removed id is not announced again.
        int spare = 0;
        for (bool capture : {true, false}) {
            for (const char* action : {"edit", "delete"}) {
                for (bool afterDelete : {true, false}) {
                    ++spare;
                    QTest::addRow("%s %s after %s", capture ? "capture" : "tts", action,
                                  afterDelete ? "delete" : "refill")
                        << capture << QString(action) << afterDelete << (capture ? 3200 : 7200) + spare;
                }
            }
        }
    }

    void rowActionsNeedASelection()
    {
        QFETCH(bool, capture);
        QFETCH(QString, action);
        QFETCH(bool, afterDelete);
        QFETCH(int, spare);
        // The cast gives both arms of the conditional a common type; the two page classes do not
        // convert to each other.
        QWidget* page = capture ? static_cast<QWidget*>(caps.get()) : tts.get();
        QTableWidget* t = capture ? capTable : ttsTable;
        ModalScript modal;
        int opened = 0;
        // Rejecting at once keeps a dialog opened by mistake from blocking the test; the counter
        // then reports it.
        modal.onDialog<NxSetCapDialog>([&](NxSetCapDialog* d) { ++opened; d->reject(); });
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) { ++opened; d->reject(); });

        // The refill rows use a demo unit, which is never deleted here; the delete rows replace it
        // with the spare.
        int chosen = capture ? 3002 : 7103;
        if (afterDelete) {
            // An off-line unit the server knows, announced as the server announces a new one.
            Json::Value row(Json::objectValue);
            row["terminalId"] = std::to_string(spare);
            row["name"] = "Spare";
            row["type"] = capture ? "CAP" : "TTS71";
            // Status 0 is off line, which the capture page requires before it removes a unit.
            row["status"] = "0";
            QVERIFY(fx.installation->addRow(capture ? "capd53" : "tts71", row));
            QTRY_VERIFY(rowOf(t, spare) >= 0);
            chosen = spare;
        }
        selectIds(t, {chosen});
        // Proves that the selection took effect; without this, the button being off later would
        // say nothing.
        QVERIFY(button(page, "fEditBtn")->isEnabled());
        if (afterDelete) {
            button(page, "fDelBtn")->click();
            QTRY_COMPARE(rowOf(t, spare), -1);
        } else if (capture) {
            caps->showCaps();
        } else {
            tts->showTtsList();
        }
        QVERIFY(t->selectionModel()->selectedIndexes().isEmpty());
        QVERIFY(!button(page, "fEditBtn")->isEnabled());

        // A current row the operator did not choose, as a removal leaves one (a refill may not).
        if (t->currentRow() < 0)
            t->setCurrentCell(0, 1, QItemSelectionModel::NoUpdate);
        QVERIFY(t->selectionModel()->selectedIndexes().isEmpty());
        // The preceding deletion left its own request and box behind. Both records are emptied so
        // that the final checks see only the action below.
        fx.sim.clearReceived();
        modal.boxes.clear();
        if (action == "delete") {
            button(page, "fDelBtn")->click();
        } else {
            // A click on a disabled button does nothing, so this covers the operator's way, and
            // the direct slot calls below cover the guard inside the page.
            button(page, "fEditBtn")->click();
            // The slot itself, as the button would reach it if it were on.
            if (capture)
                caps->slot_setNameClicked();
            else
                tts->slot_editTtsClicked();
        }
        QCOMPARE(opened, 0);
        QCOMPARE(modal.count(), 0);
        // No type is given, so a POST of another kind would fail the test too.
        QVERIFY(fx.sim.received("POST").empty());
    }

    void ttsDelete()
    {
        ModalScript modal;
        fx.refuse("RemoveDevice");
        selectIds(ttsTable, {7101});
        button(tts.get(), "fDelBtn")->click();
        QCOMPARE(modal.texts().last(), QStringLiteral("Delete Error!"));
        QVERIFY(rowOf(ttsTable, 7101) >= 0);

        // Lifts the refusal in mid-slot, so the same unit can be removed on the second try.
        fx.clearFaults();
        selectIds(ttsTable, {7101});
        button(tts.get(), "fDelBtn")->click();
        // Polled, unlike the removal on the capture page, so the row may disappear a little after
        // the click. This slot comes last because ttsCells() and ttsPageLook() need 7101.
        QTRY_COMPARE(rowOf(ttsTable, 7101), -1);
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestUnitPages)
#include "tst_unitpages.moc"
