#pragma once

#include <QString>

class InfoCenterMgr;
class QWidget;

// Saves a screenshot of the whole screen as <folder>/smoke-<name>.png; false (with a message)
// when the screen shows one colour only or the file cannot be written.
bool smokeSaveScreen(const QString& folder, const QString& name);
// Processes events for about ms milliseconds.
void smokeSettle(int ms);
// True (with a message otherwise) when the page shows what the demo installation gives it: its
// table lists one of the demo's rows (the system page: the installation's name), looked up in the
// page's own widgets, and the page's own rendering is not one colour.
bool smokeShowsDemoRows(QWidget* page);
// Further screenshots a page needs beyond its own (an open dialog, a queued transfer); returns the
// number of failures.
int smokeExtraShots(InfoCenterMgr& window, QWidget* page, const QString& folder);
