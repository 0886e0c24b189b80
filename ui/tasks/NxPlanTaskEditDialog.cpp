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
    editorReady();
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

NxTaskEditTexts NxPlanTaskEditDialog::texts() const
{
    NxTaskEditTexts t;
    t.idHeader = tr("ID");
    t.ipHeader = tr("IP");
    t.emptyName = tr("The name cannot be empty!");
    t.noPlayMode = tr("Play times or counts must be selected!");
    t.zeroTime = tr("Play time con't be 0!");
    t.zeroCount = tr("Play counts con't be 0!");
    t.noPlayFile = tr("Please select play file!");
    t.noCapUnit = tr("Please select terminal!");
    t.emptyTts = tr("Tts content can't be empty!");
    t.refusedNames = tr("The file name must not contain \"@#$%\", \"#$%\" or \"!!!\":\n%1");
    return t;
}

void NxPlanTaskEditDialog::readAll()
{
    checkNameVolume();
    checkPlayMode();
    checkContent();
}

void NxPlanTaskEditDialog::slot_okClicked()
{
    if (checkNameVolume() && checkPlayMode() && checkContent())
        acceptIfCommitted();
}

void NxPlanTaskEditDialog::slot_delPlayFile(int row, int)
{
    content->removePlayRow(row);
}
