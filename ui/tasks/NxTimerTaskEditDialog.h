#pragma once

#include "ui/tasks/NxBaseTaskEditDialog.h"

#include <QScopedPointer>
#include <QSet>

#include <memory>

class NxDeletedWatch;
class NxExecTimeViewCtrl;
class QTableWidget;
class NxSelectTableCtrl;
class QCheckBox;

namespace Ui { class fTimerTaskEditDialog; }

// Editor of timer (kind 3), manual (kind 2) and outside-started (kind 4) tasks, in place: play
// attributes, schedule (dates, weekdays, execution times; none for kind 2), what the task plays
// and on which play terminals, chosen one by one or through broadcast regions. A task with id 0
// is new. The dialog sends nothing itself unless a commit step is set.
class NxTimerTaskEditDialog : public NxBaseTaskEditDialog
{
    Q_OBJECT
public:
    explicit NxTimerTaskEditDialog(NxSsTask* task);
    ~NxTimerTaskEditDialog() override;

    // Weekday mask of the seven boxes: bit 0 Monday .. bit 6 Sunday.
    int weekMask() const;

public slots:
    void slot_okClicked() override;
    void slot_setStopDateStateChanged(int state);
    void slot_regionTableItemClicked(QTableWidgetItem* item);
    void slot_addExecTime();
    void slot_editExecTime();
    void slot_delExecTime();
    void slot_addAllSelectedFiles();
    void slot_delPlayFile(int row, int col);
    void slot_delAllSelectedFiles();
    void moveup_broad_file();
    void movedown_broad_file();

protected:
    void initTexts() override;
    NxTaskEditTexts texts() const override;
    // The shared fields, the schedule and the play terminals (merged by member).
    void stateFields(NxRecordEdit<NxSsTask>& edit) const override;
    void readAll() override;

private:
    void initSchedule();
    void loadSchedule();
    void initTerminals();
    // Asks for the play-terminal list and draws it; a list whose wait ran out is drawn when it
    // comes.
    void fillTerminalTable();
    void addTerminalRows();
    void fillRegionTable();
    // Follows the server's removals of play terminals and regions: a removed one is hidden in its
    // list, so it is not sent as a member, and shown again when it stands again.
    void watchMembers();
    void setMemberShown(QTableWidget* table, int id, bool shown);
    void connectSignals();

    bool checkSchedule();
    bool checkTerminals();
    QCheckBox* dayBox(int bit) const;

    QScopedPointer<Ui::fTimerTaskEditDialog> ui;
    NxSelectTableCtrl* m_terminalList = nullptr;
    NxSelectTableCtrl* m_regionList = nullptr;
    NxDeletedWatch* m_deletedTerminals = nullptr;
    // Ticked terminals the server removed that an OK has named already.
    QSet<int> m_toldDropped;
    bool m_terminalsAwaited = false; // the terminal list's wait ran out; its late answer is drawn
    std::unique_ptr<NxExecTimeViewCtrl> m_execTimes;
};
