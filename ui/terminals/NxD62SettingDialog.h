#pragma once

#include "ui/base/NxSelectTableCtrl.h"
#include "model/devices/NxD62.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/terminals/NxBookDialog.h"

#include <QScopedPointer>

#include <memory>
#include <string>

class QTableWidget;
namespace Ui { class fD62SettingForm; }

// Settings of one mobile terminal: its name and its talk, sound-source and region lists, each a
// check list over every candidate. Sends its own changes on OK: the name, then each list that
// was touched; it closes once all were taken.
class NxD62SettingDialog : public NxBookDialog
{
    Q_OBJECT
public:
    // Edits the caller's copy; the name is written into it once the server took it.
    explicit NxD62SettingDialog(NxD62* d62);
    ~NxD62SettingDialog() override;

    // Whether a book row names this terminal: same id and the same kind. The type table spells
    // the kinds in capitals ("DSK52") and the book's codes read back mixed ("Dsk52"), so the type
    // texts are compared without regard to case.
    static bool bookNames(const NxBookItem& item, int terminalId, const std::string& typeText);

public slots:
    void slot_ok_clicked();

protected:
    int requestBook(NxRequestParam& param) override;
    int sendBook(NxRequestParam& param) override;

private:
    void initBooks();
    void initWindow();
    void initConnect();
    void initTalkList();
    void initTaskList();
    void initRegionList();
    void addCheckRow(QTableWidget* table, int state, const std::string& name, int id, const std::string& text);
    // The edits of the name and the books, once every widget is filled.
    void initEdits();
    // The terminal as the name box shows it, read as OK reads it.
    NxD62 shownName() const;

    QScopedPointer<Ui::fD62SettingForm> ui;
    NxD62* d62;
    std::unique_ptr<NxRecordEdit<NxD62>> nameEdit;
    // Whether the name went to the server in this OK (a book refused then says so).
    bool nameStored = false;
    NxSelectTableCtrl talkCtrl;
    NxSelectTableCtrl taskCtrl;
    NxSelectTableCtrl regionCtrl;
    Book talkBook;
    Book taskBook;
    Book regionBook;
    TypedRows talkRows;
};
