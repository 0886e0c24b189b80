#pragma once

#include "ui/tasks/NxBaseTaskEditDialog.h"

#include <QScopedPointer>

namespace Ui { class fTaskEditDialog; }

// Creates or edits one sound-source task in place: name, volume, play time or count, and what it
// plays (media files of the server's library, a capture unit's input, or a text to speak).
// A task with id 0 is new. The dialog sends nothing itself unless a commit step is set.
class NxPlanTaskEditDialog : public NxBaseTaskEditDialog
{
    Q_OBJECT
public:
    explicit NxPlanTaskEditDialog(NxSsTask* task);
    ~NxPlanTaskEditDialog() override;

public slots:
    void slot_okClicked() override;
    void slot_delPlayFile(int row, int col);

protected:
    void initTexts() override;
    NxTaskEditTexts texts() const override;
    void readAll() override;

private:
    QScopedPointer<Ui::fTaskEditDialog> ui;
};
