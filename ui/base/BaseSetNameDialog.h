#pragma once

#include "ui/base/NxCommitStep.h"
#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QByteArray>
#include <QScopedPointer>

namespace Ui { class fSetNameDialog; }

// Asks for one name (at most 32 characters, not empty); the name comes back as local 8-bit text.
// A caller that sends the name sets it as the commit step: a refusal keeps the dialog open with
// the typed name.
class BaseSetNameDialog : public ShadowWidget<QDialog>, public NxCommitStep
{
    Q_OBJECT
public:
    BaseSetNameDialog();
    ~BaseSetNameDialog() override;

    void setTitle(const QString& title);
    // Fills the field from local 8-bit text; null changes nothing.
    void setName(const char* name);
    // The field's text as local 8-bit text.
    QByteArray getName() const;
    // The last accepted name.
    QByteArray acceptedName() const { return name; }

    int checkName();

    // While a sent name waits for its answer, OK and the field are disabled; the typed text stays.
    void setWaiting(bool waiting);

public slots:
    void accept() override;
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QByteArray name;
    QScopedPointer<Ui::fSetNameDialog> ui;
    NxDragMove drag;
};
