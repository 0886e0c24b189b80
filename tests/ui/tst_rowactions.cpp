// The row actions of the terminal pages against the simulated installation: they act only on a
// row the operator chose, and a removal the server never answers, or that finds the link
// closed, tells the operator.
#include "common/ModalScript.h"
#include "common/TerminalScreenSupport.h"
#include "model/devices/NxFAlarmListMgr.h"
#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxD62ListMgr.h"
#include "ui/terminals/NxD52InfoForm.h"
#include "ui/terminals/NxD54InfoForm.h"
#include "ui/terminals/NxD62InfoForm.h"
#include "ui/terminals/NxFAlarmInfoForm.h"
#include "ui/terminals/NxMicGroupInfoForm.h"
#include "ui/terminals/NxMicInfoForm.h"
#include "ui/terminals/NxRegionMgrForm.h"

#include <QItemSelectionModel>
#include <QMetaObject>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

class TestRowActions : public QObject
{
    Q_OBJECT

    SimInstallFixture fixture;
    std::unique_ptr<NxRegionMgrForm> regions;
    std::unique_ptr<NxMicGroupInfoForm> groups;
    std::unique_ptr<NxD52InfoForm> d52;
    std::unique_ptr<NxD54InfoForm> d54;
    std::unique_ptr<NxMicInfoForm> d61;
    std::unique_ptr<NxD62InfoForm> d62;
    std::unique_ptr<NxFAlarmInfoForm> alarms;

    QWidget* page(const QString& name)
    {
        const QList<QWidget*> pages{regions.get(), groups.get(), d52.get(), d54.get(), d61.get(), d62.get(), alarms.get()};
        for (QWidget* p : pages) {
            if (p->metaObject()->className() == name)
                return p;
        }
        qFatal("no page %s", qPrintable(name));
        return nullptr;
    }

    static QTableWidget* tableOf(QWidget* p)
    {
        for (const char* name : {"fGroupTableWidget", "fCommonTableWidget", "fTermTableWidget"}) {
            if (auto* t = p->findChild<QTableWidget*>(name))
                return t;
        }
        qFatal("no table");
        return nullptr;
    }

