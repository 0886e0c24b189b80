#pragma once

#include "ui/terminals/NxGroupMemberDialog.h"

#include <QScopedPointer>

class NxMicGroup;

namespace Ui { class fMicGroupEditDialog; }

// Sets up one call group: name, ring time, call-wait rule and member server microphones. OK
// writes them into the caller's record (id 0 counts as a new group); the dialog sends nothing.
class NxMicGroupEditDialog : public NxGroupMemberDialog
{
    Q_OBJECT
public:
    explicit NxMicGroupEditDialog(NxMicGroup* group);
    ~NxMicGroupEditDialog() override;

private:
    void fillMicTable();
    void writeRecord(const QString& name) override;

    NxMicGroup* group;
    QScopedPointer<Ui::fMicGroupEditDialog> ui;
};
