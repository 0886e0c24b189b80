/*
 * Checks how XML level lists become level records, how those records are looked up by type, and
 * how a tree of terminal groups is freed. A body goes through NxLevelManage, either straight to
 * its parser or through a push or a numbered response that ends in a callback. The lookup tests
 * hand parsed lists to NxLevelListMgr, one instance shared by the whole process, so what one test
 * stores there is still there for the next. The tree test needs neither: it counts destructor
 * calls once the owner of the tree has gone out of scope.
 */
#include "core/NxManageCenter.h"
#include "model/devices/NxInstall.h"
#include "model/devices/NxLevelListMgr.h"
#include "model/devices/NxLevelManage.h"
#include "model/devices/NxTerminalGroup.h"

#include <QtTest>

namespace {

const char* const Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string levelList(const std::string& children)
{
    // Decl is turned into a std::string first because two C strings cannot be joined with +.
    return std::string(Decl) + "<LevelList>" + children + "</LevelList>";
}

// A tree node that counts its destructions.
struct CountedGroup : NxTerminalGroup {
    // The parameter hides the inherited member of the same name, hence this->id. An inherited
    // member cannot be set in the initializer list either.
    explicit CountedGroup(QMap<int, int>* freed, int id) : m_freed(freed) { this->id = id; }
    // The id can still be read here, since the base part is destroyed after this body. operator[]
    // starts a missing id at 0, so one destruction leaves 1. The map must outlive every node that
    // points to it.
    ~CountedGroup() override { ++(*m_freed)[id]; }
    QMap<int, int>* m_freed;
};

} // namespace

// Qt Test runs the slots in declaration order. noLevelsBeforeAList has to stay ahead of
// lookupByType, which fills the shared holder.
class TstLevels : public QObject {
    Q_OBJECT
private slots:
    void noLevelsBeforeAList();
    void parse_data();
    void parse();
    void managerTakesItsRoots_data();
    void managerTakesItsRoots();
    void lookupByType();
    void terminalGroupTree();
};

void TstLevels::noLevelsBeforeAList()
{
    NxLevel out;
    QCOMPARE(NxLevelListMgr::instance()->getAdvancedLevel(out), -1);
    QCOMPARE(NxLevelListMgr::instance()->getTerminalLevel(out), -1);
    // 0xFFFF is also the id the parser gives a level without one, so after two failed lookups the
    // record does not look like level 0.
    QCOMPARE(int(out.id), 0xFFFF);
}

