// Request texts, answer parsing and path rules of the file-transfer protocol.

#include "model/services/NxFileProtocol.h"

#include <QTest>

using namespace NxFileProtocol;

// Pins down the text level of the file-transfer protocol with no socket or disk involved: request
// texts, answer parsing, and the splitting and checking of paths. Qt Test runs a slot once per row
// of the table that its "_data" partner fills, and the slot fetches the columns by name, so names
// and types must agree in both. The slots share no state, so their order is free. Expected values
// are literals, which makes a change in a wire text or path rule show up here first.
class TestFileProtocol : public QObject
{
    Q_OBJECT

private slots:
    // The comparison is byte for byte, not by JSON meaning. The templates differ in spacing: the
    // GetFile text has a blank after each colon, while PostFile has one only before FileLen.
    // Tidying a template therefore fails its row even if the JSON stays equal. Each request ends
    // with a blank line, and numbers travel as quoted text.
    void requestTexts_data()
    {
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("root") << getFileRoot(1) << QByteArray("{\"Command\":\"GetFileRoot\",\"CSeq\":\"1\"}\r\n\r\n");
        QTest::newRow("list") << getFileList("/media/Mp3Root", 2)
                              << QByteArray("{\"Command\":\"GetFileList\",\"DirName\":\"/media/Mp3Root\",\"CSeq\":\"2\"}\r\n\r\n");
        QTest::newRow("get") << getFile(3, "/m/news", "a.mp3")
                             << QByteArray("{\"Command\": \"GetFile\", \"CSeq\": \"3\", \"DirName\": \"/m/news\", "
                                           "\"FileName\": \"a.mp3\"}\r\n\r\n");
        // 5000000000 is above 4294967295, the largest unsigned 32-bit number, so the length has to
        // stay 64 bits wide all the way into the text.
        QTest::newRow("post") << postFile("/m", 4, "a.mp3", 5000000000LL)
                              << QByteArray("{\"Command\":\"PostFile\",\"DirName\":\"/m\",\"CSeq\":\"4\","
                                            "\"FileName\":\"a.mp3\", \"FileLen\":\"5000000000\"}\r\n\r\n");
        QTest::newRow("delete file") << delFile("/m", "a.mp3", 5)
                                     << QByteArray("{\"Command\":\"DelFile\",\"DirName\":\"/m\",\"FileName\":\"a.mp3\","
                                                   "\"CSeq\":\"5\"}\r\n\r\n");
        QTest::newRow("delete dir") << deleteDir("news/2019", 6)
                                    << QByteArray("{\"Command\":\"DeleteDIR\",\"DirName\":\"news/2019\",\"CSeq\":\"6\"}\r\n\r\n");
        QTest::newRow("rename file") << renameFile(7, "/news", "a.mp3", "b.mp3")
                                     << QByteArray("{\"Command\":\"RenameFile\",\"CSeq\":\"7\",\"DirName\":\"/news\","
                                                   "\"OldFileName\":\"a.mp3\",\"NewFileName\":\"b.mp3\"}\r\n\r\n");
        // A directory rename leaves DirName empty and carries both places in the old and new
        // names, unlike a file rename, which names the folder once and then two leaf names.
        QTest::newRow("rename dir") << renameDir(8, "/a", "/b")
                                    << QByteArray("{\"Command\":\"RenameDIR\",\"CSeq\":\"8\",\"DirName\":\"\","
                                                  "\"OldDirName\":\"/a\",\"NewDirName\":\"/b\"}\r\n\r\n");
        // The command word is "CreatDIR" on the wire; the spelling is part of the protocol text
        // and must not be corrected on one side alone.
        QTest::newRow("make dir") << createDir("x", 9)
                                  << QByteArray("{\"Command\":\"CreatDIR\",\"DirName\":\"x\",\"CSeq\":\"9\"}\r\n\r\n");
        // Inserted values are escaped; the template around them stays as it is.
        QTest::newRow("escaped") << delFile("/m", QString::fromUtf8("a\"b\\c\n\x01中.mp3"), 10)
                                 << QByteArray("{\"Command\":\"DelFile\",\"DirName\":\"/m\",\"FileName\":"
                                               "\"a\\\"b\\\\c\\n\\u0001中.mp3\",\"CSeq\":\"10\"}\r\n\r\n");
    }

    void requestTexts()
    {
        QFETCH(QByteArray, actual);
        QFETCH(QByteArray, expected);
        QCOMPARE(actual, expected);
    }

