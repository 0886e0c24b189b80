#include "ui/terminals/NxMicInfoForm.h"

#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxD61SettingDialog.h"
#include "ui_fMicInfoForm.h"

#include <QTableWidget>

NxMicInfoForm::NxMicInfoForm()
    : QWidget(nullptr)
    , ui(new Ui::fMicInfoForm)
    , rows(*this)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("NxMicInfoForm"));
    initWindow();
    NxTerBaseCtr::initTable();
    initConnect();
    // Without a view-side centre (a main window built before any login) nothing is asked.
    NxMicListMgr* cache = NxMicListMgr::instance();
    if (NxViewCtrCenter::instance())
        cache->requestMicList();
    visitList(*cache, [cache] { cache->requestMicList(); },
              tr("The server microphone list could not be read from the server!"));
}

NxMicInfoForm::~NxMicInfoForm() = default;

QWidget* NxMicInfoForm::widget()
{
    return this;
}

QTableWidget* NxMicInfoForm::tableWidget()
{
    return ui->fTermTableWidget;
}

QString NxMicInfoForm::stateText(int status)
{
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("NxMicInfoForm", "Off Line"),
        QT_TRANSLATE_NOOP("NxMicInfoForm", "Idle"),
        QT_TRANSLATE_NOOP("NxMicInfoForm", "Mic to Broadcast"),
        QT_TRANSLATE_NOOP("NxMicInfoForm", "Mic Call Ring"),
        QT_TRANSLATE_NOOP("NxMicInfoForm", "Talkbacking"),
        QT_TRANSLATE_NOOP("NxMicInfoForm", "Monitor Terminal"),
        QT_TRANSLATE_NOOP("NxMicInfoForm", "Mic Stop Service"),
        QT_TRANSLATE_NOOP("NxMicInfoForm", "EmergencyHelp"),
    };
    return nxLookupText("NxMicInfoForm", texts, status, texts[0]);
}

void NxMicInfoForm::initWindow()
{
    ui->fTcpModeBtn->hide();
    ui->fTitleNameLable->setText(tr("Server Mic"));
    ui->fTitleNameLable->setStyleSheet(QStringLiteral("font: 9pt \"微软雅黑\";\ncolor:white"));
    QTableWidget* table = ui->fTermTableWidget;
    table->setColumnCount(4);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem(NxTipsInfo::nameText()));
    table->setHorizontalHeaderItem(1, new QTableWidgetItem(NxTipsInfo::codeText()));
    table->setHorizontalHeaderItem(2, new QTableWidgetItem(NxTipsInfo::statusText()));
    table->setHorizontalHeaderItem(3, new QTableWidgetItem(NxTipsInfo::ipText()));

    NxMicListMgr* cache = NxMicListMgr::instance();
    rows.readFrom(cache);
    rows.cells = [](const NxMic& mic) {
        return QStringList{QString::fromLocal8Bit(mic.name.c_str()), QString::number(mic.terminalId),
                           stateText(mic.status), QString::fromLocal8Bit(mic.ip.c_str())};
    };
    rows.remove = [cache](const NxMic& mic) { return cache->delMic(mic); };
    // The cache drops a removed microphone without a notice: the page takes the row out.
    rows.removeRowWhenDone = true;
    rows.reread = [cache] { cache->requestMicList(); };
    rows.offLine = [](const NxMic& mic) { return nxDrawnOffLine(&stateText, mic.status); };
    // The row stays and the operator is told: a refusal by the play-terminal page, with the
    // server's text in one box; no answer or a closed link by this page.
    rows.deleteErrorText = tr("Delete Error!");
    rows.refusalShownByNotice = true;
}

void NxMicInfoForm::initConnect()
{
    NxMicListMgr* cache = NxMicListMgr::instance();
    connect(cache, &NxMicListMgr::gotMicList, this, &NxMicInfoForm::slot_showD61List);
    connect(cache, &NxMicListMgr::micDeleted, this, &NxMicInfoForm::slot_delD61Row);
    connect(cache, &NxMicListMgr::micChanged, this, &NxMicInfoForm::slot_updateD61Row);
    connect(ui->fTermTableWidget, &QTableWidget::cellDoubleClicked, this, &NxMicInfoForm::slot_editClicked);
    connect(ui->fSetBtn, &QPushButton::clicked, this, &NxMicInfoForm::slot_editClicked);
    connect(ui->fDelBtn, &QPushButton::clicked, this, &NxMicInfoForm::slot_delMicClicked);
}

void NxMicInfoForm::updateRow(int row, int id)
{
    // The name in column 0 may have changed too: every cell is rewritten.
    NxMic mic;
    if (rows.find(id, mic))
        rows.rewriteRow(row, mic);
}

void NxMicInfoForm::slot_showD61List()
{
    rows.refill();
}

void NxMicInfoForm::slot_delD61Row(int id)
{
    rows.removal(id);
}

void NxMicInfoForm::slot_updateD61Row(int id)
{
    // A drawn row is rewritten whole (updateRow); while a fill runs the id is noted instead.
    rows.change(id);
}

void NxMicInfoForm::micTableSelected()
{
    rows.requestCurrentDetail([this](NxManageCenter* centre, int id) {
        ui->fSetBtn->setEnabled(true);
        return NxMicListMgr::instance()->requestMicDetail(centre, id);
    });
}

void NxMicInfoForm::setMicClicked() {}

void NxMicInfoForm::slot_editClicked()
{
    rows.editCurrent<NxD61SettingDialog>();
}

void NxMicInfoForm::slot_delMicClicked()
{
    rows.deleteSelected();
}
