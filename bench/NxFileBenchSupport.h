#pragma once

// Shared by the file-transfer benchmarks: a patterned file and the raw socket copy that is the
// baseline of every download figure.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace NxFileBench {

inline bool writePattern(const QString &path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 31 + 7);
    for (qint64 done = 0; done < size; done += block.size())
        f.write(block.constData(), qMin<qint64>(block.size(), size - done));
    return true;
}

// A plain socket copy: one thread sends the file, this one writes what arrives.
inline qint64 timeRawCopy(const QString &source, const QString &target, qint64 size)
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return -1;
    const quint16 port = server.serverPort();
    QThread *sender = QThread::create([&server, source] {
        if (!server.waitForNewConnection(10000))
            return;
        QTcpSocket *s = server.nextPendingConnection();
        QFile f(source);
        f.open(QIODevice::ReadOnly);
        while (!f.atEnd()) {
            s->write(f.read(256 * 1024));
            while (s->bytesToWrite() > 1024 * 1024)
                s->waitForBytesWritten(10000);
        }
        while (s->bytesToWrite() > 0)
            s->waitForBytesWritten(10000);
        s->disconnectFromHost();
        delete s;
    });
    server.moveToThread(sender);
    QElapsedTimer t;
    t.start();
    sender->start();
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    s.waitForConnected(10000);
    QFile out(target);
    out.open(QIODevice::WriteOnly);
    qint64 got = 0;
    while (got < size && (s.bytesAvailable() > 0 || s.waitForReadyRead(10000))) {
        const QByteArray chunk = s.readAll();
        out.write(chunk);
        got += chunk.size();
    }
    out.close();
    const qint64 ms = t.elapsed();
    sender->wait();
    delete sender;
    return got == size ? ms : -1;
}

} // namespace NxFileBench
