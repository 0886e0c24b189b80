// The database group editor and its SQL operations on the private MariaDB instance of
// scripts/test.sh, reset to scripts/logdb/group_fixture.sql before every test.
#include "model/services/NxGroupDatabase.h"
#include "ui/terminals/GroupEditDialog.h"
#include "common/GroupDbSupport.h"
#include "common/ModalScript.h"
#include "common/TerminalPageSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

class TestGroupEditor : public QObject
{
    Q_OBJECT

    // The owner's lists: cameras 11-13, LED screens 21-22 with group 1 holding 21.
    static GroupEditOwnerData owner(int groupId, const std::string& name = "", const std::string& pinyin = "")
    {
        GroupEditOwnerData d;
        d.group = {groupId, name, pinyin};
        d.cameras = {{11, "Gate cam", "10.1.0.11"}, {12, "Hall cam", "10.1.0.12"}, {13, "Yard cam", "10.1.0.13"}};
        d.leds = {{21, "Lobby LED", "north"}, {22, "Gym LED", ""}};
        d.groupLeds = {{1, 21, 1}, {2, 22, 1}};
        return d;
    }
    template <typename T = QTableWidget>
    static T* child(QWidget* w, const char* name)
    {
        return w->findChild<T*>(name);
    }
    static QStringList column(const QTableWidget* t, int col)
    {
        QStringList out;
        for (int row = 0; row < t->rowCount(); ++row)
            out << (t->item(row, col) ? t->item(row, col)->text() : QString());
        return out;
    }
    static void click(QWidget* dialog, const char* button) { child<QPushButton>(dialog, button)->click(); }
    static void pick(QTableWidget* t, int row) { t->setCurrentCell(row, 0); }

private slots:
    void initTestCase()
    {
        TerminalPage::useConsoleLook();
        QString why;
        if (!GroupDb::connect(why))
            QFAIL(qPrintable(why));
    }

    void init() { QVERIFY2(GroupDb::reset(), "group fixture could not be loaded"); }

    void cleanup() { GroupDb::exec("ALTER TABLE group_player DROP CONSTRAINT IF EXISTS refuse_999"); }

    void loadersReadTheFixture()
    {
        std::vector<NxDbGroup> groups;
        QCOMPARE(NxGroupDb::loadGroups(groups), 0);
        QCOMPARE(int(groups.size()), 3);
        QCOMPARE(QString::fromStdString(groups[1].name), QStringLiteral("广播"));
        QCOMPARE(groups[2].pinyin, std::string());  // NULL short name

        std::vector<NxDbServer> servers;
        QCOMPARE(NxGroupDb::loadServers(servers, 10), 0);
        QCOMPARE(int(servers.size()), 2);
        QCOMPARE(servers[0].name, std::string("Server East"));
        QCOMPARE(servers[0].port, 8000);
        QCOMPARE(NxGroupDb::loadServers(servers, 99), -1);  // no row

        std::vector<NxDbPlayer> players;
        QCOMPARE(NxGroupDb::loadServerPlayers(players, -1), 0);
        QCOMPARE(int(players.size()), 4);
        QCOMPARE(NxGroupDb::loadServerPlayers(players, 7), -1);
        QCOMPARE(NxGroupDb::loadGroupPlayersOfServer(players, 1), 0);
        QCOMPARE(int(players.size()), 3);
        QCOMPARE(players[2].playerId, 201);
        QCOMPARE(players[2].serverId, 1);

        std::vector<NxDbGroupLink> links;
        QCOMPARE(NxGroupDb::loadGroupPlayers(links), 0);
        QCOMPARE(int(links.size()), 4);
        QCOMPARE(links[3].order, 0);  // NULL order
        QCOMPARE(NxGroupDb::loadGroupLeds(links), 0);
        QCOMPARE(int(links.size()), 2);

        std::vector<NxDbCameraEntry> cameras;
        QCOMPARE(NxGroupDb::loadGroupCameras(cameras, 1), 0);
        QCOMPARE(int(cameras.size()), 3);
        QCOMPARE(cameras[0].cameraId, 99);

        std::vector<int> ids;
        QCOMPARE(NxGroupDb::loadGroupAlertChannels(ids, 1), 0);
        QCOMPARE(ids, (std::vector<int>{31, 33}));
        std::vector<NxDbAlertChannel> channels;
        QCOMPARE(NxGroupDb::loadAlertChannels(channels, 0), 0);
        QCOMPARE(int(channels.size()), 3);
        QCOMPARE(channels[2].alertName, std::string("Panel B"));
        QCOMPARE(NxGroupDb::loadAlertChannels(channels, 1), 0);
        QCOMPARE(int(channels.size()), 2);
        QCOMPARE(channels[1].name, std::string("Lift"));
        QCOMPARE(channels[1].alertId, 1);
    }

