#ifndef SIGNALLOG_H
#define SIGNALLOG_H

#include <QMutex>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTest>

// A signal spy for signals the receive thread and the test's own thread may
// both emit. QSignalSpy records in the emitting thread into an unguarded list,
// so two emissions at once lose one and a read during an append can see freed
// memory; here every record and every read takes one lock. Reads return
// copies; iterate over snapshot().
class SignalLog : public QSignalSpy
{
public:
    template <typename Func>
    SignalLog(const typename QtPrivate::FunctionPointer<Func>::Object *sender, Func signal)
        : QSignalSpy(sender, signal)
    {
    }

    int qt_metacall(QMetaObject::Call call, int methodId, void **a) override
    {
        QMutexLocker lock(&m_lock);
        return QSignalSpy::qt_metacall(call, methodId, a);
    }

    int count() const { QMutexLocker lock(&m_lock); return QSignalSpy::count(); }
    int size() const { return count(); }
    bool isEmpty() const { return count() == 0; }
    QList<QVariant> at(int i) const { QMutexLocker lock(&m_lock); return QSignalSpy::at(i); }
    QList<QVariant> operator[](int i) const { return at(i); }
    QList<QVariant> first() const { QMutexLocker lock(&m_lock); return QSignalSpy::first(); }
    QList<QVariant> last() const { QMutexLocker lock(&m_lock); return QSignalSpy::last(); }
    QList<QVariant> takeFirst() { QMutexLocker lock(&m_lock); return QSignalSpy::takeFirst(); }
    void clear() { QMutexLocker lock(&m_lock); QSignalSpy::clear(); }
    QList<QList<QVariant>> snapshot() const { QMutexLocker lock(&m_lock); return static_cast<const QList<QList<QVariant>> &>(*this); }

    // QSignalSpy::wait ends its loop from the emitting thread; poll instead.
    bool wait(int timeoutMs = 5000)
    {
        const int before = count();
        return QTest::qWaitFor([&] { return count() > before; }, timeoutMs);
    }

private:
    mutable QMutex m_lock;
};

#endif // SIGNALLOG_H
