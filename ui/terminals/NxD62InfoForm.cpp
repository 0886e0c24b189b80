/*
 * Shows the mobile terminals as table rows and keeps them in step with the NxD62ListMgr cache: its
 * signals for a read list, a changed record and a removed one end in refill, change and removal of
 * the shared table. initWindow gives that table its look and the callbacks for cells, deletion and
 * rereading, which is why the page's slots merely forward. The table has to exist before the
 * signals are connected, and both are in place before the list is asked for.
 */
#include "ui/terminals/NxD62InfoForm.h"

#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxD62SettingDialog.h"
#include "ui_fCommonTableForm.h"

#include <QTableWidget>

NxD62InfoForm::NxD62InfoForm()
    : QWidget(nullptr)
    , ui(new Ui_fCommonTableForm)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("NxD62InfoForm"));
    table.reset(new NxSettingTable<NxD62>(*this, *ui));
    initWindow();
    // Connected ahead of the request below, so that the answer finds its slot already listening.
    initConnect();
    // Without a view-side centre (a main window built before any login) nothing is asked.
    NxD62ListMgr* cache = NxD62ListMgr::instance();
    if (NxViewCtrCenter::instance())
        cache->requestD62List();
    visitList(*cache, [cache] { cache->requestD62List(); },
              tr("The mobile terminal list could not be read from the server!"));
    ui->fCommonTableWidget->setColumnHidden(0, true);
}

NxD62InfoForm::~NxD62InfoForm() = default;

QWidget* NxD62InfoForm::widget()
{
    return this;
}

QTableWidget* NxD62InfoForm::tableWidget()
{
    return ui->fCommonTableWidget;
}

QString NxD62InfoForm::stateText(int status)
{
    return status == 0 ? QStringLiteral("断线") : QStringLiteral("空闲");
}

void NxD62InfoForm::initWindow()
{
    NxCommonTableLook look;
    look.title = QStringLiteral("移动设备");
    look.headers = QStringList{NxTipsInfo::nameText(), NxTipsInfo::codeText(), NxTipsInfo::statusText(),
                               NxTipsInfo::ipText()};
    look.configText = tr("Call Config");
    look.editText = QStringLiteral("配置");
    // Deletion is the one action offered here, which is why initConnect connects no button but
    // fDelBtn.
    look.showConfig = false;
    look.showNew = false;
    look.showEdit = false;
    look.showDelete = true;
    table->applyLook(look);

    table->readFrom(NxD62ListMgr::instance());
    // The name is not shown: column 0 (hidden) carries the id as text.
    table->cells = [](const NxD62& t) {
        // A terminal with id 7 and status 0 gives "7", "7", "断线" and its address; the first "7"
        // lies in the hidden column under the name header, the second under the code header.
        const QString id = QString::number(t.terminalId);
        return QStringList{id, id, stateText(t.status), QString::fromLocal8Bit(t.ip.c_str())};
    };
    table->remove = [](const NxD62& t) { return NxD62ListMgr::instance()->delD62(t); };
    table->removeRowWhenDone = true;
    table->reread = [] { NxD62ListMgr::instance()->requestD62List(); };
    // The row stays and the operator is told: a refusal by the play-terminal page, with the
    // server's text in one box; no answer or a closed link by this page.
    table->deleteErrorText = tr("Delete Error!");
    table->refusalShownByNotice = true;
}

void NxD62InfoForm::initConnect()
{
    NxD62ListMgr* cache = NxD62ListMgr::instance();
    connect(cache, &NxD62ListMgr::gotD62List, this, &NxD62InfoForm::slot_showD62List);
    connect(cache, &NxD62ListMgr::d62Deleted, this, &NxD62InfoForm::slot_delD62Row);
    connect(cache, &NxD62ListMgr::d62Changed, this, &NxD62InfoForm::slot_updateD62Row);
    connect(ui->fDelBtn, &QPushButton::clicked, this, &NxD62InfoForm::slot_delMicClicked);
}

void NxD62InfoForm::updateRow(int row, int id)
{
    table->updateRow(row, id);
}

void NxD62InfoForm::slot_showD62List()
{
    table->refill();
}

void NxD62InfoForm::slot_delD62Row(int id)
{
    table->removal(id);
}

void NxD62InfoForm::slot_updateD62Row(int id)
{
    table->change(id);
}

void NxD62InfoForm::micTableSelected()
{
    // The table supplies the centre and the current row's id; the page adds just the cache request
    // to make with them.
    table->requestCurrentDetail(
        [](NxManageCenter* centre, int id) { return NxD62ListMgr::instance()->requestD62Detail(centre, id); });
}

void NxD62InfoForm::slot_delMicClicked()
{
    table->deleteSelected();
}

void NxD62InfoForm::setMicClicked() {}

void NxD62InfoForm::slot_editClicked()
{
    table->editCurrent<NxD62SettingDialog>();
}
