/*
 * Lets the operator edit one call microphone's basic settings, the call targets of its three keys
 * and its alarm input. The constructor fills the widgets from the given record and from key rows
 * freshly requested through NxD52ListMgr, then stores what the widgets show as the baseline for
 * finding changes. OK writes the basic values into the caller's record, collects the key rows if
 * the call configuration is on, and closes the dialog only when committed() succeeds. Stored rows
 * are matched to keys by their start event name.
 */
#include "ui/terminals/NxD52SettingDialog.h"

#include "model/devices/NxD52ListMgr.h"
#include "ui/base/NxModal.h"
#include "ui_fMicSettingForm.h"

namespace {
// The event names of each key's row, in the order of the rows sent (Middle, Left, Right) and
// of the alarm input.
const char* const startNames[] = {"ButtonPopUp", "AlarmShortPress", "Alarm2ShortPress"};
// Runs parallel to startNames, and the index is the key. Index 1 pairs "AlarmShortPress" with
// "AlarmLongPress" and is the left key; despite those names, the alarm input is the separate
// Backup pair below.
const char* const stopNames[] = {"ButtonLongPress", "AlarmLongPress", "Alarm2LongPress"};
const char* const alarmStart = "BackupShortPress";
const char* const alarmStop = "BackupLongPress";
} // namespace

// `mic` is dereferenced here and kept as a plain pointer, so it must not be null and must outlive
// the dialog. The order matters: initWindow creates `basic` and `keys`, which the later steps use,
// and the baselines are taken last, once the stored rows are on screen.
NxD52SettingDialog::NxD52SettingDialog(NxMic* mic)
    : drag(this)
    , ui(new Ui::fMicSettingForm)
    , mic(mic)
{
    ui->setupUi(this);
    initWindow();
    initConnect();
    initTargets();
    // Starts from a full copy so that fields without a widget keep the record's values; save then
    // overwrites those the widgets hold.
    shown = *mic;
    basic->save(shown);
    shownRows = keyRows();
}

NxD52SettingDialog::~NxD52SettingDialog() = default;

// The labels follow the index order of the name arrays, so adding or moving a key means changing
// all three arrays together.
QList<NxKeyRowField> NxD52SettingDialog::targetKeys()
{
    const QString labels[] = {tr("Middle key"), tr("Left key"), tr("Right key")};
    QList<NxKeyRowField> out;
    for (int k = 0; k < KeyCount; ++k)
        out.append({startNames[k], stopNames[k], labels[k]});
    return out;
}

NxKeyRowField NxD52SettingDialog::alarmKey()
{
    return {alarmStart, alarmStop, tr("Alarm input")};
}

bool NxD52SettingDialog::callConfigChecked() const
{
    return ui->fCallConfigGroupBox->isChecked();
}

void NxD52SettingDialog::initWindow()
{
    // With tracking on, move events arrive even while no button is pressed, and they reach `drag`
    // as well.
    setMouseTracking(true);
    ui->iconLabel->setPixmap(QPixmap(":/images/edit20x20.png"));
    setWindowIcon(QIcon(":/images/edit20x20.png"));
    setWindowTitle(tr("Mic Setting"));
    ui->titleNameLabel->setText(tr("Mic Setting"));

    // Sliders and spin boxes are paired by position: capture, talk, ring, broadcast. Both arrays
    // must keep the same order.
    QSlider* const sliders[] = {ui->fCapSlider, ui->fTalkSlider, ui->fRingSlider, ui->fBcastSlider};
    QSpinBox* const spins[] = {ui->fCapSpinBox, ui->fTalkSpinBox, ui->fRingSpinBox, ui->fBcastSpinBox};
    basic = std::make_unique<NxMicBasicFields>(ui->fNameEdit, sliders, spins);
    basic->show(*mic);

    // Starts off and is not switched on by stored rows, so an OK sends key rows only if the
    // operator checks the box.
    ui->fCallConfigGroupBox->setChecked(false);
    // The form names its widgets by colour: the blue ones belong to the middle key, the red ones
    // to the left and right keys.
    keys[Middle] = std::make_unique<NxBtnCallPair>(ui->fBlueGroupCheckBox, ui->fBlueGroupComboBox, ui->fBlueMicCheckBox,
                                     ui->fBlueMicComboBox, this);
    keys[Left] = std::make_unique<NxBtnCallPair>(ui->fRedLeftGroupCBox, ui->fRedLeftGroupCombo, ui->fRedLeftMicCb,
                                   ui->fRedLeftMicCombo, this);
    keys[Right] = std::make_unique<NxBtnCallPair>(ui->fRedRightGroupCBox, ui->fRedRightGroupCombo, ui->fRedRightMicCb,
                                    ui->fRedRightMicCombo, this);
    // Closed is the default; initTargets switches to open when it finds a stored alarm row.
    ui->fCloseAlarmradioButton->setChecked(true);
    ui->fOpenAlarmRadioButton->setChecked(false);
    ui->dialogCloseBtn->setFixedSize(23, 25);
    // The form's size, grown when the rows need more (a larger font must not squeeze them).
    resize(size().expandedTo(layout()->sizeHint()));
}

