/*
 * Runs Qt Test cases that open the settings dialog on a local copy of a cached microphone record,
 * read or drive its widgets by object name, call the OK slot directly and compare the record with
 * what is expected. One simulated installation is started before the first case and shared by them
 * all. The dialog gets a pointer to the copy and OK writes through it, so the copy must outlive
 * the dialog. The range test goes further: it changes the simulated server's row, waits for the
 * cache to follow, then sends the record back and reads the request.
 */
#include "common/MicScreenSupport.h"
#include "common/ModalScript.h"
#include "ui/terminals/NxD54SettingDialog.h"

#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QLineEdit>
#include <QSpinBox>

// The LED-microphone settings dialog against the simulated installation: LED fields shown and
// saved, the key's stored target and the row it builds.
class TestD54Dialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls this after each case and each data row, also when a QCOMPARE has returned
    // early, so a refusal set in one case does not reach the next.
    void cleanup() { fx.clearFaults(); }

    void ledShownAndKept_data();
    void ledShownAndKept();
    void colourBoxesExclusive();
    void switchTimeBounds();
    void ledNumbersWithinRange_data();
    void ledNumbersWithinRange();
    void keyPresets_data();
    void keyPresets();
    void unreadableAnswerShowsNoOtherRows();
    void buttonCallRow();
    void emptyNameKeepsDialogOpen();

private:
    // Lives as long as the test object: a server row changed by one case stays changed for the
    // next unless that case puts it back.
    SimInstallFixture fx;
};

namespace {

// Returns a copy, so callers may edit it freely. A miss only logs a warning; the failure then
// shows in the caller's comparisons.
NxMic cached(int id)
{
    NxMic mic;
    if (!NxD54ListMgr::instance()->getD54(id, mic))
        qWarning("LED microphone %d not cached", id);
    return mic;
}

// Reduces the key settings to one comparable string, such as "mic:1601", "group:2" or "none". A
// combo must be enabled exactly when its box is checked; otherwise the returned sentence matches
// no expected value and appears in the failure output.
QString keyState(QWidget* d)
{
    auto* groupBox = child<QCheckBox>(d, "fBlueGroupCheckBox");
    auto* micBox = child<QCheckBox>(d, "fBlueMicCheckBox");
    auto* callBox = child<QGroupBox>(d, "fCallConfigGroupBox");
    // An unchecked group box disables its children, so isEnabled() would be false for both combos
    // then. isEnabledTo(callBox) leaves that out and shows the effect of each combo's own check
    // box.
    if (child<QComboBox>(d, "fBlueGroupComboBox")->isEnabledTo(callBox) != groupBox->isChecked()
        || child<QComboBox>(d, "fBlueMicComboBox")->isEnabledTo(callBox) != micBox->isChecked())
        return QStringLiteral("combo enabled without its box");
    if (micBox->isChecked())
        return QStringLiteral("mic:%1").arg(child<QComboBox>(d, "fBlueMicComboBox")->currentData().toInt());
    if (groupBox->isChecked())
        return QStringLiteral("group:%1").arg(child<QComboBox>(d, "fBlueGroupComboBox")->currentData().toInt());
    return QStringLiteral("none");
}

// Joins every checked box instead of stopping at the first, so two checked colours fail the
// comparison. An empty string means that none is checked.
QString checkedColour(QWidget* d)
{
    QStringList on;
    for (const char* name : {"fRedColorCheckBox", "fGreenColorCheckBox", "fYellowColorCheckBox"}) {
        if (child<QCheckBox>(d, name)->isChecked())
            on << QString::fromLatin1(name);
    }
    return on.join(' ');
}

} // namespace

// A failure here makes Qt Test skip all the cases.
void TestD54Dialog::initTestCase()
{
    QVERIFY(startMicScreens(fx));
}

