#include "ui/base/BaseMessageDialog.h"

#include "ui/base/NxPeerText.h"
#include "ui_fBaseMessageDialog.h"

BaseMessageDialog::BaseMessageDialog(const QString& title, const QString& text, int type)
    : drag(this)
    , ui(new Ui::messageDialog)
    , titleText(title)
    , shownText(text)
    , boxType(type)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(":/images/info32x32.png"));
    setWindowTitle(QString::fromUtf8("信息"));
    ui->iconLabel->setPixmap(QPixmap(":/images/info18x18.png"));
    ui->dialogCloseBtn->setFixedSize(23, 25);
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MouseTracking);

    if (type == 1) {
        ui->cancelButton->hide();
    } else if (type == 2) {
        ui->ConfirmButton->hide();
    } else if (type == 4) {
        ui->cancelButton->hide();
        ui->ConfirmButton->hide();
    }

    // Texts may carry names from the server: never let them be read as rich text.
    NxPeerText::setPlain(ui->messageTitle, titleText);
    ui->infoTextEdit->setAlignment(Qt::AlignCenter);
    ui->infoTextEdit->setReadOnly(true);

    // A short text (up to 21 characters) stands one line lower than a longer one. A very long
    // text (a refusal or a terminal name from the server) is cut first: laying out tens of
    // thousands of characters would block the screen each time the box shows.
    const QString shown = NxPeerText::noticeText(text);
    const QString indent(4, QLatin1Char(' '));
    const int length = indent.size() + shown.size();
    shownText = indent + (length <= 25 ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n")) + indent + shown;
    ui->infoTextEdit->setPlainText(shownText);

    connect(ui->ConfirmButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->cancelButton, &QPushButton::clicked, this, &QWidget::close);

    if (type == 4) {
        closeTimer.setSingleShot(true);
        connect(&closeTimer, &QTimer::timeout, this, &QWidget::close);
        closeTimer.start(1500);
    }
}

BaseMessageDialog::~BaseMessageDialog() = default;

void BaseMessageDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void BaseMessageDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void BaseMessageDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
