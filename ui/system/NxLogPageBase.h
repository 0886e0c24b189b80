#pragma once

#include "model/services/NxLogRecord.h"
#include "ui/base/NxTerBaseCtr.h"

#include <QScopedPointer>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

class NxServiceLogMgr;
class QTableWidget;
class Ui_fLogInfoForm;

// What distinguishes the four pages on fLogInfoForm: the request kinds of the service-log
// cache, the database queries, the label word and the export kind (0: none).
struct NxLogPageKind
{
    int countKind;
    int pageKind;
    int exportKind;
    const char* hostWord;  // "日志主机" or "录音主机"
    int (*databaseCount)();
    int (*databasePage)(std::vector<NxLogRecord>& rows, int offset, int count);
    std::vector<NxLogRecord> (NxServiceLogMgr::*serverList)() const;
};

// The frame the talk, terminal and user log pages and the talk-recording page share: data
// source chosen once at construction (the log database when the talk-log server's port is above
// 0, else the central server), pages of 100 rows, previous, next, refresh and the CSV download.
// Each page names its slots as its screen does and forwards them here.
class NxLogPageBase : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    static const int PageRows = 100;

    ~NxLogPageBase() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;

    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    int logRowCount() const { return m_rowCount; }
    bool databaseMode() const { return m_sourcePort > 0; }
    // The rows the table shows, in table order.
    const std::vector<NxLogRecord>& shownRows() const { return m_rows; }

protected:
    NxLogPageBase(QWidget* parent, const NxLogPageKind& kind);

    // Title, columns (one header item each), table look and the two button icons.
    void setupTable(const QString& title, const QStringList& headers);
    // Asks for the talk-log server and loads the first page from the source it names.
    void setupSource();
    // Appends one table row made from the record.
    virtual void addRecordRow(const NxLogRecord& record) = 0;

    void showLogList();
    void setLogSize(int size);
    void previousPage();
    void nextPage();
    // recount: read the row count again (the talk-recording page).
    void refreshLogs(bool recount);
    void enableRefresh();
    void downloadLog();
    void writePageLabel();
    // A new last row of the table; its index.
    int appendRow();
    // A cell from a screen text, through local 8-bit as every log cell, with 0 in role 256.
    void setCell(int row, int col, const QString& text);

    QScopedPointer<Ui_fLogInfoForm> ui;
    NxServiceLogMgr* m_logMgr = nullptr;

private:
    void setPageCount(int rows);
    // Database mode: reloads the current page. Server mode: asks for page `page` and moves
    // there only when the request succeeded.
    void loadPage(int page);

    NxLogPageKind m_kind;
    int m_currentPage = 1;
    int m_rowCount = 1;
    int m_pageCount = 0;
    int m_sourcePort = 0;
    std::string m_host;
    // Server mode: the page asked for while its answer is awaited (0: none).
    int m_pendingPage = 0;
    std::vector<NxLogRecord> m_rows;
};
