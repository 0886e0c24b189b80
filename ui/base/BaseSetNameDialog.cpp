/*
 * Asks for a single name and closes as accepted only after two gates: checkName() refuses an empty
 * field with a message, then committed(), from NxCommitStep, can still keep the dialog open. OK is
 * wired to the overridden accept(), so both gates also hold when code calls accept() directly.
 */
#include "ui/base/BaseSetNameDialog.h"

#include "ui/base/BaseMessageDialog.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui_fBaseSetNameDialog.h"

BaseSetNameDialog::BaseSetNameDialog()
    : ui(new Ui::fSetNameDialog)
    , drag(this)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(":/images/edit20x20.png"));
    ui->iconLabel->setPixmap(QPixmap(":/images/edit20x20.png"));
    ui->fNameEdit->setMaxLength(32);
    setTitle(NxTipsInfo::setNameText());
    ui->fCloseBtn->setFixedSize(23, 25);
    ui->fNameEdit->setFocus();

    connect(ui->fOkBtn, &QPushButton::clicked, this, &BaseSetNameDialog::accept);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &BaseSetNameDialog::reject);
    connect(ui->fCloseBtn, &QPushButton::clicked, this, &BaseSetNameDialog::reject);
}

BaseSetNameDialog::~BaseSetNameDialog() = default;

void BaseSetNameDialog::setTitle(const QString& title)
{
    setWindowTitle(title);
    ui->titleNameLabel->setText(title);
}

// Text beyond the 32 characters set in the constructor is cut by the field.
void BaseSetNameDialog::setName(const char* text)
{
    if (text)
        ui->fNameEdit->setText(QString::fromLocal8Bit(text));
}

QByteArray BaseSetNameDialog::getName() const
{
    return ui->fNameEdit->text().toLocal8Bit();
}

int BaseSetNameDialog::checkName()
{
    const QByteArray entered = getName();
    if (entered.isEmpty()) {
        BaseMessageDialog box(NxTipsInfo::tipsText(), tr("Setting Error!"), 1);
        NxModal::exec(box);
        return -1;
    }
    // Stored before accept() calls committed(), so acceptedName() already returns it during the
    // commit step.
    name = entered;
    return 0;
}

// Cancel and close stay enabled, so the operator can leave while the answer is pending.
void BaseSetNameDialog::setWaiting(bool waiting)
{
    ui->fOkBtn->setEnabled(!waiting);
    ui->fNameEdit->setEnabled(!waiting);
}

void BaseSetNameDialog::accept()
{
    if (checkName() == 0 && committed())
        QDialog::accept();
}

void BaseSetNameDialog::reject()
{
    QDialog::reject();
}

void BaseSetNameDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void BaseSetNameDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void BaseSetNameDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
