#pragma once

#include "ui/base/NxTerBaseCtr.h"

#include <QWidget>

class QTableWidget;

// List page; its table and controls are filled in by the screen that owns it.
class NxD54InfoForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    explicit NxD54InfoForm(QWidget* parent = nullptr);
    ~NxD54InfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

private:
    QTableWidget* m_table;
};
