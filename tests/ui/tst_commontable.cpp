// The shared list form and its controller, driven through the real text-to-speech cache against
// the simulated installation.
#include "model/devices/NxTtsListMgr.h"
#include "ui/base/NxCommonTableCtrl.h"
#include "ui/base/NxSlicedFill.h"
#include "ui/base/NxTipsInfo.h"
#include "common/ModalScript.h"
#include "common/PostedCalls.h"
#include "common/SimInstallFixture.h"

#include "ui_fCommonTableForm.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTableWidget>
#include <QThread>
#include <QtTest>

namespace {

// The smallest page on the shared form: three columns of a text-to-speech unit.
class Page : public QWidget, public NxTerBaseCtr
{
public:
    Page() : ctrl(*this, ui)
    {
        ui.setupUi(this);
        NxCommonTableLook look;
        look.title = QStringLiteral("Units");
        look.headers = QStringList{"ID", "Name", "Status"};
        look.editText = QStringLiteral("Rename");
        ctrl.applyLook(look);
        ctrl.readFrom(NxTtsListMgr::instance());
        ctrl.cells = [](const NxTts& t) {
            return QStringList{QString::number(t.terminalId), QString::fromStdString(t.name),
                               QString::number(t.status)};
        };
        ctrl.remove = [this](const NxTts& t) {
            const int result = NxTtsListMgr::instance()->delTts(t);
            if (onRemoved)
                onRemoved();
            return result;
        };
        ctrl.deleteErrorText = QStringLiteral("Delete Error!");
    }
    QWidget* widget() override { return this; }
    QTableWidget* tableWidget() override { return ui.fCommonTableWidget; }
    void updateRow(int row, int id) override { ctrl.updateRow(row, id); }

    QList<int> columnIds()
    {
        QList<int> ids;
        for (int row = 0; row < tableWidget()->rowCount(); ++row)
            ids << itemId(row, 0);
        return ids;
    }
    void select(int id)
    {
        const int row = findRowById(id);
        tableWidget()->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, 2), true);
    }

    Ui_fCommonTableForm ui;
    NxCommonTable<NxTts> ctrl;
    std::function<void()> onRemoved;
};

} // namespace

class TestCommonTable : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;

    size_t removals() { return fx.sim.received("POST", "RemoveDevice").size(); }

