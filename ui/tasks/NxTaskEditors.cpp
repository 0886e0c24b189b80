#include "ui/tasks/NxTaskEditors.h"

#include "model/services/NxSsTask.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxUnanswered.h"
#include "ui/tasks/NxPlanTaskEditDialog.h"
#include "ui/tasks/NxTimerTaskEditDialog.h"

namespace {

NxTaskEditors::Hook& hook()
{
    static NxTaskEditors::Hook theHook;
    return theHook;
}

// The hook's answer on a copy, so a cancelled answer leaves the page's record untouched.
bool runHook(NxTaskEditors::Editor editor, NxSsTask& task, const NxTaskEditors::Commit& commit)
{
    NxSsTask edited = task;
    if (!hook()(editor, edited))
        return false;
    task = edited;
    if (!commit)
        return true;
    int cseq = -1;
    const int result = commit.send(task, task.id == 0 ? NxSsTask::OpAdd : NxSsTask::OpMod, &cseq);
    if (commit.lastResult)
        *commit.lastResult = result;
    if (commit.refusedText.isEmpty())
        return true;
    NxUnanswered::tell(result, commit.refusedText, commit.reread);
    return result == 0;
}

// The editor works on a copy too: what a failed check already wrote into the record is dropped
// with a cancel, as the page's record is only replaced by an accepted editor.
template <class Dialog>
bool runEditor(NxSsTask& task, const NxTaskEditors::Commit& commit)
{
    NxSsTask edited = task;
    Dialog dialog(&edited);
    if (commit)
        dialog.setCommit(commit);
    if (NxModal::exec(dialog) != QDialog::Accepted)
        return false;
    task = edited;
    return true;
}

} // namespace

namespace NxTaskEditors {

bool editSoundSourceTask(NxSsTask& task, QWidget*, const Commit& commit)
{
    if (hook())
        return runHook(Editor::SoundSource, task, commit);
    return runEditor<NxPlanTaskEditDialog>(task, commit);
}

bool editTimerTask(NxSsTask& task, QWidget*, const Commit& commit)
{
    if (hook())
        return runHook(Editor::Timer, task, commit);
    return runEditor<NxTimerTaskEditDialog>(task, commit);
}

void setHook(Hook h)
{
    hook() = std::move(h);
}

} // namespace NxTaskEditors