// Runs before initTargets, so a box checked while stored rows are shown already triggers its state
// slot and enables its combo.
void NxD52SettingDialog::initConnect()
{
    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxD52SettingDialog::slot_ok_clicked);
    connect(ui->fRedLeftGroupCBox, &QCheckBox::stateChanged, this,
            &NxD52SettingDialog::slot_setRedLeftGroupStateChanged);
    connect(ui->fRedLeftMicCb, &QCheckBox::stateChanged, this, &NxD52SettingDialog::slot_setRedLeftMicStateChanged);
    connect(ui->fRedRightGroupCBox, &QCheckBox::stateChanged, this,
            &NxD52SettingDialog::slot_setRedRightGroupStateChanged);
    connect(ui->fRedRightMicCb, &QCheckBox::stateChanged, this,
            &NxD52SettingDialog::slot_setRedRightMicStateChanged);
    connect(ui->fBlueGroupCheckBox, &QCheckBox::stateChanged, this,
            &NxD52SettingDialog::slot_setBlueGroupStateChanged);
    connect(ui->fBlueMicCheckBox, &QCheckBox::stateChanged, this, &NxD52SettingDialog::slot_setBlueMicStateChanged);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QWidget::close);
    basic->connectPairs();
}

void NxD52SettingDialog::initTargets()
{
    NxD52ListMgr* cache = NxD52ListMgr::instance();
    // Without a fresh answer no key shows a setting and the combos stay empty.
    if (cache->requestD52BtnCallList(mic) != 0)
        return;
    storedRows = nxOwnBtnCalls(cache->getD52BtnCallList(), mic->terminalId);

    // A key can call a server microphone or a mobile terminal; both go into one combo, server
    // microphones first.
    const QList<NxCallTarget> mics = nxServerMicTargets() + nxMobileTargets();
    const QList<NxCallTarget> groups = nxCallGroupTargets();
    // The combos must be filled before any row is shown, because showing a row looks up its target
    // id among the items.
    for (auto& key : keys)
        key->fill(mics, groups);

    // Only the start event decides where a row belongs; the stop event is not checked. A row with
    // an unknown start event changes no widget, and if two rows name the same key the later one is
    // shown last.
    for (const NxMicBtnCall& row : storedRows) {
        for (int k = 0; k < KeyCount; ++k) {
            if (row.startCall == startNames[k])
                keys[k]->show(row);
        }
        // The presence of the row alone means the alarm input is open; its targets are not looked
        // at.
        if (row.startCall == alarmStart) {
            ui->fOpenAlarmRadioButton->setChecked(true);
            ui->fCloseAlarmradioButton->setChecked(false);
        }
    }
}

// Builds one row per key in index order, then one alarm row, which is added even when the alarm is
// closed. In that case it carries the microphone's id but no event names. A key with neither box
// checked still gives a row, with both target ids 0.
std::vector<NxMicBtnCall> NxD52SettingDialog::keyRows() const
{
    std::vector<NxMicBtnCall> out;
    for (int k = 0; k < KeyCount; ++k) {
        NxMicBtnCall row;
        row.terminalId = mic->terminalId;
        row.startCall = startNames[k];
        row.stopCall = stopNames[k];
        keys[k]->save(row);
        out.push_back(row);
    }
    NxMicBtnCall alarm;
    alarm.terminalId = mic->terminalId;
    if (ui->fOpenAlarmRadioButton->isChecked()) {
        alarm.startCall = alarmStart;
        alarm.stopCall = alarmStop;
    }
    out.push_back(alarm);
    return out;
}

// An empty name stops here, before the record is touched. A failed commit leaves the dialog open
// with the typed values.
void NxD52SettingDialog::slot_ok_clicked()
{
    if (basic->nameEmpty()) {
        NxModal::message(tr("The name cannot be empty!"), 1);
        return;
    }
    // The record and `rows` are filled before committed() because the commit function reads them.
    // The record keeps the typed values even if the commit fails and the dialog is then cancelled.
    basic->save(*mic);
    // Clearing first drops rows left from an earlier OK that failed, in case the call
    // configuration has been switched off since.
    rows.clear();
    if (ui->fCallConfigGroupBox->isChecked())
        rows = keyRows();
    if (!committed())
        return;
    accept();
}

// The state argument is ignored, as the pair reads its own box. The two boxes exclude each other,
// so checking one also unchecks the other and both slots of that key run.
void NxD52SettingDialog::slot_setRedLeftGroupStateChanged(int)
{
    keys[Left]->groupStateChanged();
}

void NxD52SettingDialog::slot_setRedLeftMicStateChanged(int)
{
    keys[Left]->micStateChanged();
}

void NxD52SettingDialog::slot_setRedRightGroupStateChanged(int)
{
    keys[Right]->groupStateChanged();
}

void NxD52SettingDialog::slot_setRedRightMicStateChanged(int)
{
    keys[Right]->micStateChanged();
}

void NxD52SettingDialog::slot_setBlueGroupStateChanged(int)
{
    keys[Middle]->groupStateChanged();
}

void NxD52SettingDialog::slot_setBlueMicStateChanged(int)
{
    keys[Middle]->micStateChanged();
}

void NxD52SettingDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxD52SettingDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxD52SettingDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
