/*
 * Builds the list and rename requests of the text-to-speech units and offers them as centre calls.
 * Each call hands nxCenterRequest a lambda that builds the text once the CSeq is known. Answers
 * return through onResponse, where only the list answer has its body read.
 */
#include "model/devices/NxTtsManage.h"

#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxJsonRows.h"

NxTtsManage::NxTtsManage()
    : NxKindManage<NxTts>({&parseTtsList, TtsListCode, TtsDeletedCode, "Tts", "SqlConfig_tts71"})
{
    setChangeCodes({NxCode::TtsMod});
}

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
    // Any other code returns its distance from TtsListCode and reports nothing: with a list code
    // of 254, code 257 gives 3.
    if (code != TtsPlayCode)
        return code - TtsListCode;
    bool flag = false;
    // The flag is a local, so the callback has to read it during the call.
    m_callback.report(TtsPlayCode, &flag);
    return 0;
}

void NxTtsManage::onResponse(int code, const std::string &body)
{
    reportChangeAnswer(code, true);
    if (code == NxCode::TtsList)
        onTtsList(body);
}

int centerGetTtsList(NxManageCenter* centre)
{
    return nxCenterRequest<NxTtsManage>(centre, NxCode::TtsList, [](NxTtsManage& m, int cseq) {
        return m.buildTtsListRequest(cseq);
    });
}

int centerModTts(NxManageCenter* centre, const NxTts* tts, int* sentCSeq)
{
    // Checked here because the lambda dereferences tts; a null ends with -1 before any request is
    // built.
    if (!tts)
        return -1;
    return nxCenterRequest<NxTtsManage>(
        centre, NxCode::TtsMod, [tts](NxTtsManage& m, int cseq) { return m.buildTtsNameCommit(*tts, cseq); }, sentCSeq);
}

int centerSetTtsCallback(NxManageCenter* centre, const NxResultCallback& callback)
{
    return nxCenterSetCallback<NxTtsManage>(centre, [&](NxTtsManage& m) { m.setResultCallback(callback); });
}
