#include "ui/tasks/QtSchemePropertyDialog.h"

#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/tasks/QtSchemeInfo.h"
#include "ui_SchemePropertyDialog.h"

QtSchemePropertyDialog::QtSchemePropertyDialog(QtSchemeInfo* parent)
    : ShadowWidget<QDialog>(parent)
    , ui(new Ui::SchemePropertyDialog)
    , drag(this)
{
    ui->setupUi(this);
    connect(ui->fOkButton, &QPushButton::clicked, this, &QtSchemePropertyDialog::accept);
    connect(ui->fCancelButton, &QPushButton::clicked, this, &QtSchemePropertyDialog::reject);
    connect(ui->fCloseBtn, &QPushButton::clicked, this, &QtSchemePropertyDialog::reject);
    ui->fSchemeNameLe->setMaxLength(32);
    ui->fSchemeCommentLe->setMaxLength(64);
}

QtSchemePropertyDialog::~QtSchemePropertyDialog() = default;

void QtSchemePropertyDialog::initNew()
{
}

void QtSchemePropertyDialog::setSchemeText(const QString& name, const QString& comment)
{
    if (!name.isEmpty())
        ui->fSchemeNameLe->setText(name);
    if (!comment.isEmpty())
        ui->fSchemeCommentLe->setText(comment);
}

std::string QtSchemePropertyDialog::getSchemeName() const
{
    return ui->fSchemeNameLe->text().toLocal8Bit().toStdString();
}

std::string QtSchemePropertyDialog::getSchemeComment() const
{
    return ui->fSchemeCommentLe->text().toLocal8Bit().toStdString();
}

void QtSchemePropertyDialog::submit_btn_click()
{
    accept();
}

void QtSchemePropertyDialog::accept()
{
    if (ui->fSchemeNameLe->text().isEmpty()) {
        NxModal::message(QStringLiteral("方案名称不可以空!"), 1, NxTipsInfo::tipsText());
        return;
    }
    if (m_commit && !m_commit())
        return;
    QDialog::accept();
}

void QtSchemePropertyDialog::reject()
{
    QDialog::reject();
}

void QtSchemePropertyDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void QtSchemePropertyDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void QtSchemePropertyDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
