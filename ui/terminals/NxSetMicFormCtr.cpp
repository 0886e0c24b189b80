#include "ui/terminals/NxSetMicFormCtr.h"

#include "ui_fSetMicForm.h"

NxSetMicFormCtr::NxSetMicFormCtr(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::fSetMicForm)
{
    ui->setupUi(this);
    // toggled, not clicked: a box ticked from code enables the control as well.
    connect(ui->fSetVolumnCheckBox, &QCheckBox::toggled, this, &NxSetMicFormCtr::isSetVolumnClicked);
    isSetVolumnClicked();
}

NxSetMicFormCtr::~NxSetMicFormCtr() = default;

void NxSetMicFormCtr::isSetVolumnClicked()
{
    ui->fVolumnSpinBox->setEnabled(ui->fSetVolumnCheckBox->isChecked());
}
