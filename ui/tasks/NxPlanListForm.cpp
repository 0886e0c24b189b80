#include "ui/tasks/NxPlanListForm.h"

#include "core/NxManageCenter.h"
#include "core/NxStringUtil.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/services/NxTaskManage.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/tasks/NxPlanDataMgr.h"

#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <memory>

namespace {

enum { CodeColumn, NameColumn, SourceColumn, LevelColumn };

constexpr int levelBase = 101;

struct PlanRow
{
    int id;
    int userCode;
    QString name;
    QString source;
    int level;
};

} // namespace

NxPlanListForm::NxPlanListForm(NxPlanListOwnerData* owner, QWidget* parent)
    : NxPickListDialog(tr("Plan List"),
                       {NxTipsInfo::codeText(), NxTipsInfo::nameText(), tr("Source Type"), tr("Level")}, parent)
    , owner(owner)
{
    connect(addButton(), &QPushButton::clicked, this, &NxPlanListForm::addPlanClicked);
    task_getted();
}

NxPlanManage* NxPlanListForm::planManager()
{
    NxViewCtrCenter* view = NxViewCtrCenter::instance();
    NxManageCenter* centre = view ? view->manageCenter() : nullptr;
    return centre ? centre->findManager<NxPlanManage>() : nullptr;
}

void NxPlanListForm::task_getted()
{
    QTableWidget* table = tableWidget();
    NxTableHelper::clearTable(table);
    NxPlanManage* manager = planManager();
    if (!manager)
        return;
    // Copy the rows under the manager's lock; the table is filled after it is released.
    std::vector<PlanRow> rows;
    if (const std::list<NxPlayTask>* tasks = manager->lockTaskList()) {
        for (const NxPlayTask& task : *tasks)
            rows.push_back({task.id, task.userCode, localToQString(task.name), NxPlanDataMgr::sourceKindText(task),
                            task.level});
        manager->unlockTaskList();
    }
    for (const PlanRow& row : rows) {
        table->insertRow(0);
        NxTableHelper::setItemString(table, QString::asprintf("%d", row.userCode), 0, CodeColumn, row.id);
        NxTableHelper::setItemString(table, row.name, 0, NameColumn, 0);
        NxTableHelper::setItemString(table, row.source, 0, SourceColumn, 0);
        NxTableHelper::setItemString(table, QString::asprintf("%d", levelBase - row.level), 0, LevelColumn, 0);
    }
}

void NxPlanListForm::addPlanClicked()
{
    NxPlanManage* manager = planManager();
    std::vector<int>& ids = owner->planIds;
    for (int id : NxTableHelper::selectedIds(tableWidget())) {
        const std::unique_ptr<NxPlayTask> task(manager ? manager->findTask(id) : nullptr);
        if (task && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    accept();
}