// The columns id to type describe only the first level of the list. In rows with a count of 0 or
// -1 they are fillers that parse() never reads.
void TstLevels::parse_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("count"); // -1: no list
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("lv");
    QTest::addColumn<int>("type");

    QTest::newRow("full") << QByteArray::fromStdString(levelList(
        "<Level id=\"3\" name=\"Ops\" lv=\"20\" type=\"5\"/><Level id=\"7\" lv=\"30\" type=\"5\"/>"))
                          << 2 << 3 << QByteArray("Ops") << 20 << 5;
    // This row fixes the defaults for absent attributes: id 0xFFFF, an empty name, lv 10 and type
    // 1.
    QTest::newRow("no attributes") << QByteArray::fromStdString(levelList("<Level/>")) << 1
                                   << 0xFFFF << QByteArray() << 10 << 1;
    QTest::newRow("only an id") << QByteArray::fromStdString(levelList("<Level id=\"4\"/>")) << 1
                                << 4 << QByteArray() << 10 << 1;
    // The server's level of terminal settings without an id is level 0xFFFF.
    QTest::newRow("no id") << QByteArray::fromStdString(levelList("<Level type=\"5\" lv=\"20\"/>")) << 1
                           << 0xFFFF << QByteArray() << 20 << 5;
    // The id as the C library's decimal reading reads it: blanks, a sign, the leading digits (0
    // without any), kept in 16 bits.
    QTest::newRow("id with a blank after it") << QByteArray::fromStdString(levelList("<Level id=\"7 \"/>")) << 1
                                              << 7 << QByteArray() << 10 << 1;
    QTest::newRow("id with a blank before it") << QByteArray::fromStdString(levelList("<Level id=\" 7\"/>")) << 1
                                               << 7 << QByteArray() << 10 << 1;
    QTest::newRow("id of digits and letters") << QByteArray::fromStdString(levelList("<Level id=\"12x\"/>")) << 1
                                              << 12 << QByteArray() << 10 << 1;
    // An id that is present but empty reads as 0, while an absent one gives 0xFFFF.
    QTest::newRow("empty id") << QByteArray::fromStdString(levelList("<Level id=\"\" lv=\"5\"/>")) << 1
                              << 0 << QByteArray() << 5 << 1;
    // Kept in 16 bits, -2 becomes 65536 - 2 = 65534. In the same way the id 70000 further down
    // becomes 70000 - 65536 = 4464.
    QTest::newRow("negative id") << QByteArray::fromStdString(levelList("<Level id=\"-2\"/>")) << 1
                                 << 65534 << QByteArray() << 10 << 1;
    // Beyond the int range the reading stops at its nearer end, INT_MAX, whose 16 bits are 0xFFFF.
    QTest::newRow("id beyond 32 bits") << QByteArray::fromStdString(levelList("<Level id=\"4294967297\"/>")) << 1
                                       << 0xFFFF << QByteArray() << 10 << 1;
    // Every child is a level, in document order, whatever its name and attributes.
    QTest::newRow("rows without an id, then one with") << QByteArray::fromStdString(levelList(
        "<b/><Level lv=\"5\"/><Level id=\"6\" lv=\"7\"/>")) << 3 << 0xFFFF << QByteArray() << 10 << 1;
    // The id and the level are kept in 16 bits (-1 is 65535).
    QTest::newRow("any element name, 16 bits")
        << QByteArray::fromStdString(levelList("<X id=\"70000\" lv=\"-1\"/>")) << 1 << 4464
        << QByteArray() << 65535 << 1;
    // A name is cut to 32 bytes, so 8 of these 40 are dropped.
    QTest::newRow("40 characters") << QByteArray::fromStdString(levelList(
        "<Level id=\"1\" name=\"" + std::string(40, 'n') + "\"/>"))
                                   << 1 << 1 << QByteArray(32, 'n') << 10 << 1;
    // 11 three-byte characters: 32 bytes would split the eleventh.
    QTest::newRow("cut at a character") << QByteArray::fromStdString(levelList(
        "<Level id=\"1\" name=\"" + QString(11, QChar(0x7EA7)).toStdString() + "\"/>"))
                                        << 1 << 1
                                        << QString(10, QChar(0x7EA7)).toUtf8() << 10 << 1;
    // A LevelList without children is a valid list of size 0, unlike the rows below, which give no
    // list at all.
    QTest::newRow("empty list") << QByteArray::fromStdString(levelList("")) << 0 << 0
                                << QByteArray() << 0 << 0;
    QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?><Level id=\"1\"/>") << -1
                                << 0 << QByteArray() << 0 << 0;
    QTest::newRow("malformed") << QByteArray("<?xml version=\"1.0\"?><LevelList><Level id=")
                               << -1 << 0 << QByteArray() << 0 << 0;
    QTest::newRow("not xml") << QByteArray("[{\"id\":\"1\"}]") << -1 << 0 << QByteArray() << 0
                             << 0;
    QTest::newRow("empty") << QByteArray() << -1 << 0 << QByteArray() << 0 << 0;
}

void TstLevels::parse()
{
    QFETCH(QByteArray, body);
    QFETCH(int, count);
    std::unique_ptr<NxLevelList> list = NxLevelManage::parseLevelList(body.toStdString());
    if (count < 0) {
        QVERIFY(!list);
        return;
    }
    QVERIFY(list);
    QCOMPARE(int(list->size()), count);
    // front() on an empty list is undefined, so the row ends here.
    if (count == 0)
        return;
    const NxLevel& first = list->front();
    QTEST(int(first.id), "id");
    QTEST(QByteArray::fromStdString(first.name), "name");
    QTEST(int(first.level), "lv");
    QTEST(int(first.type), "type");
}

// "taken" is what onXmlPush returns, and "delivered" is how often the list callback ran. The two
// can differ: a Level root is taken, yet the parser makes no list of it, so nothing is delivered.
void TstLevels::managerTakesItsRoots_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("delivered");
    QTest::newRow("LevelList") << QByteArray::fromStdString(levelList("<Level id=\"1\"/>")) << true
                               << 1;
    // Without the declaration the first child names the body; still parsed.
    QTest::newRow("no declaration") << QByteArray("<LevelList><Level id=\"1\"/></LevelList>")
                                    << true << 1;
    QTest::newRow("Level root") << QByteArray("<?xml version=\"1.0\"?><Level id=\"1\"/>") << true
                                << 0;
    QTest::newRow("CapList") << QByteArray("<?xml version=\"1.0\"?><CapList/>") << false << 0;
}

void TstLevels::managerTakesItsRoots()
{
    QFETCH(QByteArray, body);
    NxLevelManage manager;
    int delivered = 0;
    manager.setCallbacks([&](NxLevelList*) { return ++delivered; }, nullptr, nullptr);
    // The count is read right after the call, with no event loop in between, so the callback has
    // to run inside onXmlPush.
    QTEST(manager.onXmlPush(body.toStdString()), "taken");
    QTEST(delivered, "delivered");

    // A list answer arrives only under code 144.
    delivered = 0;
    // All three responses carry the same valid body, so only the code can decide whether it is
    // delivered.
    manager.onResponse(145, levelList("<Level id=\"1\"/>"));
    manager.onResponse(75, levelList("<Level id=\"1\"/>"));
    QCOMPARE(delivered, 0);
    manager.onResponse(144, levelList("<Level id=\"1\"/>"));
    QCOMPARE(delivered, 1);
    // A DELETE with the manager's empty type name finds no delete callback: nothing happens.
    manager.onDelete("", 3);
}

