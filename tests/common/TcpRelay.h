#pragma once

// A TCP relay on 127.0.0.1 standing in for a server that goes away and comes back: while open it
// accepts on its port and pipes each connection to the target port; close() stops listening and
// drops every connection, so the port is closed as if the server had stopped. The port stays
// the same across close and open. cutAfter(n) lets n more bytes of the server's answers through
// and then closes as close() does: a server that stops in the middle of an answer. The relay
// runs on its own thread: a client that blocks the test's thread while it waits for the server
// (the log database's client) is still served.

#include <QHostAddress>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

class NxTcpRelayWorker : public QObject
{
public:
    explicit NxTcpRelayWorker(quint16 target) : m_server(new QTcpServer(this)), m_target(target)
    {
        connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    bool listen(quint16 port)
    {
        return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, port);
    }

    void stop()
    {
        m_server->close();
        for (const QPointer<QTcpSocket>& s : m_sockets) {
            if (s) {
                s->abort();
                s->deleteLater();
            }
        }
        m_sockets.clear();
        m_budget = -1;
    }

    void cutAfter(qint64 bytes) { m_budget = bytes; }

private:
    void accept()
    {
        while (QTcpSocket* in = m_server->nextPendingConnection()) {
            in->setParent(this);
            auto* out = new QTcpSocket(this);
            m_sockets << in << out;
            // Bytes for a side still connecting wait in its write buffer.
            connect(in, &QTcpSocket::readyRead, out, [in, out] { out->write(in->readAll()); });
            connect(out, &QTcpSocket::readyRead, in, [this, in, out] {
                const QByteArray data = out->readAll();
                if (m_budget < 0 || data.size() <= m_budget) {
                    if (m_budget >= 0)
                        m_budget -= data.size();
                    in->write(data);
                    return;
                }
                in->write(data.left(int(m_budget)));
                in->flush();
                stop();
            });
            for (QTcpSocket* side : {in, out}) {
                QTcpSocket* other = side == in ? out : in;
                connect(side, &QTcpSocket::disconnected, other, [other] { other->disconnectFromHost(); });
                connect(side, &QAbstractSocket::errorOccurred, other, [other] { other->abort(); });
            }
            out->connectToHost(QHostAddress::LocalHost, m_target);
        }
    }

    QTcpServer* m_server;
    quint16 m_target;
    QList<QPointer<QTcpSocket>> m_sockets;
    qint64 m_budget = -1;       // bytes of answers still let through; -1 without a cut
};

class NxTcpRelay
{
public:
    // Picks a free port now; nothing listens on it until open().
    explicit NxTcpRelay(quint16 target) : m_worker(new NxTcpRelayWorker(target))
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        m_worker->moveToThread(&m_thread);
        m_thread.start();
    }

    ~NxTcpRelay()
    {
        close();
        m_thread.quit();
        m_thread.wait();
        delete m_worker;
    }

    quint16 port() const { return m_port; }

    bool open()
    {
        bool ok = false;
        QMetaObject::invokeMethod(m_worker, [this, &ok] { ok = m_worker->listen(m_port); },
                                  Qt::BlockingQueuedConnection);
        return ok;
    }

    void close()
    {
        QMetaObject::invokeMethod(m_worker, [this] { m_worker->stop(); }, Qt::BlockingQueuedConnection);
    }

    void cutAfter(qint64 bytes)
    {
        QMetaObject::invokeMethod(m_worker, [this, bytes] { m_worker->cutAfter(bytes); }, Qt::BlockingQueuedConnection);
    }

    NxTcpRelay(const NxTcpRelay&) = delete;
    NxTcpRelay& operator=(const NxTcpRelay&) = delete;

private:
    QThread m_thread;
    NxTcpRelayWorker* m_worker;
    quint16 m_port = 0;
};
