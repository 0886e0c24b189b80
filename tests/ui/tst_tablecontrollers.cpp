/*
 * Qt Test cases for controllers that sit on a QTableWidget: row look-up by id, cell storage, row
 * swaps, choice lists with check marks, the edit-permission check and filling a list by device
 * kind. A test works through the controller and reads the bare table back, or changes the table
 * and asks the controller. Qt Test runs the slots in declaration order within one process, and the
 * user, view centre, level list and play-terminal cache are process-wide. So levelCheck must start
 * before a view centre exists, and terminalsOfKind before a terminal list has arrived; a new slot
 * that sets these up earlier would break them.
 */
#include "core/NxRequestCodes.h"
#include "core/NxUserInfo.h"
#include "model/devices/NxLevelListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxTerminal.h"
#include "model/devices/NxViewCtrCenter.h"
#include "common/ModalScript.h"
#include "ui/base/NxMessageBox.h"
#include "ui/base/NxDataViewCtrl.h"
#include "ui/base/NxSelectTableCtrl.h"
#include "ui/base/NxTermTbCtrl.h"
#include "ui/base/NxTipsInfo.h"
#include "common/UiTestSupport.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QtTest>
#include <QTimer>
#include <QLabel>

#include <thread>

namespace {

// A list page: the controller over one table of its own.
class Page : public NxTermTbCtrl {
public:
    explicit Page(int rows = 0, int cols = 4) { table.setRowCount(rows), table.setColumnCount(cols); }
    // With no widget here, setGeometry in cellSetters takes its nothing-to-do path.
    QWidget* widget() override { return nullptr; }
    QTableWidget* tableWidget() override { return &table; }
    // Records the call instead of drawing, so rowsById can check that updateRowById passes on both
    // the row it found and the id.
    void updateRow(int row, int id) override { updated << qMakePair(row, id); }
    // The Page constructor does not call this, so a test must do so before it uses the volume or
    // amp setters.
    void initColumnIndex() override { volumeColumn = 1, ampColumn = 2; }
    // Appends at the bottom and stores the id with the column 0 item, where findRowById and
    // itemId(row, 0) look for it. Rows therefore keep the order in which terminals are handed in,
    // which terminalsOfKind relies on.
    int addTerminalRow(NxTerminal* t) override
    {
        const int row = table.rowCount();
        table.insertRow(row);
        setItem(t->name.c_str(), row, 0, t->terminalId);
        return row;
    }

    QTableWidget table;
    QList<QPair<int, int>> updated;
};

// A chosen row carries three marks that must agree: the check state, a 1 under UserRole in column
// 1 and the background colour. Columns 0 and 1 must both hold items, as the pointers are not
// tested.
bool checked(QTableWidget& t, int row)
{
    return t.item(row, 0)->checkState() == Qt::Checked
           && t.item(row, 1)->data(Qt::UserRole).toInt() == 1
           && t.item(row, 0)->background().color() == nxSelectedRowColor;
}

// Missing UserRole data also reads as 0, so a second cell without the mark counts as unchecked.
// The background is not compared here; singleChoice does that itself for a row that was checked
// and then released.
bool unchecked(QTableWidget& t, int row)
{
    return t.item(row, 0)->checkState() == Qt::Unchecked
           && t.item(row, 1)->data(Qt::UserRole).toInt() == 0;
}

// A real mouse click on the row's second cell (away from the check indicator).
void click(QTableWidget& t, int row)
{
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the table. The table must be shown and the cell within view, or the click misses the row.
    const QRect r = t.visualItemRect(t.item(row, 1));
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, r.center());
}

// The media page's kind of controller.
class AdvancedPage : public NxAdvancedCtr {
public:
    // Null is enough for both, because levelCheck asks this controller only about permissions.
    QWidget* widget() override { return nullptr; }
    QTableWidget* tableWidget() override { return nullptr; }
};

} // namespace

class TstTableControllers : public QObject {
    Q_OBJECT
private slots:
    void localTerminalId_data();
    void localTerminalId();
    void rowsById();
    void rowsByIdFollowTheTable_data();
    void rowsByIdFollowTheTable();
    void idsSurviveStorage();
    void swapRows();
    void cellSetters();
    void dataView();
    void wrapperMissingCells();
    void choiceLayout_data();
    void choiceLayout();
    void singleChoice();
    void multiChoice();
    void levelCheck();
    void terminalsOfKind();
};

