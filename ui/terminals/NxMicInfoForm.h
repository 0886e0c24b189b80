#pragma once

#include "model/devices/NxMic.h"
#include "ui/base/NxTerBaseCtr.h"
#include "ui/terminals/NxSettingTable.h"

#include <QScopedPointer>
#include <QWidget>

class QTableWidget;
namespace Ui { class fMicInfoForm; }

// List page of the server microphones: one row per microphone of NxMicListMgr, the settings
// dialog on the chosen row, and removal of microphones that are off line.
class NxMicInfoForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    NxMicInfoForm();
    ~NxMicInfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

    // The state text of a status value; values outside the table read as off line.
    static QString stateText(int status);

private slots:
    void slot_showD61List();
    void slot_delD61Row(int id);
    void slot_updateD61Row(int id);
    void micTableSelected();
    void slot_delMicClicked();
    // Empty; kept for pages derived from this one.
    virtual void setMicClicked();
    void slot_editClicked();

private:
    void initWindow();
    void initConnect();

    QScopedPointer<Ui::fMicInfoForm> ui;
    NxSettingTable<NxMic> rows;
};
