// The region page and its editor against the simulated installation's demo regions, play
// terminals, call microphones and LED microphones.
#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/devices/NxViewCtrl.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxNewIdStep.h"
#include "ui/terminals/NxRegionEditDialog.h"
#include "ui/terminals/NxRegionMgrForm.h"
#include "common/GroupPageSupport.h"
#include "sim/SimKinds.h"
#include "common/ModalScript.h"
#include "common/TerminalPageSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace TerminalPage;

class TestRegionPage : public QObject
{
    Q_OBJECT

    GroupPage::Fixture<NxRegionMgrForm> screen{"BroadRegion"};
    SimInstallFixture& fx = screen.fx;
    QTableWidget*& regions = screen.groups;
    QTableWidget*& members = screen.members;

    NxRegionListMgr* cache() { return NxRegionListMgr::instance(); }
    QPushButton* button(const char* name) { return screen.button(name); }
    std::vector<SimRequest> commits() { return screen.commits(); }
    void clickRegion(int id) { screen.click(id); }
    static NxRegion region(int id, const QString& name, const QList<int>& ids)
    {
        NxRegion r;
        r.id = id;
        r.name = name.toStdString();
        for (int m : ids) {
            NxBaseTerminal t;
            t.terminalId = m;
            r.members.push_back(t);
        }
        return r;
    }
    // A region the server holds from now on, read into the cache and the table; the server
    // removes it again when the returned guard goes.
    // A region of the server's, at `id` or, when an earlier test's add holds that id, the next
    // free one (written back to `id`).
    auto serverRegion(int& id, const char* name, const char* members)
    {
        {
            std::lock_guard<std::recursive_mutex> lock(fx.installation->lock());
            while (fx.installation->table("region")->find(id))
                ++id;
        }
        Json::Value row(Json::objectValue);
        row["regionId"] = std::to_string(id);
        row["name"] = name;
        row["terminalId"] = members;
        fx.installation->addRow("region", row);
        cache()->requestRegionList();
        if (!QTest::qWaitFor([this, id] { return rowOf(regions, id) >= 0; }, 5000))
            QTest::qFail("the new row was not listed", __FILE__, __LINE__);
        return qScopeGuard([this, id] { fx.installation->removeRow("region", id); });
    }
    // The editor's answer: the name, the rows of these ids ticked (all others cleared), OK.
    static std::function<void(NxRegionEditDialog*)> fill(const QString& name, const QList<int>& ticked)
    {
        return GroupPage::answer<NxRegionEditDialog>(name, "fTableWidget", ticked);
    }

    // The list asks the server had received when the page was built.
    int asksAtBuild = 0;

private slots:
    void initTestCase()
    {
        useConsoleLook();
        QVERIFY(fx.start());
        NxPlayTermListMgr::instance()->requestPlayTermList();
        NxD52ListMgr::instance();
        NxD54ListMgr::instance();
        QTRY_VERIFY(NxPlayTermListMgr::instance()->hasList());
        QTRY_COMPARE(NxD52ListMgr::instance()->getD52List().size(), int(fx.installation->rowsCopy("dsk52").size()));
        QTRY_COMPARE(NxD54ListMgr::instance()->getD54List().size(), int(fx.installation->rowsCopy("dsk54").size()));
        asksAtBuild = screen.listAsks("RegionList");
        QVERIFY(screen.open(6));
    }

    void cleanup()
    {
        screen.reset();
    }

    // Before any other test shows the page: its first visit after the build.
    void firstVisitAsksOnce()
    {
        screen.checkFirstVisit("RegionList", "region", asksAtBuild, 7, QStringLiteral("Whole school"));
    }

    void formAndRegionOrder()
    {
        QCOMPARE(screen.page->size(), QSize(659, 420));
        QVERIFY(!button("fConfigBtn")->isVisibleTo(screen.page.get()));
        QCOMPARE(button("fEditBtn")->text(), QStringLiteral("Edit"));
        QCOMPARE(screen.page->findChild<QLabel*>("tableNameLable")->text(), QStringLiteral("Region List"));
        QCOMPARE(regions->horizontalHeaderItem(1)->text(), QStringLiteral("ID"));
        QCOMPARE(members->horizontalHeaderItem(0)->text(), QStringLiteral("Player"));
        // The cache holds the server's order 1 2 4 5 7 9: the last one is on top.
        QCOMPARE(columnIds(regions), (QList<int>{9, 7, 5, 4, 2, 1}));
        QCOMPARE(regions->item(0, 1)->text(), QStringLiteral("9"));
        QCOMPARE(regions->item(2, 0)->text(), QStringLiteral("Front office"));
        clickRegion(5);
        QVERIFY(saveGrab(screen.page.get(), QStringLiteral("NxRegionMgrForm")));
    }

