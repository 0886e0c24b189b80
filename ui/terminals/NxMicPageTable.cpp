#include "ui/terminals/NxMicPageTable.h"

#include "model/devices/NxMicKindCache.h"
#include "ui/terminals/NxMicPageCells.h"

#include <utility>

void NxMicPageTable::follow(NxMicKindCache* cache, int stateColumn, const QList<int>& rewritten,
                            std::function<int(const NxMic&)> removeRequest, const QString& errorText,
                            const QString& unreadText)
{
    m_stateColumn = stateColumn;
    m_rewritten = rewritten;
    readFrom(cache);
    decorate = [this](int row, const NxMic& mic) {
        NxMicPageCells::colorStateCell(table(), row, m_stateColumn, mic.status);
    };
    offLine = [](const NxMic& mic) { return NxMicPageCells::drawnOffLine(mic.status); };
    remove = std::move(removeRequest);
    reread = [cache] { cache->requestList(); };
    removeRowWhenDone = false;
    deleteErrorText = errorText;
    m_page.visitList(*cache, [cache] { cache->requestList(); }, unreadText);
}

void NxMicPageTable::setRow(int row, const NxMic& mic)
{
    const QStringList texts = cells(mic);
    for (int col : m_rewritten) {
        if (col < texts.size())
            NxCommonTableDetail::setCell(table(), row, col, texts.at(col), col == 0 ? mic.terminalId : 0);
    }
    NxMicPageCells::colorStateCell(table(), row, m_stateColumn, mic.status);
}

void NxMicPageTable::redraw(int row, int id)
{
    NxMic mic;
    if (find(id, mic))
        setRow(row, mic);
}

void NxMicPageTable::changed(int id)
{
    // The shared path: a drawn row is rewritten by the page's updateRow (redraw), a new record
    // added as the top row, a burst of them drawn by a refill; while a fill runs the id is noted
    // and drawn when it ends.
    change(id);
}

bool NxMicPageTable::currentRecord(NxMic& mic) const
{
    const int id = selectedId();
    return id != -1 && find(id, mic);
}

