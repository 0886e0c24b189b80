#include "ui/terminals/NxD54InfoForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxD54InfoForm::NxD54InfoForm(QWidget* parent)
    : QWidget(parent)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxD54InfoForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxD54InfoForm::~NxD54InfoForm() = default;

QWidget* NxD54InfoForm::widget()
{
    return this;
}

QTableWidget* NxD54InfoForm::tableWidget()
{
    return m_table;
}

void NxD54InfoForm::updateRow(int, int)
{
}
