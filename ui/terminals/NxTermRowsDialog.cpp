#include "ui/terminals/NxTermRowsDialog.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/terminals/NxTermMerge.h"

#include <QTableWidget>


NxTermRowsDialog::NxTermRowsDialog()
    : NxBaseDialog(nullptr)
{
}

NxTermRowsDialog::~NxTermRowsDialog() = default;

void NxTermRowsDialog::setupRows(QTableWidget* table, int nameColumn)
{
    setWindowTitle(contentWidget()->windowTitle());
    resize(contentWidget()->width(), contentWidget()->height() + 30);
    initTable();
    table->setColumnWidth(nameColumn, 100);
    initColumnIndex();
}

void NxTermRowsDialog::acceptRows(int nameColumn, const std::function<void(int row, NxTerminal& terminal)>& apply)
{
    QTableWidget* table = tableWidget();
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    QList<NxTerminal> merged;
    for (int row = 0; row < table->rowCount(); ++row) {
        const int id = itemId(row, nameColumn);
        // A row's cells hold its terminal's values as they were filled (the base, kept for
        // every row), so the base is what the row showed at opening.
        const NxTerminal base = m_base.value(id);
        NxTerminal mine = base;
        apply(row, mine);
        // The row's changes go onto the terminal as the cache holds it now; the page sends
        // them. The cache follows the server's removals: a terminal it no longer holds was
        // deleted, which the edit tells, and the row is left out.
        NxRecordEdit<NxTerminal> edit(base);
        NxTermMerge::fields(edit, QStringLiteral("%1: ").arg(localToQString(base.name.c_str())));
        edit.setCurrentHeld([cache, id](NxTerminal& out) { return cache->getPlayTerm(id, out); });
        edit.setSend([](NxTerminal&, int*) { return 0; });
        edit.setDeletedText(NxDeletedWatch::memberDeletedText(localToQString(base.name.c_str())));
        const NxEdit::Outcome outcome = edit.submit(mine);
        // A question the operator cancels keeps the dialog open as it is; nothing is sent.
        if (outcome == NxEdit::Kept)
            return;
        // Every listed row, changed or not: what the edit sent, or the server's record.
        if (outcome == NxEdit::Done)
            merged << edit.sent();
    }
    resultList = merged;
    QDialog::accept();
}