void TstTableControllers::localTerminalId_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("local");
    // The neighbours 9999 and 10000 pin the lower edge of the non-local range; 99990000 is still
    // inside it and 100000000 is outside again. Negative ids count as local.
    for (int id : {0, 9999, 100000000, -5})
        QTest::addRow("%d", id) << id << true;
    for (int id : {10000, 250000, 99990000})
        QTest::addRow("%d", id) << id << false;
}

void TstTableControllers::localTerminalId()
{
    QFETCH(int, id);
    // QTEST fetches the expected value from the "local" column itself, so only the id needs
    // QFETCH.
    QTEST(NxTerBaseCtr::isLocalTerminalId(id), "local");
}

void TstTableControllers::rowsById()
{
    Page page(4, 2);
    // Id 7 is held by rows 0 and 2. Each cell's text is its original row number, so the text "2"
    // found later proves which of the two survived the removal.
    const int ids[] = {7, 3, 7, 9};
    for (int row = 0; row < 4; ++row)
        page.setItem(QByteArray::number(row).constData(), row, 0, ids[row]);

    QCOMPARE(page.findRowById(7), 0);
    QCOMPARE(page.findRowById(5), -1);
    QCOMPARE(page.itemId(0, 1), -1); // no item in that cell

    QCOMPARE(page.removeRowById(7), 0);
    QCOMPARE(page.table.rowCount(), 3);
    QCOMPARE(page.findRowById(7), 1); // the lower duplicate stays
    QCOMPARE(page.table.item(1, 0)->text(), QString("2"));
    QCOMPARE(page.removeRowById(42), -1);
    QCOMPARE(page.table.rowCount(), 3);

    // The result is a status, not a row: 9 now sits at row 2 and the call still returns 0. The
    // failed call for 42 must not reach updateRow, so one pair is recorded.
    QCOMPARE(page.updateRowById(9), 0);
    QCOMPARE(page.updateRowById(42), -1);
    QCOMPARE(page.updated, (QList<QPair<int, int>>{{2, 9}}));

    QCOMPARE(page.clearTable(), 0);
    QCOMPARE(page.table.rowCount(), 0);
    QCOMPARE(NxTableHelper::clearTable(nullptr), -1);
    QCOMPARE(NxTableHelper::removeRow(nullptr, 0), -1);
}

void TstTableControllers::rowsByIdFollowTheTable_data()
{
    // Steps on a table of ten rows with ids 1..10: "t<id>" a new top row, "a<id>" a new last
    // row, "i<row>:<id>" a row inserted there, "r<row>" a row removed, "c<row>:<id>" column 0
    // written with a new id, "e<n>" the last n rows removed, "s" sorted by column 0 descending.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("new top rows and last rows") << QStringList{"t11", "t12", "a13", "t14", "a15"};
    // Traced: the two r0 and e3 leave ids 3..7, t20 puts 20 above them, and r4 then takes out id
    // 6, leaving 20, 3, 4, 5, 7.
    QTest::newRow("rows taken from both ends") << QStringList{"r0", "r0", "e3", "t20", "r4"};
    QTest::newRow("a row in the middle, in and out") << QStringList{"i5:30", "r2", "t31", "i1:32"};
    // After c3:40 and c4:40 the look-up must give row 3; r3 removes that row and the second 40
    // moves up into its place. The last step writes 2 into row 4 while row 1 still holds it, so
    // row 1 must stay the answer.
    QTest::newRow("ids written over, one held twice") << QStringList{"c3:40", "c4:40", "r3", "c0:41", "c4:2"};
    QTest::newRow("sorted, then emptied and filled again")
        << QStringList{"t50", "s", "e11", "a60", "a61", "t62"};
}

