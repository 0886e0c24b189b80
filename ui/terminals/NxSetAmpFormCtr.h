#pragma once

#include "ui/terminals/NxTermRowsDialog.h"

#include <QScopedPointer>

class QTableWidget;
class Ui_QtSetAmpForm;

// Alarm temperature, fan temperature and maximum volume per IP amplifier (-1: not set). Sends
// nothing: on OK every listed amplifier, with the values of its row, is in resultList.
class NxSetAmpFormCtr : public NxTermRowsDialog
{
    Q_OBJECT
public:
    // The kind code of the amplifiers the dialog lists.
    enum { AmpDeviceKind = 17 };

    NxSetAmpFormCtr();
    ~NxSetAmpFormCtr() override;

    QTableWidget* tableWidget() override;
    void initColumnIndex() override;
    // Inserts a local terminal as the top row; others get none (-1).
    int addTerminalRow(NxTerminal* terminal) override;

    // Lists the cached play terminals of the amplifier kind.
    void listTerminals() { showTerminalsOfType(AmpDeviceKind); }

public slots:
    void tableSelected();
    void fanTempSpinChanged(int valumn);
    void warningTempSpinChanged(int valumn);
    void maxVolChanged(int valumn);
    void accept() override;

private:
    void setSelectedCells(int column, int value, bool celsius);

    QScopedPointer<Ui_QtSetAmpForm> ui;
    // While set the spin boxes are being filled from a row, and their changes are no edit.
    bool m_guard = false;
};
