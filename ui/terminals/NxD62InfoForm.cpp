#include "ui/terminals/NxD62InfoForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxD62InfoForm::NxD62InfoForm()
    : QWidget(nullptr)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxD62InfoForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxD62InfoForm::~NxD62InfoForm() = default;

QWidget* NxD62InfoForm::widget()
{
    return this;
}

QTableWidget* NxD62InfoForm::tableWidget()
{
    return m_table;
}

void NxD62InfoForm::updateRow(int, int)
{
}
