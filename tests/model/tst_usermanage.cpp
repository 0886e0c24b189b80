// The operator-account manager: user lists read from XML bodies.

#include "core/NxManageCenter.h"
#include "core/NxRequestCodes.h"
#include "model/devices/NxInstall.h"
#include "model/services/NxUserManage.h"

#include <QtTest>

#include <cstring>

namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// One user as "id|name|level|fn|pw|m|assign|terminal ids".
QString summary(const NxUserInfo &u)
{
    QStringList ids;
    for (int id : u.terminalIds)
        ids << QString::number(id);
    // The id takes %1, then the seven texts fill %2 to %8 in one pass, so a name or password that
    // itself holds %3 is not substituted again.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(u.id)
        .arg(QString::fromUtf8(u.name), QString::number(u.level), QString::fromUtf8(u.fn),
             QString::fromUtf8(u.pw), QString::fromUtf8(u.m), QString::number(u.assign), ids.join(','));
}

// Records what reaches the manager's callback.
struct Reports
{
    // One entry per callback call in both lists, so codes[i] belongs to lists[i].
    QList<unsigned> codes;
    QList<QStringList> lists;

    // The lambda captures this, so the Reports object must stay in place for as long as the
    // manager may call back.
    NxResultCallback callback()
    {
        return [this](unsigned code, void *record) {
            codes << code;
            QStringList users;
            for (const NxUserInfo &u : *static_cast<NxUserList *>(record))
                users << summary(u);
            lists << users;
            return 0;
        };
    }
};

// Lives at file level because a Qt message handler is a plain function and cannot capture;
// userLists clears it for each row.
QStringList logged;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged << text;
}

} // namespace

