/*
 * Holds the parts of the shared list pages that do not depend on the record type: form set-up, row
 * ids, cell writing and message boxes. A page calls applyLook to set the columns, then the typed
 * controller writes rows through setCell, which stores the record id on the item. currentId and
 * selectedId read that id back from column 0 through the page.
 */
#include "ui/base/NxCommonTableCtrl.h"

#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"

#include "ui_fCommonTableForm.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTableWidget>

#include <algorithm>

QString nxLookupText(const char* context, const char* const* texts, int count, int index,
                     const char* fallback)
{
    // Both ends are checked because the index comes from a peer: with 3 texts, 0 to 2 pick an
    // entry, while -1 and 3 give the fallback. The fallback is translated in the same context, so
    // it needs marking for translation as well.
    const char* text = index >= 0 && index < count ? texts[index] : fallback;
    return QCoreApplication::translate(context, text);
}

NxCommonTableCtrl::NxCommonTableCtrl(NxTerBaseCtr& page, Ui_fCommonTableForm& form)
    : m_page(page)
    , m_form(&form)
{
}

NxCommonTableCtrl::NxCommonTableCtrl(NxTerBaseCtr& page)
    : m_page(page)
    , m_form(nullptr)
{
}

NxCommonTableCtrl::~NxCommonTableCtrl() = default;

QTableWidget* NxCommonTableCtrl::table() const
{
    return m_form ? m_form->fCommonTableWidget : m_page.tableWidget();
}

void NxCommonTableCtrl::applyLook(const NxCommonTableLook& look)
{
    m_page.initTable();
    if (m_form) {
        m_form->tableNameLable->setText(look.title);
        m_form->tableNameLable->setStyleSheet(QStringLiteral("font: 9pt \"微软雅黑\";\ncolor:white"));
        if (!look.configText.isEmpty())
            m_form->fConfigBtn->setText(look.configText);
        if (!look.editText.isEmpty())
            m_form->fEditBtn->setText(look.editText);
        m_form->fConfigBtn->setVisible(look.showConfig);
        m_form->fNewBtn->setVisible(look.showNew);
        m_form->fEditBtn->setVisible(look.showEdit);
        m_form->fDelBtn->setVisible(look.showDelete);
    }

    QTableWidget* t = table();
    // The column count goes first, since the table ignores a header item for a column it does not
    // have.
    t->setColumnCount(look.headers.size());
    for (int col = 0; col < look.headers.size(); ++col)
        t->setHorizontalHeaderItem(col, new QTableWidgetItem(look.headers.at(col)));
}

int NxCommonTableCtrl::currentId() const
{
    const int row = table()->currentRow();
    return row < 0 ? -1 : m_page.itemId(row, 0);
}

int NxCommonTableCtrl::selectedId() const
{
    // Differs from currentId in going by the selection: a table can keep a current row that is no
    // longer selected, and an action on one record must not hit that row.
    const int row = NxTableHelper::selectedCurrentRow(table());
    return row < 0 ? -1 : m_page.itemId(row, 0);
}

QList<int> NxCommonTableCtrl::selectedIds() const
{
    return NxTableHelper::selectedIds(table());
}

namespace NxCommonTableDetail {

void setCell(QTableWidget* table, int row, int col, const QString& text, int id)
{
    auto* item = new QTableWidgetItem;
    NxPeerText::setCellText(item, text);
    item->setData(Qt::UserRole, id);
    // The table takes ownership and deletes the cell's previous item, so a pointer to a cell's
    // item must not be kept across a rewrite.
    table->setItem(row, col, item);
}

bool confirmDelete()
{
    // Only a result of 1 lets deleteSelected go on; anything else ends it before a request is
    // sent.
    return NxModal::message(NxTipsInfo::deleteRecordText(), 1) == 1;
}

void showOnlineRefusal()
{
    NxModal::message(NxTipsInfo::removeOfflineOnlyText(), 1);
}

void showError(const QString& text)
{
    NxModal::message(text, 1);
}

} // namespace NxCommonTableDetail
