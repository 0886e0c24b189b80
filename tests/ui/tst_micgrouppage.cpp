// The call-group page and its editor against the simulated installation's demo call groups
// and server microphones.
#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxMicGroupEditDialog.h"
#include "ui/terminals/NxMicGroupInfoForm.h"
#include "ui/terminals/NxNewIdStep.h"
#include "common/GroupPageSupport.h"
#include "sim/SimKinds.h"
#include "common/ModalScript.h"
#include "common/TerminalPageSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using namespace TerminalPage;
using GroupPage::checkedIds;

// Drives the call-group page through its buttons, tables and editor and compares three views of
// the result: the request the simulated server received, the console's cache, and the cells on
// screen. A test scripts the answers to dialogs first, then clicks, because the scripted handler
// runs inside the click while the editor is open. The fixture, the simulated server and the cache
// singleton are shared by the tests, and Qt Test runs the slots in the order they are declared, so
// a group added or deleted by one test can matter to a later one.
class TestMicGroupPage : public QObject
{
    Q_OBJECT

    GroupPage::Fixture<NxMicGroupInfoForm> screen{"CallService"};
    // These three are references into the fixture, so `screen` has to be declared before them. The
    // two tables are references to pointers, which means a pointer the fixture assigns later is
    // seen here as well.
    SimInstallFixture& fx = screen.fx;
    QTableWidget*& groups = screen.groups;
    QTableWidget*& members = screen.members;

    NxMicGroupListMgr* cache() { return NxMicGroupListMgr::instance(); }
    QPushButton* button(const char* name) { return screen.button(name); }
    // Returns a vector by value, so a size taken before a click does not move with later requests.
    // Tests compare that size with a fresh call.
    std::vector<SimRequest> commits() { return screen.commits(); }
    void clickGroup(int id) { screen.click(id); }
    // The id must be listed in the group table: for an absent one `rowOf` gives -1, and there is
    // no item at that row to read.
    QString cell(int id, int col) { return groups->item(rowOf(groups, id), col)->text(); }
    // Builds the record form that the cache and editor use, with numbers as ints and members as a
    // vector. `groupRow` builds the server's form of the same data.
    static NxMicGroup group(int id, const char* name, int rule, int ring, std::vector<int> ids)
    {
        NxMicGroup g;
        g.id = id;
        g.name = name;
        g.callWaitRule = rule;
        g.ringTime = ring;
        g.members = std::move(ids);
        return g;
    }
    // Builds a row as the simulated server stores it: each value is a string, and the members are
    // one string of ids separated by spaces, such as "1601 1605".
    static Json::Value groupRow(int id, const char* name, const char* rule, const char* ring, const char* members)
    {
        Json::Value row(Json::objectValue);
        row["groupId"] = std::to_string(id);
        row["name"] = name;
        row["callWaitRule"] = rule;
        row["ringTime"] = ring;
        row["terminalId"] = members;
        return row;
    }
    // A group the server holds from now on, read into the cache and the table; the server
    // removes it again when the returned guard goes. It takes `id` or, when an earlier test's
    // add holds that id, the next free one (written back to `id`).
    auto serverGroup(int& id, const char* name, const char* rule, const char* ring, const char* members)
    {
        {
            // The lock covers only the search for a free id and is released at the end of this
            // inner block, before the row is added.
            std::lock_guard<std::recursive_mutex> lock(fx.installation->lock());
            // With 40 asked for and 40 and 41 taken, this stops at 42. The caller's variable is
            // changed too, so anything built from the id has to come after this call.
            while (fx.installation->table("callservergroup")->find(id))
                ++id;
        }
        fx.installation->addRow("callservergroup", groupRow(id, name, rule, ring, members));
        cache()->requestGroupList();
        // The list answer arrives through the event loop, so the row is waited for. QVERIFY cannot
        // be used here because it returns without a value; `qFail` marks the test failed and
        // control still reaches the guard.
        if (!QTest::qWaitFor([this, id] { return rowOf(groups, id) >= 0; }, 5000))
            QTest::qFail("the new row was not listed", __FILE__, __LINE__);
        // The id is captured by value, so the guard removes the row that was added whatever the
        // caller does with its variable. The caller must keep the guard in a named local, or the
        // row would go at once.
        return qScopeGuard([this, id] { fx.installation->removeRow("callservergroup", id); });
    }
    // Makes a handler for `ModalScript::onDialog` that can also be called directly on an open
    // editor. `ruleIndex` is the position in the rule box, one less than the stored rule: index 2
    // is sent as rule 3.
    static std::function<void(NxMicGroupEditDialog*)> fill(const QString& name, int ring, int ruleIndex,
                                                          const QList<int>& ticked)
    {
        return GroupPage::answer<NxMicGroupEditDialog>(name, "fMicTableWidget", ticked,
                                                       [ring, ruleIndex](NxMicGroupEditDialog* d) {
                                                           d->findChild<QSpinBox*>("timeSpinBox")->setValue(ring);
                                                           d->findChild<QComboBox*>("ruleComboBox")
                                                               ->setCurrentIndex(ruleIndex);
                                                       });
    }