    // Both functions cut at the last slash, which itself belongs to neither part.
    void pathParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("leaf");
        QTest::newRow("full") << "/m/news/a.mp3" << "/m/news" << "a.mp3";
        // Without a slash there is no cut, so the leaf is empty too; a caller can't rely on
        // getting the bare name back.
        QTest::newRow("no slash") << "a.mp3" << "" << "";
        QTest::newRow("trailing slash") << "/m/news/" << "/m/news" << "";
        // The last slash is at index 0, so nothing stands before it and the parent is empty rather
        // than "/".
        QTest::newRow("first only") << "/a.mp3" << "" << "a.mp3";
    }

    void pathParts()
    {
        QFETCH(QString, path);
        QFETCH(QString, parent);
        QFETCH(QString, leaf);
        QCOMPARE(parentPath(path), parent);
        QCOMPARE(leafName(path), leaf);
    }

    // A path counts as below the root only if the root is followed by a slash and a further name.
    // On refusal the result text is empty.
    void rootRelativePaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("relative");
        QTest::newRow("below") << "/media/Mp3Root/news/2019" << "/media/Mp3Root" << true << "news/2019";
        // The text does begin with the root, but the next character is "X" and not a slash, so a
        // plain prefix test would accept it wrongly.
        QTest::newRow("sibling with the root as prefix") << "/media/Mp3RootX/a" << "/media/Mp3Root" << false << "";
        // The root has 14 characters, and so has "/media/Mp3Roo/". Cutting 14 characters without
        // comparing them would yield "news" and point into the wrong tree.
        QTest::newRow("other tree of the same length") << "/media/Mp3Roo/news" << "/media/Mp3Root" << false << "";
        QTest::newRow("the root itself") << "/media/Mp3Root" << "/media/Mp3Root" << false << "";
        // This root already ends in the separator, so asking for one more slash after it would
        // refuse "/news".
        QTest::newRow("root slash") << "/news" << "/" << true << "news";
        // The root is 3 characters long but 7 bytes in UTF-8. Cutting a QString by the byte count
        // would run past the 6 characters of the path.
        QTest::newRow("multibyte root") << "/媒体/新闻" << "/媒体" << true << "新闻";
    }

    void rootRelativePaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, root);
        QFETCH(bool, ok);
        QFETCH(QString, relative);
        QString out;
        QCOMPARE(rootRelative(path, root, &out), ok);
        QCOMPARE(out, relative);
    }

    // The result is the folder of the new path relative to the root, with its leading slash kept:
    // "/media/Mp3Root/news/b" gives "/news".
    void renameDirectory_data()
    {
        QTest::addColumn<QString>("newPath");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("dir");
        QTest::newRow("in a folder") << "/media/Mp3Root/news/b" << "/media/Mp3Root" << true << "/news";
        // Here the folder is the root itself, which is accepted with an empty result, whereas
        // rootRelative refuses the root.
        QTest::newRow("at the root") << "/media/Mp3Root/b" << "/media/Mp3Root" << true << "";
        // With nothing before the last slash there is no folder to hold against the root, so the
        // call succeeds although "/b" isn't below it.
        QTest::newRow("first slash only") << "/b" << "/media/Mp3Root" << true << "";
        QTest::newRow("no slash") << "b" << "/media/Mp3Root" << true << "";
        QTest::newRow("outside the root") << "/other/place/deep/b" << "/media/Mp3Root" << false << "";
    }

    void renameDirectory()
    {
        QFETCH(QString, newPath);
        QFETCH(QString, root);
        QFETCH(bool, ok);
        QFETCH(QString, dir);
        QString out;
        QCOMPARE(renameDirPart(newPath, root, &out), ok);
        QCOMPARE(out, dir);
    }

    void listingParse()
    {
        QList<NxMediaFile_t> list;
        QVERIFY(!parseListing("{\"Command\":\"x\"}", &list));
        QVERIFY(!parseListing("[]", &list));
        // FileList must be an array; an object under that key is refused like a missing one.
        QVERIFY(!parseListing("{\"FileList\":{}}", &list));
        // Non-objects and entries without a text name are skipped; each entry starts empty.
        QVERIFY(parseListing("{\"FileList\":[{\"FileName\":\"f.mp3\",\"Size\":\"3\",\"CreatDate\":\"d\"},1,"
                             "{\"Size\":\"-1\"},{\"FileName\":\"sub/dir\",\"Size\":\"-1\"}]}",
                             &list));
        // Four elements went in. The number 1 and the object with no FileName drop out, leaving
        // the file and the folder.
        QCOMPARE(list.size(), 2);
        // The folder came last in the answer but stands first in the list, and its Size of "-1" is
        // what marks it as a folder.
        QCOMPARE(list.at(0).isDir, 1);
        // The name "sub/dir" is split, and the path part keeps its trailing slash.
        QCOMPARE(list.at(0).path, QString("sub/"));
        QCOMPARE(list.at(0).name, QString("dir"));
        // The file parsed earlier had the date "d"; an empty date here shows that nothing carries
        // over from one entry to the next.
        QCOMPARE(list.at(0).createDate, QString());
        QCOMPARE(list.at(1).name, QString("f.mp3"));
        QCOMPARE(list.at(1).path, QString());
        QCOMPARE(list.at(1).size, QString("3"));
    }

    // The probe has three outcomes: 1 for a subfolder, 0 for none, and -1 for an answer that can't
    // be read. Merging -1 into 0 would let an unreadable answer pass for a folder without
    // subfolders.
    void probe_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("result");
        // The entry with Size "-1" has no name and still counts as a subfolder, although
        // parseListing would skip it.
        QTest::newRow("subfolder") << QByteArray("{\"FileList\":[{\"FileName\":\"a\",\"Size\":\"3\"},{\"Size\":\"-1\"}]}") << 1;
        QTest::newRow("files only") << QByteArray("{\"FileList\":[{\"FileName\":\"a\",\"Size\":\"3\"}]}") << 0;
        QTest::newRow("empty folder") << QByteArray("{\"FileList\":[]}") << 0;
        QTest::newRow("no list") << QByteArray("{\"Command\":\"Error\"}") << -1;
        QTest::newRow("not JSON") << QByteArray("{\"FileList\":[") << -1;
    }

    void probe()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, result);
        QCOMPARE(listingHasSubDir(answer), result);
    }

    void fileLength_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("length");
        QTest::newRow("number") << QByteArray("{\"FileLen\":\"5000000000\"}") << true << qint64(5000000000LL);
        QTest::newRow("zero") << QByteArray("{\"FileLen\":\"0\"}") << true << qint64(0);
        QTest::newRow("missing") << QByteArray("{\"Command\":\"GetFile\"}") << false << qint64(-1);
        QTest::newRow("empty") << QByteArray("{\"FileLen\":\"\"}") << false << qint64(-1);
        QTest::newRow("negative") << QByteArray("{\"FileLen\":\"-5\"}") << false << qint64(-1);
        QTest::newRow("trailing text") << QByteArray("{\"FileLen\":\"12a\"}") << false << qint64(-1);
        // The number is beyond 9223372036854775807, the qint64 maximum, and must be refused rather
        // than wrapped or clipped.
        QTest::newRow("huge") << QByteArray("{\"FileLen\":\"99999999999999999999\"}") << false << qint64(-1);
        QTest::newRow("not an object") << QByteArray("[\"FileLen\"]") << false << qint64(-1);
    }

    void fileLength()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, ok);
        QFETCH(qint64, length);
        // Starting at -1 shows that a refused header leaves no partial number behind, such as 12
        // from "12a".
        qint64 got = -1;
        QCOMPARE(parseFileLen(header, &got), ok);
        QCOMPARE(got, length);
    }

    void localNames_data()
    {
        QTest::addColumn<QString>("serverName");
        QTest::addColumn<QString>("leaf");
        QTest::newRow("plain") << "a.mp3" << "a.mp3";
        QTest::newRow("climbing") << "../../etc/passwd" << "passwd";
        // A backslash separates names here on every platform, even where the file system would
        // take it as an ordinary character.
        QTest::newRow("backslashes") << "..\\..\\win.ini" << "win.ini";
        QTest::newRow("absolute") << "/etc/cron.d/job" << "job";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("dot") << "." << "";
        QTest::newRow("dot dot") << ".." << "";
        // The dot names are checked after the cut: the leaf of "a/.." is "..", which becomes
        // empty.
        QTest::newRow("ends in dot dot") << "a/.." << "";
        QTest::newRow("trailing slash") << "dir/" << "";
    }

    void localNames()
    {
        QFETCH(QString, serverName);
        QFETCH(QString, leaf);
        QCOMPARE(safeLeafName(serverName), leaf);
        const QString path = safeLocalPath("/home/op/dl", serverName);
        // An empty leaf must give an empty path and not the bare folder, since callers take an
        // empty path as the refusal.
        QCOMPARE(path, leaf.isEmpty() ? QString() : "/home/op/dl/" + leaf);
        if (!path.isEmpty())
            QVERIFY(isSafeLocalPath(path));
    }
    void refusalReasons_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("reason");
        QTest::newRow("plain") << QByteArray(R"({"Command":"Error","Reason":"no such file"})") << "no such file";
        // A Reason counts only when Command is "Error"; next to another command it is ignored.
        QTest::newRow("not a refusal") << QByteArray(R"({"Command":"PostFile","Reason":"x"})") << QString();
        QTest::newRow("no reason") << QByteArray(R"({"Command":"Error"})") << QString();
        QTest::newRow("not JSON") << QByteArray("Error") << QString();
        QTest::newRow("reordering marks dropped")
            << QByteArray(R"({"Command":"Error","Reason":"a\u202eb\u2067c\u200fd"})") << "abcd";
        // The carriage return and line feed together become one blank, the bell character goes,
        // and the blank left at the end is trimmed.
        QTest::newRow("controls dropped, line breaks blanks")
            << QByteArray(R"({"Command":"Error","Reason":"disk\r\nfull\u0007 "})") << "disk full";
        QTest::newRow("cut to 120") << (R"({"Command":"Error","Reason":")" + QByteArray(200, 'x') + R"("})")
                                    << QString(120, 'x');
    }

    // What the console may show of a refusal: in the order received, no longer than its bound.
    void refusalReasons()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, reason);
        QCOMPARE(NxFileProtocol::refusalReason(answer), reason);
    }
};

// Runs under a QCoreApplication, so no display is needed. The generated moc text is included after
// the class because a Q_OBJECT class defined in a .cpp file needs it in the same unit.
QTEST_GUILESS_MAIN(TestFileProtocol)
#include "tst_fileprotocol.moc"
