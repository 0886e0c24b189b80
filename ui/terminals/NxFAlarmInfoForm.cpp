#include "ui/terminals/NxFAlarmInfoForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxFAlarmInfoForm::NxFAlarmInfoForm()
    : QWidget(nullptr)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxFAlarmInfoForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxFAlarmInfoForm::~NxFAlarmInfoForm() = default;

QWidget* NxFAlarmInfoForm::widget()
{
    return this;
}

QTableWidget* NxFAlarmInfoForm::tableWidget()
{
    return m_table;
}

void NxFAlarmInfoForm::updateRow(int, int)
{
}
