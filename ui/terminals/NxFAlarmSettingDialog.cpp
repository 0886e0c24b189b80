#include "ui/terminals/NxFAlarmSettingDialog.h"

#include "model/devices/NxFAlarmListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/base/NxDeletedWatch.h"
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

const QColor AlarmColor(252, 65, 54);
const QColor TaskRowColor(240, 240, 240);
const QColor PlainRowColor(255, 255, 255);

QString channelWord(int row)
{
    return QStringLiteral("通道") + QString::number(row + 1);
}

} // namespace

NxFAlarmSettingDialog::NxFAlarmSettingDialog(NxFAlarm* edited)
    : drag(this)
    , ui(new Ui::fFAlarmSettingForm)
    , record(edited)
    , triggerGroup(new QButtonGroup(this))
    , watch(new NxDeletedWatch(this, edited->terminalId))
{
    watch->watchRecord(NxFAlarmListMgr::instance(), &NxFAlarmListMgr::d62Deleted);
    ui->setupUi(this);
    setMouseTracking(true);
    ui->iconLabel->setPixmap(QPixmap(":/images/edit20x20.png"));
    setWindowIcon(QIcon(":/images/edit20x20.png"));
    setWindowTitle(QStringLiteral("消防设置"));
    ui->titleNameLabel->setText(QStringLiteral("消防设置"));
    ui->fCancelBtn->hide();

    triggerGroup->setExclusive(true);
    triggerGroup->addButton(ui->fEmergencyCb);
    triggerGroup->addButton(ui->fNormalCb);
    if (record->triggerType == 1)
        ui->fNormalCb->setChecked(true);
    else
        ui->fEmergencyCb->setChecked(true);

    ui->fNameEdit->setText(QString::fromLocal8Bit(record->name.c_str()));

    QTableWidget* table = ui->fChannelTb;
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({QStringLiteral("通道序号"), QStringLiteral("通道名称"),
                                      QStringLiteral("当前状态"), QStringLiteral("任务名称")});
    NxTableHelper::initTable(table);
    table->verticalHeader()->hide();

    loadTasks();
    loadChannels();

    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxFAlarmSettingDialog::slot_ok_clicked);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(table, &QTableWidget::cellDoubleClicked, this, &NxFAlarmSettingDialog::slot_editChannelClicked);
    connect(ui->fEditChannelBtn, &QPushButton::clicked, this, &NxFAlarmSettingDialog::slot_editChannelClicked);
    connect(ui->fDelChannelBtn, &QPushButton::clicked, this, &NxFAlarmSettingDialog::slot_delChannelClicked);
}

NxFAlarmSettingDialog::~NxFAlarmSettingDialog() = default;

void NxFAlarmSettingDialog::loadTasks()
{
    tasks.clear();
    for (const NxSsTask& task : NxSsTaskDataMgr::instance()->getTaskList()) {
        if (task.kind == 2)
            tasks << task;
    }
}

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
        state->setData(Qt::UserRole, alarm ? 1 : 0);
        if (alarm)
            state->setForeground(AlarmColor);
        table->setItem(row, 2, state);
        auto* task = new QTableWidgetItem;
        task->setData(Qt::UserRole, 0);
        table->setItem(row, 3, task);
        setChannelRow(row, channels[i].taskId, channels[i].name);
    }
}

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
    const QTableWidgetItem* state = ui->fChannelTb->item(row, 2);
    if (!state || state->data(Qt::UserRole).toInt() == 0)
        return false;
    NxModal::message(channelWord(row) + QStringLiteral("触发状态，请空闲再配置！"), 1, NxTipsInfo::tipsText());
    return true;
}

bool NxFAlarmSettingDialog::refuseDeleted()
{
    if (!watch->refuseDeleted())
        return false;
    reject();
    return true;
}

bool NxFAlarmSettingDialog::channelHolds(int row, int taskId, const std::string& name) const
{
    NxFAlarm held;
    if (!NxFAlarmListMgr::instance()->getFAlarm(record->terminalId, held))
        return false;
    const std::vector<NxFAlarmChannelText> channels = nxParseFAlarmChannels(held.broadcast);
    const std::size_t at = static_cast<std::size_t>(row);
    return at < channels.size() && channels[at].taskId == taskId && channels[at].name == name;
}

bool NxFAlarmSettingDialog::mergeChannel(int row, int baseTask, const std::string& baseName, int& taskId,
                                         std::string& name) const
{
    NxFAlarm held;
    if (!NxFAlarmListMgr::instance()->getFAlarm(record->terminalId, held))
        return true;
    const std::vector<NxFAlarmChannelText> channels = nxParseFAlarmChannels(held.broadcast);
    const std::size_t at = static_cast<std::size_t>(row);
    if (at >= channels.size())
        return true;
    int currentTask = channels[at].taskId;
    std::string currentName = channels[at].name;
    NxFieldMerge merge;
    const QString prefix = channelWord(row) + QStringLiteral(": ");
    merge.field(prefix + tr("Task"), baseTask, taskId, currentTask);
    merge.field(prefix + NxTermMerge::nameLabel(), baseName, name, currentName);
    if (!merge.resolve())
        return false;
    taskId = currentTask;
    name = currentName;
    return true;
}

void NxFAlarmSettingDialog::rereadChannels()
{
    NxFAlarmListMgr* cache = NxFAlarmListMgr::instance();
    cache->requestFAlarmList();
    NxFAlarm held;
    if (!cache->getFAlarm(record->terminalId, held))
        return;
    record->broadcast = held.broadcast;
    record->shortCircuit = held.shortCircuit;
    const int current = ui->fChannelTb->currentRow();
    loadChannels();
    ui->fChannelTb->setCurrentCell(current, 0);
}

