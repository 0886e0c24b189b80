/*
 * Sets up the sound-source page over the shared task page and routes its add and edit actions into
 * the sound-source editor. Both hand the editor a commit step taken from the base, so the task is
 * sent while the editor is still open. An edit starts from the cached copy of the task, and a row
 * whose id is not in the cache does nothing.
 */
#include "ui/tasks/NxPlanTaskMgrForm.h"

#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/tasks/NxTaskEditors.h"
#include "ui_fTaskInfoForm.h"

#include <QTableWidget>

NxPlanTaskMgrForm::NxPlanTaskMgrForm()
    : NxBaseTaskMgrForm(nullptr)
{
    setObjectName(QStringLiteral("NxPlanTaskMgrForm"));
    m_pageKind = 1;
    setupTexts();

    connectPageSignals(false);
    connect(ui->fTaskTableWidget, &QTableWidget::itemDoubleClicked, this, &NxPlanTaskMgrForm::slot_editClicked);
    connect(ui->fTaskTableWidget, &QTableWidget::itemClicked, this, &NxPlanTaskMgrForm::slot_widgetItemClicked);

    fillTable();
    // Replaces the title setupTexts() set above, so the order of the two calls decides which one
    // shows.
    ui->tableNameLable->setText(QStringLiteral("预案列表"));
    ui->fSchemeTitleText->hide();
    ui->fSchemeNameText->hide();
    ui->fTaskTableWidget->hideColumn(ColStart);
    ui->fTaskTableWidget->hideColumn(ColNumber);
}

NxPlanTaskMgrForm::~NxPlanTaskMgrForm() = default;

void NxPlanTaskMgrForm::setupTexts()
{
    ui->fStartTask->hide();
    ui->tableNameLable->setText(tr("Sound Source List"));
}

void NxPlanTaskMgrForm::slot_showTaskList()
{
    fillTable();
}

void NxPlanTaskMgrForm::slot_addClicked()
{
    NxSsTask task;
    task.id = 0;
    task.state = 2;
    task.kind = 1;
    // Saved from inside the editor, so a refusal keeps it open with what was typed. What the
    // page adds is an idle sound-source task, whatever the editor returned.
    NxTaskEditors::Commit commit = commitStep(tr("Add Error!"));
    // The base's send is copied out before commit.send is replaced; a lambda calling commit.send
    // itself would never end.
    const auto send = commit.send;
    commit.send = [send](NxSsTask& edited, int op, int* cseq) {
        if (op == NxSsTask::OpAdd) {
            edited.state = 2;
            edited.kind = 1;
        }
        return send(edited, op, cseq);
    };
    NxTaskEditors::editSoundSourceTask(task, this, commit);
}

void NxPlanTaskMgrForm::slot_editClicked()
{
    NxSsTask task;
    if (!findCachedTask(currentTaskId(), task))
        return;
    if (task.broadcastType == 4) {
        NxModal::message(tr("Mic broadcast it is not editable!"), 1, NxTipsInfo::tipsText());
        return;
    }
    // Checked after the microphone test, so a running task of type 4 gets the microphone message
    // only.
    if (!notRunning(task, tr("Task is runnig, it is not editable!")))
        return;
    NxTaskEditors::editSoundSourceTask(task, this, commitStep(tr("Edit Error!")));
}

void NxPlanTaskMgrForm::slot_widgetItemClicked(QTableWidgetItem* widget_item)
{
    if (!widget_item)
        return;
    NxSsTask task;
    // The click may land in another column, so the id is read from the name cell of that row.
    if (!findCachedTask(itemId(widget_item->row(), ColName), task))
        return;
    const bool editable = task.broadcastType != 4;
    ui->fEditBtn->setEnabled(editable);
    ui->fDelBtn->setEnabled(editable);
}
