#pragma once

#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QScopedPointer>
#include <QString>

class NxLoginConfig;
namespace Ui { class dialog; }

// The first window: user, password and server address; closes accepted only once the centre
// reports the console online.
class LoginDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    explicit LoginDialog(const QString& presetPassword);
    ~LoginDialog() override;

    bool isAccepted() const { return accepted; }
    NxLoginConfig* loginConfig() const { return config; }

    // Values the start-up takes from the command line.
    void setServerIp(const QString& ip);
    void setUser(const QString& user);
    void setPassword(const QString& password);

public slots:
    void on_login_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    NxDragMove drag;
    QScopedPointer<Ui::dialog> ui;
    QString presetPassword;
    bool accepted = false;
    NxLoginConfig* config = nullptr;
};
