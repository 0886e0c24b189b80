#pragma once

#include "ui/base/NxTerBaseCtr.h"

#include <QWidget>

class QTableWidget;

// List page; its table and controls are filled in by the screen that owns it.
class NxMediaMgrForm : public QWidget, public NxAdvancedCtr
{
    Q_OBJECT
public:
    NxMediaMgrForm();
    ~NxMediaMgrForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;
    void setGeometry(const QRect& rect) override;

private:
    QTableWidget* m_table;
};
