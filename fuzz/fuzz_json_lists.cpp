// Feeds one body to the JSON list readers of every kind, the way the centre dispatches it: as the
// answer to one request code (offered to every manager) and as one push key. The play-terminal
// manager reports into the real play-terminal cache, so lists and pushes are also merged. The
// first byte chooses the code and the key.
#include "NxFuzzCentre.h"

#include "core/NxRequestCodes.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxTerminalManage.h"

#include <vector>

namespace {

const int kCodes[] = {
    NxCode::PlayTermList, NxCode::CapList, NxCode::RegionList, NxCode::MicGroupList,
    NxCode::D52List, NxCode::D52BtnCallList, NxCode::D54List, NxCode::D54BtnCallList,
    NxCode::SsTaskList, NxCode::TtsList, NxCode::MicList, NxCode::MicOne, NxCode::MicCallBook,
    NxCode::MicAllCallable, NxCode::MicAllPlayTerms, NxCode::MicTransferBook, NxCode::MicMonitorBook,
    NxCode::MicSoundSourceBook, NxCode::MicRegionBook, NxCode::D62List, NxCode::D62One,
    NxCode::D62CallBook, NxCode::D62SubList283, NxCode::D62SoundSourceBook, NxCode::D62RegionBook,
    NxCode::FAlarmList, NxCode::FAlarmList + 1, NxCode::ServerConfigList, NxCode::ServerConfigBackup,
    NxCode::ServiceLog, NxCode::ServiceLog + 5, NxCode::SchemeList, NxCode::SchemeList + 4,
    NxCode::SchemeList + 8, NxCode::SchemeList + 12};
const char *const kKeys[] = {
    "SqlConfig_ipamp", "SqlConfig_capd53", "SqlConfig_firealarm", "SqlConfig_tts71",
    "SqlConfig_dsk52", "SqlConfig_dsk54", "SqlConfig_d62", "SqlConfig_dsk61",
    "SqlConfig_timerplan", "SqlConfig_soundsource"};

void useTheRealCache(NxManageCenter *c)
{
    if (NxTerminalManage *t = c->findManager<NxTerminalManage>())
        t->setCallback(&NxPlayTermListMgr::onPlayTermResult);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    NxManageCenter *c = nxFuzzCentre(&useTheRealCache);
    const std::string body = nxFuzzBody(data, size);
    const int code = nxFuzzPick(kCodes, data);
    for (NxBaseMgr *m : c->managers())
        m->onResponse(code, body);
    c->dispatchPush(nxFuzzPick(kKeys, data), body);

    // Pushes of new ids append; keep the process-wide cache from growing without end.
    NxPlayTermListMgr *cache = NxPlayTermListMgr::instance();
    if (cache->count() > 1000)
        cache->storeList(std::vector<NxTerminal>());
    return 0;
}
