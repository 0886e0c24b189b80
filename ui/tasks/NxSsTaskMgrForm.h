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

    // Runs the timer-task editor on `task`, which commits it with `op` once its checks passed. With
    // an error text a refused request shows it and keeps the editor open with what was typed;
    // without one the editor closes on any answer. The last request's result (0 done), 0 when the
    // editor was cancelled before any request. The timer-task page edits through it.
    static int execEditDialog(NxSsTask* task, int op, QWidget* parent, const QString& errorText = QString());

public slots:
    void slot_showTaskList() override;
    void slot_addClicked() override;
    void slot_editClicked() override;
    void slot_startTaskClicked();
    void slot_stopTaskClicked();
};
