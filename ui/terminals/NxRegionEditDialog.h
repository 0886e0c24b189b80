#pragma once

#include "ui/base/NxDragMove.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/ShadowWidget.h"

#include <QScopedPointer>

class NxRegion;

namespace Ui { class fRegionEditDialog; }

// Names a broadcast region and ticks its member terminals (play terminals, call microphones,
// LED microphones). OK writes the name and the ticked members into the caller's record; the
// dialog sends nothing.
class NxRegionEditDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    explicit NxRegionEditDialog(NxRegion* region);
    ~NxRegionEditDialog() override;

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
    void fillTerminalTable();
    void addTerminalRow(const std::string& name, int id, const std::string& type,
                        const std::string& ip, Qt::CheckState checkState);

    NxDragMove drag;
    NxRegion* region;
    QScopedPointer<Ui::fRegionEditDialog> ui;
    NxTableHelper tableHelper;
};
