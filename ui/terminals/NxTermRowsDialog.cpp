#include "ui/terminals/NxTermRowsDialog.h"

#include "model/devices/NxPlayTermListMgr.h"

#include <QTableWidget>

#include <memory>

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
    resultList.clear();
    for (int row = 0; row < table->rowCount(); ++row) {
        std::unique_ptr<NxTerminal> terminal(cache->findPlayTerm(itemId(row, nameColumn)));
        if (!terminal)
            continue;
        apply(row, *terminal);
        resultList << *terminal;
    }
    QDialog::accept();
}
