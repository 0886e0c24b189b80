#pragma once

#include "ui/base/NxPickListDialog.h"

#include <vector>

class NxPlanManage;

// What the owner of the plan list hands it: the ids of the plan tasks it holds.
struct NxPlanListOwnerData
{
    std::vector<int> planIds;
};

// Lists the plan tasks of the plan-task manager (user code, name, source kind, 101 minus level);
// add puts each selected task that the manager still holds into the owner's ids, once, and
// accepts. The dialog sends nothing.
class NxPlanListForm : public NxPickListDialog
{
    Q_OBJECT
public:
    // owner must outlive the dialog.
    explicit NxPlanListForm(NxPlanListOwnerData* owner, QWidget* parent = nullptr);

public slots:
    void task_getted();
    void addPlanClicked();

private:
    // The centre's plan-task manager; null without a view centre.
    static NxPlanManage* planManager();

    NxPlanListOwnerData* owner;
};
