#include "ui/tasks/NxPlanTaskMgrForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxPlanTaskMgrForm::NxPlanTaskMgrForm()
    : QWidget(nullptr)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxPlanTaskMgrForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxPlanTaskMgrForm::~NxPlanTaskMgrForm() = default;

QWidget* NxPlanTaskMgrForm::widget()
{
    return this;
}

QTableWidget* NxPlanTaskMgrForm::tableWidget()
{
    return m_table;
}

void NxPlanTaskMgrForm::updateRow(int, int)
{
}
