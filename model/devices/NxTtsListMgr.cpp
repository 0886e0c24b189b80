#include "model/devices/NxTtsListMgr.h"


#include "core/NxRequestCodes.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxViewCtrCenter.h"

#include <atomic>

namespace {
NxListRules ttsRules()
{
    NxListRules rules;
    rules.listAtStart = true;
    rules.pushNoticesTogether = true; // its page takes a push as one burst
    return rules;
}
} // namespace

NxTtsListMgr::NxTtsListMgr() : NxListCache(ttsRules()) {}

namespace {
// Set once by the first instance() call, before the result callback is registered; the
// callback reads it on the receive thread and never creates the cache (which would send a
// request from that thread).
std::atomic<NxTtsListMgr*> theCache{nullptr};
} // namespace

NxTtsListMgr* NxTtsListMgr::instance()
{
    NxTtsListMgr* cache = theCache.load();
    if (!cache) {
        cache = new NxTtsListMgr; // lives to the end of the process
        theCache.store(cache);
        NxViewCtrCenter* view = NxViewCtrCenter::instance();
        cache->m_centre = view ? view->manageCenter() : nullptr;
        centerSetTtsCallback(cache->m_centre, &NxTtsListMgr::onTtsResult);
        cache->requestTtsList();
    }
    return cache;
}

int NxTtsListMgr::requestTtsList()
{
    NxManageCenter* centre = m_centre;
    return askList([centre] { return NxRetry::whileBusy(0, [centre] { return centerGetTtsList(centre); }); });
}

QList<NxTts>& NxTtsListMgr::getTtsList(QList<NxTts>& out) const
{
    out = listCopy();
    return out;
}

int NxTtsListMgr::commitTts(const NxTts& tts, int* cseq)
{
    if (!m_centre)
        return NxResult::NoCentre;
    const int result = centerModTts(m_centre, &tts, cseq);
    if (result == NxResult::Done)
        receivePush(tts);
    return result;
}

int NxTtsListMgr::delTts(const NxTts& tts)
{
    if (!m_centre)
        return NxResult::NoCentre;
    const int result = centerRemoveDevice(m_centre, tts.terminalId, tts.type);
    if (result == NxResult::Done)
        receiveDelete(tts.terminalId);
    return result;
}

int NxTtsListMgr::onTtsResult(unsigned code, void* record)
{
    NxTtsListMgr* cache = theCache.load();
    if (!record || !cache)
        return 0;
    switch (code) {
    case NxTtsManage::TtsListCode:
        cache->receiveList(*static_cast<const NxTtsList*>(record));
        break;
    case NxTtsManage::TtsNameCode:
        cache->receivePush(*static_cast<const NxTts*>(record));
        break;
    case NxCode::PushedRows:
        cache->receivePushes(*static_cast<std::vector<NxTts>*>(record));
        break;
    case NxTtsManage::TtsDeletedCode:
        cache->receiveDelete(*static_cast<const int*>(record));
        break;
    case 259:
    case 260:
        emit cache->buildTTsPlayTaskCommit(*static_cast<const char*>(record) != 0);
        break;
    default:
        break;
    }
    return 0;
}
