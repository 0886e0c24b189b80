#include "ui/terminals/NxTermRowsDialog.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "ui/terminals/NxTermMerge.h"

#include <QTableWidget>

#include <deque>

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
    NxFieldMerge merge;
    // A deque: the merge keeps references to the records it may still change.
    std::deque<NxTerminal> merged;
    for (int row = 0; row < table->rowCount(); ++row) {
        const int id = itemId(row, nameColumn);
        NxTerminal current;
        if (!cache->getPlayTerm(id, current))
            continue;
        const NxTerminal base = m_base.value(id, current);
        NxTerminal mine = base;
        apply(row, mine);
        merged.push_back(current);
        NxTermMerge::fields(merge, base, mine, merged.back(),
                            QStringLiteral("%1: ").arg(localToQString(current.name.c_str())));
    }
    if (!merge.resolve())
        return;
    resultList.clear();
    for (const NxTerminal& terminal : merged)
        resultList << terminal;
    QDialog::accept();
}