void TstLevels::lookupByType()
{
    NxLevelListMgr* holder = NxLevelListMgr::instance();
    // A null list is refused with -1, whereas an empty list, at the end of this test, is accepted
    // and clears the holder.
    QCOMPARE(holder->setLevelList(nullptr), -1);
    std::unique_ptr<NxLevelList> list = NxLevelManage::parseLevelList(levelList(
        "<Level id=\"3\" lv=\"20\" type=\"5\"/><Level id=\"7\" lv=\"30\" type=\"5\" name=\"t\"/>"
        "<Level id=\"2\" lv=\"40\" type=\"4\"/>"));
    QCOMPARE(NxLevelListMgr::onLevelList(list.get()), 0);

    NxLevel out;
    // Two levels have type 5, and id 7 wins over id 3. The lv does not decide this: in the next
    // list lv 20 wins over lv 30. In both cases the level with the larger id is returned.
    QCOMPARE(holder->getTerminalLevel(out), 0);
    QCOMPARE(int(out.id), 7);
    QCOMPARE(int(out.level), 30);
    QCOMPARE(out.name, std::string("t"));
    // The advanced level is the one of type 4, the terminal level one of type 5. No level here has
    // type 1, so that lookup gives -1.
    QCOMPARE(holder->getAdvancedLevel(out), 0);
    QCOMPARE(int(out.id), 2);
    QCOMPARE(holder->findLevelByType(out, 1), -1);

    // A level without an id is level 0xFFFF, held before every other.
    list = NxLevelManage::parseLevelList(levelList("<Level id=\"7\" lv=\"30\" type=\"5\"/><Level type=\"5\" lv=\"20\"/>"));
    QCOMPARE(NxLevelListMgr::onLevelList(list.get()), 0);
    QCOMPARE(holder->getTerminalLevel(out), 0);
    QCOMPARE(int(out.id), 0xFFFF);
    QCOMPARE(int(out.level), 20);

    // A later list replaces the whole contents.
    NxLevelList empty;
    QCOMPARE(NxLevelListMgr::onLevelList(&empty), 0);
    QCOMPARE(holder->getTerminalLevel(out), -1);
}

void TstLevels::terminalGroupTree()
{
    QMap<int, int> freed;
    {
        // The inner scope destroys the holder, and the tree with it, before the counts are
        // compared.
        NxTerminalGroupManage holder;
        QCOMPARE(holder.name(), std::string("TerminalGroups"));
        NxTerminalGroup* root = holder.root();
        QVERIFY(root);
        QCOMPARE(root->id, 0);
        QVERIFY(root->name.empty() && root->members.empty() && root->children.empty());

        // Nodes are made with new and never deleted here: once linked below the root they belong
        // to the tree. Its shape is 1 with children 11 and 12, 111 below 11, and 2 as a leaf.
        auto* a = new CountedGroup(&freed, 1);
        auto* b = new CountedGroup(&freed, 2);
        a->children.push_back(new CountedGroup(&freed, 11));
        a->children.back()->children.push_back(new CountedGroup(&freed, 111));
        a->children.push_back(new CountedGroup(&freed, 12));
        root->children = {a, b};
    }
    // Comparing the whole map shows that each node was freed exactly once at every depth; a leaked
    // node would be missing from it.
    QCOMPARE(freed, (QMap<int, int>{{1, 1}, {2, 1}, {11, 1}, {12, 1}, {111, 1}}));

    // The centre holds one such tree from its set-up and frees it with itself.
    freed.clear();
    {
        NxManageCenter centre;
        // The centre has no group tree until nxInstallManagers has run, so the lookup gives null
        // before that.
        QVERIFY(!nxTerminalGroups(&centre));
        nxInstallManagers(&centre);
        NxTerminalGroupManage* groups = nxTerminalGroups(&centre);
        QVERIFY(groups);
        QCOMPARE(groups->name(), std::string("TerminalGroups"));
        QVERIFY(groups->root() && groups->root()->children.empty());
        groups->root()->children.push_back(new CountedGroup(&freed, 5));
        groups->root()->children.back()->children.push_back(new CountedGroup(&freed, 50));
    }
    // Both the child and the grandchild must be gone once the centre is destroyed.
    QCOMPARE(freed, (QMap<int, int>{{5, 1}, {50, 1}}));
}

QTEST_MAIN(TstLevels)
#include "tst_levels.moc"
