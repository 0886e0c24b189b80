#pragma once

#include "ui/base/NxBaseLevelCtr.h"
#include "ui/base/NxTableHelper.h"

#include <QString>

#include <functional>

class NxListAskState;
class QRect;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// Row operations by record id on a page's or dialog's table; the inheriting class names the
// table (tableWidget) and, when it has one, its own widget. Level kind 5 (terminal settings).
class NxTerBaseCtr : public NxBaseLevelCtr {
public:
    int getLevel(NxLevelListMgr* holder, NxLevel& out) override;
    // Sets widget()'s geometry when there is a widget.
    virtual void setGeometry(const QRect& rect);
    virtual QWidget* widget() = 0;
    virtual QTableWidget* tableWidget() = 0;
    // Refills one row from the cached record with that id; the default does nothing.
    virtual void updateRow(int row, int id);

    // NxTableHelper::initTable on the table, which is then kept fitted (NxTableHelper::keepFitted).
    void initTable();
    // A list the server refused, whose ask state is `state`, is told with unreadText on a visit
    // of widget() and asked for again through `ask` (nxVisitList); its answer fills the page
    // through the cache's list notice. Called by the page once widget() is the page.
    void visitList(NxListAskState& state, std::function<void()> ask, const QString& unreadText);
    // Row 0: the pages insert row 0 first, so new rows appear at the top.
    QTableWidgetItem* setTopItem(const char* localText, int col, int id);
    QTableWidgetItem* setItem(const char* localText, int row, int col, int id);
    QTableWidgetItem* setItemString(const QString& text, int row, int col, int id);
    void setItemText(QTableWidgetItem* item, const char* localText, int id);
    int itemId(int row, int col);
    // First row whose column-0 id equals id, -1 when none, through the table's NxRowIndex (no walk
    // of the rows). A page that keeps its rows in id order finds it by halving.
    virtual int findRowById(int id);
    int removeRowById(int id);
    int updateRowById(int id);
    void removeRow(int row);
    int clearTable();
    // A terminal may be removed only while it is offline (state 0).
    static bool isOffLine(int state) { return state == 0; }
    static bool isLocalTerminalId(int id) { return (id / 10000) % 10000 == 0; }

protected:
    NxTableHelper m_tableHelper;
};

// The media page's controller: level kind 4 through its advanced level controller.
class NxAdvancedCtr : public NxTerBaseCtr {
public:
    int getLevel(NxLevelListMgr* holder, NxLevel& out) override;

protected:
    NxAdvancedLevelCtr m_advancedLevel;
};
