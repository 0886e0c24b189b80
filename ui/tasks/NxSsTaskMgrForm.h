#pragma once

#include "ui/tasks/NxBaseTaskMgrForm.h"

// The page of manual tasks (kind 2), which the operator creates, edits, starts and stops, or of
// tasks that outside software started (kind 4), which it only shows and can stop.
class NxSsTaskMgrForm : public NxBaseTaskMgrForm
{
    Q_OBJECT
public:
    explicit NxSsTaskMgrForm(int taskType);
    ~NxSsTaskMgrForm() override;

    int taskType() const { return m_pageKind; }
    void setupTexts() override;

    // The timer-task editor on `task`, committed with `op` (execTimerEditor of the base).
    static int execEditDialog(NxSsTask* task, int op, QWidget* parent, const QString& errorText = QString());

public slots:
    void slot_showTaskList() override;
    void slot_addClicked() override;
    void slot_editClicked() override;
};
