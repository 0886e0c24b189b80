#include "ui/terminals/NxCapInfoForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxCapInfoForm::NxCapInfoForm()
    : QWidget(nullptr)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxCapInfoForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxCapInfoForm::~NxCapInfoForm() = default;

QWidget* NxCapInfoForm::widget()
{
    return nullptr;
}

QTableWidget* NxCapInfoForm::tableWidget()
{
    return m_table;
}

void NxCapInfoForm::updateRow(int, int)
{
}
