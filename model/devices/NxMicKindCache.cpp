#include "model/devices/NxMicKindCache.h"


#include "core/NxRequestCodes.h"
#include "model/devices/NxCenterCalls.h"

namespace {
NxListRules micKindRules()
{
    NxListRules rules;
    rules.listSort = NxListSort::None;
    rules.changePlace = NxChangePlace::InPlace;
    // Pushes add terminals even before the first list answer.
    rules.listAtStart = true;
    rules.pushNoticesTogether = true; // its page takes a push as one burst
    return rules;
}
} // namespace

NxMicKindCache::NxMicKindCache(NxManageCenter *centre) : NxListCache<NxMic>(micKindRules()), center(centre) {}

void NxMicKindCache::takeResult(const Codes &codes, unsigned int code, void *record)
{
    if (!record)
        return;
    const int c = static_cast<int>(code);
    if (c == codes.list)
        setMicList(static_cast<const std::vector<NxMic> *>(record));
    else if (c == codes.set)
        updateMic(*static_cast<const NxMic *>(record));
    else if (c == NxCode::PushedRows)
        receivePushes(*static_cast<std::vector<NxMic> *>(record));
    else if (c == codes.deleted)
        removeMic(*static_cast<const int *>(record));
    else if (c == codes.btnCallList)
        setBtnCalls(static_cast<const std::vector<NxMicBtnCall> *>(record));
}

int NxMicKindCache::setMicList(const std::vector<NxMic> *list)
{
    if (!list)
        return -1;
    receiveList(*list);
    return 0;
}

int NxMicKindCache::updateMic(const NxMic &mic)
{
    receivePush(mic);
    return 0;
}

int NxMicKindCache::removeMic(int id)
{
    if (removeRecord(id) != 0)
        return -1;
    notifyDeleted(id);
    return 0;
}

int NxMicKindCache::setBtnCalls(const std::vector<NxMicBtnCall> *rows)
{
    if (!rows)
        return -1;
    btnCallList.store(*rows);
    return 0;
}

int NxMicKindCache::takeIfDone(int result, const NxMic &mic)
{
    // No answer in time is told apart: the server may have made the change.
    if (result == NxResult::NoAnswer)
        return result;
    if (result != NxResult::Done)
        return -1;
    updateMic(mic);
    return 0;
}

int NxMicKindCache::removeOnServer(const NxMic &mic)
{
    const int result = centerRemoveDevice(center, mic.terminalId, mic.type);
    // No answer in time is told apart: the server may have removed it.
    if (result == NxResult::NoAnswer)
        return result;
    if (result != NxResult::Done)
        return -1;
    removeMic(mic.terminalId);
    return 0;
}
