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
    // The one place that sets the scheme label's text.
    void setSchemeLabel(const QString& name);
    // Shows the name of the scheme of kind 0 with that id; false (label unchanged) when the
    // cache does not hold it.
    bool showSchemeName(int id);
    // New is offered only while the cache holds the listed scheme; true when it does.
    bool updateNewButton();
    // The listed scheme was deleted: unless the pane has announced one to follow it, its name
    // and tasks leave the page.
    void leaveGoneScheme();

    QtSchemeInfo* m_schemePane = nullptr;
};
