/*
 * Shows one LED microphone's record in widgets and, on OK, writes the widgets back into that same
 * record before running the page's commit step. Construction builds the widget helpers, connects
 * the signals, reads the key rows from the server and last snapshots what the widgets show. The
 * page hands that snapshot to its edits as the state at opening. Both the snapshot and OK read
 * through basic->save(), saveLed() and keyRow(), so the two can be compared field by field.
 */
#include "ui/terminals/NxD54SettingDialog.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxD54ListMgr.h"
#include "ui/base/NxModal.h"
#include "ui_fD54SettingForm.h"

#include <QButtonGroup>

// The order matters: initWindow() creates basic, colors and key, which the two calls after it
// dereference.
NxD54SettingDialog::NxD54SettingDialog(NxMic* mic)
    : drag(this)
    , ui(new Ui::fD54SettingForm)
    , mic(mic)
{
    ui->setupUi(this);
    initWindow();
    initConnect();
    initTargets();
    ui->fCallConfigGroupBox->setChecked(false);
    // Read back from the widgets instead of kept as a plain copy, because a widget may show
    // something else than the record: a switchMode of 9 opens on "Left Move", so shown holds 2
    // while *mic still holds 9.
    shown = *mic;
    basic->save(shown);
    saveLed(shown);
    shownRows = {keyRow()};
}

NxD54SettingDialog::~NxD54SettingDialog() = default;

QList<NxKeyRowField> NxD54SettingDialog::targetKeys() const
{
    return {{startCall, stopCall, tr("Call key")}};
}

bool NxD54SettingDialog::callConfigChecked() const
{
    return ui->fCallConfigGroupBox->isChecked();
}

void NxD54SettingDialog::initWindow()
{
    setMouseTracking(true);
    ui->iconLabel->setPixmap(QPixmap(":/images/edit20x20.png"));
    setWindowIcon(QIcon(":/images/edit20x20.png"));
    setWindowTitle(tr("Mic Setting"));
    ui->titleNameLabel->setText(tr("Mic Setting"));
    ui->dialogCloseBtn->setFixedSize(23, 25);

    QSlider* const sliders[] = {ui->fCapSlider, ui->fTalkSlider, ui->fRingSlider, ui->fBcastSlider};
    QSpinBox* const spins[] = {ui->fCapSpinBox, ui->fTalkSpinBox, ui->fRingSpinBox, ui->fBcastSpinBox};
    basic = std::make_unique<NxMicBasicFields>(ui->fNameEdit, sliders, spins);
    basic->show(*mic);

    // The ids 1 to 3 are what saveLed() switches on; they are not the colour bytes. Being
    // exclusive, the group lets at most one box be checked.
    colors = new QButtonGroup(this);
    colors->setExclusive(true);
    colors->addButton(ui->fRedColorCheckBox, 1);
    colors->addButton(ui->fGreenColorCheckBox, 2);
    colors->addButton(ui->fYellowColorCheckBox, 3);
    showLed();

    key = std::make_unique<NxBtnCallPair>(ui->fBlueGroupCheckBox, ui->fBlueGroupComboBox, ui->fBlueMicCheckBox,
                                          ui->fBlueMicComboBox, this);
    // The form's size, grown when the rows need more (a larger font must not squeeze them).
    resize(size().expandedTo(layout()->sizeHint()));
}

void NxD54SettingDialog::showLed()
{
    ui->fDispTextLineEdit->setText(localToQString(mic->ledTxt.c_str()));
    // A spin box clamps to its range, so an out-of-range time shows as the nearest bound and is
    // saved as that.
    ui->fSwitchTimeSpinBox->setValue(mic->displayTime);
    ui->fMoveComboBox->addItem(tr("Left Move"), 2);
    ui->fMoveComboBox->addItem(tr("Right Move"), 3);
    ui->fMoveComboBox->addItem(tr("Up Move"), 4);
    ui->fMoveComboBox->addItem(tr("Down Move"), 5);
    // A mode outside 2..5 opens on "Left Move", as the page shows it, rather than on no item
    // (which would save a mode of 0).
    const int index = ui->fMoveComboBox->findData(mic->switchMode);
    ui->fMoveComboBox->setCurrentIndex(index >= 0 ? index : 0);
    // Another colour byte checks no box; checkedId() is then -1 and saveLed() keeps the stored
    // byte, though the page's table words it as red.
    if (mic->ledColor == Red)
        ui->fRedColorCheckBox->setChecked(true);
    else if (mic->ledColor == Green)
        ui->fGreenColorCheckBox->setChecked(true);
    else if (mic->ledColor == Yellow)
        ui->fYellowColorCheckBox->setChecked(true);
}

