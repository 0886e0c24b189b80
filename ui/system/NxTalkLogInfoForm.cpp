/*
 * Fills the talk log table: the constructor names the columns and ties the page to the log
 * manager's talk-log signals, and addRecordRow turns one record into one row. Fetching and paging
 * are left to the base class, which gets its sources through pageKind.
 */
#include "ui/system/NxTalkLogInfoForm.h"

#include "model/services/NxLogDatabase.h"
#include "model/services/NxServiceLogMgr.h"
#include "ui/system/NxLogText.h"

#include "ui_fLogInfoForm.h"


namespace {
const NxLogPageKind pageKind = {2, 3, 2, "日志主机", &getTalkLogCount, &getTalkLogPage, &NxServiceLogMgr::getTalkLogList};
}

NxTalkLogInfoForm::NxTalkLogInfoForm(QWidget* parent)
    : NxLogListPage(parent, pageKind)
{
    setObjectName(QStringLiteral("NxTalkLogInfoForm"));
    setupTable(tr("Talk Log"), {tr("Begin Time"), tr("End Time"), tr("Caller Code"), tr("Caller Name"), tr("Called Code"), tr("Called Name"), tr("Type"), tr("Content")});
    connectAndLoad(&NxServiceLogMgr::gotTalkLogSize, &NxServiceLogMgr::gotTalkLogList);
}

NxTalkLogInfoForm::~NxTalkLogInfoForm() = default;

// The column numbers follow the header order given to setupTable, so a column moved there has to
// move here too.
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
