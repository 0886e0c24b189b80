/*
 * Exercises the console's INI readers and writers, the stored command line and the port globals,
 * using real files in a temporary directory. Most tests are table-driven: a _data slot fills rows,
 * and QtTest runs the slot of the same name once for each. The writing tests compare whole files
 * byte by byte, since text the reader does not understand has to survive a save. Slots run in
 * declaration order, and portDefaults has to stay first because it looks at the port globals
 * before another test changes them. commandLine and portSettings put process-wide state back
 * through a scope guard.
 */
#include "core/NxConfigValue.h"
#include "core/NxIniFile.h"
#include "core/NxLoginConfig.h"
#include "core/NxProcessSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QSettings>
#include <QtTest>

class TestIniFile : public QObject
{
    Q_OBJECT

private:
    // Removed with its files when the test object goes. The tests share it, so one that needs a
    // missing file uses a name of its own or removes the file first.
    QTemporaryDir dir;

    // Replaces any file of that name and returns its path, or a null string if it cannot be
    // opened. The file is closed on return, so its bytes are flushed before the code under test
    // opens it. Without the Text flag "\n" and "\r\n" are stored as given.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(bytes);
        return path;
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private slots:
    // Runs before anything loads a file: the ports a console starts with when config.ini names
    // none are the program's own, 8666 for the log database and 8906 for recordings.
    void portDefaults()
    {
        QCOMPARE(g_mySqlPort, 8666);
        QCOMPARE(g_recordDownPort, 8906);
        // The section is there but neither port key is, so the load must leave both globals as
        // they were.
        loadPortSettings(writeFile("noports.ini", "[Setting]\nServerIp=10.0.0.1\n"));
        QCOMPARE(g_mySqlPort, 8666);
        QCOMPARE(g_recordDownPort, 8906);
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        QTest::newRow("blanks inside the brackets") << QByteArray("[  Setting\t]\nUser=op\n") << 0
                                                    << "Setting" << "User" << "op";
        QTest::newRow("blank around the equals sign")
            << QByteArray("[Setting]\nServerIp = 10.1.2.3 trailing words\n") << 0 << "Setting" << "ServerIp"
            << "10.1.2.3";
        QTest::newRow("CRLF line ends") << QByteArray("[Setting]\r\nUser=op\r\n\r\n") << 0 << "Setting" << "User"
                                        << "op";
        QTest::newRow("CR before the closing bracket and in a key line")
            << QByteArray("[Setting]\r\r\nServerPort\r=8999\r\n") << 0 << "Setting" << "ServerPort" << "8999";
        // read reports -1, yet what stood before the bad line stays readable, so User is still
        // "op".
        QTest::newRow("header without closing bracket stops the reading")
            << QByteArray("[Setting]\nUser=op\n[Other\nServerIp=1.1.1.1\n") << -1 << "Setting" << "User" << "op";
        // The second [Setting] adds no section, so the last one appended is still [Other], and
        // User=b lands there rather than under the header above it.
        QTest::newRow("items after a duplicate header go to the section appended last")
            << QByteArray("[Setting]\nUser=a\n[Other]\n[Setting]\nUser=b\n") << 0 << "Other" << "User" << "b";
        QTest::newRow("comments are ignored") << QByteArray("# c\n  ; c2\n[Setting]\nUser=x\n") << 0 << "Setting"
                                              << "User" << "x";
    }

    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, result);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString path = writeFile("parse.ini", text);
        NxIniFile ini;
        QCOMPARE(ini.read(path.toLocal8Bit().constData()), result);
        // get tells two misses apart, as parseErrors shows: an unknown section gives the default,
        // a known section without the key gives null. So null fails the next check, and "default"
        // fails the comparison after it.
        const char* got = ini.get(section.toLatin1().constData(), key.toLatin1().constData(), "default");
        QVERIFY2(got, "key not read");
        QCOMPARE(QString::fromLatin1(got), value);
    }

    void parseErrors()
    {
        NxIniFile ini;
        int lines = 0;
        QCOMPARE(ini.read(dir.filePath("missing.ini").toLocal8Bit().constData(), &lines), -1);
        QCOMPARE(lines, -1);
        QCOMPARE(ini.parseLine("User=x"), -1); // an item before any section
        QCOMPARE(ini.parseLine("[Setting]"), 0);
        QCOMPARE(ini.parseLine("no equals sign"), -1);
        QCOMPARE(ini.get("Nope", "User", "dflt"), "dflt");
        // The cast selects QCOMPARE's C string overload, which compares the text and copes with
        // null.
        QCOMPARE(ini.get("Setting", "User", "dflt"), static_cast<const char*>(nullptr));
        // The second header of the same name adds nothing.
        QCOMPARE(ini.parseLine("[Setting]"), 0);
        QCOMPARE(ini.parseLine("User=y"), 0);
        QCOMPARE(QString(ini.get("Setting", "User", nullptr)), QString("y"));
    }

    // Saving the login keys keeps every byte the reader does not model.
    void saveKeepsTheRest_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        // ServerIp and User are replaced where they stand. ServerPort is missing, so it goes after
        // the section's last key, ahead of the blank line. Title keeps its full text although the
        // reader would end the value at the first blank.
        QTest::newRow("comments, title with blanks, other section, CRLF")
            << QByteArray("# console settings\r\n[Setting]\r\nServerIp=10.0.0.1\r\nUser=admin\r\n"
                          "Title=North Station PA\r\n\r\n[Other]\r\nKey=\"quoted value\"\r\n")
            << QByteArray("# console settings\r\n[Setting]\r\nServerIp=10.0.0.2\r\nUser=op\r\n"
                          "Title=North Station PA\r\nServerPort=8999\r\n\r\n[Other]\r\nKey=\"quoted value\"\r\n");
        // The new text goes before the CR and after a blank that already follows the equals sign:
        // "ServerPort= \r\n" becomes "ServerPort= 8999\r\n".
        QTest::newRow("empty value on a CRLF line")
            << QByteArray("[Setting]\r\nServerIp=10.0.0.1\r\nUser=\r\nServerPort= \r\n")
            << QByteArray("[Setting]\r\nServerIp=10.0.0.2\r\nUser=op\r\nServerPort= 8999\r\n");
        // Reading stops at "this is not a key", so the User=admin behind it counts as missing. The
        // added keys go before the bad line, where a later read still reaches them.
        QTest::newRow("lines after a bad line come back unchanged")
            << QByteArray("[Setting]\nServerIp = 10.0.0.1  ; old\nthis is not a key\nUser=admin\n")
            << QByteArray("[Setting]\nServerIp = 10.0.0.2  ; old\nServerPort=8999\nUser=op\n"
                          "this is not a key\nUser=admin\n");
        QTest::newRow("setting section before another, no final line end")
            << QByteArray("[Setting]\nServerIp=10.0.0.1\n[Qt]\nGeometry=@ByteArray(\\0\\x1)")
            << QByteArray("[Setting]\nServerIp=10.0.0.2\nServerPort=8999\nUser=op\n[Qt]\n"
                          "Geometry=@ByteArray(\\0\\x1)");
    }

    void saveKeepsTheRest()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString path = writeFile("login.ini", before);
        NxLoginConfig config(path.toStdString());
        QCOMPARE(QString::fromStdString(config.serverIp()), QString("10.0.0.1"));
        config.setServerIp("10.0.0.2");
        config.setUser("op");
        config.setPassword("secret");
        config.setServerPort(8999);
        config.save();
        QCOMPARE(readFile(path), after);
        QVERIFY2(!readFile(path).contains("secret"), "the password must never be stored");

        // Read back, the new values are there and a second save changes nothing more.
        NxLoginConfig again(path.toStdString());
        QCOMPARE(QString::fromStdString(again.serverIp()), QString("10.0.0.2"));
        QCOMPARE(again.serverPort(), 8999);
        again.setServerIp("10.0.0.3");
        again.save();
        QByteArray expected = after;
        expected.replace("10.0.0.2", "10.0.0.3");
        QCOMPARE(readFile(path), expected);
    }

    void saveRewritesOnlyOnChange()
    {
        const QByteArray text("[Setting]\nServerIp=10.0.0.1\nUser=admin\nServerPort=1\n");
        const QString path = writeFile("same.ini", text);
        NxLoginConfig config(path.toStdString());
        config.setServerPort(8999); // a new port alone does not rewrite the file
        // In saveKeepsTheRest the address changes as well, and there the new port does reach the
        // file.
        config.save();
        QCOMPARE(readFile(path), text);

        // Without a file nothing differs, so nothing is written.
        const QString none = dir.filePath("none.ini");
        NxLoginConfig fresh(none.toStdString());
        QCOMPARE(fresh.serverPort(), 0);
        fresh.setServerIp("10.0.0.9");
        fresh.save();
        QVERIFY(!QFile::exists(none));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value"); // "<null>" for no value
        QTest::newRow("value") << QStringList{"prog", "-serverip", "10.0.0.1"} << "-serverip" << "10.0.0.1";
        // An option without a value gives an empty string, an option that was not passed gives
        // null. The text "<null>" keeps the two apart in the table.
        QTest::newRow("next begins with minus") << QStringList{"prog", "-serverip", "-user", "op"} << "-serverip"
                                                << "";
        QTest::newRow("last argument") << QStringList{"prog", "-user"} << "-user" << "";
        QTest::newRow("absent") << QStringList{"prog", "-user", "op"} << "-password" << "<null>";
        QTest::newRow("case-sensitive") << QStringList{"prog", "-User", "op"} << "-user" << "<null>";
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, option);
        QFETCH(QString, value);
        // argv holds pointers into bytes, so bytes is filled completely first, and both live until
        // the store has been cleared.
        std::vector<QByteArray> bytes;
        std::vector<char*> argv;
        for (const QString& a : args)
            bytes.push_back(a.toLocal8Bit());
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        storeCommandLine(int(argv.size()), argv.data());
        const char* got = commandLineValue(option.toLatin1().constData());
        {
            // Runs at the end of this block even when QCOMPARE returns early, so a failed row
            // leaves nothing stored for the next one. got is read before that, and the lookup
            // after the block must then find nothing.
            auto clear = qScopeGuard([] { clearCommandLine(); });
            QCOMPARE(got ? QString::fromLocal8Bit(got) : QString("<null>"), value);
        }
        QVERIFY(!commandLineValue(option.toLatin1().constData()));
    }

    // What the store writes for a setting, QSettings reads back as the same text, and it is the
    // text QSettings itself writes.
    void configValueAsQSettingsWrites_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "My Centre";
        QTest::newRow("chinese") << QString::fromUtf8("北区 广播 1");
        // QSettings' \x escapes have no fixed length. A plain "a" right after one would be read as
        // a further digit of it, so it has to be escaped as well.
        QTest::newRow("hex digit after an escape") << QString::fromUtf8("区a1");
        // Unquoted, the semicolon would begin a comment and the comma would turn the value into a
        // string list.
        QTest::newRow("separators") << "a;b,c=d";
        QTest::newRow("edge blanks") << " padded ";
        QTest::newRow("quotes and backslash") << "say \"hi\" C:\\dir";
        // A leading @ marks the types QSettings encodes itself, so plain text beginning with one
        // has it doubled.
        QTest::newRow("at sign") << "@Variant(x)";
        QTest::newRow("tab and newline") << "a\tb\nc";
    }

    void configValueAsQSettingsWrites()
    {
        QFETCH(QString, value);
        const QString qtPath = dir.filePath("qt.ini");
        // Without this the file would still hold the previous row's value when QSettings opens it.
        QFile::remove(qtPath);
        {
            // QSettings writes its changes out when it is destroyed, so this block has to end
            // before the file is read.
            QSettings qt(qtPath, QSettings::IniFormat);
            qt.setValue("Setting/Title", value);
        }
        QFile qtFile(qtPath);
        QVERIFY(qtFile.open(QIODevice::ReadOnly));
        QCOMPARE(qtFile.readAll(), "[Setting]\nTitle=" + NxConfigValue::iniEscaped(value) + "\n");

        const QString path = writeFile("value.ini", "[Setting]\nTitle=old one\n");
        // write returns 0 when it has written, 1 when the value is already there, and -1 for a
        // file it will not change, as in configValueKeepsTheFile.
        QCOMPARE(NxConfigValue::write("Setting/Title", value, path), 0);
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("Setting/Title").toString(), value);
        QCOMPARE(NxConfigValue::write("Setting/Title", value, path), 1); // unchanged: not written
    }

    // A write keeps every other byte: comments, order, other sections, CRLF ends; a new key goes
    // to the end of its section, an ungrouped key to QSettings' group "General".
    void configValueKeepsTheFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("result");
        QTest::newRow("title replaced")
            << QByteArray("# note\n[Setting]\nTitle=My Centre\nUser=op\n[Other]\nA=1\n") << "Setting/Title" << "North"
            << QByteArray("# note\n[Setting]\nTitle=North\nUser=op\n[Other]\nA=1\n") << 0;
        QTest::newRow("crlf kept")
            << QByteArray("[Setting]\r\nTitle=My Centre\r\n[Other]\r\n") << "Setting/Title" << "Two words"
            << QByteArray("[Setting]\r\nTitle=Two words\r\n[Other]\r\n") << 0;
        QTest::newRow("title added to its section")
            << QByteArray("; c\n[Setting]\nUser=op\n\n[Other]\nA=1\n") << "Setting/Title" << "T"
            << QByteArray("; c\n[Setting]\nUser=op\nTitle=T\n\n[Other]\nA=1\n") << 0;
        QTest::newRow("ungrouped key")
            << QByteArray("[Setting]\nUser=op\n") << "LogLastFilePath" << "/home/op/logs"
            << QByteArray("[Setting]\nUser=op\n[General]\nLogLastFilePath=/home/op/logs\n") << 0;
        // An empty "before" means that no file is created at all. A file made from nothing ends in
        // a blank line, unlike a section appended to an existing one.
        QTest::newRow("no file") << QByteArray() << "Setting/Title" << "T" << QByteArray("[Setting]\nTitle=T\n\n")
                                 << 0;
        // Unlike NxLoginConfig's save, which inserts its keys ahead of a bad line, write leaves
        // the whole file alone.
        QTest::newRow("a bad line: not written")
            << QByteArray("[Setting]\nnot an item\n[Other]\nTitle=x\n") << "Setting/Title" << "T"
            << QByteArray("[Setting]\nnot an item\n[Other]\nTitle=x\n") << -1;
    }

    void configValueKeepsTheFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QFETCH(int, result);
        const QString path = dir.filePath("keep.ini");
        QFile::remove(path);
        if (!before.isEmpty())
            writeFile("keep.ini", before);
        QCOMPARE(NxConfigValue::write(key, value, path), result);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), after);
    }

    void portSettings_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("mySql");
        QTest::addColumn<int>("recordDown");
        QTest::newRow("both set") << QByteArray("[Setting]\nMySqlPort=3306\nRecordDownPort=9000\n") << 3306 << 9000;
        QTest::newRow("zero and text keep the defaults")
            << QByteArray("[Setting]\nMySqlPort=0\nRecordDownPort=abc\n") << 8666 << 8906;
        QTest::newRow("absent") << QByteArray("[Other]\nMySqlPort=1\n") << 8666 << 8906;
    }

    void portSettings()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, mySql);
        QFETCH(int, recordDown);
        // Back to the defaults portDefaults checked, after the previous row's values.
        g_mySqlPort = 8666;
        g_recordDownPort = 8906;
        // Resets the globals even when a comparison below returns early, as they outlive this
        // test.
        auto defaults = qScopeGuard([] {
            g_mySqlPort = 8666;
            g_recordDownPort = 8906;
        });
        loadPortSettings(writeFile("ports.ini", text));
        QCOMPARE(g_mySqlPort, mySql);
        QCOMPARE(g_recordDownPort, recordDown);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
