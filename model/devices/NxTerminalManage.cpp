/*
 * Builds the requests of the play terminals and turns answers, pushes and refusals into records
 * for the callback. The power, volume and name changes and the removals store the terminal id
 * under their CSeq while the text is built. When such a request is refused, onFailure takes the id
 * back by the CSeq being answered, so the two sides must use the same number. Every record handed
 * to the callback is a local of the reporting method and ends with it.
 */
#include "model/devices/NxTerminalManage.h"

#include "core/NxRequestCodes.h"
#include "core/NxRequestParam.h"
#include "core/NxStringUtil.h"
#include "model/devices/NxJsonRows.h"
#include "model/devices/NxListCache.h"

NxTerminalManage::NxTerminalManage()
{
    setHandledCodes({3, 4, 5, 6, 7, 8, 9});
    setTypeName("01");
    // Power requests are not listed, so their answers do not reach NxChangeAnswers; a refused one
    // is still reported through the callback by onFailure.
    setChangeCodes({NxCode::PlayTermMod});
}

std::string NxTerminalManage::buildListRequest(int cseq)
{
    return buildSqlConfigRequest("TerminalList", "select * from ipamp", cseq);
}

std::string NxTerminalManage::buildPowerRequest(int cseq, int id, bool on)
{
    // Stored before the text is handed out, so the id is in place before the caller can send the
    // request.
    m_changes.put(cseq, id);
    return buildIdValueRequest(id, "IpAmpPower", "Power", on ? 1 : 0, cseq);
}

std::string NxTerminalManage::buildModRequest(int cseq, const NxTerminal &terminal)
{
    Json::Value body(Json::objectValue);
    // The server's own text where it reads as the volume sent: a volume the console could not
    // read (an empty one too) goes back as it came, not as the 0 it was read as.
    const bool ownText = readBounded(terminal.broVolText, 0, 100) == terminal.broVol;
    // With broVol 55 and a stale text of "40" the two differ and "55" is sent; with broVol 40 the
    // text "40" goes back as received.
    body["BroVol"] = ownText ? terminal.broVolText : intToString(terminal.broVol);
    body["Id"] = intToString(terminal.terminalId);
    body["Name"] = terminal.name;
    m_changes.put(cseq, terminal.terminalId);
    return m_request.buildPost(cseq, "IpAmpSet", NxJson::write(body));
}

std::string NxTerminalManage::buildPostTerminal(int cseq, const NxTerminal &terminal)
{
    // The fields the default-setting and transport-mode dialogs edit.
    Json::Value body(Json::objectValue);
    body["DefaultFlag"] = intToString(terminal.defaultFlag ? 1 : 0);
    body["DefaultPower"] = intToString(terminal.defaultPower ? 1 : 0);
    body["DefaultVol"] = intToString(terminal.defaultVolume);
    body["Id"] = intToString(terminal.terminalId);
    body["TcpMode"] = intToString(terminal.tcpTransport);
    return buildPostRequest("Terminal", NxJson::write(body), cseq);
}

std::string NxTerminalManage::buildSpeakerCheck(int cseq, int id)
{
    return buildIdValueRequest(id, "IpAmpSpkCheck", "SpkCheck", 1, cseq);
}

std::string NxTerminalManage::buildConfigRequest(int cseq, const NxTerminal &terminal)
{
    return m_request.buildPlayTermConfig(cseq, terminal.terminalId, terminal.warnTempThreshold,
                                         terminal.fanTempThreshold, terminal.maxVolume);
}

void NxTerminalManage::onResponse(int code, const std::string &body)
{
    reportChangeAnswer(code, true);
    // A successful change ends here; only the list answer carries rows for the callback.
    if (code != NxCode::PlayTermList)
        return;
    std::vector<NxTerminal> list;
    // An unreadable body makes no call at all, whereas an empty array is reported as an empty
    // list.
    if (parseTerminalList(body, list))
        report(NxCode::PlayTermList, &list);
}

bool NxTerminalManage::onPush(const std::string &key, const std::string &body)
{
    if (key != "SqlConfig_ipamp")
        return false;
    std::vector<NxTerminal> list;
    // The result is not needed: a body that is no array leaves the list empty, nothing is
    // reported, and the push still counts as handled.
    parseTerminalList(body, list);
    // The cache keeps its list in id order, where a record of any place lands.
    nxLastRowOfEachId(list, [](const NxTerminal &t) { return t.terminalId; }, NxChangePlace::InPlace, key);
    // All rows at once: the cache merges them in one pass, whatever the order of their ids.
    if (!list.empty())
        report(NxCode::PushedRows, &list);
    return true;
}

bool NxTerminalManage::onXmlPush(const std::string &)
{
    return false;
}

std::string NxTerminalManage::buildRemoval(int cseq, int id, const std::string &type)
{
    m_removals.put(cseq, id);
    return buildRemoveDevice(id, type, cseq);
}

int NxTerminalManage::onFailure(int code, const std::string &body)
{
    // Comes before the lookups below, so the refusal is reported even when no terminal id is
    // stored for it.
    reportChangeAnswer(code, false);
    if (code == NxCode::PlayTermMod || code == NxCode::PlayTermPower) {
        int id = 0;
        // Without a stored id the record could not name its terminal, so the callback is not
        // called.
        if (!m_changes.take(answeredCSeq(), id))
            return 0;
        NxRequestParam param;
        param.code = code;
        param.id = 1;
        param.text = body;
        param.text2 = std::to_string(id);
        // A refused power change is reported under PlayTermMod too; param.code tells the two
        // apart.
        report(NxCode::PlayTermMod, &param);
        return 0;
    }
    if (code == NxCode::RemoveDevice) {
        NxRequestParam param;
        param.code = code;
        param.id = 1;
        param.text = body;
        int id = 0;
        // Unlike a change, a refused removal is reported even when its id is not known; text2 then
        // stays unset.
        if (m_removals.take(answeredCSeq(), id))
            param.text2 = std::to_string(id);
        report(NxCode::RemoveDevice, &param);
    }
    return 0;
}

void NxTerminalManage::onRemoved(int)
{
}
