#pragma once

#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QScopedPointer>

#include <functional>
#include <memory>

class NxSsTask;
struct NxPlayModeFields;
class NxTaskContent;
class NxTaskMediaListViewCtrl;
class QTableWidgetItem;

namespace Ui { class fTaskEditDialog; }

// Creates or edits one sound-source task in place: name, volume, play time or count, and what it
// plays (media files of the server's library, a capture unit's input, or a text to speak).
// A task with id 0 is new. The dialog sends nothing itself unless a commit step is set.
class NxPlanTaskEditDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    explicit NxPlanTaskEditDialog(NxSsTask* task);
    ~NxPlanTaskEditDialog() override;

    // Run after every check passed, with the record filled in; false keeps the dialog open with
    // what was typed (the step has shown its own message).
    using Commit = std::function<bool(NxSsTask& task)>;
    void setCommit(Commit commit) { m_commit = std::move(commit); }

    NxTaskMediaListViewCtrl* mediaBrowser() const;

public slots:
    void slot_okClicked();
    void slot_stateChanged(int state);
    void slot_setPlayTimeStateChanged(int state);
    void slot_setPlayCountsStateChanged(int state);
    void slot_capTableItemClicked(QTableWidgetItem* item);
    void slot_capTableCellChanged(int row, int col);
    void slot_addPlayFile(int row, int col);
    void slot_delPlayFile(int row, int col);
    void slot_textChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void initDialog();
    void connectSignals();
    bool fail(const QString& text);
    NxPlayModeFields playModeFields() const;

    NxDragMove drag;
    QScopedPointer<Ui::fTaskEditDialog> ui;
    NxSsTask* task;
    std::unique_ptr<NxTaskContent> content;
    Commit m_commit;
};
