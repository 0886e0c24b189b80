#pragma once

#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QScopedPointer>

#include <functional>
#include <memory>

class NxExecTimeViewCtrl;
class NxSelectTableCtrl;
class NxSsTask;
struct NxPlayModeFields;
class NxTaskContent;
class NxTaskMediaListViewCtrl;
class QCheckBox;
class QTableWidgetItem;

namespace Ui { class fTimerTaskEditDialog; }

// Editor of timer (kind 3), manual (kind 2) and outside-started (kind 4) tasks, in place: play
// attributes, schedule (dates, weekdays, execution times; none for kind 2), what the task plays
// and on which play terminals, chosen one by one or through broadcast regions. A task with id 0
// is new. The dialog sends nothing itself unless a commit step is set.
class NxTimerTaskEditDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    explicit NxTimerTaskEditDialog(NxSsTask* task);
    ~NxTimerTaskEditDialog() override;

    // Run after every check passed, with the record filled in; false keeps the dialog open with
    // what was typed (the step has shown its own message).
    using Commit = std::function<bool(NxSsTask& task)>;
    void setCommit(Commit commit) { m_commit = std::move(commit); }

    NxTaskMediaListViewCtrl* mediaBrowser() const;

    // Weekday mask of the seven boxes: bit 0 Monday .. bit 6 Sunday.
    int weekMask() const;

public slots:
    void slot_okClicked();
    void slot_stateChanged(int state);
    void slot_setPlayTimeStateChanged(int state);
    void slot_setPlayCountsStateChanged(int state);
    void slot_setStopDateStateChanged(int state);
    void slot_regionTableItemClicked(QTableWidgetItem* item);
    void slot_addExecTime();
    void slot_editExecTime();
    void slot_delExecTime();
    void slot_capTableItemClicked(QTableWidgetItem* item);
    void slot_capTableCellChanged(int row, int col);
    void slot_addPlayFile(int row, int col);
    void slot_addAllSelectedFiles();
    void slot_delPlayFile(int row, int col);
    void slot_delAllSelectedFiles();
    void moveup_broad_file();
    void movedown_broad_file();
    void slot_textChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void initDialog();
    void initTexts();
    NxPlayModeFields playModeFields() const;
    void initSchedule();
    void loadSchedule();
    void initTerminals();
    void fillTerminalTable();
    void fillRegionTable();
    void connectSignals();

    bool checkNameVolume();
    bool checkPlayMode();
    bool checkSchedule();
    bool checkTerminals();
    bool checkFileContent();
    bool checkCapContent();
    bool checkTtsContent();
    bool fail(const QString& text);
    QCheckBox* dayBox(int bit) const;
    void showRefusedNames(const QStringList& names);

    NxDragMove drag;
    QScopedPointer<Ui::fTimerTaskEditDialog> ui;
    NxSsTask* task;
    std::unique_ptr<NxTaskContent> content;
    NxSelectTableCtrl* m_terminalList = nullptr;
    NxSelectTableCtrl* m_regionList = nullptr;
    std::unique_ptr<NxExecTimeViewCtrl> m_execTimes;
    Commit m_commit;
};
