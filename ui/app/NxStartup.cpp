/*
 * Brings the console up in two steps: startConsole() loads settings, style and translations and
 * builds the protocol object with the objects that depend on it, then runLogin() signs in through
 * LoginDialog. The second step needs the first, because the dialog takes g_manageCenter in its
 * constructor and converts text with the codec installTranslator() sets. The event filter and the
 * translators are static or owned by the application, so they outlast the calls that set them up.
 */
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
#include <QComboBox>
#include <QFile>
#include <QLibraryInfo>
#include <QStyledItemDelegate>
#include <QTextCodec>
#include <QTranslator>

namespace {

// A combo box draws its popup with a menu delegate of its own, which the style sheet's ::item
// rules do not reach; with a QStyledItemDelegate its entries are drawn by them. Set on every
// combo box as it is polished, before it is first shown.
class NxComboPopupDelegates : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            auto* combo = qobject_cast<QComboBox*>(watched);
            // A combo box that already has a styled delegate keeps it, so a repeated polish adds
            // nothing.
            if (combo && !qobject_cast<QStyledItemDelegate*>(combo->itemDelegate()))
                combo->setItemDelegate(new QStyledItemDelegate(combo));
        }
        // False lets the event go on to its widget; the filter sits on the application, so true
        // would stop events everywhere.
        return false;
    }
};

} // namespace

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
    // Static, so applying the sheet again does not install a second filter.
    static NxComboPopupDelegates* delegates = nullptr;
    if (!delegates) {
        delegates = new NxComboPopupDelegates(qApp);
        qApp->installEventFilter(delegates);
    }
}

bool installQtTranslation(const QString& folder)
{
    static QTranslator qtTranslator;
    if (!qtTranslator.load(QStringLiteral("qtbase_zh_CN"), folder)) {
        // A failed load has already discarded the earlier texts, so the emptied translator is
        // taken out.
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
    // With this codec toLocal8Bit() and fromLocal8Bit() convert as UTF-8, also for the command
    // line values in runLogin().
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
    // With all three values one attempt is made without opening the dialog, and its failure
    // returns -1; with two, say address and user, the dialog opens with those filled in.
    if (given == 3)
        dialog.on_login_clicked();
    else
        NxModal::exec(dialog);
    return dialog.isAccepted() ? 0 : -1;
}
