/*
 * Shows one capture unit's name, volume and sample rate and writes the edited values back into the
 * same record. setCap has to come first, because it stores the pointer that readInto writes
 * through. On OK the name is checked, readInto updates the record, and the commit step then
 * decides whether the dialog closes.
 */
#include "ui/terminals/NxSetCapDialog.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxCap.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"

#include "ui_fSetCapForm.h"

#include <QIcon>

namespace {

const int BroadcastingState = 2;

} // namespace

NxSetCapDialog::NxSetCapDialog()
    : ui(new Ui_fSetCapForm)
    , m_drag(this)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/images/edit20x20.png")));
    ui->iconLabel->setPixmap(QPixmap(QStringLiteral(":/images/edit20x20.png")));
    setWindowTitle(NxTipsInfo::setNameText());
    ui->titleNameLabel->setText(NxTipsInfo::setNameText());
    // The limit counts characters, not bytes: a name of 32 Chinese characters takes more than 32
    // bytes in the local encoding.
    ui->fNameEdit->setMaxLength(32);
    ui->fCapVolSlider->setRange(0, 100);
    ui->fCapVolSpinBox->setRange(0, 100);
    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxSetCapDialog::accept);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &NxSetCapDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &NxSetCapDialog::reject);
    // Slider and spin box drive each other without looping, because Qt emits valueChanged only on
    // a real change. Moving the slider to 40 sets the box to 40, whose signal finds the slider
    // already at 40.
    connect(ui->fCapVolSlider, &QSlider::valueChanged, ui->fCapVolSpinBox, &QSpinBox::setValue);
    connect(ui->fCapVolSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), ui->fCapVolSlider,
            &QSlider::setValue);
}

NxSetCapDialog::~NxSetCapDialog() = default;

void NxSetCapDialog::setCap(NxCap* cap)
{
    m_cap = cap;
    // Null leaves the widgets as they are and turns readInto into a no-op.
    if (!cap)
        return;
    ui->fNameEdit->setText(localToQString(cap->name.c_str()));
    ui->fCapVolSlider->setValue(cap->capVol);
    ui->fCapVolSpinBox->setValue(cap->capVol);
    switch (cap->capSamplerate) {
    case 16000:
        ui->fNormalQualityRBtn->setChecked(true);
        break;
    case 24000:
        ui->fMediumQualityRBtn->setChecked(true);
        break;
    case 32000:
        ui->fHighQualityRBtn->setChecked(true);
        break;
    default:
        break;
    }
    // A disabled radio button keeps its checked state, so for a broadcasting unit at 16000, 24000
    // or 32000 readInto writes the same rate back.
    const bool rateFree = cap->status != BroadcastingState;
    for (QRadioButton* radio : {ui->fHighQualityRBtn, ui->fMediumQualityRBtn, ui->fNormalQualityRBtn})
        radio->setEnabled(rateFree);
}

void NxSetCapDialog::accept()
{
    const QByteArray name = ui->fNameEdit->text().toLocal8Bit();
    if (name.isEmpty()) {
        NxModal::message(tr("The name cannot be empty！"), 1);
        return;
    }
    // The record must hold the new values before committed() runs, as that step sends the record.
    // After a refusal the record keeps them, and the next OK writes the widgets' values over it
    // again.
    readInto();
    if (committed())
        QDialog::accept();
}

void NxSetCapDialog::readInto()
{
    if (!m_cap)
        return;
    m_cap->name = ui->fNameEdit->text().toLocal8Bit().toStdString();
    m_cap->capVol = ui->fCapVolSpinBox->value();
    // No radio on (a rate the dialog does not name) reads as the medium rate.
    if (ui->fNormalQualityRBtn->isChecked())
        m_cap->capSamplerate = 16000;
    else if (ui->fMediumQualityRBtn->isChecked() || !ui->fHighQualityRBtn->isChecked())
        m_cap->capSamplerate = 24000;
    else
        m_cap->capSamplerate = 32000;
}

void NxSetCapDialog::reject()
{
    QDialog::reject();
}

void NxSetCapDialog::mousePressEvent(QMouseEvent* event)
{
    // Press, move and release all go to m_drag, which was constructed with this dialog, instead of
    // to the base class handlers.
    m_drag.mousePressEvent(event);
}

void NxSetCapDialog::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.mouseMoveEvent(event);
}

void NxSetCapDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.mouseReleaseEvent(event);
}
