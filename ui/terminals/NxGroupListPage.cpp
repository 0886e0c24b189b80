/*
 * Base of the pages that list sets in one table and the members of the chosen set in another.
 * setupPage stores the widgets and connects them, so it must run before anything that touches the
 * tables. showList notes the selection by id, clears it and starts the fill; fillEnded restores
 * it. Single changes arrive through changeRow and removeSet, which also tell a running fill.
 * m_shownId is the set whose members are on display, -1 for none, and keeps the member table in
 * step. Reading members, editing and deleting are left to showCachedMembers, editRecord and
 * deleteRecord.
 */
#include "ui/terminals/NxGroupListPage.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxListCache.h"
#include "ui/base/NxEdit.h"
#include "ui/base/NxListVisit.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QTableWidget>

NxGroupListPageBase::NxGroupListPageBase(QWidget* parent)
    : QWidget(parent)
{
}

NxGroupListPageBase::~NxGroupListPageBase() = default;

QWidget* NxGroupListPageBase::widget()
{
    return this;
}

QTableWidget* NxGroupListPageBase::tableWidget()
{
    return m_form.groups;
}

// The class name is the translation context, so the texts passed here are looked up under the
// concrete page's name and each page needs them in its own context.
QString NxGroupListPageBase::pageText(const char* source) const
{
    // metaObject() is the page's own class here: this runs only after its constructor began.
    return QCoreApplication::translate(metaObject()->className(), source);
}

void NxGroupListPageBase::tip(const char* source) const
{
    NxModal::message(pageText(source), 1, NxTipsInfo::tipsText());
}

// Kind 4 is an add and anything else reads as an edit, matching the 4 and 5 that the add and edit
// slots pass to editRecord.
QString NxGroupListPageBase::refusedText(int kind) const
{
    return pageText("Setting Error!") + QLatin1Char('\n') + pageText(kind == 4 ? "Add Error!" : "Edit Error!");
}

// Keeps the address of state, which must therefore live as long as the page. If the list was
// already asked for at build, the first visit only reports an unread list and clears the flag;
// later visits read the list again.
void NxGroupListPageBase::readOnVisit(NxListAskState& state, const QString& unreadText, bool askedAtBuild)
{
    m_listState = &state;
    m_askedAtBuild = askedAtBuild;
    nxOnVisit(this, [this, unreadText] {
        if (m_askedAtBuild) {
            m_askedAtBuild = false;
            nxTellUnread(*m_listState, unreadText);
            return;
        }
        nxVisitReadingListAside(this, m_visitRead, *m_listState, [this] { return rereadList(); }, unreadText);
    });
}

void NxGroupListPageBase::lateCommit(int cseq, int action, bool accepted, const QByteArray& name)
{
    // An open editor hears of the answer first, whether accepted or refused; the message below is
    // only for a refusal nobody has told yet.
    if (m_editorLate)
        m_editorLate(cseq, accepted);
    // takeTold stands left of the || so that it runs for accepted answers too; swapping the
    // operands would skip it for them.
    if (NxEdit::takeTold(cseq) || accepted)
        return;
    const char* source = action == 4   ? "The server refused to add \"%1\"."
                         : action == 5 ? "The server refused the change of \"%1\"."
                                       : "The server refused to delete \"%1\".";
    NxModal::message(pageText(source).arg(NxPeerText::cellText(localToQString(name.constData()))), 1,
                     NxTipsInfo::tipsText());
}

// Column 0 is always the name, so headers lists only the further columns: two headers give a table
// of three.
void NxGroupListPageBase::setupPage(const NxGroupPageForm& form, const QString& title,
                                    const QStringList& headers, const QString& memberHeader)
{
    m_form = form;
    form.configBtn->hide();
    form.editBtn->setText(pageText("Edit"));
    form.title->setText(title);
    form.title->setStyleSheet(QStringLiteral("font: 9pt \"微软雅黑\";\ncolor:white"));

    form.groups->setColumnCount(headers.size() + 1);
    form.groups->setHorizontalHeaderLabels(QStringList{NxTipsInfo::nameText()} + headers);
    NxTableHelper::initTable(form.groups);
    NxTableHelper::keepFitted(form.groups);
    form.members->setColumnCount(1);
    form.members->setHorizontalHeaderLabels({memberHeader});
    NxTableHelper::initTable(form.members);
    NxTableHelper::keepFitted(form.members);

    connect(form.newBtn, &QPushButton::clicked, this, &NxGroupListPageBase::slot_add_clicked);
    connect(form.editBtn, &QPushButton::clicked, this, &NxGroupListPageBase::slot_edit_clicked);
    connect(form.delBtn, &QPushButton::clicked, this, &NxGroupListPageBase::slot_delete_clicked);
    connect(form.groups, &QTableWidget::itemDoubleClicked, this, &NxGroupListPageBase::slot_edit_clicked);
    connect(form.groups, &QTableWidget::itemClicked, this, &NxGroupListPageBase::widget_item_clicked);
    // Covers moves by keyboard or by code, which raise no itemClicked.
    connect(form.groups, &QTableWidget::itemSelectionChanged, this, &NxGroupListPageBase::selectionMoved);
}

