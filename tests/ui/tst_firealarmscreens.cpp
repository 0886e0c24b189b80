/*
 * Drives the fire-alarm page, its settings dialog and its channel dialog through their widgets,
 * and checks both what they show and what they post to the simulated server. A change goes out as
 * SetFRTrigger for a channel or SetFRName for name and trigger type. The server's notice or a new
 * list request then brings it into the NxFAlarmListMgr cache, from which the page redraws. All
 * tests share one fixture, so a stored change outlives its test unless the test puts it back.
 * Handlers for nested dialogs must be registered before the click that opens them.
 */
#include "common/ModalScript.h"
#include "common/TerminalScreenSupport.h"
#include "model/devices/NxFAlarmListMgr.h"
#include "ui/terminals/NxFAlarmChannels.h"
#include "ui/terminals/NxFAlarmInfoForm.h"
#include "ui/terminals/NxFAlarmSettingDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

// The fire-alarm page, its settings and channel dialogs against the simulated installation.
class TestFireAlarmScreens : public QObject
{
    Q_OBJECT

    SimInstallFixture fixture;

    // Builds a record in memory only; the server's row 5101 is not touched. Bit 0 of the mask
    // stands for channel 1, trigger type 1 is the normal trigger and 2 the fire trigger, and
    // status 1 means on line.
    static NxFAlarm record(const std::string& channels, int mask, int triggerType = 2)
    {
        NxFAlarm alarm;
        alarm.terminalId = 5101;
        alarm.name = "Building A panel";
        alarm.type = "FR";
        alarm.status = 1;
        alarm.broadcast = channels;
        alarm.shortCircuit = mask;
        alarm.triggerType = triggerType;
        return alarm;
    }

    // Reads the cells from top to bottom. Each row must have an item in the column, since the item
    // is used without a null check.
    static QStringList column(QTableWidget* table, int col)
    {
        QStringList out;
        for (int row = 0; row < table->rowCount(); ++row)
            out << table->item(row, col)->text();
        return out;
    }

    // Reads the cell in column 1, the channel name. It is grey (240, 240, 240) for a channel with
    // a task and white for one whose task is 0.
    static QColor background(QTableWidget* table, int row) { return table->item(row, 1)->background().color(); }

    static QString u(const char* text) { return QString::fromUtf8(text); }

private slots:
    void initTestCase()
    {
        QVERIFY(startTerminalScreens(fixture));
        // Fills the cache once before the first test; 0 means the list was read.
        QCOMPARE(NxFAlarmListMgr::instance()->requestFAlarmList(), 0);
    }

    // Runs after each data row, also after a failed one, so a refused or muted request never
    // carries over into the next.
    void cleanup() { fixture.clearFaults(); }