// The look-up by id follows every change of the rows as a walk of the table would find them:
// the first row of an id, -1 for an id no row holds.
void TstTableControllers::rowsByIdFollowTheTable()
{
    QFETCH(QStringList, steps);
    Page page(10, 2);
    for (int row = 0; row < 10; ++row)
        page.setItem("x", row, 0, row + 1);
    // Looks up once before the first step, so anything the controller remembers from this call has
    // to keep up with the changes that follow.
    QCOMPARE(page.findRowById(4), 3);
    // Builds the item without the controller's setItem, so the steps change the table behind the
    // controller's back. The table takes ownership of the item and deletes the one it replaces.
    const auto cell = [](int id) {
        auto* item = new QTableWidgetItem(QString::number(id));
        item->setData(Qt::UserRole, id);
        return item;
    };
    for (const QString& step : qAsConst(steps)) {
        const QStringList args = step.mid(1).split(':');
        // A missing or empty argument becomes 0, so steps with one argument, or none as in "s",
        // need no parsing of their own.
        const int a = args.value(0).toInt();
        const int b = args.value(1).toInt();
        switch (step.at(0).toLatin1()) {
        case 't': page.table.insertRow(0), page.table.setItem(0, 0, cell(a)); break;
        // The comma makes the insertion finish before rowCount is read again, so rowCount - 1 is
        // the new row.
        case 'a': page.table.insertRow(page.table.rowCount()), page.table.setItem(page.table.rowCount() - 1, 0, cell(a)); break;
        case 'i': page.table.insertRow(a), page.table.setItem(a, 0, cell(b)); break;
        case 'r': page.table.removeRow(a); break;
        case 'c': page.table.setItem(a, 0, cell(b)); break;
        case 'e': page.table.setRowCount(page.table.rowCount() - a); break;
        // Sorting compares the cell text, not the id. The ten starting rows all read "x", so the
        // row "50" drops from the top to the bottom.
        case 's': page.table.sortItems(0, Qt::DescendingOrder); break;
        }
        // The range covers every id the steps write, the highest being 62, and also ids that were
        // removed or never present. The walk stops at the first match, which sets the rule for
        // duplicates.
        for (int id = -1; id <= 70; ++id) {
            int walked = -1;
            for (int row = 0; row < page.table.rowCount() && walked < 0; ++row) {
                if (page.itemId(row, 0) == id)
                    walked = row;
            }
            QVERIFY2(page.findRowById(id) == walked, qPrintable(QString("after %1: id %2 at row %3, found at %4")
                                                                    .arg(step).arg(id).arg(walked)
                                                                    .arg(page.findRowById(id))));
        }
    }
}

void TstTableControllers::idsSurviveStorage()
{
    // Both stores read back as the same int, also for negative and extreme ids.
    Page page(1, 3);
    page.setItemString(QStringLiteral("负"), 0, 0, -5);
    page.setItemString("max", 0, 1, INT_MAX);
    // The bytes are the UTF-8 form of the character compared below, so setItem must decode its
    // text as UTF-8.
    page.setItem("\xe5\x90\x8d", 0, 2, INT_MIN);
    QCOMPARE(page.itemId(0, 0), -5);
    QCOMPARE(page.itemId(0, 1), INT_MAX);
    QCOMPARE(page.itemId(0, 2), INT_MIN);
    QCOMPARE(page.table.item(0, 2)->text(), QStringLiteral("名"));

    page.table.insertRow(0);
    // setTopItem fills the existing row 0 and adds none: after the one insertRow, -5 is at row 1,
    // not 2.
    page.setTopItem("top", 0, 11);
    QCOMPARE(page.findRowById(11), 0);
    QCOMPARE(page.findRowById(-5), 1);
}

void TstTableControllers::swapRows()
{
    QTableWidget table(5, 4);
    // Text and id follow different formulas, so a swap that moved only one of them would show:
    // cell (3, 2) holds text 32 and id 302, and both must end up in row 2.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col)
            NxTableHelper::setItem(&table, QByteArray::number(row * 10 + col).constData(), row,
                                   col, row * 100 + col);
    NxTableHelper::swapRows(&table, 2, 3, 4);
    for (int col = 0; col < 4; ++col) {
        QCOMPARE(table.item(2, col)->text(), QString::number(30 + col));
        QCOMPARE(table.item(3, col)->text(), QString::number(20 + col));
        QCOMPARE(NxTableHelper::itemId(&table, 2, col), 300 + col);
        QCOMPARE(NxTableHelper::itemId(&table, 3, col), 200 + col);
    }
    // The swap also leaves a selection: exactly one row, the first of the two passed in.
    QCOMPARE(table.selectionModel()->selectedRows(0).size(), 1);
    QCOMPARE(table.selectionModel()->selectedRows(0).first().row(), 2);
}

