// A peer that knows nothing of this code base but the wire format: it writes its messages by hand,
// cuts the server's byte stream itself, and talks to the ovp-sim program.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

namespace {
struct Answer
{
    QByteArray startLine;
    int cseq = -1;
    QByteArray body;
};

class RawPeer
{
public:
    explicit RawPeer(quint16 port) { socket.connectToHost(QHostAddress::LocalHost, port); }

    bool connected() { return socket.waitForConnected(3000); }

    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }

    // Waits for `n` answers ("OVP/1.0 ..." start lines); server messages between them are skipped.
    QList<Answer> answers(int n)
    {
        QList<Answer> out;
        const bool complete = QTest::qWaitFor([&] {
            buffer += socket.readAll();
            for (;;) {
                const int end = buffer.indexOf("\r\n\r\n");
                if (end < 0)
                    break;
                const QByteArray header = buffer.left(end);
                int length = 0;
                const int at = header.indexOf("Content-Length:");
                if (at >= 0)
                    length = header.mid(at + 15).split('\r').first().trimmed().toInt();
                if (buffer.size() < end + 4 + length)
                    break;
                Answer a;
                a.startLine = header.split('\r').first();
                a.body = buffer.mid(end + 4, length);
                const int c = header.indexOf("\r\nCSeq:");
                if (c >= 0)
                    a.cseq = header.mid(c + 7).split('\r').first().trimmed().toInt();
                buffer.remove(0, end + 4 + length);
                if (a.startLine.startsWith("OVP/1.0 "))
                    out << a;
            }
            return out.size() >= n;
        }, 5000);
        Q_UNUSED(complete); // the caller compares the count
        return out;
    }

    QTcpSocket socket;
    QByteArray buffer;
};

// The login of user "admin" at 2024-01-02 03:04:05 with the digest `digest`.
QByteArray loginText(int cseq, const QByteArray &digest)
{
    const QByteArray body = "{\"Name\":\"admin\",\"PassWord\":\"" + digest + "\",\"Time\":\"2024-01-02 03:04:05\"}\n";
    return "LOGIN OVP/1.0\r\nCSeq: " + QByteArray::number(cseq) + "\r\nPacket-Type:TalkManagerLogin\r\n"
           "Content-Length:" + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// HMAC-SHA1 of "Name$admin$PassWord$secret$Time$2024-01-02 03:04:05" keyed with "secret", and the
// same text signed with an empty password, both computed with an outside tool.
const QByteArray kRightDigest = "641cb04b3e11d11825b7c8c8e1ae491a24291eba";
const QByteArray kWrongDigest = "a6ccacfcb45aa2be781b935a451f3eb2cdfe3120";

QByteArray heartbeat(int cseq)
{
    return "ONLINE OVP/1.0\r\nCSeq: " + QByteArray::number(cseq) + "\r\n\r\n";
}
}

class tst_ovppeer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedWithWrongDigest();
    void loginHeartbeatAndPipelinedRequests();

private:
    QProcess m_sim;
    quint16 m_port = 0;
};

void tst_ovppeer::initTestCase()
{
    m_sim.start(qEnvironmentVariable("NX_BINARY_DIR") + "/ovp-sim",
                {"--port", "0", "--file-port", "0", "--account", "admin:secret"});
    QVERIFY(m_sim.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return m_sim.canReadLine(); }, 10000));
    const QString line = QString::fromLatin1(m_sim.readLine()).trimmed();
    QVERIFY2(line.startsWith("listening on 127.0.0.1:"), qPrintable(line));
    m_port = line.section(':', -1).toUShort();
    QVERIFY(m_port > 0);
}

void tst_ovppeer::cleanupTestCase()
{
    m_sim.kill();
    m_sim.waitForFinished();
}

void tst_ovppeer::refusedWithWrongDigest()
{
    RawPeer peer(m_port);
    QVERIFY(peer.connected());
    peer.send(loginText(1, kWrongDigest));
    peer.send(heartbeat(2));
    const QList<Answer> got = peer.answers(2);
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0].startLine, QByteArray("OVP/1.0 400 FAILED"));
    QCOMPARE(got[0].cseq, 1);
    // Not logged in: the heartbeat is refused too.
    QCOMPARE(got[1].startLine, QByteArray("OVP/1.0 400 FAILED"));
    QCOMPARE(got[1].cseq, 2);
}

void tst_ovppeer::loginHeartbeatAndPipelinedRequests()
{
    RawPeer peer(m_port);
    QVERIFY(peer.connected());
    peer.send(loginText(1, kRightDigest));
    const QList<Answer> login = peer.answers(1);
    QCOMPARE(login.size(), 1);
    QCOMPARE(login[0].startLine, QByteArray("OVP/1.0 200 OK"));
    QCOMPARE(login[0].cseq, 1);

    // Four requests in one write, answered in order, each with its own CSeq.
    peer.send(heartbeat(2) + "GET OVP/1.0\r\nCSeq:3\r\nPacket-Type:GetSystemTime\r\nContent-Length:0\r\n\r\n"
              + heartbeat(4) + "POST OVP/1.0\r\nCSeq: 5\r\nPacket-Type:NoSuchRequest\r\nContent-Length:0\r\n\r\n");
    const QList<Answer> got = peer.answers(4);
    QCOMPARE(got.size(), 4);
    const QList<QByteArray> status = {"OVP/1.0 200 OK", "OVP/1.0 200 OK", "OVP/1.0 200 OK", "OVP/1.0 400 FAILED"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(got[i].cseq, i + 2);
        QCOMPARE(got[i].startLine, status[i]);
    }
    const QJsonObject time = QJsonDocument::fromJson(got[1].body).object();
    bool number = false;
    QVERIFY(time.value("SystemTime").toString().toLongLong(&number) > 0);
    QVERIFY2(number, got[1].body.constData());
}

QTEST_GUILESS_MAIN(tst_ovppeer)
#include "tst_ovppeer.moc"
