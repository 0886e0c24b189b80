#include "ui/terminals/NxMicInfoForm.h"

#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "ui/base/NxModal.h"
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
    // The shared controller runs only the delete flow here; the page draws its rows itself.
    NxMicListMgr* cache = NxMicListMgr::instance();
    rows.find = [cache](int id, NxMic& out) { return cache->getMic(id, out); };
    rows.remove = [cache](const NxMic& mic) { return cache->delMic(mic); };
    rows.removeRowWhenDone = true;
    initWindow();
    NxTerBaseCtr::initTable();
    initConnect();
    // Without a view-side centre (a main window built before any login) nothing is asked.
    if (NxViewCtrCenter::instance())
        NxMicListMgr::instance()->requestMicList();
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

void NxMicInfoForm::addRow(const NxMic& mic)
{
    ui->fTermTableWidget->insertRow(0);
    setTopItem(mic.name.c_str(), 0, mic.terminalId);
    setTopItem(QByteArray::number(mic.terminalId).constData(), 1, 0);
    setTopItem(stateText(mic.status).toLocal8Bit().constData(), 2, 0);
    setTopItem(mic.ip.c_str(), 3, 0);
}

void NxMicInfoForm::setRow(int row, const NxMic& mic)
{
    QTableWidget* table = ui->fTermTableWidget;
    const QByteArray texts[4] = {QByteArray::fromStdString(mic.name), QByteArray::number(mic.terminalId),
                                 stateText(mic.status).toLocal8Bit(), QByteArray::fromStdString(mic.ip)};
    for (int col = 0; col < 4; ++col) {
        const int id = col == 0 ? mic.terminalId : 0;
        if (QTableWidgetItem* item = table->item(row, col))
            setItemText(item, texts[col].constData(), id);
        else
            setItem(texts[col].constData(), row, col, id);
    }
}

void NxMicInfoForm::updateRow(int row, int id)
{
    QScopedPointer<NxMic> mic(NxMicListMgr::instance()->findMic(id));
    if (mic)
        setRow(row, *mic);
}

void NxMicInfoForm::slot_showD61List()
{
    NxMicListMgr* cache = NxMicListMgr::instance();
    QList<NxMic>* list = cache->lockMicList();
    clearTable();
    if (list) {
        for (const NxMic& mic : *list)
            addRow(mic);
        cache->unlock();
    }
}

void NxMicInfoForm::slot_delD61Row(int id)
{
    removeRowById(id);
}

void NxMicInfoForm::slot_updateD61Row(int id)
{
    const int row = findRowById(id);
    if (row >= 0) {
        updateRow(row, id);
        return;
    }
    NxMic mic;
    if (NxMicListMgr::instance()->getMic(id, mic))
        addRow(mic);
}

void NxMicInfoForm::micTableSelected()
{
    NxViewCtrCenter* centre = NxViewCtrCenter::instance();
    if (!centre)
        return;
    const int row = ui->fTermTableWidget->currentRow();
    const int id = itemId(row, 0);
    if (id == -1)
        return;
    ui->fSetBtn->setEnabled(true);
    NxMicListMgr::instance()->requestMicDetail(centre->manageCenter(), id);
    // The request waited with events running; the row may have moved meanwhile.
    const int again = findRowById(id);
    if (again >= 0)
        ui->fTermTableWidget->selectRow(again);
}

void NxMicInfoForm::setMicClicked() {}

void NxMicInfoForm::slot_editClicked()
{
    const int id = itemId(ui->fTermTableWidget->currentRow(), 0);
    if (id == -1)
        return;
    NxMic mic;
    if (!NxMicListMgr::instance()->getMic(id, mic))
        return;
    NxD61SettingDialog dialog(&mic);
    NxModal::exec(dialog);
}

void NxMicInfoForm::slot_delMicClicked()
{
    rows.deleteSelected();
}
