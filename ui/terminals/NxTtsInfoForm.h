#pragma once

#include "ui/base/NxTerBaseCtr.h"

#include <QWidget>

class QTableWidget;

// List page; its table and controls are filled in by the screen that owns it.
class NxTtsInfoForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    NxTtsInfoForm();
    ~NxTtsInfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

private:
    QTableWidget* m_table;
};
