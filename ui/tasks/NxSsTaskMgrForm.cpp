/*
 * Builds one page for two kinds of task, with the kind given at construction deciding its title
 * setup, its row clicks and its number column. Adding and editing go through the timer-editor
 * helpers of the base.
 */
#include "ui/tasks/NxSsTaskMgrForm.h"

#include "ui_fTaskInfoForm.h"

#include <QTableWidget>

NxSsTaskMgrForm::NxSsTaskMgrForm(int taskType)
    : NxBaseTaskMgrForm(nullptr)
{
    setObjectName(QStringLiteral("NxSsTaskMgrForm"));
    // Must be set before setupTexts() and the checks below, which all read it to choose the page's
    // form.
    m_pageKind = taskType;
    setupTexts();

    connectPageSignals(true);
    if (m_pageKind != 4)
        connectRowClicks();

    fillTable();
    ui->fSchemeTitleText->hide();
    ui->fSchemeNameText->hide();
    ui->fTaskTableWidget->hideColumn(ColStart);
    if (m_pageKind != 2)
        ui->fTaskTableWidget->hideColumn(ColNumber);
}

NxSsTaskMgrForm::~NxSsTaskMgrForm() = default;

void NxSsTaskMgrForm::setupTexts()
{
    if (m_pageKind == 4)
        showAsOutsideTaskPage();
}

int NxSsTaskMgrForm::execEditDialog(NxSsTask* task, int op, QWidget* parent, const QString& errorText)
{
    return execTimerEditor(task, op, parent, errorText);
}

void NxSsTaskMgrForm::slot_showTaskList()
{
    fillTable();
}

void NxSsTaskMgrForm::slot_addClicked()
{
    addInTimerEditor(tr("Add Error!"));
}

void NxSsTaskMgrForm::slot_editClicked()
{
    editInTimerEditor(tr("Task is runnig, it is not editable!"), tr("Edit Error!"));
}
