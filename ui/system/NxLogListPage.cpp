/*
 * Gives a log page its Qt slots, which pass each signal on to NxLogPageBase, where paging,
 * refreshing and downloading are done. A derived page calls connectAndLoad once its table is set
 * up; calling it twice would connect each button twice, and one click would then turn two pages.
 */
#include "ui/system/NxLogListPage.h"

#include "model/services/NxServiceLogMgr.h"

#include "ui_fLogInfoForm.h"

NxLogListPage::NxLogListPage(QWidget* parent, const NxLogPageKind& kind)
    : NxLogPageBase(parent, kind)
{
}

NxLogListPage::~NxLogListPage() = default;

// The signals come as member pointers, so each page passes the pair for its own log.
void NxLogListPage::connectAndLoad(SizeSignal sizeSignal, ListSignal listSignal)
{
    connect(m_logMgr, sizeSignal, this, &NxLogListPage::slot_getLogSize);
    connect(m_logMgr, listSignal, this, &NxLogListPage::slot_showLogList);
    connect(ui->fPrevious, &QPushButton::clicked, this, &NxLogListPage::slot_previousClicked);
    connect(ui->fNext, &QPushButton::clicked, this, &NxLogListPage::slot_nextClicked);
    connect(ui->fRefreshButton, &QPushButton::clicked, this, &NxLogListPage::slot_refreshClicked);
    connect(ui->fLogDownloadBt, &QPushButton::clicked, this, &NxLogListPage::slot_downloadClicked);
    // Comes last, so that an answer to the first load finds its slots connected.
    setupSource();
}

void NxLogListPage::slot_showLogList()
{
    showLogList();
}

void NxLogListPage::slot_getLogSize(qint64 size)
{
    setLogSize(size);
}

void NxLogListPage::slot_previousClicked()
{
    previousPage();
}

void NxLogListPage::slot_nextClicked()
{
    nextPage();
}

void NxLogListPage::slot_refreshClicked()
{
    refreshLogs();
}

void NxLogListPage::set_query_btn_enable()
{
    enableRefresh();
}

void NxLogListPage::slot_downloadClicked()
{
    downloadLog();
}

void NxLogListPage::widget_item_double_clicked(QTableWidgetItem*) {}

void NxLogListPage::widget_item_clicked(QTableWidgetItem*) {}
