/*
 * Edits one group: its name, short name, and the players, cameras, LEDs and alert channels that
 * belong to it. Each of the four kinds has a remaining and a selected list, and each list is
 * mirrored row for row by a table, so a row number serves as the list index. The constructor loads
 * and fills these pairs, and the buttons and double clicks then move one record at a time between
 * them, in list and table together. Moves stay in memory. Submit stores the group first and then
 * the four selections under its id.
 */
#include "ui/terminals/GroupEditDialog.h"

#include "ui/base/NxModal.h"
#include "ui_kGroupEditDialog.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QTableWidget>

#include <algorithm>

namespace {

// Serves both as the first entry of the server combo and as the server text of a player whose
// serverId is -1.
const QString thisMachine = QStringLiteral("本机");

// Inserts a row, so rows from that position on shift down by one; row 0 puts it on top and
// rowCount() at the end. The table takes ownership of the new items. It needs the columns set
// beforehand, as a cell outside them would not be shown.
void setRowTexts(QTableWidget* table, int row, const std::vector<QString>& texts)
{
    table->insertRow(row);
    for (size_t col = 0; col < texts.size(); ++col)
        table->setItem(row, static_cast<int>(col), new QTableWidgetItem(texts[col]));
}

// One whole row at a time can be selected, which fits the moves: they act on the single current
// row.
void selectionTable(QTableWidget* table, const QStringList& headers)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setStretchLastSection(true);
}

// Sets just the columns and headers; selection and edit behaviour stay as the form has them.
void listTable(QTableWidget* table, const QStringList& headers)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setStretchLastSection(true);
}

// Removes every element whose id matches, and does nothing when none does. idOf picks the id
// field, so one helper serves both players and camera entries.
template <typename T, typename Id>
void eraseById(std::vector<T>& list, int id, Id idOf)
{
    list.erase(std::remove_if(list.begin(), list.end(), [&](const T& t) { return idOf(t) == id; }), list.end());
}

// Column 0 gives the name, any other column the comment.
QString ledText(const NxDbLed& led, int col)
{
    return QString::fromStdString(col == 0 ? led.name : led.comment);
}

// The order must match the channel headers set in initTables().
std::vector<QString> channelTexts(const NxDbAlertChannel& c)
{
    return {QString::fromStdString(c.name), QString::fromStdString(c.alertName), QString::number(c.channel)};
}

// The row's index in a list the table mirrors, -1 without a current row or past the list.
template <typename T>
int currentIndex(const QTableWidget* table, const std::vector<T>& list)
{
    const int row = table->currentRow();
    return row >= 0 && row < static_cast<int>(list.size()) ? row : -1;
}

} // namespace

// The parameter hides the member of the same name, so saved is copied from the parameter and does
// not depend on the order of the members. The pointer is dereferenced here at once and must not be
// null.
GroupEditDialog::GroupEditDialog(int serverChoice, QWidget* parent, GroupEditOwnerData* data)
    : ShadowWidget<QDialog>(parent)
    , ui(new Ui::kGroupEditDialog)
    , drag(this)
    , data(data)
    , saved(data->group)
{
    ui->setupUi(this);
    initWindow();
    // Hiding the choice leaves the combo on its first entry, so the remaining players are those of
    // this machine.
    if (serverChoice < 1)
        ui->serverWidget->hide();
    // The columns must exist before the init methods below put rows into the tables.
    initTables();
    initPlayers();
    initCameras();
    initLeds();
    initChannels();
    // Connected last: clearing and filling the combo changes its index, which would otherwise run
    // slot_cbindex_changed() in the middle of the setup.
    initConnect();
}

GroupEditDialog::~GroupEditDialog() = default;

void GroupEditDialog::initWindow()
{
    // Move events now come without a pressed button as well, and mouseMoveEvent() passes them on
    // to drag.
    setMouseTracking(true);
    ui->iconLabel->setPixmap(QPixmap(QStringLiteral(":/images/edit20x20.png")));
    setWindowIcon(QIcon(QStringLiteral(":/images/edit20x20.png")));
    setWindowTitle(QStringLiteral("预案类型编辑"));
    ui->dialogCloseBtn->setFixedSize(23, 25);
    // Set before the name's change signal is connected, so the stored short name stays.
    if (data->group.id != 0) {
        ui->infoNameLineEdit->setText(QString::fromStdString(data->group.name));
        ui->infoCommentLineEdit->setText(QString::fromStdString(data->group.pinyin));
    }
}

