#ifndef LOGDBENV_H
#define LOGDBENV_H

#include <QByteArray>
#include <QtGlobal>
#include <QTest>

// Where the private log database of the test run is: NX_TEST_MYSQL_HOST/PORT/USER/PASSWORD, as
// nx_logdb_start (scripts/common.sh) exports them.
struct LogDbEnv
{
    QByteArray host, user, password;
    int port = 0;

    static LogDbEnv fromEnvironment()
    {
        LogDbEnv e;
        e.host = qgetenv("NX_TEST_MYSQL_HOST");
        e.port = qEnvironmentVariableIntValue("NX_TEST_MYSQL_PORT");
        e.user = qgetenv("NX_TEST_MYSQL_USER");
        e.password = qgetenv("NX_TEST_MYSQL_PASSWORD");
        if (e.host.isEmpty())
            e.host = "127.0.0.1";
        return e;
    }
    bool isSet() const { return port != 0 && !user.isEmpty(); }
    // scripts/test.sh sets NX_REQUIRE_MYSQL=1: there a missing database is a failure.
    static bool required() { return qEnvironmentVariableIntValue("NX_REQUIRE_MYSQL") == 1; }
};

// In initTestCase: fills `env` from the environment; with no database there the test case
// fails under scripts/test.sh and is skipped elsewhere.
#define NX_NEED_LOGDB(env)                                                                      \
    do {                                                                                        \
        (env) = LogDbEnv::fromEnvironment();                                                    \
        if (!(env).isSet()) {                                                                   \
            if (LogDbEnv::required())                                                           \
                QFAIL("no test log database: NX_TEST_MYSQL_* unset although NX_REQUIRE_MYSQL=1"); \
            QSKIP("no test log database (NX_TEST_MYSQL_* unset; scripts/test.sh starts one)");  \
        }                                                                                       \
    } while (false)

#endif // LOGDBENV_H