    // A click on the record's row, as the operator makes it: the row is current and selected.
    static void choose(QTableWidget* table, int id)
    {
        const int row = rowWithId(table, id);
        QVERIFY2(row >= 0, qPrintable(QString("row of %1").arg(id)));
        table->setCurrentCell(row, 1);
        emit table->itemClicked(table->item(row, 1));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startTerminalScreens(fixture));
        QCOMPARE(NxMicListMgr::instance()->requestMicList(), 0);
        QCOMPARE(NxFAlarmListMgr::instance()->requestFAlarmList(), 0);
        regions = std::make_unique<NxRegionMgrForm>(nullptr);
        groups = std::make_unique<NxMicGroupInfoForm>(nullptr);
        d52 = std::make_unique<NxD52InfoForm>(nullptr);
        d54 = std::make_unique<NxD54InfoForm>(nullptr);
        d61 = std::make_unique<NxMicInfoForm>();
        d62 = std::make_unique<NxD62InfoForm>();
        alarms = std::make_unique<NxFAlarmInfoForm>();
        for (QWidget* p : {static_cast<QWidget*>(regions.get()), static_cast<QWidget*>(groups.get()),
                           static_cast<QWidget*>(d52.get()), static_cast<QWidget*>(d54.get()),
                           static_cast<QWidget*>(d61.get()), static_cast<QWidget*>(d62.get()),
                           static_cast<QWidget*>(alarms.get())})
            QTRY_VERIFY2(tableOf(p)->rowCount() > 2, p->metaObject()->className());
    }

    void cleanup() { fixture.clearFaults(); }

    // The operator chose a row and then deleted it, or chose it and took the selection away
    // again (a click with Ctrl): no row is chosen, so no row action opens, asks or sends
    // anything, whatever row the table's current index may point at.
    void actionsNeedAChosenRow_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("id");           // the chosen row; deleted records are off line
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("buttons");
        const QStringList edit{"fEditBtn", "fDelBtn"};
        const struct { const char* page; int id; QStringList buttons; } pages[] = {
            {"NxRegionMgrForm", 1, edit},     {"NxMicGroupInfoForm", 1, edit},
            {"NxD52InfoForm", 1204, edit},    {"NxD54InfoForm", 1303, edit},
            {"NxMicInfoForm", 1605, {"fSetBtn", "fDelBtn"}}, {"NxD62InfoForm", 1402, {"fDelBtn"}},
            {"NxFAlarmInfoForm", 5103, edit},
        };
        for (const auto& p : pages) {
            QTest::addRow("%s, selection taken away", p.page) << p.page << p.id << false << p.buttons;
            QTest::addRow("%s, chosen row deleted", p.page) << p.page << p.id << true << p.buttons;
        }
    }

    void actionsNeedAChosenRow()
    {
        QFETCH(QString, page);
        QFETCH(int, id);
        QFETCH(bool, deleted);
        QFETCH(QStringList, buttons);
        QWidget* p = this->page(page);
        QTableWidget* table = tableOf(p);
        ModalScript script;
        choose(table, id);
        if (deleted) {
            child<QPushButton>(p, "fDelBtn")->click();
            QTRY_COMPARE(rowWithId(table, id), -1);
        } else {
            table->selectionModel()->select(table->currentIndex(),
                                            QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
        QVERIFY(table->selectionModel()->selectedIndexes().isEmpty());

        script.boxes.clear();
        fixture.sim.clearReceived();
        for (const QString& button : buttons)
            child<QPushButton>(p, button.toLatin1().constData())->click();
        if (page == "NxD62InfoForm")
            QVERIFY(QMetaObject::invokeMethod(p, "slot_editClicked"));
        if (page == "NxD54InfoForm")
            QVERIFY(QMetaObject::invokeMethod(p, "doChangeVol"));
        QVERIFY2(script.unhandled.isEmpty(), qPrintable(script.unhandled.join(' ')));
        QCOMPARE(script.texts(), QStringList());
        QVERIFY(fixture.sim.received("POST").empty());
    }

    // A removal the server does not answer in time, or that finds the link closed, leaves the row
    // and shows the page's error. The closed link cannot be opened again, so its rows come last.
    void failedRemovalSaysSo_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("table");   // the server's table of the kind
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("closed");
        for (bool closed : {false, true}) {
            const char* how = closed ? "link closed" : "no answer";
            QTest::addRow("server microphone, %s", how) << "NxMicInfoForm" << "dsk61" << 1604 << closed;
            QTest::addRow("mobile terminal, %s", how) << "NxD62InfoForm" << "d62" << 1403 << closed;
            QTest::addRow("fire-alarm interface, %s", how) << "NxFAlarmInfoForm" << "firealarm" << 5100 << closed;
        }
    }

    void failedRemovalSaysSo()
    {
        QFETCH(QString, page);
        QFETCH(QString, table);
        QFETCH(int, id);
        QFETCH(bool, closed);
        QWidget* p = this->page(page);
        QTableWidget* rows = tableOf(p);
        if (fixture.center->state() == NxNetManage::StateOnline) {
            // Off line, so that the page sends the removal.
            QVERIFY(fixture.installation->setValue(table.toStdString(), id, "status", "0"));
            QTRY_COMPARE(rows->item(rowWithId(rows, id), 2)->text(),
                         page == "NxMicInfoForm" ? QString("Off Line") : QString("断线"));
        }
        if (closed) {
            fixture.sim.closeClients();
            QTRY_COMPARE(fixture.center->state(), int(NxNetManage::StateClosed));
        } else {
            fixture.mute("RemoveDevice");
        }
        ModalScript script;
        const int count = rows->rowCount();
        choose(rows, id);
        child<QPushButton>(p, "fDelBtn")->click();
        QCOMPARE(script.texts(), (QStringList{"Delete current record?", "Delete Error!"}));
        QCOMPARE(rows->rowCount(), count);
        QVERIFY(rowWithId(rows, id) >= 0);
    }
};

QTEST_MAIN(TestRowActions)
#include "tst_rowactions.moc"
