#pragma once

#include "ui/base/NxSelectTableCtrl.h"
#include "ui/base/NxRecordEdit.h"
#include "model/devices/NxMic.h"
#include "ui/terminals/NxBookDialog.h"

#include <QScopedPointer>

#include <memory>
#include <string>
#include <vector>

namespace Ui { class fD61SettingForm; }

// Settings of one server microphone: name, volumes, push-to-talk, and its monitor, sound-source
// and region books. Reads the three books when it opens and sends every change itself on OK:
// settings first, then the monitor, sound-source and region lists; it closes once all were taken.
class NxD61SettingDialog : public NxBookDialog
{
    Q_OBJECT
public:
    // Edits the caller's copy; the copy takes the new settings only once the server took them.
    explicit NxD61SettingDialog(NxMic* mic);
    ~NxD61SettingDialog() override;

public slots:
    void slot_ok_clicked();
    void moveup_broad_file();
    void movedown_broad_file();
    void slot_delSelectedSsTask();
    void slot_delSelectedSsTask(int row, int col);
    void slot_addSsPlan(int row, int col);
    void slot_addAllSelectedPlan();

protected:
    int requestBook(NxRequestParam& param) override;
    int sendBook(NxRequestParam& param) override;

private:
    void initBooks();
    void initWindow();
    void initConnect();
    void initMonitorList();
    void initTaskList();
    void initRegionList();
    // The edits of the settings and the books, once every widget is filled.
    void initEdits();
    void addSelectedTask(const QString& name, int id);
    // The settings as the widgets show them, read as OK reads them.
    NxMic shownBasic() const;
    // The ids of the chosen tasks, from the top.
    std::vector<std::string> chosenTasks() const;

    QScopedPointer<Ui::fD61SettingForm> ui;
    NxMic* mic;
    std::unique_ptr<NxRecordEdit<NxMic>> basicEdit;
    // Whether the settings went to the server in this OK (a book refused then says so).
    bool basicStored = false;
    NxSelectTableCtrl monitorCtrl;
    NxSelectTableCtrl regionCtrl;
    Book monitorBook;
    Book taskBook;
    Book regionBook;
    TypedRows monitorRows;
};
