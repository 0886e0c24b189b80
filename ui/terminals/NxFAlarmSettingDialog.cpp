/*
 * Two modal dialogs that change one fire-alarm interface on the server. The settings dialog fills
 * its widgets and channel table from the caller's record; its OK sends name and trigger type
 * through one long-lived record edit, while a channel edit or reset builds its own short-lived
 * edit and is sent at once, without waiting for that OK. Sends report through noteSent, whose two
 * flags tell the caller what happened. The table also stores state: task ids sit in column 0 and
 * alarm states in column 2, and channel edits take their base from there. The channel dialog
 * collects a name and a task and runs its caller's send before it closes.
 */
#include "ui/terminals/NxFAlarmSettingDialog.h"

#include "model/devices/NxFAlarmListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/base/NxTableStyle.h"
#include "ui/base/NxJoinedText.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxFAlarmChannels.h"
#include "ui/terminals/NxTermMerge.h"
#include "ui_fFAlarmChannelDialog.h"
#include "ui_fFAlarmSettingForm.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QTableWidget>

namespace {

// Text colour of the state cell of a channel in alarm; the two colours below tell rows with a task
// from rows without one.
const QColor AlarmColor(252, 65, 54);
const QColor TaskRowColor(240, 240, 240);
const QColor PlainRowColor(255, 255, 255);

// Rows count from 0 and channels from 1, so row 0 reads 通道1.
QString channelWord(int row)
{
    return QStringLiteral("通道") + QString::number(row + 1);
}

} // namespace

// The caller's record must not be null and must outlive the dialog: it is read in the
// initialisers, the pointer is kept, and an accepted OK writes into it.
NxFAlarmSettingDialog::NxFAlarmSettingDialog(NxFAlarm* edited)
    : drag(this)
    , ui(new Ui::fFAlarmSettingForm)
    , record(edited)
    , triggerGroup(new QButtonGroup(this))
    , watch(new NxDeletedWatch(this, edited->terminalId))
    , nameEdit(new NxRecordEdit<NxFAlarm>(*edited))
{
    watch->watchRecord(NxFAlarmListMgr::instance(), &NxFAlarmListMgr::d62Deleted);
    ui->setupUi(this);
    setMouseTracking(true);
    ui->iconLabel->setPixmap(QPixmap(":/images/edit20x20.png"));
    setWindowIcon(QIcon(":/images/edit20x20.png"));
    setWindowTitle(QStringLiteral("消防设置"));
    ui->titleNameLabel->setText(QStringLiteral("消防设置"));
    ui->fCancelBtn->hide();

    // Checking one box of the exclusive group clears the other, so shownInterface can decide from
    // fNormalCb alone.
    triggerGroup->setExclusive(true);
    triggerGroup->addButton(ui->fEmergencyCb);
    triggerGroup->addButton(ui->fNormalCb);
    // Only type 1 checks the normal box. Any other value, such as 0 or 7, shows as the emergency
    // box, which shownInterface reads back as 2.
    if (record->triggerType == 1)
        ui->fNormalCb->setChecked(true);
    else
        ui->fEmergencyCb->setChecked(true);

    // Names are held as bytes in the local 8-bit encoding. shownInterface converts the field back
    // the same way, so both directions have to change together.
    ui->fNameEdit->setText(QString::fromLocal8Bit(record->name.c_str()));

    QTableWidget* table = ui->fChannelTb;
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({QStringLiteral("通道序号"), QStringLiteral("通道名称"),
                                      QStringLiteral("当前状态"), QStringLiteral("任务名称")});
    NxTableHelper::initTable(table);
    table->verticalHeader()->hide();

    // The tasks come first: filling a channel row looks its task name up in that list, and with
    // the list still empty every configured channel would read [任务不存在].
    loadTasks();
    loadChannels();

    // Name and trigger type go onto the interface as the server holds it when the OK sends; a
    // trigger type the boxes cannot show reads as 消防触发 at opening and at OK, so it keeps the
    // server's.
    NxFAlarmListMgr* cache = NxFAlarmListMgr::instance();
    const int id = record->terminalId;
    nameEdit->setWatch(watch);
    NxTermMerge::fields(*nameEdit);
    nameEdit->setCurrentHeld([cache, id](NxFAlarm& out) { return cache->getFAlarm(id, out); });
    nameEdit->setSend([this, cache](NxFAlarm& sent, int* cseq) { return noteSent(cache->modFAlarm(&sent, cseq)); });
    nameEdit->followAnswers();
    nameEdit->setRefusedText(QStringLiteral("设置错误！"));
    nameEdit->setReread([cache] { cache->requestFAlarmList(); });
    nameEdit->setName([](const NxFAlarm& a) { return QString::fromLocal8Bit(a.name.c_str()); });
    // Runs after the widgets are filled, because shownInterface reads them. What it returns here
    // is what the edit starts from, and slot_ok_clicked later passes the same kind of reading to
    // commit.
    nameEdit->opened(shownInterface());

    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxFAlarmSettingDialog::slot_ok_clicked);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QDialog::close);
    // Double click and edit button share a slot that ignores the clicked cell and works on the
    // table's current row.
    connect(table, &QTableWidget::cellDoubleClicked, this, &NxFAlarmSettingDialog::slot_editChannelClicked);
    connect(ui->fEditChannelBtn, &QPushButton::clicked, this, &NxFAlarmSettingDialog::slot_editChannelClicked);
    connect(ui->fDelChannelBtn, &QPushButton::clicked, this, &NxFAlarmSettingDialog::slot_delChannelClicked);
}

