#include "model/services/NxMySqlConnection.h"

#include <mysql.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

std::unique_ptr<char[]> copyText(const char *text, size_t length)
{
    std::unique_ptr<char[]> copy(new char[length + 1]);
    if (length > 0)
        std::memcpy(copy.get(), text, length);
    copy[length] = '\0';
    return copy;
}

// The client library is initialised once per process and never ended while the process runs:
// ending it would pull the ground from under any other handle still in use.
void initClientLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

} // namespace

NxMySqlResult::~NxMySqlResult()
{
    clear();
}

void NxMySqlResult::clear()
{
    m_cells.clear();
    m_rowCount = 0;
    m_fieldNames.clear();
    m_fieldCount = 0;
    m_resultColumns = 0;
    m_errorText.reset();
    m_insertId = 0;
}

void NxMySqlResult::setErrorText(const char *text)
{
    m_errorText = text ? copyText(text, std::strlen(text)) : nullptr;
}

int NxMySqlResult::load(st_mysql *handle, st_mysql_res *rows)
{
    clear();
    if (!handle)
        return -1;
    m_resultColumns = static_cast<int32_t>(mysql_field_count(handle));
    if (!rows) {
        // A connection lost while the rows arrive leaves no result and may reset the column
        // count as well: the error tells it from a statement that has no rows to give.
        if (m_resultColumns != 0 || mysql_errno(handle) != 0) {
            std::printf("store result. error string:%s\n", mysql_error(handle));
            setErrorText(mysql_error(handle));
            return -1;
        }
        m_rowCount = static_cast<int32_t>(mysql_affected_rows(handle));
        const my_ulonglong id = mysql_insert_id(handle);
        if (id != 0)
            m_insertId = static_cast<int32_t>(id);
        return 0;
    }

    m_fieldCount = static_cast<int32_t>(mysql_num_fields(rows));
    const MYSQL_FIELD *fields = mysql_fetch_fields(rows);
    m_fieldNames.reserve(m_fieldCount);
    for (int32_t c = 0; c < m_fieldCount; ++c)
        m_fieldNames.emplace_back(fields[c].name ? fields[c].name : "");
    m_cells.reserve(static_cast<size_t>(mysql_num_rows(rows)) * m_fieldCount);
    while (MYSQL_ROW row = mysql_fetch_row(rows)) {
        const unsigned long *lengths = mysql_fetch_lengths(rows);
        for (int32_t c = 0; c < m_fieldCount; ++c)
            m_cells.push_back(row[c] ? copyText(row[c], lengths[c]) : nullptr);
        ++m_rowCount;
    }
    return 0;
}

const char *NxMySqlResult::getValue(unsigned row, unsigned col) const
{
    if (m_resultColumns == 0 || row >= static_cast<unsigned>(m_rowCount)
        || col >= static_cast<unsigned>(m_fieldCount))
        return nullptr;
    return m_cells[static_cast<size_t>(row) * m_fieldCount + col].get();
}

const char *NxMySqlResult::fieldName(unsigned col) const
{
    return col < m_fieldNames.size() ? m_fieldNames[col].c_str() : nullptr;
}

NxMySqlConnection *NxMySqlConnection::instance()
{
    // Created on first use and kept until the process ends.
    static NxMySqlConnection *connection = new NxMySqlConnection;
    return connection;
}

NxMySqlConnection::~NxMySqlConnection()
{
    closeHandle();
}

void NxMySqlConnection::closeHandle()
{
    if (m_handle) {
        mysql_close(m_handle);
        m_handle = nullptr;
    }
    m_connected = false;
}

int NxMySqlConnection::connect(const NxMySqlConnectParams &params)
{
    QMutexLocker lock(&m_mutex);
    m_params = params;
    m_opened = true;
    // A new connect replaces whatever the previous parameters opened.
    closeHandle();
    if (params.host.empty()) {
        std::printf("connect mysql failed: no log database host\n");
        return -1;
    }

    initClientLibrary();
    m_handle = mysql_init(nullptr);
    if (!m_handle) {
        std::printf("init mysql failed\n");
        return -1;
    }
    const unsigned int timeout = 1;
    const my_bool reconnect = 1;
    mysql_options(m_handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(m_handle, MYSQL_OPT_RECONNECT, &reconnect);
    mysql_options(m_handle, MYSQL_SET_CHARSET_NAME, "utf8");

    if (!mysql_real_connect(m_handle, params.host.c_str(), params.user.c_str(),
                            params.password.c_str(), params.database.c_str(),
                            static_cast<unsigned int>(params.port), nullptr, 0)) {
        std::printf("connect mysql failed: %s\n", mysql_error(m_handle));
        closeHandle();
        return -1;
    }
    m_connected = true;
    return 0;
}

int NxMySqlConnection::reconnect()
{
    QMutexLocker lock(&m_mutex);
    if (m_connected)
        return 0;
    if (m_params.host.empty())
        return -1;
    const NxMySqlConnectParams stored = m_params;
    return connect(stored);
}

bool NxMySqlConnection::isConnected() const
{
    QMutexLocker lock(&m_mutex);
    return m_connected;
}

bool NxMySqlConnection::isOpened() const
{
    QMutexLocker lock(&m_mutex);
    return m_opened;
}

NxMySqlConnectParams NxMySqlConnection::params() const
{
    QMutexLocker lock(&m_mutex);
    return m_params;
}

int NxMySqlConnection::query(const char *sql, NxMySqlResult &result)
{
    QMutexLocker lock(&m_mutex);
    result.clear();
    if (!sql)
        return -1;
    if (reconnect() != 0) {
        result.setErrorText("not connected to the log database");
        return -1;
    }
    if (mysql_query(m_handle, sql) != 0) {
        std::printf("%s failed. error string:%s\n", sql, mysql_error(m_handle));
        result.setErrorText(mysql_error(m_handle));
        return -1;
    }
    MYSQL_RES *rows = mysql_store_result(m_handle);
    const int loaded = result.load(m_handle, rows);
    if (rows)
        mysql_free_result(rows);
    if (loaded != 0) {
        std::printf("%s failed. error string:%s\n", sql, mysql_error(m_handle));
        return -1;
    }
    return 0;
}

std::string NxMySqlConnection::escapeString(const std::string &text)
{
    QMutexLocker lock(&m_mutex);
    std::string out(text.size() * 2 + 1, '\0');
    unsigned long n;
    if (m_handle)
        n = mysql_real_escape_string(m_handle, &out[0], text.data(), text.size());
    else
        n = mysql_escape_string(&out[0], text.data(), text.size());
    out.resize(n);
    return out;
}

int NxMySqlConnection::transaction(const std::function<int()> &body)
{
    QMutexLocker lock(&m_mutex);
    if (reconnect() != 0)
        return -1;
    my_bool reconnectFlag = 0;
    mysql_options(m_handle, MYSQL_OPT_RECONNECT, &reconnectFlag);
    NxMySqlResult result;
    int rc = query("START TRANSACTION", result);
    if (rc == 0) {
        rc = body() == 0 ? query("COMMIT", result) : -1;
        if (rc != 0 && m_handle)
            mysql_query(m_handle, "ROLLBACK");
    }
    if (m_handle) {
        reconnectFlag = 1;
        mysql_options(m_handle, MYSQL_OPT_RECONNECT, &reconnectFlag);
    }
    return rc == 0 ? 0 : -1;
}
