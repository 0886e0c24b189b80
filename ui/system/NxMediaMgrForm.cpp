#include "ui/system/NxMediaMgrForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxMediaMgrForm::NxMediaMgrForm()
    : QWidget(nullptr)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxMediaMgrForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxMediaMgrForm::~NxMediaMgrForm() = default;

QWidget* NxMediaMgrForm::widget()
{
    return this;
}

QTableWidget* NxMediaMgrForm::tableWidget()
{
    return m_table;
}

void NxMediaMgrForm::updateRow(int, int)
{
}

void NxMediaMgrForm::setGeometry(const QRect&)
{
}