NxFAlarmSettingDialog::~NxFAlarmSettingDialog() = default;

// Copies the tasks of kind 2 once, at construction. A task added on the server later is neither
// offered nor named until the dialog is opened again.
void NxFAlarmSettingDialog::loadTasks()
{
    tasks.clear();
    for (const NxSsTask& task : NxSsTaskDataMgr::instance()->getTaskList()) {
        if (task.kind == 2)
            tasks << task;
    }
}

// Id 0 means that the channel has no task. An id that is not among the loaded tasks, including one
// of a task of another kind, gets the text for a missing task instead of an empty cell.
QString NxFAlarmSettingDialog::taskName(int taskId) const
{
    if (taskId == 0)
        return QStringLiteral("[未配置]");
    for (const NxSsTask& task : tasks) {
        if (task.id == taskId)
            return QString::fromLocal8Bit(task.name.c_str());
    }
    return QStringLiteral("[任务不存在]");
}

// Rebuilds the whole table from the record's channel text, so row order is channel order: three
// entries give rows 0 to 2, numbered 1 to 3. The alarm state comes from the separate shortCircuit
// field, looked up by the one-based channel number.
void NxFAlarmSettingDialog::loadChannels()
{
    QTableWidget* table = ui->fChannelTb;
    table->setRowCount(0);
    const std::vector<NxFAlarmChannelText> channels = nxParseFAlarmChannels(record->broadcast);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const int row = static_cast<int>(i);
        table->insertRow(row);
        const bool alarm = nxChannelInAlarm(record->shortCircuit, row + 1);
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        table->setItem(row, 0, number);
        table->setItem(row, 1, new QTableWidgetItem);
        auto* state = new QTableWidgetItem(alarm ? QStringLiteral("报警") : QStringLiteral("空闲"));
        // refuseTriggered tests this number, so the shown text can be reworded without affecting
        // the check.
        state->setData(Qt::UserRole, alarm ? 1 : 0);
        if (alarm)
            state->setForeground(AlarmColor);
        table->setItem(row, 2, state);
        auto* task = new QTableWidgetItem;
        task->setData(Qt::UserRole, 0);
        table->setItem(row, 3, task);
        // Has to follow the setItem calls, since setChannelRow dereferences the items of columns
        // 0, 1 and 3.
        setChannelRow(row, channels[i].taskId, channels[i].name);
    }
}

