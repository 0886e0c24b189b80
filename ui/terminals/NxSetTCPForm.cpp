/*
 * Lets the operator choose TCP or UDP for many play terminals at once by ticking boxes. The table
 * is filled once, from a sorted copy of the terminal cache, and each row remembers the flag it was
 * loaded with. On OK each row passes through a record edit that compares the loaded flag, the box
 * and the cache's present terminal. The terminals the edits let through are gathered in resultList
 * for the caller; the dialog itself sends nothing.
 */
#include "ui/terminals/NxSetTCPForm.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/base/NxTableHelper.h"
#include "ui/terminals/NxTermMerge.h"

#include "ui_fQtSetTCPForm.h"

#include <QCheckBox>
#include <QHeaderView>

#include <algorithm>
#include <memory>

namespace {

enum { IdColumn, NameColumn, FirewallColumn };

QTableWidgetItem* newItem(const QString& text, int value)
{
    auto* item = new QTableWidgetItem;
    // Text set through NxPeerText can be read back with sourceText, which accept does for the
    // terminal's name.
    NxPeerText::setCellText(item, text);
    item->setData(Qt::UserRole, value);
    return item;
}

} // namespace

NxSetTCPForm::NxSetTCPForm(int kind)
    : NxBaseDialog(nullptr)
    , ui(new Ui_QtSetTCPForm)
    , m_kind(kind)
{
    ui->setupUi(contentWidget());
    setWindowTitle(contentWidget()->windowTitle());
    resize(contentWidget()->width(), contentWidget()->height() + 30);
    QTableWidget* table = ui->fTableWidget;
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setVisible(false);
    table->setWordWrap(true);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(IdColumn, 200);
    NxTableHelper::keepFitted(table);
    connect(ui->fTcpBtn, &QPushButton::clicked, this, &NxSetTCPForm::setAlltoTcp);
    connect(ui->fUdpBtn, &QPushButton::clicked, this, &NxSetTCPForm::setAlltoUdp);
    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxSetTCPForm::accept);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &NxSetTCPForm::reject);
    // Only kind 1 has rows to show. With another kind the table is not filled, and accept closes
    // the dialog with an empty resultList.
    if (kind == 1)
        fillPlayTerminals();
}

NxSetTCPForm::~NxSetTCPForm() = default;

void NxSetTCPForm::fillPlayTerminals()
{
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    QList<NxTerminal>* list = cache->lockPlayTermList();
    // No list means no lock to release, so this return skips unlock.
    if (!list)
        return;
    QTableWidget* table = ui->fTableWidget;
    table->setRowCount(0);
    // Sorts the cache's own list in place, which is why it happens under the lock: ids 12, 3, 7
    // become 3, 7, 12 there as well as in the table.
    std::stable_sort(list->begin(), list->end(),
                     [](const NxTerminal& a, const NxTerminal& b) { return a.terminalId < b.terminalId; });
    // The rows are built from this copy, so the lock is released before the widgets are created.
    // The list pointer must not be used after unlock.
    const QList<NxTerminal> terminals = *list;
    cache->unlock();
    for (const NxTerminal& t : terminals) {
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, IdColumn, newItem(QString::number(t.terminalId), t.terminalId));
        table->setItem(row, NameColumn, newItem(localToQString(t.name.c_str()), t.terminalId));
        // The role value keeps the flag as loaded; the box holds the operator's choice.
        table->setItem(row, FirewallColumn, newItem(QString(), t.tcpTransport));
        auto* box = new QCheckBox;
        // Only the value 1 counts as TCP; any other flag leaves the box unticked.
        box->setChecked(t.tcpTransport == 1);
        table->setCellWidget(row, FirewallColumn, box);
    }
}

void NxSetTCPForm::setAllChecked(bool checked)
{
    for (int row = 0; row < ui->fTableWidget->rowCount(); ++row) {
        if (auto* box = qobject_cast<QCheckBox*>(ui->fTableWidget->cellWidget(row, FirewallColumn)))
            box->setChecked(checked);
    }
}

void NxSetTCPForm::setAlltoTcp()
{
    setAllChecked(true);
}

void NxSetTCPForm::setAlltoUdp()
{
    setAllChecked(false);
}

void NxSetTCPForm::accept()
{
    QTableWidget* table = ui->fTableWidget;
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    QList<NxTerminal> merged;
    // The kind is tested in the loop condition, so for another kind no row is examined.
    for (int row = 0; row < table->rowCount() && m_kind == 1; ++row) {
        const auto* box = qobject_cast<const QCheckBox*>(table->cellWidget(row, FirewallColumn));
        const QTableWidgetItem* loaded = table->item(row, FirewallColumn);
        // A row lacking its box or its loaded flag cannot be compared and is passed over.
        if (!box || !loaded)
            continue;
        const int id = NxTableHelper::itemId(table, row, IdColumn);
        // The box as it was filled (the loaded flag, any value other than 1 unticked) against
        // the box now: the flag goes onto the terminal as the server holds it now. The cache
        // follows the server's removals: a terminal it no longer holds was deleted, which the
        // edit tells, and nothing goes for it.
        NxTerminal base;
        base.terminalId = id;
        base.name = NxPeerText::sourceText(table->item(row, NameColumn)).toLocal8Bit().toStdString();
        base.tcpTransport = loaded->data(Qt::UserRole).toInt();
        // Example with a loaded flag of 2: base keeps 2, shown becomes 0, and an untouched box
        // makes mine 0 too, so the odd value does not look like an edit. Ticking the box makes
        // mine 1, which differs from shown.
        NxTerminal shown = base;
        shown.tcpTransport = base.tcpTransport == 1 ? 1 : 0;
        NxTerminal mine = base;
        mine.tcpTransport = box->isChecked() ? 1 : 0;
        NxRecordEdit<NxTerminal> edit(base);
        // The label starts with the terminal's name because each row has its own edit, and the
        // label alone would not tell which terminal is meant.
        edit.field(QStringLiteral("%1: ").arg(localToQString(base.name.c_str())) + NxTermMerge::tcpLabel(),
                   &NxTerminal::tcpTransport, [](int mode) { return NxRecordEdit<NxTerminal>::valueText(mode == 1); });
        // Looks the terminal up by id when the edit asks for it, so the answer reflects the cache
        // at that moment and not when the table was filled.
        edit.setCurrentHeld([cache, id](NxTerminal& out) { return cache->getPlayTerm(id, out); });
        // The send step only appends to merged and returns 0. It holds merged by reference, which
        // is sound because each edit ends with its loop pass while merged lives until accept
        // returns.
        edit.setSend([&merged](NxTerminal& sent, int*) {
            merged << sent;
            return 0;
        });
        // The dialog sends several terminals: the text names the one that went.
        edit.setDeletedText(NxDeletedWatch::memberDeletedText(localToQString(base.name.c_str())));
        // The edit is opened with shown rather than base, so the comparison starts from what the
        // box displayed. The field, the lookup and the send step are set up before this call and
        // before submit.
        edit.opened(shown);
        // A question the operator cancels keeps the dialog open as it is; nothing is sent.
        if (edit.submit(mine) == NxEdit::Kept)
            return;
    }
    // Assigned only once all rows are through: if the third row's question is cancelled, what the
    // first two rows had collected is discarded and resultList stays as it was.
    resultList = merged;
    QDialog::accept();
}
