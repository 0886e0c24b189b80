#pragma once

#include <functional>

class NxSsTask;
class QWidget;

// The one place where the task pages open their editors. Each function runs the editor modally on
// `task` and returns true when the operator accepted it (the record then holds the edited fields),
// false on cancel. The sound-source page edits through editSoundSourceTask; the manual,
// outside-started and timer-task pages through editTimerTask.
//
// A hook, when set, answers instead of any editor: the page tests give it the record an editor
// would return. Without a hook the functions run the editor dialogs; those are not built yet, so
// until they land (in NxTaskEditors.cpp, through NxModal::exec) they act as a cancelled editor.
namespace NxTaskEditors {

bool editSoundSourceTask(NxSsTask& task, QWidget* parent);
bool editTimerTask(NxSsTask& task, QWidget* parent);

enum class Editor { SoundSource, Timer };
using Hook = std::function<bool(Editor editor, NxSsTask& task)>;
// GUI thread only; an empty function removes the hook.
void setHook(Hook hook);

} // namespace NxTaskEditors