// The left buttons select and the right buttons give back. A double click on a row does the same
// as the button for its table.
void GroupEditDialog::initConnect()
{
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->edit_submit_bt, &QPushButton::clicked, this, &GroupEditDialog::submit_btn_click);
    connect(ui->edit_cancel_bt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->serverComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &GroupEditDialog::slot_cbindex_changed);
    connect(ui->infoNameLineEdit, &QLineEdit::textChanged, this, &GroupEditDialog::generateFirstLetter);
    connect(ui->fPlayerLeftBtn, &QPushButton::clicked, this, &GroupEditDialog::playerLeftBtnClicked);
    connect(ui->fPlayerRightBtn, &QPushButton::clicked, this, &GroupEditDialog::playerRightBtnClicked);
    connect(ui->fCameraLeftBtn, &QPushButton::clicked, this, &GroupEditDialog::cameraLeftBtnClicked);
    connect(ui->fCameraRightBtn, &QPushButton::clicked, this, &GroupEditDialog::cameraRightBtnClicked);
    connect(ui->fLedLeftBtn, &QPushButton::clicked, this, &GroupEditDialog::ledLeftBtnClicked);
    connect(ui->fLedRightBtn, &QPushButton::clicked, this, &GroupEditDialog::ledRightBtnClicked);
    connect(ui->fChLeftBtn, &QPushButton::clicked, this, &GroupEditDialog::channelLeftBtnClicked);
    connect(ui->fChRightBtn, &QPushButton::clicked, this, &GroupEditDialog::channelRightBtnClicked);
    connect(ui->fPlayerRemainTb, &QTableWidget::itemDoubleClicked, this,
            &GroupEditDialog::PlayerRemainItemDoubleClicked);
    connect(ui->fPlayerSelectedTb, &QTableWidget::itemDoubleClicked, this,
            &GroupEditDialog::PlayerSelectedItemDoubleClicked);
    connect(ui->fCameraRemainTb, &QTableWidget::itemDoubleClicked, this,
            &GroupEditDialog::cameraRemainItemDoubleClicked);
    connect(ui->fCameraSelectedTb, &QTableWidget::itemDoubleClicked, this,
            &GroupEditDialog::cameraSelectedItemDoubleClicked);
    connect(ui->fLedRemainTb, &QTableWidget::itemDoubleClicked, this, &GroupEditDialog::ledRemainItemDoubleClicked);
    connect(ui->fLedSelectedTb, &QTableWidget::itemDoubleClicked, this,
            &GroupEditDialog::ledSelectedItemDoubleClicked);
    connect(ui->fChRemainTb, &QTableWidget::itemDoubleClicked, this,
            &GroupEditDialog::channelRemainItemDoubleClicked);
    connect(ui->fChSelectedTb, &QTableWidget::itemDoubleClicked, this,
            &GroupEditDialog::channelSelectedItemDoubleClicked);
}

// The number and order of headers must match the texts the row helpers build. The selected players
// have a third column because they can come from several servers, while the remaining ones belong
// to the server chosen in the combo.
void GroupEditDialog::initTables()
{
    selectionTable(ui->fPlayerSelectedTb, {QStringLiteral("名称"), QStringLiteral("IP地址"), QStringLiteral("所属服务器")});
    selectionTable(ui->fPlayerRemainTb, {QStringLiteral("名称"), QStringLiteral("IP地址")});
    selectionTable(ui->fCameraSelectedTb, {QStringLiteral("名称"), QStringLiteral("IP地址")});
    selectionTable(ui->fCameraRemainTb, {QStringLiteral("名称"), QStringLiteral("IP地址")});
    listTable(ui->fLedSelectedTb, {QStringLiteral("名称 "), QStringLiteral("备注")});
    listTable(ui->fLedRemainTb, {QStringLiteral("名称"), QStringLiteral("备注")});
    listTable(ui->fChSelectedTb, {QStringLiteral("名称 "), QStringLiteral("所属终端"), QStringLiteral("通道")});
    listTable(ui->fChRemainTb, {QStringLiteral("名称"), QStringLiteral("所属终端"), QStringLiteral("通道")});
}

// Looks in the servers list, so fillServerCombo() has to run before selected rows are drawn.
QString GroupEditDialog::serverText(int serverId) const
{
    if (serverId == -1)
        return thisMachine;
    for (const NxDbServer& s : servers) {
        if (s.id == serverId)
            return QString::fromStdString(s.name);
    }
    // A server no longer listed: its id, so the row still tells where the player is.
    return QString::number(serverId);
}

