#include "ui/app/NxStartup.h"

#include "core/NxLoginConfig.h"
#include "core/NxManageCenter.h"
#include "core/NxProcessSettings.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/devices/NxViewCtrl.h"
#include "ui/app/NxNetLosssHandle.h"
#include "ui/base/LoginDialog.h"
#include "ui/base/NxModal.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTextCodec>
#include <QTranslator>

void nxInitResources()
{
    Q_INIT_RESOURCE(talkback);
}

void applyStyleSheet()
{
    QFile file(QStringLiteral(":/files/talkback_center.css"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    qApp->setStyleSheet(QString::fromLatin1(file.readAll()));
}

bool installQtTranslation(const QString& folder)
{
    static QTranslator qtTranslator;
    if (!qtTranslator.load(QStringLiteral("qtbase_zh_CN"), folder)) {
        QCoreApplication::removeTranslator(&qtTranslator);
        return false;
    }
    QCoreApplication::installTranslator(&qtTranslator);
    return true;
}

void installTranslator()
{
    // Qt's first: a translator installed later is asked first, so the console's own texts win.
    installQtTranslation(QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    static QTranslator translator;
    if (translator.load(QStringLiteral("./translate/zh.qm")))
        QCoreApplication::installTranslator(&translator);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void createViewCenters(NxManageCenter* center)
{
    NxCreateViewCtrMgr::create();
    NxViewCtrCenter::create(center);
}

NxManageCenter* startConsole(QApplication& app)
{
    loadPortSettings();
    applyStyleSheet();
    installTranslator();
    initNetwork();
    NxManageCenter* center = createManageCenter();
    g_manageCenter = center;
    createViewCenters(center);
    NxNetLosssHandle::create(center, &app);
    return center;
}

int runLogin()
{
    const char* serverIp = commandLineValue("-serverip");
    const char* user = commandLineValue("-user");
    const char* password = commandLineValue("-password");
    const int given = (serverIp ? 1 : 0) + (user ? 1 : 0) + (password ? 1 : 0);
    if (password)
        g_loginPassword = QString::fromLocal8Bit(password);
    if (const char* mode = commandLineValue("-max"))
        g_windowMode = QString::fromLatin1(mode).toInt();

    LoginDialog dialog(g_loginPassword);
    if (serverIp)
        dialog.setServerIp(QString::fromLocal8Bit(serverIp));
    if (user)
        dialog.setUser(QString::fromLocal8Bit(user));
    if (password)
        dialog.setPassword(QString::fromLocal8Bit(password));
    if (given == 3)
        dialog.on_login_clicked();
    else
        NxModal::exec(dialog);
    return dialog.isAccepted() ? 0 : -1;
}
