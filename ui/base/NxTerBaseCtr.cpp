/*
 * Passes row and cell operations on to NxTableHelper for the table the inheriting class names,
 * asking tableWidget() again on each call. Operations by record id first turn the id into a row
 * through the virtual findRowById, then act on that row. An id that is not found gives -1 and
 * changes nothing.
 */
#include "ui/base/NxTerBaseCtr.h"

#include "model/devices/NxLevelListMgr.h"
#include "model/devices/NxListCache.h"
#include "ui/base/NxListVisit.h"
#include "ui/base/NxRowIndex.h"

#include <QTableWidget>

int NxTerBaseCtr::getLevel(NxLevelListMgr* holder, NxLevel& out)
{
    return holder ? holder->getTerminalLevel(out) : -1;
}

void NxTerBaseCtr::setGeometry(const QRect& rect)
{
    if (QWidget* w = widget())
        w->setGeometry(rect);
}

void NxTerBaseCtr::updateRow(int, int) {}

void NxTerBaseCtr::initTable()
{
    NxTableHelper::initTable(tableWidget());
    NxTableHelper::keepFitted(tableWidget());
}

QTableWidgetItem* NxTerBaseCtr::setTopItem(const char* localText, int col, int id)
{
    return NxTableHelper::setItem(tableWidget(), localText, 0, col, id);
}

QTableWidgetItem* NxTerBaseCtr::setItem(const char* localText, int row, int col, int id)
{
    return NxTableHelper::setItem(tableWidget(), localText, row, col, id);
}

QTableWidgetItem* NxTerBaseCtr::setItemString(const QString& text, int row, int col, int id)
{
    return NxTableHelper::setItemString(tableWidget(), text, row, col, static_cast<qint64>(id));
}

void NxTerBaseCtr::setItemText(QTableWidgetItem* item, const char* localText, int id)
{
    NxTableHelper::setItemText(item, localText, id);
}

int NxTerBaseCtr::itemId(int row, int col)
{
    return NxTableHelper::itemId(tableWidget(), row, col);
}

int NxTerBaseCtr::findRowById(int id)
{
    QTableWidget* table = tableWidget();
    // Without a table the answer is -1, the same as for an unknown id, so removeRowById and
    // updateRowById stop there.
    return table ? NxRowIndex::of(table)->rowOf(id) : -1;
}

int NxTerBaseCtr::removeRowById(int id)
{
    const int row = findRowById(id);
    if (row < 0)
        return -1;
    removeRow(row);
    return 0;
}

int NxTerBaseCtr::updateRowById(int id)
{
    const int row = findRowById(id);
    if (row < 0)
        return -1;
    // 0 tells only that the row was found: the default updateRow leaves its cells as they are.
    updateRow(row, id);
    return 0;
}

void NxTerBaseCtr::removeRow(int row)
{
    NxTableHelper::removeRow(tableWidget(), row);
}

int NxTerBaseCtr::clearTable()
{
    return NxTableHelper::clearTable(tableWidget());
}

int NxAdvancedCtr::getLevel(NxLevelListMgr* holder, NxLevel& out)
{
    // Takes the place of the base class's terminal level; holder is passed on unchecked.
    return m_advancedLevel.getLevel(holder, out);
}

void NxTerBaseCtr::visitList(NxListAskState& state, std::function<void()> ask, const QString& unreadText)
{
    // The handler keeps a pointer to the state, so a later visit sees its current value, while ask
    // and unreadText are copied. The state must therefore live as long as visits of the widget can
    // come.
    NxListAskState* asked = &state;
    nxOnVisit(widget(), [asked, ask, unreadText] { nxVisitList(*asked, ask, unreadText); });
}