    void channelText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("channels"); // name:task
        // Even an empty text yields one channel, with the default name of its position and task 0.
        QTest::newRow("empty") << "" << QStringList{u("通道1:0")};
        // A piece without a field separator is taken as the task alone: the 3 becomes the task of
        // channel 2, which gets its default name.
        QTest::newRow("name and task, bare number") << "Name#$%12!!!3" << QStringList{"Name:12", u("通道2:3")};
        // Three parts do not fit name and task, so the whole piece falls back to the defaults and
        // not even the first part is kept as a name.
        QTest::newRow("three parts") << "a#$%b#$%c" << QStringList{u("通道1:0")};
        // A bad task costs only the task: Hall keeps its name and gets 0. The bare y has no name
        // to keep and gets the default one.
        QTest::newRow("task not a number") << "Hall#$%x7!!!y" << QStringList{"Hall:0", u("通道2:0")};
        QTest::newRow("negative task") << "Hall#$%-4" << QStringList{"Hall:0"};
        QTest::newRow("task too large") << "Hall#$%99999999999" << QStringList{"Hall:0"};
        // 4294967297 cut to 32 bits would read as task 1, so the range has to be checked before
        // the number is narrowed.
        QTest::newRow("task 2^32 + 1") << "Hall#$%4294967297" << QStringList{"Hall:0"};
        // Trailing letters void the number as a whole; the leading 12 is not used.
        QTest::newRow("task cut") << "Hall#$%12x" << QStringList{"Hall:0"};
        QTest::newRow("task as a real") << "Hall#$%12.0" << QStringList{"Hall:12"};
        QTest::newRow("task after a blank") << "Hall#$% 12" << QStringList{"Hall:12"};
        // Empty pieces keep their places, so Gate stays channel 2. Skipping them would shift the
        // numbers and with them the alarm bits.
        QTest::newRow("empty pieces count") << "!!!Gate#$%5!!!" << QStringList{u("通道1:0"), "Gate:5", u("通道3:0")};
        // With the field separator present an empty name stays empty; the default name is only for
        // pieces that have no name part.
        QTest::newRow("empty name") << "#$%5" << QStringList{":5"};
    }
    void channelText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, channels);
        QStringList got;
        // Each channel is flattened to name:task, so a failed comparison prints readable text.
        for (const NxFAlarmChannelText& c : nxParseFAlarmChannels(text.toStdString()))
            got << QString::fromStdString(c.name) + ":" + QString::number(c.taskId);
        QCOMPARE(got, channels);
    }

    void alarmBits_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("alarm");
        // 5 is binary 101, so channels 1 and 3 are in alarm and channel 2 is not.
        QTest::newRow("5, channel 1") << 5 << 1 << true;
        QTest::newRow("5, channel 2") << 5 << 2 << false;
        QTest::newRow("5, channel 3") << 5 << 3 << true;
        // The top bit makes the int negative, and channel 32 must still be found in it.
        QTest::newRow("top bit, channel 32") << int(0x80000000u) << 32 << true;
        // The mask has 32 bits, so a channel beyond them is never in alarm, even with every bit
        // set.
        QTest::newRow("all bits, channel 33") << -1 << 33 << false;
        // Channels count from 1; 0 has no bit and must not lead to a shift by -1.
        QTest::newRow("channel 0") << -1 << 0 << false;
    }
    void alarmBits()
    {
        QFETCH(int, mask);
        QFETCH(int, channel);
        QFETCH(bool, alarm);
        QCOMPARE(nxChannelInAlarm(mask, channel), alarm);
    }

    void channelRows()
    {
        ModalScript script;
        // Tasks 5 and 6 are the demo's manual tasks; 2 is a sound-source task.
        NxFAlarm alarm = record("Gate#$%5!!!Lobby#$%6!!!Roof#$%0!!!Hall#$%2", 5, 1);
        // Mask 5 puts rows 0 and 2 in alarm, and trigger type 1 ticks the normal box.
        NxFAlarmSettingDialog dialog(&alarm);
        auto* table = child<QTableWidget>(&dialog, "fChannelTb");
        QCOMPARE(column(table, 0), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(column(table, 1), (QStringList{"Gate", "Lobby", "Roof", "Hall"}));
        QCOMPARE(column(table, 2), (QStringList{u("报警"), u("空闲"), u("报警"), u("空闲")}));
        QCOMPARE(table->item(0, 2)->foreground().color(), QColor(252, 65, 54));
        // Tasks 5 and 6 show their names, and task 0 shows as not configured. Task 2 is reported
        // as not existing, because only manual tasks are looked up here.
        QCOMPARE(column(table, 3),
                 (QStringList{"Fire evacuation", "Manual bell", u("[未配置]"), u("[任务不存在]")}));
        // Rows 0 and 2 are both in alarm and differ in their task, so the background follows the
        // task and not the alarm state.
        QCOMPARE(background(table, 0), QColor(240, 240, 240));
        QCOMPARE(background(table, 2), QColor(255, 255, 255));
        QVERIFY(child<QCheckBox>(&dialog, "fNormalCb")->isChecked());
        QVERIFY(child<QPushButton>(&dialog, "fCancelBtn")->isHidden());
        QVERIFY(saveGrab(&dialog, "NxFAlarmSettingDialog"));

        // Covers the other defaults: an empty channel text still shows one row, and trigger type 2
        // ticks the emergency box.
        NxFAlarm empty = record("", 0);
        NxFAlarmSettingDialog one(&empty);
        auto* single = child<QTableWidget>(&one, "fChannelTb");
        QCOMPARE(column(single, 1), QStringList{u("通道1")});
        QCOMPARE(column(single, 3), QStringList{u("[未配置]")});
        QVERIFY(child<QCheckBox>(&one, "fEmergencyCb")->isChecked());
    }

    void channelsPastTheMaskWidth()
    {
        ModalScript script;
        QStringList pieces;
        // Builds 34 channels named C1 to C34 without a task, two more than the mask has bits.
        for (int n = 1; n <= 34; ++n)
            pieces << QString("C%1#$%0").arg(n);
        NxFAlarm alarm = record(pieces.join("!!!").toStdString(), -1);
        NxFAlarmSettingDialog dialog(&alarm);
        const QStringList states = column(child<QTableWidget>(&dialog, "fChannelTb"), 2);
        QCOMPARE(states.size(), 34);
        // Mask -1 sets all 32 bits, so channels 1 to 32 are in alarm while 33 and 34 stay idle.
        QCOMPARE(states.count(u("报警")), 32);
        QCOMPARE(states.mid(32), (QStringList{u("空闲"), u("空闲")}));
    }

    void triggeredChannelRefused()
    {
        ModalScript script;
        // Mask 2 is binary 10, which puts only channel 2, the row 1 chosen below, in alarm.
        NxFAlarm alarm = record("Gate#$%5!!!Lobby#$%6", 2);
        NxFAlarmSettingDialog dialog(&alarm);
        auto* table = child<QTableWidget>(&dialog, "fChannelTb");
        table->setCurrentCell(1, 0);
        // Forgets earlier requests, so that the empty POST list below speaks only for the three
        // attempts that follow.
        fixture.sim.clearReceived();
        child<QPushButton>(&dialog, "fEditChannelBtn")->click();
        child<QPushButton>(&dialog, "fDelChannelBtn")->click();
        // A double click on a row is the third way to edit a channel; emitting the signal spares
        // the test real mouse events.
        emit table->cellDoubleClicked(1, 1);
        // Edit, reset and double click are refused with the same text, hence three equal messages.
        QCOMPARE(script.texts(), QStringList(QVector<QString>(3, u("通道2触发状态，请空闲再配置！")).toList()));
        // The refusal comes before the channel dialog is opened; a dialog without a handler would
        // have been listed here.
        QVERIFY(script.unhandled.isEmpty());
        QVERIFY(fixture.sim.received("POST").empty());
        QCOMPARE(column(table, 1), (QStringList{"Gate", "Lobby"}));
        QVERIFY(!dialog.isChanged());
    }

    void resetSendsTheDefault()
    {
        ModalScript script;
        NxFAlarm alarm = record("Gate#$%5!!!Lobby#$%6", 0);
        // Panel 5102 holds a third channel on the server that this record lacks, which matters for
        // the stored text at the end.
        alarm.terminalId = 5102;
        NxFAlarmSettingDialog dialog(&alarm);
        auto* table = child<QTableWidget>(&dialog, "fChannelTb");
        table->setCurrentCell(1, 0);
        fixture.sim.clearReceived();
        child<QPushButton>(&dialog, "fDelChannelBtn")->click();
        const std::vector<SimRequest> sent = fixture.sim.received("POST", "SetFRTrigger");
        QCOMPARE(int(sent.size()), 1);
        // Channel numbers start at 1, so row 1 is posted as channel 2. Source 0 means no task.
        QCOMPARE(bodyField(sent[0].body, "Channel"), QString("2"));
        QCOMPARE(bodyField(sent[0].body, "SourceId"), QString("0"));
        QCOMPARE(bodyField(sent[0].body, "ChannelName"), u("通道2"));
        QCOMPARE(bodyField(sent[0].body, "TriggerSwitch"), QString("1"));
        QCOMPARE(bodyField(sent[0].body, "StopPlay"), QString("0"));
        // The reset name is the default one for the position, the same that the channel text
        // parser gives to an unnamed channel 2.
        QCOMPARE(table->item(1, 1)->text(), u("通道2"));
        QCOMPARE(table->item(1, 3)->text(), u("[未配置]"));
        QCOMPARE(background(table, 1), QColor(255, 255, 255));
        // A channel change goes to the server at once, so the dialog counts as changed without an
        // OK.
        QVERIFY(dialog.isChanged());
        // Only channel 2 is replaced within the server's own text. Roof is still there although
        // the dialog's record knew only two channels.
        QCOMPARE(QString::fromStdString(fixture.installation->rowCopy("firealarm", 5102)["broadcast"].asString()),
                 u("Gate#$%5!!!通道2#$%0!!!Roof#$%0"));
    }

    void editThroughTheChannelDialog()
    {
        ModalScript script;
        NxFAlarm alarm = record("Gate#$%5!!!Stairs#$%2", 0);
        // The channels the dialog opens with are the server's: a channel change goes onto the
        // channel as the server holds it.
        NxFAlarm held;
        QVERIFY(fixture.installation->setValue("firealarm", 5101, "broadcast", alarm.broadcast));
        QTRY_VERIFY(NxFAlarmListMgr::instance()->getFAlarm(5101, held) && held.broadcast == alarm.broadcast);
        NxFAlarmSettingDialog dialog(&alarm);
        auto* table = child<QTableWidget>(&dialog, "fChannelTb");
        // Runs inside the button click further down, while the channel dialog is open.
        script.onDialog<NxFAlarmChannelDialog>([&](NxFAlarmChannelDialog* d) {
            auto* tasks = d->findChild<QTableWidget*>("fChannelTb");
            // The manual tasks, the channel's own one ticked.
            QCOMPARE(columnIds(tasks), (QList<int>{5, 6}));
            QCOMPARE(checkedIds(tasks), QList<int>{5});
            QCOMPARE(d->findChild<QLineEdit*>("fChannelNameLe")->text(), QString("Gate"));
            QVERIFY(saveGrab(d, "NxFAlarmChannelDialog"));
            // Choosing task 6 unticks task 5: a channel has at most one task.
            clickRow(tasks, 1);
            QCOMPARE(checkedIds(tasks), QList<int>{6});
            d->findChild<QLineEdit*>("fChannelNameLe")->setText("Gate east");
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        table->setCurrentCell(0, 0);
        fixture.sim.clearReceived();
        child<QPushButton>(&dialog, "fEditChannelBtn")->click();
        QCOMPARE(postedField(fixture.sim, "SetFRTrigger", "SourceId"), QStringList{"6"});
        QCOMPARE(postedField(fixture.sim, "SetFRTrigger", "ChannelName"), QStringList{"Gate east"});
        QCOMPARE(table->item(0, 1)->text(), QString("Gate east"));
        QCOMPARE(table->item(0, 3)->text(), QString("Manual bell"));
        QVERIFY(dialog.isChanged());

        // Unticking the only ticked task sends source 0 with the typed name.
        script.onDialog<NxFAlarmChannelDialog>([&](NxFAlarmChannelDialog* d) {
            auto* tasks = d->findChild<QTableWidget*>("fChannelTb");
            // Row 1 is still ticked from the first edit, so clicking it again removes the tick.
            clickRow(tasks, 1);
            QVERIFY(checkedIds(tasks).isEmpty());
            d->findChild<QLineEdit*>("fChannelNameLe")->setText("Spare");
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        fixture.sim.clearReceived();
        emit table->cellDoubleClicked(0, 1);
        QCOMPARE(postedField(fixture.sim, "SetFRTrigger", "SourceId"), QStringList{"0"});
        QCOMPARE(postedField(fixture.sim, "SetFRTrigger", "ChannelName"), QStringList{"Spare"});
        QCOMPARE(table->item(0, 3)->text(), u("[未配置]"));

        // Cancel in the channel dialog sends nothing; a refused channel leaves the row.
        script.onDialog<NxFAlarmChannelDialog>([](NxFAlarmChannelDialog* d) { d->reject(); });
        fixture.sim.clearReceived();
        emit table->cellDoubleClicked(1, 1);
        QVERIFY(fixture.sim.received("POST").empty());
        // The fault stays in force until the next handler clears it, so it covers both the reset
        // here and the first OK of the edit below.
        fixture.refuse("SetFRTrigger");
        table->setCurrentCell(1, 0);
        child<QPushButton>(&dialog, "fDelChannelBtn")->click();
        QCOMPARE(script.texts(), QStringList{u("通道2设置错误！")});
        // The row changes only after the server has accepted, so the old name is still shown.
        QCOMPARE(table->item(1, 1)->text(), QString("Stairs"));

        // A refused edit gives the channel dialog back with the task and name chosen, and the
        // second OK sends again.
        int refusedResult = -1;
        script.onDialog<NxFAlarmChannelDialog>([&](NxFAlarmChannelDialog* d) {
            auto* tasks = d->findChild<QTableWidget*>("fChannelTb");
            clickRow(tasks, 0);
            d->findChild<QLineEdit*>("fChannelNameLe")->setText("Stairs west");
            d->findChild<QPushButton*>("fOkBtn")->click();
            // Taken straight after the first OK, while the dialog is still open: a refused change
            // must not have accepted it.
            refusedResult = d->result();
            QCOMPARE(checkedIds(tasks), QList<int>{5});
            QCOMPARE(d->findChild<QLineEdit*>("fChannelNameLe")->text(), QString("Stairs west"));
            // Cleared from inside the handler, so that the second OK of the same open dialog gets
            // through.
            fixture.clearFaults();
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        fixture.sim.clearReceived();
        emit table->cellDoubleClicked(1, 1);
        QCOMPARE(refusedResult, int(QDialog::Rejected));
        // The first message belongs to the refused reset above and the second to the refused edit;
        // the second OK adds none.
        QCOMPARE(script.texts(), (QStringList{u("通道2设置错误！"), u("通道2设置错误！")}));
        QCOMPARE(postedField(fixture.sim, "SetFRTrigger", "ChannelName"), (QStringList{"Stairs west", "Stairs west"}));
        QCOMPARE(table->item(1, 1)->text(), QString("Stairs west"));
        // Column 0 carries the task id as user data, here the 5 chosen in the first row of the
        // task table.
        QCOMPARE(table->item(1, 0)->data(Qt::UserRole).toInt(), 5);
    }

    void channelNameSeparators_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // Stored as typed, this would split into further pieces when read and change the number of
        // channels.
        QTest::newRow("entry and field separators") << "Roof!!!Evil#$%7" << true;
        QTest::newRow("field separator") << "Roof#$%x" << true;
        QTest::newRow("content separator") << "Roof@#$%x" << true;
        QTest::newRow("entry separator at the end") << "Roof!!!" << true;
        // Holds parts of the separators but none of them complete, so it is stored and read back
        // as one name.
        QTest::newRow("near misses sent as typed") << "Roof!! #$ %@ & #7" << false;
    }

    // The channel name is stored inside the channel text: one holding its separators is refused
    // before anything is sent, the dialog kept with the typed text; any other name is sent as typed.
    void channelNameSeparators()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        ModalScript script;
        NxFAlarm alarm = record("Hall#$%1!!!Stairs#$%2", 0);
        // Each row starts from the channel text of the dialog's record and puts back what the
        // server held before, so one row's change never reaches the next.
        const std::string earlier = fixture.installation->rowCopy("firealarm", 5101)["broadcast"].asString();
        const std::string before = "Hall#$%1!!!Stairs#$%2";
        // OK puts the channel onto the interface as the cache holds it: the cache is awaited
        // until the server's notice has brought it, or the operator's change would meet what an
        // earlier row left there, as if another console had changed the channel.
        const auto cachedChannels = [] {
            // A fresh record on each call, so a failed lookup cannot hand back the channels of an
            // earlier one.
            NxFAlarm held;
            NxFAlarmListMgr::instance()->getFAlarm(5101, held);
            return held.broadcast;
        };
        QVERIFY(fixture.installation->setValue("firealarm", 5101, "broadcast", before));
        // The guard also runs when a comparison leaves the function early. It waits up to 20
        // seconds for the cache to follow, since the next row works on the same panel.
        const auto putBack = qScopeGuard([&] {
            fixture.installation->setValue("firealarm", 5101, "broadcast", earlier);
            if (!QTest::qWaitFor([&] { return cachedChannels() == earlier; }, 20000))
                QTest::qFail("the channels put back did not reach the cache", __FILE__, __LINE__);
        });
        // The dialog below must be opened only after this; otherwise OK would merge against
        // channels left by an earlier row.
        QTRY_COMPARE(cachedChannels(), before);
        NxFAlarmSettingDialog dialog(&alarm);
        auto* table = child<QTableWidget>(&dialog, "fChannelTb");
        int result = -1;
        QString kept;
        script.onDialog<NxFAlarmChannelDialog>([&](NxFAlarmChannelDialog* d) {
            // Ticks the second manual task, id 6, in place of a stored task 2 that the table does
            // not list.
            clickRow(d->findChild<QTableWidget*>("fChannelTb"), 1);
            d->findChild<QLineEdit*>("fChannelNameLe")->setText(typed);
            d->findChild<QPushButton*>("fOkBtn")->click();
            result = d->result();
            kept = d->findChild<QLineEdit*>("fChannelNameLe")->text();
            // After a refusal the channel dialog is still open and would keep the Edit click from
            // returning.
            if (result != QDialog::Accepted)
                d->reject();
        });
        fixture.sim.clearReceived();
        table->setCurrentCell(1, 0);
        child<QPushButton>(&dialog, "fEditChannelBtn")->click();
        if (refused) {
            QCOMPARE(script.texts(), QStringList{"The name must not contain \"#$%\", \"!!!\" or \"@#$%\"!"});
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(kept, typed);
            // The name is checked before anything is posted, so neither the server's text nor the
            // table row may have moved.
            QVERIFY(fixture.sim.received("POST").empty());
            QCOMPARE(fixture.installation->rowCopy("firealarm", 5101)["broadcast"].asString(), before);
            QCOMPARE(table->item(1, 1)->text(), QString("Stairs"));
            QCOMPARE(table->item(1, 0)->data(Qt::UserRole).toInt(), 2);
        } else {
            QCOMPARE(script.count(), 0);
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(postedField(fixture.sim, "SetFRTrigger", "ChannelName"), QStringList{typed});
            // The new task travels in the same request as the typed name.
            QCOMPARE(postedField(fixture.sim, "SetFRTrigger", "SourceId"), QStringList{"6"});
            // Channel 2 of the server's text, channel 1 kept.
            QCOMPARE(fixture.installation->rowCopy("firealarm", 5101)["broadcast"].asString(),
                     "Hall#$%1!!!" + typed.toStdString() + "#$%6");
            QCOMPARE(table->item(1, 1)->text(), typed);
        }
    }

    void okSendsOnlyChanges()
    {
        ModalScript script;
        NxFAlarm alarm = record("", 0, 2);
        {
            // An OK without any edit posts nothing, yet the dialog is accepted and reports itself
            // as changed.
            NxFAlarmSettingDialog dialog(&alarm);
            fixture.sim.clearReceived();
            child<QPushButton>(&dialog, "fOkBtn")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(dialog.isChanged());
            QVERIFY(fixture.sim.received("POST").empty());
        }
        // A second dialog on the same record, this time with both the trigger type and the name
        // edited.
        NxFAlarmSettingDialog dialog(&alarm);
        child<QCheckBox>(&dialog, "fNormalCb")->setChecked(true);
        child<QLineEdit>(&dialog, "fNameEdit")->setText("Panel A");
        fixture.refuse("SetFRName");
        child<QPushButton>(&dialog, "fOkBtn")->click();
        QCOMPARE(script.texts(), QStringList{u("设置错误！")});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The caller's record is written only after the server has accepted, so the refused OK
        // leaves trigger type 2 in it.
        QCOMPARE(alarm.triggerType, 2);
        // The second OK sends again instead of closing as if saved.
        fixture.clearFaults();
        fixture.sim.clearReceived();
        child<QPushButton>(&dialog, "fOkBtn")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Type 1 is the normal trigger ticked above; it is posted together with the name in one
        // request.
        QCOMPARE(postedField(fixture.sim, "SetFRName", "TriggerType"), QStringList{"1"});
        QCOMPARE(postedField(fixture.sim, "SetFRName", "Name"), QStringList{"Panel A"});
        QCOMPARE(alarm.name, std::string("Panel A"));

        // An empty name is stopped with a message of its own.
        child<QLineEdit>(&dialog, "fNameEdit")->clear();
        child<QPushButton>(&dialog, "fOkBtn")->click();
        QCOMPARE(script.texts().last(), u("名称不能为空！"));
    }
    void pageStates_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("triggerType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        // Status 0 comes first: an off-line panel shows as disconnected whatever its mask and
        // trigger type say.
        QTest::newRow("off line with a mask") << 0 << 4 << 2 << u("断线") << false;
        QTest::newRow("idle, fire trigger") << 1 << 0 << 2 << u("空闲") << false;
        QTest::newRow("idle, normal trigger") << 1 << 0 << 1 << u("空闲") << false;
        // With any channel bit set, the trigger type decides between the two texts, and only the
        // fire trigger is drawn in red.
        QTest::newRow("short circuit") << 1 << 4 << 1 << u("短路触发") << false;
        QTest::newRow("fire alarm") << 1 << 4 << 2 << u("消防报警") << true;
    }
    void pageStates()
    {
        QFETCH(int, status);
        QFETCH(int, mask);
        QFETCH(int, triggerType);
        QFETCH(QString, text);
        QFETCH(bool, red);
        NxFAlarm alarm = record("", mask, triggerType);
        alarm.status = status;
        // Text and colour come from static functions of the record alone, so no page has to be
        // built.
        QCOMPARE(NxFAlarmInfoForm::stateText(alarm), text);
        QCOMPARE(NxFAlarmInfoForm::stateColor(alarm), red ? QColor(252, 65, 54) : QColor(0, 0, 0));
    }

    void pageRowsAndEdit()
    {
        ModalScript script;
        NxFAlarmInfoForm page;
        auto* table = page.findChild<QTableWidget*>("fCommonTableWidget");
        // The rows may arrive after the page is constructed, hence the wait for all four before
        // any cell is read.
        QTRY_COMPARE(table->rowCount(), 4);
        // The cache holds descending ids; the table shows them ascending.
        QCOMPARE(columnIds(table), (QList<int>{5100, 5101, 5102, 5103}));
        QCOMPARE(column(table, 0).at(3), QString("FAlarm_5103"));
        // The demo shows every state the page draws.
        QCOMPARE(column(table, 2), (QStringList{u("消防报警"), u("空闲"), u("短路触发"), u("断线")}));
        // Of these two rows only the fire alarm is red; the idle panel keeps black text.
        QCOMPARE(table->item(0, 2)->foreground().color(), QColor(252, 65, 54));
        QCOMPARE(table->item(1, 2)->foreground().color(), QColor(0, 0, 0));
        QCOMPARE(page.findChild<QPushButton*>("fEditBtn")->text(), u("配置"));
        QVERIFY(page.findChild<QPushButton*>("fNewBtn")->isHidden());
        QVERIFY(saveGrab(&page, "NxFAlarmInfoForm"));

        // A server-side alarm on a fire-trigger panel turns its row red (an earlier case made
        // 5101 a normal-trigger panel).
        QVERIFY(fixture.installation->setValue("firealarm", 5101, "triggerType", "2"));
        // Mask 1 is channel 1. Together with trigger type 2 set just before, it gives the
        // fire-alarm state.
        QVERIFY(fixture.installation->setValue("firealarm", 5101, "shortCircuit", "1"));
        // The row is looked up by id on each try, because a redraw may replace the items or move
        // the rows.
        QTRY_COMPARE(table->item(rowWithId(table, 5101), 2)->text(), u("消防报警"));
        QCOMPARE(table->item(rowWithId(table, 5101), 2)->foreground().color(), QColor(252, 65, 54));
        QVERIFY(fixture.installation->setValue("firealarm", 5101, "shortCircuit", "0"));
        QTRY_COMPARE(table->item(rowWithId(table, 5101), 2)->text(), u("空闲"));
        // A rename made elsewhere comes as a change notice and redraws the name in column 0.
        QVERIFY(fixture.installation->setValue("firealarm", 5101, "name", "Building A north"));
        QTRY_COMPARE(table->item(rowWithId(table, 5101), 0)->text(), QString("Building A north"));
        // The id stays in the user data of column 0 when the name changes, and rowWithId depends
        // on it.
        QCOMPARE(table->item(rowWithId(table, 5101), 0)->data(Qt::UserRole).toInt(), 5101);

        // Counts the list requests since the last clearReceived(). The log is not cleared between
        // the next steps, so the expected numbers grow from 0 to 3.
        auto listRequests = [this] {
            int n = 0;
            for (const SimRequest& r : fixture.sim.received("GET", "SqlConfig"))
                n += r.packetSubtype() == "FAlarmList";
            return n;
        };
        // Closed without a change: no reload.
        script.onDialog<NxFAlarmSettingDialog>([](NxFAlarmSettingDialog* d) { d->close(); });
        table->setCurrentCell(rowWithId(table, 5102), 0);
        // Drops the requests made while the page was filled, which would otherwise be counted as
        // reloads.
        fixture.sim.clearReceived();
        page.findChild<QPushButton*>("fEditBtn")->click();
        QCOMPARE(listRequests(), 0);
        // A channel changed, then closed with the title-bar button: the list is read again.
        script.onDialog<NxFAlarmSettingDialog>([](NxFAlarmSettingDialog* d) {
            d->findChild<QTableWidget*>("fChannelTb")->setCurrentCell(0, 0);
            d->findChild<QPushButton*>("fDelChannelBtn")->click();
            // Closing without OK must still reload, because the channel reset has already been
            // stored.
            d->findChild<QPushButton*>("dialogCloseBtn")->click();
        });
        emit table->cellDoubleClicked(rowWithId(table, 5102), 1);
        // One reload for the whole visit to the dialog, made after it closes.
        QCOMPARE(listRequests(), 1);
        // Renamed with OK: reloaded, the new name shown. The reload above redraws the table, which
        // drops the current row.
        QTRY_COMPARE(table->currentRow(), -1);
        QCOMPARE(table->rowCount(), 4);
        // The row has to be chosen again after each redraw, or the Edit button would have no panel
        // to open.
        table->setCurrentCell(rowWithId(table, 5102), 0);
        script.onDialog<NxFAlarmSettingDialog>([](NxFAlarmSettingDialog* d) {
            d->findChild<QLineEdit*>("fNameEdit")->setText("Building B east");
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        page.findChild<QPushButton*>("fEditBtn")->click();
        QCOMPARE(listRequests(), 2);
        QTRY_COMPARE(table->item(rowWithId(table, 5102), 0)->text(), QString("Building B east"));
        // Nothing so far was refused, so the single message expected further down can only come
        // from the reload.
        QVERIFY(script.texts().isEmpty());
        // The reload after a change is refused: the operator is told, and the next one reads it.
        QTRY_COMPARE(table->currentRow(), -1);
        table->setCurrentCell(rowWithId(table, 5102), 0);
        script.onDialog<NxFAlarmSettingDialog>([](NxFAlarmSettingDialog* d) {
            d->findChild<QLineEdit*>("fNameEdit")->setText("Building B west");
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        // Only the list request is refused; the rename itself is accepted and stored.
        fixture.refuse("FAlarmList");
        page.findChild<QPushButton*>("fEditBtn")->click();
        fixture.clearFaults();
        QCOMPARE(listRequests(), 3);
        QCOMPARE(script.texts(), QStringList{"The fire-alarm interface list could not be read from the server!"});
        // With the fault gone the list is read directly, which brings the stored name to the page.
        QCOMPARE(NxFAlarmListMgr::instance()->requestFAlarmList(), 0);
        QTRY_COMPARE(table->item(rowWithId(table, 5102), 0)->text(), QString("Building B west"));

        // Delete: the on-line interface is refused, the off-line one removed at once.
        selectIds(table, {5101, 5103});
        fixture.sim.clearReceived();
        page.findChild<QPushButton*>("fDelBtn")->click();
        // mid(1) skips the reload message from above. One question covers both selected panels,
        // and then the on-line one is reported.
        QCOMPARE(script.texts().mid(1), (QStringList{"Delete current record?", "Terminal can not be removed without offline!"}));
        // Nothing is posted for 5101: the on-line check is made before the request goes out.
        QCOMPARE(postedField(fixture.sim, "RemoveDevice", "Id"), QStringList{"5103"});
        QCOMPARE(columnIds(table), (QList<int>{5100, 5101, 5102}));
        // A deletion notice for an id without a row changes nothing.
        emit NxFAlarmListMgr::instance()->d62Deleted(5199);
        QCOMPARE(table->rowCount(), 3);
    }

    // A channel whose answer comes after the wait is no refusal: the dialog says no
    // answer came in time, shows the channels read again, and its second OK finds the channel
    // set there and closes without sending it again.
    void lateChannelAnswerNotSentTwice()
    {
        NxFAlarmListMgr* cache = NxFAlarmListMgr::instance();
        const std::string before = fixture.installation->rowCopy("firealarm", 5101)["broadcast"].asString();
        // Puts the channels back and reads the list again on any way out of the test, so later
        // tests find both server and cache as they were.
        const auto restore = qScopeGuard([&] {
            fixture.installation->setValue("firealarm", 5101, "broadcast", before);
            cache->requestFAlarmList();
        });
        // The channels as the demo has them, the cache reading them.
        QVERIFY(fixture.installation->setValue("firealarm", 5101, "broadcast", "Hall#$%1!!!Stairs#$%2"));
        QCOMPARE(cache->requestFAlarmList(), 0);
        NxFAlarm alarm;
        // The dialog gets the cache's own copy, as it would when opened from the page.
        QVERIFY(cache->getFAlarm(5101, alarm));
        QCOMPARE(alarm.broadcast, std::string("Hall#$%1!!!Stairs#$%2"));
        NxFAlarmSettingDialog dialog(&alarm);
        auto* table = child<QTableWidget>(&dialog, "fChannelTb");
        ModalScript script;
        QStringList afterFirst;
        int firstResult = -1;
        // The server's change notice alone would put the channel back in the cache: the list
        // asked for once the box was shown is the read again the box promises.
        auto listAsks = [this] {
            int n = 0;
            for (const SimRequest& r : fixture.sim.received("GET", "SqlConfig"))
                n += r.packetSubtype() == "FAlarmList";
            return n;
        };
        // -1 tells a handler that never ran apart from one that counted no requests.
        int listAsksAfterFirst = -1;
        script.onDialog<NxFAlarmChannelDialog>([&](NxFAlarmChannelDialog* d) {
            clickRow(d->findChild<QTableWidget*>("fChannelTb"), 1);
            d->findChild<QLineEdit*>("fChannelNameLe")->setText("Stairs east");
            // Held until the wait has run out, however long a busy machine takes to see that.
            fixture.sim.holdAnswer("SetFRTrigger", 600000);
            // Returns only after the wait for the answer has run out and the message has been
            // shown. The simulated server has already stored the change by then.
            d->findChild<QPushButton*>("fOkBtn")->click();
            firstResult = d->result();
            // Copied before the second OK, so the comparison below can show that this OK brought
            // no further message.
            afterFirst = script.texts();
            listAsksAfterFirst = listAsks();
            // The reread channel already has the new name and task 6, so there is nothing left to
            // send and the dialog closes.
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        // The late answer comes within this row.
        const auto release = qScopeGuard([this] { fixture.sim.releaseHeld(); });
        fixture.sim.clearReceived();
        table->setCurrentCell(1, 0);
        child<QPushButton>(&dialog, "fEditChannelBtn")->click();
        QCOMPARE(firstResult, int(QDialog::Rejected));
        QCOMPARE(afterFirst, QStringList{"No answer came in time. The change may have been made: the page shows "
                                         "what the server holds now."});
        QCOMPARE(script.texts(), afterFirst);
        QCOMPARE(listAsksAfterFirst, 1);
        // Exactly one entry: a second one would mean that the change had been sent twice.
        QCOMPARE(postedField(fixture.sim, "SetFRTrigger", "ChannelName"), QStringList{"Stairs east"});
        QCOMPARE(postedField(fixture.sim, "SetFRTrigger", "SourceId"), QStringList{"6"});
        QCOMPARE(table->item(1, 1)->text(), QString("Stairs east"));
        QCOMPARE(table->item(1, 3)->text(), QString("Manual bell"));
        QVERIFY(dialog.isChanged());
        // The late answer, accepted, tells nothing.
        QCOMPARE(fixture.sim.heldCount(), 1);
        fixture.sim.releaseHeld();
        // Waits until the client has taken in the late answer; comparing the messages earlier
        // would prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.center->lateCount(), 0, 30000);
        QCOMPARE(script.texts(), afterFirst);
    }

    // A change the server answered as stored, then the list read again after the dialog gets no
    // answer in time: the box says the change was stored and that only the list is slow.
    void storedChangeThenSlowList_data()
    {
        QTest::addColumn<bool>("reset");
        // The two rows take the two ways a settings dialog can change the server: its OK, and a
        // channel button followed by closing it.
        QTest::newRow("interface renamed") << false;
        QTest::newRow("channel reset") << true;
    }

    void storedChangeThenSlowList()
    {
        QFETCH(bool, reset);
        NxFAlarmListMgr* cache = NxFAlarmListMgr::instance();
        // A copy taken before any change, from which the guard restores the three fields.
        const Json::Value held = fixture.installation->rowCopy("firealarm", 5101);
        auto restore = qScopeGuard([&] {
            // The faults go first, since a list still muted would leave the guard's own request
            // unanswered.
            fixture.clearFaults();
            for (const char* field : {"name", "broadcast", "shortCircuit"})
                fixture.installation->setValue("firealarm", 5101, field, held[field].asString());
            cache->requestFAlarmList();
        });
        // A channel in alarm refuses a reset, so the mask must be zero before the channel row can
        // work.
        QVERIFY(fixture.installation->setValue("firealarm", 5101, "shortCircuit", "0"));
        NxFAlarmInfoForm page;
        auto* table = page.findChild<QTableWidget*>("fCommonTableWidget");
        QTRY_VERIFY(rowWithId(table, 5101) >= 0);
        // Waits for the page to have the idle state, because the dialog is opened from what the
        // page knows.
        QTRY_COMPARE(table->item(rowWithId(table, 5101), 2)->text(), u("空闲"));
        ModalScript script;
        script.onDialog<NxFAlarmSettingDialog>([&](NxFAlarmSettingDialog* d) {
            // Either branch has its change answered before it ends, so muting the list afterwards
            // hits only the reload that follows the closing.
            if (reset) {
                d->findChild<QTableWidget*>("fChannelTb")->setCurrentCell(0, 0);
                d->findChild<QPushButton*>("fDelChannelBtn")->click();
                d->findChild<QPushButton*>("dialogCloseBtn")->click();
            } else {
                d->findChild<QLineEdit*>("fNameEdit")->setText("Building A slow");
                d->findChild<QPushButton*>("fOkBtn")->click();
            }
            // The change was answered; the list asked for once the dialog closed is not.
            fixture.mute("FAlarmList");
        });
        table->setCurrentCell(rowWithId(table, 5101), 0);
        fixture.sim.clearReceived();
        page.findChild<QPushButton*>("fEditBtn")->click();
        // A single message, which keeps the stored change apart from the slow list, so the
        // operator has no reason to send the change again.
        QCOMPARE(script.texts(), QStringList{"The server stored the change. No answer came in time to the list read "
                                             "after it: the list is shown as soon as it comes."});
        if (reset)
            QCOMPARE(postedField(fixture.sim, "SetFRTrigger", "ChannelName"), QStringList{u("通道1")});
        else
            QCOMPARE(postedField(fixture.sim, "SetFRName", "Name"), QStringList{"Building A slow"});
    }

    // The server deletes the interface while its settings are open: whatever the operator then
    // changes, the dialog says the interface was deleted, sends nothing for it and closes.
    void deletedInterfaceSendsNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("channel edited") << "edit";
        QTest::newRow("channel reset") << "reset";
        QTest::newRow("name changed") << "name";
    }
    void deletedInterfaceSendsNothing()
    {
        QFETCH(QString, action);
        NxFAlarmListMgr* cache = NxFAlarmListMgr::instance();
        // A copy of panel 5101 under the id 5150 is what gets deleted, so the demo's own panels
        // remain for the other tests.
        Json::Value row = fixture.installation->rowCopy("firealarm", 5101);
        row["terminalId"] = "5150";
        // With no channel in alarm, edit and reset are not stopped by the trigger check before
        // they reach the deletion check.
        row["shortCircuit"] = "0";
        QVERIFY(fixture.installation->addRow("firealarm", row));
        NxFAlarm alarm;
        // Waits for the cache to learn of the new panel; the successful lookup also fills the
        // record that the dialog is opened with.
        QTRY_VERIFY(cache->getFAlarm(5150, alarm));
        NxFAlarmSettingDialog dialog(&alarm);
        // Heard after the dialog's own watch, which was connected first.
        bool heard = false;
        // Slots run in the order they were connected, so once this flag is set the dialog knows of
        // the deletion too. The flag stays set if notices for other ids follow.
        connect(cache, &NxFAlarmListMgr::d62Deleted, &dialog, [&heard](int id) { heard = heard || id == 5150; });
        QVERIFY(fixture.installation->removeRow("firealarm", 5150));
        QTRY_VERIFY(heard);

        ModalScript script;
        bool channelShown = false;
        // Used by the edit row only. It never closes the channel dialog itself, so the dialog has
        // to close on its own after OK or the click would not return.
        script.onDialog<NxFAlarmChannelDialog>([&](NxFAlarmChannelDialog* d) {
            channelShown = true;
            d->findChild<QLineEdit*>("fChannelNameLe")->setText("Stairs east");
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        fixture.sim.clearReceived();
        auto* table = child<QTableWidget>(&dialog, "fChannelTb");
        table->setCurrentCell(0, 0);
        if (action == "edit") {
            child<QPushButton>(&dialog, "fEditChannelBtn")->click();
            // The channel dialog still opens for a deleted panel; the deletion is reported when
            // its OK is pressed.
            QVERIFY(channelShown);
        } else if (action == "reset") {
            child<QPushButton>(&dialog, "fDelChannelBtn")->click();
        } else {
            child<QLineEdit>(&dialog, "fNameEdit")->setText("Panel gone");
            child<QPushButton>(&dialog, "fOkBtn")->click();
        }
        // The same single message for all three actions.
        QCOMPARE(script.texts(), QStringList{"This record was deleted on the server meanwhile. Nothing was sent for it."});
        QVERIFY(fixture.sim.received("POST", "SetFRTrigger").empty());
        QVERIFY(fixture.sim.received("POST", "SetFRName").empty());
        // The settings dialog must end as rejected and unchanged, so its caller does not treat the
        // visit as a stored change.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isChanged());
    }
};

// Supplies main() and runs the private slots in the order they are declared, which the shared
// fixture makes significant: pageRowsAndEdit counts on an earlier case having changed the trigger
// type of 5101.
QTEST_MAIN(TestFireAlarmScreens)
#include "tst_firealarmscreens.moc"
