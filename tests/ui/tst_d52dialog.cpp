/*
 * Drives the call-microphone settings dialog on its own, without the page that opens it. A test
 * takes a copy of a cached microphone, constructs a dialog on that copy, works its widgets by
 * object name, and then reads the widgets, the rows collected by OK or the edited copy. OK is
 * called as a slot and the dialog is never executed modally, so its result can be read straight
 * afterwards. The simulated installation is started once and shared by the tests, and faults set
 * by one test are cleared before the next.
 */
#include "common/MicScreenSupport.h"
#include "common/ModalScript.h"
#include "ui/terminals/NxD52SettingDialog.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

// The call-microphone settings dialog against the simulated installation: the stored key
// settings it shows, the rows it builds, and what it never shows.
class TestD52Dialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void presets_data();
    void presets();
    void unreadableAnswerShowsNoOtherRows();
    void rowsOfAnotherMicrophoneIgnored();
    void exclusivePairs();
    void buildsFourRows();
    void noRowsWhileCallConfigOff();
    void emptyNameKeepsDialogOpen();
    void volumesFollowEachOther();

private:
    // Shared by the whole run: a fault set here would reach the following tests if cleanup did not
    // clear it.
    SimInstallFixture fx;
};

namespace {

// The column order (group box, group combo, microphone box, microphone combo) is what keyState
// indexes by, and the row order is its key number. Swapping two columns would report groups as
// microphones.
const char* const keyWidgets[3][4] = {
    {"fBlueGroupCheckBox", "fBlueGroupComboBox", "fBlueMicCheckBox", "fBlueMicComboBox"},
    {"fRedLeftGroupCBox", "fRedLeftGroupCombo", "fRedLeftMicCb", "fRedLeftMicCombo"},
    {"fRedRightGroupCBox", "fRedRightGroupCombo", "fRedRightMicCb", "fRedRightMicCombo"},
};

// "mic:<id>", "group:<id>" or "none" for one key (0 middle, 1 left, 2 right), checking that
// only the checked box's combo is enabled.
QString keyState(QWidget* d, int key)
{
    // Enabled state is measured relative to this box because an unchecked group box disables its
    // children. isEnabledTo leaves that out, so the check also holds for a dialog just opened with
    // the box off.
    auto* callBox = child<QGroupBox>(d, "fCallConfigGroupBox");
    auto* groupBox = child<QCheckBox>(d, keyWidgets[key][0]);
    auto* groupCombo = child<QComboBox>(d, keyWidgets[key][1]);
    auto* micBox = child<QCheckBox>(d, keyWidgets[key][2]);
    auto* micCombo = child<QComboBox>(d, keyWidgets[key][3]);
    if (groupCombo->isEnabledTo(callBox) != groupBox->isChecked() || micCombo->isEnabledTo(callBox) != micBox->isChecked())
        return QStringLiteral("combo enabled without its box");
    // Matches no expected value, so a broken exclusive pair shows up in the comparison as this
    // word instead of as one of the two targets.
    if (micBox->isChecked() && groupBox->isChecked())
        return QStringLiteral("both");
    if (micBox->isChecked())
        return QStringLiteral("mic:%1").arg(micCombo->currentData().toInt());
    if (groupBox->isChecked())
        return QStringLiteral("group:%1").arg(groupCombo->currentData().toInt());
    return QStringLiteral("none");
}

// An id missing from the cache only logs a warning and gives a default-constructed record; the
// comparisons of the calling test have to catch it.
NxMic cached(int id)
{
    NxMic mic;
    if (!NxD52ListMgr::instance()->getD52(id, mic))
        qWarning("call microphone %d not cached", id);
    return mic;
}

// Flattens a row to "terminal start/stop dsk61 group" so that a mismatch prints readably. Empty
// names leave just the slash, as in "1205 / 0 0".
std::string row(const NxMicBtnCall& r)
{
    return std::to_string(r.terminalId) + " " + r.startCall + "/" + r.stopCall + " " + std::to_string(r.dsk61Id)
           + " " + std::to_string(r.groupId);
}

} // namespace

