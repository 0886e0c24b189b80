#pragma once

#include "ui/base/NxTerBaseCtr.h"

#include <QWidget>

class QTableWidget;

// List page; its table and controls are filled in by the screen that owns it.
class NxTimerTaskMgrForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    explicit NxTimerTaskMgrForm(int taskType);
    ~NxTimerTaskMgrForm() override;

    int taskType() const { return m_taskType; }
    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

private:
    int m_taskType;
    QTableWidget* m_table;
};
