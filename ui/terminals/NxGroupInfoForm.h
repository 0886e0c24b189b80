#pragma once

#include "ui/base/NxTerBaseCtr.h"
#include "ui/terminals/GroupEditDialog.h"

#include <QScopedPointer>
#include <QWidget>

#include <vector>

class QTableWidget;
class QTableWidgetItem;

namespace Ui { class kGroupInfoForm; }

// The device groups of the log database's group tables (name and short name, the group id in
// role 256 of column 0), with the buttons that open the group editor for a new or the current
// group and that delete the current group. Form kGroupInfoForm: title frame right_title_widget
// (MediaLogo, tableNameLable), table infoTableWidget, buttons info_new_btn, info_edit_btn and
// info_delete_btn (the last two enabled by a click on a row).
//
// The editor's camera and LED-screen lists are the cameras and LED screens the group tables
// know: every camera id of group_camera and every LED id of group_led, in id order, named by
// their ids (the database holds no other list of them). A device that belongs to no group is
// therefore not offered.
class NxGroupInfoForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    // serverChoice is handed to every editor: below 1 it hides the editor's server choice, so
    // only players of this machine can be chosen.
    explicit NxGroupInfoForm(int serverChoice = 1, QWidget* parent = nullptr);
    ~NxGroupInfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;

    // Reloads the groups and the member links from the database.
    void refresh();

    // What the editor is handed besides the group; valid after the last refresh.
    const GroupEditOwnerData& ownerData() const { return owner; }
    const std::vector<NxDbGroupLink>& groupPlayers() const { return playerLinks; }

public slots:
    void info_edit_btn_clicked();
    void info_delete_btn_clicked();
    void widget_item_double_clicked(QTableWidgetItem* widget_item);
    void widget_item_clicked(QTableWidgetItem* widget_item);

private:
    void initWindow();
    void initConnect();
    void loadOwnerLists();
    void setButtonsEnabled(bool enabled);
    // The group of the table's current row; false without one.
    bool currentGroup(NxDbGroup& out);
    void editGroup(const NxDbGroup& group);

    QScopedPointer<Ui::kGroupInfoForm> ui;
    int serverChoice;
    std::vector<NxDbGroup> groups;
    std::vector<NxDbGroupLink> playerLinks;
    GroupEditOwnerData owner;
};
