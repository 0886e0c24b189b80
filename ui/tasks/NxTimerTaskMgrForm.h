#pragma once

#include "ui/tasks/NxBaseTaskMgrForm.h"

class QtSchemeInfo;

// The timer-task page: the scheme pane above the task table, which lists the timer tasks of the
// scheme chosen in the pane. A task may only be started while its scheme is enabled.
class NxTimerTaskMgrForm : public NxBaseTaskMgrForm
{
    Q_OBJECT
public:
    explicit NxTimerTaskMgrForm(int taskType);
    ~NxTimerTaskMgrForm() override;

    int taskType() const { return m_pageKind; }
    void setupTexts() override;
    QtSchemeInfo* schemePane() const { return m_schemePane; }

public slots:
    void slot_showTaskList() override;
    void slot_addClicked() override;
    void slot_editClicked() override;
    void slot_showTaskList(int sch_id);
    void slot_startTaskClicked() override;

private:
    void initSchemePane();
    void connectSignals();
    // Shows the name of the scheme of kind 0 with that id; false (label unchanged) when the
    // cache does not hold it.
    bool showSchemeName(int id);

    QtSchemeInfo* m_schemePane = nullptr;
};