class TestUserManage : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a body, whether the callback must fire and the expected summaries; for rows
    // that report nothing the summaries are not compared.
    void userLists_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QStringList>("users");

        // Other, a foreign element between users, adds nothing, and the second user has no
        // TerminalList, so it ends in assign 0 and an empty id list. The password s3cret is the
        // text userLists searches the log for.
        QTest::newRow("full list")
            << QByteArray(kDecl.c_str())
                   + "<UserList>"
                     "<User id=\"1\" name=\"admin\" lv=\"1\" fn=\"Front desk\" pw=\"s3cret\" m=\"note\">"
                     "<TerminalList assign=\"1\"><Terminal id=\"101\"/><Terminal id=\"102\"/></TerminalList></User>"
                     "<Other id=\"9\"/>"
                     "<User id=\"2\" name=\"guard\" lv=\"50\" fn=\"\" pw=\"\" m=\"\"/>"
                     "</UserList>"
            << true
            << QStringList{"1|admin|1|Front desk|s3cret|note|1|101,102", "2|guard|50||||0|"};
        // An empty list is still reported, with zero users, unlike a refused body, which makes no
        // call at all.
        QTest::newRow("no declaration, empty list") << QByteArray("<UserList/>") << true << QStringList();
        // Defaults for absent attributes: id -1, level 1, empty texts, assign 0.
        QTest::newRow("missing attributes") << QByteArray("<UserList><User/></UserList>") << true
                                            << QStringList{"-1||1||||0|"};
        // Levels are held within 1 to 100: 0 and -7 become 1, 101 becomes 100, and 99999999999,
        // too large for a 32-bit int, also ends at 100. Text that is no number, abc, gives 1.
        QTest::newRow("lv out of range")
            << QByteArray("<UserList><User id=\"1\" lv=\"0\"/><User id=\"2\" lv=\"101\"/><User id=\"3\" lv=\"-7\"/>"
                          "<User id=\"4\" lv=\"99999999999\"/><User id=\"5\" lv=\"abc\"/><User id=\"6\" lv=\"100\"/>"
                          "</UserList>")
            << true
            << QStringList{"1||1||||0|", "2||100||||0|", "3||1||||0|", "4||100||||0|", "5||1||||0|",
                           "6||100||||0|"};
        // Fields keep 19, 16, 32 and 257 bytes; a cut never splits a UTF-8 character
        // (seven 3-byte characters are 21 bytes: six remain).
        QTest::newRow("over-long texts")
            << QByteArray("<UserList><User name=\"") + QByteArray(25, 'n') + "\" fn=\"" + QByteArray(20, 'f')
                   + "\" pw=\"" + QByteArray(40, 'p') + "\" m=\"" + QByteArray(300, 'm') + "\"/>"
                   + "<User name=\"" + QString(7, QChar(0x5E7F)).toUtf8() + "\" pw=\"" + QByteArray(31, 'p')
                   + QString(QChar(0x5E7F)).toUtf8() + "\"/></UserList>"
            << true
            << QStringList{QString("-1|%1|1|%2|%3|%4|0|")
                               .arg(QString(19, 'n'), QString(16, 'f'), QString(32, 'p'), QString(257, 'm')),
                           QString("-1|%1|1||%2||0|").arg(QString(6, QChar(0x5E7F)), QString(31, 'p'))};
        // Four children give the three ids 7, 0 and -4, so a negative id is kept. Nothing of the
        // second TerminalList, neither assign 5 nor id 8, reaches the user.
        QTest::newRow("terminal list")
            << QByteArray("<UserList><User id=\"3\"><TerminalList assign=\"2\"><Terminal id=\"7\"/><T id=\"0\"/>"
                          "<Terminal/><Terminal id=\"-4\"/></TerminalList><TerminalList assign=\"5\"><T id=\"8\"/>"
                          "</TerminalList></User></UserList>")
            << true << QStringList{"3||1||||2|7,0,-4"};
        QTest::newRow("not a UserList root")
            << QByteArray(kDecl.c_str()) + "<TaskList><User id=\"1\"/></TaskList>" << false << QStringList();
        QTest::newRow("User without list") << QByteArray("<User id=\"1\"/>") << false << QStringList();
        QTest::newRow("malformed XML") << QByteArray("<UserList><User id=\"1\"></UserList>") << false
                                       << QStringList();
        QTest::newRow("unterminated attribute") << QByteArray("<UserList><User name=\"ab") << false
                                                << QStringList();
        // 0xE5 starts a three-byte UTF-8 character, but the body ends right there, so reading its
        // other two bytes would run past the end.
        QTest::newRow("cut after a lead byte") << QByteArray("<UserList><User name=\"\xE5") << false
                                               << QStringList();
        QTest::newRow("nested too deep")
            << QByteArray("<UserList>") + QByteArray("<a>").repeated(5000) + QByteArray("</a>").repeated(5000)
                   + "</UserList>"
            << false << QStringList();
        QTest::newRow("empty body") << QByteArray() << false << QStringList();
        QTest::newRow("JSON body") << QByteArray("[{\"id\":\"1\"}]") << false << QStringList();
    }

    // Every row through an answer to code 135; a user's password never reaches the log.
    void userLists()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, reported);
        QFETCH(QStringList, users);

        NxUserManage mgr;
        Reports reports;
        mgr.setCallback(reports.callback());
        logged.clear();
        // The handler is swapped back before any check, because a failing QCOMPARE returns at once
        // and would leave recordMessage installed for later tests.
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        mgr.onResponse(NxCode::UserFirst, body.toStdString());
        qInstallMessageHandler(previous);

        QCOMPARE(reports.codes.size(), reported ? 1 : 0);
        if (reported)
            QCOMPARE(reports.lists.first(), users);
        for (const QString &line : logged)
            QVERIFY2(!line.contains("s3cret"), qPrintable(line));
    }

    void codesAndPushes()
    {
        const std::string list = kDecl + "<UserList><User id=\"4\" name=\"op\"/></UserList>";
        NxUserManage mgr;
        QCOMPARE(QString::fromStdString(mgr.typeName()), QString("User"));
        Reports reports;
        mgr.onResponse(135, list); // no callback yet: parsed and dropped
        mgr.setCallback(reports.callback());
        mgr.setCallback(nullptr); // keeps the callback
        for (int code : {134, 135, 139, 140, 13})
            mgr.onResponse(code, list);
        // Of the five codes just 135 and 139 are reported; the earlier call with 135 left no
        // entry, since it came before the callback was set.
        QCOMPARE(reports.codes, (QList<unsigned>{135, 139}));

        // Pushes are classified by their root element, whatever the key.
        QVERIFY(mgr.onPush("SqlConfig_user", list));
        // onPush is given no code, so its list is reported under 135.
        QCOMPARE(reports.codes.last(), 135u);
        QCOMPARE(reports.lists.last(), QStringList{"4|op|1||||0|"});
        QVERIFY(!mgr.onPush("User", kDecl + "<TaskList/>"));
        QVERIFY(!mgr.onXmlPush(std::string()));
        // Two answers and one accepted push make 3; the wrong root and the empty body added none.
        QCOMPARE(reports.codes.size(), 3);

        int deleted = 0;
        mgr.setDeleteCallback([&](int id) { deleted = id; });
        // The type must equal the manager's typeName, User: 01 leaves deleted at 0, then User
        // passes on id 5.
        mgr.onDelete("01", 5);
        QCOMPARE(deleted, 0);
        mgr.onDelete("User", 5);
        QCOMPARE(deleted, 5);
    }

    // The centre's managers do not include it, so no message of the link reaches it.
    void notInstalled()
    {
        NxManageCenter centre;
        nxInstallManagers(&centre);
        QVERIFY(!centre.findManager<NxUserManage>());
        // Nonzero is the answer of a manager that does not take the code.
        for (NxBaseMgr *m : centre.managers())
            QVERIFY(m->handlesCode(NxCode::UserFirst) != 0);
    }
};

QTEST_GUILESS_MAIN(TestUserManage)
#include "tst_usermanage.moc"