void TestD54Dialog::ledShownAndKept_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("mode");   // the move-mode item shown
    QTest::addColumn<QString>("colour"); // the colour box checked
    QTest::addColumn<int>("savedMode");
    QTest::addColumn<int>("savedColour");
    // The colours are RGB332 bytes: 224 is 7 << 5, full red; 28 is 7 << 2, full green; 252 is
    // their sum, yellow.
    QTest::newRow("mode 2, red") << 1301 << "Left Move" << "fRedColorCheckBox" << 2 << 224;
    // A mode outside 2 to 5 has no item in the combo: it shows as "Left Move" and OK saves 2. A
    // colour that matches no box leaves all three unchecked, and OK keeps the number as it was.
    QTest::newRow("mode 1 saves 2, colour 3 kept") << 1304 << "Left Move" << "" << 2 << 3;
    QTest::newRow("mode 0 saves 2, yellow") << 1305 << "Left Move" << "fYellowColorCheckBox" << 2 << 252;
    QTest::newRow("mode 7 saves 2, colour 0 kept") << 1306 << "Left Move" << "" << 2 << 0;
    QTest::newRow("mode 3, green") << 1307 << "Right Move" << "fGreenColorCheckBox" << 3 << 28;
    QTest::newRow("mode 4") << 1308 << "Up Move" << "fYellowColorCheckBox" << 4 << 252;
    QTest::newRow("mode 5") << 1309 << "Down Move" << "fRedColorCheckBox" << 5 << 224;
}

void TestD54Dialog::ledShownAndKept()
{
    QFETCH(int, id);
    QFETCH(QString, mode);
    QFETCH(QString, colour);
    QFETCH(int, savedMode);
    QFETCH(int, savedColour);
    NxMic mic = cached(id);
    // OK writes into mic, so the text to compare with has to be copied first.
    const NxMic before = mic;
    NxD54SettingDialog d(&mic);
    auto* moves = child<QComboBox>(&d, "fMoveComboBox");
    QCOMPARE(comboIds(moves), (QList<int>{2, 3, 4, 5}));
    QCOMPARE(moves->currentText(), mode);
    QCOMPARE(checkedColour(&d), colour);
    QCOMPARE(child<QLineEdit>(&d, "fDispTextLineEdit")->text(), QString::fromStdString(before.ledTxt));
    QCOMPARE(child<QSpinBox>(&d, "fSwitchTimeSpinBox")->value(), 5);
    d.slot_ok_clicked();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(mic.switchMode, savedMode);
    QCOMPARE(mic.ledColor, savedColour);
    QCOMPARE(mic.ledTxt, before.ledTxt);
    QCOMPARE(mic.displayTime, 5);
    if (id == 1301) {
        d.show();
        saveGrab(&d, "NxD54SettingDialog");
    }
}

void TestD54Dialog::colourBoxesExclusive()
{
    NxMic mic = cached(1301);
    NxD54SettingDialog d(&mic);
    // This record opens with red checked, so the click must also uncheck red; the saved colour
    // goes from 224 to 28.
    child<QCheckBox>(&d, "fGreenColorCheckBox")->click();
    QCOMPARE(checkedColour(&d), QStringLiteral("fGreenColorCheckBox"));
    d.slot_ok_clicked();
    QCOMPARE(mic.ledColor, 28);
}

void TestD54Dialog::switchTimeBounds()
{
    NxMic mic = cached(1301);
    NxD54SettingDialog d(&mic);
    auto* time = child<QSpinBox>(&d, "fSwitchTimeSpinBox");
    // The spin box pulls a value outside its range to the nearer end: 0 becomes 1 and 256 becomes
    // 255.
    time->setValue(0);
    QCOMPARE(time->value(), 1);
    time->setValue(256);
    QCOMPARE(time->value(), 255);
    // The outer spaces and the Chinese characters must reach the record unchanged: OK does not
    // trim this field.
    child<QLineEdit>(&d, "fDispTextLineEdit")->setText(QStringLiteral("  出口 左 "));
    d.slot_ok_clicked();
    QCOMPARE(mic.displayTime, 255);
    QCOMPARE(mic.ledTxt, std::string("  出口 左 "));
}

