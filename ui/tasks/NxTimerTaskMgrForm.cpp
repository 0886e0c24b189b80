#include "ui/tasks/NxTimerTaskMgrForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxTimerTaskMgrForm::NxTimerTaskMgrForm(int taskType)
    : QWidget(nullptr)
    , m_taskType(taskType)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxTimerTaskMgrForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxTimerTaskMgrForm::~NxTimerTaskMgrForm() = default;

QWidget* NxTimerTaskMgrForm::widget()
{
    return this;
}

QTableWidget* NxTimerTaskMgrForm::tableWidget()
{
    return m_table;
}

void NxTimerTaskMgrForm::updateRow(int, int)
{
}
