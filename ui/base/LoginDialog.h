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

    // The longest user name the login carries, in bytes of the local 8-bit text (the login record
    // holds 20 bytes with the terminating zero).
    static constexpr int MaxUserBytes = 19;
    // The longest password the field holds.
    static constexpr int MaxPasswordLength = 20;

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
    // Refuses a user name or password the login record cannot hold (with a message); true
    // when both fit.
    bool checkLengths();

    QString presetPassword;
    // The password handed in by the start-up, kept whole: the field cuts what is longer than it
    // holds, and a cut password must not be sent as if it were the operator's (once the operator
    // has edited the field, its text no longer is the cut one).
    QString givenPassword;
    bool accepted = false;
    NxLoginConfig* config = nullptr;
};
