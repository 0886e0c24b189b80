#pragma once

#include "ui/tasks/NxTaskEditors.h"

#include <QString>

#include <functional>

// The editor's commit step of one task add or change (`op`): sends it, and with an error text a
// refusal shows it and keeps the editor open with what was typed (without one the editor closes
// on any answer). A send whose answer did not come is told as such and `reread` asks for the
// list again. The late answer, when it comes, decides: a refusal is told by the task's name and
// the next OK sends again. Until then, the next OK looks whether the change now stands: the
// changed task holding what was sent, or for an add the task it made, the one that appeared
// after the first send holding what that add sent. A late success of an add says that it was
// made. The task an add made is the operator's record from then on: further OKs send what the
// operator typed since as its change, merged with the editor's merge over what the server
// holds, and nothing when nothing further was typed. `lastResult`, when given, takes each
// send's result.
NxTaskEditors::Commit nxTaskCommitStep(int op, const QString& errorText, int* lastResult,
                                       const std::function<void()>& reread);

// Whether two tasks hold the same fields, ids aside: an added task is the typed one only then.
bool nxSameTaskFields(const NxSsTask& a, const NxSsTask& b);