// withServer must be true for the three-column selected table and false for the two-column
// remaining one.
void GroupEditDialog::insertPlayerRow(QTableWidget* table, int row, const NxDbPlayer& player, bool withServer)
{
    std::vector<QString> texts{QString::fromStdString(player.name), QString::fromStdString(player.ip)};
    if (withServer)
        texts.push_back(serverText(player.serverId));
    setRowTexts(table, row, texts);
}

// Puts this machine at index 0 and the servers after it in list order, so combo index n stands for
// servers[n - 1]. slot_cbindex_changed() relies on that offset, so the combo must not be sorted or
// given other entries on its own.
void GroupEditDialog::fillServerCombo()
{
    NxGroupDb::loadServers(servers, 10);
    ui->serverComboBox->clear();
    ui->serverComboBox->addItem(thisMachine);
    for (const NxDbServer& s : servers)
        ui->serverComboBox->addItem(QString::fromStdString(s.name));
    ui->serverComboBox->setCurrentIndex(0);
}

// Keeps a selected player from also being offered as remaining. Just the selected players of the
// current server count: with currentServer 4 and selected players 7 (server 4) and 9 (server 5),
// player 7 is dropped from the remaining list, and a remaining player 9 stays.
void GroupEditDialog::dropSelectedOfCurrentServer()
{
    for (const NxDbPlayer& p : selectedPlayers) {
        if (p.serverId == currentServer)
            eraseById(remainPlayers, p.playerId, [](const NxDbPlayer& r) { return r.playerId; });
    }
}

// Rebuilds the table from remainPlayers in list order, which restores the match of row and index
// that currentIndex() depends on.
void GroupEditDialog::fillRemainPlayers()
{
    QTableWidget* table = ui->fPlayerRemainTb;
    table->setRowCount(0);
    for (const NxDbPlayer& p : remainPlayers)
        insertPlayerRow(table, table->rowCount(), p, false);
}

// The servers come first because the selected rows show server names. Both player lists must be
// loaded before the selected ones are dropped from the remaining, and the remaining table is drawn
// after that. A new group (id 0) has nothing to load and starts with no selected player.
void GroupEditDialog::initPlayers()
{
    fillServerCombo();
    currentServer = -1;
    NxGroupDb::loadServerPlayers(remainPlayers, currentServer);
    if (data->group.id != 0)
        NxGroupDb::loadGroupPlayersOfServer(selectedPlayers, data->group.id);
    dropSelectedOfCurrentServer();
    QTableWidget* table = ui->fPlayerSelectedTb;
    table->setRowCount(0);
    for (const NxDbPlayer& p : selectedPlayers)
        insertPlayerRow(table, table->rowCount(), p, true);
    fillRemainPlayers();
}

// Replaces what the remaining table shows after a change of server. The selection is left alone,
// so a group can gather players from several servers.
void GroupEditDialog::reloadServerPlayers()
{
    NxGroupDb::loadServerPlayers(remainPlayers, currentServer);
    dropSelectedOfCurrentServer();
    fillRemainPlayers();
}

// Turns the combo index into a server id. With server ids 4 and 9, index 0 gives -1, index 1 gives
// 4 and index 2 reads servers[1], which is 9.
void GroupEditDialog::slot_cbindex_changed(int index)
{
    // The combo reports -1 when it has no current entry; the remaining list then stays as it is.
    if (index < 0)
        return;
    if (index == 0)
        currentServer = -1;
    else if (index - 1 < static_cast<int>(servers.size()))
        currentServer = servers[static_cast<size_t>(index - 1)].id;
    else
        return;
    reloadServerPlayers();
}

// Splits a copy of the owner's cameras into selected and remaining. The selected ones follow the
// order of the stored entries, the remaining ones that of the owner's list.
void GroupEditDialog::initCameras()
{
    remainCameras = data->cameras;
    if (data->group.id != 0) {
        NxGroupDb::loadGroupCameras(cameraEntries, data->group.id);
        for (const NxDbCameraEntry& e : cameraEntries) {
            auto it = std::find_if(remainCameras.begin(), remainCameras.end(),
                                   [&](const NxDbCamera& c) { return c.cameraId == e.cameraId; });
            // An entry whose camera is not in the list, or was already taken by an earlier entry,
            // gets no row. It stays in cameraEntries and so is part of what submit saves.
            if (it == remainCameras.end())
                continue;
            // Copied before the erase, which makes the iterator invalid.
            selectedCameras.push_back(*it);
            remainCameras.erase(it);
        }
    }
    for (const NxDbCamera& c : selectedCameras)
        setRowTexts(ui->fCameraSelectedTb, ui->fCameraSelectedTb->rowCount(),
                    {QString::fromStdString(c.name), QString::fromStdString(c.ip)});
    for (const NxDbCamera& c : remainCameras)
        setRowTexts(ui->fCameraRemainTb, ui->fCameraRemainTb->rowCount(),
                    {QString::fromStdString(c.name), QString::fromStdString(c.ip)});
}

