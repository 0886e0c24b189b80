/*
 * Sends server configuration requests through the manage centre and caches what comes back. Every
 * request method goes through send(), which repeats the call while the centre is busy. Answers
 * arrive at the static onResult(), which picks a handler by code, and the handler stores the data
 * under `mutex`. A new parameter list or backup answer is then announced by a signal, so listeners
 * fetch a copy; the log server has no signal and is read by requestLogServer() once its request
 * returns.
 */
#include "model/services/NxServerConfigMgr.h"

#include "core/NxBaseMgr.h"
#include "core/NxManageCenter.h"
#include "model/devices/NxListCache.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/services/NxServerConfigManage.h"

#include <QMutexLocker>

#include <vector>

namespace {
// A busy request of this cache is tried again after this pause. Requests run on the GUI
// thread, so an answered one returns without it: the window does not stand still after an
// answer that came.
const int RetryPauseMs = 100;
} // namespace

NxServerConfigMgr *NxServerConfigMgr::instance()
{
    // Created once, even if two threads arrive together, and never deleted, so onResult() can use
    // it for the whole life of the process.
    static NxServerConfigMgr *cache = new NxServerConfigMgr;
    return cache;
}

NxServerConfigMgr::NxServerConfigMgr()
    : center(NxViewCtrCenter::instance() ? NxViewCtrCenter::instance()->manageCenter() : nullptr)
{
    centerSetServerConfigCallback(center, &NxServerConfigMgr::onResult);
}

// `query` chooses between the centre's query and set calls; both take the same parameter record.
int NxServerConfigMgr::send(int code, const std::string &text, const std::string &text2, bool query)
{
    // A cache made before the centre existed takes it (and registers) on its first request.
    if (!center && NxViewCtrCenter::instance() && NxViewCtrCenter::instance()->manageCenter()) {
        center = NxViewCtrCenter::instance()->manageCenter();
        centerSetServerConfigCallback(center, &NxServerConfigMgr::onResult);
    }
    return NxRetry::untilNotBusy(RetryPauseMs, [&] {
        // Built anew for each attempt, so nothing a busy attempt wrote into it reaches the next
        // one.
        NxRequestParam param;
        param.code = code;
        param.text = text;
        param.text2 = text2;
        return query ? centerQueryServerConfig(center, &param) : centerSetServerConfig(center, &param);
    });
}

int NxServerConfigMgr::requestSystemParameter()
{
    return send(NxServerConfigCode::GetParameters, "System_Parameter", std::string(), true);
}

// The result of send() is dropped: after a failed request the caller gets the host and port of the
// last stored answer.
int NxServerConfigMgr::requestLogServer(std::string &host)
{
    send(NxServerConfigCode::GetLogServer, "Log_Server", std::string(), true);
    // Locked only after send() has returned. Holding the mutex during the request would block
    // onLogServer() on the receive thread, which needs it to store the answer.
    QMutexLocker lock(&mutex);
    host = logServerHost;
    return logServerPort;
}

int NxServerConfigMgr::sendSetRequest(const std::string &text, int code)
{
    return send(code, text, std::string(), false);
}

void NxServerConfigMgr::setParameter(const std::string &text, int code)
{
    sendSetRequest(text, code);
}

int NxServerConfigMgr::setVadPttTimeOut(const std::string &text)
{
    return sendSetRequest(text, NxServerConfigCode::SetVadPttTimeOut);
}

int NxServerConfigMgr::sendRecoveryRequest(const std::string &fileName, const std::string &md5, int code)
{
    return send(code, fileName, md5, false);
}

// `data` is cast by `code` alone, so the sender must pass the matching type: a vector of
// NxServerParam for the parameter list and log server, one NxServerParam for a backup, an
// NxChangeAnswer for a change.
int NxServerConfigMgr::onResult(unsigned int code, void *data)
{
    NxServerConfigMgr *cache = instance();
    if (!data)
        return 0;
    switch (code) {
    case NxServerConfigCode::GetParameters: cache->onParameterList(data); break;
    case NxServerConfigCode::GetLogServer: cache->onLogServer(data); break;
    case NxServerConfigCode::Backup: cache->onBackupAnswer(data); break;
    case NxServerConfigCode::ChangeAnswer: {
        const auto *answer = static_cast<const NxChangeAnswer *>(data);
        // Takes no lock because no cached value is touched; the emitted code is that of the
        // answered change, not the callback's own `code`.
        emit cache->changeAnswered(answer->code, answer->result, answer->superseded);
        break;
    }
    default: break;
    }
    return 0;
}

void NxServerConfigMgr::onParameterList(const void *data)
{
    const auto *rows = static_cast<const std::vector<NxServerParam> *>(data);
    {
        // List and CSeq change under one lock so they belong to the same answer. The block ends
        // before the signal, so slots run without the mutex held.
        QMutexLocker lock(&mutex);
        parameterList.clear();
        for (const NxServerParam &p : *rows)
            parameterList.append(p);
        m_listCSeq = NxBaseMgr::answeredCSeq();
    }
    emit gotServerList();
}

// Only the first row counts. An empty answer keeps the earlier host and port, while a value
// without a port replaces the host and sets the port to 0.
void NxServerConfigMgr::onLogServer(const void *data)
{
    const auto *rows = static_cast<const std::vector<NxServerParam> *>(data);
    if (rows->empty())
        return;
    QMutexLocker lock(&mutex);
    splitLogServer(rows->front().value, logServerHost, logServerPort);
}

void NxServerConfigMgr::onBackupAnswer(const void *data)
{
    const auto *answer = static_cast<const NxServerParam *>(data);
    {
        QMutexLocker lock(&mutex);
        backupAnswer = *answer;
    }
    emit gotBackupMd5();
}

// "logs:9000" gives "logs" and 9000; "logs" and "logs:x1" both give port 0.
void NxServerConfigMgr::splitLogServer(const std::string &value, std::string &host, int &port)
{
    const std::size_t colon = value.find(':');
    // Without a colon, `colon` is npos and substr() takes the whole value as the host.
    host = value.substr(0, colon);
    port = 0;
    if (colon == std::string::npos)
        return;
    // The second part only: "a:1:2" reads port 1, as a split keeping empty parts would.
    const std::string rest = value.substr(colon + 1);
    const std::string second = rest.substr(0, rest.find(':'));
    // Starts false for an empty part, as in "logs:", because the loop would not run and std::stoi
    // throws on empty text.
    bool digits = !second.empty();
    for (char c : second)
        digits = digits && c >= '0' && c <= '9';
    // Nine digits reach at most 999999999, which fits a 32-bit int, so std::stoi cannot throw;
    // longer text gives 0.
    port = digits && second.size() <= 9 ? std::stoi(second) : 0;
}

QList<NxServerParam> NxServerConfigMgr::parameterListCopy() const
{
    QMutexLocker lock(&mutex);
    return parameterList;
}

NxServerParam NxServerConfigMgr::backupAnswerCopy() const
{
    QMutexLocker lock(&mutex);
    return backupAnswer;
}

int NxServerConfigMgr::parameterListCSeq() const
{
    QMutexLocker lock(&mutex);
    return m_listCSeq;
}
