#include "ui/tasks/NxTaskEditors.h"

#include "model/services/NxSsTask.h"

namespace {

NxTaskEditors::Hook& hook()
{
    static NxTaskEditors::Hook theHook;
    return theHook;
}

bool runEditor(NxTaskEditors::Editor editor, NxSsTask& task)
{
    // Works on a copy, so a cancelled editor leaves the page's record untouched.
    NxSsTask edited = task;
    if (!hook() || !hook()(editor, edited))
        return false;
    task = edited;
    return true;
}

} // namespace

namespace NxTaskEditors {

bool editSoundSourceTask(NxSsTask& task, QWidget*)
{
    return runEditor(Editor::SoundSource, task);
}

bool editTimerTask(NxSsTask& task, QWidget*)
{
    return runEditor(Editor::Timer, task);
}

void setHook(Hook h)
{
    hook() = std::move(h);
}

} // namespace NxTaskEditors
