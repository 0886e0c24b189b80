// The database group editor, the group list that opens it, the event-type dialog and their SQL
// operations on the private MariaDB instance of scripts/test.sh, reset to
// scripts/logdb/group_fixture.sql before every test. One program for all of them: they share
// the tables, so they must not run at the same time.
#include "model/services/NxGroupDatabase.h"
#include "ui/terminals/CommonInfoDialog.h"
#include "ui/terminals/GroupEditDialog.h"
#include "ui/terminals/NxGroupInfoForm.h"
#include "common/GroupDbSupport.h"
#include "common/ModalScript.h"
#include "common/TerminalPageSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

// Drives the group dialogs as a user would and then reads the tables, so a test covers the path
// from widget to SQL and back. The small helpers find widgets by object name, read table columns,
// move the current row and press buttons. init() reloads the fixture before each test and each
// data row, and cleanup() puts altered columns back, so a test may change rows or schema freely.
// The tests share one database connection, and one that breaks it has to restore it before its
// checks. Modal boxes and editors open inside a click, so ModalScript is set up before that click.
class TestGroupEditor : public QObject
{
    Q_OBJECT

    // The owner's lists: cameras 11-13, LED screens 21-22 with group 1 holding 21.
    static GroupEditOwnerData owner(int groupId, const std::string& name = "", const std::string& pinyin = "")
    {
        // The links are written as group id, member id, order. Group 1 holds screen 21 and group 2
        // holds screen 22, which leaves 22 free to be added to group 1.
        GroupEditOwnerData d;
        d.group = {groupId, name, pinyin};
        d.cameras = {{11, "Gate cam", "10.1.0.11"}, {12, "Hall cam", "10.1.0.12"}, {13, "Yard cam", "10.1.0.13"}};
        d.leds = {{21, "Lobby LED", "north"}, {22, "Gym LED", ""}};
        d.groupLeds = {{1, 21, 1}, {2, 22, 1}};
        return d;
    }
    // The type defaults to QTableWidget because the member lists are tables; other widgets name
    // their class. Both the object name and the class must match the widget, since findChild
    // returns null otherwise and the callers use the result at once.
    template <typename T = QTableWidget>
    static T* child(QWidget* w, const char* name)
    {
        return w->findChild<T*>(name);
    }
    // Reads one column from top to bottom. A cell without an item gives an empty string instead of
    // being skipped, so list positions stay equal to row numbers, which
    // failingMemberInsertKeepsTheOldMembers relies on when it turns a name into a row.
    static QStringList column(const QTableWidget* t, int col)
    {
        QStringList out;
        for (int row = 0; row < t->rowCount(); ++row)
            out << (t->item(row, col) ? t->item(row, col)->text() : QString());
        return out;
    }
    // QPushButton::click() runs the connected slots before it returns and does nothing on a
    // disabled button. A test that expects an effect therefore also shows that the button was
    // enabled.
    static void click(QWidget* dialog, const char* button) { child<QPushButton>(dialog, button)->click(); }
    // Sets the current row without any mouse event, which is enough for the dialog's move buttons
    // as they act on the current row.
    static void pick(QTableWidget* t, int row) { t->setCurrentCell(row, 0); }
    // A real mouse click (or double click) on a row of the group list.
    static void mouseOnRow(QTableWidget* t, int row, bool twice = false)
    {
        // The events go to the viewport because that is the widget in which an item view receives
        // mouse input, and visualItemRect() is given in its coordinates.
        const QPoint at = t->visualItemRect(t->item(row, 0)).center();
        if (twice)
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
    }
    // The names in group id order, 1 to 3. Tests change single entries of this list to describe
    // what a refresh should show.
    static QStringList fixtureNames() { return {"Teaching", QStringLiteral("广播"), "Empty"}; }

private slots:
    // QFAIL here makes Qt Test skip the remaining tests, so a missing database is reported once
    // with its reason.
    void initTestCase()
    {
        TerminalPage::useConsoleLook();
        QString why;
        if (!GroupDb::connect(why))
            QFAIL(qPrintable(why));
    }

    // Qt Test runs this before each data row too, so rows of one table cannot see each other's
    // changes.
    void init() { QVERIFY2(GroupDb::reset(), "group fixture could not be loaded"); }

    // Runs after a failed test as well, which is why the schema is restored here and not at the
    // end of the tests that alter it. IF EXISTS lets the drop pass after tests that never added
    // the constraint.
    void cleanup()
    {
        // Values outside the int range are replaced before the column is narrowed, because a
        // strict server refuses a MODIFY that would not fit them. NULL orders are not matched by
        // NOT BETWEEN and stay as they are.
        GroupDb::exec("ALTER TABLE group_player DROP CONSTRAINT IF EXISTS refuse_999");
        // The column types of the schema, after a test widened them.
        GroupDb::exec("UPDATE group_player SET order_id = NULL WHERE order_id NOT BETWEEN -2147483648 AND 2147483647");
        GroupDb::exec("ALTER TABLE group_player MODIFY order_id INT NULL");
        // The port column is NOT NULL, so an out-of-range value becomes 0 here where order_id
        // could take NULL.
        GroupDb::exec("UPDATE set_server SET port = 0 WHERE port NOT BETWEEN -2147483648 AND 2147483647");
        GroupDb::exec("ALTER TABLE set_server MODIFY port INT NOT NULL DEFAULT 0");
    }

