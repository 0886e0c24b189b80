// The plan-task list over the simulator's plan tasks, its source-kind texts, the region list of a
// microphone and the microphone volume setting.
#include "core/NxCommandRequest.h"
#include "model/services/NxTaskManage.h"
#include "ui/base/NxTableHelper.h"
#include "ui/tasks/NxPlanDataMgr.h"
#include "ui/tasks/NxPlanListForm.h"
#include "ui/terminals/NxMicRegionList.h"
#include "ui/terminals/NxSetMicFormCtr.h"
#include "common/SimInstallFixture.h"
#include "common/TaskScreenSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

// Checks small dialogs by filling them, clicking their buttons through object names and reading
// back the tables and owner data. Plan tasks travel from the simulator's table through
// fetchPlanList into the manager's list, then into a form's rows, and the chosen ids end up in the
// owner structure. The slots share one installation and run in declaration order, so the plan
// tests rely on the three tasks loaded by initTestCase, and the test that removes one puts it
// back. The region and volume tests work on local data alone.
class TestSmallForms : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;

    NxPlanManage* plans() const { return fx.center->findManager<NxPlanManage>(); }

    // Asks the simulator for its plan tasks over the link, as a peer of the console would.
    int fetchPlanList()
    {
        // The callers compare this result with 0 and then poll planCount(), because the return of
        // the request is not taken as proof that the manager's list is already filled.
        return fx.center->requestBuilt(215, [](int cseq) {
            return NxCommandRequest().buildSqlConfigQuery(cseq, "PlanTaskList", "select * from plantask");
        });
    }

    int planCount()
    {
        // A null list gives -1, which keeps "never received" apart from a received list with no
        // tasks (0). Unlocking is paired only with a non-null list.
        std::list<NxPlayTask>* list = plans()->lockTaskList();
        const int n = list ? int(list->size()) : -1;
        if (list)
            plans()->unlockTaskList();
        return n;
    }

    static QStringList rowTexts(const QTableWidget* table, int row)
    {
        QStringList out;
        // A cell without an item yields an empty string, so the result has one entry per column.
        for (int col = 0; col < table->columnCount(); ++col)
            out << (table->item(row, col) ? table->item(row, col)->text() : QString());
        return out;
    }

    static void selectIds(QTableWidget* table, const QList<int>& ids)
    {
        // Earlier selection is dropped first, since the Select flag below adds rows to the
        // selection instead of replacing it. Every row needs an item in column 0, whose UserRole
        // data holds the id.
        table->clearSelection();
        for (int row = 0; row < table->rowCount(); ++row) {
            if (ids.contains(table->item(row, 0)->data(Qt::UserRole).toInt()))
                table->selectionModel()->select(table->model()->index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

private slots:
    void initTestCase()
    {
        TaskScreen::initUi();
        QVERIFY2(fx.start(), "the console did not log in to the simulated installation");
        // Must come before the first fetch: later the manager holds a list and the -1 state can no
        // longer be seen.
        QCOMPARE(planCount(), -1);  // nothing asks for the plan tasks on its own
        {
            // A form built while the manager has no list must come up empty.
            NxPlanListOwnerData owner;
            NxPlanListForm beforeAnyList(&owner);
            QCOMPARE(beforeAnyList.tableWidget()->rowCount(), 0);
        }
        QCOMPARE(fetchPlanList(), 0);
        QTRY_COMPARE(planCount(), 3);
    }

    void sourceKindText_data()
    {
        QTest::addColumn<QString>("ttsText");
        QTest::addColumn<int>("sourceType");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file") << "" << 1 << "Media File";
        QTest::newRow("no source type") << "" << 0 << "Media File";
        QTest::newRow("capture") << "" << 2 << "Captrue";
        QTest::newRow("text") << "Gather in the hall." << 3 << "Tts";
        QTest::newRow("text wins over capture") << "Gather in the hall." << 2 << "Tts";
        QTest::newRow("unknown source type") << "" << 200 << "Media File";
    }

    void sourceKindText()
    {
        QFETCH(QString, ttsText);
        QFETCH(int, sourceType);
        QFETCH(QString, expected);
        OVPTask task;
        task.ttsText = ttsText.toStdString();
        // The column is an int for the test table's sake; every value used, up to 200, fits the
        // quint8 field.
        task.sourceType = quint8(sourceType);
        QCOMPARE(NxPlanDataMgr::sourceKindText(task), expected);
    }

    void sourceKindTextsAreTranslated()
    {
        QTranslator zh;
        QVERIFY(zh.load(QString(qgetenv("NX_BINARY_DIR")) + "/translate/zh.qm"));
        QCoreApplication::installTranslator(&zh);
        OVPTask task;
        // The three texts come from one task changed step by step: default values give the file
        // text, source type 2 gives capture, and adding text gives speech although the type is
        // still 2.
        const QString file = NxPlanDataMgr::sourceKindText(task);
        task.sourceType = 2;
        const QString capture = NxPlanDataMgr::sourceKindText(task);
        task.ttsText = "x";
        const QString tts = NxPlanDataMgr::sourceKindText(task);
        NxPlanListOwnerData owner;
        NxPlanListForm form(&owner);
        const QString header = form.tableWidget()->horizontalHeaderItem(2)->text();
        // The translator is removed before any comparison, because a failed QCOMPARE returns at
        // once and would leave it installed for later tests, which expect the English texts.
        QCoreApplication::removeTranslator(&zh);
        QCOMPARE(file, QStringLiteral("媒体文件"));
        QCOMPARE(capture, QStringLiteral("采集"));
        QCOMPARE(tts, QStringLiteral("语音合成"));
        QCOMPARE(header, QStringLiteral("音源类型"));
    }

    // One row per plan task, each put on top: the last task received is the first row.
    void planListShowsTheManagersTasks()
    {
        NxPlanListOwnerData owner;
        NxPlanListForm form(&owner);
        QTableWidget* table = form.tableWidget();
        QCOMPARE(table->rowCount(), 3);
        // The first number is the id kept in the UserRole data, which differs from the number
        // shown in the first column: id 303 is displayed as 13.
        const QList<QPair<int, QStringList>> expected = {
            {303, {"13", "Gate live", "Captrue", "51"}},
            {302, {"12", "Exit notice", "Tts", "81"}},
            {301, {"11", "Fire drill", "Media File", "100"}},
        };
        for (int row = 0; row < expected.size(); ++row) {
            QCOMPARE(table->item(row, 0)->data(Qt::UserRole).toInt(), expected[row].first);
            QCOMPARE(rowTexts(table, row), expected[row].second);
        }
        // A second fill replaces the rows rather than adding to them.
        form.task_getted();
        QCOMPARE(table->rowCount(), 3);
        QVERIFY(TaskScreen::saveGrab(&form, "NxPlanListForm"));
    }

    // Ids the owner already holds are not added twice; a task the manager no longer holds (the
    // server's list changed after the rows were shown) is not added at all.
    void addTakesPresentTasksOnce()
    {
        NxPlanListOwnerData owner;
        owner.planIds = {302};
        NxPlanListForm form(&owner);
        QTableWidget* table = form.tableWidget();

        // Copied before the removal so that the same row can be inserted again at the end.
        Json::Value removed = fx.installation->rowCopy("plantask", 303);
        {
            // The inner block releases the lock before the next request is sent.
            std::lock_guard<std::recursive_mutex> lock(fx.installation->lock());
            QVERIFY(fx.installation->table("plantask")->remove(303));
        }
        QCOMPARE(fetchPlanList(), 0);
        QTRY_COMPARE(planCount(), 2);
        QCOMPARE(table->rowCount(), 3);  // the shown rows stay until the list is filled again

        selectIds(table, {301, 302, 303});
        // Proves that the stale row 303 is really selected, so its absence from the result below
        // comes from the add step and not from the selection.
        QCOMPARE(NxTableHelper::selectedIds(table).size(), 3);
        form.findChild<QPushButton*>("fAddBtn")->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Starting from {302} with 301, 302 and 303 selected, 302 is a duplicate and 303 is gone,
        // so only 301 is appended behind the existing id.
        QCOMPARE(owner.planIds, (std::vector<int>{302, 301}));

        {
            std::lock_guard<std::recursive_mutex> lock(fx.installation->lock());
            fx.installation->table("plantask")->insert(removed);
        }
        QCOMPARE(fetchPlanList(), 0);
        QTRY_COMPARE(planCount(), 3);
    }

    void cancelLeavesTheOwnersIds()
    {
        NxPlanListOwnerData owner;
        owner.planIds = {7};
        NxPlanListForm form(&owner);
        // A row is selected so that there is something cancel has to discard.
        selectIds(form.tableWidget(), {301});
        form.findChild<QPushButton*>("fCancelBtn")->click();
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(owner.planIds, std::vector<int>{7});
    }

    void regionListRenumbersInListOrder()
    {
        NxMicRegionOwnerData owner;
        // The stored orders 5, 0, 5 hold a duplicate and a zero. Rows follow the vector and not
        // these values, otherwise Hall would come first; accepting turns them into 1, 2, 3 and
        // leaves the ids alone.
        owner.regions = {{7, "North wing", 5}, {3, "Hall", 0}, {9, "Yard", 5}};
        NxMicRegionList list(&owner);
        QTableWidget* table = list.getTableWidget();
        QCOMPARE(table, list.tableWidget());
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(rowTexts(table, 0), (QStringList{"North wing", "7"}));
        QCOMPARE(rowTexts(table, 2), (QStringList{"Yard", "9"}));
        QCOMPARE(table->item(1, 0)->data(Qt::UserRole).toInt(), 3);
        QVERIFY(TaskScreen::saveGrab(&list, "NxMicRegionList"));

        table->selectRow(2);  // the chosen rows do not change the numbering
        list.findChild<QPushButton*>("fAddBtn")->click();
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QCOMPARE(owner.regions[0].order, 1);
        QCOMPARE(owner.regions[1].order, 2);
        QCOMPARE(owner.regions[2].order, 3);
        QCOMPARE(owner.regions[1].id, 3);

        NxMicRegionOwnerData none;
        NxMicRegionList empty(&none);
        QCOMPARE(empty.getTableWidget()->rowCount(), 0);
        // The slot is called directly; with no regions there is nothing to number, yet the dialog
        // is still accepted.
        empty.addRegionClicked();
        QCOMPARE(empty.result(), int(QDialog::Accepted));
    }

    void volumeControlFollowsItsCheckBox()
    {
        NxSetMicFormCtr form;
        auto* box = form.findChild<QCheckBox*>("fSetVolumnCheckBox");
        auto* volume = form.findChild<QSpinBox*>("fVolumnSpinBox");
        QVERIFY(box && volume);
        QVERIFY(!box->isChecked());
        QVERIFY(!volume->isEnabled());
        box->click();
        QVERIFY(volume->isEnabled());
        QVERIFY(TaskScreen::saveGrab(&form, "NxSetMicFormCtr"));
        box->click();
        QVERIFY(!volume->isEnabled());
        // setChecked emits toggled but not clicked, so this shows that the spin box follows the
        // state of the check box, not just user clicks.
        box->setChecked(true);
        QVERIFY(volume->isEnabled());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestSmallForms)
#include "tst_smallforms.moc"
