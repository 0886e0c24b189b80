#include "ui/tasks/NxPlanDataMgr.h"

#include "model/services/NxPlayTask.h"

namespace {

// The capture value of the shared broadcast types (1 file, 2 capture, 3 text-to-speech).
constexpr int captureSource = 2;

} // namespace

QString NxPlanDataMgr::sourceKindText(const OVPTask& task)
{
    if (!task.ttsText.empty())
        return tr("Tts");
    if (task.sourceType == captureSource)
        return tr("Captrue");
    return tr("Media File");
}
