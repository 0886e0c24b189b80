// Feeds one body to the XML readers: every manager's XML push entry point, the answers of the
// managers whose lists are XML (tasks, plans, broadcasts, levels, schemes), and the element
// classifier. The first byte chooses the answer code.
#include "NxFuzzCentre.h"

#include "core/NxMsgCheck.h"
#include "core/NxRequestCodes.h"

namespace {

const int kCodes[] = {
    NxCode::PlayTaskFirst, NxCode::PlayTaskFirst + 1, NxCode::PlayTaskFirst + 2, NxCode::PlayTaskFirst + 3,
    NxCode::PlayTaskLast, NxCode::PlanTaskFirst, NxCode::PlanTaskFirst + 1, NxCode::PlanTaskFirst + 2,
    NxCode::PlanTaskLast, NxCode::BroadcastFirst, NxCode::BroadcastFirst + 1, NxCode::BroadcastFirst + 2,
    NxCode::BroadcastLast, NxCode::LevelFirst, NxCode::LevelFirst + 1, NxCode::LevelLast,
    NxCode::SchemeList, NxCode::SchemeAdd, NxCode::SchemeMod, NxCode::SchemeDel};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    NxManageCenter *c = nxFuzzCentre();
    const std::string body = nxFuzzBody(data, size);
    const int code = nxFuzzPick(kCodes, data);
    for (NxBaseMgr *m : c->managers()) {
        m->onResponse(code, body);
        m->onXmlPush(body);
    }
    c->dispatchSet(body);
    const int index = NxMsgCheck::elementIndex(body);
    if (index < 0 || index > NxMsgCheck::ElementCount)
        __builtin_trap();
    return 0;
}
