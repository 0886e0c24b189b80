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

NxGroupMemberDialog::NxGroupMemberDialog(int id)
    : drag(this)
    , m_watch(new NxDeletedWatch(this, id != 0 ? id : -1))
{
    connect(m_watch, static_cast<void (NxDeletedWatch::*)(int)>(&NxDeletedWatch::memberDeleted), this,
            &NxGroupMemberDialog::dropDeletedMember);
}

void NxGroupMemberDialog::dropDeletedMember(int id)
{
    QTableWidget* table = m_form.table;
    if (!table)
        return;
    for (int row = table->rowCount() - 1; row >= 0; --row) {
        const QTableWidgetItem* item = table->item(row, 0);
        if (!item || item->data(Qt::UserRole).toInt() != id)
            continue;
        if (item->checkState() == Qt::Checked)
            m_droppedTicked << NxPeerText::sourceText(item);
        table->removeRow(row);
    }
}

NxGroupMemberDialog::~NxGroupMemberDialog() = default;

void NxGroupMemberDialog::setupEditor(const NxGroupEditForm& form, const QStringList& headers)
{
    m_form = form;
    setMouseTracking(true);
    form.icon->setPixmap(QPixmap(QStringLiteral(":/images/edit20x20.png")));
    setWindowIcon(QIcon(QStringLiteral(":/images/edit20x20.png")));
    form.name->setMaxLength(32);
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
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(checkState);
    NxTableHelper::setItem(table, QByteArray::number(id).constData(), row, 1, 0);
    int col = 2;
    for (const char* text : texts)
        NxTableHelper::setItem(table, text, row, col++, 0);
}

QList<const QTableWidgetItem*> NxGroupMemberDialog::checkedItems() const
{
    QList<const QTableWidgetItem*> items;
    const QTableWidget* table = m_form.table;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 0);
        if (item && item->checkState() == Qt::Checked)
            items << item;
    }
    return items;
}

void NxGroupMemberDialog::slot_stateChanged(int state)
{
    QTableWidget* table = m_form.table;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem* item = table->item(row, 0))
            item->setCheckState(static_cast<Qt::CheckState>(state));
    }
}

void NxGroupMemberDialog::slot_ok_clicked()
{
    const QString name = m_form.name->text();
    if (name.isEmpty()) {
        NxModal::message(QCoreApplication::translate(metaObject()->className(), "The name cannot be empty!"), 1,
                         NxTipsInfo::tipsText());
        return;
    }
    if (!m_droppedTicked.isEmpty()) {
        const QString names = m_droppedTicked.join(QStringLiteral(", "));
        m_droppedTicked.clear();
        NxModal::message(NxDeletedWatch::memberDeletedText(names), 1, NxTipsInfo::tipsText());
    }
    writeRecord(name);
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
