#include "ui/system/LogExportThread.h"

#include "model/services/NxLogDatabase.h"
#include "ui/system/NxLogText.h"

#include <QFile>
#include <QTextCodec>
#include <QTextStream>

#include <climits>
#include <vector>

namespace {

const int pageRows = 100;
// Rows read per statement. Progress still moves in pages of 100 rows; bigger reads only save
// round trips and keep each hold of the shared connection short (a few milliseconds).
const int readRows = 2000;

struct ExportKind
{
    int (*count)();
    int (*rowsBefore)(std::vector<NxLogRecord>& rows, int beforeId, int count);
    void (*fields)(const NxLogRecord& record, QString& line);
};

QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

void talkFields(const NxLogRecord& r, QString& line)
{
    line += LogExportThread::csvField(nxLogTimeText(r.date));
    line += LogExportThread::csvField(nxLogTimeText(r.endTime));
    line += LogExportThread::csvField(QString::number(r.callerId));
    line += LogExportThread::csvField(utf8(r.callerName));
    line += LogExportThread::csvField(QString::number(r.calledId));
    line += LogExportThread::csvField(utf8(r.calledName));
    line += LogExportThread::csvField(nxCsvTalkTypeText(nxLogTypeNumber(r.type)));
    line += LogExportThread::csvField(utf8(r.content));
}

void termFields(const NxLogRecord& r, QString& line)
{
    line += LogExportThread::csvField(nxLogTimeText(r.date));
    line += LogExportThread::csvField(QString::number(r.terminalId));
    line += LogExportThread::csvField(utf8(r.name));
    line += LogExportThread::csvField(utf8(r.type));
    line += LogExportThread::csvField(utf8(r.ip));
    line += LogExportThread::csvField(utf8(r.content));
}

void userFields(const NxLogRecord& r, QString& line)
{
    line += LogExportThread::csvField(nxLogTimeText(r.date));
    line += LogExportThread::csvField(utf8(r.name));
    line += LogExportThread::csvField(utf8(r.ip));
    line += LogExportThread::csvField(utf8(r.content));
}

const ExportKind* exportKind(int kind)
{
    static const ExportKind kinds[] = {
        {&getUserLogCount, &getUserLogRowsBefore, &userFields},
        {&getTalkLogCount, &getTalkLogRowsBefore, &talkFields},
        {&getTermLogCount, &getTermLogRowsBefore, &termFields},
    };
    return kind >= 1 && kind <= 3 ? &kinds[kind - 1] : nullptr;
}

} // namespace

LogExportThread::LogExportThread(QString path, QStringList header, int kind, QObject* parent)
    : QThread(parent)
    , m_path(std::move(path))
    , m_header(std::move(header))
    , m_kind(kind)
{
}

LogExportThread::~LogExportThread()
{
    requestInterruption();
    wait();
}

QString LogExportThread::csvField(const QString& text)
{
    QString field;
    field.reserve(text.size() + 3);
    field += QLatin1Char('"');
    if (text.contains(QLatin1Char('"')))
        field += QString(text).replace(QLatin1Char('"'), QLatin1String("\"\""));
    else
        field += text;
    field += QLatin1String("\",");
    return field;
}

void LogExportThread::run()
{
    const ExportKind* kind = exportKind(m_kind);
    if (m_path.isEmpty() || !kind)
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        emit finish_signal(FileError);
        return;
    }
    const int rowCount = kind->count();
    if (rowCount == 0) {
        emit finish_signal(Empty);
        return;
    }
    if (rowCount < 0) {
        emit finish_signal(DatabaseError);
        return;
    }
    const long pageCount = (rowCount + pageRows - 1) / pageRows;
    QTextStream out(&file);
    // GBK cannot hold every character; the codec writes "?" for those it cannot.
    out.setCodec(QTextCodec::codecForName("GBK"));
    QString line;
    for (const QString& title : m_header)
        line += csvField(title);
    out << line << '\n';

    std::vector<NxLogRecord> rows;
    int beforeId = INT_MAX;
    long written = 0;
    long lastPercent = -1;
    bool more = true;
    // Rows are read by id from the newest down, so each read starts where the last stopped;
    // the count read first bounds the file, as the pages of the count would.
    while (more && written < rowCount) {
        if (isInterruptionRequested()) {
            // Stopped by the dialog: an unfinished file would pass for the whole log.
            file.close();
            file.remove();
            return;
        }
        rows.clear();
        const int want = int(qMin<long>(readRows, rowCount - written));
        if (kind->rowsBefore(rows, beforeId, want) != 0) {
            out.flush();
            emit finish_signal(DatabaseError);
            return;
        }
        more = int(rows.size()) == want;
        for (const NxLogRecord& record : rows) {
            ++written;
            line.clear();
            line += csvField(QString::number(written));
            kind->fields(record, line);
            out << line << '\n';
            beforeId = record.id;
            if (written % pageRows == 0 || written == rowCount) {
                const long page = (written + pageRows - 1) / pageRows;
                const long percent = page * 100 / pageCount;
                if (percent != lastPercent) {
                    lastPercent = percent;
                    emit update_signal(percent);
                }
            }
        }
    }
    if (written < rowCount && lastPercent != 100) {
        // The log shrank while it was read: the file holds every row there still was.
        emit update_signal(100);
    }
    out.flush();
    file.close();
    emit finish_signal(Done);
}
