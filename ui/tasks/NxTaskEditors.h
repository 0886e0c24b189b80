#pragma once

#include <functional>

class NxSsTask;
class QWidget;

// The one place where the task pages open their editors. Each function runs the editor modally on
// `task` and returns true when the operator accepted it (the record then holds the edited fields),
// false on cancel. The sound-source page edits through editSoundSourceTask; the manual,
// outside-started and timer-task pages through editTimerTask.
//
// The editor dialogs are not built yet: until they are, both functions hand the record to the
// hook below (tests answer with the record an editor would return) and, without a hook, act as a
// cancelled editor. When the dialogs land, these two bodies run them through NxModal::exec.
namespace NxTaskEditors {

bool editSoundSourceTask(NxSsTask& task, QWidget* parent);
bool editTimerTask(NxSsTask& task, QWidget* parent);

enum class Editor { SoundSource, Timer };
using Hook = std::function<bool(Editor editor, NxSsTask& task)>;
// GUI thread only; an empty function removes the hook.
void setHook(Hook hook);

} // namespace NxTaskEditors
