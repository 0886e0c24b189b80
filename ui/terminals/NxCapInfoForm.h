#pragma once

#include "model/devices/NxCap.h"
#include "ui/base/NxCommonTableCtrl.h"
#include "ui/base/NxTerBaseCtr.h"

#include <QScopedPointer>
#include <QWidget>

class QTableWidget;
class Ui_fCommonTableForm;

// The capture-unit page on the shared list form. The capture holder is no Qt object: the page's
// slots are registered with the view connector by their slot texts.
class NxCapInfoForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    NxCapInfoForm();
    ~NxCapInfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

    // 16000 "General", 24000 "Medium ", 32000 "Advanced", any other rate "General".
    static QString sampleRateText(int rate);
    // 0 "Off Line", 1 "Idle", 2 "Broadcasting", any other state "Off Line".
    static QString stateText(int state);

public slots:
    void showCaps();
    void delCap(int id);
    void updateCap(int id);
    void capTableSelected();
    void slot_setNameClicked();
    void delClicked();
    void tcpModeClicked();

private:
    void registerView();

    QScopedPointer<Ui_fCommonTableForm> ui;
    NxCommonTable<NxCap> m_table;
};
