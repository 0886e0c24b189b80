// The row actions of the terminal pages against the simulated installation: they act only on a
// row the operator chose, a terminal a page draws as off line can be removed, a refused removal
// shows the server's text once, and a removal the server never answers, or that finds the link
// closed, tells the operator.
#include "common/ModalScript.h"
#include "common/TerminalScreenSupport.h"
#include "model/devices/NxFAlarmListMgr.h"
#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxD62ListMgr.h"
#include "sim/SimMessage.h"
#include "ui/terminals/NxCapInfoForm.h"
#include "ui/terminals/NxD52InfoForm.h"
#include "ui/terminals/NxD54InfoForm.h"
#include "ui/terminals/NxD62InfoForm.h"
#include "ui/terminals/NxFAlarmInfoForm.h"
#include "ui/terminals/NxMicGroupInfoForm.h"
#include "ui/terminals/NxMicInfoForm.h"
#include "ui/terminals/NxPlayerInfoForm.h"
#include "ui/terminals/NxRegionMgrForm.h"
#include "ui/terminals/NxTtsInfoForm.h"

#include <QItemSelectionModel>
#include <QMetaObject>
#include <QPushButton>
#include <QScopeGuard>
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
    std::unique_ptr<NxCapInfoForm> caps;
    std::unique_ptr<NxTtsInfoForm> tts;
    // Built at start-up in the console: it shows every refused removal with the server's text.
    std::unique_ptr<NxPlayerInfoForm> players;

    QWidget* page(const QString& name)
    {
        const QList<QWidget*> pages{regions.get(), groups.get(), d52.get(), d54.get(), d61.get(),
                                    d62.get(), alarms.get(), caps.get(), tts.get(), players.get()};
        for (QWidget* p : pages) {
            if (p->metaObject()->className() == name)
                return p;
        }
        qFatal("no page %s", qPrintable(name));
        return nullptr;
    }

    static QTableWidget* tableOf(QWidget* p)
    {
        for (const char* name : {"fGroupTableWidget", "fCommonTableWidget", "fTermTableWidget", "fTerListViewWidget"}) {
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
        caps = std::make_unique<NxCapInfoForm>();
        tts = std::make_unique<NxTtsInfoForm>();
        players = std::make_unique<NxPlayerInfoForm>();
        for (QWidget* p : {static_cast<QWidget*>(regions.get()), static_cast<QWidget*>(groups.get()),
                           static_cast<QWidget*>(d52.get()), static_cast<QWidget*>(d54.get()),
                           static_cast<QWidget*>(d61.get()), static_cast<QWidget*>(d62.get()),
                           static_cast<QWidget*>(alarms.get()), static_cast<QWidget*>(caps.get()),
                           static_cast<QWidget*>(tts.get()), static_cast<QWidget*>(players.get())})
            QTRY_VERIFY2(tableOf(p)->rowCount() > 2, p->metaObject()->className());
        QTRY_VERIFY(!players->filling());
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

    // A state a page has no text for is drawn as off line, and so it is off line for the
    // removal: the page sends it and the row goes. The server holds the spare terminal off
    // line; only the console was told the odd state.
    void drawnOffLineIsRemoved_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("stateColumn");
        QTest::addColumn<QString>("drawn");
        const struct { const char* page; const char* table; const char* type; int id; int col; const char* drawn; } pages[] = {
            {"NxTtsInfoForm", "tts71", "TTS71", 7190, 2, "Off Line"},
            {"NxCapInfoForm", "capd53", "CAP", 3090, 4, "Off Line"},
            {"NxMicInfoForm", "dsk61", "Dsk61", 1690, 2, "Off Line"},
            {"NxD52InfoForm", "dsk52", "DSK52", 1290, 4, "Login Out"},
            {"NxD54InfoForm", "dsk54", "DSK54", 1390, 2, "Login Out"},
            {"NxPlayerInfoForm", "ipamp", "PR", 1190, 4, "Off Line"},
        };
        for (const auto& p : pages) {
            for (const char* status : {"9", "-1"})
                QTest::addRow("%s, state %s", p.page, status)
                    << p.page << p.table << p.type << p.id + (status[0] == '-' ? 1 : 0) << status << p.col << p.drawn;
        }
    }

    void drawnOffLineIsRemoved()
    {
        QFETCH(QString, page);
        QFETCH(QString, table);
        QFETCH(QString, type);
        QFETCH(int, id);
        QFETCH(QString, status);
        QFETCH(int, stateColumn);
        QFETCH(QString, drawn);
        QWidget* p = this->page(page);
        QTableWidget* rows = tableOf(p);
        Json::Value row(Json::objectValue);
        row["terminalId"] = std::to_string(id);
        row["name"] = "Spare";
        row["type"] = type.toStdString();
        row["status"] = status.toStdString();
        row["ip"] = "192.168.99.1";
        QVERIFY(fixture.installation->addRow(table.toStdString(), row));
        QTRY_VERIFY(rowWithId(rows, id) >= 0);
        QTRY_COMPARE(rows->item(rowWithId(rows, id), stateColumn)->text(), drawn);
        QTRY_VERIFY(!players->filling());
        {
            // The server's own row is off line; no notice tells the console.
            std::lock_guard<std::recursive_mutex> guard(fixture.installation->lock());
            Json::Value* held = fixture.installation->table(table.toStdString())->find(id);
            QVERIFY(held);
            (*held)["status"] = "0";
        }

        ModalScript script;
        fixture.sim.clearReceived();
        choose(rows, id);
        const QString deleteButton = page == "NxPlayerInfoForm" ? "fDelTerBtn" : "fDelBtn";
        child<QPushButton>(p, deleteButton.toLatin1().constData())->click();
        QCOMPARE(script.texts(), QStringList{"Delete current record?"});
        QCOMPARE(postedField(fixture.sim, "RemoveDevice", "Id"), QStringList{QString::number(id)});
        QTRY_COMPARE(rowWithId(rows, id), -1);
    }

    // A removal the server refuses shows one box, the server's own text, whichever page sent
    // it: the play-terminal page shows it from the cache's notice and the page adds nothing.
    void refusedRemovalShowsTheServersText_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("id");
        QTest::newRow("server microphone") << "NxMicInfoForm" << "dsk61" << 1603;
        QTest::newRow("mobile terminal") << "NxD62InfoForm" << "d62" << 1401;
        QTest::newRow("fire-alarm interface") << "NxFAlarmInfoForm" << "firealarm" << 5101;
    }

    void refusedRemovalShowsTheServersText()
    {
        QFETCH(QString, page);
        QFETCH(QString, table);
        QFETCH(int, id);
        QWidget* p = this->page(page);
        QTableWidget* rows = tableOf(p);
        // Off line, but still used by a region: the server refuses the removal with a text.
        QVERIFY(fixture.installation->setValue(table.toStdString(), id, "status", "0"));
        QVERIFY(fixture.installation->setValue(table.toStdString(), id, "inUse", "region Hall"));
        auto restore = qScopeGuard([&] { fixture.installation->setValue(table.toStdString(), id, "inUse", ""); });
        QTRY_COMPARE(rows->item(rowWithId(rows, id), 2)->text(),
                     page == "NxMicInfoForm" ? QString("Off Line") : QString("断线"));
        ModalScript script;
        const int count = rows->rowCount();
        fixture.sim.clearReceived();
        choose(rows, id);
        child<QPushButton>(p, "fDelBtn")->click();
        QCOMPARE(postedField(fixture.sim, "RemoveDevice", "Id"), QStringList{QString::number(id)});
        const QString refusal = QString("Terminal %1 is used by region Hall and cannot be removed").arg(id);
        QTRY_COMPARE(script.texts(), (QStringList{"Delete current record?", refusal}));
        QCOMPARE(rows->rowCount(), count);
        QVERIFY(rowWithId(rows, id) >= 0);
    }

    // A removal answered after its wait ran out, as a refusal: the page said no answer came in
    // time, and the refusal, when it comes, is told once, naming the terminal as the page shows
    // it, whichever page sent it (the play-terminal page, which shows the other refusals, adds
    // nothing). Each row removes a spare terminal of its own, which leaves with the row.
    void lateRemovalRefusalNamed_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("named");
        const struct { const char* page; const char* table; const char* type; int id; const char* named; } pages[] = {
            {"NxMicInfoForm", "dsk61", "Dsk61", 1695, "Spare late"},
            {"NxCapInfoForm", "capd53", "CAP", 3095, "Spare late"},
            {"NxD52InfoForm", "dsk52", "DSK52", 1295, "Spare late"},
            {"NxD54InfoForm", "dsk54", "DSK54", 1395, "Spare late"},
            {"NxD62InfoForm", "d62", "D62", 1495, "1495"},
            {"NxFAlarmInfoForm", "firealarm", "FR", 5195, "Spare late"},
            {"NxTtsInfoForm", "tts71", "TTS71", 7195, "Spare late"},
            {"NxPlayerInfoForm", "ipamp", "PR", 1195, "Spare late"},
        };
        for (const auto& p : pages)
            QTest::newRow(p.page) << p.page << p.table << p.type << p.id << p.named;
    }

    void lateRemovalRefusalNamed()
    {
        QFETCH(QString, page);
        QFETCH(QString, table);
        QFETCH(QString, type);
        QFETCH(int, id);
        QFETCH(QString, named);
        QWidget* p = this->page(page);
        QTableWidget* rows = tableOf(p);
        Json::Value row(Json::objectValue);
        row["terminalId"] = std::to_string(id);
        row["name"] = "Spare late";
        row["type"] = type.toStdString();
        row["status"] = "0";
        row["ip"] = "192.168.99.2";
        QVERIFY(fixture.installation->addRow(table.toStdString(), row));
        auto restore = qScopeGuard([&] {
            fixture.sim.holdAnswer("RemoveDevice", 0, 0);
            fixture.sim.releaseHeld();
            fixture.clearFaults();
            fixture.installation->removeRow(table.toStdString(), id);
        });
        QTRY_VERIFY(rowWithId(rows, id) >= 0);
        QTRY_VERIFY(!players->filling());

        ModalScript script;
        fixture.refuse("RemoveDevice");
        // Held until the console has told that the removal's wait ran out, however long a busy
        // machine takes to see that; the refusal comes then.
        fixture.sim.holdAnswer("RemoveDevice", 600000);
        choose(rows, id);
        const QString deleteButton = page == "NxPlayerInfoForm" ? "fDelTerBtn" : "fDelBtn";
        child<QPushButton>(p, deleteButton.toLatin1().constData())->click();
        QCOMPARE(script.texts().mid(0, 2), (QStringList{"Delete current record?",
                                                        "No answer came in time. The change may have been made: "
                                                        "the page shows what the server holds now."}));
        QCOMPARE(fixture.sim.heldCount(), 1);
        fixture.sim.releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(script.count(), 3, 15000);
        // Whatever else the refusal's notice queued has run.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(script.texts().mid(2), QStringList{QString("The server refused to delete %1.").arg(named)});
        QTRY_VERIFY(rowWithId(rows, id) >= 0);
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
        // No answer in time is no refusal: said so, and the list read again shows the row.
        QCOMPARE(script.texts(), (QStringList{"Delete current record?",
                                              closed ? "Delete Error!"
                                                     : "No answer came in time. The change may have been made: the "
                                                       "page shows what the server holds now."}));
        QCOMPARE(rows->rowCount(), count);
        QVERIFY(rowWithId(rows, id) >= 0);
    }
};

QTEST_MAIN(TestRowActions)
#include "tst_rowactions.moc"
