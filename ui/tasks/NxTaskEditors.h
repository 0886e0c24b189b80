#pragma once

#include <functional>

class NxSsTask;
class QWidget;

// The one place where the task pages open their editors. Each function runs the editor modally on
// `task` and returns true when the operator accepted it (the record then holds the edited fields),
// false on cancel. The sound-source page edits through editSoundSourceTask; the manual,
// outside-started and timer-task pages through editTimerTask.
//
// With a commit step the page saves from inside the editor: the step runs once every check has
// passed; when it returns false (it has shown the page's error) the editor stays open with what
// was typed, so a refused add or edit loses nothing. True then means accepted and saved.
//
// A hook, when set, answers instead of any editor: the page tests give it the record an editor
// would return. The commit step then runs once on an accepted answer.
namespace NxTaskEditors {

// The editor's merge of the operator's record over the server's: `base` is what the operator's
// changes are measured from, `mine` what was typed, `current` the server's record now, which
// takes the result. False when the operator cancelled a field both changed: nothing is sent.
using Merge = std::function<bool(const NxSsTask& base, const NxSsTask& mine, NxSsTask& current)>;
// The commit step, with the editor's merge (empty from the hook: the typed record is taken whole).
using Commit = std::function<bool(NxSsTask& task, const Merge& merge)>;

bool editSoundSourceTask(NxSsTask& task, QWidget* parent, const Commit& commit = Commit());
bool editTimerTask(NxSsTask& task, QWidget* parent, const Commit& commit = Commit());

enum class Editor { SoundSource, Timer };
using Hook = std::function<bool(Editor editor, NxSsTask& task)>;
// GUI thread only; an empty function removes the hook.
void setHook(Hook hook);

} // namespace NxTaskEditors
