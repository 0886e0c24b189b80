/*
 * Builds a captioned dialog around one table and wires only its ways of closing; rows and the add
 * button's action are left to the subclass. Mouse events go to the drag member.
 */
#include "ui/base/NxPickListDialog.h"

#include "ui/base/NxTableHelper.h"
#include "ui_fPickListDialog.h"

#include <QIcon>
#include <QPixmap>

NxPickListDialog::NxPickListDialog(const QString& title, const QStringList& headers, QWidget* parent)
    : ShadowWidget<QDialog>(parent)
    , ui(new Ui::fPickListDialog)
    , drag(this)
{
    ui->setupUi(this);
    // Without tracking, move events would arrive only while a button is held.
    setMouseTracking(true);
    ui->iconLabel->setPixmap(QPixmap(QStringLiteral(":/images/edit20x20.png")));
    setWindowIcon(QIcon(QStringLiteral(":/images/edit20x20.png")));
    setWindowTitle(title);
    ui->titleNameLabel->setText(title);
    ui->dialogCloseBtn->setFixedSize(23, 25);

    QTableWidget* table = ui->fListTableWidget;
    // The columns must exist first, since header labels are applied only to existing columns.
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    NxTableHelper::initTable(table);

    connect(ui->fCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QWidget::close);
}

// Defined where Ui::fPickListDialog is complete, as QScopedPointer needs to delete it.
NxPickListDialog::~NxPickListDialog() = default;

QTableWidget* NxPickListDialog::tableWidget() const
{
    return ui->fListTableWidget;
}

QPushButton* NxPickListDialog::addButton() const
{
    return ui->fAddBtn;
}

void NxPickListDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxPickListDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxPickListDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