    void deleteGroupTakesEveryLinkedRow()
    {
        QCOMPARE(NxGroupDb::deleteGroup(1), 0);
        for (const char* table : {"groups", "group_player", "group_led", "group_camera", "group_alertchannel", "ws_group"})
            QVERIFY2(GroupDb::rows(std::string("select * from ") + table + " where group_id = 1").isEmpty(), table);
        QCOMPARE(GroupDb::rows("select group_id from group_player where group_id = 2"), QStringList{"2"});
    }

    void typeEventsAreEscapedAndCounted()
    {
        QCOMPARE(NxGroupDb::insertTypeEvent({7, "E'7\\", "门禁 'door'"}), 0);
        QCOMPARE(GroupDb::rows("select event_code, event_name from type_event where eventtype_id = 7"),
                 QStringList{QStringLiteral("E'7\\|门禁 'door'")});
        QCOMPARE(NxGroupDb::insertTypeEvent({7, "dup", "dup"}), -1);  // the key exists
        QCOMPARE(NxGroupDb::updateTypeEvent({1, "F'1", "Fire \\ smoke"}), 0);
        QCOMPARE(GroupDb::rows("select event_code, event_name from type_event where eventtype_id = 1"),
                 QStringList{QStringLiteral("F'1|Fire \\ smoke")});
    }

