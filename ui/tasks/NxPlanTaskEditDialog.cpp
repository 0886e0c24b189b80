#include "ui/tasks/NxPlanTaskEditDialog.h"

#include "model/services/NxSsTask.h"
#include "ui_fTaskEditDialog.h"

#include <QTableWidget>

NxPlanTaskEditDialog::NxPlanTaskEditDialog(NxSsTask* t)
    : NxBaseTaskEditDialog(t)
    , ui(new Ui::fTaskEditDialog)
{
    ui->setupUi(this);
    initEditor(nxTaskEditWidgets(*ui));
    connect(ui->fPlayTableWidget, &QTableWidget::cellDoubleClicked, this, &NxPlanTaskEditDialog::slot_delPlayFile);
}

NxPlanTaskEditDialog::~NxPlanTaskEditDialog() = default;

void NxPlanTaskEditDialog::initTexts()
{
    if (task->id == 0) {
        setWindowTitle(tr("New"));
        ui->titleNameLabel->setText(tr("New Sound Source Task"));
    } else {
        setWindowTitle(tr("Edit"));
        ui->titleNameLabel->setText(tr("Sound Source Task Edit"));
        ui->fNameEdit->setText(QString::fromLocal8Bit(task->name.c_str()));
    }
}

void NxPlanTaskEditDialog::slot_okClicked()
{
    if (!checkNameVolume(tr("The name cannot be empty!"))
        || !checkPlayMode(tr("Play time con't be 0!"), tr("Play counts con't be 0!"))
        || !checkContent(tr("Please select terminal!"), tr("Tts content can't be empty!")))
        return;
    acceptIfCommitted();
}

void NxPlanTaskEditDialog::slot_delPlayFile(int row, int)
{
    content->removePlayRow(row);
}
