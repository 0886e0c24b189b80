#pragma once

#include <QObject>
#include <QString>

class NxManageCenter;
class QApplication;

// Turns the link's loss and terminal-conflict callbacks (receive thread) into notices shown on
// the GUI thread. A loss notice closes every window, which ends the console.
class NxNetLosssHandle : public QObject
{
    Q_OBJECT
public:
    // Creates the handler once; later calls return the existing one.
    static NxNetLosssHandle* create(NxManageCenter* center, QApplication* application);
    static NxNetLosssHandle* instance();
    static void destroy();

    NxNetLosssHandle(NxManageCenter* center, QApplication* application);

    // The lines listing the terminals of a conflict body, sorted by id.
    static QString conflictLines(const QString& json);
    bool isConflictShown() const { return conflictShown; }

signals:
    void netloss_signal();
    void device_conflict_signal(QString json_str);

private slots:
    void slot_netloss();
    void slot_device_conflict(QString json_str);

private:
    NxManageCenter* center;
    QApplication* application;
    bool conflictShown = false;
};

// Declared for completeness of the console's notices; nothing creates it.
class NxDeviceConflictHandle : public QObject
{
    Q_OBJECT
signals:
    void conflict_signal();
private slots:
    void slot_conflict();
};