void TstTableControllers::cellSetters()
{
    Page page(2, 3);
    page.initColumnIndex();
    page.setGeometry(QRect(0, 0, 10, 10)); // no widget of its own: nothing happens
    // Both cells are created beforehand because the setters only write into items that exist.
    page.setItem("v", 0, 1, 0);
    page.setItem("a", 0, 2, 0);
    // The volume goes into the cell twice, as its text and as its id.
    page.setVolumeCell(0, 65);
    page.setAmpCell(0, 1);
    QCOMPARE(page.table.item(0, 1)->text(), QString("65"));
    QCOMPARE(page.itemId(0, 1), 65);
    QCOMPARE(page.table.item(0, 2)->text(), QString("open"));
    // State 2 has no text, but it is still stored as the id, so the state can be read back from an
    // empty-looking cell.
    page.setAmpCell(0, 2);
    QCOMPARE(page.table.item(0, 2)->text(), QString());
    QCOMPARE(page.itemId(0, 2), 2);
    // Setters never create cells.
    page.setVolumeCell(1, 30);
    page.setAmpCell(1, 0);
    page.setNumberCell(1, 0, 4);
    QVERIFY(!page.table.item(1, 0) && !page.table.item(1, 1) && !page.table.item(1, 2));

    NxTerTableWidgetStr texts;
    QCOMPARE(texts.ampStateText(0), QString("close"));
    QCOMPARE(texts.ampStateText(2), QString());
}

void TstTableControllers::dataView()
{
    QTableWidget table(0, 3);
    NxDataViewCtrl view(&table);
    // Writing to row 4 of an empty table grows it to five rows. Rows 0 to 3 get no id and answer
    // -1.
    view.setRowId(4, 40);
    QCOMPARE(table.rowCount(), 5);
    QCOMPARE(view.idAtRow(4), 40);
    QCOMPARE(view.idAtRow(0), -1);
    QCOMPARE(view.rowOfId(40), 4);
    QCOMPARE(view.rowOfId(41), -1);
    QCOMPARE(view.currentId(), -1);
    // The current cell is in column 1, yet the id is found: it belongs to the row, whichever cell
    // is current.
    table.setCurrentCell(4, 1);
    QCOMPARE(view.currentId(), 40);
}

void TstTableControllers::wrapperMissingCells()
{
    QTableWidget table(1, 3);
    NxTableWrapper w(&table);
    QVERIFY(!w.itemData(0, 1).isValid());
    QCOMPARE(w.itemText(0, 1), QString(""));
    w.setItemData(0, 1, 5); // no item: nothing happens
    QVERIFY(!table.item(0, 1));
    // Unlike setItemData, setItemText makes what it needs: writing to row 2 of a one-row table
    // adds two rows and the item.
    w.setItemText(2, 1, "x");
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(w.itemText(2, 1), QString("x"));
    w.setItemData(2, 1, 5);
    QCOMPARE(w.itemData(2, 1).toInt(), 5);
    w.appendRow();
    QCOMPARE(table.rowCount(), 4);
    w.selectRow(2);
    QCOMPARE(table.selectedItems().size(), 1); // only existing items count
    QVERIFY(table.selectionModel()->isRowSelected(2, QModelIndex()));
    w.clear();
    QCOMPARE(table.rowCount(), 0);
}

void TstTableControllers::choiceLayout_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QStringList>("cells");
    // The cells column lists what row 0 must show after choiceLayout adds the name "n", id 17 and
    // type "t".
    QTest::newRow("1") << 1 << QStringList{"名称", "类型"} << false << QStringList{"n", "t"};
    QTest::newRow("2") << 2 << QStringList{"名称", "ID"} << false << QStringList{"n", "t"};
    QTest::newRow("3") << 3 << QStringList{"名称", "ID", "类型"} << false
                       << QStringList{"n", "17", "t"};
    QTest::newRow("4") << 4 << QStringList{"名称", "ID"} << true << QStringList{"n", "17"};
    QTest::newRow("other") << 9 << QStringList{"名称", "ID", "类型"} << false
                           << QStringList{"n", "t", ""};
}

