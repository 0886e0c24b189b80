#include "ui/terminals/NxTtsInfoForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxTtsInfoForm::NxTtsInfoForm()
    : QWidget(nullptr)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxTtsInfoForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxTtsInfoForm::~NxTtsInfoForm() = default;

QWidget* NxTtsInfoForm::widget()
{
    return this;
}

QTableWidget* NxTtsInfoForm::tableWidget()
{
    return m_table;
}

void NxTtsInfoForm::updateRow(int, int)
{
}
