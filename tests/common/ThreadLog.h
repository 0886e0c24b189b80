#ifndef THREADLOG_H
#define THREADLOG_H

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

#include <cstdio>
#include <mutex>

// QtTest's message handler reads the name of the running test function and data row, which its
// own thread changes between rows: a message another thread (the link's receive thread, the file
// client) logs in that moment can read a row that is gone. Debug and info messages of other
// threads are written to standard error here instead; warnings still reach QtTest, which matches
// them against the messages a test said it expects. A handler a test installs later (to capture
// what is logged) still sees every message first. Installed once, by the fixtures that start a link.
namespace ThreadLog {

inline QtMessageHandler &previous()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QCoreApplication *app = QCoreApplication::instance();
    const bool otherThread = app && QThread::currentThread() != app->thread();
    if (otherThread && (type == QtDebugMsg || type == QtInfoMsg)) {
        static std::mutex lock;
        std::lock_guard<std::mutex> guard(lock);
        std::fprintf(stderr, "%s%s%s\n", context.category && qstrcmp(context.category, "default") ? context.category : "",
                     context.category && qstrcmp(context.category, "default") ? ": " : "", qPrintable(text));
        return;
    }
    if (previous())
        previous()(type, context, text);
}

inline void install()
{
    static std::once_flag once;
    std::call_once(once, [] { previous() = qInstallMessageHandler(&handle); });
}

} // namespace ThreadLog

#endif // THREADLOG_H