// Writes the task id, the name and the task text together, because shownChannel later reads id and
// name back as the base of an edit. The state column is not touched; only loadChannels sets it.
void NxFAlarmSettingDialog::setChannelRow(int row, int taskId, const std::string& name)
{
    QTableWidget* table = ui->fChannelTb;
    table->item(row, 0)->setData(Qt::UserRole, taskId);
    NxPeerText::setCellText(table->item(row, 1), QString::fromLocal8Bit(name.c_str()));
    NxPeerText::setCellText(table->item(row, 3), taskName(taskId));
    setTableRowColor(table, row, taskId != 0 ? TaskRowColor : PlainRowColor);
}

// A triggered channel is not changed until it is idle again.
bool NxFAlarmSettingDialog::refuseTriggered(int row)
{
    // The state is the one of the last loadChannels; no request is made here. A row without a
    // state item counts as idle.
    const QTableWidgetItem* state = ui->fChannelTb->item(row, 2);
    if (!state || state->data(Qt::UserRole).toInt() == 0)
        return false;
    NxModal::message(channelWord(row) + QStringLiteral("触发状态，请空闲再配置！"), 1, NxTipsInfo::tipsText());
    return true;
}

// Asks for the list and then shows what the cache holds at that point. Only the channel text and
// the alarm state are copied into the record, so a name or trigger type the operator has changed
// but not yet sent stays in its widget. An interface gone from the cache leaves the table as it
// was.
void NxFAlarmSettingDialog::rereadChannels()
{
    NxFAlarmListMgr* cache = NxFAlarmListMgr::instance();
    cache->requestFAlarmList();
    NxFAlarm held;
    if (!cache->getFAlarm(record->terminalId, held))
        return;
    record->broadcast = held.broadcast;
    record->shortCircuit = held.shortCircuit;
    // loadChannels drops all rows and the current row with them, so its index is kept here and set
    // again afterwards.
    const int current = ui->fChannelTb->currentRow();
    loadChannels();
    ui->fChannelTb->setCurrentCell(current, 0);
}

int NxFAlarmSettingDialog::sendChannel(int row, int taskId, const std::string& name, int* cseq)
{
    NxFAlarmTrigger trigger;
    trigger.terminalId = record->terminalId;
    trigger.channelName = name;
    // The request counts channels from 1: row 2 is sent as channel 3.
    trigger.channel = row + 1;
    trigger.sourceId = taskId;
    // Sent as 1 for a reset too; there the task id 0 is what removes the task.
    trigger.triggerSwitch = 1;
    trigger.stopPlay = 0;
    return noteSent(NxFAlarmListMgr::instance()->modFAlarmTrigger(&trigger, cseq));
}

// Result 0 sets both flags, NoAnswer sets only changed, and any other result sets neither. The
// flags are not cleared again, so one taken change is remembered even if a later one is refused.
int NxFAlarmSettingDialog::noteSent(int result)
{
    // Taken, or perhaps taken: the page reads the list again.
    if (result == 0 || result == NxUnanswered::NoAnswer)
        changed = true;
    if (result == 0)
        stored = true;
    return result;
}

QString NxFAlarmSettingDialog::channelErrorText(int row)
{
    return channelWord(row) + QStringLiteral("设置错误！");
}

NxEdit::Read NxFAlarmSettingDialog::heldChannel(int row, NxFAlarmChannel& out) const
{
    // The cache applies the server's removals: an interface it no longer holds was deleted, also
    // before the watch has heard of it.
    NxFAlarm held;
    if (!NxFAlarmListMgr::instance()->getFAlarm(record->terminalId, held))
        return NxEdit::Deleted;
    // The text is parsed afresh because the cached interface may by now list other channels than
    // the table. With three entries, row 3 is out of range and gives Unread; out is filled only
    // when the result is Holds.
    const std::vector<NxFAlarmChannelText> channels = nxParseFAlarmChannels(held.broadcast);
    const std::size_t at = static_cast<std::size_t>(row);
    if (at >= channels.size())
        return NxEdit::Unread;
    out.taskId = channels[at].taskId;
    out.name = channels[at].name;
    return NxEdit::Holds;
}

