#pragma once

#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QScopedPointer>
#include <QTime>

struct NxSsExecTime;

namespace Ui { class fExectTimeDialog; }

// Edits one named time of day of a timer task. The name leaves the dialog as local 8-bit text of
// at most 31 bytes; names holding a separator of the execution-time text are refused.
class NxExecTimeDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    NxExecTimeDialog();
    ~NxExecTimeDialog() override;

    void setExecTime(const NxSsExecTime& entry);
    // An empty name field leaves the entry's name as it was.
    void getExecTime(NxSsExecTime& entry) const;

    // The time a new entry proposes: three minutes after `now`, seconds at zero, past midnight
    // continuing from 00:00.
    static QTime proposedTime(const QTime& now);

public slots:
    void accept() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QScopedPointer<Ui::fExectTimeDialog> ui;
    NxDragMove drag;
};
