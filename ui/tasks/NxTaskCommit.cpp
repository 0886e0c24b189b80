#include "ui/tasks/NxTaskCommit.h"

#include "model/devices/NxViewCtrCenter.h"
#include "model/services/NxSsTask.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/base/NxLateChange.h"
#include "ui/base/NxUnanswered.h"

#include <QSet>

#include <memory>

bool nxSameTaskFields(const NxSsTask& a, const NxSsTask& b)
{
    NxSsTask left = a;
    NxSsTask right = b;
    left.id = right.id = 0;
    return buildSsTaskBody(left, NxSsTask::OpAdd) == buildSsTaskBody(right, NxSsTask::OpAdd);
}

NxTaskEditors::Commit nxTaskCommitStep(int op, const QString& errorText, int* lastResult,
                                       const std::function<void()>& reread)
{
    struct State
    {
        NxDialogChange change;
        // Lives as long as the step, so a late answer reaches only an editor still open.
        std::unique_ptr<NxLateChange> late;
        QSet<int> before; // the tasks held before the first send
        bool counted = false;
    };
    auto state = std::make_shared<State>();
    state->late.reset(new NxLateChange(&state->change, nullptr));
    return [state, op, errorText, lastResult, reread](NxSsTask& edited) {
        NxSsTaskDataMgr* cache = NxViewCtrCenter::instance() ? NxSsTaskDataMgr::instance() : nullptr;
        if (!state->counted && cache) {
            for (const NxSsTask& t : cache->getTaskList())
                state->before.insert(t.id);
            state->counted = true;
        }
        // After a send whose answer did not come, what was read again shows whether the change
        // stands. Only a task that holds every typed field is the operator's: another console's
        // task of the same name is not.
        const auto settled = [&] {
            if (!cache)
                return false;
            if (op == NxSsTask::OpAdd) {
                for (const NxSsTask& t : cache->getTaskList()) {
                    if (!state->before.contains(t.id) && nxSameTaskFields(t, edited))
                        return true;
                }
                return false;
            }
            NxSsTask now;
            return cache->findTask(edited.id, now) && buildSsTaskBody(now, op) == buildSsTaskBody(edited, op);
        };
        int cseq = -1;
        const int result =
            state->change.run([&] { return cache ? cache->commitTask(&edited, op, &cseq) : -1; }, settled);
        const QString name = QString::fromLocal8Bit(edited.name.c_str());
        state->late->follow(cseq, op == NxSsTask::OpAdd ? NxLateChange::refusedAddText(name)
                                                        : NxLateChange::refusedChangeText(name));
        if (lastResult)
            *lastResult = result;
        if (result == 0 || errorText.isEmpty())
            return true;
        NxUnanswered::tell(result, errorText, reread);
        return false;
    };
}
