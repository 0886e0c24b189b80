#include "ui/system/NxTermLogInfoForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxTermLogInfoForm::NxTermLogInfoForm(QWidget* parent)
    : QWidget(parent)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxTermLogInfoForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxTermLogInfoForm::~NxTermLogInfoForm() = default;

QWidget* NxTermLogInfoForm::widget()
{
    return this;
}

QTableWidget* NxTermLogInfoForm::tableWidget()
{
    return m_table;
}

void NxTermLogInfoForm::updateRow(int, int)
{
}
