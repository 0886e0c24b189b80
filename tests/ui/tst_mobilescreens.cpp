#include "common/ModalScript.h"
#include "common/TerminalScreenSupport.h"
#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "ui/terminals/NxD62SettingDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The mobile-terminal settings dialog against the simulated installation.
class TestMobileScreens : public QObject
{
    Q_OBJECT

    SimInstallFixture fixture;

    static NxD62 cached(int id)
    {
        NxD62 d62;
        if (!NxD62ListMgr::instance()->getD62(id, d62))
            qFatal("mobile terminal %d not cached", id);
        return d62;
    }

    template <typename T>
    static T* child(QWidget* w, const char* name)
    {
        T* found = w->findChild<T*>(name);
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    static void pressOk(QWidget* dialog) { child<QPushButton>(dialog, "fOkBtn")->click(); }

    QStringList storedContacts(int owner)
    {
        QStringList out;
        for (const Json::Value& row : fixture.installation->rowsCopy("d62call")) {
            if (row["terminalId"].asString() == std::to_string(owner))
                out << QString::fromStdString(row["contactType"].asString() + ":" + row["contactId"].asString());
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startTerminalScreens(fixture));
        NxMicListMgr::instance()->requestMicList();
        NxD62ListMgr::instance()->requestD62List();
        QTRY_VERIFY(NxMicListMgr::instance()->hasList() && NxD62ListMgr::instance()->count() == 3);
    }

    void cleanup() { fixture.clearFaults(); }

    // The type table spells "DSK52", the book code reads back as "Dsk52": the same kind.
    void bookRowNamesCandidate_data()
    {
        QTest::addColumn<int>("itemType");
        QTest::addColumn<int>("itemId");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("named");
        QTest::newRow("call mic") << 2 << 1201 << "DSK52" << 1201 << true;
        QTest::newRow("led mic") << 4 << 1301 << "DSK54" << 1301 << true;
        QTest::newRow("server mic") << 3 << 7 << "Dsk61" << 7 << true;
        QTest::newRow("phone") << 8 << 1403 << "D62" << 1403 << true;
        QTest::newRow("other id") << 2 << 1201 << "DSK52" << 1202 << false;
        QTest::newRow("other kind") << 2 << 1301 << "DSK54" << 1301 << false;
        QTest::newRow("server mic by another text") << 3 << 7 << "MIC" << 7 << false;
        QTest::newRow("unknown code, no type") << 9 << 5 << "" << 5 << false;
    }
    void bookRowNamesCandidate()
    {
        QFETCH(int, itemType);
        QFETCH(int, itemId);
        QFETCH(QString, type);
        QFETCH(int, id);
        QFETCH(bool, named);
        NxBookItem item;
        item.itemId = itemId;
        item.itemType = itemType;
        QCOMPARE(NxD62SettingDialog::bookNames(item, id, type.toStdString()), named);
    }

    void ticksBookRowsOfEveryType()
    {
        ModalScript script;
        NxD62 d62 = cached(1401);
        NxD62SettingDialog dialog(&d62);
        auto* talk = child<QTableWidget>(&dialog, "fTalkTb");
        QCOMPARE(checkedIds(talk), (QList<int>{1201, 1301, 1601, 1403}));
        QCOMPARE(rowWithId(talk, 1401), -1);
        QCOMPARE(talk->item(rowWithId(talk, 1201), 2)->text(), QString("DSK52"));
        QCOMPARE(checkedIds(child<QTableWidget>(&dialog, "fRegionTb")), QList<int>{1});
        QVERIFY(saveGrab(&dialog, "NxD62SettingDialog"));

        // Untouched: nothing is sent and the dialog closes.
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(fixture.sim.received("POST").empty());
        QCOMPARE(script.count(), 0);
    }

    // A row clicked twice still stores the list, with the same contacts; the server then holds
    // them with their kinds, so the next opening ticks them again.
    void talkListRoundTrip()
    {
        ModalScript script;
        const QStringList before = storedContacts(1401);
        {
            NxD62 d62 = cached(1401);
            NxD62SettingDialog dialog(&d62);
            auto* talk = child<QTableWidget>(&dialog, "fTalkTb");
            clickRow(talk, rowWithId(talk, 1202));
            clickRow(talk, rowWithId(talk, 1202));
            fixture.sim.clearReceived();
            pressOk(&dialog);
            QCOMPARE(postedField(fixture.sim, "D62CallBook", "Contacts"),
                     QStringList{"DSK52_1201 DSK54_1301 Dsk61_1601 D62_1403"});
        }
        QCOMPARE(storedContacts(1401), before);
        NxD62 d62 = cached(1401);
        NxD62SettingDialog again(&d62);
        QCOMPARE(checkedIds(child<QTableWidget>(&again, "fTalkTb")), (QList<int>{1201, 1301, 1601, 1403}));
        QCOMPARE(script.count(), 0);
    }

    void tasksAndRegions()
    {
        ModalScript script;
        NxD62 d62 = cached(1403);
        NxD62SettingDialog dialog(&d62);
        auto* tasks = child<QTableWidget>(&dialog, "fSsTaskTb");
        // Only sound-source tasks (kind 1) are offered.
        QCOMPARE(columnIds(tasks), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(checkedIds(tasks), (QList<int>{1, 3}));
        auto* regions = child<QTableWidget>(&dialog, "fRegionTb");
        QCOMPARE(checkedIds(regions), (QList<int>{2, 4}));
        clickRow(regions, rowWithId(regions, 7));
        clickRow(tasks, rowWithId(tasks, 1));
        clickRow(tasks, rowWithId(tasks, 3));
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(postedField(fixture.sim, "D62BroadBook", "RegionId"), QStringList{"2 4 7"});
        QCOMPARE(postedField(fixture.sim, "D62SoundSource", "SoundSource"), QStringList{""});
        QVERIFY(fixture.sim.received("POST", "D62CallBook").empty());
        QVERIFY(fixture.sim.received("POST", "ModTalkTerminal").empty());
    }

    void failedReadLeavesTheServerList()
    {
        ModalScript script;
        const QStringList before = storedContacts(1401);
        fixture.refuse("D62CallList");
        NxD62 d62 = cached(1401);
        NxD62SettingDialog dialog(&d62);
        fixture.clearFaults();
        auto* talk = child<QTableWidget>(&dialog, "fTalkTb");
        QCOMPARE(talk->rowCount(), 0);
        QVERIFY(!talk->isEnabled());
        child<QCheckBox>(&dialog, "fTalkAllCb")->setChecked(true);
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(fixture.sim.received("POST", "D62CallBook").empty());
        QCOMPARE(storedContacts(1401), before);
    }

    void refusedNameThenSecondOk()
    {
        ModalScript script;
        NxD62 d62 = cached(1402);
        const std::string loaded = d62.name;
        NxD62SettingDialog dialog(&d62);
        child<QLineEdit>(&dialog, "fNameEdit")->setText("Porter phone");
        fixture.refuse("ModTalkTerminal");
        fixture.sim.clearReceived();
        pressOk(&dialog);
        QCOMPARE(script.texts(), QStringList{"设置错误！"});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(d62.name, loaded);
        fixture.clearFaults();
        pressOk(&dialog);
        QCOMPARE(script.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(postedField(fixture.sim, "ModTalkTerminal", "Name"), (QStringList{"Porter phone", "Porter phone"}));
        QCOMPARE(d62.name, std::string("Porter phone"));
        QCOMPARE(fixture.installation->rowCopy("d62", 1402)["name"].asString(), std::string("Porter phone"));

        child<QLineEdit>(&dialog, "fNameEdit")->clear();
        pressOk(&dialog);
        QCOMPARE(script.texts().last(), QString("名称不能为空！"));
    }

    void refusedListsStillClose()
    {
        ModalScript script;
        NxD62 d62 = cached(1403);
        NxD62SettingDialog dialog(&d62);
        clickRow(child<QTableWidget>(&dialog, "fTalkTb"), 0);
        clickRow(child<QTableWidget>(&dialog, "fSsTaskTb"), 0);
        clickRow(child<QTableWidget>(&dialog, "fRegionTb"), 0);
        fixture.refuse("D62CallBook");
        fixture.refuse("D62BroadBook");
        pressOk(&dialog);
        QCOMPARE(script.texts(), (QStringList{"提交通信名单错误!", "提交分区配置错误!"}));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestMobileScreens)
#include "tst_mobilescreens.moc"
