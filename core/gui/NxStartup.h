#pragma once

class NxManageCenter;

// Registers the compiled-in resources (style sheet and images).
void nxInitResources();
// Sets the application style sheet from :/files/talkback_center.css; nothing when missing.
void applyStyleSheet();
// Loads ./translate/zh.qm when present; sets UTF-8 as the locale text codec in any case.
void installTranslator();
// The socket layer needs no start-up on this platform: always 0.
int initNetwork();
// Creates the central protocol object with its managers and makes it the process-wide one.
NxManageCenter* createManageCenter();
// Creates the view-notice maker and the view-side centre on the protocol object.
void createViewCenters(NxManageCenter* center);
// Runs the login from the command line (all of -serverip, -user, -password) or the dialog:
// 0 logged in, -1 not.
int runLogin();
