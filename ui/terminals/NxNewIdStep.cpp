/*
 * Computes a new id from the largest one and a step, taken from a replaceable source when one is
 * set.
 */
#include "ui/terminals/NxNewIdStep.h"

#include "core/NxStringUtil.h"

namespace {

std::function<int()>& stepSource()
{
    static std::function<int()> source;
    return source;
}

} // namespace

int NxNewIdStep::newId(int maxId)
{
    const int step = stepSource() ? stepSource()() : randomStep();
    // With 12 as the largest id, step 0 gives 13 and step 4 gives 16.
    return maxId + (step == 0 ? 1 : step);
}

void NxNewIdStep::setStepSource(std::function<int()> source)
{
    stepSource() = std::move(source);
}