void TstTableControllers::choiceLayout()
{
    QFETCH(int, mode);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, cells);
    QTableWidget table;
    QCheckBox all;
    NxSelectTableCtrl ctrl;
    ctrl.initMultiSelect(&table, &all, mode);
    QCOMPARE(table.columnCount(), headers.size());
    for (int col = 0; col < headers.size(); ++col)
        QCOMPARE(table.horizontalHeaderItem(col)->text(), headers[col]);
    QTEST(table.isColumnHidden(1), "hidden");
    // Selection stays single even in a multi-choice list, because the choices live in the check
    // marks and not in the table's selection.
    QCOMPARE(table.selectionMode(), QAbstractItemView::SingleSelection);

    ctrl.addRow(Qt::Unchecked, "n", 17, "t");
    ctrl.addRow(Qt::Checked, "m", 18, "u");
    for (int col = 0; col < cells.size(); ++col) {
        const QTableWidgetItem* item = table.item(0, col);
        // A missing item is read as empty text, and a null QString equals an empty one, so the ""
        // expected for mode 9 accepts either.
        QCOMPARE(item ? item->text() : QString(), cells[col]);
    }
    // 49 is selectable (1) plus user-checkable (16) plus enabled (32); editable is not among them,
    // so the name cannot be typed over.
    QCOMPARE(int(table.item(0, 0)->flags()), 49);
    QCOMPARE(table.item(0, 0)->data(Qt::UserRole).toInt(), 17);
    QVERIFY(unchecked(table, 0));
    QVERIFY(checked(table, 1));
    // Adding a row already checked records it as the last checked one, but does not count as a
    // change; in multiChoice, changed is true after the clicks.
    QCOMPARE(ctrl.lastCheckedRow, 1);
    QVERIFY(!ctrl.changed);
}

void TstTableControllers::singleChoice()
{
    QTableWidget table;
    table.resize(400, 300);
    NxSelectTableCtrl ctrl;
    ctrl.initSingleSelect(&table, 2);
    for (int i = 0; i < 5; ++i)
        ctrl.addRow(Qt::Unchecked, "r" + std::to_string(i), i, "");
    // The clicks need real cell positions, so the table must be on screen first, large enough for
    // all five rows to be in view.
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    click(table, 1);
    // Checking row 3 must release row 1, including its colour. A second click on row 3 then
    // unchecks it, so a single-choice list can end with no choice and lastCheckedRow at -1.
    click(table, 3);
    for (int row = 0; row < 5; ++row)
        QVERIFY2(row == 3 ? checked(table, row) : unchecked(table, row), qPrintable(QString::number(row)));
    QCOMPARE(table.item(1, 0)->background().color(), nxNormalRowColor);
    click(table, 3);
    for (int row = 0; row < 5; ++row)
        QVERIFY(unchecked(table, row));
    QCOMPARE(ctrl.lastCheckedRow, -1);
}

void TstTableControllers::multiChoice()
{
    QTableWidget table;
    table.resize(400, 300);
    QCheckBox all;
    all.setChecked(true); // ticked before the list knows it: allChecked stays false
    NxSelectTableCtrl ctrl;
    ctrl.initMultiSelect(&table, &all, 3);
    for (int i = 0; i < 4; ++i)
        ctrl.addRow(Qt::Unchecked, "r", i, "t");
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    // Unticking the box after single clicks (allChecked false) changes no row.
    click(table, 0);
    click(table, 2);
    QVERIFY(ctrl.changed);
    // setChecked signals only a real change, which is why the box had to be ticked at the start.
    // From an unticked box this line would do nothing and the check below would prove nothing.
    all.setChecked(false);
    QVERIFY(checked(table, 0) && unchecked(table, 1) && checked(table, 2) && unchecked(table, 3));

    all.setChecked(true);
    for (int row = 0; row < 4; ++row)
        QVERIFY(checked(table, row));
    QVERIFY(ctrl.allChecked);

    // Clicking one row of an all-checked list unchecks that row only and unticks the box.
    click(table, 1);
    QVERIFY(unchecked(table, 1));
    QVERIFY(checked(table, 0) && checked(table, 2) && checked(table, 3));
    // The box unticks here as a result of the row click, and that must not clear the list: rows 0,
    // 2 and 3 stay checked.
    QVERIFY(!all.isChecked());
    QVERIFY(!ctrl.allChecked);

    all.setChecked(true);
    for (int row = 0; row < 4; ++row)
        QVERIFY(checked(table, row));
    // This time allChecked is true when the box is unticked, so the same action that changed
    // nothing earlier now unchecks every row.
    all.setChecked(false);
    for (int row = 0; row < 4; ++row)
        QVERIFY(unchecked(table, row));
}

