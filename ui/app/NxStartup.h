#pragma once

class NxManageCenter;
class QApplication;
class QString;

// Registers the compiled-in resources (style sheet and images).
void nxInitResources();
// Sets the application style sheet from :/files/talkback_center.css; nothing when missing.
void applyStyleSheet();
// Installs Qt's own Chinese translation (file dialogs, standard buttons) from Qt's translations
// folder, then ./translate/zh.qm; each only when it loads. Sets UTF-8 as the locale text codec in
// any case.
void installTranslator();
// Installs qtbase_zh_CN.qm of the folder in place of the one installed before; false, with none
// installed, when the folder has none.
bool installQtTranslation(const QString& folder);
// Creates the view-notice maker and the view-side centre on the protocol object.
void createViewCenters(NxManageCenter* center);
// Runs the login from the command line (all of -serverip, -user, -password) or the dialog:
// 0 logged in, -1 not.
int runLogin();
// The console's start-up once the application object exists: port settings, style sheet,
// translation, network, the protocol object (also in g_manageCenter), the view centres and the
// connection-loss notices, in that order. Returns the protocol object; the caller logs in next.
NxManageCenter* startConsole(QApplication& app);
