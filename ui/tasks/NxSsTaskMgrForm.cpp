#include "ui/tasks/NxSsTaskMgrForm.h"

#include "model/services/NxSsTaskDataMgr.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/tasks/NxTaskEditors.h"
#include "ui_fTaskInfoForm.h"

#include <QTableWidget>

NxSsTaskMgrForm::NxSsTaskMgrForm(int taskType)
    : NxBaseTaskMgrForm(nullptr)
{
    setObjectName(QStringLiteral("NxSsTaskMgrForm"));
    m_pageKind = taskType;
    setupTexts();

    if (NxSsTaskDataMgr* cache = taskCache())
        connect(cache, &NxSsTaskDataMgr::gotTaskList, this, &NxSsTaskMgrForm::slot_showTaskList);
    connect(ui->fNewBtn, &QPushButton::clicked, this, &NxSsTaskMgrForm::slot_addClicked);
    connect(ui->fEditBtn, &QPushButton::clicked, this, &NxSsTaskMgrForm::slot_editClicked);
    connect(ui->fStartTask, &QPushButton::clicked, this, &NxSsTaskMgrForm::slot_startTaskClicked);
    connect(ui->fStopTask, &QPushButton::clicked, this, &NxSsTaskMgrForm::slot_stopTaskClicked);
    if (m_pageKind != 4) {
        connect(ui->fTaskTableWidget, &QTableWidget::itemDoubleClicked, this, &NxSsTaskMgrForm::slot_editClicked);
        connect(ui->fTaskTableWidget, &QTableWidget::itemClicked, this, &NxSsTaskMgrForm::widget_item_clicked);
    }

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
    if (!task)
        return 0;
    int result = 0;
    NxTaskEditors::editTimerTask(*task, parent, [&](NxSsTask& edited) {
        result = commit(edited, op);
        if (result == 0 || errorText.isEmpty())
            return true;
        NxModal::message(errorText, 1, NxTipsInfo::tipsText());
        return false;
    });
    return result;
}

void NxSsTaskMgrForm::slot_showTaskList()
{
    fillTable();
}

void NxSsTaskMgrForm::slot_addClicked()
{
    NxSsTask task;
    task.kind = m_pageKind;
    task.id = 0;
    task.state = 2;
    execEditDialog(&task, NxSsTask::OpAdd, this, tr("Add Error!"));
}

void NxSsTaskMgrForm::slot_editClicked()
{
    NxSsTask task;
    if (!findCachedTask(currentTaskId(), task))
        return;
    if (task.state == 1) {
        NxModal::message(tr("Task is runnig, it is not editable!"), 1, NxTipsInfo::tipsText());
        return;
    }
    execEditDialog(&task, NxSsTask::OpMod, this, tr("Edit Error!"));
}

void NxSsTaskMgrForm::slot_startTaskClicked()
{
    startOrStopTask(true);
}

void NxSsTaskMgrForm::slot_stopTaskClicked()
{
    startOrStopTask(false);
}