int NxFAlarmSettingDialog::saveChannel(int row, int taskId, const std::string& name)
{
    NxFAlarmTrigger trigger;
    trigger.terminalId = record->terminalId;
    trigger.channelName = name;
    trigger.channel = row + 1;
    trigger.sourceId = taskId;
    trigger.triggerSwitch = 1;
    trigger.stopPlay = 0;
    const int result = NxFAlarmListMgr::instance()->modFAlarmTrigger(&trigger);
    if (result == NxUnanswered::NoAnswer) {
        // The server may have set the channel: the table shows what it holds now.
        NxUnanswered::tell(result, QString(), [this] { rereadChannels(); });
        changed = true;
    } else if (result != 0) {
        NxModal::message(channelWord(row) + QStringLiteral("设置错误！"), 1, NxTipsInfo::tipsText());
    }
    return result;
}

void NxFAlarmSettingDialog::slot_editChannelClicked()
{
    QTableWidget* table = ui->fChannelTb;
    const int row = table->currentRow();
    if (row < 0 || row >= table->rowCount())
        return;
    const int taskId = table->item(row, 0)->data(Qt::UserRole).toInt();
    const QString name = NxPeerText::sourceText(table->item(row, 1));
    if (refuseTriggered(row))
        return;
    NxFAlarmChannelDialog dialog(tasks, taskId, name);
    NxDialogChange change;
    const int baseTask = taskId;
    const std::string baseName = name.toLocal8Bit().toStdString();
    int sentTask = taskId;
    std::string sentName = baseName;
    // Sent from the channel dialog's OK, so a refusal gives it back with what was chosen; after a
    // send whose answer did not come in time, the channels read again decide first.
    dialog.setCommit([&] {
        if (refuseDeleted()) {
            dialog.reject();
            return false;
        }
        const std::string chosen = dialog.channelName().toLocal8Bit().toStdString();
        // The choice goes onto the channel as the server holds it now.
        sentTask = dialog.taskId();
        sentName = chosen;
        if (!mergeChannel(row, baseTask, baseName, sentTask, sentName))
            return false;
        return change.run([&] { return saveChannel(row, sentTask, sentName); },
                          [&] { return channelHolds(row, sentTask, sentName); })
               == 0;
    });
    if (NxModal::exec(dialog) != QDialog::Accepted)
        return;
    changed = true;
    setChannelRow(row, sentTask, sentName);
}

void NxFAlarmSettingDialog::slot_delChannelClicked()
{
    const int row = ui->fChannelTb->currentRow();
    if (row < 0 || row >= ui->fChannelTb->rowCount())
        return;
    if (refuseTriggered(row) || refuseDeleted())
        return;
    const std::string name = nxDefaultChannelName(row + 1);
    if (saveChannel(row, 0, name) == 0) {
        changed = true;
        setChannelRow(row, 0, name);
    }
}

void NxFAlarmSettingDialog::slot_ok_clicked()
{
    const QString text = ui->fNameEdit->text();
    if (text.isEmpty()) {
        NxModal::message(QStringLiteral("名称不能为空！"), 1, NxTipsInfo::tipsText());
        return;
    }
    if (refuseDeleted())
        return;
    const int triggerType = ui->fNormalCb->isChecked() ? 1 : 2;
    const std::string name = text.toLocal8Bit().toStdString();
    if (name != record->name || triggerType != record->triggerType) {
        // The caller's copy keeps the loaded values until the server took the new ones, so a
        // second OK after a refusal sends them again.
        NxFAlarm edited = *record;
        edited.name = name;
        edited.triggerType = triggerType;
        NxFAlarmListMgr* cache = NxFAlarmListMgr::instance();
        // The typed values go onto the interface as the server holds it now.
        NxFAlarm sent;
        if (!cache->getFAlarm(edited.terminalId, sent))
            sent = *record;
        if (!NxTermMerge::onto(*record, edited, sent))
            return;
        const int result = nameChange.run([&] { return cache->modFAlarm(&sent); },
                                          [&] {
                                              NxFAlarm held;
                                              return cache->getFAlarm(sent.terminalId, held)
                                                     && held.name == sent.name
                                                     && held.triggerType == sent.triggerType;
                                          });
        if (result == NxUnanswered::NoAnswer) {
            // Kept open with what was typed; the next OK looks at the list read again first.
            changed = true;
            NxUnanswered::tell(result, QString(), [cache] { cache->requestFAlarmList(); });
            return;
        }
        if (result != 0) {
            NxModal::message(QStringLiteral("设置错误！"), 1, NxTipsInfo::tipsText());
            return;
        }
        *record = sent;
    }
    changed = true;
    accept();
}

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
    for (const NxSsTask& task : offered)
        choice.addRow(task.id == taskId ? Qt::Checked : Qt::Unchecked, task.name, task.id, std::string());
    ui->fChannelNameLe->setText(channelName);

    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxFAlarmChannelDialog::slot_ok_clicked);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QDialog::close);
}

NxFAlarmChannelDialog::~NxFAlarmChannelDialog() = default;

void NxFAlarmChannelDialog::slot_ok_clicked()
{
    name = ui->fChannelNameLe->text();
    chosenTask = 0;
    QTableWidget* table = ui->fChannelTb;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 0);
        if (item && item->checkState() == Qt::Checked) {
            chosenTask = item->data(Qt::UserRole).toInt();
            break;
        }
    }
    // The name is stored inside the interface's channel text, entries "name#$%taskId" joined by
    // "!!!": refused here, before anything is sent, and kept in the field to be corrected.
    if (NxJoinedText::refuse(name))
        return;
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