void TestD52Dialog::initTestCase()
{
    // A failure here makes QtTest skip the test functions, which could not work without the
    // started fixture.
    QVERIFY(startMicScreens(fx));
}

void TestD52Dialog::cleanup()
{
    fx.clearFaults();
}

// QtTest calls this after initTestCase, so groupIds() can already be asked for the first group.
void TestD52Dialog::presets_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("keys"); // middle, left, right
    QTest::addColumn<bool>("alarmOn");
    QTest::addColumn<int>("targets"); // items of each microphone combo
    // A 0/0 row checks the group box and leaves its combo on the first group.
    const QString firstGroup = QStringLiteral("group:%1").arg(groupIds().value(0));
    QTest::newRow("microphone, group, 0/0 group, alarm on")
        << 1201 << QStringList{"mic:1601", "group:1", firstGroup} << true << 14;
    QTest::newRow("group, mobile terminal, microphone before group, alarm off")
        << 1202 << QStringList{"group:2", "mic:1401", "mic:1602"} << false << 14;
    QTest::newRow("no rows") << 1205 << QStringList{"none", "none", "none"} << false << 14;
    // Differs from "no rows" in the last column: a readable answer without rows still fills the
    // microphone combos with 14 targets, while an unreadable one leaves them empty.
    QTest::newRow("empty answer") << 1213 << QStringList{"none", "none", "none"} << false << 0;
    QTest::newRow("answer not JSON") << 1214 << QStringList{"none", "none", "none"} << false << 0;
}

void TestD52Dialog::presets()
{
    QFETCH(int, id);
    QFETCH(QStringList, keys);
    QFETCH(bool, alarmOn);
    QFETCH(int, targets);
    NxMic mic = cached(id);
    NxD52SettingDialog d(&mic);
    QStringList got;
    for (int k = 0; k < 3; ++k)
        got << keyState(&d, k);
    QCOMPARE(got, keys);
    QCOMPARE(child<QRadioButton>(&d, "fOpenAlarmRadioButton")->isChecked(), alarmOn);
    QCOMPARE(child<QRadioButton>(&d, "fCloseAlarmradioButton")->isChecked(), !alarmOn);
    // The box starts unchecked even for a microphone that has stored rows, so an OK that leaves it
    // alone collects none.
    QVERIFY(!d.callConfigChecked());
    auto* micCombo = child<QComboBox>(&d, "fRedLeftMicCombo");
    QCOMPARE(micCombo->count(), targets);
    if (targets) {
        // Server microphones first, then mobile terminals, each in its cache's order.
        QList<int> order;
        // Both caches are unlocked before anything is compared, because a failing QCOMPARE returns
        // from the function and would leave a list locked.
        for (const NxMic& m : *NxMicListMgr::instance()->lockMicList())
            order << m.terminalId;
        NxMicListMgr::instance()->unlock();
        for (const NxD62& p : *NxD62ListMgr::instance()->lockD62List())
            order << p.terminalId;
        NxD62ListMgr::instance()->unlockD62List();
        QCOMPARE(comboIds(micCombo), order);
        QCOMPARE(order.size(), 14);
        QCOMPARE(comboIds(child<QComboBox>(&d, "fBlueGroupComboBox")), groupIds());
        QCOMPARE(micCombo->itemText(micCombo->findData(1601)), QStringLiteral("Front desk"));
    }
    if (id == 1201) {
        d.show();
        saveGrab(&d, "NxD52SettingDialog");
    }
}