void TestD54Dialog::ledNumbersWithinRange_data()
{
    // Text columns, because several of the numbers do not fit an int.
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("heldColour");
    QTest::addColumn<int>("heldTime");
    QTest::newRow("inside") << "28" << "30" << 28 << 30;
    QTest::newRow("the ends") << "255" << "1" << 255 << 1;
    QTest::newRow("just beyond") << "256" << "0" << 255 << 1;
    QTest::newRow("negative") << "-1" << "-5" << 0 << 1;
    QTest::newRow("2^31") << "2147483648" << "2147483648" << 255 << 255;
    // Cut to 32 bits these would be 28 and 5, both within range, so this row tells holding at the
    // upper end from wrapping around.
    QTest::newRow("2^32 + 28") << "4294967324" << "4294967301" << 255 << 255;
    QTest::newRow("below the int range") << "-4294967296" << "-4294967296" << 0 << 1;
}

// The server's LED colour (an RGB332 byte, 0..255) and switch time (1..255 s) are held inside
// their ranges, a number beyond one as its nearer end; the dialog shows the time held and the
// LED change sends both as held.
void TestD54Dialog::ledNumbersWithinRange()
{
    QFETCH(QString, colour);
    QFETCH(QString, time);
    QFETCH(int, heldColour);
    QFETCH(int, heldTime);
    const int id = 1312;
    const Json::Value row = fx.installation->rowCopy("dsk54", id);
    const std::string name = SimInstallation::text(row, "name");
    // Runs on every way out, including a failed comparison. The name goes back last, so its
    // arrival in the cache shows that the numbers before it were read; the wait also relies on
    // this row's own switch time being 5.
    auto restore = qScopeGuard([&] {
        fx.installation->setValue("dsk54", id, "ledColor", SimInstallation::text(row, "ledColor"));
        fx.installation->setValue("dsk54", id, "displayTime", SimInstallation::text(row, "displayTime"));
        fx.installation->setValue("dsk54", id, "name", name);
        if (!QTest::qWaitFor([&] { return cached(id).name == name && cached(id).displayTime == 5; }, 10000))
            qWarning("the LED-microphone cache did not take the microphone back");
    });
    // The pushes come in order: the rename behind the numbers tells they have been read.
    const std::string marker = std::string("led ") + QTest::currentDataTag();
    QVERIFY(fx.installation->setValue("dsk54", id, "ledColor", colour.toStdString()));
    QVERIFY(fx.installation->setValue("dsk54", id, "displayTime", time.toStdString()));
    QVERIFY(fx.installation->setValue("dsk54", id, "name", marker));
    // The marker contains the data tag, so a name left by another row cannot end this wait early.
    QTRY_COMPARE(cached(id).name, marker);
    NxMic mic = cached(id);
    QCOMPARE(mic.ledColor, heldColour);
    QCOMPARE(mic.displayTime, heldTime);
    {
        NxMic shown = mic;
        NxD54SettingDialog d(&shown);
        QCOMPARE(child<QSpinBox>(&d, "fSwitchTimeSpinBox")->value(), heldTime);
    }
    // The log still holds the requests of earlier rows, so only the increase is checked.
    const size_t before = fx.sim.received("POST", "ModD54Led").size();
    QCOMPARE(NxD54ListMgr::instance()->modD54(mic, 1), 0);
    const std::vector<SimRequest> got = fx.sim.received("POST", "ModD54Led");
    QCOMPARE(got.size(), before + 1);
    const QJsonObject sent = QJsonDocument::fromJson(QByteArray::fromStdString(got.back().body)).object();
    // toString() gives an empty string for a JSON number, so this also requires the values to be
    // sent as strings.
    QCOMPARE(sent.value("LedColor").toString(), QString::number(heldColour));
    QCOMPARE(sent.value("DisplayTime").toString(), QString::number(heldTime));
}

void TestD54Dialog::keyPresets_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("targets");
    QTest::newRow("server microphone") << 1301 << "mic:1601" << 11;
    QTest::newRow("group 2") << 1302 << "group:2" << 11;
    QTest::newRow("group 4") << 1304 << "group:4" << 11;
    // A readable answer without a row for this microphone still fills the lists; the two
    // unreadable answers below leave them empty.
    QTest::newRow("no row") << 1305 << "none" << 11;
    QTest::newRow("empty answer") << 1312 << "none" << 0;
    QTest::newRow("answer not JSON") << 1313 << "none" << 0;
}

