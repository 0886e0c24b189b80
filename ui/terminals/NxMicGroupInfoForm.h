#pragma once

#include "ui/base/NxTerBaseCtr.h"

#include <QWidget>

class QTableWidget;

// List page; its table and controls are filled in by the screen that owns it.
class NxMicGroupInfoForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    explicit NxMicGroupInfoForm(QWidget* parent = nullptr);
    ~NxMicGroupInfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

private:
    QTableWidget* m_table;
};
