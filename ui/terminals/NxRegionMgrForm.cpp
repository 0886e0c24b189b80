#include "ui/terminals/NxRegionMgrForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxRegionMgrForm::NxRegionMgrForm(QWidget* parent)
    : QWidget(parent)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxRegionMgrForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxRegionMgrForm::~NxRegionMgrForm() = default;

QWidget* NxRegionMgrForm::widget()
{
    return this;
}

QTableWidget* NxRegionMgrForm::tableWidget()
{
    return m_table;
}

void NxRegionMgrForm::updateRow(int, int)
{
}
