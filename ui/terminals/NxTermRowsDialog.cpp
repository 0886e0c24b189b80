#include "ui/terminals/NxTermRowsDialog.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxPlayTermListMgr.h"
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
        NxTerminal current;
        if (!cache->getPlayTerm(id, current))
            continue;
        // A row's cells hold its terminal's values as they were filled (the base), so the base
        // is what the row showed at opening.
        const NxTerminal base = m_base.value(id, current);
        NxTerminal mine = base;
        apply(row, mine);
        // The row's changes go onto the terminal as the cache holds it now; the page sends
        // them.
        NxRecordEdit<NxTerminal> edit(base);
        NxTermMerge::fields(edit, QStringLiteral("%1: ").arg(localToQString(current.name.c_str())));
        edit.setCurrent([cache, id](NxTerminal& out) { return cache->getPlayTerm(id, out) ? NxEdit::Holds : NxEdit::Unread; });
        edit.setSend([](NxTerminal&, int*) { return 0; });
        // A question the operator cancels keeps the dialog open as it is; nothing is sent.
        if (edit.submit(mine) == NxEdit::Kept)
            return;
        // Every listed row, changed or not: what the edit sent, or the server's record.
        merged << edit.sent();
    }
    resultList = merged;
    QDialog::accept();
}
