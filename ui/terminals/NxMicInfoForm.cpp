#include "ui/terminals/NxMicInfoForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxMicInfoForm::NxMicInfoForm()
    : QWidget(nullptr)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxMicInfoForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxMicInfoForm::~NxMicInfoForm() = default;

QWidget* NxMicInfoForm::widget()
{
    return this;
}

QTableWidget* NxMicInfoForm::tableWidget()
{
    return m_table;
}

void NxMicInfoForm::updateRow(int, int)
{
}
