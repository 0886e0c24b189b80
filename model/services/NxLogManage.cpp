#include "model/services/NxLogManage.h"

#include "core/NxManageCenter.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxJsonRows.h"
#include "model/services/NxLogCount.h"

#include <cstdio>

namespace {

// The body's rows, or nothing when it is not an array of objects.
bool readRows(const std::string &body, Json::Value &rows)
{
    if (!NxJson::parseArray(body, rows))
        return false;
    for (Json::ArrayIndex i = 0; i < rows.size(); ++i) {
        if (!rows[i].isObject())
            return false;
    }
    return true;
}

// Appends one record a row of the body, nothing when the body is not an array of objects;
// fill sets what a log kind holds beyond the id.
template <typename Fill>
void readLogRows(const std::string &body, std::vector<NxLogRecord> &out, Fill fill)
{
    Json::Value rows;
    if (!readRows(body, rows))
        return;
    NxJson::forEachRow(rows, [&out, &fill](const Json::Value &row) {
        NxLogRecord r;
        r.id = NxJson::toInt(row, "id");
        fill(row, r);
        out.push_back(r);
    });
}

// The centre's log manager, null without a centre or manager.
NxLogManage *logManagerOf(NxManageCenter *centre)
{
    return centre ? centre->findManager<NxLogManage>() : nullptr;
}

} // namespace

NxLogManage::NxLogManage() = default;

void NxLogManage::onResponse(int code, const std::string &body)
{
    if (code < NxLogKind::FirstCode || code > NxLogKind::LastCode)
        return;
    if ((code - NxLogKind::FirstCode) % 2 == 0)
        parseCount(code, body);
    else
        parseRows(code, body);
}

bool NxLogManage::onXmlPush(const std::string &) { return false; }
void NxLogManage::onDelete(const std::string &, int) {}
void NxLogManage::onRemoved(int) {}

std::string NxLogManage::logSql(int kind, int64_t offset)
{
    char sql[128];
    const long long skip = offset;
    switch (kind) {
    case NxLogKind::UserCount:
        return "select count(*) from userlog;";
    case NxLogKind::TalkCount:
    case NxLogKind::RecordCount:
        return "select count(*) from talklog;";
    case NxLogKind::TermCount:
        return "select count(*) from terminallog;";
    case NxLogKind::TalkPage:
    case NxLogKind::RecordPage:
        std::snprintf(sql, sizeof sql, "select * from talklog order by id DESC limit %lld, 100", skip);
        return sql;
    case NxLogKind::TermPage:
        std::snprintf(sql, sizeof sql, "select * from terminallog order by id DESC limit %lld, 100", skip);
        return sql;
    default:
        std::snprintf(sql, sizeof sql, "select * from userlog order by id DESC limit %lld, 100 ", skip);
        return sql;
    }
}

std::string NxLogManage::buildLogRequest(int cseq, int kind, int64_t offset)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_request.buildSqlLogQuery(cseq, "SqlLog", logSql(kind, offset));
}

int NxLogManage::setCallback(const NxLogCallback &callback)
{
    // A null callback keeps the stored one, as with every other manager.
    if (!callback)
        return 0;
    std::lock_guard<std::mutex> lock(m_lock);
    m_callback = callback;
    return 0;
}

int NxLogManage::parseCount(int code, const std::string &body)
{
    int64_t count = 0;
    Json::Value rows;
    if (readRows(body, rows) && rows.size() > 0)
        count = nxLogCountOf(NxJson::text(rows[0], "count(*)").c_str());
    report(static_cast<unsigned int>(code - NxLogKind::FirstCode), &count);
    return 0;
}

int NxLogManage::parseRows(int code, const std::string &body)
{
    std::vector<NxLogRecord> rows;
    if (code == NxLogKind::FirstCode + NxLogKind::UserPage)
        parseUserLogs(body, rows);
    else if (code == NxLogKind::FirstCode + NxLogKind::TermPage)
        parseTermLogs(body, rows);
    else
        parseTalkLogs(body, rows);
    if (rows.empty())
        return -1;
    report(static_cast<unsigned int>(code - NxLogKind::FirstCode), &rows);
    return 0;
}

void NxLogManage::parseUserLogs(const std::string &body, std::vector<NxLogRecord> &out)
{
    readLogRows(body, out, [](const Json::Value &row, NxLogRecord &r) {
        r.name = NxJson::text(row, "name");
        r.ip = NxJson::text(row, "ip");
        r.date = NxJson::text(row, "date");
        r.content = NxJson::text(row, "content");
    });
}

void NxLogManage::parseTalkLogs(const std::string &body, std::vector<NxLogRecord> &out)
{
    readLogRows(body, out, [](const Json::Value &row, NxLogRecord &r) {
        r.date = NxJson::text(row, "begin_time");
        r.endTime = NxJson::text(row, "end_time");
        r.callerId = NxJson::toInt(row, "callerId");
        r.calledId = NxJson::toInt(row, "calledId");
        r.callerName = NxJson::text(row, "callerName");
        r.calledName = NxJson::text(row, "calledName");
        r.type = NxJson::text(row, "type");
        r.content = NxJson::text(row, "source_name");
        r.recordFile = NxJson::text(row, "recordfile");
    });
}

void NxLogManage::parseTermLogs(const std::string &body, std::vector<NxLogRecord> &out)
{
    readLogRows(body, out, [](const Json::Value &row, NxLogRecord &r) {
        r.terminalId = NxJson::toInt(row, "terminalId");
        r.name = NxJson::text(row, "name");
        r.ip = NxJson::text(row, "ip");
        r.date = NxJson::text(row, "date");
        r.type = NxJson::text(row, "type");
        r.content = NxJson::text(row, "action");
    });
}

void NxLogManage::report(unsigned int kind, void *data)
{
    NxLogCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        callback = m_callback;
    }
    if (callback)
        callback(kind, data, m_data.first, m_data.second);
}

int centerGetServiceLog(NxManageCenter *centre, int kind, int64_t offset)
{
    NxLogManage *manager = logManagerOf(centre);
    if (!manager)
        return -1;
    const int cseq = centre->nextCSeq();
    return centre->requestCode(NxLogKind::FirstCode + kind, manager->buildLogRequest(cseq, kind, offset));
}

int centerSetServiceLogCallback(NxManageCenter *centre, const NxLogCallback &callback)
{
    NxLogManage *manager = logManagerOf(centre);
    if (!manager)
        return -1;
    return manager->setCallback(callback);
}
