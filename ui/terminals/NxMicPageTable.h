#pragma once

#include "model/devices/NxMic.h"
#include "ui/base/NxCommonTableCtrl.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxModal.h"

#include <QDialog>
#include <QList>

#include <functional>

class NxMicKindCache;

// The rows of the call- and LED-microphone pages: the shared list controller bound to the kind's
// cache. The table is a view of the cache: it is refilled on the list notice, and a row is
// rewritten, added or removed only on the cache's changed and deleted notices (the page's own
// removal leaves the row to that notice). The state cell takes the state colour wherever a row
// is written.
class NxMicPageTable : public NxCommonTable<NxMic>
{
public:
    using NxCommonTable<NxMic>::NxCommonTable;

    // Binds the rows to the cache: records and lookups from it, the state colour in
    // `stateColumn`, `rewritten` the columns a change rewrites (the others keep what the row was
    // drawn with), removal through `removeRequest`, `errorText` (the page's own translation)
    // shown for a removal that failed, and `unreadText` told on a visit of the page after the
    // cache's list was refused, when the list is asked for again.
    void follow(NxMicKindCache* cache, int stateColumn, const QList<int>& rewritten,
                std::function<int(const NxMic&)> removeRequest, const QString& errorText,
                const QString& unreadText);

    // Rewrites the row's changing cells from the record (column 0 with the record's id).
    void setRow(int row, const NxMic& mic);
    // The page's updateRow: setRow from the cached record of the id; nothing when there is none.
    void redraw(int row, int id);
    // The cache's changed notice: rewrite the row of the id, or add the record as the top row;
    // nothing when the cache no longer holds it.
    void changed(int id);
    // A copy of the cached record of the chosen row; false without a chosen row or record.
    bool currentRecord(NxMic& mic) const;

    // The edit: runs the kind's settings dialog modally on a copy of the chosen row's record.
    // open(dialog, mic, watch) states the dialog's edits over the record as it opens (watch the
    // record's removal notice) and returns the dialog's OK: the dialog writes what its widgets
    // show into `mic` before it runs it. Nothing without a chosen row or cached record.
    template <class Dialog, class Cache, class Deleted, class Open>
    void editCurrent(Cache* cache, Deleted deleted, Open open)
    {
        NxMic mic;
        if (!currentRecord(mic))
            return;
        Dialog dialog(&mic);
        auto* watch = new NxDeletedWatch(&dialog, mic.terminalId);
        watch->watchRecord(cache, deleted);
        dialog.setCommit(open(dialog, mic, *watch));
        NxModal::exec(dialog);
    }

private:
    int m_stateColumn = -1;
    QList<int> m_rewritten;
};
