#pragma once

#include "ui/base/NxTerBaseCtr.h"

#include <QWidget>

class QTableWidget;

// List page; its table and controls are filled in by the screen that owns it.
class NxPlanTaskMgrForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    NxPlanTaskMgrForm();
    ~NxPlanTaskMgrForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

private:
    QTableWidget* m_table;
};
