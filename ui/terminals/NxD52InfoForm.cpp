#include "ui/terminals/NxD52InfoForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxD52InfoForm::NxD52InfoForm(QWidget* parent)
    : QWidget(parent)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxD52InfoForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxD52InfoForm::~NxD52InfoForm() = default;

QWidget* NxD52InfoForm::widget()
{
    return this;
}

QTableWidget* NxD52InfoForm::tableWidget()
{
    return m_table;
}

void NxD52InfoForm::updateRow(int, int)
{
}
