#pragma once

#include "ui/tasks/NxTaskEditors.h"

#include <QString>

#include <functional>

// The editor's commit step of one task add or change (`op`): sends it, and with an error text a
// refusal shows it and keeps the editor open with what was typed (without one the editor closes
// on any answer). A send whose answer did not come is told as such and `reread` asks for the
// list again. The late answer, when it comes, decides: a refusal is told by the task's name and
// the next OK sends again; until it comes, the next OK looks whether the change now stands (an
// added task holding every field that was typed and not held before, or the changed task holding
// them) and then takes it as done without a second send. `lastResult`, when given, takes each
// send's result.
NxTaskEditors::Commit nxTaskCommitStep(int op, const QString& errorText, int* lastResult,
                                       const std::function<void()>& reread);

// Whether two tasks hold the same fields, ids aside: an added task is the typed one only then.
bool nxSameTaskFields(const NxSsTask& a, const NxSsTask& b);
