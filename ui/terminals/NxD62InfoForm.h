#pragma once

#include "model/devices/NxD62.h"
#include "ui/base/NxTerBaseCtr.h"
#include "ui/terminals/NxSettingTable.h"

#include <QScopedPointer>
#include <QWidget>

class QTableWidget;
class Ui_fCommonTableForm;

// List page of the mobile terminals ("移动设备") on the shared list form: one row per terminal of
// NxD62ListMgr, removal of terminals that are off line. Building it registers the cache's result
// callback and asks for the list, so the cache follows the server's pushes and removals.
class NxD62InfoForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    NxD62InfoForm();
    ~NxD62InfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

    // The state column: "断线" off line, "空闲" for any other status.
    static QString stateText(int status);

private slots:
    void slot_showD62List();
    void slot_delD62Row(int id);
    void slot_updateD62Row(int id);
    void micTableSelected();
    void slot_delMicClicked();
    // Empty; kept for pages derived from this one.
    virtual void setMicClicked();
    // Opens the settings dialog on the current row; no control of the page reaches it.
    void slot_editClicked();

private:
    void initWindow();
    void initConnect();

    QScopedPointer<Ui_fCommonTableForm> ui;
    QScopedPointer<NxSettingTable<NxD62>> table;
};