    // The list asks the server had received when the page was built.
    int asksAtBuild = 0;

private slots:
    void initTestCase()
    {
        useConsoleLook();
        QVERIFY(fx.start());
        NxMicListMgr::instance()->requestMicList();
        // Polls until microphone 1605 is in the cache. Member tables and editors look ids up
        // there, so a page opened earlier could show groups without their members.
        QTRY_VERIFY([] {
            NxMic m;
            return NxMicListMgr::instance()->getMic(1605, m);
        }());
        // Taken before the page is opened, so that `firstVisitAsksOnce` can tell the asks made by
        // the visit from those made by the build.
        asksAtBuild = screen.listAsks("MicGroupList");
        QVERIFY(screen.open(6));
    }

    // Qt Test calls this after each test function and after each data row, so rows of a
    // data-driven test are separated in the same way as whole tests.
    void cleanup()
    {
        screen.reset();
    }

    // Before any other test shows the page: its first visit after the build.
    void firstVisitAsksOnce()
    {
        // This has to remain the first test slot. A test placed above it that showed the page
        // would use up the first visit and make the baseline count wrong.
        screen.checkFirstVisit("MicGroupList", "callservergroup", asksAtBuild, 3, QStringLiteral("Night shift"));
    }

    void formRowsAndRuleTexts()
    {
        QCOMPARE(screen.page->size(), QSize(659, 420));
        QCOMPARE(screen.page->objectName(), QStringLiteral("fMicGroupInfoForm"));
        // `isVisibleTo` asks whether the button would show if the page did, so the check works
        // without the page being on screen, where `isVisible` would be false in any case.
        QVERIFY(!button("fConfigBtn")->isVisibleTo(screen.page.get()));
        QCOMPARE(screen.page->findChild<QLabel*>("tableNameLable")->text(), QStringLiteral("Servet Group List"));
        QStringList headers;
        for (int col = 0; col < 4; ++col)
            headers << groups->horizontalHeaderItem(col)->text();
        QCOMPARE(headers, (QStringList{"Name", "ID", "Rule", "Ring Time"}));
        QCOMPARE(members->horizontalHeaderItem(0)->text(), QStringLiteral("Server Mic"));
        QCOMPARE(columnIds(groups), (QList<int>{8, 6, 4, 3, 2, 1}));  // list order reversed
        // The first number of each pair is a group id, not a rule. Group 3, for example, shows
        // "Ring Least First", which is the text of rule 2.
        const QList<QPair<int, QString>> rules = {{1, "All Ring"},         {3, "Ring Least First"},
                                                  {4, "Answer Least First"}, {6, "Talk Least First"},
                                                  {2, "Fixed Order"},       {8, "Unknown"}};
        for (const auto& r : rules)
            QCOMPARE(cell(r.first, 2), r.second);
        QCOMPARE(cell(1, 3), QStringLiteral("60 s"));
        // The table shows the stored 120 as it is, while the editor's spin box stops at 99;
        // `outOfRangeStoredValues` covers that side.
        QCOMPARE(cell(8, 3), QStringLiteral("120 s"));
        QCOMPARE(cell(6, 1), QStringLiteral("6"));
        // Selects a group so that the saved picture has a selected row and its member table.
        clickGroup(2);
        QVERIFY(saveGrab(screen.page.get(), QStringLiteral("NxMicGroupInfoForm")));
    }

