#include "ui/system/NxUserLogInfoForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxUserLogInfoForm::NxUserLogInfoForm(QWidget* parent)
    : QWidget(parent)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxUserLogInfoForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxUserLogInfoForm::~NxUserLogInfoForm() = default;

QWidget* NxUserLogInfoForm::widget()
{
    return this;
}

QTableWidget* NxUserLogInfoForm::tableWidget()
{
    return m_table;
}

void NxUserLogInfoForm::updateRow(int, int)
{
}
