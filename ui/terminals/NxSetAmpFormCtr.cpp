/*
 * Edits two temperature thresholds and a maximum volume for several amplifiers in one table. Each
 * number cell holds its value twice, as display text and as an integer in the user role, and the
 * integer is the one that counts. Selecting a row loads its integers into the spin boxes, a
 * spin-box change writes to the selected cells of its column, and accept copies the integers into
 * the terminals. m_guard separates the loading from the operator's edits.
 */
#include "ui/terminals/NxSetAmpFormCtr.h"

#include "core/NxStringUtil.h"
#include "ui/base/NxPeerText.h"
#include "ui/terminals/NxPlayerInfoForm.h"

#include "ui_fQtSetAmpForm.h"

#include <QSpinBox>

#include <cstdio>
#include <cstring>

namespace {

enum { NameColumn, WarnColumn, FanColumn, MaxVolumeColumn };

// "%d ℃" (the sign as GBK bytes, converted) or "%d".
QString numberText(int value, bool celsius)
{
    // For 60 with the sign, the buffer gets "60 " and two GBK bytes, which are then converted to
    // UTF-8. Even the longest int, 11 characters, fits both buffers together with the space and
    // the sign. If the conversion fails, the bare number is shown.
    char gbk[32];
    snprintf(gbk, sizeof gbk, celsius ? "%d \xA1\xE6" : "%d", value);
    char utf8[32];
    const int n = NxPlayerInfoForm::gbkToUtf8(gbk, strlen(gbk), utf8, sizeof utf8);
    return n < 0 ? QString::number(value) : QString::fromUtf8(utf8, n);
}

QTableWidgetItem* numberItem(int value, bool celsius)
{
    auto* item = new QTableWidgetItem(numberText(value, celsius));
    // Keeping the integer beside the text means that nobody has to parse "60 ℃" back into a
    // number.
    item->setData(Qt::UserRole, value);
    item->setTextAlignment(Qt::AlignCenter);
    item->setForeground(Qt::black);
    return item;
}

} // namespace

NxSetAmpFormCtr::NxSetAmpFormCtr()
    : ui(new Ui_QtSetAmpForm)
{
    ui->setupUi(contentWidget());
    setupRows(ui->fAmpTableWidget, NameColumn);
    // The lower bound is -1 so that "not set" can be shown and chosen. A loaded value above 100
    // appears as 100 in the box, while its cell keeps the real value until the box is changed.
    for (QSpinBox* spin : {ui->fVolumnSpinBox_2, ui->fVolumnSpinBox_3, ui->fVolumnSpinBox_4})
        spin->setRange(-1, 100);
    connect(ui->fAmpTableWidget, &QTableWidget::itemSelectionChanged, this, &NxSetAmpFormCtr::tableSelected);
    connect(ui->fVolumnSpinBox_3, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NxSetAmpFormCtr::fanTempSpinChanged);
    connect(ui->fVolumnSpinBox_2, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NxSetAmpFormCtr::warningTempSpinChanged);
    connect(ui->fVolumnSpinBox_4, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NxSetAmpFormCtr::maxVolChanged);
    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxSetAmpFormCtr::accept);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &NxSetAmpFormCtr::reject);
    // Spin-box changes mean nothing until a row has been selected.
    m_guard = true;
}

NxSetAmpFormCtr::~NxSetAmpFormCtr() = default;

QTableWidget* NxSetAmpFormCtr::tableWidget()
{
    return ui->fAmpTableWidget;
}

void NxSetAmpFormCtr::initColumnIndex()
{
    // The controller's volume column is the maximum volume; the amplifier column is unused.
    volumeColumn = MaxVolumeColumn;
    ampColumn = -1;
}

int NxSetAmpFormCtr::addTerminalRow(NxTerminal* terminal)
{
    // Refused before anything is touched, so -1 means that neither a base record nor a row was
    // added.
    if (!terminal || !isLocalTerminalId(terminal->terminalId))
        return -1;
    keepBase(*terminal);
    QTableWidget* table = ui->fAmpTableWidget;
    table->insertRow(0);
    auto* name = new QTableWidgetItem;
    NxPeerText::setCellText(name, localToQString(terminal->name.c_str()));
    // The terminal id travels on the name cell, the column that setupRows and acceptRows are told
    // to use.
    name->setData(Qt::UserRole, terminal->terminalId);
    table->setItem(0, NameColumn, name);
    table->setItem(0, WarnColumn, numberItem(terminal->warnTempThreshold, true));
    table->setItem(0, FanColumn, numberItem(terminal->fanTempThreshold, true));
    table->setItem(0, MaxVolumeColumn, numberItem(terminal->maxVolume, false));
    return 0;
}

void NxSetAmpFormCtr::tableSelected()
{
    QTableWidget* table = ui->fAmpTableWidget;
    const int row = table->currentRow();
    // Has to be set before the boxes are filled, because setValue emits valueChanged. With rows at
    // 60 and 70 both selected, loading the current row's 60 would otherwise overwrite the 70.
    m_guard = true;
    const std::pair<int, QSpinBox*> fields[] = {
        {WarnColumn, ui->fVolumnSpinBox_2}, {FanColumn, ui->fVolumnSpinBox_3}, {MaxVolumeColumn, ui->fVolumnSpinBox_4}};
    for (const auto& field : fields) {
        // Without a current row the row is -1 and item() returns null, so the boxes keep their
        // last values.
        if (const QTableWidgetItem* item = table->item(row, field.first))
            field.second->setValue(item->data(Qt::UserRole).toInt());
    }
    m_guard = false;
}

void NxSetAmpFormCtr::setSelectedCells(int column, int value, bool celsius)
{
    if (m_guard)
        return;
    const QString text = numberText(value, celsius);
    // One change goes to several rows at once: with the fan cells of three rows selected, 55 in
    // the fan box is written to all three. Selected cells of other columns are skipped.
    for (QTableWidgetItem* item : ui->fAmpTableWidget->selectedItems()) {
        if (item->column() != column)
            continue;
        item->setText(text);
        // Text and role must change together, since the operator sees the text but accept reads
        // the role.
        item->setData(Qt::UserRole, value);
    }
}

void NxSetAmpFormCtr::fanTempSpinChanged(int valumn)
{
    setSelectedCells(FanColumn, valumn, true);
}

void NxSetAmpFormCtr::warningTempSpinChanged(int valumn)
{
    setSelectedCells(WarnColumn, valumn, true);
}

void NxSetAmpFormCtr::maxVolChanged(int valumn)
{
    setSelectedCells(MaxVolumeColumn, valumn, false);
}

void NxSetAmpFormCtr::accept()
{
    QTableWidget* table = ui->fAmpTableWidget;
    // The cells are dereferenced without a test. This relies on addTerminalRow having filled all
    // three number columns for each row it inserts.
    acceptRows(NameColumn, [table](int row, NxTerminal& terminal) {
        terminal.warnTempThreshold = table->item(row, WarnColumn)->data(Qt::UserRole).toInt();
        terminal.fanTempThreshold = table->item(row, FanColumn)->data(Qt::UserRole).toInt();
        terminal.maxVolume = table->item(row, MaxVolumeColumn)->data(Qt::UserRole).toInt();
    });
}
