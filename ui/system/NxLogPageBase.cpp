#include "ui/system/NxLogPageBase.h"

#include "model/services/NxLogCount.h"
#include "model/services/NxLogDatabase.h"
#include "model/services/NxMySqlConnection.h"
#include "model/services/NxServerConfigMgr.h"
#include "model/services/NxServiceLogMgr.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTableHelper.h"
#include "ui/system/LogExportDialog.h"
#include "ui/system/NxLogText.h"

#include "ui_fLogInfoForm.h"

#include <QCoreApplication>
#include <QIcon>
#include <QTimer>

namespace {
const char* const titleStyle = "font: 9pt \"微软雅黑\";\ncolor:white";
}

NxLogPageBase::NxLogPageBase(QWidget* parent, const NxLogPageKind& kind)
    : QWidget(parent, Qt::WindowFlags())
    , ui(new Ui_fLogInfoForm)
    , m_kind(kind)
{
    nxInitLogResources();
    ui->setupUi(this);
}

NxLogPageBase::~NxLogPageBase() = default;

QWidget* NxLogPageBase::widget()
{
    return this;
}

QTableWidget* NxLogPageBase::tableWidget()
{
    return ui->fTableWidget;
}

void NxLogPageBase::setupTable(const QString& title, const QStringList& headers)
{
    m_logMgr = NxServiceLogMgr::instance();
    ui->tableNameLable->setText(title);
    ui->tableNameLable->setStyleSheet(QString::fromUtf8(titleStyle));
    QTableWidget* table = ui->fTableWidget;
    table->setColumnCount(headers.size());
    for (int col = 0; col < headers.size(); ++col)
        table->setHorizontalHeaderItem(col, new QTableWidgetItem(headers.at(col)));
    NxTableHelper::initTable(table);
    NxTableHelper::keepFitted(table);
    ui->fRefreshButton->setIcon(QIcon(QStringLiteral(":/images/refresh_btn_16px.png")));
    ui->fLogDownloadBt->setIcon(QIcon(QStringLiteral(":/images/dwonload_btn_16px.png")));
}

void NxLogPageBase::setupSource()
{
    m_sourcePort = NxServerConfigMgr::instance()->requestLogServer(m_host);
    m_rowCount = 1;
    m_currentPage = 1;
    writePageLabel();
    const QString word = QString::fromUtf8(m_kind.hostWord);
    if (!databaseMode()) {
        NxPeerText::setElided(ui->fDataSourceLabel, QStringLiteral("[ ") + word + QStringLiteral("：Local ]"));
        m_logMgr->requestLog(m_kind.countKind, 0);
        m_pendingPage = 1;
        m_logMgr->requestLog(m_kind.pageKind, 0);
        m_pendingPage = 0;
        return;
    }
    // The source is named also when it cannot be reached now: a refresh reads it once it can.
    // The host is the server's text: shown plain and elided like every other.
    NxPeerText::setElided(ui->fDataSourceLabel, QStringLiteral("[ ") + word + QStringLiteral("：")
                                                    + QString::fromUtf8(m_host.c_str()) + QStringLiteral(" ]"));
    if (!NxMySqlConnection::instance()->isConnected() && openLogDatabase(m_host) != 0) {
        NxModal::message(connectErrorText());
        return;
    }
    readDatabasePage(1, true);
}

QString NxLogPageBase::connectErrorText() const
{
    return QCoreApplication::translate(metaObject()->className(), "Talkback log server connect error!");
}

void NxLogPageBase::setPageCount(qint64 rows)
{
    m_rowCount = rows;
    m_pageCount = nxLogPageCount(rows);
}

void NxLogPageBase::setLogSize(qint64 size)
{
    setPageCount(size);
    writePageLabel();
}

void NxLogPageBase::writePageLabel()
{
    ui->fPageLabel->setText(QString::number(m_currentPage) + QLatin1Char('/') + QString::number(m_pageCount));
}

