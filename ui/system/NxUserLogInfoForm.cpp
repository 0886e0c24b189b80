/*
 * Shows the user log and lets the operator download it. The constructor sets the headers, then
 * connects the log manager's signals and the form's buttons to slots that each forward to one base
 * class method. The base class calls for rows through addRecordRow and takes its sources from
 * pageKind.
 */
#include "ui/system/NxUserLogInfoForm.h"

#include "model/services/NxLogDatabase.h"
#include "model/services/NxServiceLogMgr.h"
#include "ui/system/NxLogText.h"

#include "ui_fLogInfoForm.h"

#include <QHeaderView>

namespace {
const NxLogPageKind pageKind = {0, 1, 1, "日志主机", &getUserLogCount, &getUserLogPage, &NxServiceLogMgr::getUserLogList};
}

NxUserLogInfoForm::NxUserLogInfoForm(QWidget* parent)
    : NxLogPageBase(parent, pageKind)
{
    setObjectName(QStringLiteral("NxUserLogInfoForm"));
    setupTable(tr("User Log"), {tr("Date"), tr("User Name"), QStringLiteral("IP"), tr("Content")});
    connect(m_logMgr, &NxServiceLogMgr::gotUserLogSize, this, &NxUserLogInfoForm::slot_getUserLogSize);
    connect(m_logMgr, &NxServiceLogMgr::gotUserLogList, this, &NxUserLogInfoForm::slot_showUserLogList);
    connect(ui->fPrevious, &QPushButton::clicked, this, &NxUserLogInfoForm::slot_previousClicked);
    connect(ui->fNext, &QPushButton::clicked, this, &NxUserLogInfoForm::slot_nextClicked);
    connect(ui->fRefreshButton, &QPushButton::clicked, this, &NxUserLogInfoForm::slot_refreshClicked);
    connect(ui->fLogDownloadBt, &QPushButton::clicked, this, &NxUserLogInfoForm::slot_downloadClicked);
    // Runs once the slots are connected, so that an answer to anything it asks for is not missed.
    setupSource();
}

NxUserLogInfoForm::~NxUserLogInfoForm() = default;

void NxUserLogInfoForm::slot_showUserLogList()
{
    showLogList();
}

void NxUserLogInfoForm::slot_getUserLogSize(qint64 size)
{
    setLogSize(size);
}

void NxUserLogInfoForm::slot_previousClicked()
{
    previousPage();
}

void NxUserLogInfoForm::slot_nextClicked()
{
    nextPage();
}

void NxUserLogInfoForm::slot_refreshClicked()
{
    refreshLogs();
}

void NxUserLogInfoForm::set_refresh_btn_enable()
{
    enableRefresh();
}

void NxUserLogInfoForm::slot_downloadClicked()
{
    downloadLog();
}

// A click or double click on a row has no effect on this page, so both handlers are empty.
void NxUserLogInfoForm::widget_item_double_clicked(QTableWidgetItem*) {}

void NxUserLogInfoForm::widget_item_clicked(QTableWidgetItem*) {}

// The cell order must match the headers given to setupTable. The id passed to setItem is 0 because
// nothing here looks a record up from its row.
void NxUserLogInfoForm::addRecordRow(const NxLogRecord& record)
{
    const int row = appendRow();
    setCell(row, 0, nxLogTimeText(record.date));
    setItem(record.name.c_str(), row, 1, 0);
    setItem(record.ip.c_str(), row, 2, 0);
    setItem(record.content.c_str(), row, 3, 0);
}
