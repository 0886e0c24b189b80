#include "model/devices/NxTtsManage.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxJsonRows.h"

NxTtsManage::NxTtsManage() = default;

std::string NxTtsManage::buildTtsListRequest(int cseq)
{
    return buildSqlConfigRequest("TtsList", "select * from tts71", cseq);
}

std::string NxTtsManage::buildTtsNameCommit(const NxTts& tts, int cseq)
{
    Json::Value body(Json::objectValue);
    body["Id"] = intToString(tts.terminalId);
    body["Name"] = tts.name;
    return buildPostRequest("TTs71Name", NxJson::write(body), cseq);
}

int NxTtsManage::reportPlayTaskCommit(int code)
{
    if (code != TtsPlayCode)
        return code - TtsListCode;
    bool flag = false;
    report(TtsPlayCode, &flag);
    return 0;
}

void NxTtsManage::onResponse(int code, std::string body)
{
    if (code == NxCode::TtsList)
        onTtsList(body);
}

bool NxTtsManage::onPush(std::string key, std::string body)
{
    if (key != "SqlConfig_tts71")
        return false;
    onTtsPush(body);
    return true;
}

bool NxTtsManage::onXmlPush(std::string)
{
    return false;
}

void NxTtsManage::onDelete(std::string typeName, int id)
{
    if (typeName == "Tts")
        report(TtsDeletedCode, &id);
}

void NxTtsManage::onRemoved(int) {}

void NxTtsManage::setResultCallback(const NxResultCallback& callback)
{
    if (callback)
        m_resultCallback = callback;
}

void NxTtsManage::report(unsigned code, void* record)
{
    if (m_resultCallback)
        m_resultCallback(code, record);
}

int NxTtsManage::onTtsList(const std::string& body)
{
    NxTtsList list;
    // An empty answer, or one that is not JSON, leaves the cache as it was.
    if (!parseTtsList(body, list) || list.empty())
        return -1;
    report(TtsListCode, &list);
    return 0;
}

int NxTtsManage::onTtsPush(const std::string& body)
{
    NxTtsList list;
    if (!parseTtsList(body, list) || list.empty())
        return -1;
    for (NxTts tts : list)
        report(TtsNameCode, &tts);
    return 0;
}

int centerGetTtsList(NxManageCenter* centre)
{
    return nxCenterRequest<NxTtsManage>(centre, NxCode::TtsList, [](NxTtsManage& m, int cseq) {
        return m.buildTtsListRequest(cseq);
    });
}

int centerModTts(NxManageCenter* centre, const NxTts* tts)
{
    if (!tts)
        return -1;
    return nxCenterRequest<NxTtsManage>(centre, NxCode::TtsMod, [tts](NxTtsManage& m, int cseq) {
        return m.buildTtsNameCommit(*tts, cseq);
    });
}

int centerSetTtsCallback(NxManageCenter* centre, const NxResultCallback& callback)
{
    return nxCenterSetCallback<NxTtsManage>(centre, [&](NxTtsManage& m) { m.setResultCallback(callback); });
}
