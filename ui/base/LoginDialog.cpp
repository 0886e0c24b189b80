/*
 * Collects the address, user and password, hands them to an NxLoginConfig and asks it to connect.
 * The constructor fills the fields from the stored settings, the setters may then overwrite them,
 * and on_login_clicked() takes whatever the fields hold, so a typed login and one from the command
 * line pass the same steps: empty fields, lengths, storing, connecting. A failed attempt leaves
 * the dialog open for another; a successful one sets accepted and closes it.
 */
#include "ui/base/LoginDialog.h"

#include "core/NxLoginConfig.h"
#include "core/NxProcessSettings.h"
#include "ui/base/BaseMessageDialog.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui_fLoginDialog.h"

#include <QIntValidator>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSettings>

LoginDialog::LoginDialog(const QString& preset)
    : drag(this)
    , ui(new Ui::dialog)
    , presetPassword(preset)
{
    ui->setupUi(this);

    // The login settings outlive the dialog: the media page reads the server address later.
    NxLoginConfig* previous = NxLoginConfig::instance();
    config = new NxLoginConfig("config.ini");
    config->setCenter(g_manageCenter);
    // The new object is registered before the old one is deleted, so instance() is not left
    // pointing at a deleted one; deleting a null previous does nothing.
    NxLoginConfig::setInstance(config);
    delete previous;

    setWindowIcon(QIcon(":/images/info32x32.png"));
    QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
    QString title = settings.value(QStringLiteral("Setting/Title")).toString();
    if (title.isEmpty())
        title = QString::fromUtf8("管理中心");
    // The stored title is the installation's name from the server.
    NxPeerText::setElided(ui->login_title_edit, title);
    setWindowTitle(NxPeerText::noticeText(title));
    ui->title_icon_lable->setPixmap(QPixmap(":/images/info18x18.png"));
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MouseTracking);
    ui->dialogCloseBtn->setFixedSize(23, 25);
    ui->dialogMinBtn->setFixedSize(23, 25);
    ui->dialogMinBtn->hide();
    ui->ok_btn->setText(QString::fromUtf8("连接"));
    ui->connect_port_edit->setValidator(new QIntValidator(0, 65535, this));
    ui->connect_ip_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-4]|[01]?\\d\\d?)")),
        this));
    ui->fPassLineEdit->setMaxLength(MaxPasswordLength);
    ui->fPassLineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9]+$")), this));
    ui->ok_btn->setDefault(true);
    // The port is hidden but still in use: it is filled from the settings below and read back by
    // on_login_clicked(), which refuses an empty one.
    ui->fPortLabel->hide();
    ui->connect_port_edit->hide();

    ui->nameLineEdit->setText(QString::fromLocal8Bit(config->user().c_str()));
    ui->fPassLineEdit->setFocus();
    if (!presetPassword.isEmpty())
        setPassword(presetPassword);
    ui->connect_ip_edit->setText(QString::fromLocal8Bit(config->serverIp().c_str()));
    ui->connect_port_edit->setText(QString::number(config->serverPort()));

    connect(ui->ok_btn, &QPushButton::clicked, this, &LoginDialog::on_login_clicked);
    connect(ui->cancel_btn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    accepted = false;
}

LoginDialog::~LoginDialog() = default;

void LoginDialog::setServerIp(const QString& ip)
{
    ui->connect_ip_edit->setText(ip);
}

void LoginDialog::setUser(const QString& user)
{
    ui->nameLineEdit->setText(user);
}

void LoginDialog::setPassword(const QString& password)
{
    givenPassword = password;
    ui->fPassLineEdit->setText(password);
}

// The user name is measured in bytes: six Chinese characters at 3 bytes each in UTF-8 make 18 and
// fit, seven make 21 and do not. The password test concerns only one handed in through
// setPassword(): of 25 characters the field keeps the first 20, and while it still shows exactly
// those the login is refused. A typed password cannot pass the field's own limit.
bool LoginDialog::checkLengths()
{
    QString refusal;
    if (ui->nameLineEdit->text().toLocal8Bit().size() > MaxUserBytes) {
        refusal = tr("User name is too long: at most 19 bytes (6 Chinese characters)!");
    } else if (givenPassword.size() > MaxPasswordLength
               && ui->fPassLineEdit->text() == givenPassword.left(MaxPasswordLength)) {
        refusal = tr("Password is too long: at most 20 characters!");
    }
    if (refusal.isEmpty())
        return true;
    BaseMessageDialog box(QString::fromUtf8("提示"), refusal, 1);
    NxModal::exec(box);
    return false;
}

void LoginDialog::on_login_clicked()
{
    if (ui->connect_port_edit->text().isEmpty() || ui->connect_ip_edit->text().isEmpty()
        || ui->nameLineEdit->text().isEmpty() || ui->fPassLineEdit->text().isEmpty()) {
        BaseMessageDialog box(QString::fromUtf8("提示"), QString::fromUtf8("用户名或者密码不能为空，请重新输入!"), 1);
        NxModal::exec(box);
        return;
    }
    // Refused here, before anything is stored or sent: the login record would not take them
    // and the login would go on with another name or a cut password.
    if (!checkLengths())
        return;
    config->setUser(ui->nameLineEdit->text().toLocal8Bit().toStdString());
    config->setPassword(ui->fPassLineEdit->text().toLocal8Bit().toStdString());
    config->setServerIp(ui->connect_ip_edit->text().toLocal8Bit().toStdString());
    config->setServerPort(ui->connect_port_edit->text().toInt());
    config->save();

    if (config->connectAndLogin() == 0) {
        accepted = true;
        accept();
        return;
    }
    // Only a refusal gets the wrong name or password text; after other failures the dialog stays
    // as it is, with no message from here.
    if (config->isLoginRefused()) {
        BaseMessageDialog box(QString::fromUtf8("提示"), QString::fromUtf8("用户名或者密码错误，请重新输入!"), 1);
        NxModal::exec(box);
    }
}

void LoginDialog::keyPressEvent(QKeyEvent* event)
{
    // Key_Enter is the keypad key. The base handler is not called, so Return has to start the
    // login here rather than through the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        on_login_clicked();
    // Every other key is dropped, so Escape does not close the dialog.
}

void LoginDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void LoginDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void LoginDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