void TestD52Dialog::unreadableAnswerShowsNoOtherRows()
{
    // This dialog is gone before the next one is built, so anything of 1201 seen later would have
    // outlived it.
    NxMic first = cached(1201);
    { NxD52SettingDialog d(&first); QCOMPARE(keyState(&d, 0), QStringLiteral("mic:1601")); }
    // A refused and a non-JSON answer right after: nothing of 1201 is shown, and OK with the box
    // checked sends no 1201 target for the other microphone.
    for (int refused = 0; refused < 2; ++refused) {
        // The first pass uses 1214, whose answer is not JSON. The second refuses the request for
        // 1205, which otherwise fills the combos. The refusal has to be set before the
        // constructor, which reads the rows.
        if (refused)
            fx.refuse("D52ButtonCall");
        NxMic other = cached(refused ? 1205 : 1214);
        NxD52SettingDialog d(&other);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(keyState(&d, k), QStringLiteral("none"));
        QCOMPARE(child<QComboBox>(&d, "fBlueMicComboBox")->count(), 0);
        child<QGroupBox>(&d, "fCallConfigGroupBox")->setChecked(true);
        // The box is checked over an empty combo, so there is no target to take and the row must
        // carry 0.
        child<QCheckBox>(&d, "fBlueMicCheckBox")->setChecked(true);
        d.slot_ok_clicked();
        QCOMPARE(int(d.btnCallRows().size()), 4);
        for (const NxMicBtnCall& r : d.btnCallRows()) {
            QCOMPARE(r.terminalId, other.terminalId);
            QCOMPARE(r.dsk61Id + r.groupId, 0);
        }
    }
}

void TestD52Dialog::rowsOfAnotherMicrophoneIgnored()
{
    // A readable answer that carries another microphone's rows presets nothing.
    fx.answerPlain("D52ButtonCall", R"([{"terminalId":"1201","startCall":"ButtonPopUp","stopCall":"ButtonLongPress",)"
                                    R"("dsk61Id":"1601","groupId":"0"},{"terminalId":"1201",)"
                                    R"("startCall":"BackupShortPress","stopCall":"BackupLongPress","dsk61Id":"0","groupId":"0"}])");
    NxMic mic = cached(1206);
    NxD52SettingDialog d(&mic);
    QCOMPARE(keyState(&d, 0), QStringLiteral("none"));
    QVERIFY(child<QRadioButton>(&d, "fCloseAlarmradioButton")->isChecked());
    // The answer was readable, so the targets are offered although its rows were dropped.
    QCOMPARE(child<QComboBox>(&d, "fBlueMicComboBox")->count(), 14);
}

void TestD52Dialog::exclusivePairs()
{
    NxMic mic = cached(1201);
    NxD52SettingDialog d(&mic);
    // Needed for the plain isEnabled checks below, which also depend on the enclosing group box
    // being enabled.
    child<QGroupBox>(&d, "fCallConfigGroupBox")->setChecked(true);
    QCOMPARE(keyState(&d, 1), QStringLiteral("group:1"));
    child<QCheckBox>(&d, "fRedLeftMicCb")->setChecked(true);
    QVERIFY(!child<QCheckBox>(&d, "fRedLeftGroupCBox")->isChecked());
    QVERIFY(!child<QComboBox>(&d, "fRedLeftGroupCombo")->isEnabled());
    QVERIFY(child<QComboBox>(&d, "fRedLeftMicCombo")->isEnabled());
    // The other keys are separate pairs.
    QCOMPARE(keyState(&d, 0), QStringLiteral("mic:1601"));
    QCOMPARE(keyState(&d, 2), QStringLiteral("group:%1").arg(groupIds().value(0)));
}

