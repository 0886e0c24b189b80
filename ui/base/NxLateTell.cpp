/*
 * Uses a guarded pointer as the already-connected flag.
 */
#include "ui/base/NxLateTell.h"

#include <QCoreApplication>

void nxConnectOnce(QPointer<QObject>& once, const std::function<void(QObject* context)>& connect)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application, `once` stays null and later calls retry.
    if (once || !app || !connect)
        return;
    once = new QObject(app);
    connect(once);
}
