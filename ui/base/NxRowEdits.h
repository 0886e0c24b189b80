#pragma once

#include "ui/base/NxRecordEdit.h"

#include <functional>
#include <map>
#include <memory>

// The edits of a page's row actions without a dialog (a volume, a reset), one per record id.
// A row's edit lives while its send is unanswered, so the late answer is told once, by the edit
// that sent it, and the next action on that row settles it as an OK does; otherwise each action
// opens a new edit over the record the row shows then.
//
//   NxRowEdits<NxTerminal> m_rows{[](NxRecordEdit<NxTerminal>& edit, int id) { ...fields, setCurrent,
//                                  setSend, texts; edit.opened(...) where the row shows less... }};
//   m_rows.act(id, held, [volume](NxTerminal& t) { t.broVol = volume; });
template <typename Record>
class NxRowEdits
{
public:
    // States a new edit's fields, source, request and texts, as a dialog does.
    using Describe = std::function<void(NxRecordEdit<Record>& edit, int id)>;

    explicit NxRowEdits(Describe describe)
        : m_describe(std::move(describe))
    {
    }

    // The operator's change on row `id`, whose record the console holds as `held`; true when it
    // was sent or nothing was to send.
    bool act(int id, const Record& held, const std::function<void(Record&)>& change)
    {
        std::unique_ptr<NxRecordEdit<Record>>& edit = m_edits[id];
        if (!edit || !edit->unanswered()) {
            edit = std::make_unique<NxRecordEdit<Record>>(held);
            m_describe(*edit, id);
        }
        return edit->act(change);
    }

    // The row's edit, or none.
    NxRecordEdit<Record>* edit(int id) const
    {
        const auto it = m_edits.find(id);
        return it == m_edits.end() ? nullptr : it->second.get();
    }

private:
    Describe m_describe;
    std::map<int, std::unique_ptr<NxRecordEdit<Record>>> m_edits;
};
