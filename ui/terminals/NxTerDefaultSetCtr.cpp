/*
 * Holds the edited defaults in the table itself: filling copies each cached local terminal into a
 * row and keeps that terminal as the row's base. The spin box and the amplifier buttons then
 * change the selected rows, and OK reads the cells back into copies of the bases, leaving the
 * merge with the cache to acceptRows. The constructor builds an empty table, so setTerminals has
 * to run to give it rows. A flag tells a spin change caused by selecting a row from one the
 * operator makes.
 */
#include "ui/terminals/NxTerDefaultSetCtr.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxPlayTermListMgr.h"

#include "ui_fTerDefaultSetForm.h"

#include <QCheckBox>

#include <algorithm>

namespace {

enum { NameColumn, VolumeColumn, AmpColumn, FlagColumn };

} // namespace

NxTerDefaultSetCtr::NxTerDefaultSetCtr()
    : ui(new Ui_TerDefaultSetForm)
{
    ui->setupUi(contentWidget());
    // Has to follow setupUi, since it works on the built table. It calls initColumnIndex, which
    // reaches this class's override because the call comes from this constructor's body.
    setupRows(ui->fTerTableWidget, NameColumn);
    ui->fVolumnSpinBox->setRange(-1, 100);
    connect(ui->fTerTableWidget, &QTableWidget::itemSelectionChanged, this, &NxTerDefaultSetCtr::tableSelected);
    connect(ui->fOpenAmpBtn, &QPushButton::clicked, this, &NxTerDefaultSetCtr::openAmpClicked);
    connect(ui->fCloseAmpBtn, &QPushButton::clicked, this, &NxTerDefaultSetCtr::closeAmpClicked);
    connect(ui->fVolumnSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NxTerDefaultSetCtr::volumnSpinChanged);
    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxTerDefaultSetCtr::accept);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &NxTerDefaultSetCtr::reject);
}

NxTerDefaultSetCtr::~NxTerDefaultSetCtr() = default;

QTableWidget* NxTerDefaultSetCtr::tableWidget()
{
    return ui->fTerTableWidget;
}

void NxTerDefaultSetCtr::initColumnIndex()
{
    volumeColumn = VolumeColumn;
    ampColumn = AmpColumn;
}

// Sorts the cache's own list in place, so the lock is held for the sort. The rows are built from a
// copy after unlock, which keeps the table work out of the locked stretch.
void NxTerDefaultSetCtr::setTerminals()
{
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    QList<NxTerminal>* list = cache->lockPlayTermList();
    if (!list)
        return;
    ui->fTerTableWidget->setRowCount(0);
    std::stable_sort(list->begin(), list->end(),
                     [](const NxTerminal& a, const NxTerminal& b) { return a.terminalId < b.terminalId; });
    const QList<NxTerminal> terminals = *list;
    cache->unlock();
    for (NxTerminal terminal : terminals)
        addTerminalRow(&terminal);
    ui->fTerTableWidget->resizeColumnToContents(VolumeColumn);
}

// The text of a cell is for display, while its user role holds the raw value that accept reads: a
// default volume of 35 shows "35" and stores the integer 35. The flag column has a check box
// widget instead of an item.
int NxTerDefaultSetCtr::addTerminalRow(NxTerminal* terminal)
{
    if (!terminal || !isLocalTerminalId(terminal->terminalId))
        return -1;
    keepBase(*terminal);
    QTableWidget* table = ui->fTerTableWidget;
    const int row = table->rowCount();
    table->insertRow(row);
    const int id = terminal->terminalId;
    auto white = [](QTableWidgetItem* item) { item->setBackground(Qt::white); };
    white(setItemString(localToQString(terminal->name.c_str()), row, NameColumn, 0));
    table->item(row, NameColumn)->setData(Qt::UserRole, id);
    white(setItemString(QString::number(terminal->defaultVolume), row, VolumeColumn, 0));
    table->item(row, VolumeColumn)->setData(Qt::UserRole, terminal->defaultVolume);
    white(setItemString(tableTexts.ampStateText(terminal->defaultPower ? 1 : 0), row, AmpColumn, 0));
    table->item(row, AmpColumn)->setData(Qt::UserRole, terminal->defaultPower ? 1 : 0);
    auto* flag = new QCheckBox;
    flag->setChecked(terminal->defaultFlag);
    table->setCellWidget(row, FlagColumn, flag);
    return row;
}

void NxTerDefaultSetCtr::tableSelected()
{
    const QTableWidgetItem* volume = ui->fTerTableWidget->item(ui->fTerTableWidget->currentRow(), VolumeColumn);
    if (!volume)
        return;
    // The flag is cleared after the call too, in case the value was already shown (no change
    // reported), so the operator's next change is not swallowed.
    m_fillingSpin = true;
    // The spin box clamps to its range but the cell does not: a stored 120 shows as 100, and
    // because the change is ignored the row keeps 120.
    ui->fVolumnSpinBox->setValue(volume->data(Qt::UserRole).toInt());
    m_fillingSpin = false;
}

void NxTerDefaultSetCtr::volumnSpinChanged(int valumn)
{
    if (m_fillingSpin) {
        m_fillingSpin = false;
        return;
    }
    // With rows of volume 30 and 60 selected and 60 current, one step up writes 61 to both.
    for (int row : selectedRows())
        setVolumeCell(row, valumn);
}

QList<int> NxTerDefaultSetCtr::selectedRows() const
{
    QList<int> rows;
    for (const QTableWidgetItem* item : ui->fTerTableWidget->selectedItems()) {
        // A selected row yields an item for each of its selected cells; counting just the name
        // cell lists the row once.
        if (item->column() == NameColumn)
            rows << item->row();
    }
    return rows;
}

// Every selected row, as the volume does; a current row nobody selected is left as it is.
void NxTerDefaultSetCtr::openAmpClicked()
{
    for (int row : selectedRows())
        setAmpCell(row, 1);
}

void NxTerDefaultSetCtr::closeAmpClicked()
{
    for (int row : selectedRows())
        setAmpCell(row, 0);
}

void NxTerDefaultSetCtr::accept()
{
    QTableWidget* table = ui->fTerTableWidget;
    acceptRows(NameColumn, [table](int row, NxTerminal& terminal) {
        terminal.defaultVolume = table->item(row, VolumeColumn)->data(Qt::UserRole).toInt();
        terminal.defaultPower = table->item(row, AmpColumn)->data(Qt::UserRole).toInt() != 0;
        // The flag is read from the widget, and a row without a check box counts as unchecked.
        const auto* flag = qobject_cast<const QCheckBox*>(table->cellWidget(row, FlagColumn));
        terminal.defaultFlag = flag && flag->isChecked();
    });
}
