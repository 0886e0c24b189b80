#include "ui/tasks/NxExecTimeDialog.h"

#include "model/services/NxSsTask.h"
#include "ui/base/NxJoinedText.h"
#include "ui/tasks/NxExecTimeViewCtrl.h"
#include "ui_fExectTimeDialog.h"

NxExecTimeDialog::NxExecTimeDialog()
    : ui(new Ui::fExectTimeDialog)
    , drag(this)
{
    ui->setupUi(this);
    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxExecTimeDialog::accept);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &NxExecTimeDialog::reject);
    connect(ui->fCloseBtn, &QPushButton::clicked, this, &NxExecTimeDialog::reject);

    setWindowIcon(QIcon(":/images/edit20x20.png"));
    ui->iconLabel->setPixmap(QPixmap(":/images/edit20x20.png"));
    ui->fNameEdit->setMaxLength(32);
    ui->fNameEdit->setText(QStringLiteral("执行时间"));
    ui->fExecTimeEdit->setTime(proposedTime(QTime::currentTime()));
    setWindowTitle(QStringLiteral("设置时间"));
    ui->fCloseBtn->setFixedSize(23, 25);
    ui->fNameEdit->setFocus();
}

NxExecTimeDialog::~NxExecTimeDialog() = default;

QTime NxExecTimeDialog::proposedTime(const QTime& now)
{
    const int minutes = (now.hour() * 60 + now.minute() + 3) % (24 * 60);
    return QTime(minutes / 60, minutes % 60, 0);
}

void NxExecTimeDialog::setExecTime(const NxSsExecTime& entry)
{
    ui->fNameEdit->setText(QString::fromLocal8Bit(entry.name));
    ui->fExecTimeEdit->setTime(QTime(0, 0, 0).addSecs(static_cast<int>(entry.seconds)));
}

void NxExecTimeDialog::getExecTime(NxSsExecTime& entry) const
{
    const QByteArray name = nxCutUtf8(ui->fNameEdit->text().toLocal8Bit(), NxExecTimeDialogNameBytes);
    if (!name.isEmpty())
        entry.setName(name.toStdString());
    const QTime t = ui->fExecTimeEdit->time();
    entry.seconds = static_cast<int64_t>(t.hour()) * 3600 + t.minute() * 60 + t.second();
}

void NxExecTimeDialog::accept()
{
    if (NxJoinedText::refuse(ui->fNameEdit->text()))
        return;
    QDialog::accept();
}

void NxExecTimeDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxExecTimeDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxExecTimeDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
