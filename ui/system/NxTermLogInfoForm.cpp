#include "ui/system/NxTermLogInfoForm.h"

#include "model/services/NxLogDatabase.h"
#include "model/services/NxServiceLogMgr.h"
#include "ui/system/NxLogText.h"

#include "ui_fLogInfoForm.h"

#include <QHeaderView>

namespace {
const NxLogPageKind pageKind = {4, 5, 3, "日志主机", &getTermLogCount, &getTermLogPage, &NxServiceLogMgr::getTermLogList};
}

NxTermLogInfoForm::NxTermLogInfoForm(QWidget* parent)
    : NxLogPageBase(parent, pageKind)
{
    setObjectName(QStringLiteral("NxTermLogInfoForm"));
    setupTable(tr("Terminal Log"), {tr("Date"), tr("Terminal Id"), tr("Name"), tr("Type"), tr("IP"), tr("Action")});
    ui->fTableWidget->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(m_logMgr, &NxServiceLogMgr::gotTermLogSize, this, &NxTermLogInfoForm::slot_getLogSize);
    connect(m_logMgr, &NxServiceLogMgr::gotTermLogList, this, &NxTermLogInfoForm::slot_showLogList);
    connect(ui->fPrevious, &QPushButton::clicked, this, &NxTermLogInfoForm::slot_previousClicked);
    connect(ui->fNext, &QPushButton::clicked, this, &NxTermLogInfoForm::slot_nextClicked);
    connect(ui->fRefreshButton, &QPushButton::clicked, this, &NxTermLogInfoForm::slot_refreshClicked);
    connect(ui->fLogDownloadBt, &QPushButton::clicked, this, &NxTermLogInfoForm::slot_downloadClicked);
    setupSource();
}

NxTermLogInfoForm::~NxTermLogInfoForm() = default;

void NxTermLogInfoForm::slot_showLogList()
{
    showLogList();
}

void NxTermLogInfoForm::slot_getLogSize(int size)
{
    setLogSize(size);
}

void NxTermLogInfoForm::slot_previousClicked()
{
    previousPage();
}

void NxTermLogInfoForm::slot_nextClicked()
{
    nextPage();
}

void NxTermLogInfoForm::slot_refreshClicked()
{
    refreshLogs(false);
}

void NxTermLogInfoForm::set_query_btn_enable()
{
    enableRefresh();
}

void NxTermLogInfoForm::slot_downloadClicked()
{
    downloadLog();
}

void NxTermLogInfoForm::widget_item_double_clicked(QTableWidgetItem*) {}

void NxTermLogInfoForm::widget_item_clicked(QTableWidgetItem*) {}

void NxTermLogInfoForm::addRecordRow(const NxLogRecord& record)
{
    const int row = appendRow();
    setCell(row, 0, nxLogTimeText(record.date));
    setCell(row, 1, QString::number(record.terminalId));
    setItem(record.name.c_str(), row, 2, 0);
    setItem(record.type.c_str(), row, 3, 0);
    setItem(record.ip.c_str(), row, 4, 0);
    setItem(record.content.c_str(), row, 5, 0);
}
