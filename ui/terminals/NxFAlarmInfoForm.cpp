#include "ui/terminals/NxFAlarmInfoForm.h"

#include "model/devices/NxFAlarmListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "ui/base/NxListVisit.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxFAlarmSettingDialog.h"
#include "ui_fCommonTableForm.h"

#include <QTableWidget>

NxFAlarmInfoForm::NxFAlarmInfoForm()
    : QWidget(nullptr)
    , ui(new Ui_fCommonTableForm)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("NxFAlarmInfoForm"));
    table.reset(new NxCommonTable<NxFAlarm>(*this, *ui));

    NxCommonTableLook look;
    look.title = QStringLiteral("消防联动");
    look.headers = QStringList{NxTipsInfo::nameText(), NxTipsInfo::codeText(), NxTipsInfo::statusText(),
                               NxTipsInfo::ipText()};
    look.editText = QStringLiteral("配置");
    table->applyLook(look);
    table->readFrom(NxFAlarmListMgr::instance());
    table->cells = [](const NxFAlarm& a) {
        return QStringList{QString::fromLocal8Bit(a.name.c_str()), QString::number(a.terminalId), stateText(a),
                           QString::fromLocal8Bit(a.ip.c_str())};
    };
    table->decorate = [this](int row, const NxFAlarm& a) {
        if (QTableWidgetItem* state = ui->fCommonTableWidget->item(row, 2))
            state->setForeground(stateColor(a));
    };
    table->remove = [](const NxFAlarm& a) { return NxFAlarmListMgr::instance()->delFAlarm(a); };
    // The row stays and the operator is told: a refusal by the play-terminal page, with the
    // server's text in one box; no answer or a closed link by this page.
    table->deleteErrorText = tr("Delete Error!");
    table->reread = [] { NxFAlarmListMgr::instance()->requestFAlarmList(); };
    table->refusalShownByNotice = true;

    NxFAlarmListMgr* cache = NxFAlarmListMgr::instance();
    connect(cache, &NxFAlarmListMgr::gotFAlarmList, this, &NxFAlarmInfoForm::slot_showFAlarmList);
    connect(cache, &NxFAlarmListMgr::fAlarmChanged, this, &NxFAlarmInfoForm::slot_updateFAlarmRow);
    connect(cache, &NxFAlarmListMgr::d62Deleted, this, &NxFAlarmInfoForm::slot_delFAlarmRow);
    connect(ui->fCommonTableWidget, &QTableWidget::cellDoubleClicked, this, &NxFAlarmInfoForm::slot_editClicked);
    connect(ui->fDelBtn, &QPushButton::clicked, this, &NxFAlarmInfoForm::slot_delMicClicked);
    connect(ui->fEditBtn, &QPushButton::clicked, this, &NxFAlarmInfoForm::slot_editClicked);

    // Without a view-side centre (a main window built before any login) nothing is asked. A
    // list the server refused is told of and asked for again on the page's next visit.
    if (NxViewCtrCenter::instance()) {
        cache->requestFAlarmList();
        nxOnVisit(this, [cache] {
            nxVisitList(*cache, [cache] { cache->requestFAlarmList(); }, unreadText());
        });
    }
}

QString NxFAlarmInfoForm::unreadText()
{
    return tr("The fire-alarm interface list could not be read from the server!");
}

NxFAlarmInfoForm::~NxFAlarmInfoForm() = default;

QWidget* NxFAlarmInfoForm::widget()
{
    return this;
}

QTableWidget* NxFAlarmInfoForm::tableWidget()
{
    return ui->fCommonTableWidget;
}

QString NxFAlarmInfoForm::stateText(const NxFAlarm& alarm)
{
    if (alarm.status == 0)
        return QStringLiteral("断线");
    if (alarm.shortCircuit == 0)
        return QStringLiteral("空闲");
    if (alarm.triggerType == 1)
        return QStringLiteral("短路触发");
    return QStringLiteral("消防报警");
}

QColor NxFAlarmInfoForm::stateColor(const NxFAlarm& alarm)
{
    const bool fire = alarm.status != 0 && alarm.shortCircuit != 0 && alarm.triggerType != 1;
    return fire ? QColor(252, 65, 54) : QColor(0, 0, 0);
}

void NxFAlarmInfoForm::updateRow(int row, int id)
{
    // The shared controller rewrites every cell but column 0; here column 0 is the name, which
    // a rename changes too.
    table->updateRow(row, id);
    NxFAlarm alarm;
    QTableWidgetItem* name = ui->fCommonTableWidget->item(row, 0);
    if (name && NxFAlarmListMgr::instance()->getFAlarm(id, alarm))
        setItemText(name, alarm.name.c_str(), id);
}

void NxFAlarmInfoForm::slot_showFAlarmList()
{
    table->refill();
}

void NxFAlarmInfoForm::slot_delFAlarmRow(int id)
{
    table->removal(id);
}

void NxFAlarmInfoForm::slot_updateFAlarmRow(int id)
{
    // A row of the id is rewritten by this page's updateRow, which also redraws the name in
    // column 0 (the shared change path leaves column 0 alone).
    const int row = findRowById(id);
    if (row >= 0)
        updateRow(row, id);
    else
        table->change(id);
}

void NxFAlarmInfoForm::slot_delMicClicked()
{
    table->deleteSelected();
}

void NxFAlarmInfoForm::slot_editClicked()
{
    const int id = table->selectedId();
    if (id == -1)
        return;
    NxFAlarm alarm;
    if (!NxFAlarmListMgr::instance()->getFAlarm(id, alarm))
        return;
    NxFAlarmSettingDialog dialog(&alarm);
    const int result = NxModal::exec(dialog);
    // Channels the server took while the dialog was open count even when it was closed.
    if (result == QDialog::Accepted || dialog.isChanged()) {
        NxFAlarmListMgr* cache = NxFAlarmListMgr::instance();
        cache->requestFAlarmList();
        // A read whose answer is only slow is told against the change the server answered as
        // stored, not as if the change had gone unanswered.
        if (dialog.isStored() && cache->listUnanswered() && cache->takeUnreadNotice())
            NxModal::message(storedListLateText(), 1, NxTipsInfo::tipsText());
        else
            nxTellUnread(*cache, unreadText());
    }
}

QString NxFAlarmInfoForm::storedListLateText()
{
    return tr("The server stored the change. No answer came in time to the list read after it: the list is shown "
              "as soon as it comes.");
}
