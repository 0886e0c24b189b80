#pragma once

#include "model/services/NxLogRecord.h"
#include "ui/base/NxTerBaseCtr.h"

#include <QScopedPointer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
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
    int64_t (*databaseCount)();
    int (*databasePage)(std::vector<NxLogRecord>& rows, int64_t offset, int count);
    std::vector<NxLogRecord> (NxServiceLogMgr::*serverList)() const;
};

// The frame the talk, terminal and user log pages and the talk-recording page share: data
// source chosen once at construction (the log database when the talk-log server's port is above
// 0, else the central server), pages of 100 rows, previous, next, refresh (which reads the row
// count again) and the CSV download. Counts, page numbers and offsets are 64-bit.
// Each page names its slots as its screen does and forwards them here.
class NxLogPageBase : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    static const int PageRows = 100;

    ~NxLogPageBase() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;

    qint64 currentPage() const { return m_currentPage; }
    qint64 pageCount() const { return m_pageCount; }
    qint64 logRowCount() const { return m_rowCount; }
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
    void setLogSize(qint64 size);
    void previousPage();
    void nextPage();
    void refreshLogs();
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
    void setPageCount(qint64 rows);
    // Database mode: reads page `page`. Server mode: asks for page `page` and moves there only
    // when the request succeeded.
    void loadPage(qint64 page);
    // Database mode: reads page `page`, and the row count with it when withCount, and shows
    // them. When a read fails it shows the connect error and changes nothing.
    void readDatabasePage(qint64 page, bool withCount);
    // Rebuilds the table from rows and writes the page label.
    void showRows(std::vector<NxLogRecord> rows);
    // "Talkback log server connect error!" in the translation context of the page being shown.
    QString connectErrorText() const;

    NxLogPageKind m_kind;
    qint64 m_currentPage = 1;
    qint64 m_rowCount = 1;
    // 1 until a count is known: the label never shows a page count of 0.
    qint64 m_pageCount = 1;
    int m_sourcePort = 0;
    std::string m_host;
    // Server mode: the page asked for while its answer is awaited (0: none).
    qint64 m_pendingPage = 0;
    std::vector<NxLogRecord> m_rows;
};