void TestD52Dialog::buildsFourRows()
{
    // This microphone has no stored rows, so whatever the result holds was chosen here.
    NxMic mic = cached(1205);
    NxD52SettingDialog d(&mic);
    child<QGroupBox>(&d, "fCallConfigGroupBox")->setChecked(true);
    child<QCheckBox>(&d, "fBlueMicCheckBox")->setChecked(true);
    auto* blue = child<QComboBox>(&d, "fBlueMicComboBox");
    // A mobile terminal's id travels in the same field as a microphone's: 1402 ends up as dsk61Id
    // with group 0.
    blue->setCurrentIndex(blue->findData(1402));
    child<QCheckBox>(&d, "fRedRightGroupCBox")->setChecked(true);
    auto* right = child<QComboBox>(&d, "fRedRightGroupCombo");
    right->setCurrentIndex(right->findData(3));
    child<QRadioButton>(&d, "fOpenAlarmRadioButton")->setChecked(true);
    d.slot_ok_clicked();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    std::vector<std::string> got;
    for (const NxMicBtnCall& r : d.btnCallRows())
        got.push_back(row(r));
    // Four rows come out in the fixed order middle, left, right, alarm. The left key was not
    // touched and still gives a row with its names and 0 0.
    QCOMPARE(got, (std::vector<std::string>{"1205 ButtonPopUp/ButtonLongPress 1402 0",
                                            "1205 AlarmShortPress/AlarmLongPress 0 0",
                                            "1205 Alarm2ShortPress/Alarm2LongPress 0 3",
                                            "1205 BackupShortPress/BackupLongPress 0 0"}));

    // "关闭" gives the alarm row two empty names.
    NxMic again = cached(1205);
    NxD52SettingDialog off(&again);
    child<QGroupBox>(&off, "fCallConfigGroupBox")->setChecked(true);
    off.slot_ok_clicked();
    QCOMPARE(row(off.btnCallRows().at(3)), std::string("1205 / 0 0"));
}

void TestD52Dialog::noRowsWhileCallConfigOff()
{
    NxMic mic = cached(1201);
    NxD52SettingDialog d(&mic);
    // Changes a key while the enclosing box is off; the result must be no rows at all, not four
    // rows with zero targets.
    child<QCheckBox>(&d, "fBlueGroupCheckBox")->setChecked(true);
    d.slot_ok_clicked();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.callConfigChecked());
    QVERIFY(d.btnCallRows().empty());
}

void TestD52Dialog::emptyNameKeepsDialogOpen()
{
    ModalScript script;
    NxMic mic = cached(1201);
    const NxMic before = mic;
    NxD52SettingDialog d(&mic);
    child<QLineEdit>(&d, "fNameEdit")->clear();
    // A second, valid change, there to show that a rejected name keeps the other fields from being
    // written to the microphone too.
    child<QSpinBox>(&d, "fCapSpinBox")->setValue(5);
    d.slot_ok_clicked();
    QCOMPARE(script.texts(), QStringList{"The name cannot be empty!"});
    QCOMPARE(script.boxes[0].title, QStringLiteral("Tips"));
    // A dialog that was never finished also has this result, so the line proves that OK did not
    // accept.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(mic.name, before.name);
    QCOMPARE(mic.capVol, before.capVol);
}

void TestD52Dialog::volumesFollowEachOther()
{
    NxMic mic = cached(1201);
    NxD52SettingDialog d(&mic);
    QCOMPARE(child<QSpinBox>(&d, "fCapSpinBox")->value(), 60);
    QCOMPARE(child<QSlider>(&d, "fRingSlider")->value(), 70);
    child<QSlider>(&d, "fCapSlider")->setValue(33);
    QCOMPARE(child<QSpinBox>(&d, "fCapSpinBox")->value(), 33);
    child<QSpinBox>(&d, "fTalkSpinBox")->setValue(44);
    QCOMPARE(child<QSlider>(&d, "fTalkSlider")->value(), 44);
    // One above the top of the range: the spin box clamps it, and 100 is expected after OK. The 0
    // below is kept as it is.
    child<QSpinBox>(&d, "fRingSpinBox")->setValue(101);
    child<QSpinBox>(&d, "fBcastSpinBox")->setValue(0);
    child<QLineEdit>(&d, "fNameEdit")->setText(QStringLiteral("服务台"));
    d.slot_ok_clicked();
    // OK writes through the pointer given to the constructor, so the edits are read from the local
    // copy.
    QCOMPARE(mic.capVol, 33);
    QCOMPARE(mic.callVol, 44);
    QCOMPARE(mic.bellVol, 100);
    QCOMPARE(mic.broVol, 0);
    QCOMPARE(mic.name, std::string("服务台"));
}

QTEST_MAIN(TestD52Dialog)
#include "tst_d52dialog.moc"