// Works from the links the owner has already loaded, not from the database. selectedLeds and
// selectedLedIds are filled side by side, so they hold the same LEDs in the same order.
void GroupEditDialog::initLeds()
{
    remainLeds = data->leds;
    if (data->group.id != 0) {
        for (const NxDbGroupLink& link : data->groupLeds) {
            // The owner's links cover other groups too.
            if (link.groupId != data->group.id)
                continue;
            auto it = std::find_if(remainLeds.begin(), remainLeds.end(),
                                   [&](const NxDbLed& l) { return l.ledId == link.memberId; });
            // A link without a matching LED adds neither a row nor an id.
            if (it == remainLeds.end())
                continue;
            selectedLeds.push_back(*it);
            selectedLedIds.push_back(it->ledId);
            remainLeds.erase(it);
        }
    }
    for (const NxDbLed& l : selectedLeds)
        setRowTexts(ui->fLedSelectedTb, ui->fLedSelectedTb->rowCount(), {ledText(l, 0), ledText(l, 1)});
    for (const NxDbLed& l : remainLeds)
        setRowTexts(ui->fLedRemainTb, ui->fLedRemainTb->rowCount(), {ledText(l, 0), ledText(l, 1)});
}

// Reads the channels and the group's channel ids from the database, then splits them as initLeds()
// does. The selected order is that of the stored ids, and an id with no loaded channel is left out
// of both selected lists.
void GroupEditDialog::initChannels()
{
    NxGroupDb::loadAlertChannels(remainChannels, 0);
    if (data->group.id != 0) {
        std::vector<int> ids;
        NxGroupDb::loadGroupAlertChannels(ids, data->group.id);
        for (int id : ids) {
            auto it = std::find_if(remainChannels.begin(), remainChannels.end(),
                                   [&](const NxDbAlertChannel& c) { return c.id == id; });
            if (it == remainChannels.end())
                continue;
            selectedChannels.push_back(*it);
            selectedChannelIds.push_back(id);
            remainChannels.erase(it);
        }
    }
    for (const NxDbAlertChannel& c : selectedChannels)
        setRowTexts(ui->fChSelectedTb, ui->fChSelectedTb->rowCount(), channelTexts(c));
    for (const NxDbAlertChannel& c : remainChannels)
        setRowTexts(ui->fChRemainTb, ui->fChRemainTb->rowCount(), channelTexts(c));
    // The sizes are taken from the contents, so this has to come after the rows are in.
    for (QTableWidget* t : {ui->fChSelectedTb, ui->fChRemainTb}) {
        t->resizeRowsToContents();
        t->resizeColumnsToContents();
    }
}

// Moves the current remaining player to the top of the selection. List and table are changed at
// the same positions, so row and index still agree afterwards; without a current row nothing
// happens.
void GroupEditDialog::playerLeftBtnClicked()
{
    const int i = currentIndex(ui->fPlayerRemainTb, remainPlayers);
    if (i < 0)
        return;
    // A copy, not a reference, because the erase below would leave a reference pointing at another
    // element or past the end.
    const NxDbPlayer player = remainPlayers[static_cast<size_t>(i)];
    remainPlayers.erase(remainPlayers.begin() + i);
    ui->fPlayerRemainTb->removeRow(i);
    selectedPlayers.insert(selectedPlayers.begin(), player);
    insertPlayerRow(ui->fPlayerSelectedTb, 0, player, true);
}

// Takes the current player out of the selection. It goes back on top of the remaining list only if
// that list now shows its server; otherwise its row would stand among the players of a different
// server.
void GroupEditDialog::playerRightBtnClicked()
{
    const int i = currentIndex(ui->fPlayerSelectedTb, selectedPlayers);
    if (i < 0)
        return;
    const NxDbPlayer player = selectedPlayers[static_cast<size_t>(i)];
    selectedPlayers.erase(selectedPlayers.begin() + i);
    ui->fPlayerSelectedTb->removeRow(i);
    // A player of another server returns when that server is chosen again.
    if (player.serverId == currentServer) {
        remainPlayers.insert(remainPlayers.begin(), player);
        insertPlayerRow(ui->fPlayerRemainTb, 0, player, false);
    }
}

