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

    // Runs the timer-task editor on `task`; when accepted, commits it with `op`. The request's
    // result (0 done), or 0 when the editor was cancelled. The timer-task page edits through it.
    static int execEditDialog(NxSsTask* task, int op, QWidget* parent);

public slots:
    void slot_showTaskList() override;
    void slot_addClicked() override;
    void slot_editClicked() override;
    void slot_startTaskClicked();
    void slot_stopTaskClicked();
};
