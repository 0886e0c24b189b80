#ifndef NXLOGMANAGE_H
#define NXLOGMANAGE_H

#include "core/NxBaseMgr.h"
#include "core/NxCommandRequest.h"
#include "model/services/NxLogRecord.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class NxManageCenter;

// Log kinds: even kinds count rows, odd kinds fetch one page of 100 rows, newest first.
// The kind is also the callback code; the request code is 127 + kind.
namespace NxLogKind {
enum : int {
    UserCount = 0, UserPage = 1,
    TalkCount = 2, TalkPage = 3,
    TermCount = 4, TermPage = 5,
    RecordCount = 6, RecordPage = 7,
    FirstCode = 127, LastCode = 134,
    PageRows = 100
};
}

// (kind, data, a, b): data points to the int64_t count of a count kind or to the
// std::vector<NxLogRecord> of a page kind; a and b are always 0.
using NxLogCallback = std::function<int(unsigned int kind, void *data, int a, int b)>;

// Holder the manager passes its two integers from; nothing fills it.
class NxServiceLogData
{
public:
    virtual ~NxServiceLogData() = default;
    std::vector<NxLogRecord> records;
    int first = 0;
    int second = 0;
};

// Builds the SQL log queries the central server runs for the console and reads their JSON rows.
class NxLogManage : public NxBaseMgr
{
public:
    NxLogManage();

    void onResponse(int code, const std::string &body) override;
    bool onXmlPush(const std::string &body) override;
    void onDelete(const std::string &typeName, int id) override;
    void onRemoved(int id) override;

    // The SQL text of a kind with the row offset.
    static std::string logSql(int kind, int64_t offset);
    std::string buildLogRequest(int cseq, int kind, int64_t offset);
    int setCallback(const NxLogCallback &callback);

    // Always reports, count 0 when the body has none or its count is negative or no number.
    int parseCount(int code, const std::string &body);
    // 0 when rows were reported, -1 when none were read.
    int parseRows(int code, const std::string &body);
    static void parseUserLogs(const std::string &body, std::vector<NxLogRecord> &out);
    static void parseTalkLogs(const std::string &body, std::vector<NxLogRecord> &out);
    static void parseTermLogs(const std::string &body, std::vector<NxLogRecord> &out);

private:
    void report(unsigned int kind, void *data);

    NxServiceLogData m_data;
    std::mutex m_lock; // guards the request builder and the callback
    NxCommandRequest m_request;
    NxLogCallback m_callback;
};

// Flat calls: -1 without a centre or manager, else the request result.
int centerGetServiceLog(NxManageCenter *centre, int kind, int64_t offset);
int centerSetServiceLogCallback(NxManageCenter *centre, const NxLogCallback &callback);

#endif // NXLOGMANAGE_H
