#pragma once

#include "model/devices/NxFAlarm.h"
#include "ui/base/NxCommonTableCtrl.h"
#include "ui/base/NxTerBaseCtr.h"

#include <QColor>
#include <QScopedPointer>
#include <QWidget>

class QTableWidget;
class Ui_fCommonTableForm;

// List page of the fire-alarm interfaces ("消防联动") on the shared list form: name, id, state and
// IP of each interface, its settings dialog, and removal of interfaces that are off line.
class NxFAlarmInfoForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    NxFAlarmInfoForm();
    ~NxFAlarmInfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

    // State text of an interface and its colour: off line, idle (no channel triggered), short
    // circuit on a normal trigger, or fire alarm (red).
    static QString stateText(const NxFAlarm& alarm);
    static QColor stateColor(const NxFAlarm& alarm);
    // The message of an interface list the server did not give.
    static QString unreadText();
    // The message of a change the server stored whose list read after it got no answer in time.
    static QString storedListLateText();

private slots:
    void slot_showFAlarmList();
    void slot_delFAlarmRow(int id);
    void slot_updateFAlarmRow(int id);
    void slot_delMicClicked();
    void slot_editClicked();

private:
    QScopedPointer<Ui_fCommonTableForm> ui;
    QScopedPointer<NxCommonTable<NxFAlarm>> table;
};
