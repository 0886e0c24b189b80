#pragma once

#include "ui/terminals/NxGroupMemberDialog.h"

#include <QScopedPointer>

class NxRegion;

namespace Ui { class fRegionEditDialog; }

// Names a broadcast region and ticks its member terminals (play terminals, call microphones,
// LED microphones). OK writes the name and the ticked members into the caller's record; the
// dialog sends nothing.
class NxRegionEditDialog : public NxGroupMemberDialog
{
    Q_OBJECT
public:
    explicit NxRegionEditDialog(NxRegion* region);
    ~NxRegionEditDialog() override;

private:
    void fillTerminalTable();
    void writeRecord(const QString& name) override;

    NxRegion* region;
    QScopedPointer<Ui::fRegionEditDialog> ui;
};