// Shared by channel edit and reset so that both send and report alike. The callbacks keep this
// dialog's pointer and the row number, so the edit must not outlive the dialog, and the row must
// go on meaning the same channel.
void NxFAlarmSettingDialog::stateChannelEdit(NxRecordEdit<NxFAlarmChannel>& edit, int row)
{
    // The channel's change goes onto the channel as the server holds it when it is sent.
    const QString prefix = channelWord(row) + QStringLiteral(": ");
    edit.field(prefix + tr("Task"), &NxFAlarmChannel::taskId, [this](int id) { return taskName(id); });
    edit.field(prefix + NxTermMerge::nameLabel(), &NxFAlarmChannel::name);
    edit.setWatch(watch);
    // Passes on heldChannel's own result instead of a bool, which keeps a deleted interface apart
    // from a channel its text does not list.
    edit.setCurrent([this, row](NxFAlarmChannel& out) { return heldChannel(row, out); });
    edit.setSend([this, row](NxFAlarmChannel& sent, int* cseq) { return sendChannel(row, sent.taskId, sent.name, cseq); });
    edit.followAnswers();
    edit.setRefusedText(channelErrorText(row));
    edit.setReread([this] { rereadChannels(); });
    edit.setName([row](const NxFAlarmChannel&) { return channelWord(row); });
}

// Needs a valid row with its items set. The name is read with sourceText because setChannelRow
// wrote the cell through NxPeerText.
NxFAlarmChannel NxFAlarmSettingDialog::shownChannel(int row) const
{
    const QTableWidget* table = ui->fChannelTb;
    NxFAlarmChannel shown;
    shown.taskId = table->item(row, 0)->data(Qt::UserRole).toInt();
    shown.name = NxPeerText::sourceText(table->item(row, 1)).toLocal8Bit().toStdString();
    return shown;
}

// Hands done back unchanged, so it can wrap a commit's result directly inside a condition or a
// commit callback.
bool NxFAlarmSettingDialog::closeIfDeleted(const NxEdit& edit, bool done)
{
    // The edit told that the interface went and sent nothing: its settings close too.
    if (!done && edit.toldDeleted())
        reject();
    return done;
}

void NxFAlarmSettingDialog::slot_editChannelClicked()
{
    QTableWidget* table = ui->fChannelTb;
    const int row = table->currentRow();
    if (row < 0 || row >= table->rowCount())
        return;
    if (refuseTriggered(row))
        return;
    // Taken from the row before the dialog opens, so the edit starts from what the operator saw
    // when choosing the channel.
    const NxFAlarmChannel base = shownChannel(row);
    NxFAlarmChannelDialog dialog(tasks, base.taskId, QString::fromLocal8Bit(base.name.c_str()));
    // A task the dialog cannot offer is checked nowhere, at opening as at OK, so it keeps the
    // server's.
    NxRecordEdit<NxFAlarmChannel> edit(base);
    stateChannelEdit(edit, row);
    // One lambda reads the dialog both at opening and at OK, so a difference between the two
    // readings comes from the operator and not from a conversion.
    const auto shown = [&dialog] {
        NxFAlarmChannel mine;
        mine.taskId = dialog.checkedTask();
        mine.name = dialog.typedName().toLocal8Bit().toStdString();
        return mine;
    };
    edit.opened(shown());
    // Sent from the channel dialog's OK, so a refusal gives it back with what was chosen.
    dialog.setCommit([&] { return closeIfDeleted(edit, edit.commit(dialog, shown())); });
    if (NxModal::exec(dialog) != QDialog::Accepted)
        return;
    // The row shows what was actually sent, which need not equal what the dialog held when its OK
    // was pressed.
    setChannelRow(row, edit.sent().taskId, edit.sent().name);
}

void NxFAlarmSettingDialog::slot_delChannelClicked()
{
    const int row = ui->fChannelTb->currentRow();
    if (row < 0 || row >= ui->fChannelTb->rowCount())
        return;
    if (refuseTriggered(row))
        return;
    // The reset is a change of the channel as its row shows it: no task, the default name.
    NxRecordEdit<NxFAlarmChannel> edit(shownChannel(row));
    stateChannelEdit(edit, row);
    // A reset goes out even where the channel already holds the default.
    edit.setSendUnchanged(true);
    // For row 0 this sets task 0 and the default name of channel 1. It goes through the same send
    // as an edit.
    const bool done = edit.act([row](NxFAlarmChannel& c) {
        c.taskId = 0;
        c.name = nxDefaultChannelName(row + 1);
    });
    if (closeIfDeleted(edit, done))
        setChannelRow(row, edit.sent().taskId, edit.sent().name);
}

