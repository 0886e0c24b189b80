// Short names of device groups: pinyin initials through GBK.
#include "model/services/NxGroupDatabase.h"

#include <QtTest>

// Checks how a UTF-8 group name is reduced to a short string of letters and digits. The conversion
// to GBK and the lookup of an initial by two-byte code are also tested separately, which tells a
// conversion error from a wrong range. The table-driven tests run once per row of their _data
// partner and fetch the columns by name.
class TestGroupNames : public QObject
{
    Q_OBJECT

private slots:
    void firstLetters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letters");
        QTest::newRow("Chinese") << QStringLiteral("广播") << QStringLiteral("GB");
        QTest::newRow("ASCII kept, punctuation dropped") << QStringLiteral("Hall-3 #a_B") << QStringLiteral("Hall3aB");
        QTest::newRow("mixed, in order") << QStringLiteral("1号 教学楼 Yard") << QStringLiteral("1HJXLYard");
        QTest::newRow("Chinese punctuation") << QStringLiteral("（东区），。") << QStringLiteral("DQ");
        // Level-2 characters are not ordered by pinyin, so code ranges cannot give an initial; the
        // character adds nothing, not even the "*" that pinyinInitial() returns.
        QTest::newRow("level-2 character has no initial") << QStringLiteral("亍A") << QStringLiteral("A");
        QTest::newRow("character without GBK form skipped") << QStringLiteral("A😀B") << QStringLiteral("AB");
        QTest::newRow("empty") << QString() << QString();
    }

    void firstLetters()
    {
        QFETCH(QString, name);
        QFETCH(QString, letters);
        QCOMPARE(QString::fromStdString(NxGroupDb::firstLetters(name.toStdString())), letters);
    }

    void initialRanges_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("initial");
        // Rows sit on both sides of range edges, so an off-by-one shows: 0xB0C4 is still A, 0xB0C5
        // already B.
        QTest::newRow("below level 1") << 0xB0A0 << "*";
        QTest::newRow("first A") << 0xB0A1 << "A";
        QTest::newRow("last A") << 0xB0C4 << "A";
        QTest::newRow("first B") << 0xB0C5 << "B";
        QTest::newRow("last H") << 0xBBF6 << "H";
        // No pinyin syllable starts with I, U or V, so H is followed directly by J and T by W.
        QTest::newRow("J after H") << 0xBBF7 << "J";
        QTest::newRow("O") << 0xC5B6 << "O";
        QTest::newRow("W after T") << 0xCDDA << "W";
        QTest::newRow("last Z") << 0xD7F9 << "Z";
        QTest::newRow("above level 1") << 0xD7FA << "*";
    }

    void initialRanges()
    {
        QFETCH(int, code);
        QFETCH(QString, initial);
        QCOMPARE(QString::fromLatin1(NxGroupDb::pinyinInitial(code)), initial);
    }

    void gbkConversion()
    {
        std::string gbk;
        QCOMPARE(NxGroupDb::utf8ToGbk("广播", gbk), 0);
        // Two bytes per character: b9e3 gives G and b2a5 gives B, hence "GB" in the first name
        // row.
        QCOMPARE(QByteArray::fromStdString(gbk).toHex(), QByteArray("b9e3b2a5"));
        // One character without a GBK form fails the whole call, although the "a" before it
        // converts; firstLetters() skips such a character instead.
        QCOMPARE(NxGroupDb::utf8ToGbk("a😀", gbk), -1);
    }
};

QTEST_MAIN(TestGroupNames)
#include "tst_groupnames.moc"
