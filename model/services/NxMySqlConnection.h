#pragma once

#include <QRecursiveMutex>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct st_mysql;
struct st_mysql_res;

struct NxMySqlConnectParams
{
    std::string host;
    std::string user;
    std::string password;
    std::string database;
    int32_t port = 0;
};

// The result of one statement, copied into memory: for a select every cell as a NUL-terminated
// text (null for SQL NULL); otherwise the affected rows and the last insert id.
class NxMySqlResult
{
public:
    NxMySqlResult() = default;
    NxMySqlResult(const NxMySqlResult &) = delete;
    NxMySqlResult &operator=(const NxMySqlResult &) = delete;
    virtual ~NxMySqlResult();

    // Reads the result of the last statement on handle; rows is its stored result set or null.
    int load(st_mysql *handle, st_mysql_res *rows);
    // The cell, or null for SQL NULL, an index out of range or a statement without result set.
    const char *getValue(unsigned row, unsigned col) const;
    void clear();

    int32_t rowCount() const { return m_rowCount; }
    int32_t fieldCount() const { return m_fieldCount; }
    int32_t resultColumns() const { return m_resultColumns; }
    int32_t insertId() const { return m_insertId; }
    const char *fieldName(unsigned col) const;
    // The client library's error text of a failed statement, null otherwise.
    const char *errorText() const { return m_errorText ? m_errorText.get() : nullptr; }
    void setErrorText(const char *text);

private:
    std::vector<std::unique_ptr<char[]>> m_cells;  // row-major, m_rowCount x m_fieldCount
    int32_t m_rowCount = 0;
    std::vector<std::string> m_fieldNames;
    int32_t m_fieldCount = 0;
    int32_t m_resultColumns = 0;
    std::unique_ptr<char[]> m_errorText;
    int32_t m_insertId = 0;
};

// The process-wide connection to the log database. The log pages use it on the GUI thread and
// the CSV export on its worker thread: every operation holds m_mutex, so connect, query and
// load of one caller never interleave with another's.
class NxMySqlConnection
{
public:
    static NxMySqlConnection *instance();

    // 0 connected, -1 failed (the handle is closed again). An empty host is refused: the client
    // library would read it as the local server.
    int connect(const NxMySqlConnectParams &params);
    // 0 when connected; else connect with the stored parameters (-1 when none were stored).
    int reconnect();
    bool isConnected() const;
    // True from the first connect attempt on.
    bool isOpened() const;
    NxMySqlConnectParams params() const;
    // Runs one statement and loads its whole result. -1 without a stored host, when the
    // reconnect fails, or when the statement fails (result.errorText() then holds the reason).
    int query(const char *sql, NxMySqlResult &result);
    // Escapes text for use inside a quoted SQL literal, for the character set of the
    // connection when one is open.
    std::string escapeString(const std::string &text);
    // Runs body's statements as one transaction, this connection's lock held throughout so no
    // other caller's statement falls inside it. The client's automatic reconnect is off
    // meanwhile: a link lost halfway fails the rest instead of running it outside the
    // transaction. 0 committed; -1 when not connected, when body returns non-zero (rolled
    // back) or when the commit fails.
    int transaction(const std::function<int()> &body);

    NxMySqlConnection(const NxMySqlConnection &) = delete;
    NxMySqlConnection &operator=(const NxMySqlConnection &) = delete;

private:
    NxMySqlConnection() = default;
    ~NxMySqlConnection();
    void closeHandle();

    st_mysql *m_handle = nullptr;
    NxMySqlConnectParams m_params;
    bool m_connected = false;
    bool m_opened = false;
    mutable QRecursiveMutex m_mutex;
};
