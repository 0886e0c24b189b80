/*
 * Drives a dialog in which the operator names a set and ticks its members. Column 0 of the table
 * carries each candidate's check box and id, and the other methods find a row by that id. A
 * deletion notice only hides a row, so a tick counts when its row is both checked and visible. OK
 * runs in a fixed order: name check, telling of dropped members, writing the record, the commit
 * step, then closing. setupEditor has to come before rows are added or OK is handled, because it
 * stores the widgets they use.
 */
#include "ui/terminals/NxGroupMemberDialog.h"

#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

NxGroupMemberDialog::NxGroupMemberDialog()
    : drag(this)
    , m_watch(new NxDeletedWatch(this))
{
    // The cast selects the signature of memberDeleted that takes just the id.
    connect(m_watch, static_cast<void (NxDeletedWatch::*)(int)>(&NxDeletedWatch::memberDeleted), this,
            &NxGroupMemberDialog::hideDeletedMember);
    connect(m_watch, &NxDeletedWatch::memberBack, this, &NxGroupMemberDialog::showMemberAgain);
}

void NxGroupMemberDialog::setCandidateShown(int id, bool shown)
{
    QTableWidget* table = m_form.table;
    // The watch is connected in the constructor, before setupEditor stores the form, so a notice
    // can arrive while there is no table yet.
    if (!table)
        return;
    // The row keeps its place and its tick, for the member may stand again.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 0);
        if (item && item->data(Qt::UserRole).toInt() == id)
            table->setRowHidden(row, !shown);
    }
}

void NxGroupMemberDialog::hideDeletedMember(int id)
{
    setCandidateShown(id, false);
}

void NxGroupMemberDialog::showMemberAgain(int id)
{
    setCandidateShown(id, true);
    // Forgetting the id lets a second deletion of the same member be told again.
    m_toldDeleted.remove(id);
}

// Checks the hidden rows against the watch and records what it returns. If ticked member 5 is
// deleted, the first call returns its name and the next returns nothing; once 5 has come back and
// been deleted again, its name is returned once more.
QStringList NxGroupMemberDialog::untoldDeletedTicks()
{
    QStringList names;
    QTableWidget* table = m_form.table;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 0);
        if (!item || !table->isRowHidden(row))
            continue;
        const int id = item->data(Qt::UserRole).toInt();
        // A member that stands again (a list read again holds it) is a candidate again.
        if (!m_watch->isMemberDeleted(id)) {
            // checkedItems skips hidden rows, so the row has to reappear before the record is
            // written for its tick to count.
            table->setRowHidden(row, false);
            m_toldDeleted.remove(id);
            continue;
        }
        // An unticked member is not marked as told: select-all also ticks hidden rows, and the
        // next OK then names it.
        if (item->checkState() == Qt::Checked && !m_toldDeleted.contains(id)) {
            m_toldDeleted.insert(id);
            names << NxPeerText::sourceText(item);
        }
    }
    return names;
}

NxGroupMemberDialog::~NxGroupMemberDialog() = default;

void NxGroupMemberDialog::setupEditor(const NxGroupEditForm& form, const QStringList& headers)
{
    m_form = form;
    setMouseTracking(true);
    form.icon->setPixmap(QPixmap(QStringLiteral(":/images/edit20x20.png")));
    setWindowIcon(QIcon(QStringLiteral(":/images/edit20x20.png")));
    form.name->setMaxLength(32);
    // The name column is added in front of the caller's headers, so their first entry heads the id
    // column: three headers give four columns.
    form.table->setColumnCount(headers.size() + 1);
    form.table->setHorizontalHeaderLabels(QStringList{NxTipsInfo::nameText()} + headers);
    NxTableHelper::initTable(form.table);
    NxTableHelper::keepFitted(form.table);
    form.closeBtn->setFixedSize(23, 25);

    connect(form.okBtn, &QPushButton::clicked, this, &NxGroupMemberDialog::slot_ok_clicked);
    connect(form.all, &QCheckBox::stateChanged, this, &NxGroupMemberDialog::slot_stateChanged);
    connect(form.cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(form.closeBtn, &QPushButton::clicked, this, &QWidget::close);
}

void NxGroupMemberDialog::setTitle(const QString& title)
{
    setWindowTitle(title);
    m_form.title->setText(title);
}

void NxGroupMemberDialog::addCandidateRow(const std::string& name, int id, Qt::CheckState checkState,
                                          std::initializer_list<const char*> texts)
{
    QTableWidget* table = m_form.table;
    const int row = table->rowCount();
    table->insertRow(row);
    QTableWidgetItem* item = NxTableHelper::setItem(table, name.c_str(), row, 0, id);
    // Leaving out the editable flag keeps the operator from changing a member's name in the table.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(checkState);
    NxTableHelper::setItem(table, QByteArray::number(id).constData(), row, 1, 0);
    // Columns 0 and 1 hold name and id, so two further texts land in columns 2 and 3.
    int col = 2;
    for (const char* text : texts)
        NxTableHelper::setItem(table, text, row, col++, 0);
}

// The table keeps ownership of the returned items, so the pointers hold only while their rows
// exist.
QList<const QTableWidgetItem*> NxGroupMemberDialog::checkedItems() const
{
    QList<const QTableWidgetItem*> items;
    const QTableWidget* table = m_form.table;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 0);
        if (item && item->checkState() == Qt::Checked && !table->isRowHidden(row))
            items << item;
    }
    return items;
}

void NxGroupMemberDialog::slot_stateChanged(int state)
{
    QTableWidget* table = m_form.table;
    for (int row = 0; row < table->rowCount(); ++row) {
        // The check box's state has the same numbers as Qt::CheckState: 0 clears and 2 ticks.
        if (QTableWidgetItem* item = table->item(row, 0))
            item->setCheckState(static_cast<Qt::CheckState>(state));
    }
}

void NxGroupMemberDialog::writeShown()
{
    writeRecord(m_form.name->text());
}

void NxGroupMemberDialog::slot_ok_clicked()
{
    const QString name = m_form.name->text();
    if (name.isEmpty()) {
        // metaObject is virtual, so the context is the derived editor's class, where tr here would
        // use this base class.
        NxModal::message(QCoreApplication::translate(metaObject()->className(), "The name cannot be empty!"), 1,
                         NxTipsInfo::tipsText());
        return;
    }
    // Comes before writeRecord because it also shows members again that are no longer deleted.
    const QStringList dropped = untoldDeletedTicks();
    if (!dropped.isEmpty())
        NxModal::message(NxDeletedWatch::memberDeletedText(dropped.join(QStringLiteral(", "))), 1,
                         NxTipsInfo::tipsText());
    writeRecord(name);
    // After a refused step the dialog stays open with its input, and the next OK writes the record
    // anew.
    if (!committed())
        return;
    accept();
}

void NxGroupMemberDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxGroupMemberDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxGroupMemberDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
