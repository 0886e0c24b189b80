#pragma once

#include <functional>

// New region and call-group ids: the largest cached id plus randomStep(), a step of 0 counting
// as 1, so a new id lies 1 to 10 above the largest one and never repeats a held id.
namespace NxNewIdStep {

int newId(int maxId);

// Replaces randomStep() as the step source (an empty function restores it); tests fix the
// step with it. GUI thread only.
void setStepSource(std::function<int()> source);

} // namespace NxNewIdStep
