#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// Counts, while it lives, the posted calls the application's thread takes: queued signals and
// queued invokeMethod calls.
class PostedCalls : public QObject
{
public:
    PostedCalls() { qApp->installEventFilter(this); }
    ~PostedCalls() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::MetaCall;
        return false;
    }
};
