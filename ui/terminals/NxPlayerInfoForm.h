#pragma once

#include "ui/base/NxTermTbCtrl.h"

#include <QWidget>

class QTableWidget;

// List page; its table and controls are filled in by the screen that owns it.
class NxPlayerInfoForm : public QWidget, public NxTermTbCtrl
{
    Q_OBJECT
public:
    NxPlayerInfoForm();
    ~NxPlayerInfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;
    void initColumnIndex() override;
    int addTerminalRow(NxTerminal* terminal) override;

private:
    QTableWidget* m_table;
};
