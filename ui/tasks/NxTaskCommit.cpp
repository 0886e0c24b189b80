#include "ui/tasks/NxTaskCommit.h"

#include "model/devices/NxViewCtrCenter.h"
#include "model/services/NxSsTask.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/base/NxAddedRecord.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxLateChange.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/NxUnanswered.h"

#include <memory>

bool nxSameTaskFields(const NxSsTask& a, const NxSsTask& b)
{
    NxSsTask left = a;
    NxSsTask right = b;
    left.id = right.id = 0;
    return buildSsTaskBody(left, NxSsTask::OpAdd) == buildSsTaskBody(right, NxSsTask::OpAdd);
}

namespace {

NxSsTaskDataMgr* taskCache()
{
    return NxViewCtrCenter::instance() ? NxSsTaskDataMgr::instance() : nullptr;
}

} // namespace

NxTaskEditors::Commit nxTaskCommitStep(int op, const QString& errorText, int* lastResult,
                                       const std::function<void()>& reread)
{
    struct State
    {
        NxDialogChange change;
        // Lives as long as the step, so a late answer reaches only an editor still open.
        std::unique_ptr<NxLateChange> late;
        // What the sends do: `op`, until an add is known made; then a change of the task it made,
        // measured from what the add sent (`base`).
        int action = NxSsTask::OpAdd;
        bool changesAdded = false;
        NxSsTask base;
        // The task an unanswered add made, once found.
        NxAddedRecord<NxSsTask> added;
        // A late success of the add came: it was made, whether or not its task is found.
        bool madeLate = false;
    };
    auto state = std::make_shared<State>();
    state->action = op;
    state->late.reset(new NxLateChange(&state->change, nullptr));
    State* const s = state.get();
    // The connection goes with the follower, which goes with the state.
    QObject::connect(s->late.get(), &NxLateChange::settled, s->late.get(), [s](int result) {
        if (s->action != NxSsTask::OpAdd)
            return;
        if (result != 0) {
            s->added.forget();
            return;
        }
        s->madeLate = true;
        if (NxSsTaskDataMgr* cache = taskCache())
            s->added.find(cache->getTaskList(), nxSameTaskFields);
    });
    // The task an add made is looked for as it comes, before another console may change it.
    if (NxSsTaskDataMgr* cache = taskCache()) {
        const auto look = [s, cache] {
            if (s->action == NxSsTask::OpAdd && s->added.looking())
                s->added.find(cache->getTaskList(), nxSameTaskFields);
        };
        QObject::connect(cache, &NxSsTaskDataMgr::taskChanged, s->late.get(), look);
        QObject::connect(cache, &NxSsTaskDataMgr::gotTaskList, s->late.get(), look);
    }
    return [state, errorText, lastResult, reread](NxSsTask& edited, const NxTaskEditors::Merge& merge) {
        State& st = *state;
        NxSsTaskDataMgr* cache = taskCache();
        if (cache && st.action == NxSsTask::OpAdd)
            st.added.countBefore(cache->getTaskList());
        // After an add whose wait ran out, the task it made (found in the list read again, or
        // made as its late answer told) is the operator's record from now on.
        if (st.action == NxSsTask::OpAdd && st.change.unanswered() && cache) {
            if (st.added.find(cache->getTaskList(), nxSameTaskFields)) {
                st.action = NxSsTask::OpMod;
                st.changesAdded = true;
                st.base = st.added.base();
            } else if (st.madeLate) {
                // Made, but no task holds what it sent: another console deleted or changed it
                // meanwhile. Adding it again would make a second one.
                NxModal::message(NxDeletedWatch::deletedText(), 1, NxTipsInfo::tipsText());
                return true;
            }
        }
        NxSsTask out = edited;
        if (st.changesAdded) {
            // The operator's further changes over what the server holds, nothing at all when
            // nothing further was typed.
            NxSsTask current;
            if (!cache || !cache->findTask(st.base.id, current)) {
                NxModal::message(NxDeletedWatch::deletedText(), 1, NxTipsInfo::tipsText());
                return true;
            }
            out.id = current.id;
            NxSsTask merged = current;
            if (!merge)
                merged = out;
            else if (!merge(st.base, out, merged))
                return false;
            out = merged;
            if (nxSameTaskFields(out, current)) {
                if (lastResult)
                    *lastResult = 0;
                edited = out;
                return true;
            }
        }
        // After a change whose answer did not come, what was read again shows whether it stands.
        const auto settled = [&] {
            NxSsTask now;
            return st.action != NxSsTask::OpAdd && cache && cache->findTask(out.id, now)
                   && buildSsTaskBody(now, st.action) == buildSsTaskBody(out, st.action);
        };
        int cseq = -1;
        const int result = st.change.run(
            [&] {
                if (st.action == NxSsTask::OpAdd)
                    st.added.sent(out);
                return cache ? cache->commitTask(&out, st.action, &cseq) : -1;
            },
            settled);
        const QString name = QString::fromLocal8Bit(out.name.c_str());
        st.late->follow(cseq, st.action == NxSsTask::OpAdd ? NxLateChange::refusedAddText(name)
                                                           : NxLateChange::refusedChangeText(name));
        if (lastResult)
            *lastResult = result;
        if (result == 0 || errorText.isEmpty()) {
            edited = out;
            return true;
        }
        NxUnanswered::tell(result, errorText, reread);
        return false;
    };
}