    void membersListedByKind()
    {
        // Region 5: 1301 1202 1010 1201 1302 1099. LED microphones first, then call
        // microphones, then play terminals, each in member order; 1099 is held by no cache.
        clickRegion(5);
        QCOMPARE(columnIds(members), (QList<int>{1301, 1302, 1202, 1201, 1010}));
        QCOMPARE(members->item(0, 0)->text(), QStringLiteral("Lobby display"));
        clickRegion(9);
        QCOMPARE(members->rowCount(), 0);
    }

    // The member table shows the members of the selected region: Ctrl+click unselecting one of
    // two leaves the other's members, unselecting the last one empties it.
    void unselectedRegionShowsNoMembers()
    {
        ModalScript modal;
        screen.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.page.get()));
        screen.mouseClick(5, Qt::NoModifier);
        QCOMPARE(columnIds(members), (QList<int>{1301, 1302, 1202, 1201, 1010}));
        screen.mouseClick(4, Qt::ControlModifier);
        QCOMPARE(columnIds(members), (QList<int>{1301, 1201, 1003, 1009}));
        screen.mouseClick(4, Qt::ControlModifier);
        QCOMPARE(NxTableHelper::selectedIds(regions), QList<int>{5});
        QCOMPARE(columnIds(members), (QList<int>{1301, 1302, 1202, 1201, 1010}));
        screen.mouseClick(5, Qt::ControlModifier);
        QVERIFY(regions->selectedItems().isEmpty());
        QCOMPARE(members->rowCount(), 0);
        QCOMPARE(modal.count(), 0);
        QVERIFY(modal.unhandled.isEmpty());
    }

    // The keyboard moves the selection as a click does, and the member table follows it: the
    // arrow keys show the region they reach, Ctrl+Space unselecting it empties the table.
    void keyboardSelectionShowsItsMembers_data() { GroupPage::keyboardSteps(); }

    void keyboardSelectionShowsItsMembers()
    {
        QFETCH(QString, keys);
        screen.checkKeyboard(keys, 5, {1301, 1302, 1202, 1201, 1010}, 4, {1301, 1201, 1003, 1009});
    }

    void changeNoticeRefreshesOnlyTheShownRegion()
    {
        clickRegion(4);
        QCOMPARE(columnIds(members), (QList<int>{1301, 1201, 1003, 1009}));
        cache()->applyRegionChange(region(2, "Field", {1005}), 5);  // not the shown region
        QCOMPARE(regions->item(rowOf(regions, 2), 0)->text(), QStringLiteral("Field"));
        QCOMPARE(columnIds(members), (QList<int>{1301, 1201, 1003, 1009}));
        cache()->applyRegionChange(region(4, "Library", {1002, 1302}), 5);
        QCOMPARE(columnIds(members), (QList<int>{1302, 1002}));
    }

    // A call microphone under the id of play terminal 1010 (a member of region 5) counts once
    // for each cache: two member rows on the page, two ticked rows in the editor, and OK keeps
    // both, so the region holds the id twice.
    void idHeldByTwoCaches()
    {
        NxMic twin;
        twin.terminalId = 1010;
        twin.name = "Twin desk";
        QCOMPARE(NxD52ListMgr::instance()->updateD52(twin), 0);
        const auto restore = qScopeGuard([] { NxD52ListMgr::instance()->removeD52(1010); });
        clickRegion(5);
        QCOMPARE(columnIds(members), (QList<int>{1301, 1302, 1202, 1010, 1201, 1010}));

        NxRegion held;
        QVERIFY(cache()->getRegion(5, held));
        NxRegionEditDialog dialog(&held);
        auto* table = dialog.findChild<QTableWidget*>("fTableWidget");
        QCOMPARE(columnIds(table).count(1010), 2);
        QCOMPARE(GroupPage::checkedIds(table).count(1010), 2);
        dialog.findChild<QPushButton*>("fOkBtn")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QList<int> saved;
        for (const NxBaseTerminal& m : held.members)
            saved << m.terminalId;
        QCOMPARE(saved.count(1010), 2);
        QCOMPARE(saved.count(1201), 1);
    }

    void editorOpensNewAndEdit()
    {
        NxRegion fresh;
        NxRegionEditDialog newDialog(&fresh);
        QCOMPARE(newDialog.windowTitle(), QStringLiteral("Region New"));
        QCOMPARE(newDialog.size(), QSize(866, 611));
        QVERIFY(newDialog.findChild<QLineEdit*>("fNameEdit")->text().isEmpty());
        auto* table = newDialog.findChild<QTableWidget*>("fTableWidget");
        // Play terminals, then call and LED microphones, each in its cache's order, nothing ticked.
        QList<int> expected;
        if (QList<NxTerminal>* list = NxPlayTermListMgr::instance()->lockPlayTermList()) {
            for (const NxTerminal& t : *list)
                expected << t.terminalId;
            NxPlayTermListMgr::instance()->unlock();
        }
        QVERIFY(!expected.isEmpty());
        for (const NxMic& m : NxD52ListMgr::instance()->getD52List())
            expected << m.terminalId;
        for (const NxMic& m : NxD54ListMgr::instance()->getD54List())
            expected << m.terminalId;
        QCOMPARE(columnIds(table), expected);
        QList<int> column1;
        for (int row = 0; row < table->rowCount(); ++row)
            column1 << table->item(row, 1)->text().toInt();
        QCOMPARE(column1, expected);
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("IP"));
        auto* all = newDialog.findChild<QCheckBox*>("fAllCheckBox");
        all->setChecked(true);
        for (int row = 0; row < table->rowCount(); ++row)
            QCOMPARE(table->item(row, 0)->checkState(), Qt::Checked);
        table->item(3, 0)->setCheckState(Qt::Unchecked);
        QVERIFY(all->isChecked());
        all->setChecked(false);
        QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);

        NxRegion held;
        QVERIFY(cache()->getRegion(5, held));
        NxRegionEditDialog editDialog(&held);
        QVERIFY(saveGrab(&editDialog, QStringLiteral("NxRegionEditDialog")));
        QCOMPARE(editDialog.windowTitle(), QStringLiteral("Region Edit"));
        auto* name = editDialog.findChild<QLineEdit*>("fNameEdit");
        QCOMPARE(name->text(), QStringLiteral("Front office"));
        QCOMPARE(name->maxLength(), 32);
        QTest::keyClicks(name, QString(40, QLatin1Char('x')));
        QCOMPARE(name->text().size(), 32);
        QCOMPARE(GroupPage::checkedIds(editDialog.findChild<QTableWidget*>("fTableWidget")),
                 (QList<int>{1010, 1201, 1202, 1301, 1302}));  // 1099 has no row

        // An empty name is refused; a name of blanks is taken, members in table order.
        ModalScript modal;
        name->clear();
        editDialog.findChild<QPushButton*>("fOkBtn")->click();
        QCOMPARE(modal.texts(), QStringList{"The name cannot be empty!"});
        QCOMPARE(held.name, std::string("Front office"));
        name->setText(QStringLiteral("  "));
        editDialog.findChild<QPushButton*>("fOkBtn")->click();
        QCOMPARE(editDialog.result(), int(QDialog::Accepted));
        QCOMPARE(held.name, std::string("  "));
        QList<int> saved;
        for (const NxBaseTerminal& m : held.members)
            saved << m.terminalId;
        QCOMPARE(saved, (QList<int>{1010, 1201, 1202, 1301, 1302}));
    }

    void newRegionId_data()
    {
        GroupPage::newIdSteps();
    }

    void newRegionId()
    {
        QFETCH(int, step);
        QFETCH(int, offset);
        NxNewIdStep::setStepSource([step] { return step; });
        const int expected = cache()->getMaxRegionId() + offset;
        ModalScript modal;
        modal.onDialog<NxRegionEditDialog>(fill(QStringLiteral("Hall %1").arg(step), {1002, 1201, 1301}));
        const size_t before = commits().size();
        button("fNewBtn")->click();
        QCOMPARE(modal.count(), 0);
        QCOMPARE(commits().size(), before + 1);
        const QJsonObject sent = body(commits().back());
        QCOMPARE(sent.value("Action").toString(), QStringLiteral("Add"));
        QCOMPARE(sent.value("Id").toString().toInt(), expected);
        QCOMPARE(sent.value("TerminalId").toString(), QStringLiteral("1002 1201 1301"));
        QCOMPARE(columnIds(regions).first(), expected);
        QCOMPARE(regions->item(0, 1)->text(), QString::number(expected));
    }

    void cancelledEditorSendsNothing()
    {
        ModalScript modal;
        modal.onDialog<NxRegionEditDialog>([](NxRegionEditDialog* d) {
            d->findChild<QLineEdit*>("fNameEdit")->setText("never");
            d->findChild<QPushButton*>("fCancelBtn")->click();
        });
        const size_t before = commits().size();
        button("fNewBtn")->click();
        clickRegion(7);
        button("fEditBtn")->click();
        QCOMPARE(commits().size(), before);
        QCOMPARE(modal.count(), 0);
        QVERIFY(modal.unhandled.isEmpty());
    }

    // What the operator typed is what goes out: an edit sends "Mod" with the region's own id, a
    // new region "Add" with a new one. A refused commit gives the editor back with the name and
    // ticks, and a second OK sends them again. Checked with the server's notices held back, so
    // the cache, the row and the member table show what the page itself stored.
    void editorSendsWhatWasTyped_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("refuseFirst");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("ticked");   // in the editor's order
        QTest::addColumn<QList<int>>("shown");    // the member table afterwards (edits of region 9)
        QTest::newRow("edit") << false << false << "Stage" << QList<int>{1005, 1202, 1302}
                              << QList<int>{1302, 1202, 1005};
        QTest::newRow("edit refused, then OK again") << false << true << "Stage 2" << QList<int>{1003, 1201}
                                                     << QList<int>{1201, 1003};
        QTest::newRow("new refused, then OK again") << true << true << "Annex" << QList<int>{1010} << QList<int>{};
    }

    void editorSendsWhatWasTyped()
    {
        QFETCH(bool, isNew);
        QFETCH(bool, refuseFirst);
        QFETCH(QString, name);
        QFETCH(QList<int>, ticked);
        QFETCH(QList<int>, shown);
        NxNewIdStep::setStepSource([] { return 1; });
        const int id = isNew ? cache()->getMaxRegionId() + 1 : 9;
        clickRegion(9);
        QStringList ids;
        for (int t : ticked)
            ids << QString::number(t);
        const QString sent = QStringLiteral("{\"Action\":\"%1\",\"Id\":\"%2\",\"Name\":\"%3\",\"TerminalId\":\"%4\"}\n")
                                 .arg(isNew ? "Add" : "Mod").arg(id).arg(name, ids.join(' '));
        const auto release = qScopeGuard([this] { fx.sim.setHoldBroadcasts(false); });
        screen.checkEditorRun<NxRegionEditDialog>(isNew, refuseFirst, "fTableWidget", fill(name, ticked), name, ticked,
                                                  sent);
        if (QTest::currentTestFailed())
            return;
        NxRegion stored;
        QVERIFY(cache()->getRegion(id, stored));
        QCOMPARE(QString::fromStdString(stored.name), name);
        QList<int> storedIds;
        for (const NxBaseTerminal& m : stored.members)
            storedIds << m.terminalId;
        QCOMPARE(storedIds, ticked);
        QCOMPARE(regions->item(rowOf(regions, id), 0)->text(), name);
        if (isNew)
            QCOMPARE(rowOf(regions, id), 0);
        else
            QCOMPARE(columnIds(members), shown);
    }

    void refusedCommitsShowTheirErrors()
    {
        fx.refuse("BroadRegion");
        ModalScript modal;
        modal.onDialog<NxRegionEditDialog>(fill(QStringLiteral("Refused"), {1003}));
        NxRegion before;
        QVERIFY(cache()->getRegion(7, before));
        const int count = cache()->getRegionList().size();
        clickRegion(7);
        button("fEditBtn")->click();
        button("fNewBtn")->click();
        QCOMPARE(modal.texts(), (QStringList{"Setting Error!\nEdit Error!", "Setting Error!\nAdd Error!"}));
        NxRegion after;
        QVERIFY(cache()->getRegion(7, after));
        QCOMPARE(after.name, before.name);
        QCOMPARE(after.terminalIds, before.terminalIds);
        QCOMPARE(cache()->getRegionList().size(), count);
        QCOMPARE(regions->rowCount(), count);
    }

    // The texts the page and editor write through their shared code keep their own Chinese.
    void chineseTexts()
    {
        GroupPage::Chinese zh;
        QVERIFY(zh.install());
        fx.refuse("BroadRegion");
        const GroupPage::ShownTexts shown = GroupPage::refusedRoundTrip<NxRegionMgrForm, NxRegionEditDialog>(7, "fTableWidget");
        QCOMPARE(shown.page, (QStringList{"分区列表", "编辑", "编号", "终端"}));
        QCOMPARE(shown.editors, (QStringList{"编辑分区", "编号 类型 IP地址", "新建分区", "编号 类型 IP地址"}));
        const QString noName = QStringLiteral("名称不能为空！");
        QCOMPARE(shown.tips, (QStringList{noName, "设置错误!\n编辑失败!", noName, "设置错误!\n添加失败!",
                                          NxTipsInfo::deleteRecordText(), "删除失败!"}));
        QVERIFY(rowOf(regions, 7) >= 0);
    }

    void deleteOfSeveralWithOneRefused()
    {
        ModalScript modal;
        regions->clearSelection();
        button("fDelBtn")->click();
        QCOMPARE(modal.count(), 0);  // nothing selected: no question

        // Region 30 exists only in the console's cache, so the server refuses its removal.
        cache()->applyRegionChange(region(30, "Stale", {}), 4);
        selectIds(regions, {1, 30, 2});
        const size_t before = commits().size();
        button("fDelBtn")->click();
        QCOMPARE(commits().size(), before + 3);
        QCOMPARE(modal.texts(), (QStringList{"Delete current record?", "Delete Error!"}));
        QCOMPARE(modal.boxes[0].title, QStringLiteral("Tips"));
        // The server's DELETE notice may reach the cache first; its signal then comes queued.
        QTRY_COMPARE(rowOf(regions, 1), -1);
        QTRY_COMPARE(rowOf(regions, 2), -1);
        QVERIFY(rowOf(regions, 30) >= 0);
        NxRegion r;
        QVERIFY(!cache()->getRegion(1, r));
        QVERIFY(cache()->getRegion(30, r));
        QVERIFY(fx.installation->rowCopy("region", 1).isNull());
    }

    // The member table shows the chosen region until that region goes, removed here or by the
    // server's notice: then it empties, and no row is chosen. Another region going, or a new list
    // that still holds the shown region, leaves it.
    void removedRegionTakesItsMembers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("removed");
        QTest::addColumn<bool>("empties");
        QTest::newRow("another region removed by the server") << "server" << 7 << 9 << false;
        QTest::newRow("shown region deleted here") << "here" << 4 << 4 << true;
        QTest::newRow("shown region removed by the server") << "server" << 5 << 5 << true;
        QTest::newRow("a new list with the shown region") << "list" << 7 << 0 << false;
        QTest::newRow("a new list without the shown region") << "list" << 7 << 7 << true;
    }

    void removedRegionTakesItsMembers()
    {
        QFETCH(QString, how);
        QFETCH(int, shown);
        QFETCH(int, removed);
        QFETCH(bool, empties);
        clickRegion(shown);
        QVERIFY(members->rowCount() > 0);
        const QList<int> before = columnIds(members);
        ModalScript modal;
        if (how == "here") {
            selectIds(regions, {removed});
            button("fDelBtn")->click();
            QTRY_COMPARE(rowOf(regions, removed), -1);
        } else if (how == "server") {
            QVERIFY(fx.installation->removeRow("region", removed));
            QTRY_COMPARE(rowOf(regions, removed), -1);
        } else {
            QList<NxRegion> list = cache()->getRegionList();
            for (int i = list.size() - 1; i >= 0; --i) {
                if (list[i].id == removed)
                    list.removeAt(i);
            }
            const std::vector<NxRegion> rows(list.begin(), list.end());
            cache()->setRegionList(&rows);
            QTRY_COMPARE(regions->rowCount(), list.size());
        }
        QCOMPARE(columnIds(members), empties ? QList<int>() : before);
        if (empties)
            QCOMPARE(regions->selectionModel()->selectedIndexes().size(), 0);
    }

    // A commit answered after the wait: the editor says no answer came in time, the
    // list is read again, and the second OK finds the change made there: the editor closes, and
    // the server got the commit once and holds the region once.
    void lateCommitNotSentTwice_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::newRow("late add") << true;
        QTest::newRow("late edit") << false;
    }
    void lateCommitNotSentTwice()
    {
        QFETCH(bool, isNew);
        const QString name = isNew ? QStringLiteral("Exam hall") : QStringLiteral("Whole campus east");
        ModalScript modal;
        int firstResult = -1;
        QStringList afterFirst;
        int answered = 0;
        int cseq = -1;
        const auto counting = screen.countLateAnswers(cache(), &NxRegionListMgr::lateCommitAnswer, cseq, answered);
        modal.onDialog<NxRegionEditDialog>([&](NxRegionEditDialog* d) {
            d->findChild<QLineEdit*>("fNameEdit")->setText(name);
            // Held until the wait has run out, however long a busy machine takes to see that;
            // released once the second OK is done.
            fx.sim.holdAnswer("BroadRegion", 600000);
            d->findChild<QPushButton*>("fOkBtn")->click();
            cseq = commits().back().cseq();
            firstResult = d->result();
            afterFirst = modal.texts();
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        const auto release = qScopeGuard([this] { fx.sim.releaseHeld(); });
        const size_t before = commits().size();
        if (!isNew)
            clickRegion(7);
        button(isNew ? "fNewBtn" : "fEditBtn")->click();
        QCOMPARE(firstResult, int(QDialog::Rejected));
        QCOMPARE(afterFirst, QStringList{"No answer came in time. The change may have been made: the page shows "
                                         "what the server holds now."});
        QCOMPARE(modal.texts(), afterFirst);
        QCOMPARE(commits().size(), before + 1);
        QCOMPARE(body(commits().back()).value("Action").toString(), isNew ? QStringLiteral("Add") : QStringLiteral("Mod"));
        int held = 0;
        for (const NxRegion& r : cache()->getRegionList())
            held += QString::fromStdString(r.name) == name ? 1 : 0;
        QCOMPARE(held, 1);
        int shown = 0;
        QTRY_VERIFY((shown = int(regions->findItems(name, Qt::MatchExactly).size())) > 0);
        QCOMPARE(shown, 1);
        // The late answer comes within this row, which then tells nothing more.
        QCOMPARE(fx.sim.heldCount(), 1);
        fx.sim.releaseHeld();
        QVERIFY(QTest::qWaitFor([&answered] { return answered > 0; }, 30000));
        QCOMPARE(modal.texts(), afterFirst);
    }

    // The server deletes the edited region, or a ticked terminal, while the editor is open: OK
    // sends nothing for a deleted region, and leaves a deleted terminal out of the members,
    // saying so.
    void deletedUnderTheEditor_data()
    {
        QTest::addColumn<bool>("regionGoes");
        QTest::newRow("edited region deleted") << true;
        QTest::newRow("ticked terminal deleted") << false;
    }
    void deletedUnderTheEditor()
    {
        QFETCH(bool, regionGoes);
        Json::Value row(Json::objectValue);
        row["regionId"] = "30";
        row["name"] = "Temporary";
        row["terminalId"] = "1002 1003";
        QVERIFY(fx.installation->addRow("region", row));
        QCOMPARE(cache()->requestRegionList(), 0);
        QTRY_VERIFY(rowOf(regions, 30) >= 0);
        const Json::Value terminal = fx.installation->rowCopy("ipamp", 1003);
        QVERIFY(!terminal.isNull());
        const auto restore = qScopeGuard([&] {
            fx.installation->removeRow("region", 30);
            if (fx.installation->rowCopy("ipamp", 1003).isNull()) {
                fx.installation->addRow("ipamp", terminal);
                NxPlayTermListMgr::instance()->requestPlayTermList();
            }
        });
        NxTerminal deleted;
        QVERIFY(NxPlayTermListMgr::instance()->getPlayTerm(1003, deleted));

        ModalScript modal;
        int result = -1;
        QList<int> ticked;
        modal.onDialog<NxRegionEditDialog>([&](NxRegionEditDialog* d) {
            bool heard = false;
            if (regionGoes) {
                connect(cache(), &NxRegionListMgr::regionDeleted, d, [&heard](int id) { heard = heard || id == 30; });
                QVERIFY(fx.installation->removeRow("region", 30));
            } else {
                connect(NxPlayTermListMgr::instance(), &NxPlayTermListMgr::playTermDeleted, d,
                        [&heard](int id) { heard = heard || id == 1003; });
                QVERIFY(fx.installation->removeRow("ipamp", 1003));
            }
            QTRY_VERIFY(heard);
            ticked = GroupPage::checkedIds(d->findChild<QTableWidget*>("fTableWidget"));
            d->findChild<QPushButton*>("fOkBtn")->click();
            result = d->result();
        });
        const size_t before = commits().size();
        clickRegion(30);
        button("fEditBtn")->click();
        if (regionGoes) {
            QCOMPARE(modal.texts(),
                     QStringList{"This record was deleted on the server meanwhile. Nothing was sent for it."});
            QCOMPARE(commits().size(), before);
            QCOMPARE(result, int(QDialog::Rejected));
            return;
        }
        QCOMPARE(ticked, QList<int>{1002});
        QCOMPARE(modal.texts(), QStringList{QString::fromLocal8Bit(deleted.name.c_str())
                                            + " was deleted on the server meanwhile and is left out."});
        QCOMPARE(commits().size(), before + 1);
        QCOMPARE(body(commits().back()).value("TerminalId").toString(), QStringLiteral("1002"));
        QCOMPARE(result, int(QDialog::Accepted));
    }

    // Another console changes region 40 (Library, 1003 1009 1201 1301) while the editor is open
    // on it. The OK sends the operator's changes on top of the server's region: what the other
    // changed and the operator did not stays, members merge member by member, and a name both
    // changed is put to the operator (Cancel sends nothing and keeps the editor open).
    void anotherConsolesChangeKept_data()
    {
        QTest::addColumn<QString>("key");       // what the other console changes
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("typed");     // the name typed here
        QTest::addColumn<QList<int>>("ticked"); // the ticks here
        QTest::addColumn<int>("answer");        // to the conflict question, -1 for none
        QTest::addColumn<QString>("sent");      // Name and TerminalId sent, "" for nothing
        QTest::newRow("they tick a member, I rename")
            << "terminalId" << "1003 1009 1201 1301 1001" << "Library west" << QList<int>{1003, 1009, 1201, 1301}
            << -1 << "Library west|1003 1009 1201 1301 1001";
        QTest::newRow("they rename, I tick and untick")
            << "name" << "Reading room" << "Library" << QList<int>{1002, 1003, 1201, 1301} << -1
            << "Reading room|1002 1003 1201 1301";
        QTest::newRow("both rename, mine confirmed")
            << "name" << "Reading room" << "Library west" << QList<int>{1003, 1009, 1201, 1301} << 1
            << "Library west|1003 1009 1201 1301";
        QTest::newRow("both rename, cancelled") << "name" << "Reading room" << "Library west"
                                                << QList<int>{1003, 1009, 1201, 1301} << 0 << "";
    }

    void anotherConsolesChangeKept()
    {
        QFETCH(QString, key);
        QFETCH(QString, theirs);
        QFETCH(QString, typed);
        QFETCH(QList<int>, ticked);
        QFETCH(int, answer);
        QFETCH(QString, sent);
        int id = 40;
        const auto remove = serverRegion(id, "Library", "1003 1009 1201 1301");
        ModalScript modal;
        if (answer >= 0)
            modal.boxAnswers = {answer};
        bool keptOpen = false;
        modal.onDialog<NxRegionEditDialog>([&](NxRegionEditDialog* d) {
            QVERIFY(fx.installation->setValue("region", id, key.toStdString(), theirs.toStdString()));
            fill(typed, ticked)(d);
            keptOpen = d->result() != QDialog::Accepted;
            if (keptOpen)
                d->findChild<QPushButton*>("fCancelBtn")->click();
        });
        clickRegion(id);
        const size_t before = commits().size();
        button("fEditBtn")->click();
        if (answer >= 0)
            QCOMPARE(modal.texts(), QStringList{"Name was changed on the server meanwhile to \"Reading room\". "
                                                "Replace it with \"Library west\"?"});
        else
            QCOMPARE(modal.count(), 0);
        if (sent.isEmpty()) {
            QVERIFY(keptOpen);
            QCOMPARE(commits().size(), before);
            return;
        }
        QCOMPARE(commits().size(), before + 1);
        const QJsonObject got = body(commits().back());
        QCOMPARE(got.value("Action").toString(), QStringLiteral("Mod"));
        QCOMPARE(got.value("Name").toString() + "|" + got.value("TerminalId").toString(), sent);
        QCOMPARE(QString::fromStdString(SimInstallation::text(fx.installation->rowCopy("region", id), "terminalId")),
                 sent.section('|', 1));
    }

    void unreadableMembersKeepTheServersText_data()
    {
        QTest::addColumn<QString>("stored");      // the region's terminalId on the server
        QTest::addColumn<QList<int>>("ticked");   // the ticks here
        QTest::addColumn<QString>("sent");
        QTest::newRow("written with commas, renamed") << "1001,1002" << QList<int>{} << "1001,1002";
        QTest::newRow("written with commas, a member ticked") << "1001,1002" << QList<int>{1003} << "1003 1001,1002";
        QTest::newRow("one piece with a comma, the other untouched") << "1001, 1002" << QList<int>{1002}
                                                                     << "1002 1001,";
    }

    // Member pieces the console cannot read as ids show in no widget: a rename, and a tick of
    // another member, send them back as the server wrote them.
    void unreadableMembersKeepTheServersText()
    {
        QFETCH(QString, stored);
        QFETCH(QList<int>, ticked);
        QFETCH(QString, sent);
        int id = 47;
        const auto remove = serverRegion(id, "Hall", stored.toLatin1().constData());
        ModalScript modal;
        modal.onDialog<NxRegionEditDialog>(fill("Main hall", ticked));
        clickRegion(id);
        const size_t before = commits().size();
        button("fEditBtn")->click();
        QCOMPARE(modal.count(), 0);
        QCOMPARE(commits().size(), before + 1);
        const QJsonObject got = body(commits().back());
        QCOMPARE(got.value("Name").toString(), QStringLiteral("Main hall"));
        QCOMPARE(got.value("TerminalId").toString(), sent);
        NxRegion held;
        QVERIFY(cache()->getRegion(id, held));
        QCOMPARE(QString::fromStdString(held.terminalIds), sent);
    }

    // The region list read again at OK fails, or comes without the region.
    void failedReadAgain_data() { GroupPage::failedReadAgainRows(); }
    void failedReadAgain()
    {
        QFETCH(QString, fault);
        int id = 43;
        const auto remove = serverRegion(id, "Playground", "1006");
        screen.checkFailedReadAgain<NxRegionEditDialog>(fault, "RegionList", id, fill("Sports field", {1006}),
                                                        QStringLiteral("Sports field"));
    }

    // Each visit of the page reads the region list again, once, and the window keeps its clicks
    // while the read waits: a rename made by another console shows.
    void visitReadsTheListAgain()
    {
        int id = 41;
        const auto remove = serverRegion(id, "Playground", "1006");
        int other = 44;
        const auto removeOther = serverRegion(other, "Gym", "1007 1008");
        screen.checkVisitRead("RegionList", "region", id, other, QStringLiteral("Sports field"));
    }

    // An add whose answer comes late never takes another console's region of the same name for
    // its own, and its late answer decides what the next OK sends.
    void lateAdd_data() { GroupPage::lateAddRows(); }

    void lateAdd()
    {
        QFETCH(QString, mode);
        screen.checkLateAdd<NxRegionEditDialog>(
            mode, cache(), &NxRegionListMgr::lateCommitAnswer, fill(QStringLiteral("Exam hall"), {1002, 1003, 1201, 1301}),
            QStringLiteral("Exam hall"), "TerminalId", QStringLiteral("1002 1003 1201 1301"), "region", [](int id) {
                Json::Value row(Json::objectValue);
                row["regionId"] = std::to_string(id);
                row["name"] = "Exam hall";
                row["terminalId"] = "1001";
                return row;
            },
            &simSetRegionMembersReversed);
    }

    void lateDeleteRefusalToldByName()
    {
        int id = 42;
        const auto remove = serverRegion(id, "Library", "1003");
        screen.checkLateDeleteRefusal(cache(), &NxRegionListMgr::lateCommitAnswer, id, QStringLiteral("Library"));
    }

    // A member the server deletes and at once adds back while the editor is open, or the edited
    // region itself, stands again: OK sends it as it would have without the deletion.
    void standingAgainUnderTheEditor_data()
    {
        QTest::addColumn<bool>("regionGoes");
        QTest::newRow("ticked terminal deleted and added back") << false;
        QTest::newRow("edited region deleted and added back") << true;
    }

    void standingAgainUnderTheEditor()
    {
        QFETCH(bool, regionGoes);
        Json::Value row(Json::objectValue);
        row["regionId"] = "30";
        row["name"] = "Temporary";
        row["terminalId"] = "1002 1003";
        QVERIFY(fx.installation->addRow("region", row));
        QCOMPARE(cache()->requestRegionList(), 0);
        QTRY_VERIFY(rowOf(regions, 30) >= 0);
        const Json::Value terminal = fx.installation->rowCopy("ipamp", 1003);
        const auto restore = qScopeGuard([&] {
            fx.installation->removeRow("region", 30);
            if (fx.installation->rowCopy("ipamp", 1003).isNull())
                fx.installation->addRow("ipamp", terminal);
        });
        ModalScript modal;
        int result = -1;
        modal.onDialog<NxRegionEditDialog>([&](NxRegionEditDialog* d) {
            auto* table = d->findChild<QTableWidget*>("fTableWidget");
            bool heard = false;
            if (regionGoes) {
                connect(cache(), &NxRegionListMgr::regionDeleted, d, [&heard](int id) { heard = heard || id == 30; });
                QVERIFY(fx.installation->removeRow("region", 30));
                QTRY_VERIFY(heard);
                QVERIFY(fx.installation->addRow("region", row));
            } else {
                connect(NxPlayTermListMgr::instance(), &NxPlayTermListMgr::playTermDeleted, d,
                        [&heard](int id) { heard = heard || id == 1003; });
                QVERIFY(fx.installation->removeRow("ipamp", 1003));
                QTRY_VERIFY(heard);
                QVERIFY(table->isRowHidden(rowOf(table, 1003)));
                QVERIFY(fx.installation->addRow("ipamp", terminal));
                QTRY_VERIFY(!table->isRowHidden(rowOf(table, 1003)));
            }
            QCOMPARE(GroupPage::checkedIds(table), (QList<int>{1002, 1003}));
            d->findChild<QLineEdit*>("fNameEdit")->setText("Temporary 2");
            d->findChild<QPushButton*>("fOkBtn")->click();
            result = d->result();
        });
        const size_t before = commits().size();
        clickRegion(30);
        button("fEditBtn")->click();
        QCOMPARE(modal.count(), 0);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(commits().size(), before + 1);
        QCOMPARE(QString::fromStdString(commits().back().body),
                 QStringLiteral("{\"Action\":\"Mod\",\"Id\":\"30\",\"Name\":\"Temporary 2\",\"TerminalId\":\"1002 1003\"}\n"));
    }

    // The watch every dialog uses counts a record or member that stands again as standing: a list
    // cache is asked, the view signals are heard.
    void deletedWatchCountsWhatStandsAgain()
    {
        QObject owner;
        NxDeletedWatch record(&owner, 71);
        record.watchRecord(cache(), &NxRegionListMgr::regionDeleted);
        NxDeletedWatch members(&owner);
        members.watchMembers(cache(), &NxRegionListMgr::regionDeleted, &NxRegionListMgr::regionChanged);
        QSignalSpy back(&members, &NxDeletedWatch::memberBack);
        cache()->applyRegionChange(region(71, "Brief", {}), 4);
        cache()->applyRegionChange(region(71, "Brief", {}), 6);
        QVERIFY(record.deleted());
        QVERIFY(members.isMemberDeleted(71));
        QCOMPARE(members.deletedMembers(), QSet<int>{71});
        cache()->applyRegionChange(region(71, "Brief", {}), 4);
        QVERIFY(!record.deleted());
        QVERIFY(!members.isMemberDeleted(71));
        QCOMPARE(back.count(), 1);
        cache()->applyRegionChange(region(71, "Brief", {}), 6);

        NxQtViewSignal view;
        NxDeletedWatch viewed(&owner, 72);
        viewed.watchRecord(&view, &NxQtViewSignal::delTerminal);
        emit view.delTerminal(72);
        QVERIFY(viewed.deleted());
        emit view.addTerminal(72);
        QVERIFY(!viewed.deleted());
    }

    void emptyCacheStartsAtOneToTen_data()
    {
        GroupPage::newIdSteps();
    }

    void emptyCacheStartsAtOneToTen()
    {
        QFETCH(int, step);
        QFETCH(int, offset);
        // Empty both the server's table and the cache (the cache through the server's notices).
        for (const NxRegion& r : cache()->getRegionList()) {
            if (fx.installation->rowCopy("region", r.id).isNull())
                cache()->applyRegionChange(r, 6);
            else
                QCOMPARE(cache()->commitRegion(r, 6), 0);
        }
        QCOMPARE(cache()->getMaxRegionId(), 0);
        QTRY_COMPARE(regions->rowCount(), 0);
        NxNewIdStep::setStepSource([step] { return step; });
        ModalScript modal;
        modal.onDialog<NxRegionEditDialog>(fill(QStringLiteral("First"), {}));
        button("fNewBtn")->click();
        QCOMPARE(modal.count(), 0);
        QCOMPARE(columnIds(regions), QList<int>{offset});
        QCOMPARE(body(commits().back()).value("TerminalId").toString(), QString());
    }
};

QTEST_MAIN(TestRegionPage)
#include "tst_regionpage.moc"
