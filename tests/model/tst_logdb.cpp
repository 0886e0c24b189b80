// Runs against the private MariaDB instance that scripts/test.sh starts and seeds with
// scripts/logdb/fixture.sql; NX_TEST_MYSQL_HOST/PORT/USER/PASSWORD tell where it is.
#include "common/LogDbEnv.h"
#include "model/services/NxLogDatabase.h"
#include "model/services/NxMySqlConnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

// Checks the log paging and counting functions, and the one shared NxMySqlConnection beneath them,
// against a live server whose rows are known in advance. Qt Test runs the slots in the order they
// are declared, and that order matters because the connection is a singleton whose state carries
// over from slot to slot. The early tests need a connection that was never opened, the next ones
// leave it opened but failing, and openAndCount brings it up for the row, result and thread tests
// that follow. The account and port travel through config.ini in the current folder, which
// openLogDatabase reads, while the host is passed as an argument.
class TestLogDb : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Filled once in initTestCase. connectFailureWithinLimit swaps the password for a moment, and
    // later tests rely on the real one being back.
    QByteArray m_host, m_user, m_password;
    int m_port = 0;

    // Rewrites ./config.ini (the test runs inside its own temporary folder).
    void writeConfig(int port, bool withUser, bool withPassword)
    {
        // Without the removal, keys of an earlier call would survive: the "password only" row
        // would still find the user written by "user only" and no longer test a missing account.
        QFile::remove(QStringLiteral("config.ini"));
        QSettings s(QStringLiteral("config.ini"), QSettings::IniFormat);
        s.setValue(QStringLiteral("Setting/MySqlPort"), port);
        if (withUser)
            s.setValue(QStringLiteral("Setting/MySqlUser"), QString::fromUtf8(m_user));
        if (withPassword)
            s.setValue(QStringLiteral("Setting/MySqlPassword"), QString::fromUtf8(m_password));
        s.sync();
    }

    static int unusedPort()
    {
        // Port 0 lets the system pick a free port. Once the probe has closed, nothing listens
        // there, so a connect is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();  // closed again when probe goes out of scope
    }