// The item is not needed: the click has already made its row the current one, and that is what the
// button slot reads.
void GroupEditDialog::PlayerRemainItemDoubleClicked(QTableWidgetItem*)
{
    playerLeftBtnClicked();
}

void GroupEditDialog::PlayerSelectedItemDoubleClicked(QTableWidgetItem*)
{
    playerRightBtnClicked();
}

// Moves the current camera one way or the other and keeps cameraEntries, the list that gets saved,
// in step. Unlike the other kinds, a moved camera goes to the end of the target, so the order of
// selecting is the order of the rows.
void GroupEditDialog::moveCamera(bool toSelected)
{
    QTableWidget* from = toSelected ? ui->fCameraRemainTb : ui->fCameraSelectedTb;
    QTableWidget* to = toSelected ? ui->fCameraSelectedTb : ui->fCameraRemainTb;
    std::vector<NxDbCamera>& source = toSelected ? remainCameras : selectedCameras;
    std::vector<NxDbCamera>& target = toSelected ? selectedCameras : remainCameras;
    // Read once before anything changes, since removeRow() can move the table's current row.
    const int i = currentIndex(from, source);
    if (i < 0)
        return;
    const NxDbCamera camera = source[static_cast<size_t>(i)];
    source.erase(source.begin() + i);
    from->removeRow(i);
    target.push_back(camera);
    // rowCount() matches the push_back() above: both add at the end.
    setRowTexts(to, to->rowCount(), {QString::fromStdString(camera.name), QString::fromStdString(camera.ip)});
    if (toSelected) {
        // The size is taken before the new entry is added: with two entries held, the new one gets
        // 3.
        cameraEntries.push_back({camera.cameraId, static_cast<int>(cameraEntries.size()) + 1});
    } else {
        // By camera id: the entries also hold stored cameras that no list shows, so a row
        // index of the selected table is not an index into them.
        eraseById(cameraEntries, camera.cameraId, [](const NxDbCameraEntry& e) { return e.cameraId; });
    }
}

// Left means into the selection for each of the four kinds, right means out of it.
void GroupEditDialog::cameraLeftBtnClicked()
{
    moveCamera(true);
}

void GroupEditDialog::cameraRightBtnClicked()
{
    moveCamera(false);
}

void GroupEditDialog::cameraSelectedItemDoubleClicked(QTableWidgetItem*)
{
    moveCamera(false);
}

void GroupEditDialog::cameraRemainItemDoubleClicked(QTableWidgetItem*)
{
    moveCamera(true);
}

// Moves the current LED to the top of the other side. The record list, the table and, for the
// selected side, selectedLedIds must change together, because submit saves the ids and not the
// records.
void GroupEditDialog::moveLed(bool toSelected)
{
    QTableWidget* from = toSelected ? ui->fLedRemainTb : ui->fLedSelectedTb;
    QTableWidget* to = toSelected ? ui->fLedSelectedTb : ui->fLedRemainTb;
    std::vector<NxDbLed>& source = toSelected ? remainLeds : selectedLeds;
    std::vector<NxDbLed>& target = toSelected ? selectedLeds : remainLeds;
    const int i = currentIndex(from, source);
    if (i < 0)
        return;
    const NxDbLed led = source[static_cast<size_t>(i)];
    source.erase(source.begin() + i);
    from->removeRow(i);
    target.insert(target.begin(), led);
    setRowTexts(to, 0, {ledText(led, 0), ledText(led, 1)});
    // Inserted at the front like the record and the row, so the ids keep the order shown. On the
    // way back the id is removed by value, so no position is needed.
    if (toSelected)
        selectedLedIds.insert(selectedLedIds.begin(), led.ledId);
    else
        selectedLedIds.erase(std::remove(selectedLedIds.begin(), selectedLedIds.end(), led.ledId),
                             selectedLedIds.end());
}

void GroupEditDialog::ledLeftBtnClicked()
{
    moveLed(true);
}

void GroupEditDialog::ledRightBtnClicked()
{
    moveLed(false);
}

void GroupEditDialog::ledSelectedItemDoubleClicked(QTableWidgetItem*)
{
    moveLed(false);
}

void GroupEditDialog::ledRemainItemDoubleClicked(QTableWidgetItem*)
{
    moveLed(true);
}