    // Rules 1 to 5 have a text. The rows 0, 6 and -3 lie just outside or below that range and must
    // give "Unknown" rather than a neighbour's text.
    void ruleTextLookup_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Unknown";
        QTest::newRow("1") << 1 << "All Ring";
        QTest::newRow("2") << 2 << "Ring Least First";
        QTest::newRow("3") << 3 << "Answer Least First";
        QTest::newRow("4") << 4 << "Talk Least First";
        QTest::newRow("5") << 5 << "Fixed Order";
        QTest::newRow("6") << 6 << "Unknown";
        QTest::newRow("negative") << -3 << "Unknown";
    }

    void ruleTextLookup()
    {
        // The lookup is a static function, so it is tested on plain numbers without a page or a
        // group.
        QFETCH(int, rule);
        QFETCH(QString, text);
        QCOMPARE(NxMicGroupInfoForm::ruleText(rule), text);
    }

    void membersInReverseOrderWithoutUnknownIds()
    {
        clickGroup(4);  // 1602 1699 1601; 1699 is no server microphone
        // The stored order 1602 1699 1601 is turned round to 1601 1699 1602, and dropping 1699
        // leaves 1601 1602.
        QCOMPARE(columnIds(members), (QList<int>{1601, 1602}));
        QCOMPARE(members->item(0, 0)->text(), QStringLiteral("Front desk"));
    }

    // Ctrl+click unselecting the only selected group empties the member table.
    void unselectedGroupShowsNoMembers()
    {
        ModalScript modal;
        screen.page->show();
        // Real mouse clicks follow, so the window has to be exposed before they are sent.
        QVERIFY(QTest::qWaitForWindowExposed(screen.page.get()));
        screen.mouseClick(4, Qt::NoModifier);
        QCOMPARE(columnIds(members), (QList<int>{1601, 1602}));
        // The same cell is clicked again with Ctrl, which toggles the row instead of selecting it
        // anew, so no group is left selected.
        screen.mouseClick(4, Qt::ControlModifier);
        QVERIFY(groups->selectedItems().isEmpty());
        QCOMPARE(members->rowCount(), 0);
        QVERIFY(modal.unhandled.isEmpty());
    }

    // The keyboard moves the selection as a click does, and the member table follows it: the
    // arrow keys show the group they reach, Ctrl+Space unselecting it empties the table.
    void keyboardSelectionShowsItsMembers_data() { GroupPage::keyboardSteps(); }

    void keyboardSelectionShowsItsMembers()
    {
        QFETCH(QString, keys);
        // Group 3 stands directly below group 4 in the table. Each pair of arguments is a group id
        // and the members the table must show for it.
        screen.checkKeyboard(keys, 4, {1601, 1602}, 3, {1604});
    }

    void changeNoticeRefreshesOnlyTheShownGroup()
    {
        clickGroup(4);
        // The change goes straight into the console's cache. Group 2 is not the selected one, so
        // its row must change while the member table stays with group 4.
        cache()->applyGroupChange(group(2, "Guards", 3, 15, {1601}), 5);
        QCOMPARE(cell(2, 0), QStringLiteral("Guards"));
        QCOMPARE(cell(2, 2), QStringLiteral("Answer Least First"));
        QCOMPARE(cell(2, 3), QStringLiteral("15 s"));
        QCOMPARE(columnIds(members), (QList<int>{1601, 1602}));
        // Now the selected group itself changes, and the member table must follow, again in
        // reverse: 1605 1603 is shown as 1603 1605.
        cache()->applyGroupChange(group(4, "Office", 3, 20, {1605, 1603}), 5);
        QCOMPARE(columnIds(members), (QList<int>{1603, 1605}));
    }

    void listAnswerKeepsTheMemberTable()
    {
        clickGroup(4);
        const QList<int> shown = columnIds(members);
        const QList<NxMicGroup> list = cache()->getGroupList();
        // `setGroupList` takes a pointer to a std::vector, so the cached list is copied into one.
        // The same rows in the same order stand for a list answer that brings nothing new.
        const std::vector<NxMicGroup> rows(list.begin(), list.end());
        cache()->setGroupList(&rows);
        QCOMPARE(columnIds(groups), (QList<int>{8, 6, 4, 3, 2, 1}));
        // The group table may be refilled by the answer, but the operator's selected group and its
        // members must still be shown afterwards.
        QCOMPARE(columnIds(members), shown);
    }

    void editorOpensNewAndEdit()
    {
        // A record with id 0 opens as new: its name and rule are not loaded, its members are.
        NxMicGroup fresh = group(0, "ignored", 4, 30, {1601});
        NxMicGroupEditDialog newDialog(&fresh);
        QCOMPARE(newDialog.size(), QSize(538, 611));
        QCOMPARE(newDialog.windowTitle(), QStringLiteral("Mic Group New"));
        QVERIFY(newDialog.findChild<QLineEdit*>("fNameEdit")->text().isEmpty());
        // The ring time is not loaded either: the record says 30, but a new group starts at 60. In
        // the same way rule 4 is passed over for the first choice, "All Ring".
        QCOMPARE(newDialog.findChild<QSpinBox*>("timeSpinBox")->value(), 60);
        auto* rule = newDialog.findChild<QComboBox*>("ruleComboBox");
        QCOMPARE(rule->count(), 5);
        QCOMPARE(rule->currentText(), QStringLiteral("All Ring"));
        auto* table = newDialog.findChild<QTableWidget*>("fMicTableWidget");
        // The table has a row for each of the 11 microphones cached at this point, not just for
        // the record's members.
        QCOMPARE(table->rowCount(), 11);
        QCOMPARE(checkedIds(table), QList<int>{1601});
        newDialog.findChild<QCheckBox*>("fAllCheckBox")->setChecked(true);
        QCOMPARE(checkedIds(table).size(), 11);
        // Clearing the box unticks the rows one by one as well, including 1601, which had been
        // ticked from the record before the box was used.
        newDialog.findChild<QCheckBox*>("fAllCheckBox")->setChecked(false);
        QVERIFY(checkedIds(table).isEmpty());

        NxMicGroup office;
        // `getGroup` fills a local record, which the editor then works on through the pointer it
        // is given.
        QVERIFY(cache()->getGroup(6, office));
        NxMicGroupEditDialog editDialog(&office);
        QCOMPARE(editDialog.windowTitle(), QStringLiteral("Mic Group Edit"));
        QCOMPARE(editDialog.findChild<QLineEdit*>("fNameEdit")->text(), QStringLiteral("Library desk"));
        // The group has rule 4, and the box counts from 0, so its position is 3.
        QCOMPARE(editDialog.findChild<QComboBox*>("ruleComboBox")->currentIndex(), 3);
        QCOMPARE(editDialog.findChild<QSpinBox*>("timeSpinBox")->value(), 90);
        QCOMPARE(checkedIds(editDialog.findChild<QTableWidget*>("fMicTableWidget")), QList<int>{1605});
        QVERIFY(saveGrab(&editDialog, QStringLiteral("NxMicGroupEditDialog")));

        // The script has to exist before OK is clicked, since the message about the name is modal
        // and needs an answer for the click to return.
        ModalScript modal;
        editDialog.findChild<QLineEdit*>("fNameEdit")->clear();
        editDialog.findChild<QPushButton*>("fOkBtn")->click();
        QCOMPARE(modal.texts(), QStringList{"The name cannot be empty!"});
        // The empty name was stopped before anything was written back, so the caller's record
        // still has the old one.
        QCOMPARE(office.name, std::string("Library desk"));
    }

    // Whatever the operator changed, a dismissed editor leaves the caller's record as it was.
    void dismissedEditorLeavesTheRecord_data()
    {
        QTest::addColumn<QString>("how");
        // The column holds the object name of the button that dismisses the dialog; the Escape row
        // has no button and is handled by a key press.
        QTest::newRow("Cancel") << "fCancelBtn";
        QTest::newRow("close button") << "dialogCloseBtn";
        QTest::newRow("Escape") << "";
    }

    void dismissedEditorLeavesTheRecord()
    {
        QFETCH(QString, how);
        NxMicGroup office;
        QVERIFY(cache()->getGroup(6, office));
        // A full copy made before the editor opens, as the editor holds a pointer to `office` and
        // could change it in place.
        const NxMicGroup before = office;
        NxMicGroupEditDialog dialog(&office);
        // Uses `show` rather than `exec`, so the test goes on while the dialog is open, and its
        // being hidden later can be checked.
        dialog.show();
        dialog.findChild<QLineEdit*>("fNameEdit")->setText("changed");
        dialog.findChild<QSpinBox*>("timeSpinBox")->setValue(15);
        dialog.findChild<QComboBox*>("ruleComboBox")->setCurrentIndex(0);
        // With this, name, ring time, rule and members all differ from the record, so a field
        // written back too early would show in the comparisons below.
        dialog.findChild<QCheckBox*>("fAllCheckBox")->setChecked(true);
        if (how.isEmpty())
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.findChild<QPushButton*>(how)->click();
        // This check proves the dismissal. `result()` alone would not, because a QDialog that
        // nobody has answered also reports Rejected.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(office.name, before.name);
        QCOMPARE(office.ringTime, before.ringTime);
        QCOMPARE(office.callWaitRule, before.callWaitRule);
        QCOMPARE(office.members, before.members);
    }

    void outOfRangeStoredValues()
    {
        // Group 8: rule 7 and 120 s. The rule box has no choice and the ring time shows as
        // 99; OK stores rule 0 and 99 s. A member the cache lacks is dropped.
        NxMicGroup legacy = group(8, "Legacy", 7, 120, {1699, 1604});
        NxMicGroupEditDialog dialog(&legacy);
        // Rule 7 would be position 6, but the box has five choices, so nothing is selected.
        QCOMPARE(dialog.findChild<QComboBox*>("ruleComboBox")->currentIndex(), -1);
        QCOMPARE(dialog.findChild<QSpinBox*>("timeSpinBox")->value(), 99);
        dialog.findChild<QPushButton*>("fOkBtn")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The stored rule is the box position plus one, so having no choice, -1, becomes 0. The
        // ring time comes from the spin box, whose limit turned 120 into 99, and 1699 has no row
        // that could be ticked.
        QCOMPARE(legacy.callWaitRule, 0);
        QCOMPARE(legacy.ringTime, 99);
        QCOMPARE(legacy.members, std::vector<int>{1604});
    }

    void newGroupId_data()
    {
        GroupPage::newIdSteps();
    }

    void newGroupId()
    {
        QFETCH(int, step);
        QFETCH(int, offset);
        // Fixes the step used for new ids, so the next id can be worked out instead of being read
        // back from the request.
        NxNewIdStep::setStepSource([step] { return step; });
        // Must be read before the click, because the add itself raises the highest id.
        const int expected = cache()->getMaxGroupId() + offset;
        ModalScript modal;
        // Position 4 in the rule box is rule 5, which is why "5" is expected in the request and
        // "Fixed Order" in the table.
        modal.onDialog<NxMicGroupEditDialog>(fill(QStringLiteral("Desk %1").arg(step), 25, 4, {1603, 1601}));
        button("fNewBtn")->click();
        // The scripted editor is not counted here, so zero means that no message box came up.
        QCOMPARE(modal.count(), 0);
        const QJsonObject sent = body(commits().back());
        QCOMPARE(sent.value("Action").toString(), QStringLiteral("Add"));
        QCOMPARE(sent.value("Id").toString().toInt(), expected);
        QCOMPARE(sent.value("Dsk61Id").toString(), QStringLiteral("1603 1601"));  // table order: the cache's, ids descending
        QCOMPARE(sent.value("CallWaitRule").toString(), QStringLiteral("5"));
        QCOMPARE(sent.value("RingTime").toString(), QStringLiteral("25"));
        // The table shows the list in reverse, so the group added last stands in the first row.
        QCOMPARE(columnIds(groups).first(), expected);
        QCOMPARE(cell(expected, 2), QStringLiteral("Fixed Order"));
    }

    void doubleClickEditsAndCancelSendsNothing()
    {
        ModalScript modal;
        int opened = 0;
        modal.onDialog<NxMicGroupEditDialog>([&opened](NxMicGroupEditDialog* d) {
            ++opened;
            QCOMPARE(d->windowTitle(), QStringLiteral("Mic Group Edit"));
            d->findChild<QPushButton*>("fCancelBtn")->click();
        });
        const size_t before = commits().size();
        const int row = rowOf(groups, 3);
        // Emitting the signal below does not move the current cell as a real double click would,
        // so the row to edit is made current first.
        groups->setCurrentCell(row, 0);
        emit groups->itemDoubleClicked(groups->item(row, 0));
        QCOMPARE(opened, 1);
        // Row -1 clears the current cell, which sets up the case of the edit button with nothing
        // to edit.
        groups->setCurrentCell(-1, -1);
        button("fEditBtn")->click();  // no current row: nothing opens
        QCOMPARE(opened, 1);
        QCOMPARE(commits().size(), before);
        QCOMPARE(modal.count(), 0);
    }

    // What the operator typed is what goes out: an edit sends "Mod" with the group's own id, a
    // new group "Add" with a new one. A refused commit gives the editor back with the name and
    // ticks, and a second OK sends them again. Checked with the server's notices held back, so
    // the cache, the row and the member table show what the page itself stored.
    void editorSendsWhatWasTyped_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("refuseFirst");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("ticked");  // in the editor's order (the cache's, ids descending)
        QTest::newRow("edit") << false << false << "Help desk" << QList<int>{1603, 1601};
        QTest::newRow("edit refused, then OK again") << false << true << "Help desk 2" << QList<int>{1604};
        QTest::newRow("new refused, then OK again") << true << true << "Porters" << QList<int>{1605, 1602};
    }

    void editorSendsWhatWasTyped()
    {
        QFETCH(bool, isNew);
        QFETCH(bool, refuseFirst);
        QFETCH(QString, name);
        QFETCH(QList<int>, ticked);
        NxNewIdStep::setStepSource([] { return 1; });
        // With the step fixed at 1, a new group gets the highest id plus one; the edit rows work
        // on group 6, which is selected next.
        const int id = isNew ? cache()->getMaxGroupId() + 1 : 6;
        clickGroup(6);
        QStringList ids;
        for (int t : ticked)
            ids << QString::number(t);
        // The whole request body is compared as text, so key order, quoted numbers and the final
        // line break all count. The first `arg` fills %1 and %2 together, then the id and the name
        // follow. For the first edit row this gives "Mod", "1603 1601", 6 and "Help desk", with
        // rule 3 from box position 2.
        const QString sent = QStringLiteral("{\"Action\":\"%1\",\"CallWaitRule\":\"3\",\"Dsk61Id\":\"%2\",\"Id\":\"%3\","
                                            "\"Name\":\"%4\",\"RingTime\":\"25\"}\n")
                                 .arg(isNew ? "Add" : "Mod", ids.join(' ')).arg(id).arg(name);
        // Lets the server's notices through again on each way out, including the early returns
        // that a failed check makes.
        const auto release = qScopeGuard([this] { fx.sim.setHoldBroadcasts(false); });
        screen.checkEditorRun<NxMicGroupEditDialog>(isNew, refuseFirst, "fMicTableWidget", fill(name, 25, 2, ticked),
                                                    name, ticked, sent);
        // A failed check inside the helper returns only from the helper, so the failure has to be
        // asked for here to stop the test.
        if (QTest::currentTestFailed())
            return;
        NxMicGroup stored;
        QVERIFY(cache()->getGroup(id, stored));
        QCOMPARE(QString::fromStdString(stored.name), name);
        QCOMPARE(QList<int>(stored.members.begin(), stored.members.end()), ticked);
        QCOMPARE(stored.ringTime, 25);
        QCOMPARE(stored.callWaitRule, 3);
        QCOMPARE(cell(id, 0), name);
        QCOMPARE(cell(id, 2), QStringLiteral("Answer Least First"));
        QCOMPARE(cell(id, 3), QStringLiteral("25 s"));
        if (isNew) {
            QCOMPARE(rowOf(groups, id), 0);
        } else {
            // The member table follows the shown group: its members in reverse member order.
            QList<int> reversed;
            for (int t : ticked)
                reversed.prepend(t);
            // Members stored as 1603 1601 must be listed as 1601 1603.
            QCOMPARE(columnIds(members), reversed);
        }
    }

    void refusedEditLeavesTheCache()
    {
        fx.refuse("CallService");
        ModalScript modal;
        modal.onDialog<NxMicGroupEditDialog>(fill(QStringLiteral("Refused"), 5, 0, {}));
        NxMicGroup before;
        // The expected values are read from the cache instead of being written out, so the test
        // does not depend on what the group is called at this point.
        QVERIFY(cache()->getGroup(3, before));
        clickGroup(3);
        button("fEditBtn")->click();
        // The refusal is told in one message box of two lines, not in two boxes.
        QCOMPARE(modal.texts(), QStringList{"Setting Error!\nEdit Error!"});
        NxMicGroup after;
        QVERIFY(cache()->getGroup(3, after));
        QCOMPARE(after.name, before.name);
        QCOMPARE(after.members, before.members);
        // The row is checked as well as the cache, since the table could have taken the typed name
        // even though the cache did not.
        QCOMPARE(cell(3, 0), QString::fromStdString(before.name));
    }

    // The texts the page and editor write through their shared code keep their own Chinese.
    void chineseTexts()
    {
        GroupPage::Chinese zh;
        QVERIFY(zh.install());
        fx.refuse("CallService");
        const GroupPage::ShownTexts shown = GroupPage::refusedRoundTrip<NxMicGroupInfoForm, NxMicGroupEditDialog>(3, "fMicTableWidget");
        QCOMPARE(shown.page, (QStringList{"服务话筒组列表", "编辑", "编号", "响铃规则", "响铃时长", "服务话筒"}));
        // The title and the table heading appear twice because the round trip opens the editor
        // once for an edit and once for a new group.
        QCOMPARE(shown.editors, (QStringList{"编辑呼叫组", "编号 IP地址", "新建呼叫组", "编号 IP地址"}));
        const QString noName = QStringLiteral("名称不能为空！");
        // The tips follow the course of the round trip: empty name and refused commit for the
        // edit, the same two for the new group, then the delete question and its refusal.
        QCOMPARE(shown.tips, (QStringList{noName, "设置错误!\n编辑失败!", noName, "设置错误!\n添加失败!",
                                          NxTipsInfo::deleteRecordText(), "删除失败!"}));
        QVERIFY(rowOf(groups, 3) >= 0);
    }

    void deleteOfSeveralWithOneRefused()
    {
        ModalScript modal;
        // Deleting with nothing selected must do nothing at all, not even ask.
        groups->clearSelection();
        button("fDelBtn")->click();
        QCOMPARE(modal.count(), 0);

        clickGroup(4);
        // Makes sure the member table has rows beforehand, or finding it empty at the end would
        // prove nothing.
        QVERIFY(members->rowCount() > 0);
        // Group 40 exists only in the console's cache, so the server refuses its removal.
        cache()->applyGroupChange(group(40, "Stale", 1, 60, {}), 4);
        selectIds(groups, {1, 40, 2});
        const size_t before = commits().size();
        button("fDelBtn")->click();
        // One request goes out for each selected group, so the refusal of group 40 does not keep
        // the others from being sent. The operator is asked once for all three.
        QCOMPARE(commits().size(), before + 3);
        QCOMPARE(modal.texts(), (QStringList{"Delete current record?", "Delete Error!"}));
        // The rows of deleted groups may go a little after the click, so they are waited for. The
        // refused group has to stay in both table and cache.
        QTRY_COMPARE(rowOf(groups, 1), -1);
        QTRY_COMPARE(rowOf(groups, 2), -1);
        QVERIFY(rowOf(groups, 40) >= 0);
        QCOMPARE(members->rowCount(), 0);  // every deletion empties the member table
        NxMicGroup g;
        QVERIFY(!cache()->getGroup(2, g));
        QVERIFY(cache()->getGroup(40, g));
    }

    // Another console changes group 40 (Library desk, rule 4, 90 s, 1605) while the editor is open
    // on it: the OK keeps what the other changed and the operator did not, and puts a field both
    // changed to the operator, showing the rule's text.
    void anotherConsolesChangeKept_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<int>("ruleIndex");  // typed here
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("sent");   // Name, RingTime, CallWaitRule, Dsk61Id
        // The typed rule position 3 is rule 4 and the typed ring time is 90, both as the editor
        // opened with them. Only the name counts as the operator's change, so the other console's
        // 45 is kept.
        QTest::newRow("they change the ring time, I rename")
            << "ringTime" << "45" << 3 << "" << "Reading desk|45|4|1605";
        // The server now has rule 5 while the operator chose position 2, which is rule 3. Both
        // differ from the original 4, so the question comes up, and after it is confirmed rule 3
        // is sent.
        QTest::newRow("both change the rule, mine confirmed")
            << "callWaitRule" << "5" << 2
            << "Rule was changed on the server meanwhile to \"Fixed Order\". Replace it with \"Answer Least First\"?"
            << "Reading desk|90|3|1605";
    }

    void anotherConsolesChangeKept()
    {
        QFETCH(QString, key);
        QFETCH(QString, theirs);
        QFETCH(int, ruleIndex);
        QFETCH(QString, question);
        QFETCH(QString, sent);
        int id = 40;
        const auto remove = serverGroup(id, "Library desk", "4", "90", "1605");
        ModalScript modal;
        modal.onDialog<NxMicGroupEditDialog>([&](NxMicGroupEditDialog* d) {
            // Runs with the editor already open, so it holds the old values when the server's row
            // changes beneath it. The typing comes after this.
            QVERIFY(fx.installation->setValue("callservergroup", id, key.toStdString(), theirs.toStdString()));
            fill(QStringLiteral("Reading desk"), 90, ruleIndex, {1605})(d);
        });
        clickGroup(id);
        const size_t before = commits().size();
        button("fEditBtn")->click();
        QCOMPARE(modal.texts(), question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(commits().size(), before + 1);
        const QJsonObject got = body(commits().back());
        // Joining the four fields lets one comparison show which of them went out with the wrong
        // value.
        QCOMPARE(QStringList({got.value("Name").toString(), got.value("RingTime").toString(),
                              got.value("CallWaitRule").toString(), got.value("Dsk61Id").toString()})
                     .join('|'),
                 sent);
    }

    // The server deletes the edited group while the editor is open: OK says so and sends
    // nothing. Deleted and added back, it stands again and OK sends the change.
    void deletedUnderTheEditor_data()
    {
        QTest::addColumn<bool>("addedBack");
        QTest::newRow("edited group deleted") << false;
        QTest::newRow("edited group deleted and added back") << true;
    }

    void deletedUnderTheEditor()
    {
        QFETCH(bool, addedBack);
        int id = 30;
        const auto remove = serverGroup(id, "Temporary", "1", "60", "1601");
        // Built after `serverGroup`, which may have moved the id on, so that the row added back
        // has the id of the one deleted.
        const Json::Value row = groupRow(id, "Temporary", "1", "60", "1601");
        ModalScript modal;
        // Neither Rejected, 0, nor Accepted, 1, so a handler that never ran cannot pass for either
        // outcome.
        int result = -1;
        modal.onDialog<NxMicGroupEditDialog>([&](NxMicGroupEditDialog* d) {
            bool heard = false;
            connect(cache(), &NxMicGroupListMgr::groupDeleted, d, [&heard, id](int gone) { heard = heard || gone == id; });
            QVERIFY(fx.installation->removeRow("callservergroup", id));
            // Waits until the console has heard of the deletion. Without this, OK could be pressed
            // while the cache still held the group.
            QTRY_VERIFY(heard);
            if (addedBack)
                QVERIFY(fx.installation->addRow("callservergroup", row));
            fill(QStringLiteral("Temporary 2"), 60, 0, {1601})(d);
            // Read inside the handler, while the editor still exists; the checks after the click
            // use the saved value.
            result = d->result();
        });
        const size_t before = commits().size();
        clickGroup(id);
        button("fEditBtn")->click();
        if (!addedBack) {
            QCOMPARE(modal.texts(),
                     QStringList{"This record was deleted on the server meanwhile. Nothing was sent for it."});
            QCOMPARE(commits().size(), before);
            // OK was pressed, yet the editor ends as rejected, because there was no longer a
            // record to change.
            QCOMPARE(result, int(QDialog::Rejected));
            return;
        }
        QCOMPARE(modal.count(), 0);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(commits().size(), before + 1);
        QCOMPARE(body(commits().back()).value("Name").toString(), QStringLiteral("Temporary 2"));
    }

    // A commit whose answer did not come in time is told as such, never as a refusal, and its
    // late answer decides what the next OK sends.
    // Each visit of the page reads the group list again, once, and the window keeps its clicks
    // while the read waits: a rename made by another console shows.
    void visitReadsTheListAgain()
    {
        int id = 41;
        const auto remove = serverGroup(id, "Night duty", "2", "45", "1604");
        int other = 44;
        // Added while the first group still stands, so the two ids cannot coincide: the search for
        // a free id steps over one that is taken.
        const auto removeOther = serverGroup(other, "Gate", "1", "30", "1601 1605");
        screen.checkVisitRead("MicGroupList", "callservergroup", id, other, QStringLiteral("Day duty"));
    }

    // The group list read again at OK fails, or comes without the group.
    void failedReadAgain_data() { GroupPage::failedReadAgainRows(); }
    void failedReadAgain()
    {
        QFETCH(QString, fault);
        int id = 43;
        const auto remove = serverGroup(id, "Night duty", "2", "45", "1604");
        // Ring time 45, position 1 (rule 2) and member 1604 repeat the stored row, so the name is
        // the only change.
        screen.checkFailedReadAgain<NxMicGroupEditDialog>(fault, "MicGroupList", id, fill("Day duty", 45, 1, {1604}),
                                                          QStringLiteral("Day duty"));
    }

    void lateAdd_data() { GroupPage::lateAddRows(); }

    void lateAdd()
    {
        QFETCH(QString, mode);
        // The row built for the server has the typed name, rule and ring time, but 1601 as its
        // member where the editor ticked 1605 and 1602.
        screen.checkLateAdd<NxMicGroupEditDialog>(
            mode, cache(), &NxMicGroupListMgr::lateCommitAnswer, fill(QStringLiteral("Porters"), 30, 1, {1605, 1602}),
            QStringLiteral("Porters"), "Dsk61Id", QStringLiteral("1605 1602"), "callservergroup",
            [](int id) { return groupRow(id, "Porters", "2", "30", "1601"); }, &simSetMicGroupMembersReversed);
    }

    void lateDeleteRefusalToldByName()
    {
        int id = 42;
        const auto remove = serverGroup(id, "Night duty", "2", "45", "1604");
        screen.checkLateDeleteRefusal(cache(), &NxMicGroupListMgr::lateCommitAnswer, id, QStringLiteral("Night duty"));
    }

    // A ticked microphone the server deletes while the editor is open is left out of the new
    // group's members, and the editor says so by its name.
    void deletedMicLeftOut()
    {
        // The row is copied before it is deleted, so the guard below can put the same microphone
        // back.
        const Json::Value mic = fx.installation->rowCopy("dsk61", 1610);
        QVERIFY(!mic.isNull());
        const auto restore = qScopeGuard([&] {
            // The test may stop before the microphone is removed, so it is added back only when it
            // is really missing. The list is then requested again to bring it back into the
            // console's cache too.
            if (fx.installation->rowCopy("dsk61", 1610).isNull()) {
                fx.installation->addRow("dsk61", mic);
                NxMicListMgr::instance()->requestMicList();
            }
        });
        ModalScript modal;
        QList<int> ticked;
        modal.onDialog<NxMicGroupEditDialog>([&](NxMicGroupEditDialog* d) {
            auto* table = d->findChild<QTableWidget*>("fMicTableWidget");
            d->findChild<QLineEdit*>("fNameEdit")->setText("Workshop pair");
            for (int row = 0; row < table->rowCount(); ++row) {
                const int id = table->item(row, 0)->data(Qt::UserRole).toInt();
                // Sets each row one way or the other, so the result does not depend on what the
                // editor had ticked when it opened.
                table->item(row, 0)->setCheckState(id == 1609 || id == 1610 ? Qt::Checked : Qt::Unchecked);
            }
            bool heard = false;
            connect(NxMicListMgr::instance(), &NxMicListMgr::micDeleted, d,
                    [&heard](int id) { heard = heard || id == 1610; });
            QVERIFY(fx.installation->removeRow("dsk61", 1610));
            QTRY_VERIFY(heard);
            // Read after the notice has arrived and before OK, which shows that the deleted
            // microphone has already left the open editor's ticks.
            ticked = GroupPage::checkedIds(table);
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        const size_t before = commits().size();
        // The click returns only when the editor is done, so `ticked` has been filled by the next
        // line.
        button("fNewBtn")->click();
        QCOMPARE(ticked, QList<int>{1609});
        QCOMPARE(modal.texts(), QStringList{"Workshop was deleted on the server meanwhile and is left out."});
        // Leaving one microphone out does not stop the commit: the group is still sent, with 1609
        // alone.
        QCOMPARE(commits().size(), before + 1);
        QCOMPARE(body(commits().back()).value("Dsk61Id").toString(), QStringLiteral("1609"));
    }
};

// Makes the `main` function that runs the slots. The moc include after it is needed because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMicGroupPage)
#include "tst_micgrouppage.moc"