private slots:
    void initTestCase()
    {
        LogDbEnv env;
        NX_NEED_LOGDB(env);
        m_host = env.host;
        m_port = env.port;
        m_user = env.user;
        m_password = env.password;
        QVERIFY(m_dir.isValid());
        // writeConfig uses a relative path, so this must come before its first call; otherwise
        // config.ini would be removed and rewritten in whatever folder the test was started from.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    // Has to run before any test that opens the database. A query may reconnect with stored
    // parameters, but with none stored it must return -1 and leave the connection unopened.
    void queryBeforeOpenDoesNotConnect()
    {
        std::vector<NxLogRecord> rows;
        QCOMPARE(getTermLogCount(), -1);
        QCOMPARE(getUserLogPage(rows, 0, 100), -1);
        QVERIFY(!ensureLogDbConnected());
        QVERIFY2(!NxMySqlConnection::instance()->isOpened(), "a query before an open must not connect");
    }

    void openWithoutAccountFails_data()
    {
        QTest::addColumn<bool>("withUser");
        QTest::addColumn<bool>("withPassword");
        QTest::newRow("no account") << false << false;
        QTest::newRow("user only") << true << false;
        QTest::newRow("password only") << false << true;
    }

    void openWithoutAccountFails()
    {
        QFETCH(bool, withUser);
        QFETCH(bool, withPassword);
        // Host and port are the working ones, so only the incomplete account can make the open
        // fail. Nothing is stored in that case: isOpened stays false, unlike after a failed
        // connect.
        writeConfig(m_port, withUser, withPassword);
        QCOMPARE(openLogDatabase(m_host.toStdString()), -1);
        QVERIFY(!NxMySqlConnection::instance()->isOpened());
    }

    void connectFailureWithinLimit_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<int>("kind");  // 0 nothing listens, 1 silent listener, 2 wrong password
        QTest::newRow("refused") << QByteArray("127.0.0.1") << 0;
        QTest::newRow("silent server") << QByteArray("127.0.0.1") << 1;
        QTest::newRow("wrong password") << QByteArray() << 2;
        // Kind 3 has no branch of its own in the test: it runs with the server's real port and
        // account, so only the host differs from an open that works.
        QTest::newRow("empty host") << QByteArray("") << 3;
    }

    void connectFailureWithinLimit()
    {
        QFETCH(QByteArray, host);
        QFETCH(int, kind);
        // Declared outside the branch so that it keeps listening while the open runs. The system
        // completes the TCP handshake from the listen queue, and the client then waits for a
        // greeting that never comes, so only a time limit on the client's side can end the wait.
        QTcpServer silent;  // accepts at the TCP level but never greets
        int port = m_port;
        if (kind == 0)
            port = unusedPort();
        if (kind == 1) {
            QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
            port = silent.serverPort();
        }
        if (kind == 2) {
            // The real server must be reached for the password to be what fails.
            host = m_host;
            // writeConfig takes the password from the member, so the wrong one is put there just
            // for that call. No check that could return early stands between the swap and the
            // restore.
            QByteArray saved = m_password;
            m_password = "not-the-password";
            writeConfig(port, true, true);
            m_password = saved;
        } else {
            writeConfig(port, true, true);
        }

        QElapsedTimer t;
        t.start();
        QCOMPARE(openLogDatabase(host.toStdString()), -1);
        QVERIFY2(t.elapsed() < 2500, qPrintable(QString("open took %1 ms").arg(t.elapsed())));
        // isOpened tells that parameters are held, isConnected that the session is up. A failed
        // connect leaves the first true and the second false.
        QVERIFY(NxMySqlConnection::instance()->isOpened());
        QVERIFY(!NxMySqlConnection::instance()->isConnected());
        // The next query tries the stored parameters again and fails the same way.
        QCOMPARE(getTalkLogCount(), -1);
    }

    void openAndCount()
    {
        // The session opened here stays in use up to changedPortOrHostReconnects, and the tests in
        // between do not open it themselves.
        writeConfig(m_port, true, true);
        QCOMPARE(openLogDatabase(m_host.toStdString()), 0);
        QVERIFY(NxMySqlConnection::instance()->isConnected());
        QCOMPARE(openLogDatabase(m_host.toStdString()), 0);  // same parameters: kept as is
        QCOMPARE(getTalkLogCount(), 3);
        QCOMPARE(getTermLogCount(), 205);
        QCOMPARE(getUserLogCount(), 3);
    }

    void termLogPages_data()
    {
        // 64 bits wide on purpose: cut to a signed 32-bit int, 2^31 would become -2147483648,
        // which the server rejects as an offset, and the call would fail instead of giving an
        // empty page.
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("firstId");
        QTest::addColumn<int>("lastId");
        QTest::newRow("page 1") << qint64(0) << 100 << 100 << 205 << 106;
        // Pages run from the newest id down. With ids 205 to 1, skipping 100 rows starts at 105,
        // and 100 rows end at 6.
        QTest::newRow("page 2") << qint64(100) << 100 << 100 << 105 << 6;
        QTest::newRow("last page") << qint64(200) << 100 << 5 << 5 << 1;
        // An offset past the last row is a success with no rows, not an error. The ids of such a
        // row are placeholders that the test does not compare.
        QTest::newRow("past the end") << qint64(300) << 100 << 0 << 0 << 0;
        // Offsets of the pages of a count beyond 32 bits go into the statement as they are.
        QTest::newRow("offset 2^31") << qint64(2147483648LL) << 100 << 0 << 0 << 0;
        QTest::newRow("offset beyond 32 bits") << qint64(99999999900LL) << 100 << 0 << 0 << 0;
    }

    void termLogPages()
    {
        QFETCH(qint64, offset);
        QFETCH(int, count);
        QFETCH(int, size);
        QFETCH(int, firstId);
        QFETCH(int, lastId);
        std::vector<NxLogRecord> rows;
        QCOMPARE(getTermLogPage(rows, offset, count), 0);
        QCOMPARE(int(rows.size()), size);
        if (size > 0) {
            QCOMPARE(rows.front().id, firstId);
            QCOMPARE(rows.back().id, lastId);
        }
    }

    void termLogRowsAndNulls()
    {
        // The row already held stays at index 0, so the three fetched records, ids 205, 204 and
        // 203, are at indexes 1 to 3.
        std::vector<NxLogRecord> rows(1);  // the page appends to what the caller holds
        QCOMPARE(getTermLogPage(rows, 0, 3), 0);
        QCOMPARE(int(rows.size()), 4);
        const NxLogRecord &nullType = rows[1];
        QCOMPARE(nullType.id, 205);
        QCOMPARE(nullType.type, std::string("0"));
        QCOMPARE(nullType.date, std::to_string(1700000000 + 205 * 60));
        QCOMPARE(nullType.terminalId, 105);
        QCOMPARE(nullType.name, std::string("Term105"));
        QCOMPARE(nullType.ip, std::string("192.168.1.205"));
        QCOMPARE(nullType.content, std::string("event 205"));
        const NxLogRecord &utf8 = rows[2];
        QCOMPARE(QString::fromStdString(utf8.name), QStringLiteral("大厅终端"));
        QCOMPARE(utf8.ip, std::string());
        // 203 % 3 is 2, so ELT, which counts from 1, takes its third string.
        QCOMPARE(rows[3].type, std::string("CAP"));  // ELT(1 + 203 % 3, ...)
    }

    void talkAndUserRows()
    {
        std::vector<NxLogRecord> talk(5);  // the talk page replaces the caller's rows
        QCOMPARE(getTalkLogPage(talk, 0, 100), 0);
        QCOMPARE(int(talk.size()), 3);
        QCOMPARE(talk[0].id, 3);
        QCOMPARE(talk[0].recordFile, std::string());
        // Absent values come back as 0 for numbers and as empty strings for text, so callers need
        // no separate null check.
        const NxLogRecord &nulls = talk[1];
        QCOMPARE(nulls.id, 2);
        QCOMPARE(nulls.calledId, 0);
        QCOMPARE(nulls.endTime, std::string());
        QCOMPARE(nulls.calledName, std::string());
        QCOMPARE(nulls.callerId, 603);
        QCOMPARE(nulls.type, std::string("2"));
        const NxLogRecord &full = talk[2];
        QCOMPARE(full.date, std::string("1700000100"));
        QCOMPARE(full.endTime, std::string("1700000160"));
        QCOMPARE(full.callerName, std::string("Desk A"));
        QCOMPARE(full.calledId, 602);
        QCOMPARE(full.content, std::string("call"));
        QCOMPARE(full.recordFile, std::string("/rec/1.mp3"));

        std::vector<NxLogRecord> users;
        QCOMPARE(getUserLogPage(users, 0, 2), 0);
        QCOMPARE(int(users.size()), 2);
        QCOMPARE(users[0].id, 3);
        QCOMPARE(users[0].name, std::string());
        QCOMPARE(users[0].content, std::string("changed volume"));
        QCOMPARE(users[1].content, std::string());
        QCOMPARE(users[1].ip, std::string("10.0.0.5"));
        QCOMPARE(users[1].date, std::string("1700000020"));
        // User pages append, as the terminal log's do: the two rows held stay, and offset 2 of
        // three rows adds just one although two were asked for.
        QCOMPARE(getUserLogPage(users, 2, 2), 0);
        QCOMPARE(int(users.size()), 3);
        QCOMPARE(users[2].name, std::string("admin"));
    }

    void resultTable()
    {
        NxMySqlConnection *c = NxMySqlConnection::instance();
        // The process id in the name keeps test processes that use the same server at once from
        // colliding on the table.
        const QByteArray table = "scratch_" + QByteArray::number(QCoreApplication::applicationPid());
        NxMySqlResult r;
        QCOMPARE(c->query(("create table " + table + " (id int auto_increment primary key, v varchar(40))").constData(), r), 0);
        QCOMPARE(r.resultColumns(), 0);

        // The trailing backslash is the hard case: left unescaped, it would escape the closing
        // quote of the SQL literal. The select below checks that the text comes back unchanged.
        const std::string quoted = c->escapeString("it's a \"test\"\\");
        QCOMPARE(c->query(("insert into " + table + " (v) values ('" + QByteArray::fromStdString(quoted)
                           + "'), (NULL), ('x')").constData(), r), 0);
        QCOMPARE(r.rowCount(), 3);
        QCOMPARE(r.insertId(), 1);  // the first id of a multi-row insert

        QCOMPARE(c->query(("update " + table + " set v = 'y' where id > 1").constData(), r), 0);
        // For a statement without a result set rowCount gives the rows affected, here ids 2 and 3.
        // There are no fields then, and getValue returns null.
        QCOMPARE(r.rowCount(), 2);
        QCOMPARE(r.fieldCount(), 0);
        QVERIFY(r.getValue(0, 0) == nullptr);

        QCOMPARE(c->query(("select id, v from " + table + " order by id").constData(), r), 0);
        QCOMPARE(r.rowCount(), 3);
        QCOMPARE(r.fieldCount(), 2);
        QCOMPARE(QByteArray(r.fieldName(1)), QByteArray("v"));
        QCOMPARE(QByteArray(r.getValue(0, 1)), QByteArray("it's a \"test\"\\"));
        // Valid columns are 0 and 1 and valid rows 0 to 2, so this and the next check step just
        // past each end and expect null.
        QVERIFY(r.getValue(2, 2) == nullptr);
        QVERIFY(r.getValue(3, 0) == nullptr);

        QCOMPARE(c->query(("delete from " + table + " where id = 2").constData(), r), 0);
        QCOMPARE(c->query(("select v from " + table + " where v is null").constData(), r), 0);
        QCOMPARE(r.rowCount(), 0);

        QCOMPARE(c->query(("drop table " + table).constData(), r), 0);
        // r still holds the state of earlier statements, so a failure must also reset its row
        // count and set the error text.
        QCOMPARE(c->query("select * from no_such_table", r), -1);
        QVERIFY(r.errorText() != nullptr);
        QVERIFY(QByteArray(r.errorText()).contains("no_such_table"));
        QCOMPARE(r.rowCount(), 0);
    }

    void lostConnectionIsRestored()
    {
        NxMySqlConnection *c = NxMySqlConnection::instance();
        NxMySqlResult r;
        QCOMPARE(c->query("select connection_id()", r), 0);
        // Copied out because r is reused by the kill statement.
        const QByteArray first = r.getValue(0, 0);
        // The server drops the session. The client library reconnects on its own; the first
        // statement after the loss may still report it, the one after that runs.
        c->query(("kill " + first).constData(), r);
        int count = getTermLogCount();
        if (count == -1)
            count = getTermLogCount();
        QCOMPARE(count, 205);
        QVERIFY(c->isConnected());
        // A different connection id proves that a new session was made, not that the old one
        // survived the kill.
        QCOMPARE(c->query("select connection_id()", r), 0);
        QVERIFY(QByteArray(r.getValue(0, 0)) != first);
    }

    void concurrentUse()
    {
        // The GUI thread and the export thread share one connection.
        std::atomic<int> failures{0};
        // Failures are counted because a QCOMPARE in here would only return from the lambda. The
        // offsets 0, 100 and 200 all have rows, so an empty page counts as a failure, as does a
        // count that belongs to another query.
        auto work = [&failures](bool pages) {
            for (int i = 0; i < 150; ++i) {
                if (pages) {
                    std::vector<NxLogRecord> rows;
                    if (getTermLogPage(rows, (i % 3) * 100, 100) != 0 || rows.empty())
                        ++failures;
                } else if (getTermLogCount() != 205 || getTalkLogCount() != 3) {
                    ++failures;
                }
            }
        };
        QThread *exporter = QThread::create(work, true);
        exporter->start();
        work(false);
        // The thread must have ended before it is deleted and before failures, which it holds by
        // reference, is read.
        QVERIFY(exporter->wait(60000));
        delete exporter;
        QCOMPARE(failures.load(), 0);
    }

    // Runs last, as it leaves the connection pointing at a host that cannot be reached. A changed
    // port or host must drop the working session: queries then fail with -1 instead of still being
    // answered by the old server.
    void changedPortOrHostReconnects()
    {
        writeConfig(unusedPort(), true, true);
        QCOMPARE(openLogDatabase(m_host.toStdString()), -1);
        QVERIFY(!NxMySqlConnection::instance()->isConnected());
        QCOMPARE(getTermLogCount(), -1);

        writeConfig(m_port, true, true);
        QCOMPARE(openLogDatabase(m_host.toStdString()), 0);
        QCOMPARE(getTermLogCount(), 205);
        // Names under .invalid are reserved and never resolve. The new host is stored even though
        // the connect fails, so the next count tries that host, not the previous one.
        QCOMPARE(openLogDatabase("no-such-host.invalid"), -1);
        QCOMPARE(NxMySqlConnection::instance()->params().host, std::string("no-such-host.invalid"));
        QCOMPARE(getTermLogCount(), -1);
    }
};

// Creates a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(TestLogDb)
#include "tst_logdb.moc"
