#pragma once

#include "model/services/NxGroupDatabase.h"
#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QScopedPointer>
#include <QString>

#include <vector>

class QTableWidget;
class QTableWidgetItem;

namespace Ui { class kGroupEditDialog; }

// What the owner of the group editor hands it: the group (id 0 for a new one) and the
// cameras, LED screens and group-LED links it holds.
struct GroupEditOwnerData
{
    NxDbGroup group;
    std::vector<NxDbCamera> cameras;
    std::vector<NxDbLed> leds;
    std::vector<NxDbGroupLink> groupLeds;
};

// Edits one device group straight in the log database's group tables: name and short name
// (the pinyin initials of the name), and in four tabs the players (of this machine or of a
// chosen server), cameras, LED screens and alarm channels that belong to it. Each tab's table
// rows follow its list, so a row index is a list index. Only a submit changes the database.
class GroupEditDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    // serverChoice below 1 hides the server choice; data must outlive the dialog.
    GroupEditDialog(int serverChoice, QWidget* parent, GroupEditOwnerData* data);
    ~GroupEditDialog() override;

    // The group as the last successful submit stored it (a new group with its new id).
    NxDbGroup savedGroup() const { return saved; }

public slots:
    void submit_btn_click();
    void PlayerRemainItemDoubleClicked(QTableWidgetItem* widget_item);
    void PlayerSelectedItemDoubleClicked(QTableWidgetItem* widget_item);
    void slot_cbindex_changed(int index);
    void generateFirstLetter(QString str);
    void cameraSelectedItemDoubleClicked(QTableWidgetItem* widget_item);
    void cameraRemainItemDoubleClicked(QTableWidgetItem* widget_item);
    void ledSelectedItemDoubleClicked(QTableWidgetItem* widget_item);
    void ledRemainItemDoubleClicked(QTableWidgetItem* widget_item);
    void playerLeftBtnClicked();
    void playerRightBtnClicked();
    void cameraLeftBtnClicked();
    void cameraRightBtnClicked();
    void ledLeftBtnClicked();
    void ledRightBtnClicked();
    void channelLeftBtnClicked();
    void channelRightBtnClicked();
    void channelSelectedItemDoubleClicked(QTableWidgetItem* widget_item);
    void channelRemainItemDoubleClicked(QTableWidgetItem* widget_item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void initWindow();
    void initConnect();
    void initTables();
    void initPlayers();
    void fillServerCombo();
    void reloadServerPlayers();
    void initCameras();
    void initLeds();
    void initChannels();
    // toSelected true: from the remaining table's current row into the selected list.
    void moveCamera(bool toSelected);
    void moveLed(bool toSelected);
    void moveChannel(bool toSelected);

    QString serverText(int serverId) const;
    void insertPlayerRow(QTableWidget* table, int row, const NxDbPlayer& player, bool withServer);
    void fillRemainPlayers();
    void dropSelectedOfCurrentServer();

    QScopedPointer<Ui::kGroupEditDialog> ui;
    NxDragMove drag;
    GroupEditOwnerData* data;
    NxDbGroup saved;
    int currentServer = -1;
    std::vector<NxDbServer> servers;
    std::vector<NxDbPlayer> selectedPlayers;
    std::vector<NxDbPlayer> remainPlayers;
    std::vector<NxDbCamera> selectedCameras;
    std::vector<NxDbCamera> remainCameras;
    std::vector<NxDbCameraEntry> cameraEntries;
    std::vector<NxDbLed> selectedLeds;
    std::vector<NxDbLed> remainLeds;
    std::vector<int> selectedLedIds;
    std::vector<NxDbAlertChannel> selectedChannels;
    std::vector<NxDbAlertChannel> remainChannels;
    std::vector<int> selectedChannelIds;
};
