#pragma once

#include "model/devices/NxMic.h"
#include "model/devices/NxTerminal.h"
#include "ui/base/NxBaseDialog.h"
#include "ui/base/NxTableHelper.h"

#include <QList>
#include <QScopedPointer>

class Ui_QtSetTCPForm;

// Whether each play terminal's traffic passes a firewall (TCP) or not (UDP). Sends nothing: on
// OK the terminals whose box the operator changed are in resultList for the page to send.
class NxSetTCPForm : public NxBaseDialog
{
    Q_OBJECT
public:
    // Kind 1: the play terminals. Kind 2 (server microphones) lists nothing: their records
    // carry no firewall flag.
    explicit NxSetTCPForm(int kind);
    ~NxSetTCPForm() override;

    int kind() const { return m_kind; }

    QList<NxTerminal> resultList;
    QList<NxMic> micResultList;

public slots:
    void setAlltoTcp();
    void setAlltoUdp();
    void accept() override;

private:
    void fillPlayTerminals();
    void setAllChecked(bool checked);

    QScopedPointer<Ui_QtSetTCPForm> ui;
    NxTableHelper m_tableHelper;
    int m_kind;
};
