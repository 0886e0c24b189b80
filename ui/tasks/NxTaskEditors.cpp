#include "ui/tasks/NxTaskEditors.h"

#include "model/services/NxSsTask.h"

namespace {

NxTaskEditors::Hook& hook()
{
    static NxTaskEditors::Hook theHook;
    return theHook;
}

// The hook's answer on a copy, so a cancelled answer leaves the page's record untouched.
bool runHook(NxTaskEditors::Editor editor, NxSsTask& task)
{
    NxSsTask edited = task;
    if (!hook()(editor, edited))
        return false;
    task = edited;
    return true;
}

} // namespace

namespace NxTaskEditors {

bool editSoundSourceTask(NxSsTask& task, QWidget*)
{
    if (hook())
        return runHook(Editor::SoundSource, task);
    // The sound-source task editor dialog runs here once it exists.
    return false;
}

bool editTimerTask(NxSsTask& task, QWidget*)
{
    if (hook())
        return runHook(Editor::Timer, task);
    // The timer-task editor dialog (manual, outside-started and timer tasks) runs here once it exists.
    return false;
}

void setHook(Hook h)
{
    hook() = std::move(h);
}

} // namespace NxTaskEditors
