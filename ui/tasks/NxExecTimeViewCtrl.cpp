#include "ui/tasks/NxExecTimeViewCtrl.h"

#include "core/NxStringUtil.h"
#include "ui/base/NxModal.h"
#include "ui/tasks/NxExecTimeDialog.h"

#include <QTableWidget>

QByteArray nxCutUtf8(const QByteArray& text, int maxBytes)
{
    if (maxBytes <= 0)
        return QByteArray();
    if (text.size() <= maxBytes)
        return text;
    int n = maxBytes;
    // Step back over continuation bytes so that the cut falls before a character's lead byte.
    while (n > 0 && (static_cast<unsigned char>(text.at(n)) & 0xC0) == 0x80)
        --n;
    return text.left(n);
}

std::string nxExecTimeText(const std::vector<NxSsExecTime>& list)
{
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            text += "!!!";
        text += list[i].name;
        text += "#$%";
        text += std::to_string(list[i].seconds);
    }
    return text;
}

NxExecTimeViewCtrl::NxExecTimeViewCtrl(QTableWidget* table)
    : QObject(nullptr)
    , NxDataViewCtrl(table)
{
}

int NxExecTimeViewCtrl::setExecTimeRow(int row, const NxSsExecTime& entry)
{
    QTableWidget* table = m_table.table;
    const unsigned seconds = entry.seconds < 0 ? 0u : static_cast<unsigned>(entry.seconds);
    m_table.setItemText(row, 1, QString::fromStdString(formatHms(seconds)));
    m_table.setItemData(row, 1, QVariant::fromValue<qint64>(entry.seconds));
    m_table.setItemText(row, 0, QString::fromLocal8Bit(entry.name));
    table->sortItems(1, Qt::AscendingOrder);
    return 0;
}

int NxExecTimeViewCtrl::getExecTimeRow(int row, NxSsExecTime& entry)
{
    entry.seconds = static_cast<int64_t>(m_table.itemData(row, 1).toInt());
    // setName keeps the first 39 bytes, cut at a character boundary.
    entry.setName(m_table.itemText(row, 0).toLocal8Bit().toStdString());
    return 0;
}

int NxExecTimeViewCtrl::addExecTime(const NxSsExecTime& entry)
{
    m_table.appendRow();
    return setExecTimeRow(m_table.table->rowCount() - 1, entry);
}

int NxExecTimeViewCtrl::getCurrentExecTime(NxSsExecTime& entry)
{
    const int row = m_table.currentRow();
    if (row < 0 || row >= m_table.table->rowCount())
        return -1;
    return getExecTimeRow(row, entry);
}

int NxExecTimeViewCtrl::setCurrentExecTime(const NxSsExecTime& entry)
{
    const int row = m_table.currentRow();
    if (row < 0 || row >= m_table.table->rowCount())
        return -1;
    return setExecTimeRow(row, entry);
}

int NxExecTimeViewCtrl::delCurrentExecTime()
{
    const int row = m_table.currentRow();
    if (row < 0 || row >= m_table.table->rowCount())
        return -1;
    m_table.removeRow(row);
    return 0;
}

void NxExecTimeViewCtrl::setExecTimeList(const std::vector<NxSsExecTime>& list)
{
    m_table.clear();
    for (const NxSsExecTime& entry : list)
        addExecTime(entry);
}

void NxExecTimeViewCtrl::getExecTimeList(std::vector<NxSsExecTime>& list)
{
    list.clear();
    for (int row = 0; row < m_table.table->rowCount(); ++row) {
        NxSsExecTime entry;
        getExecTimeRow(row, entry);
        list.push_back(entry);
    }
}

int NxExecTimeViewCtrl::addExecTimeByDialog()
{
    NxSsExecTime entry;
    entry.seconds = -1;
    NxExecTimeDialog dialog;
    if (NxModal::exec(dialog) != QDialog::Accepted)
        return 0;
    dialog.getExecTime(entry);
    addExecTime(entry);
    return 1;
}

int NxExecTimeViewCtrl::editCurrentExecTimeByDialog()
{
    NxSsExecTime entry;
    entry.seconds = -1;
    if (getCurrentExecTime(entry) < 0)
        return -1;
    NxExecTimeDialog dialog;
    dialog.setExecTime(entry);
    if (NxModal::exec(dialog) != QDialog::Accepted)
        return 0;
    dialog.getExecTime(entry);
    setCurrentExecTime(entry);
    return 1;
}
