#include "ui/terminals/NxMicGroupInfoForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxMicGroupInfoForm::NxMicGroupInfoForm(QWidget* parent)
    : QWidget(parent)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxMicGroupInfoForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxMicGroupInfoForm::~NxMicGroupInfoForm() = default;

QWidget* NxMicGroupInfoForm::widget()
{
    return this;
}

QTableWidget* NxMicGroupInfoForm::tableWidget()
{
    return m_table;
}

void NxMicGroupInfoForm::updateRow(int, int)
{
}