// Starts from the edit's base and replaces only the two fields shown here, so the interface's
// other fields are not lost. nameEdit must therefore exist before the first call.
NxFAlarm NxFAlarmSettingDialog::shownInterface() const
{
    NxFAlarm shown = nameEdit->base();
    shown.name = ui->fNameEdit->text().toLocal8Bit().toStdString();
    shown.triggerType = ui->fNormalCb->isChecked() ? 1 : 2;
    return shown;
}

void NxFAlarmSettingDialog::slot_ok_clicked()
{
    if (ui->fNameEdit->text().isEmpty()) {
        NxModal::message(QStringLiteral("名称不能为空！"), 1, NxTipsInfo::tipsText());
        return;
    }
    // Kept open with what was typed after a refusal or no answer; the next OK sends again
    // over the interface as the server holds it then.
    if (!nameEdit->commit(*this, shownInterface()))
        return;
    // The caller's copy is written only after a successful commit; a refused OK leaves it as it
    // was.
    record->name = nameEdit->sent().name;
    record->triggerType = nameEdit->sent().triggerType;
    changed = true;
    accept();
}

// The three mouse handlers pass events to the drag helper only; the base class does not get them.
void NxFAlarmSettingDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxFAlarmSettingDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxFAlarmSettingDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}

// The task list is kept by reference, so the caller's list must outlive the dialog. The settings
// dialog passes its own member, which does.
NxFAlarmChannelDialog::NxFAlarmChannelDialog(const QList<NxSsTask>& tasks, int taskId, const QString& channelName)
    : drag(this)
    , ui(new Ui::fFAlarmChannelDialog)
    , offered(tasks)
    , chosenTask(taskId)
    , name(channelName)
{
    ui->setupUi(this);
    setMouseTracking(true);
    ui->iconLabel->setPixmap(QPixmap(":/images/edit20x20.png"));
    setWindowIcon(QIcon(":/images/edit20x20.png"));
    setWindowTitle(QStringLiteral("通道配置"));
    ui->titleNameLabel->setText(QStringLiteral("通道配置"));

    choice.initSingleSelect(ui->fChannelTb, 4);
    // At most the channel's current task starts checked. With task id 0, or an id that is not
    // offered, no row is checked and checkedTask gives 0.
    for (const NxSsTask& task : offered)
        choice.addRow(task.id == taskId ? Qt::Checked : Qt::Unchecked, task.name, task.id, std::string());
    ui->fChannelNameLe->setText(channelName);

    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxFAlarmChannelDialog::slot_ok_clicked);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QDialog::close);
}

NxFAlarmChannelDialog::~NxFAlarmChannelDialog() = default;

// Returns the id stored in column 0 of the first checked row. The 0 for no checked row is the
// value taskName shows as not configured.
int NxFAlarmChannelDialog::checkedTask() const
{
    const QTableWidget* table = ui->fChannelTb;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 0);
        if (item && item->checkState() == Qt::Checked)
            return item->data(Qt::UserRole).toInt();
    }
    return 0;
}

QString NxFAlarmChannelDialog::typedName() const
{
    return ui->fChannelNameLe->text();
}

void NxFAlarmChannelDialog::slot_ok_clicked()
{
    // Both values are taken before the checks, so taskId and channelName match the widgets even
    // when the name or the send is refused.
    name = typedName();
    chosenTask = checkedTask();
    // The name is stored inside the interface's channel text, entries "name#$%taskId" joined by
    // "!!!": refused here, before anything is sent, and kept in the field to be corrected.
    if (NxJoinedText::refuse(name))
        return;
    // The caller's send runs here while the dialog is still open; a false result skips accept and
    // leaves the input in place.
    if (committed())
        accept();
}

void NxFAlarmChannelDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxFAlarmChannelDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxFAlarmChannelDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