// Same scheme as moveLed(): the channel goes to the top of the other side, and selectedChannelIds
// follows because it is what submit saves.
void GroupEditDialog::moveChannel(bool toSelected)
{
    QTableWidget* from = toSelected ? ui->fChRemainTb : ui->fChSelectedTb;
    QTableWidget* to = toSelected ? ui->fChSelectedTb : ui->fChRemainTb;
    std::vector<NxDbAlertChannel>& source = toSelected ? remainChannels : selectedChannels;
    std::vector<NxDbAlertChannel>& target = toSelected ? selectedChannels : remainChannels;
    const int i = currentIndex(from, source);
    if (i < 0)
        return;
    // The copy outlives the erase and feeds the target list, the new row and the id list.
    const NxDbAlertChannel channel = source[static_cast<size_t>(i)];
    source.erase(source.begin() + i);
    from->removeRow(i);
    target.insert(target.begin(), channel);
    setRowTexts(to, 0, channelTexts(channel));
    if (toSelected)
        selectedChannelIds.insert(selectedChannelIds.begin(), channel.id);
    else
        selectedChannelIds.erase(std::remove(selectedChannelIds.begin(), selectedChannelIds.end(), channel.id),
                                 selectedChannelIds.end());
}

void GroupEditDialog::channelLeftBtnClicked()
{
    moveChannel(true);
}

void GroupEditDialog::channelRightBtnClicked()
{
    moveChannel(false);
}

void GroupEditDialog::channelSelectedItemDoubleClicked(QTableWidgetItem*)
{
    moveChannel(false);
}

void GroupEditDialog::channelRemainItemDoubleClicked(QTableWidgetItem*)
{
    moveChannel(true);
}

// Runs on each change of the name, so a short name typed by hand is replaced as soon as the name
// is changed again. To keep one's own short name, it has to be entered after the name.
void GroupEditDialog::generateFirstLetter(QString str)
{
    if (str.isEmpty()) {
        ui->infoCommentLineEdit->clear();
        return;
    }
    ui->infoCommentLineEdit->setText(QString::fromStdString(NxGroupDb::firstLetters(str.toStdString())));
}

// Stores the group, then its four member lists. The lists are saved under group.id as it stands
// after saveGroup(), so that call must come first, and its failure ends the submit before any list
// is written.
void GroupEditDialog::submit_btn_click()
{
    const QString name = ui->infoNameLineEdit->text();
    const QString shortName = ui->infoCommentLineEdit->text();
    if (name.isEmpty() || shortName.isEmpty()) {
        NxModal::message(QStringLiteral("请输入完整信息！"), 1, QStringLiteral("提交失败"));
        return;
    }
    NxDbGroup group;
    // 0 for a new group, the stored id for an existing one.
    group.id = saved.id;
    group.name = name.toStdString();
    group.pinyin = shortName.toStdString();
    if (NxGroupDb::saveGroup(group) != 0) {
        // The dialog stays open here with its texts and selections, so the operator can submit
        // again.
        NxModal::message(QStringLiteral("提交失败！"), 1, QStringLiteral("提示"));
        return;
    }
    // From here on the dialog works with the stored group, including its id.
    saved = group;
    const QString title = QStringLiteral("提示");
    // The four lists are saved independently. A failed one shows its own message and the next is
    // still tried; accept() runs whatever they returned, so an accepted dialog means that the
    // group itself was stored.
    if (NxGroupDb::saveGroupPlayers(group.id, selectedPlayers) != 0)
        NxModal::message(QStringLiteral("播放终端提交失败！"), 1, title);
    // Takes the entries rather than selectedCameras, so stored cameras without a row are passed on
    // as well.
    if (NxGroupDb::saveGroupCameras(group.id, cameraEntries) != 0)
        NxModal::message(QStringLiteral("摄像头提交失败！"), 1, title);
    // LEDs and channels share this call and differ in the last argument: 2 for LED ids, 3 for
    // channel ids.
    if (NxGroupDb::saveGroupMembers(group.id, selectedLedIds, 2) != 0)
        NxModal::message(QStringLiteral("LED显示屏提交失败！"), 1, title);
    if (NxGroupDb::saveGroupMembers(group.id, selectedChannelIds, 3) != 0)
        NxModal::message(QStringLiteral("报警通道提交失败！"), 1, title);
    accept();
}

// Press, move and release all go to the same drag object, which thus sees the whole gesture; the
// handlers of the base class are not called.
void GroupEditDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void GroupEditDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void GroupEditDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
