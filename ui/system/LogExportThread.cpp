#include "ui/system/LogExportThread.h"

#include "model/services/NxLogDatabase.h"
#include "ui/system/NxLogText.h"

#include <QFile>
#include <QTextCodec>

#include <climits>
#include <cstring>
#include <vector>

namespace {

const int pageRows = 100;
// Rows read per statement. Progress still moves in pages of 100 rows; bigger reads only save
// round trips and keep each hold of the shared connection short (a few milliseconds).
const int readRows = 5000;
const int flushBytes = 1 << 20;

// Builds the file's bytes: GBK, every field quoted with its quotes doubled and followed by a
// comma. ASCII text is the same in UTF-8 and GBK and is copied as it is; other text goes
// through the codec, which writes "?" for a character GBK cannot hold.
class CsvWriter
{
public:
    CsvWriter() : m_gbk(QTextCodec::codecForName("GBK")) { m_out.reserve(flushBytes + 4096); }

    void field(const char* utf8, int length)
    {
        m_out += '"';
        bool ascii = true;
        for (int i = 0; i < length && ascii; ++i)
            ascii = static_cast<unsigned char>(utf8[i]) < 0x80;
        if (ascii) {
            for (const char* p = utf8, *end = utf8 + length; p < end;) {
                const char* quote = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
                const char* stop = quote ? quote + 1 : end;
                m_out.append(p, int(stop - p));
                if (quote)
                    m_out += '"';
                p = stop;
            }
        } else {
            field(QString::fromUtf8(utf8, length), false);
            return;
        }
        m_out += "\",";
    }
    void field(const std::string& utf8) { field(utf8.data(), int(utf8.size())); }
    void field(const QString& text, bool open = true)
    {
        if (open)
            m_out += '"';
        m_out += m_gbk->fromUnicode(QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")));
        m_out += "\",";
    }
    void number(long long value)
    {
        m_out += '"';
        m_out += QByteArray::number(value);
        m_out += "\",";
    }
    void time(const std::string& seconds)
    {
        char text[19];
        field(text, nxFormatLogTime(seconds, text));
    }
    void endLine() { m_out += '\n'; }

    bool full() const { return m_out.size() >= flushBytes; }
    bool flushTo(QFile& file)
    {
        const bool ok = file.write(m_out) == m_out.size();
        m_out.clear();
        return ok;
    }

private:
    QTextCodec* m_gbk;
    QByteArray m_out;
};

struct ExportKind
{
    int (*count)();
    int (*rowsBefore)(std::vector<NxLogRecord>& rows, int beforeId, int count);
    void (*fields)(const NxLogRecord& record, CsvWriter& out);
};

void talkFields(const NxLogRecord& r, CsvWriter& out)
{
    out.time(r.date);
    out.time(r.endTime);
    out.number(r.callerId);
    out.field(r.callerName);
    out.number(r.calledId);
    out.field(r.calledName);
    out.field(nxCsvTalkTypeText(nxLogTypeNumber(r.type)));
    out.field(r.content);
}

void termFields(const NxLogRecord& r, CsvWriter& out)
{
    out.time(r.date);
    out.number(r.terminalId);
    out.field(r.name);
    out.field(r.type);
    out.field(r.ip);
    out.field(r.content);
}

void userFields(const NxLogRecord& r, CsvWriter& out)
{
    out.time(r.date);
    out.field(r.name);
    out.field(r.ip);
    out.field(r.content);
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
    CsvWriter out;
    for (const QString& title : m_header)
        out.field(title);
    out.endLine();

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
            out.flushTo(file);
            emit finish_signal(DatabaseError);
            return;
        }
        more = int(rows.size()) == want;
        for (const NxLogRecord& record : rows) {
            ++written;
            out.number(written);
            kind->fields(record, out);
            out.endLine();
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
        if (out.full() && !out.flushTo(file)) {
            emit finish_signal(FileError);
            return;
        }
    }
    if (written < rowCount && lastPercent != 100) {
        // The log shrank while it was read: the file holds every row there still was.
        emit update_signal(100);
    }
    if (!out.flushTo(file)) {
        emit finish_signal(FileError);
        return;
    }
    file.close();
    emit finish_signal(Done);
}
