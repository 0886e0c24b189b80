#include "ui/system/NxTalkLogInfoForm.h"

#include "model/services/NxLogDatabase.h"
#include "model/services/NxServiceLogMgr.h"
#include "ui/system/NxLogText.h"

#include "ui_fLogInfoForm.h"

#include <QHeaderView>

namespace {
const NxLogPageKind pageKind = {2, 3, 2, "日志主机", &getTalkLogCount, &getTalkLogPage, &NxServiceLogMgr::getTalkLogList};
}

NxTalkLogInfoForm::NxTalkLogInfoForm(QWidget* parent)
    : NxLogPageBase(parent, pageKind)
{
    setObjectName(QStringLiteral("NxTalkLogInfoForm"));
    setupTable(tr("Talk Log"), {tr("Begin Time"), tr("End Time"), tr("Caller Code"), tr("Caller Name"), tr("Called Code"), tr("Called Name"), tr("Type"), tr("Content")});
    ui->fTableWidget->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ui->fTableWidget->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(m_logMgr, &NxServiceLogMgr::gotTalkLogSize, this, &NxTalkLogInfoForm::slot_getLogSize);
    connect(m_logMgr, &NxServiceLogMgr::gotTalkLogList, this, &NxTalkLogInfoForm::slot_showLogList);
    connect(ui->fPrevious, &QPushButton::clicked, this, &NxTalkLogInfoForm::slot_previousClicked);
    connect(ui->fNext, &QPushButton::clicked, this, &NxTalkLogInfoForm::slot_nextClicked);
    connect(ui->fRefreshButton, &QPushButton::clicked, this, &NxTalkLogInfoForm::slot_refreshClicked);
    connect(ui->fLogDownloadBt, &QPushButton::clicked, this, &NxTalkLogInfoForm::slot_downloadClicked);
    setupSource();
}

NxTalkLogInfoForm::~NxTalkLogInfoForm() = default;

void NxTalkLogInfoForm::slot_showLogList()
{
    showLogList();
}

void NxTalkLogInfoForm::slot_getLogSize(int size)
{
    setLogSize(size);
}

void NxTalkLogInfoForm::slot_previousClicked()
{
    previousPage();
}

void NxTalkLogInfoForm::slot_nextClicked()
{
    nextPage();
}

void NxTalkLogInfoForm::slot_refreshClicked()
{
    refreshLogs(false);
}

void NxTalkLogInfoForm::set_query_btn_enable()
{
    enableRefresh();
}

void NxTalkLogInfoForm::slot_downloadClicked()
{
    downloadLog();
}

void NxTalkLogInfoForm::widget_item_double_clicked(QTableWidgetItem*) {}

void NxTalkLogInfoForm::widget_item_clicked(QTableWidgetItem*) {}

void NxTalkLogInfoForm::addRecordRow(const NxLogRecord& record)
{
    const int row = appendRow();
    setCell(row, 0, nxLogTimeText(record.date));
    setCell(row, 1, nxLogTimeText(record.endTime));
    setCell(row, 2, QString::number(record.callerId));
    setItem(record.callerName.c_str(), row, 3, 0);
    setCell(row, 4, QString::number(record.calledId));
    setItem(record.calledName.c_str(), row, 5, 0);
    setCell(row, 6, nxTalkTypeText(nxLogTypeNumber(record.type)));
    setItem(record.content.c_str(), row, 7, 0);
}
