#include "ui/system/NxTalkLogInfoForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxTalkLogInfoForm::NxTalkLogInfoForm(QWidget* parent)
    : QWidget(parent)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxTalkLogInfoForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxTalkLogInfoForm::~NxTalkLogInfoForm() = default;

QWidget* NxTalkLogInfoForm::widget()
{
    return this;
}

QTableWidget* NxTalkLogInfoForm::tableWidget()
{
    return m_table;
}

void NxTalkLogInfoForm::updateRow(int, int)
{
}