private slots:
    void initTestCase()
    {
        QVERIFY(fx.start());
        QTRY_VERIFY(NxTtsListMgr::instance()->hasList());
    }

    void cleanup() { fx.clearFaults(); }

    void formAsThePageSetsIt()
    {
        Page page;
        QCOMPARE(page.ui.tableNameLable->text(), QStringLiteral("Units"));
        QCOMPARE(page.ui.fEditBtn->text(), QStringLiteral("Rename"));
        QVERIFY(!page.ui.fConfigBtn->isVisibleTo(&page));
        QVERIFY(!page.ui.fNewBtn->isVisibleTo(&page));
        QVERIFY(page.ui.fDelBtn->isVisibleTo(&page));
        QCOMPARE(page.ui.fCommonTableWidget->columnCount(), 3);
        QCOMPARE(page.ui.fCommonTableWidget->horizontalHeaderItem(2)->text(), QStringLiteral("Status"));
        QCOMPARE(page.ui.fCommonTableWidget->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(page.size(), QSize(659, 420));
    }

    // Rows go in at the top, so the cache's order shows reversed; changes and removals find
    // their row by the id in column 0, never by the cell text.
    void refillChangeAndRemoval()
    {
        Page page;
        page.ctrl.refill();
        QList<int> cacheOrder;
        for (const NxTts& t : NxTtsListMgr::instance()->listCopy())
            cacheOrder.prepend(t.terminalId);
        QCOMPARE(page.columnIds(), cacheOrder);
        const int first = cacheOrder.last();

        // The id lives in role 256: a cell text that reads as another id misleads nothing.
        page.tableWidget()->item(0, 0)->setText(QString::number(first));
        QCOMPARE(page.findRowById(first), cacheOrder.size() - 1);

        page.removeRowById(first);
        page.ctrl.change(first);
        QCOMPARE(page.itemId(0, 0), first);
        QCOMPARE(page.tableWidget()->item(0, 1)->data(Qt::UserRole).toInt(), 0);

        const int rows = page.tableWidget()->rowCount();
        page.ctrl.change(424242);
        page.ctrl.removal(424242);
        QCOMPARE(page.tableWidget()->rowCount(), rows);
        page.ctrl.removal(first);
        QCOMPARE(page.findRowById(first), -1);
    }

    // The notices of a push of many new units, all waiting in one turn: the first 64 are drawn as
    // new top rows (each moves every row below it) and the rest by one refill in the next turn,
    // which ends with every unit, the last one on top.
    void burstOfNewRecordsDrawnByARefill()
    {
        Page page;
        page.ctrl.refill();
        QTableWidget* table = page.tableWidget();
        NxTtsListMgr* cache = NxTtsListMgr::instance();
        QObject::connect(cache, &NxTtsListMgr::TTsChanged, &page, [&page](int id) { page.ctrl.change(id); });
        QObject::connect(cache, &NxTtsListMgr::gotTTsList, &page, [&page] { page.ctrl.refill(); });
        const int held = cache->count();
        QTRY_VERIFY(!page.ctrl.filling());
        QCOMPARE(table->rowCount(), held);
        // A row inserted at the top of rows already there; a refill appends to an emptied table.
        int topInserts = 0;
        QObject::connect(table->model(), &QAbstractItemModel::rowsInserted, &page,
                         [&topInserts, table](const QModelIndex&, int first, int last) {
                             if (first == 0 && table->rowCount() > last + 1)
                                 ++topInserts;
                         });
        int fills = 0;
        NxSlicedFill::setWatcher([&fills, table](NxSlicedFill::Step step, const QTableWidget* filled) {
            if (filled == table && step == NxSlicedFill::Step::Started)
                ++fills;
        });
        const auto restore = qScopeGuard([cache] {
            NxSlicedFill::setWatcher({});
            // The simulated server never held the pushed units: the list read again drops them.
            cache->requestTtsList();
        });
        const int pushed = 300;
        Json::Value rows(Json::arrayValue);
        Json::Value row = fx.installation->rowsCopy("tts71")[0];
        for (int i = 0; i < pushed; ++i) {
            row["terminalId"] = std::to_string(880001 + i);
            row["name"] = "Burst " + std::to_string(i);
            rows.append(row);
        }
        fx.sim.push(SimText::push("SqlConfig", "tts71", SimInstallation::rowsText(rows)));
        // The event loop waits until the cache holds every unit, so that all their notices come
        // in one turn.
        QElapsedTimer limit;
        limit.start();
        while (cache->count() < held + pushed && limit.elapsed() < 60000)
            QThread::msleep(1);
        QCOMPARE(cache->count(), held + pushed);
        QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() == held + pushed && !page.ctrl.filling(), 60000);
        QVERIFY2(topInserts <= 64, qPrintable(QString("%1 units inserted as top rows one by one").arg(topInserts)));
        QVERIFY2(fills >= 1, "no refill drew the burst");
        QCOMPARE(page.itemId(0, 0), 880001 + pushed - 1);
        QCOMPARE(page.findRowById(880001), pushed - 1);
        QCOMPARE(page.tableWidget()->item(0, 1)->text(), QString("Burst %1").arg(pushed - 1));
    }

    // One push of many units, applied on the link's thread, reaches the window as one posted
    // call rather than a queued notice per unit, and the page takes it as one burst: new units
    // are drawn by a refill with no top row inserted one by one before it, changed ones are
    // rewritten in slices after their notices rather than inside them.
    void pushTakenAsOneBurst()
    {
        Page page;
        page.ctrl.refill();
        QTableWidget* table = page.tableWidget();
        NxTtsListMgr* cache = NxTtsListMgr::instance();
        int rewrittenInNotices = 0;
        int rewrites = 0;
        QObject::connect(cache, &NxTtsListMgr::TTsChanged, &page, [&](int id) {
            const int before = rewrites;
            page.ctrl.change(id);
            rewrittenInNotices += rewrites - before;
        });
        QObject::connect(cache, &NxTtsListMgr::gotTTsList, &page, [&page] { page.ctrl.refill(); });
        const int held = cache->count();
        QTRY_VERIFY(!page.ctrl.filling());
        int topInserts = 0;
        QObject::connect(table->model(), &QAbstractItemModel::rowsInserted, &page,
                         [&topInserts, table](const QModelIndex&, int first, int last) {
                             if (first == 0 && table->rowCount() > last + 1)
                                 ++topInserts;
                         });
        QObject::connect(table->model(), &QAbstractItemModel::dataChanged, &page,
                         [&rewrites](const QModelIndex& from, const QModelIndex&) { rewrites += from.column() == 1; });
        const auto restore = qScopeGuard([cache] { cache->requestTtsList(); });
        const int pushed = 300;
        const Json::Value model = fx.installation->rowsCopy("tts71")[0];
        const auto push = [&](const QString& name) {
            Json::Value rows(Json::arrayValue);
            for (int i = 0; i < pushed; ++i) {
                Json::Value row = model;
                row["terminalId"] = std::to_string(890001 + i);
                row["name"] = QString("%1 %2").arg(name).arg(i).toStdString();
                rows.append(row);
            }
            fx.sim.push(SimText::push("SqlConfig", "tts71", SimInstallation::rowsText(rows)));
        };
        const auto shows = [&](const QString& name) {
            for (int i = 0; i < pushed; ++i) {
                const int row = page.findRowById(890001 + i);
                if (row < 0 || table->item(row, 1)->text() != QString("%1 %2").arg(name).arg(i))
                    return false;
            }
            return !page.ctrl.filling();
        };
        struct Case
        {
            const char* name;
            int rows;
        };
        for (const Case& c : {Case{"New", held + pushed}, Case{"Changed", held + pushed}}) {
            PostedCalls posted;
            topInserts = 0;
            rewrittenInNotices = 0;
            push(c.name);
            QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() == c.rows && shows(c.name), 60000);
            QVERIFY2(posted.count < pushed / 4, qPrintable(QString("%1: %2 posted calls").arg(c.name).arg(posted.count)));
            QCOMPARE(topInserts, 0);
            QCOMPARE(rewrittenInNotices, 0);
        }
        QCOMPARE(page.itemId(0, 0), 890001 + pushed - 1);
    }

    void deleteDeclinedOrRefused()
    {
        ModalScript modal;
        Page page;
        page.ctrl.refill();
        const size_t before = removals();

        page.ctrl.deleteSelected();
        QCOMPARE(modal.count(), 0);

        const int online = 7103;
        page.select(online);
        modal.boxAnswers = {0};
        page.ctrl.deleteSelected();
        QCOMPARE(modal.texts(), QStringList{NxTipsInfo::deleteRecordText()});

        page.ctrl.deleteSelected();
        QCOMPARE(modal.texts().last(), NxTipsInfo::removeOfflineOnlyText());
        QCOMPARE(removals(), before);

        // A refused removal shows the page's error and keeps the row and the record.
        page.tableWidget()->clearSelection();
        page.select(7101);
        fx.refuse("RemoveDevice");
        page.ctrl.deleteSelected();
        QCOMPARE(removals(), before + 1);
        QCOMPARE(modal.texts().last(), QStringLiteral("Delete Error!"));
        QVERIFY(page.findRowById(7101) >= 0);
        NxTts kept;
        QVERIFY(NxTtsListMgr::instance()->getTts(7101, kept));
    }

    // Two off-line rows deleted while a list notice redraws the whole table after the first
    // request: the second row is found again by its id.
    void listRedrawnDuringDelete()
    {
        QVERIFY(fx.installation->setValue("tts71", 7102, "status", "0"));
        QTRY_VERIFY([] { NxTts t; return NxTtsListMgr::instance()->getTts(7102, t) && t.status == 0; }());
        ModalScript modal;
        Page page;
        page.ctrl.refill();
        page.tableWidget()->setSelectionMode(QAbstractItemView::MultiSelection);
        page.select(7101);
        page.select(7102);
        int redraws = 0;
        page.onRemoved = [&] {
            ++redraws;
            page.ctrl.refill();
        };
        const size_t before = removals();
        page.ctrl.deleteSelected();
        QCOMPARE(redraws, 2);
        QCOMPARE(removals(), before + 2);
        QCOMPARE(modal.count(), 1); // the confirmation only
        QCOMPARE(page.findRowById(7101), -1);
        QCOMPARE(page.findRowById(7102), -1);
        QList<int> left;
        for (const NxTts& t : NxTtsListMgr::instance()->listCopy())
            left.prepend(t.terminalId);
        QCOMPARE(page.columnIds(), left);
        QVERIFY(!left.contains(7101) && !left.contains(7102) && left.contains(7103));
    }
};

QTEST_MAIN(TestCommonTable)
#include "tst_commontable.moc"
