#pragma once

#include "ui/tasks/NxBaseTaskMgrForm.h"

// The sound-source task page: tasks of kind 1, created and edited with the sound-source editor.
class NxPlanTaskMgrForm : public NxBaseTaskMgrForm
{
    Q_OBJECT
public:
    NxPlanTaskMgrForm();
    ~NxPlanTaskMgrForm() override;

    void setupTexts() override;

public slots:
    void slot_showTaskList() override;
    void slot_addClicked() override;
    void slot_editClicked() override;
    void slot_widgetItemClicked(QTableWidgetItem* widget_item);
};
