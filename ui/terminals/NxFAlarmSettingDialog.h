#pragma once

#include "model/devices/NxFAlarm.h"
#include "model/services/NxSsTask.h"
#include "ui/base/NxCommitStep.h"
#include "ui/base/NxDragMove.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/base/NxSelectTableCtrl.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxUnanswered.h"
#include "ui/base/ShadowWidget.h"

#include <QList>
#include <QScopedPointer>
#include <QString>

#include <memory>
#include <string>

class NxDeletedWatch;
class NxFAlarm;
class QButtonGroup;
namespace Ui { class fFAlarmSettingForm; class fFAlarmChannelDialog; }

// Name and trigger type of one fire-alarm interface, and its channels: each with its name, alarm
// state and the manual task the interface starts when the channel triggers. Changes one channel
// at a time; every change is sent from here. When the server deletes the interface meanwhile, the
// dialog says so at the next change, sends nothing and closes.
class NxFAlarmSettingDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    // Edits the caller's copy; name and trigger type are written into it once the server took them.
    explicit NxFAlarmSettingDialog(NxFAlarm* record);
    ~NxFAlarmSettingDialog() override;

    // Set by an accepted OK and by every change the server took or did not answer in time; the
    // page then reloads the list.
    bool isChanged() const { return changed; }
    // Whether the server answered one of the changes as taken.
    bool isStored() const { return stored; }

public slots:
    void slot_ok_clicked();
    void slot_editChannelClicked();
    void slot_delChannelClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void loadTasks();
    void loadChannels();
    QString taskName(int taskId) const;
    bool refuseTriggered(int row);
    // The request for one channel; no box.
    int sendChannel(int row, int taskId, const std::string& name, int* cseq = nullptr);
    // Notes a send's result for isChanged and isStored; returns it.
    int noteSent(int result);
    static QString channelErrorText(int row);
    // What the channel edit and the channel reset state: the channel's fields, where the server's
    // channel is taken from, its request and its texts.
    void stateChannelEdit(NxRecordEdit<NxFAlarmChannel>& edit, int row);
    // The channel as its row shows it.
    NxFAlarmChannel shownChannel(int row) const;
    // After a channel's edit: when the interface was deleted (told by the edit), closes; `done`
    // unchanged.
    bool closeIfDeleted(const NxEdit& edit, bool done);
    // The channel as the cached interface holds it now: Deleted when the cache no longer holds
    // the interface, Unread when the interface's channel text holds no such channel.
    NxEdit::Read heldChannel(int row, NxFAlarmChannel& out) const;
    // The interface's name and trigger type as the widgets show them.
    NxFAlarm shownInterface() const;
    // Asks for the interface list again and shows the channels the cache then holds.
    void rereadChannels();
    void setChannelRow(int row, int taskId, const std::string& name);

    NxDragMove drag;
    QScopedPointer<Ui::fFAlarmSettingForm> ui;
    NxTableHelper tableHelper;
    QList<NxSsTask> tasks;
    NxFAlarm* record;
    bool changed = false;
    bool stored = false;
    QButtonGroup* triggerGroup;
    NxDeletedWatch* watch;
    // The OK's edit of name and trigger type.
    std::unique_ptr<NxRecordEdit<NxFAlarm>> nameEdit;
};

// Name and task of one channel; the task is chosen from the offered manual tasks (none checked
// means no task). OK refuses a name holding a separator of the channel text (NxJoinedText), then
// runs the caller's send (NxCommitStep): a refused channel keeps the dialog open with the name and
// task chosen.
class NxFAlarmChannelDialog : public ShadowWidget<QDialog>, public NxCommitStep
{
    Q_OBJECT
public:
    NxFAlarmChannelDialog(const QList<NxSsTask>& tasks, int taskId, const QString& name);
    ~NxFAlarmChannelDialog() override;

    int taskId() const { return chosenTask; }
    QString channelName() const { return name; }
    // What the widgets show: the checked task (0 when none is) and the typed name.
    int checkedTask() const;
    QString typedName() const;

public slots:
    void slot_ok_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    NxDragMove drag;
    QScopedPointer<Ui::fFAlarmChannelDialog> ui;
    NxTableHelper tableHelper;
    const QList<NxSsTask>& offered;
    NxSelectTableCtrl choice;
    int chosenTask;
    QString name;
};