void TestD54Dialog::keyPresets()
{
    QFETCH(int, id);
    QFETCH(QString, key);
    QFETCH(int, targets);
    NxMic mic = cached(id);
    NxD54SettingDialog d(&mic);
    QCOMPARE(keyState(&d), key);
    // A stored key is preset in the boxes, yet the call settings stay switched off until the
    // operator turns them on.
    QVERIFY(!d.callConfigChecked());
    // Server microphones only: no mobile terminal is offered for this key.
    QCOMPARE(child<QComboBox>(&d, "fBlueMicComboBox")->count(), targets);
    QCOMPARE(comboIds(child<QComboBox>(&d, "fBlueGroupComboBox")), targets ? groupIds() : QList<int>());
}

void TestD54Dialog::unreadableAnswerShowsNoOtherRows()
{
    NxMic first = cached(1301);
    { NxD54SettingDialog d(&first); QCOMPARE(keyState(&d), QStringLiteral("mic:1601")); }
    // The first dialog has just read a real key, so rows kept from that answer would show up in
    // the next one.
    fx.refuse("D54ButtonCall");
    NxMic other = cached(1302);
    NxD54SettingDialog d(&other);
    QCOMPARE(keyState(&d), QStringLiteral("none"));
    QCOMPARE(child<QComboBox>(&d, "fBlueMicComboBox")->count(), 0);
    fx.clearFaults();
    // A readable answer carrying another microphone's row presets nothing either.
    fx.answerPlain("D54ButtonCall", R"([{"terminalId":"1301","startCall":"ButtonPushDown",)"
                                    R"("stopCall":"ButtonLongPress","dsk61Id":"1601","groupId":"0"}])");
    NxMic third = cached(1307);
    NxD54SettingDialog d3(&third);
    QCOMPARE(keyState(&d3), QStringLiteral("none"));
}

void TestD54Dialog::buttonCallRow()
{
    NxMic mic = cached(1304);
    {
        // With the call settings left off, OK builds no row: terminalId stays 0 and startCall
        // empty, although this microphone has group 4 stored.
        NxD54SettingDialog d(&mic);
        d.slot_ok_clicked();
        QCOMPARE(d.btnCallRow().terminalId, 0);
        QVERIFY(d.btnCallRow().startCall.empty());
    }
    NxD54SettingDialog d(&mic);
    child<QGroupBox>(&d, "fCallConfigGroupBox")->setChecked(true);
    // Checking the microphone box must uncheck the preset group box, and the row then carries 1602
    // with group 0 instead of the stored 4.
    child<QCheckBox>(&d, "fBlueMicCheckBox")->setChecked(true);
    QVERIFY(!child<QCheckBox>(&d, "fBlueGroupCheckBox")->isChecked());
    auto* mics = child<QComboBox>(&d, "fBlueMicComboBox");
    mics->setCurrentIndex(mics->findData(1602));
    d.slot_ok_clicked();
    const NxMicBtnCall& r = d.btnCallRow();
    QCOMPARE(r.terminalId, 1304);
    QCOMPARE(r.startCall, std::string("ButtonPushDown"));
    QCOMPARE(r.stopCall, std::string("ButtonLongPress"));
    QCOMPARE(r.dsk61Id, 1602);
    QCOMPARE(r.groupId, 0);
}

void TestD54Dialog::emptyNameKeepsDialogOpen()
{
    ModalScript script;
    NxMic mic = cached(1301);
    NxD54SettingDialog d(&mic);
    child<QLineEdit>(&d, "fNameEdit")->clear();
    child<QLineEdit>(&d, "fDispTextLineEdit")->setText(QStringLiteral("changed"));
    d.slot_ok_clicked();
    QCOMPARE(script.texts(), QStringList{"The name cannot be empty!"});
    // A dialog that was never accepted reports Rejected, so this shows that OK did not close it.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // The typed "changed" must not reach the record when the name is refused.
    QCOMPARE(mic.ledTxt, std::string("Welcome"));
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestD54Dialog)
#include "tst_d54dialog.moc"