int NxLogPageBase::appendRow()
{
    const int row = ui->fTableWidget->rowCount();
    ui->fTableWidget->insertRow(row);
    return row;
}

void NxLogPageBase::setCell(int row, int col, const QString& text)
{
    setItem(text.toLocal8Bit().constData(), row, col, 0);
}

void NxLogPageBase::showLogList()
{
    if (databaseMode()) {
        readDatabasePage(m_currentPage, false);
        return;
    }
    // The answer to the page asked for has come: the page moves to it now.
    if (m_pendingPage > 0)
        m_currentPage = m_pendingPage;
    showRows((m_logMgr->*m_kind.serverList)());
}

void NxLogPageBase::readDatabasePage(qint64 page, bool withCount)
{
    // Both reads come first and the page changes only when they succeeded: a database out of
    // reach says so and leaves the rows, the page and its label as the operator last saw them.
    // The count's failure ends the step before the page query would try to reconnect again.
    const int64_t rows = withCount ? m_kind.databaseCount() : 0;
    std::vector<NxLogRecord> list;
    if (rows < 0 || m_kind.databasePage(list, (page - 1) * PageRows, PageRows) != 0) {
        NxModal::message(connectErrorText());
        return;
    }
    m_currentPage = page;
    if (withCount)
        setPageCount(rows);
    showRows(std::move(list));
}

void NxLogPageBase::showRows(std::vector<NxLogRecord> rows)
{
    m_rows = std::move(rows);
    clearTable();
    for (const NxLogRecord& record : m_rows)
        addRecordRow(record);
    writePageLabel();
}

void NxLogPageBase::loadPage(qint64 page)
{
    if (databaseMode()) {
        readDatabasePage(page, false);
        return;
    }
    m_pendingPage = page;
    const int result = m_logMgr->requestLog(m_kind.pageKind, (page - 1) * PageRows);
    m_pendingPage = 0;
    // Only an answered request moves the page; a refused or unanswered one leaves it.
    if (result == 0)
        m_currentPage = page;
}

void NxLogPageBase::nextPage()
{
    if (m_currentPage < m_pageCount)
        loadPage(m_currentPage + 1);
}

void NxLogPageBase::previousPage()
{
    if (m_currentPage > 1)
        loadPage(m_currentPage - 1);
}

void NxLogPageBase::refreshLogs()
{
    ui->fRefreshButton->setEnabled(false);
    // The count is read again with page 1: the log grows, and a page built while its source
    // could not be reached learns its page count only now.
    if (databaseMode()) {
        readDatabasePage(1, true);
    } else {
        m_logMgr->requestLog(m_kind.countKind, 0);
        loadPage(1);
    }
    QTimer::singleShot(1000, this, [this] { enableRefresh(); });
}

void NxLogPageBase::enableRefresh()
{
    ui->fRefreshButton->setEnabled(true);
}

void NxLogPageBase::downloadLog()
{
    if (!databaseMode()) {
        NxModal::message(QStringLiteral("日志主机不存在，请选配主机!"));
        return;
    }
    if (ui->fTableWidget->rowCount() == 0) {
        // An empty table is no proof of an empty log: the database may be out of reach, or
        // have rows again since the page was read.
        const int64_t rows = m_kind.databaseCount();
        if (rows < 0) {
            NxModal::message(connectErrorText());
            return;
        }
        if (rows == 0) {
            NxModal::message(QStringLiteral("日志记录不存在!"));
            return;
        }
    }
    QStringList headers{QStringLiteral("序号")};
    for (int col = 0; col < ui->fTableWidget->columnCount(); ++col) {
        const QTableWidgetItem* item = ui->fTableWidget->horizontalHeaderItem(col);
        headers << (item ? item->text() : QStringLiteral("NULL"));
    }
    LogExportDialog dialog(nullptr, headers, m_kind.exportKind);
    NxModal::exec(dialog);
}
