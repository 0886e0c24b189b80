#pragma once

#include "ui/base/NxTerBaseCtr.h"

#include <QWidget>

class QTableWidget;

// List page; its table and controls are filled in by the screen that owns it.
class NxSsTaskMgrForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    explicit NxSsTaskMgrForm(int taskType);
    ~NxSsTaskMgrForm() override;

    int taskType() const { return m_taskType; }
    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

private:
    int m_taskType;
    QTableWidget* m_table;
};
