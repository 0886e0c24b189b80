/*
 * Fills the terminal log table: the constructor sets the headers and ties the page to the log
 * manager's terminal-log signals, and addRecordRow writes one record per row. Fetching and paging
 * are left to the base class, directed by pageKind.
 */
#include "ui/system/NxTermLogInfoForm.h"

#include "model/services/NxLogDatabase.h"
#include "model/services/NxServiceLogMgr.h"
#include "ui/system/NxLogText.h"

#include "ui_fLogInfoForm.h"


namespace {
const NxLogPageKind pageKind = {4, 5, 3, "日志主机", &getTermLogCount, &getTermLogPage, &NxServiceLogMgr::getTermLogList};
}

NxTermLogInfoForm::NxTermLogInfoForm(QWidget* parent)
    : NxLogListPage(parent, pageKind)
{
    setObjectName(QStringLiteral("NxTermLogInfoForm"));
    setupTable(tr("Terminal Log"), {tr("Date"), tr("Terminal Id"), tr("Name"), tr("Type"), tr("IP"), tr("Action")});
    connectAndLoad(&NxServiceLogMgr::gotTermLogSize, &NxServiceLogMgr::gotTermLogList);
}

NxTermLogInfoForm::~NxTermLogInfoForm() = default;

void NxTermLogInfoForm::addRecordRow(const NxLogRecord& record)
{
    const int row = appendRow();
    setCell(row, 0, nxLogTimeText(record.date));
    setCell(row, 1, QString::number(record.terminalId));
    setItem(record.name.c_str(), row, 2, 0);
    // The type is shown as the text the record holds, unlike the talk pages, which turn a type
    // number into text.
    setItem(record.type.c_str(), row, 3, 0);
    setItem(record.ip.c_str(), row, 4, 0);
    setItem(record.content.c_str(), row, 5, 0);
}
