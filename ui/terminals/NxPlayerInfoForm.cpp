#include "ui/terminals/NxPlayerInfoForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

NxPlayerInfoForm::NxPlayerInfoForm()
    : QWidget(nullptr)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("NxPlayerInfoForm"));
    m_table->setObjectName(QStringLiteral("fCommonTableWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

NxPlayerInfoForm::~NxPlayerInfoForm() = default;

QWidget* NxPlayerInfoForm::widget()
{
    return this;
}

QTableWidget* NxPlayerInfoForm::tableWidget()
{
    return m_table;
}

void NxPlayerInfoForm::updateRow(int, int)
{
}

void NxPlayerInfoForm::initColumnIndex()
{
}

int NxPlayerInfoForm::addTerminalRow(NxTerminal*)
{
    return -1;
}