void NxD54SettingDialog::initConnect()
{
    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxD54SettingDialog::slot_ok_clicked);
    // Connected before initTargets(), so a box that changes while the stored target is being shown
    // passes through these slots too.
    connect(ui->fBlueGroupCheckBox, &QCheckBox::stateChanged, this,
            &NxD54SettingDialog::slot_setBlueGroupStateChanged);
    connect(ui->fBlueMicCheckBox, &QCheckBox::stateChanged, this, &NxD54SettingDialog::slot_setBlueMicStateChanged);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QWidget::close);
    basic->connectPairs();
}

void NxD54SettingDialog::initTargets()
{
    NxD54ListMgr* cache = NxD54ListMgr::instance();
    // Without a fresh answer the key shows no setting and both combos stay empty.
    if (cache->requestD54BtnCallList(mic) != 0)
        return;
    storedRows = nxOwnBtnCalls(cache->getD54BtnCallList(), mic->terminalId);
    // This key calls server microphones only, not mobile terminals.
    key->fill(nxServerMicTargets(), nxCallGroupTargets());
    // Matched by the start text alone. The combos are filled first, so the stored target has
    // entries to be found among.
    for (const NxMicBtnCall& r : storedRows) {
        if (r.startCall == startCall)
            key->show(r);
    }
}

// The name is checked before anything is written, so an empty one leaves the caller's record
// untouched.
bool NxD54SettingDialog::saveBasic()
{
    if (basic->nameEmpty()) {
        NxModal::message(tr("The name cannot be empty!"), 1);
        return false;
    }
    basic->save(*mic);
    return true;
}

void NxD54SettingDialog::saveButtonCall()
{
    // Built afresh at each OK: a second one after a refusal may have the box cleared.
    row = ui->fCallConfigGroupBox->isChecked() ? keyRow() : NxMicBtnCall();
}

NxMicBtnCall NxD54SettingDialog::keyRow() const
{
    NxMicBtnCall out;
    out.terminalId = mic->terminalId;
    out.startCall = startCall;
    out.stopCall = stopCall;
    key->save(out);
    return out;
}

// Takes the record as a parameter because it fills both the snapshot at opening and the edited
// record on OK.
void NxD54SettingDialog::saveLed(NxMic& record) const
{
    record.ledTxt = ui->fDispTextLineEdit->text().toLocal8Bit().toStdString();
    record.displayTime = ui->fSwitchTimeSpinBox->value();
    record.switchMode = ui->fMoveComboBox->currentData().toInt();
    switch (colors->checkedId()) {
    case 1: record.ledColor = Red; break;
    case 2: record.ledColor = Green; break;
    case 3: record.ledColor = Yellow; break;
    default: break; // none checked: the stored colour stays
    }
}

// The row and the record must be complete before committed(), since the page's step reads both
// while the dialog is still open.
void NxD54SettingDialog::slot_ok_clicked()
{
    if (!saveBasic())
        return;
    saveButtonCall();
    saveLed(*mic);
    if (!committed())
        return;
    accept();
}

void NxD54SettingDialog::slot_setBlueGroupStateChanged(int)
{
    key->groupStateChanged();
}

void NxD54SettingDialog::slot_setBlueMicStateChanged(int)
{
    key->micStateChanged();
}

void NxD54SettingDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxD54SettingDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxD54SettingDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
