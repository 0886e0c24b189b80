#include "ui/system/LogExportThread.h"

#include "model/services/NxLogCount.h"
#include "model/services/NxLogDatabase.h"
#include "model/services/NxMySqlConnection.h"
#include "model/services/NxReplacingFile.h"
#include "ui/system/NxLogText.h"

#include <QTextCodec>

#include <climits>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

namespace {

const int pageRows = 100;
// Rows read per statement. Progress still moves in pages of 100 rows; bigger reads only save
// round trips and keep each hold of the shared connection short (some tens of milliseconds).
const int readRows = 10000;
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
    // A cell of the log database; SQL NULL is an empty field.
    void cell(const char* utf8) { field(utf8 ? utf8 : "", utf8 ? int(std::strlen(utf8)) : 0); }
    void field(const QString& text, bool open = true)
    {
        if (open)
            m_out += '"';
        m_out += m_gbk->fromUnicode(QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")));
        m_out += "\",";
    }
    void number(long long value)
    {
        char text[24];
        char* p = text + sizeof text;
        const bool negative = value < 0;
        unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
        do {
            *--p = char('0' + v % 10);
            v /= 10;
        } while (v);
        if (negative)
            *--p = '-';
        m_out += '"';
        m_out.append(p, int(text + sizeof text - p));
        m_out += "\",";
    }
    void time(const char* seconds)
    {
        char text[19];
        field(text, nxFormatLogTime(seconds, text));
    }
    void endLine() { m_out += '\n'; }

    bool full() const { return m_out.size() >= flushBytes; }
    bool flushTo(NxReplacingFile& file)
    {
        const bool ok = file.write(m_out);
        m_out.clear();
        return ok;
    }

private:
    QTextCodec* m_gbk;
    QByteArray m_out;
};

// Fields of one row of a queryLogRowsBefore result (the columns of the page statements, id first),
// formatted as the pages' records would be: numbers from their leading digits, NULL empty.
struct ExportKind
{
    int64_t (*count)();
    NxLogTable table;
    void (*fields)(const NxMySqlResult& r, unsigned row, CsvWriter& out);
};

void talkFields(const NxMySqlResult& r, unsigned row, CsvWriter& out)
{
    out.time(r.getValue(row, 1));
    out.time(r.getValue(row, 2));
    out.number(logCellInt(r.getValue(row, 3)));
    out.cell(r.getValue(row, 5));
    out.number(logCellInt(r.getValue(row, 4)));
    out.cell(r.getValue(row, 6));
    const char* type = r.getValue(row, 7);
    out.field(nxCsvTalkTypeText(nxLogTypeNumber(type ? type : "")));
    out.cell(r.getValue(row, 8));
}

void termFields(const NxMySqlResult& r, unsigned row, CsvWriter& out)
{
    out.time(r.getValue(row, 1));
    out.number(logCellInt(r.getValue(row, 2)));
    out.cell(r.getValue(row, 3));
    const char* type = r.getValue(row, 4);
    out.cell(type ? type : "0");  // as the page shows a type the database has none of
    out.cell(r.getValue(row, 5));
    out.cell(r.getValue(row, 6));
}

void userFields(const NxMySqlResult& r, unsigned row, CsvWriter& out)
{
    out.time(r.getValue(row, 3));
    out.cell(r.getValue(row, 1));
    out.cell(r.getValue(row, 2));
    out.cell(r.getValue(row, 4));
}

const ExportKind* exportKind(int kind)
{
    static const ExportKind kinds[] = {
        {&getUserLogCount, NxLogTable::User, &userFields},
        {&getTalkLogCount, NxLogTable::Talk, &talkFields},
        {&getTermLogCount, NxLogTable::Term, &termFields},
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
    // Written aside and put in place only when complete: an export that fails or is stopped
    // leaves an earlier file of the name as it was, and no file where there was none. In a
    // folder where nothing can be made beside it but the file itself may be replaced, it is
    // written in place, opened only with the first bytes written; the header waits in the
    // writer's buffer until the first rows are read, so a database that does not answer leaves
    // the earlier file whole there too. Going out of scope uncommitted removes what was written
    // aside.
    NxReplacingFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        emit open_failed(file.errorString());
        emit finish_signal(FileError);
        return;
    }
    const int64_t rowCount = kind->count();
    if (rowCount < 0) {
        emit finish_signal(DatabaseError);
        return;
    }
    if (rowCount == 0) {
        // A log without rows is a whole export: its file is there and empty.
        emit finish_signal(file.commit() ? Empty : FileError);
        return;
    }
    const int64_t pageCount = nxLogPageCount(rowCount);
    CsvWriter out;
    for (const QString& title : m_header)
        out.field(title);
    out.endLine();

    // Rows are read by id from the newest down, so each read starts where the last stopped;
    // the count read first bounds the file, as the pages of the count would. The next read
    // runs while the rows of the last one are written (on the shared connection, under its
    // lock like every statement), so the server and the writer work at the same time.
    struct Read
    {
        int result = 0;
        std::unique_ptr<NxMySqlResult> rows{new NxMySqlResult};
    };
    auto startRead = [kind](int beforeId, int want) {
        return std::async(std::launch::async, [kind, beforeId, want] {
            Read read;
            read.result = queryLogRowsBefore(kind->table, *read.rows, beforeId, want);
            return read;
        });
    };
    int64_t written = 0;
    int64_t requested = qMin<int64_t>(readRows, rowCount);
    std::future<Read> next = startRead(INT_MAX, int(requested));
    long lastPercent = -1;
    while (next.valid()) {
        const int64_t want = requested - written;
        Read read = next.get();
        // Stopped by the dialog, or a read failed: an unfinished file would pass for the whole
        // log, so nothing written is kept.
        if (isInterruptionRequested())
            return;
        if (read.result != 0) {
            emit finish_signal(DatabaseError);
            return;
        }
        const NxMySqlResult& rows = *read.rows;
        const int got = rows.rowCount();
        if (got == want && requested < rowCount) {
            const int64_t more = qMin<int64_t>(readRows, rowCount - requested);
            next = startRead(logCellInt(rows.getValue(unsigned(got - 1), 0)), int(more));
            requested += more;
        }
        for (int row = 0; row < got; ++row) {
            ++written;
            out.number(written);
            kind->fields(rows, unsigned(row), out);
            out.endLine();
            if (written % pageRows == 0 || written == rowCount) {
                const int64_t page = nxLogPageCount(written);
                // page * 100 stays in range but for logs of more than 2^63 / 100 pages.
                const long percent = pageCount > INT64_MAX / 100 ? long(page / (pageCount / 100))
                                                                : long(page * 100 / pageCount);
                if (percent != lastPercent) {
                    lastPercent = percent;
                    emit update_signal(percent);
                }
            }
        }
        if (out.full() && !out.flushTo(file)) {
            if (next.valid())
                next.wait();
            emit finish_signal(FileError);
            return;
        }
    }
    if (written < rowCount && lastPercent != 100) {
        // The log shrank while it was read: the file holds every row there still was.
        emit update_signal(100);
    }
    if (!out.flushTo(file) || !file.commit()) {
        emit finish_signal(FileError);
        return;
    }
    emit finish_signal(Done);
}
