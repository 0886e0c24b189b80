#pragma once

#include "ui/base/NxDragMove.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/ShadowWidget.h"

#include <QScopedPointer>

class NxMic;
class NxMicGroup;

namespace Ui { class fMicGroupEditDialog; }

// Sets up one call group: name, ring time, call-wait rule and member server microphones. OK
// writes them into the caller's record (id 0 counts as a new group); the dialog sends nothing.
class NxMicGroupEditDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    explicit NxMicGroupEditDialog(NxMicGroup* group);
    ~NxMicGroupEditDialog() override;

public slots:
    void slot_ok_clicked();
    void slot_stateChanged(int state);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void initWindow();
    void initTable();
    void initConnect();
    void fillMicTable();
    void addMicRow(const NxMic& mic, Qt::CheckState checkState);

    NxDragMove drag;
    NxMicGroup* group;
    NxTableHelper tableHelper;
    QScopedPointer<Ui::fMicGroupEditDialog> ui;
};
