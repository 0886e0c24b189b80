#include "ui/system/NxTalkRecordForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxTalkRecordForm::NxTalkRecordForm(QWidget* parent)
    : QWidget(parent)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxTalkRecordForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxTalkRecordForm::~NxTalkRecordForm() = default;

QWidget* NxTalkRecordForm::widget()
{
    return this;
}

QTableWidget* NxTalkRecordForm::tableWidget()
{
    return m_table;
}

void NxTalkRecordForm::updateRow(int, int)
{
}
