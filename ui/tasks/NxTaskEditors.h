#pragma once

#include <QString>

#include <functional>

class NxSsTask;
class QWidget;

// The one place where the task pages open their editors. Each function runs the editor modally on
// `task` and returns true when the operator accepted it (the record then holds the edited fields),
// false on cancel. The sound-source page edits through editSoundSourceTask; the manual,
// outside-started and timer-task pages through editTimerTask.
//
// With a commit the page saves from inside the editor: once every check has passed the editor
// sends through its edit (ui/base/NxRecordEdit), the operator's changes over the server's
// record; a refusal, an unanswered send or a cancelled question keeps the editor open with what
// was typed, so a refused add or edit loses nothing. True then means accepted and saved.
//
// A hook, when set, answers instead of any editor: the page tests give it the record an editor
// would return. The commit then sends it once, whole, on an accepted answer.
namespace NxTaskEditors {

// How an editor sends what its OK made of the record (ui/base/NxRecordEdit holds the rules):
// `send` the request of `op` (NxSsTask::OpAdd or OpMod), the request's result and, where known,
// its CSeq; `refusedText` the page's error of a prompt refusal, which keeps the editor open;
// `reread` asks for the list again after a send whose answer did not come; `lastResult`, when
// given, takes each send's result.
struct Commit
{
    std::function<int(NxSsTask& task, int op, int* cseq)> send;
    QString refusedText;
    std::function<void()> reread;
    int* lastResult = nullptr;

    explicit operator bool() const { return static_cast<bool>(send); }
};

bool editSoundSourceTask(NxSsTask& task, QWidget* parent, const Commit& commit = Commit());
bool editTimerTask(NxSsTask& task, QWidget* parent, const Commit& commit = Commit());

enum class Editor { SoundSource, Timer };
using Hook = std::function<bool(Editor editor, NxSsTask& task)>;
// GUI thread only; an empty function removes the hook.
void setHook(Hook hook);

} // namespace NxTaskEditors