    void existingGroupOpensWithItsMembers()
    {
        GroupEditOwnerData data = owner(1, "Teaching", "T");
        GroupEditDialog dialog(1, nullptr, &data);
        QCOMPARE(dialog.size(), QSize(837, 573));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("预案类型编辑"));
        QCOMPARE(child<QLineEdit>(&dialog, "infoNameLineEdit")->text(), QStringLiteral("Teaching"));
        QCOMPARE(child<QLineEdit>(&dialog, "infoCommentLineEdit")->text(), QStringLiteral("T"));  // kept as stored
        QCOMPARE(child<QTabWidget>(&dialog, "fDeviceTable")->count(), 4);
        auto* combo = child<QComboBox>(&dialog, "serverComboBox");
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QStringLiteral("本机"));

        auto* selected = child(&dialog, "fPlayerSelectedTb");
        QCOMPARE(column(selected, 0), (QStringList{"Hall 1", "Gate 1", "East A"}));
        QCOMPARE(column(selected, 2), (QStringList{"本机", "本机", "Server East"}));
        QCOMPARE(column(child(&dialog, "fPlayerRemainTb"), 0), (QStringList{"大厅", "Yard"}));
        // Camera 99 is in no list: it has no row but stays among the entries.
        QCOMPARE(column(child(&dialog, "fCameraSelectedTb"), 0), (QStringList{"Gate cam", "Hall cam"}));
        QCOMPARE(column(child(&dialog, "fCameraRemainTb"), 0), QStringList{"Yard cam"});
        QCOMPARE(column(child(&dialog, "fLedSelectedTb"), 0), QStringList{"Lobby LED"});
        QCOMPARE(child(&dialog, "fLedSelectedTb")->horizontalHeaderItem(0)->text(), QStringLiteral("名称 "));
        QCOMPARE(column(child(&dialog, "fChSelectedTb"), 0), (QStringList{"Stairs", "Roof"}));
        QCOMPARE(column(child(&dialog, "fChSelectedTb"), 2), (QStringList{"1", "3"}));
        QCOMPARE(column(child(&dialog, "fChRemainTb"), 0), QStringList{"Lift"});
        QVERIFY(TerminalPage::saveGrab(&dialog, QStringLiteral("GroupEditDialog")));

        GroupEditOwnerData hidden = owner(0);
        GroupEditDialog noChoice(0, nullptr, &hidden);
        QVERIFY(!child<QWidget>(&noChoice, "serverWidget")->isVisibleTo(&noChoice));
        QVERIFY(child(&noChoice, "fPlayerSelectedTb")->rowCount() == 0);
    }

    void playersOfAnotherServerReturnOnlyWithIt()
    {
        GroupEditOwnerData data = owner(1, "Teaching", "T");
        GroupEditDialog dialog(1, nullptr, &data);
        auto* selected = child(&dialog, "fPlayerSelectedTb");
        auto* remain = child(&dialog, "fPlayerRemainTb");
        pick(selected, 2);  // East A, server 1, while this machine is shown
        click(&dialog, "fPlayerRightBtn");
        QCOMPARE(column(selected, 0), (QStringList{"Hall 1", "Gate 1"}));
        QCOMPARE(column(remain, 0), (QStringList{"大厅", "Yard"}));
        child<QComboBox>(&dialog, "serverComboBox")->setCurrentIndex(1);
        QCOMPARE(column(remain, 0), (QStringList{"East A", "East B"}));
        pick(remain, 1);
        click(&dialog, "fPlayerLeftBtn");  // added players go on top
        QCOMPARE(column(selected, 0), (QStringList{"East B", "Hall 1", "Gate 1"}));
        QCOMPARE(column(remain, 0), QStringList{"East A"});
        remain->setCurrentCell(-1, -1);
        click(&dialog, "fPlayerLeftBtn");  // no current row: nothing moves
        QCOMPARE(selected->rowCount(), 3);
    }

    void submitStoresMovesOfEveryTab()
    {
        ModalScript modal;
        GroupEditOwnerData data = owner(1, "Teaching", "T");
        GroupEditDialog dialog(1, nullptr, &data);
        pick(child(&dialog, "fCameraSelectedTb"), 0);  // Gate cam (11), entry 2 of 3
        click(&dialog, "fCameraRightBtn");
        pick(child(&dialog, "fCameraRemainTb"), 0);  // Yard cam (13)
        click(&dialog, "fCameraLeftBtn");
        pick(child(&dialog, "fLedRemainTb"), 0);  // Gym LED (22)
        click(&dialog, "fLedLeftBtn");
        pick(child(&dialog, "fChSelectedTb"), 0);  // Stairs (31)
        click(&dialog, "fChRightBtn");
        pick(child(&dialog, "fPlayerRemainTb"), 1);  // Yard (104)
        click(&dialog, "fPlayerLeftBtn");
        click(&dialog, "edit_submit_bt");
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Camera 11 left by its id; 99 and 12 keep their order numbers, 13 comes after them.
        QCOMPARE(GroupDb::rows("select camera_id, order_id from group_camera where group_id = 1 order by order_id"),
                 (QStringList{"99|1", "12|3", "13|3"}));
        QCOMPARE(GroupDb::rows("select led_id from group_led where group_id = 1 order by led_id"),
                 (QStringList{"21", "22"}));
        QCOMPARE(GroupDb::rows("select alertchannel_id from group_alertchannel where group_id = 1"), QStringList{"33"});
        QCOMPARE(GroupDb::rows("select player_id, server_id from group_player where group_id = 1 order by player_id"),
                 (QStringList{"101|-1", "102|-1", "104|-1", "201|1"}));
    }

    void namesKeepQuotesBackslashesAndChinese_data()
    {
        QTest::addColumn<int>("groupId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("edit, quote and backslash") << 1 << QStringLiteral("O'Brien's \\ hall") << QStringLiteral("OB'\\");
        QTest::newRow("edit, Chinese") << 2 << QStringLiteral("广播 '东区'") << QStringLiteral("GB\\'");
        QTest::newRow("new, statement in a name") << 0 << QStringLiteral("x'); DROP TABLE groups; --")
                                                  << QStringLiteral("a\\'b");
    }

    void namesKeepQuotesBackslashesAndChinese()
    {
        QFETCH(int, groupId);
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        ModalScript modal;
        GroupEditOwnerData data = owner(groupId, "old", "O");
        GroupEditDialog dialog(1, nullptr, &data);
        child<QLineEdit>(&dialog, "infoNameLineEdit")->setText(name);
        child<QLineEdit>(&dialog, "infoCommentLineEdit")->setText(shortName);
        click(&dialog, "edit_submit_bt");
        QCOMPARE(modal.texts(), QStringList());
        const int id = dialog.savedGroup().id;
        QVERIFY(groupId == 0 ? id > 3 : id == groupId);
        QCOMPARE(GroupDb::rows("select name, pinyin from groups where group_id = " + std::to_string(id)),
                 QStringList{name + QLatin1Char('|') + shortName});
        QCOMPARE(GroupDb::rows("select count(*) from groups"), QStringList{groupId == 0 ? "4" : "3"});
    }

    void newGroupMembersGoUnderItsInsertId()
    {
        ModalScript modal;
        GroupEditOwnerData data = owner(0);
        GroupEditDialog dialog(1, nullptr, &data);
        auto* name = child<QLineEdit>(&dialog, "infoNameLineEdit");
        name->setText(QStringLiteral("广播 Room-2"));
        QCOMPARE(child<QLineEdit>(&dialog, "infoCommentLineEdit")->text(), QStringLiteral("GBRoom2"));
        pick(child(&dialog, "fPlayerRemainTb"), 0);
        click(&dialog, "fPlayerLeftBtn");
        pick(child(&dialog, "fLedRemainTb"), 1);
        click(&dialog, "fLedLeftBtn");
        pick(child(&dialog, "fCameraRemainTb"), 2);
        click(&dialog, "fCameraLeftBtn");
        click(&dialog, "edit_submit_bt");
        QCOMPARE(modal.texts(), QStringList());
        const std::string id = std::to_string(dialog.savedGroup().id);
        QCOMPARE(GroupDb::rows("select group_id from groups where name = '广播 Room-2'"),
                 QStringList{QString::fromStdString(id)});
        QCOMPARE(GroupDb::rows("select player_id, server_id from group_player where group_id = " + id),
                 QStringList{"101|-1"});
        QCOMPARE(GroupDb::rows("select led_id from group_led where group_id = " + id), QStringList{"22"});
        QCOMPARE(GroupDb::rows("select camera_id, order_id from group_camera where group_id = " + id),
                 QStringList{"13|1"});
    }

    void incompleteNameIsRefused()
    {
        ModalScript modal;
        GroupEditOwnerData data = owner(0);
        GroupEditDialog dialog(1, nullptr, &data);
        child<QLineEdit>(&dialog, "infoNameLineEdit")->setText(QStringLiteral("!!"));  // no initial
        QCOMPARE(child<QLineEdit>(&dialog, "infoCommentLineEdit")->text(), QString());
        click(&dialog, "edit_submit_bt");
        QCOMPARE(modal.texts(), QStringList{"请输入完整信息！"});
        QCOMPARE(modal.boxes[0].title, QStringLiteral("提交失败"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(GroupDb::rows("select count(*) from groups"), QStringList{"3"});
    }

    void failingMemberInsertKeepsTheOldMembers()
    {
        // The player table refuses player 999; the editor offers it on this machine.
        QCOMPARE(GroupDb::exec("INSERT INTO info_player (player_id, server_id, name, ip, status) "
                               "VALUES (999, -1, 'Broken', '10.9.9.9', 1)"),
                 0);
        QCOMPARE(GroupDb::exec("ALTER TABLE group_player ADD CONSTRAINT refuse_999 CHECK (player_id <> 999)"), 0);
        ModalScript modal;
        GroupEditOwnerData data = owner(1, "Teaching", "T");
        GroupEditDialog dialog(1, nullptr, &data);
        auto* remain = child(&dialog, "fPlayerRemainTb");
        pick(remain, column(remain, 0).indexOf(QStringLiteral("Broken")));
        click(&dialog, "fPlayerLeftBtn");
        pick(child(&dialog, "fLedRemainTb"), 0);  // Gym LED (22)
        click(&dialog, "fLedLeftBtn");
        click(&dialog, "edit_submit_bt");
        QCOMPARE(modal.texts(), QStringList{"播放终端提交失败！"});
        QCOMPARE(modal.boxes[0].title, QStringLiteral("提示"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(GroupDb::rows("select player_id from group_player where group_id = 1 order by player_id"),
                 (QStringList{"101", "102", "201"}));
        QCOMPARE(GroupDb::rows("select led_id from group_led where group_id = 1 order by led_id"),
                 (QStringList{"21", "22"}));
    }

    void lostConnectionFailsTheSubmit()
    {
        ModalScript modal;
        GroupEditOwnerData data = owner(1, "Teaching", "T");
        GroupEditDialog dialog(1, nullptr, &data);
        NxMySqlConnection* connection = NxMySqlConnection::instance();
        const NxMySqlConnectParams good = connection->params();
        NxMySqlConnectParams bad = good;
        bad.password += "-wrong";
        QCOMPARE(connection->connect(bad), -1);
        click(&dialog, "edit_submit_bt");
        QCOMPARE(connection->connect(good), 0);
        QCOMPARE(modal.texts(), QStringList{"提交失败！"});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestGroupEditor)
#include "tst_groupeditor.moc"