    // Checks the return values as well as the data: 0 for a successful load, -1 when a server has
    // no row. The vectors are reused on purpose, since a loader must replace their content and not
    // append. For example, links goes from 4 player links to 2 LED links, not to 6.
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

        // Server id -1 stands for this machine. Its four players are the ones the editor offers
        // under 本机.
        std::vector<NxDbPlayer> players;
        QCOMPARE(NxGroupDb::loadServerPlayers(players, -1), 0);
        QCOMPARE(int(players.size()), 4);
        QCOMPARE(NxGroupDb::loadServerPlayers(players, 7), -1);
        // The 1 acts as a group id, whatever the name suggests. Server 1 has only East A and East
        // B, while group 1 has the three players 101, 102 and 201, the last of them on server 1.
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

        // Camera 99 comes first because it has order number 1 in group 1, although its id is the
        // highest. The entries follow the order number, not the id.
        std::vector<NxDbCameraEntry> cameras;
        QCOMPARE(NxGroupDb::loadGroupCameras(cameras, 1), 0);
        QCOMPARE(int(cameras.size()), 3);
        QCOMPARE(cameras[0].cameraId, 99);

        std::vector<int> ids;
        QCOMPARE(NxGroupDb::loadGroupAlertChannels(ids, 1), 0);
        QCOMPARE(ids, (std::vector<int>{31, 33}));
        // Argument 0 loads the channels of every alert device, and another value limits them to
        // that device: 3 channels in total, 2 of them on device 1.
        std::vector<NxDbAlertChannel> channels;
        QCOMPARE(NxGroupDb::loadAlertChannels(channels, 0), 0);
        QCOMPARE(int(channels.size()), 3);
        QCOMPARE(channels[2].alertName, std::string("Panel B"));
        QCOMPARE(NxGroupDb::loadAlertChannels(channels, 1), 0);
        QCOMPARE(int(channels.size()), 2);
        QCOMPARE(channels[1].name, std::string("Lift"));
        QCOMPARE(channels[1].alertId, 1);
    }

    // An installation whose columns are wider than int: a cell beyond the int range reads as the
    // nearer end of it, never as a wrapped number.
    void cellsBeyondTheIntRange_data()
    {
        // Each row shows another way a plain conversion would go wrong. Cut to 32 bits, 2^31 would
        // read as -2147483648, 2^32 + 1 as 1 and -2^32 as 0, so the expected values tell clamping
        // from wrapping.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("read");
        QTest::newRow("2^31") << "2147483648" << 2147483647;
        QTest::newRow("2^32 + 1") << "4294967297" << 2147483647;
        QTest::newRow("beyond 64 bits") << "99999999999999999999999" << 2147483647;
        // The lowest int is written as a subtraction because 2147483648 does not fit an int, which
        // would give the plain literal a wider type.
        QTest::newRow("-2^31 - 1") << "-2147483649" << int(-2147483647 - 1);
        QTest::newRow("-2^32") << "-4294967296" << int(-2147483647 - 1);
        QTest::newRow("inside") << "-7" << -7;
    }

    void cellsBeyondTheIntRange()
    {
        QFETCH(QString, cell);
        QFETCH(int, read);
        // DECIMAL(30,0) is used since BIGINT could not store the row that lies beyond 64 bits. Two
        // tables are widened so that both the link loader and the server loader are tested.
        QCOMPARE(GroupDb::exec("ALTER TABLE group_player MODIFY order_id DECIMAL(30,0) NULL"), 0);
        QCOMPARE(GroupDb::exec("ALTER TABLE set_server MODIFY port DECIMAL(30,0) NOT NULL DEFAULT 0"), 0);
        QCOMPARE(GroupDb::exec("UPDATE group_player SET order_id = " + cell.toStdString() + " WHERE group_id = 2"), 0);
        QCOMPARE(GroupDb::exec("UPDATE set_server SET port = " + cell.toStdString() + " WHERE id = 1"), 0);
        std::vector<NxDbGroupLink> links;
        QCOMPARE(NxGroupDb::loadGroupPlayers(links), 0);
        QCOMPARE(int(links.size()), 4);
        // Confirms that the fourth link is the row of group 2 that was just updated, before its
        // order is compared.
        QCOMPARE(links[3].groupId, 2);
        QCOMPARE(links[3].order, read);
        std::vector<NxDbServer> servers;
        QCOMPARE(NxGroupDb::loadServers(servers, 10), 0);
        QCOMPARE(servers[0].id, 1);
        QCOMPARE(servers[0].port, read);
    }

    // A group is spread over six tables, and a row left in one of them would refer to a group that
    // is gone. The last check makes sure that the delete is limited to the given id.
    void deleteGroupTakesEveryLinkedRow()
    {
        QCOMPARE(NxGroupDb::deleteGroup(1), 0);
        for (const char* table : {"groups", "group_player", "group_led", "group_camera", "group_alertchannel", "ws_group"})
            QVERIFY2(GroupDb::rows(std::string("select * from ") + table + " where group_id = 1").isEmpty(), table);
        QCOMPARE(GroupDb::rows("select group_id from group_player where group_id = 2"), QStringList{"2"});
    }

    void typeEventsAreEscapedAndCounted()
    {
        // The code ends in a backslash, which would swallow the closing quote of its SQL string if
        // it were not escaped. The value must come back exactly as given. GroupDb::rows() joins
        // the columns of a row with '|', so one string holds code and name.
        QCOMPARE(NxGroupDb::insertTypeEvent({7, "E'7\\", "门禁 'door'"}), 0);
        QCOMPARE(GroupDb::rows("select event_code, event_name from type_event where eventtype_id = 7"),
                 QStringList{QStringLiteral("E'7\\|门禁 'door'")});
        QCOMPARE(NxGroupDb::insertTypeEvent({7, "dup", "dup"}), -1);  // the key exists
        // The same characters go through the update, which builds a different statement and needs
        // its own escaping.
        QCOMPARE(NxGroupDb::updateTypeEvent({1, "F'1", "Fire \\ smoke"}), 0);
        QCOMPARE(GroupDb::rows("select event_code, event_name from type_event where eventtype_id = 1"),
                 QStringList{QStringLiteral("F'1|Fire \\ smoke")});
    }

    void existingGroupOpensWithItsMembers()
    {
        GroupEditOwnerData data = owner(1, "Teaching", "T");
        // The first argument is not the group id. It decides whether the server choice is shown, 1
        // for yes and 0 for no, as the second dialog of this test checks. The group comes from the
        // owner data.
        GroupEditDialog dialog(1, nullptr, &data);
        QCOMPARE(dialog.size(), QSize(837, 573));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("预案类型编辑"));
        QCOMPARE(child<QLineEdit>(&dialog, "infoNameLineEdit")->text(), QStringLiteral("Teaching"));
        // The rule that makes a short name from a name keeps Latin letters, as the group "First"
        // shows further down, so "Teaching" would give "Teaching". Finding "T" proves that opening
        // the dialog does not derive it again.
        QCOMPARE(child<QLineEdit>(&dialog, "infoCommentLineEdit")->text(), QStringLiteral("T"));  // kept as stored
        QCOMPARE(child<QTabWidget>(&dialog, "fDeviceTable")->count(), 4);
        auto* combo = child<QComboBox>(&dialog, "serverComboBox");
        // This machine plus the two servers that loadServers() returns for 10.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QStringLiteral("本机"));

        auto* selected = child(&dialog, "fPlayerSelectedTb");
        QCOMPARE(column(selected, 0), (QStringList{"Hall 1", "Gate 1", "East A"}));
        // A selected player shows its own server, so East A is listed although the combo box
        // stands on this machine. The remaining list has only players of the server chosen in the
        // combo box.
        QCOMPARE(column(selected, 2), (QStringList{"本机", "本机", "Server East"}));
        QCOMPARE(column(child(&dialog, "fPlayerRemainTb"), 0), (QStringList{"大厅", "Yard"}));
        // Camera 99 is in no list: it has no row but stays among the entries.
        QCOMPARE(column(child(&dialog, "fCameraSelectedTb"), 0), (QStringList{"Gate cam", "Hall cam"}));
        QCOMPARE(column(child(&dialog, "fCameraRemainTb"), 0), QStringList{"Yard cam"});
        // LED links come from the owner data, while the alert channels below come from the
        // database. Tests that add a link have to put it in the matching place.
        QCOMPARE(column(child(&dialog, "fLedSelectedTb"), 0), QStringList{"Lobby LED"});
        // The header text ends in a space, and the comparison includes it.
        QCOMPARE(child(&dialog, "fLedSelectedTb")->horizontalHeaderItem(0)->text(), QStringLiteral("名称 "));
        QCOMPARE(column(child(&dialog, "fChSelectedTb"), 0), (QStringList{"Stairs", "Roof"}));
        QCOMPARE(column(child(&dialog, "fChSelectedTb"), 2), (QStringList{"1", "3"}));
        QCOMPARE(column(child(&dialog, "fChRemainTb"), 0), QStringList{"Lift"});
        QVERIFY(TerminalPage::saveGrab(&dialog, QStringLiteral("GroupEditDialog")));

        GroupEditOwnerData hidden = owner(0);
        GroupEditDialog noChoice(0, nullptr, &hidden);
        // The dialog is never shown, so isVisible() would be false for any child. isVisibleTo()
        // tells whether the widget would appear if the dialog were shown.
        QVERIFY(!child<QWidget>(&noChoice, "serverWidget")->isVisibleTo(&noChoice));
        QVERIFY(child(&noChoice, "fPlayerSelectedTb")->rowCount() == 0);
    }

    // The remaining list belongs to the server in the combo box. A player of another server that
    // is taken out must not show up there, yet must be found again once its own server is chosen.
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
        // Index 1 is Server East. East A is back in its list because it was taken out of the group
        // above; otherwise only East B would be offered.
        child<QComboBox>(&dialog, "serverComboBox")->setCurrentIndex(1);
        QCOMPARE(column(remain, 0), (QStringList{"East A", "East B"}));
        pick(remain, 1);
        click(&dialog, "fPlayerLeftBtn");  // added players go on top
        QCOMPARE(column(selected, 0), (QStringList{"East B", "Hall 1", "Gate 1"}));
        QCOMPARE(column(remain, 0), QStringList{"East A"});
        // Clears the current cell, so currentRow() is -1 and the button has no player to move.
        remain->setCurrentCell(-1, -1);
        click(&dialog, "fPlayerLeftBtn");  // no current row: nothing moves
        QCOMPARE(selected->rowCount(), 3);
    }

    // Makes one or more moves on each tab and submits once, so the tabs must keep their changes
    // side by side until the submit writes them.
    void submitStoresMovesOfEveryTab()
    {
        ModalScript modal;
        GroupEditOwnerData data = owner(1, "Teaching", "T");
        GroupEditDialog dialog(1, nullptr, &data);
        // The table row and the entry index differ here: camera 99 is the first entry but has no
        // row, so row 0 is entry 2. Removing by row number would take out 99 instead of 11.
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
        // An empty list means that no message box came up, so no part of the submit reported a
        // failure.
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Camera 11 left by its id; 99 and 12 keep their order numbers, 13 comes after them.
        QCOMPARE(GroupDb::rows("select camera_id, order_id from group_camera where group_id = 1 order by order_id"),
                 (QStringList{"99|1", "12|3", "13|3"}));
        QCOMPARE(GroupDb::rows("select led_id from group_led where group_id = 1 order by led_id"),
                 (QStringList{"21", "22"}));
        QCOMPARE(GroupDb::rows("select alertchannel_id from group_alertchannel where group_id = 1"), QStringList{"33"});
        // The player's server id is stored with the link: -1 for players of this machine, 1 for
        // East A, which was not touched and must stay.
        QCOMPARE(GroupDb::rows("select player_id, server_id from group_player where group_id = 1 order by player_id"),
                 (QStringList{"101|-1", "102|-1", "104|-1", "201|1"}));
    }

    void unlistedLedAndChannelLinksSurviveASubmit()
    {
        // LED 23 is in no owner list and channel 34 in no channel row: neither gets a row, and
        // a submit that moves nothing keeps both links.
        QCOMPARE(GroupDb::exec("INSERT INTO group_led (group_id, led_id, order_id) VALUES (1, 23, 2)"), 0);
        QCOMPARE(GroupDb::exec("INSERT INTO group_alertchannel (group_id, alertchannel_id) VALUES (1, 34)"), 0);
        ModalScript modal;
        GroupEditOwnerData data = owner(1, "Teaching", "T");
        data.groupLeds.push_back({1, 23, 2});
        GroupEditDialog dialog(1, nullptr, &data);
        QCOMPARE(column(child(&dialog, "fLedSelectedTb"), 0), QStringList{"Lobby LED"});
        QCOMPARE(column(child(&dialog, "fChSelectedTb"), 0), (QStringList{"Stairs", "Roof"}));
        pick(child(&dialog, "fLedSelectedTb"), 0);  // Lobby LED (21) leaves; 23 stays
        click(&dialog, "fLedRightBtn");
        click(&dialog, "edit_submit_bt");
        QCOMPARE(modal.texts(), QStringList());
        // Only 21 was moved out. The link to 23 survives although the user had no row to see it
        // by, so the submit works from the entries and not from the table rows.
        QCOMPARE(GroupDb::rows("select led_id from group_led where group_id = 1 order by led_id"), QStringList{"23"});
        QCOMPARE(GroupDb::rows("select alertchannel_id from group_alertchannel where group_id = 1 order by 1"),
                 (QStringList{"31", "33", "34"}));
    }

    void namesKeepQuotesBackslashesAndChinese_data()
    {
        // Group id 0 means a new group, so the last row goes through the insert and the others
        // through the update.
        QTest::addColumn<int>("groupId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("edit, quote and backslash") << 1 << QStringLiteral("O'Brien's \\ hall") << QStringLiteral("OB'\\");
        QTest::newRow("edit, Chinese") << 2 << QStringLiteral("广播 '东区'") << QStringLiteral("GB\\'");
        // The text would close the value list and start a statement of its own if it were put into
        // the SQL unescaped. It has to be stored as an ordinary name.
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
        // Typing a name can fill in the short name, so the short name is set second and is the
        // value that gets submitted.
        child<QLineEdit>(&dialog, "infoNameLineEdit")->setText(name);
        child<QLineEdit>(&dialog, "infoCommentLineEdit")->setText(shortName);
        click(&dialog, "edit_submit_bt");
        QCOMPARE(modal.texts(), QStringList());
        // The fixture uses ids 1 to 3, so a new group must get a higher one, while an edited group
        // keeps its id. savedGroup() is filled by the submit.
        const int id = dialog.savedGroup().id;
        QVERIFY(groupId == 0 ? id > 3 : id == groupId);
        QCOMPARE(GroupDb::rows("select name, pinyin from groups where group_id = " + std::to_string(id)),
                 QStringList{name + QLatin1Char('|') + shortName});
        // The count shows that an edit updated its row in place, 3 groups as before, and that a
        // new group added exactly one, which makes 4.
        QCOMPARE(GroupDb::rows("select count(*) from groups"), QStringList{groupId == 0 ? "4" : "3"});
    }

    // The members cannot be stored until the group row exists, because their rows need the id that
    // the insert creates. The test looks the group up by name and expects each link table to use
    // the same id.
    void newGroupMembersGoUnderItsInsertId()
    {
        ModalScript modal;
        GroupEditOwnerData data = owner(0);
        GroupEditDialog dialog(1, nullptr, &data);
        auto* name = child<QLineEdit>(&dialog, "infoNameLineEdit");
        name->setText(QStringLiteral("广播 Room-2"));
        // The Chinese characters give their pinyin initials, G and B, Latin letters and digits are
        // kept, and the space and the hyphen are dropped: GB + Room + 2.
        QCOMPARE(child<QLineEdit>(&dialog, "infoCommentLineEdit")->text(), QStringLiteral("GBRoom2"));
        pick(child(&dialog, "fPlayerRemainTb"), 0);
        click(&dialog, "fPlayerLeftBtn");
        // Nothing is selected in a new group, so the remaining list holds both screens and row 1
        // is 22. In the same way row 2 of the cameras is 13, which gets order 1 as the first
        // entry.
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

    // The name alone is filled in. The submit must be refused because the short name made from it
    // is empty, and no group row may be written.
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
        // Rejected is also the result of a dialog that has not been closed, so this check says
        // that the submit did not accept it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(GroupDb::rows("select count(*) from groups"), QStringList{"3"});
    }

    // The members of each kind are stored separately. A failure with the players is reported and
    // leaves the old player rows, but the LED change is still stored and the dialog still closes
    // as accepted.
    void failingMemberInsertKeepsTheOldMembers()
    {
        // The player table refuses player 999; the editor offers it on this machine.
        QCOMPARE(GroupDb::exec("INSERT INTO info_player (player_id, server_id, name, ip, status) "
                               "VALUES (999, -1, 'Broken', '10.9.9.9', 1)"),
                 0);
        // The constraint makes the insert of one player fail while the others would pass, so the
        // failure comes in the middle of the work. cleanup() drops it again.
        QCOMPARE(GroupDb::exec("ALTER TABLE group_player ADD CONSTRAINT refuse_999 CHECK (player_id <> 999)"), 0);
        ModalScript modal;
        GroupEditOwnerData data = owner(1, "Teaching", "T");
        GroupEditDialog dialog(1, nullptr, &data);
        auto* remain = child(&dialog, "fPlayerRemainTb");
        // The row is looked up by name, so the test does not depend on where the added player is
        // listed.
        pick(remain, column(remain, 0).indexOf(QStringLiteral("Broken")));
        click(&dialog, "fPlayerLeftBtn");
        pick(child(&dialog, "fLedRemainTb"), 0);  // Gym LED (22)
        click(&dialog, "fLedLeftBtn");
        click(&dialog, "edit_submit_bt");
        QCOMPARE(modal.texts(), QStringList{"播放终端提交失败！"});
        QCOMPARE(modal.boxes[0].title, QStringLiteral("提示"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // All three old links are there. Replacing the members must not leave the group without
        // them when a new row is refused.
        QCOMPARE(GroupDb::rows("select player_id from group_player where group_id = 1 order by player_id"),
                 (QStringList{"101", "102", "201"}));
        QCOMPARE(GroupDb::rows("select led_id from group_led where group_id = 1 order by led_id"),
                 (QStringList{"21", "22"}));
    }

    void lostConnectionFailsTheSubmit()
    {
        ModalScript modal;
        GroupEditOwnerData data = owner(1, "Teaching", "T");
        // Built while the connection still works, because the dialog loads its servers, players
        // and channels from the database. Only the submit meets the lost connection.
        GroupEditDialog dialog(1, nullptr, &data);
        NxMySqlConnection* connection = NxMySqlConnection::instance();
        const NxMySqlConnectParams good = connection->params();
        NxMySqlConnectParams bad = good;
        bad.password += "-wrong";
        QCOMPARE(connection->connect(bad), -1);
        click(&dialog, "edit_submit_bt");
        // The connection is restored before the results are checked. QCOMPARE leaves the function
        // when it fails, and the following tests, init() and cleanup() use this same instance.
        QCOMPARE(connection->connect(good), 0);
        QCOMPARE(modal.texts(), QStringList{"提交失败！"});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // ---- the group list

    void listShowsTheGroupsAndTheDevicesOfTheGroupTables()
    {
        // Unlike the editor tests, nothing is passed in: the form reads the groups and builds the
        // owner data for its editors from the database.
        NxGroupInfoForm form;
        auto* table = child(&form, "infoTableWidget");
        QCOMPARE(column(table, 0), fixtureNames());
        QCOMPARE(column(table, 1), (QStringList{"T", "GB", ""}));  // NULL short name
        QCOMPARE(TerminalPage::columnIds(table), (QList<int>{1, 2, 3}));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Short Name"));
        // The buttons start disabled, and a click on a row enables them, as the end of this test
        // checks.
        QVERIFY(!child<QPushButton>(&form, "info_edit_btn")->isEnabled());
        QVERIFY(!child<QPushButton>(&form, "info_delete_btn")->isEnabled());
        QVERIFY(TerminalPage::saveGrab(&form, QStringLiteral("NxGroupInfoForm")));

        // Cameras and LED screens are the distinct ids of group_camera and group_led.
        const GroupEditOwnerData& d = form.ownerData();
        QList<int> cameras, leds;
        for (const NxDbCamera& c : d.cameras)
            cameras << c.cameraId;
        for (const NxDbLed& l : d.leds)
            leds << l.ledId;
        // Camera 13 is missing because no group holds it. Camera 99 is present because group 1
        // does, with a name made from its id.
        QCOMPARE(cameras, (QList<int>{11, 12, 99}));
        QCOMPARE(leds, (QList<int>{21, 22}));
        QCOMPARE(QString::fromStdString(d.cameras[2].name), QStringLiteral("Camera 99"));
        QCOMPARE(int(d.groupLeds.size()), 2);
        QCOMPARE(int(form.groupPlayers().size()), 4);

        // The form is shown first so that the table is laid out and the row has a place for the
        // mouse click.
        form.show();
        mouseOnRow(table, 1);
        QVERIFY(child<QPushButton>(&form, "info_edit_btn")->isEnabled());
        QVERIFY(child<QPushButton>(&form, "info_delete_btn")->isEnabled());
    }

    void listOpensTheEditorAndRefreshesOnlyWhenItSaves_data()
    {
        // "how" is the way the editor is opened, and "end" is the object name of the button that
        // closes it.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("end");
        QTest::newRow("edit, saved") << "edit" << "edit_submit_bt";
        QTest::newRow("edit, cancelled") << "edit" << "edit_cancel_bt";
        QTest::newRow("double click, saved") << "double" << "edit_submit_bt";
        QTest::newRow("double click, closed") << "double" << "dialogCloseBtn";
        QTest::newRow("new, saved") << "new" << "edit_submit_bt";
        QTest::newRow("new, cancelled") << "new" << "edit_cancel_bt";
    }

    void listOpensTheEditorAndRefreshesOnlyWhenItSaves()
    {
        QFETCH(QString, how);
        QFETCH(QString, end);
        const bool isNew = how == "new";
        const bool saved = end == "edit_submit_bt";
        ModalScript modal;
        QStringList shown;
        // The handler runs while the editor is open, inside the click that opened it, so it has to
        // be registered before. It adds three strings for each editor, so the comparison of shown
        // below also fails if an editor opens twice or not at all.
        modal.onDialog<GroupEditDialog>([&](GroupEditDialog* d) {
            shown << child<QLineEdit>(d, "infoNameLineEdit")->text()
                  << column(child(d, "fLedSelectedTb"), 0).join(',')
                  << column(child(d, "fCameraRemainTb"), 0).join(',');
            // Changed behind the list's back: only a refresh shows it.
            GroupDb::exec("UPDATE `groups` SET name = 'Outside' WHERE group_id = 3");
            child<QLineEdit>(d, "infoNameLineEdit")->setText(isNew ? "Fresh" : "Renamed");
            click(d, end.toLatin1());
        });
        NxGroupInfoForm form;
        form.show();
        auto* table = child(&form, "infoTableWidget");
        // The row is also selected in the "new" case, which shows that a new group does not take
        // over the name or members of the current one.
        mouseOnRow(table, 1);  // 广播, group 2
        if (how == "edit")
            click(&form, "info_edit_btn");
        else if (how == "new")
            click(&form, "info_new_btn");
        else
            mouseOnRow(table, 1, true);
        QCOMPARE(modal.unhandled, QStringList());
        QCOMPARE(modal.texts(), QStringList());
        if (isNew)
            QCOMPARE(shown, (QStringList{"", "", "Camera 11,Camera 12,Camera 99"}));
        else  // group 2's LED comes from the list's links; it has no cameras
            QCOMPARE(shown, (QStringList{QStringLiteral("广播"), "LED screen 22", "Camera 11,Camera 12,Camera 99"}));
        // After a saved edit the list reads Teaching, Renamed, Outside; after a saved new group
        // Teaching, 广播, Outside, Fresh. After a cancel or close it keeps the old names, although
        // the table already holds "Outside".
        QStringList expected = fixtureNames();
        if (saved) {
            expected[2] = "Outside";
            if (isNew)
                expected << "Fresh";
            else
                expected[1] = "Renamed";
        }
        QCOMPARE(column(table, 0), expected);
    }

    void emptyListDisablesTheButtonsAndStillMakesAGroup_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("edit") << "info_edit_btn";
        QTest::newRow("delete") << "info_delete_btn";
    }

    void emptyListDisablesTheButtonsAndStillMakesAGroup()
    {
        QFETCH(QString, button);
        // Leaves group 1 alone, so a single delete through the form empties the list.
        QCOMPARE(GroupDb::exec("DELETE FROM `groups` WHERE group_id > 1"), 0);
        ModalScript modal;
        NxGroupInfoForm form(0);  // editors without the server choice
        form.show();
        auto* table = child(&form, "infoTableWidget");
        mouseOnRow(table, 0);
        click(&form, "info_delete_btn");  // the last group goes; the buttons stay as they were
        QCOMPARE(table->rowCount(), 0);
        // The button is still enabled with no group left. The next click must therefore cope with
        // having no current row: it opens nothing and disables both buttons.
        QVERIFY(child<QPushButton>(&form, "info_edit_btn")->isEnabled());
        click(&form, button.toLatin1());
        QCOMPARE(modal.unhandled, QStringList());  // no editor opened
        QCOMPARE(modal.texts(), QStringList());
        QVERIFY(!child<QPushButton>(&form, "info_edit_btn")->isEnabled());
        QVERIFY(!child<QPushButton>(&form, "info_delete_btn")->isEnabled());

        // Starts as true so that the check below passes only if the handler really ran and found
        // the choice hidden.
        bool serverChoiceShown = true;
        modal.onDialog<GroupEditDialog>([&](GroupEditDialog* d) {
            serverChoiceShown = child<QWidget>(d, "serverWidget")->isVisibleTo(d);
            child<QLineEdit>(d, "infoNameLineEdit")->setText("First");
            click(d, "edit_submit_bt");
        });
        click(&form, "info_new_btn");
        QVERIFY(!serverChoiceShown);
        QCOMPARE(column(table, 0), QStringList{"First"});
        // The short name was not entered. It was made from the name, and Latin letters are taken
        // over unchanged.
        QCOMPARE(column(table, 1), QStringList{"First"});
    }

    void deleteTakesTheCurrentGroupWithoutAsking()
    {
        ModalScript modal;
        NxGroupInfoForm form;
        form.show();
        auto* table = child(&form, "infoTableWidget");
        mouseOnRow(table, 0);  // Teaching, group 1
        click(&form, "info_delete_btn");
        // No box of any kind came up, so the delete takes effect on the first click.
        QCOMPARE(modal.count(), 0);
        QCOMPARE(column(table, 0), (QStringList{QStringLiteral("广播"), "Empty"}));
        QCOMPARE(GroupDb::rows("select count(*) from group_player where group_id = 1"), QStringList{"0"});
        QCOMPARE(int(form.ownerData().groupLeds.size()), 1);  // the links were reloaded too

        // Without a current row nothing is deleted, but the list is read again.
        table->setCurrentCell(-1, -1);
        QCOMPARE(GroupDb::exec("UPDATE `groups` SET name = 'Outside' WHERE group_id = 3"), 0);
        click(&form, "info_delete_btn");
        QCOMPARE(column(table, 0), (QStringList{QStringLiteral("广播"), "Outside"}));
        QCOMPARE(modal.count(), 0);
    }

    void failedDeleteShowsItsBoxAndKeepsTheList()
    {
        // Without ws_group the delete statement fails; init() creates the table again.
        QCOMPARE(GroupDb::exec("DROP TABLE ws_group"), 0);
        ModalScript modal;
        NxGroupInfoForm form;
        form.show();
        auto* table = child(&form, "infoTableWidget");
        // Changed after the form has loaded, so the old name in the list later proves that a
        // failed delete does not refresh it.
        QCOMPARE(GroupDb::exec("UPDATE `groups` SET name = 'Outside' WHERE group_id = 3"), 0);
        mouseOnRow(table, 0);
        click(&form, "info_delete_btn");
        QCOMPARE(modal.texts(), QStringList{"删除分组失败！"});
        QCOMPARE(modal.boxes[0].title, QStringLiteral("提交失败"));
        QCOMPARE(modal.boxes[0].type, 1);
        QCOMPARE(column(table, 0), fixtureNames());  // not refreshed
        // The group itself must outlive the failed delete, not only its row in the list.
        QCOMPARE(GroupDb::rows("select name from `groups` where group_id = 1"), QStringList{"Teaching"});
    }

    // ---- the event-type dialog

    void eventTypeNeedsEveryField_data()
    {
        // "existing" chooses between an empty event type and the stored one with id 1. The rows
        // leave out one field each.
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("new, no id") << 0 << "" << "Smoke" << "S01";
        QTest::newRow("new, no name") << 0 << "5" << "" << "S01";
        QTest::newRow("new, no code") << 0 << "5" << "Smoke" << "";
        QTest::newRow("existing, name cleared") << 1 << "1" << "" << "E01";
    }

    void eventTypeNeedsEveryField()
    {
        QFETCH(int, existing);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, code);
        ModalScript modal;
        // The fields are id, code, name. An empty value opens the dialog for a new entry, and a
        // filled one opens it for editing.
        CommonInfoDialog dialog(existing ? NxDbTypeEvent{1, "E01", "Fire"} : NxDbTypeEvent{});
        // For an existing entry the id is the key of the row and its field is read-only, so the
        // test leaves it alone.
        if (!existing)
            child<QLineEdit>(&dialog, "infoIdLineEdit")->setText(id);
        child<QLineEdit>(&dialog, "infoNameLineEdit")->setText(name);
        child<QLineEdit>(&dialog, "infoCodeLineEdit")->setText(code);
        click(&dialog, "edit_submit_bt");
        QCOMPARE(modal.texts(), QStringList{"请输入完整信息！"});
        QCOMPARE(modal.boxes[0].title, QStringLiteral("提交失败"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The table still holds just its fixture row, so the refused submit neither inserted nor
        // updated anything.
        QCOMPARE(GroupDb::rows("select eventtype_id, event_code, event_name from type_event"),
                 QStringList{"1|E01|Fire"});
    }

    void eventTypeIsInsertedOrUpdated()
    {
        ModalScript modal;
        CommonInfoDialog fresh({});
        auto* id = child<QLineEdit>(&fresh, "infoIdLineEdit");
        // Real key strokes are sent because setText() does not apply a validator. The x is
        // dropped, and 1 and 2 remain as "12".
        QTest::keyClicks(id, "1x2");  // digits only
        QCOMPARE(id->text(), QStringLiteral("12"));
        child<QLineEdit>(&fresh, "infoNameLineEdit")->setText(QStringLiteral("门禁 'east'"));
        child<QLineEdit>(&fresh, "infoCodeLineEdit")->setText("D'1\\");
        QVERIFY(TerminalPage::saveGrab(&fresh, QStringLiteral("CommonInfoDialog")));
        click(&fresh, "edit_submit_bt");
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(fresh.result(), int(QDialog::Accepted));
        QCOMPARE(GroupDb::rows("select event_code, event_name from type_event where eventtype_id = 12"),
                 QStringList{QStringLiteral("D'1\\|门禁 'east'")});

        // A new entry never overwrites an existing one. The key is refused by the database, the
        // box appears and the dialog stays unaccepted.
        CommonInfoDialog taken({});  // id 1 exists: the insert is refused
        child<QLineEdit>(&taken, "infoIdLineEdit")->setText("1");
        child<QLineEdit>(&taken, "infoNameLineEdit")->setText("Again");
        child<QLineEdit>(&taken, "infoCodeLineEdit")->setText("A");
        click(&taken, "edit_submit_bt");
        QCOMPARE(modal.texts(), QStringList{"提交失败！"});
        QCOMPARE(modal.boxes[0].title, QStringLiteral("提示"));
        QCOMPARE(taken.result(), int(QDialog::Rejected));

        CommonInfoDialog edit({1, "E01", "Fire"});
        QCOMPARE(child<QLineEdit>(&edit, "infoIdLineEdit")->text(), QStringLiteral("1"));
        QVERIFY(child<QLineEdit>(&edit, "infoIdLineEdit")->isReadOnly());
        QCOMPARE(child<QLineEdit>(&edit, "infoNameLineEdit")->text(), QStringLiteral("Fire"));
        child<QLineEdit>(&edit, "infoNameLineEdit")->setText("Fire alarm");
        child<QLineEdit>(&edit, "infoCodeLineEdit")->setText("E02");
        click(&edit, "edit_submit_bt");
        // The one box counted is that of the refused insert above. The script keeps counting
        // across dialogs, so the update added none.
        QCOMPARE(modal.count(), 1);
        QCOMPARE(edit.result(), int(QDialog::Accepted));
        // Id 1 has its new code and name and there is still one row for it, next to 12 from the
        // first dialog, so the submit updated and did not insert.
        QCOMPARE(GroupDb::rows("select eventtype_id, event_code, event_name from type_event order by 1"),
                 (QStringList{"1|E02|Fire alarm", QStringLiteral("12|D'1\\|门禁 'east'")}));
    }

    // The list's and the dialog's English texts reach their Chinese through their contexts.
    void listAndDialogTranslations()
    {
        QTranslator zh;
        QVERIFY(zh.load(QString(qgetenv("NX_BINARY_DIR")) + "/translate/zh.qm"));
        // Installed before the widgets are built, because they take their texts during
        // construction. It is removed again before the checks, so that a failing check cannot
        // leave Chinese texts for other tests that compare English ones.
        QCoreApplication::installTranslator(&zh);
        NxGroupInfoForm form;
        CommonInfoDialog dialog({});
        QCoreApplication::removeTranslator(&zh);
        QCOMPARE(child(&form, "infoTableWidget")->horizontalHeaderItem(1)->text(), QStringLiteral("简称"));
        QCOMPARE(child<QPushButton>(&form, "info_new_btn")->text(), QStringLiteral("新建"));
        QCOMPARE(child<QLabel>(&form, "tableNameLable")->text(), QStringLiteral("设备分组"));
        // The names made up for the owner data are translated as well, not only the texts on the
        // form.
        QCOMPARE(QString::fromStdString(form.ownerData().leds[0].name), QStringLiteral("LED屏 21"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("事件类型"));
        QCOMPARE(child<QLabel>(&dialog, "info_code_tl")->text(), QStringLiteral("代码："));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestGroupEditor)
#include "tst_groupeditor.moc"
