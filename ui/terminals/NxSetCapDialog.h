#pragma once

#include "ui/base/NxCommitStep.h"
#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QScopedPointer>

class NxCap;
class Ui_fSetCapForm;

// Name, capture volume and sample rate of one capture unit. Edits the record it is given (not
// owned); on OK the record holds the new values and the caller's commit step sends it (a refusal
// keeps the dialog open with what was typed).
class NxSetCapDialog : public ShadowWidget<QDialog>, public NxCommitStep
{
    Q_OBJECT
public:
    NxSetCapDialog();
    ~NxSetCapDialog() override;

    // Shows the unit; a broadcasting unit (status 2) cannot change its sample rate.
    void setCap(NxCap* cap);
    // Writes what the widgets show into the record, as OK does.
    void readInto();

public slots:
    void accept() override;
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QScopedPointer<Ui_fSetCapForm> ui;
    NxDragMove m_drag;
    NxCap* m_cap = nullptr;
};
