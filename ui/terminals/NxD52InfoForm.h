#pragma once

#include "ui/base/NxTerBaseCtr.h"

#include <QWidget>

class QTableWidget;

// List page; its table and controls are filled in by the screen that owns it.
class NxD52InfoForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    explicit NxD52InfoForm(QWidget* parent = nullptr);
    ~NxD52InfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

private:
    QTableWidget* m_table;
};
