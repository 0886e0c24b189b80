#include "ui/tasks/NxSsTaskMgrForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxSsTaskMgrForm::NxSsTaskMgrForm(int taskType)
    : QWidget(nullptr)
    , m_taskType(taskType)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxSsTaskMgrForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxSsTaskMgrForm::~NxSsTaskMgrForm() = default;

QWidget* NxSsTaskMgrForm::widget()
{
    return this;
}

QTableWidget* NxSsTaskMgrForm::tableWidget()
{
    return m_table;
}

void NxSsTaskMgrForm::updateRow(int, int)
{
}