void NxGroupListPageBase::showList()
{
    // A fill still running keeps what was selected before it.
    if (!m_slices.filling()) {
        // Ids are kept instead of row numbers, because a set may stand in another row after the
        // fill.
        m_keptSelection = NxTableHelper::selectedIds(m_form.groups);
        m_keptCurrent = itemId(m_form.groups->currentRow(), 0);
    }
    // The fill empties the table in slices; what it leaves selected goes now, without showing
    // another set's members.
    m_redrawing = true;
    // clear() signals the change while it runs; the flag around it makes selectionMoved return, so
    // the member table is not touched.
    if (QItemSelectionModel* selection = m_form.groups->selectionModel())
        selection->clear();
    m_redrawing = false;
    addListRows();
}

// Puts back what showList noted, skipping sets that are gone. With 4 and 9 noted and 9 deleted
// meanwhile, only 4 is selected again, and if 9's members were on display they are cleared.
void NxGroupListPageBase::fillEnded()
{
    QTableWidget* table = m_form.groups;
    QItemSelectionModel* selection = table->selectionModel();
    const int current = findRowById(m_keptCurrent);
    // The current row is set before any row is selected and without selecting it, because
    // selectionMoved looks at the selected current row as soon as the selection changes.
    if (current >= 0)
        selection->setCurrentIndex(table->model()->index(current, 0), QItemSelectionModel::NoUpdate);
    for (int id : m_keptSelection) {
        const int row = findRowById(id);
        if (row >= 0)
            selection->select(table->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    m_keptSelection.clear();
    m_keptCurrent = -1;
    if (m_shownId != -1 && findRowById(m_shownId) < 0)
        clearMembers();
}

// During a fill the change is only noted and an already drawn row updated. Otherwise a set without
// a row is added if m_adds allows it, and a set with one is redrawn, with its members when they
// are the ones shown.
void NxGroupListPageBase::changeRow(int id)
{
    const int row = findRowById(id);
    // A row not drawn yet comes when the fill ends.
    if (m_slices.noteChanged(id)) {
        if (row >= 0)
            updateRow(row, id);
        return;
    }
    if (row < 0) {
        if (m_adds.take(this))
            addCachedRow(id);
        return;
    }
    updateRow(row, id);
    if (id == m_shownId)
        showMembersOf(id);
}

void NxGroupListPageBase::removeSet(int id, bool anySet)
{
    removeRowById(id);
    // A fill still drawing rows must not draw the removed set.
    m_slices.noteChanged(id);
    // With anySet the members go whichever set was removed; otherwise only when they belonged to
    // it.
    if (anySet || id == m_shownId)
        clearMembers();
}

void NxGroupListPageBase::clearMembers()
{
    QTableWidget* table = m_form.members;
    // Runs from the last row up, so a removal does not shift the rows still to be removed.
    for (int row = table->rowCount() - 1; row >= 0; --row)
        table->removeRow(row);
    m_shownId = -1;
}

// The id is noted only when members could be shown. After a failure the old id stays, so the next
// selection change still sees a difference and tries again.
void NxGroupListPageBase::showMembersOf(int id)
{
    if (showCachedMembers(id))
        m_shownId = id;
}

void NxGroupListPageBase::addMemberRow(int id, const std::string& name)
{
    QTableWidget* table = m_form.members;
    // Each member goes in at the top, so the last one added stands first: adding A and then B
    // shows B, A.
    table->insertRow(0);
    NxTableHelper::setItem(table, name.c_str(), 0, 0, id);
}

void NxGroupListPageBase::widget_item_clicked(QTableWidgetItem*)
{
    m_form.editBtn->setEnabled(true);
    m_form.delBtn->setEnabled(true);
    // A click may also unselect (Ctrl+click): with no set selected no members are shown.
    showSelectedMembers();
}

void NxGroupListPageBase::selectionMoved()
{
    if (m_redrawing)
        return;
    const int id = itemId(NxTableHelper::selectedCurrentRow(m_form.groups), 0);
    // Skips the redraw when this set's members are already shown; a click, by contrast, always
    // shows them afresh.
    if (id != m_shownId)
        showSelectedMembers();
}

void NxGroupListPageBase::showSelectedMembers()
{
    const int id = itemId(NxTableHelper::selectedCurrentRow(m_form.groups), 0);
    if (id == -1)
        clearMembers();
    else
        showMembersOf(id);
}

void NxGroupListPageBase::slot_add_clicked()
{
    // Id 0 stands for a set that does not exist yet.
    editRecord(0, 4);
}

void NxGroupListPageBase::slot_edit_clicked()
{
    // Only the set the operator chose: a current row without a selection is none.
    const int id = itemId(NxTableHelper::selectedCurrentRow(m_form.groups), 0);
    if (id == -1)
        return;
    editRecord(id, 5);
}

void NxGroupListPageBase::slot_delete_clicked()
{
    QTableWidget* table = m_form.groups;
    if (table->selectedItems().isEmpty())
        return;
    if (NxModal::message(NxTipsInfo::deleteRecordText(), 1, NxTipsInfo::tipsText()) != 1)
        return;
    // Every accepted delete removes its row at once, so the ids are taken before the first one.
    const QList<int> ids = NxTableHelper::selectedIds(table);
    bool unanswered = false;
    // Each set is its own request, and a failure does not stop the rest. Refusals are reported one
    // by one, while missing answers are gathered for the single message after the loop.
    for (int id : ids) {
        const int result = deleteRecord(id);
        if (result == NxUnanswered::NoAnswer)
            unanswered = true;
        else if (result != 0)
            tip("Delete Error!");
    }
    // Once for the whole selection: the list read again shows which sets are gone.
    if (unanswered)
        NxUnanswered::tell(NxUnanswered::NoAnswer, QString(), [this] { rereadList(); });
}