void TstTableControllers::levelCheck()
{
    Page page;
    AdvancedPage advanced;
    NxLevel level;
    // A null level manager gives -1; a record that is found gives 0 and fills the second argument.
    QCOMPARE(page.getLevel(nullptr, level), -1);
    QVERIFY(!page.hasLevel()); // no view centre yet

    NxViewCtrCenter::create(nullptr);
    QVERIFY(!page.hasLevel()); // no levels yet
    NxLevelList levels(2);
    levels[0].id = 1, levels[0].type = 5, levels[0].level = 20;
    levels[1].id = 2, levels[1].type = 4, levels[1].level = 10;
    NxLevelListMgr::onLevelList(&levels);

    // Access is granted while the user's level is not above the record's. 15 passes for the page,
    // which goes by the record with 20, and fails for the advanced page, which goes by the type 4
    // record with 10.
    NxUserInfo::current()->level = 15;
    QVERIFY(page.hasLevel());
    QVERIFY(!advanced.hasLevel());
    QCOMPARE(advanced.getLevel(NxLevelListMgr::instance(), level), 0);
    QCOMPARE(int(level.id), 2);
    NxUserInfo::current()->level = 10; // not above the record's level
    QVERIFY(advanced.hasLevel());
    QVERIFY(advanced.checkLevel());
    // 21 is above both records, so the page is refused as well.
    NxUserInfo::current()->level = 21;
    {
        // A refusal is shown in the modal message box (run through the modal seam) before the
        // answer; a granted check shows nothing.
        ModalScript script;
        QStringList titles, texts;
        // The handler must be in place before checkLevel, which does not return until the box is
        // closed. It reads the title and text first, then accepts the box to let the call go on.
        script.onDialog<NxMessageBox>([&](NxMessageBox* box) {
            titles << box->windowTitle();
            texts << box->findChild<QLabel*>(QStringLiteral("LblText"))->text();
            box->accept();
        });
        QVERIFY(!page.checkLevel());
        QCOMPARE(titles, QStringList{QStringLiteral("Tips")});
        QCOMPARE(texts, QStringList{QStringLiteral("Current user does not have permission to edit!")});
        NxUserInfo::current()->level = 10;
        QVERIFY(page.checkLevel());
        // Still one text, so the granted check opened no second box.
        QCOMPARE(texts.size(), 1);
        QVERIFY(script.unhandled.isEmpty());
    }
}

void TstTableControllers::terminalsOfKind()
{
    Page page(3, 2);
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    page.showTerminalsOfType(17); // no list yet: the table stays
    QCOMPARE(page.table.rowCount(), 3);

    std::vector<NxTerminal> terminals(4);
    for (int i = 0; i < 4; ++i) {
        terminals[i].terminalId = 10 + i;
        terminals[i].name = "t" + std::to_string(i);
        // Odd indexes get kind 17, so only ids 11 and 13 may appear, in that order.
        terminals[i].deviceKind = i % 2 ? 17 : 0;
    }
    NxPlayTermListMgr::onPlayTermResult(NxCode::PlayTermList, &terminals);
    page.showTerminalsOfType(17);
    // Two rows and not five: the three rows from the start are cleared before the list is filled.
    QCOMPARE(page.table.rowCount(), 2);
    QCOMPARE(page.itemId(0, 0), 11);
    QCOMPARE(page.itemId(1, 0), 13);

    bool free = false;
    // The lock is tried from another thread because a recursive mutex would let its own holder in
    // again and hide a lock left behind. It is unlocked only if it was taken, and join comes
    // before free is read.
    std::thread other([&] {
        free = cache->mutex.tryLock();
        if (free)
            cache->mutex.unlock();
    });
    other.join();
    QVERIFY2(free, "the play-terminal list is released");
}

// Creates the application object that widgets need and runs the slots. The moc output is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstTableControllers)
#include "tst_tablecontrollers.moc"
