/*
 * Builds the requests for capture units and turns the server's answers and pushes into records for
 * the registered callbacks. List answers go to the list callback, while push rows are first
 * reduced to one per id and then delivered together or one by one. Answers to change requests are
 * also reported as accepted or failed. The free functions at the end find this manager in the
 * centre and send through it or set its callbacks.
 */
#include "model/devices/NxCapManage.h"

#include "core/NxMsgCheck.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxJsonRows.h"
#include "model/devices/NxListCache.h"

NxCapManage::NxCapManage()
{
    setHandledCodes({75, 76, 77});
    setTypeName("CAP");
    setChangeCodes({NxCode::CapMod});
}

std::string NxCapManage::buildCapListRequest(int cseq)
{
    return buildSqlConfigRequest("CapList", "select * from capd53", cseq);
}

std::string NxCapManage::buildCapSetCommit(const NxCap& cap, int cseq)
{
    return buildPostRequest("CapD53Set", buildCapSetJson(cap), cseq);
}

// Only these four fields travel; type, exten, ver, ip and status of the record are not sent. A
// volume of 56 is written as the text "56", not as a JSON number.
std::string NxCapManage::buildCapSetJson(const NxCap& cap)
{
    Json::Value body(Json::objectValue);
    body["CapSamplerate"] = intToString(cap.capSamplerate);
    body["CapVol"] = intToString(cap.capVol);
    body["Id"] = intToString(cap.terminalId);
    body["Name"] = cap.name;
    return NxJson::write(body);
}

void NxCapManage::onResponse(int code, const std::string &body)
{
    // Runs for each code, before the list check, so the answer to a CapMod request is reported
    // although no branch below handles it. onFailure reports the same codes with false.
    reportChangeAnswer(code, true);
    if (code == NxCode::CapList)
        onCapList(body);
}

int NxCapManage::onFailure(int code, const std::string &)
{
    reportChangeAnswer(code, false);
    return 0;
}

bool NxCapManage::onPush(const std::string &key, const std::string &body)
{
    // Returning false for a foreign key leaves the push unhandled here. For the matching key the
    // result is true even when the body yields no records.
    if (key != "SqlConfig_capd53")
        return false;
    onCapPush(body);
    return true;
}

bool NxCapManage::onXmlPush(const std::string &body)
{
    if (NxMsgCheck::elementIndex(body) != CapListIndex)
        return false;
    // The rows are read as JSON, so an XML body yields no records.
    onCapPush(body);
    return true;
}

void NxCapManage::onRemoved(int) {}

void NxCapManage::setCallbacks(const NxCapListCallback& onList, const NxDeleteCallback& onDeleted,
                               const NxCapChangedCallback& onChanged)
{
    // The null checks let a caller replace one callback without losing the others.
    if (onList)
        m_listCallback = onList;
    setDeleteCallback(onDeleted);
    if (onChanged)
        m_changedCallback = onChanged;
}

int NxCapManage::onCapList(const std::string& body)
{
    NxCapList list;
    if (!parseCapList(body, list))
        return -1;
    // The list is a local of this method, so the callback must copy or move out what it wants to
    // keep before it returns. An empty array still reaches the callback, which is how a list with
    // no units is reported; the callback's own result is ignored.
    if (m_listCallback)
        m_listCallback(&list);
    return 0;
}

void NxCapManage::onCapPush(const std::string& body)
{
    NxCapList list;
    // The parser's sort is stable, so rows with the same id stay in the order they arrived. The
    // reduction below relies on that: with two rows for id 9, the later one is kept.
    if (!parseCapList(body, list))
        return;
    // The cache moves a changed unit to the end.
    nxLastRowOfEachId(list, [](const NxCap& c) { return c.terminalId; }, NxChangePlace::MoveToEnd, "SqlConfig_capd53");
    // Once a pushed callback is set, the changed callback is not used for pushes, not even when
    // the list is empty and nothing is delivered.
    if (m_pushedCallback) {
        if (!list.empty())
            m_pushedCallback(list);
        return;
    }
    for (const NxCap& cap : list) {
        if (m_changedCallback)
            m_changedCallback(cap);
    }
}

int centerGetCapList(NxManageCenter* centre)
{
    return nxCenterRequest<NxCapManage>(centre, NxCode::CapList, [](NxCapManage& m, int cseq) {
        return m.buildCapListRequest(cseq);
    });
}

int centerModCap(NxManageCenter* centre, const NxCap* cap, int* sentCSeq)
{
    // The builder dereferences the record, so a null one has to be turned away before the request
    // is set up.
    if (!cap)
        return -1;
    return nxCenterRequest<NxCapManage>(
        centre, NxCode::CapMod, [cap](NxCapManage& m, int cseq) { return m.buildCapSetCommit(*cap, cseq); }, sentCSeq);
}

void NxCapManage::setPushedCallback(const NxCapPushedCallback& onPushed)
{
    if (onPushed)
        m_pushedCallback = onPushed;
}

int centerSetCapPushedCallback(NxManageCenter* centre, const NxCapPushedCallback& onPushed)
{
    return nxCenterSetCallback<NxCapManage>(centre, [&](NxCapManage& m) { m.setPushedCallback(onPushed); });
}

int centerSetCapCallbacks(NxManageCenter* centre, const NxCapListCallback& onList,
                          const NxDeleteCallback& onDeleted, const NxCapChangedCallback& onChanged)
{
    return nxCenterSetCallback<NxCapManage>(
        centre, [&](NxCapManage& m) { m.setCallbacks(onList, onDeleted, onChanged); });
}
