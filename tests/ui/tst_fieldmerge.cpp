// The three-way merge a dialog's OK runs over the record the server holds now: what the operator
// changed wins, what the operator left alone keeps the server's current value, and a field both
// changed is put to the operator before it is replaced.

#include "common/ModalScript.h"
#include "ui/base/NxFieldMerge.h"

#include <QApplication>
#include <QtTest>

#include <json/json.h>

// Lets a std::vector<int> travel in a QVariant, which the test data columns of members_data rely
// on. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Every value is stored as a JSON string, numbers included, so the tests compare them with
// asString().
Json::Value object(std::initializer_list<std::pair<const char*, const char*>> fields)
{
    // Starting from objectValue makes an empty field list give an empty object and not a JSON
    // null.
    Json::Value out(Json::objectValue);
    for (const auto& f : fields)
        out[f.first] = f.second;
    return out;
}

} // namespace

class TestFieldMerge : public QObject
{
    Q_OBJECT

private slots:
    void oneField_data();
    void oneField();
    void bodyKeepsTheServersUntouchedFields();
    void conflictIsAskedAndCancelSendsNothing();
    void members_data();
    void members();
};

void TestFieldMerge::oneField_data()
{
    // base is the value the dialog opened with, mine is what it holds at OK, and current is what
    // the server holds by then.
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("mine");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("merged");
    QTest::addColumn<bool>("conflict");

    QTest::newRow("nobody changed it") << 50 << 50 << 50 << 50 << false;
    // mine equals base, so the operator did not touch the field and the server's 55 stays.
    QTest::newRow("the server changed it") << 50 << 50 << 55 << 55 << false;
    QTest::newRow("the operator changed it") << 50 << 70 << 50 << 70 << false;
    QTest::newRow("both, to the same value") << 50 << 70 << 70 << 70 << false;
    // On a conflict the server's 55 stays in place for now; the operator's 70 would replace it
    // only once resolve() has asked.
    QTest::newRow("both, to different values") << 50 << 70 << 55 << 55 << true;
}

void TestFieldMerge::oneField()
{
    QFETCH(int, base);
    QFETCH(int, mine);
    QFETCH(int, current);
    QFETCH(int, merged);
    QFETCH(bool, conflict);

    NxFieldMerge merge;
    // The merged value is written back into current, which is why the check below compares that
    // variable.
    merge.field(QStringLiteral("Volume"), base, mine, current);
    QCOMPARE(current, merged);
    QCOMPARE(merge.conflicts(), conflict ? QStringList{"Volume"} : QStringList());
}

void TestFieldMerge::bodyKeepsTheServersUntouchedFields()
{
    // A rename opened at volume 50; another console set 55 meanwhile.
    const Json::Value base = object({{"BroVol", "50"}, {"Id", "1002"}, {"Name", "Hall 2"}});
    const Json::Value mine = object({{"BroVol", "50"}, {"Id", "1002"}, {"Name", "Hall 2 East"}});
    Json::Value current = object({{"BroVol", "55"}, {"Id", "1002"}, {"Name", "Hall 2"}});

    // Stands ready before resolve() so that an unexpected question would be counted.
    ModalScript modal;
    NxFieldMerge merge;
    // Between base and mine only Name differs, and between base and current only BroVol, so no
    // member was changed by both and nothing needs asking.
    merge.body(base, mine, current);
    QVERIFY(merge.resolve());
    QCOMPARE(modal.count(), 0);
    QCOMPARE(current["BroVol"].asString(), std::string("55"));
    QCOMPARE(current["Name"].asString(), std::string("Hall 2 East"));
    QCOMPARE(current["Id"].asString(), std::string("1002"));
}

void TestFieldMerge::conflictIsAskedAndCancelSendsNothing()
{
    const Json::Value base = object({{"Comment", ""}, {"Name", "Exam week"}});
    const Json::Value mine = object({{"Comment", "mine"}, {"Name", "Exam week"}});

    // Answer 1 is OK and answer 2 is Cancel.
    for (int answer : {1, 2}) {
        // Rebuilt on each pass, because the merge writes into it and the second answer must meet
        // the same conflict as the first.
        Json::Value current = object({{"Comment", "theirs"}, {"Name", "Exam week"}});
        ModalScript modal;
        modal.boxAnswer = answer;
        NxFieldMerge merge;
        merge.body(base, mine, current);
        // resolve() returns false after a Cancel, which is the caller's sign to send nothing.
        QCOMPARE(merge.resolve(), answer == 1);
        QCOMPARE(modal.texts(),
                 QStringList{"Comment was changed on the server meanwhile to \"theirs\". Replace it with \"mine\"?"});
        QCOMPARE(modal.boxes.first().type, 3);
        // OK takes the operator's value; Cancel leaves the server's, and the caller sends nothing.
        QCOMPARE(current["Comment"].asString(), std::string(answer == 1 ? "mine" : "theirs"));
    }
}

void TestFieldMerge::members_data()
{
    QTest::addColumn<std::vector<int>>("base");
    QTest::addColumn<std::vector<int>>("mine");
    QTest::addColumn<std::vector<int>>("current");
    QTest::addColumn<std::vector<int>>("merged");

    QTest::newRow("another console added one, the operator renamed")
        << std::vector<int>{1003, 1009} << std::vector<int>{1003, 1009} << std::vector<int>{1001, 1003, 1009}
        << std::vector<int>{1001, 1003, 1009};
    // The operator's change is the difference between mine and base, here plus 1201, and it is
    // applied to the server's list, so the 1001 added elsewhere survives.
    QTest::newRow("both added")
        << std::vector<int>{1003} << std::vector<int>{1003, 1201} << std::vector<int>{1001, 1003}
        << std::vector<int>{1001, 1003, 1201};
    // Missing from mine but present in base means removed by the operator, so 1003 leaves the
    // server's list.
    QTest::newRow("the operator removed one the server still holds")
        << std::vector<int>{1003, 1009} << std::vector<int>{1009} << std::vector<int>{1001, 1003, 1009}
        << std::vector<int>{1001, 1009};
    // 1003 is in both base and mine, so the operator did nothing to it and the removal made
    // elsewhere stands.
    QTest::newRow("another console removed one the operator kept")
        << std::vector<int>{1003, 1009} << std::vector<int>{1003, 1009} << std::vector<int>{1009}
        << std::vector<int>{1009};
    QTest::newRow("both added the same one")
        << std::vector<int>{} << std::vector<int>{1003} << std::vector<int>{1003} << std::vector<int>{1003};
}

void TestFieldMerge::members()
{
    QFETCH(std::vector<int>, base);
    QFETCH(std::vector<int>, mine);
    QFETCH(std::vector<int>, current);
    QFETCH(std::vector<int>, merged);

    // Called without a merge object: additions and removals are applied in place, and there is no
    // conflict to put to the operator.
    NxFieldMerge::members(base, mine, current);
    QCOMPARE(current, merged);
}

QTEST_MAIN(TestFieldMerge)
#include "tst_fieldmerge.moc"
