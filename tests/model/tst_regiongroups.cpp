// Broadcast regions and call groups: the list readers and commit texts, and the caches against
// the simulated server on a loopback port.
#include "core/NxManageCenter.h"
#include "model/devices/NxInstall.h"
#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicGroupManage.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/devices/NxRegionManage.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/devices/NxCenterCalls.h"
#include "sim/SimInstallation.h"
#include "sim/SimMessage.h"
#include "sim/SimServer.h"

#include "common/SignalLog.h"
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Makes the vector known to Qt's meta-type system so that it can be a column in regionRows_data()
// and be fetched again with QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Keeps order and repeats, so a comparison with the result also notices a member listed twice or
// moved.
std::vector<int> memberIds(const NxRegion &r)
{
    std::vector<int> ids;
    for (const NxBaseTerminal &t : r.members)
        ids.push_back(t.terminalId);
    return ids;
}


// Returns the ids in list order, so the comparisons below check the position of each record and
// not only its presence.
QList<int> ids(const QList<NxRegion> &list)
{
    QList<int> out;
    for (const NxRegion &r : list)
        out << r.id;
    return out;
}

QList<int> ids(const QList<NxMicGroup> &list)
{
    QList<int> out;
    for (const NxMicGroup &g : list)
        out << g.id;
    return out;
}

// Fills in only the id of each member and leaves the region's terminalIds text empty.
// regionCommits() relies on that when it expects the cache to write the text itself.
NxRegion region(int id, const std::string &name, std::vector<int> members)
{
    NxRegion r;
    r.id = id;
    r.name = name;
    for (int m : members) {
        NxBaseTerminal t;
        t.terminalId = m;
        r.members.push_back(t);
    }
    return r;
}

// The member list is taken by value and moved into the record, so callers can pass a braced list.
NxMicGroup group(int id, const std::string &name, int rule, int ring, std::vector<int> members)
{
    NxMicGroup g;
    g.id = id;
    g.name = name;
    g.callWaitRule = rule;
    g.ringTime = ring;
    g.members = std::move(members);
    return g;
}

} // namespace

// The slots share one simulated server, one console and the single instances of both caches, and
// they run in declared order. From connect() on, each builds on the lists the earlier ones left:
// regions start as 5, 1, 2, gain and lose 9 and 70, then lose 2; groups start as 3, 1, gain 8,
// then lose 1 and 8. A slot moved or added in between has to restore what it changes.
class TestRegionGroups : public QObject
{
    Q_OBJECT

    SimServer m_sim;
    // Shared with the server, which gets it as a handler in connect(). The tests read and change
    // its tables directly to see or alter what the server holds.
    std::shared_ptr<SimInstallation> m_install = std::make_shared<SimInstallation>(false);
    // Null until connect() creates it, so the slots before that must not use it.
    NxManageCenter *m_centre = nullptr;

    // A request that has its answer only after every message the server sent before it, so a
    // DELETE notice sent with an earlier answer has been handled once this returns.
    void roundTrip() { QCOMPARE(centerGetMicGroupList(m_centre), 0); }

    // Waits until the console has read and dispatched every message the server sent before this
    // call: the answer to a system-time request follows them on the link. The console reads its
    // link without a deadline of its own, so the bound only keeps a broken link from hanging the
    // test; on a loaded machine what earlier tests left on the link may take seconds to read.
    bool readEverythingSent()
    {
        // Each call sends a time text not used before, beginning with "1001". With a repeated
        // text, the answer to an earlier call could end the wait too soon.
        static int marker = 1000;
        const std::string time = std::to_string(++marker);
        m_sim.setSystemTime(time);
        // A result of 0 from the request is not enough; the wait ends when the new text shows up
        // in the console, and by then the messages sent ahead of it have been dispatched.
        const bool read = centerGetSystemTime(m_centre) == 0
            && QTest::qWaitFor([&] { return m_centre->systemTime() == time; }, 60000);
        // Clears the marker again whether or not the wait succeeded, so the server does not go on
        // answering with it.
        m_sim.setSystemTime(std::string());
        return read;
    }

    // Removes a row on the server's own initiative and sends its DELETE notice.
    void serverRemoves(const char *table, const char *typeName, int id)
    {
        {
            // The lock covers just the table change and is released at the end of this block,
            // before the notice is pushed. The row is therefore gone before the console hears of
            // it.
            std::lock_guard<std::recursive_mutex> lock(m_install->lock());
            // A failure here leaves only this helper: no notice is sent and the calling slot runs
            // on, though the test is marked as failed.
            QVERIFY(m_install->table(table)->remove(id));
        }
        m_sim.push(SimText::remove(typeName, id));
    }

    // Reads the server's row, not the cache, so a commit can be checked at both ends.
    std::string column(const char *table, int id, const char *key)
    {
        return SimInstallation::text(m_install->rowCopy(table, id), key);
    }

private slots:
    // ---- readers and builders, no server ----

    void regionRows_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<std::vector<int>>("members");
        QTest::newRow("three members") << QByteArray(R"([{"regionId":"3","name":"Hall","terminalId":"101 102 205"}])") << true << std::vector<int>{101, 102, 205};
        QTest::newRow("no members") << QByteArray(R"([{"regionId":"3","name":"Hall","terminalId":""}])") << true << std::vector<int>{};
        // The empty piece between two blanks becomes a member with id 0, while a blank at the end
        // adds nothing.
        QTest::newRow("two blanks") << QByteArray(R"([{"regionId":"3","name":"Hall","terminalId":"7  8"}])") << true << std::vector<int>{7, 0, 8};
        QTest::newRow("trailing blank") << QByteArray(R"([{"regionId":"3","name":"Hall","terminalId":"7 8 "}])") << true << std::vector<int>{7, 8};
        // Each id is kept where it first appears, so 7 8 7 8 7 becomes 7, 8.
        QTest::newRow("members named again are one member each") << QByteArray(R"([{"regionId":"3","name":"Hall","terminalId":"7 8 7 8 7"}])") << true << std::vector<int>{7, 8};
        QTest::newRow("missing key") << QByteArray(R"([{"regionId":"3","name":"Hall"}])") << true << std::vector<int>{};
        QTest::newRow("not json") << QByteArray("[{\"regionId\":") << false << std::vector<int>{};
        QTest::newRow("not an array") << QByteArray(R"({"regionId":"3"})") << false << std::vector<int>{};
    }

    void regionRows()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, parsed);
        QFETCH(std::vector<int>, members);
        std::vector<NxRegion> out;
        QCOMPARE(NxRegionManage::parseRegionList(body.toStdString(), out), parsed);
        // A refused body must leave the output empty. The early return also keeps the checks below
        // from reading out[0], which does not exist then.
        if (!parsed) {
            QVERIFY(out.empty());
            return;
        }
        QCOMPARE(int(out.size()), 1);
        QCOMPARE(out[0].id, 3);
        QCOMPARE(out[0].name, std::string("Hall"));
        QCOMPARE(memberIds(out[0]), members);
    }

    void groupRows()
    {
        std::vector<NxMicGroup> out;
        // The two raw strings join into one JSON array: a full row, the bare number 17, and a row
        // with only an id and a name.
        QVERIFY(NxMicGroupManage::parseGroupList(
            R"([{"groupId":"2","name":"Desk","callWaitRule":"3","ringTime":"30","terminalId":"601 602"},)"
            R"( 17, {"groupId":"4","name":"No ring"}])", out));
        QCOMPARE(int(out.size()), 2);  // the row that is not an object is skipped
        QCOMPARE(out[0].id, 2);
        QCOMPARE(out[0].name, std::string("Desk"));
        QCOMPARE(out[0].callWaitRule, 3);
        QCOMPARE(out[0].ringTime, 30);
        QCOMPARE(out[0].members, (std::vector<int>{601, 602}));
        QCOMPARE(out[1].ringTime, 0);      // a missing key is 0, not the default 60
        QCOMPARE(out[1].callWaitRule, 0);
        QVERIFY(out[1].members.empty());
    }

    void commitTexts_data()
    {
        QTest::addColumn<int>("kind");  // 0 region, 1 group
        QTest::addColumn<int>("action");
        QTest::addColumn<QByteArray>("packetType");
        QTest::addColumn<QByteArray>("body");
        // The bodies show the action codes used throughout this class: 4 is Add, 5 is Mod and 6 is
        // Del.
        QTest::newRow("region add") << 0 << 4 << QByteArray("BroadRegion") << QByteArray(R"({"Action":"Add","Id":"3","Name":"Hall","TerminalId":"101 102"})");
        QTest::newRow("region delete sends the whole record") << 0 << 6 << QByteArray("BroadRegion") << QByteArray(R"({"Action":"Del","Id":"3","Name":"Hall","TerminalId":"101 102"})");
        QTest::newRow("region without members") << 2 << 5 << QByteArray("BroadRegion") << QByteArray(R"({"Action":"Mod","Id":"-4","Name":"","TerminalId":""})");
        // A group built without arguments has id -1, wait rule 1 and ring time 60. Its members
        // travel as "Dsk61Id", whereas a region sends them as "TerminalId".
        QTest::newRow("default group") << 1 << 4 << QByteArray("CallService") << QByteArray(R"({"Action":"Add","CallWaitRule":"1","Dsk61Id":"","Id":"-1","Name":"","RingTime":"60"})");
        QTest::newRow("group change") << 3 << 5 << QByteArray("CallService") << QByteArray(R"({"Action":"Mod","CallWaitRule":"5","Dsk61Id":"601 602","Id":"2","Name":"Desk","RingTime":"30"})");
    }

    void commitTexts()
    {
        QFETCH(int, kind);
        QFETCH(int, action);
        QFETCH(QByteArray, packetType);
        QFETCH(QByteArray, body);
        std::string text;
        // kind selects the record as well as the manager: 0 is a region with two members, 2 a
        // region with id -4 and none, 1 a default group and 3 a group with all its fields set.
        if (kind == 0)
            text = NxRegionManage().buildRegionCommit(9, region(3, "Hall", {101, 102}), action);
        else if (kind == 2)
            text = NxRegionManage().buildRegionCommit(9, region(-4, "", {}), action);
        else if (kind == 1)
            text = NxMicGroupManage().buildGroupCommit(9, NxMicGroup(), action);
        else
            text = NxMicGroupManage().buildGroupCommit(9, group(2, "Desk", 5, 30, {601, 602}), action);
        SimMessage m;
        // The whole message is taken apart again by the simulator's parser, so the header lines
        // and the body are checked together.
        QVERIFY(SimMessage::parse(text, &m));
        QCOMPARE(m.method, std::string("POST"));
        // 9 is the first argument given to each builder above; it must come back as the message's
        // CSeq.
        QCOMPARE(m.cseq(), 9);
        QCOMPARE(m.packetType(), packetType.toStdString());
        // The JSON writer ends its text with a line feed. It belongs to the body, so
        // Content-Length below has to count it too.
        QCOMPARE(m.body, body.toStdString() + "\n");
        QCOMPARE(m.intHeader("Content-Length"), int(m.body.size()));
    }

    void answersAndNotices()
    {
        NxRegionManage regions;
        NxMicGroupManage groups;
        QList<QPair<unsigned, int>> calls;  // code, id or list size
        // What the pointer refers to depends on the code: an int for the delete code 143, a vector
        // of regions otherwise. The code must be checked before the cast; the group callback does
        // the same with 224.
        regions.setCallback([&](unsigned code, void *rec) {
            calls << qMakePair(code, code == 143 ? *static_cast<int *>(rec)
                                                 : int(static_cast<std::vector<NxRegion> *>(rec)->size()));
            return 0;
        });
        groups.setCallback([&](unsigned code, void *rec) {
            calls << qMakePair(code, code == 224 ? *static_cast<int *>(rec)
                                                 : int(static_cast<std::vector<NxMicGroup> *>(rec)->size()));
            return 0;
        });
        // An empty list is reported as one (the server holds no set); rows without ids and
        // answers that are no list are not.
        regions.onResponse(140, "[]");
        groups.onResponse(222, "[]");
        // A row without an id is dropped, and the list left empty by that is not reported. A
        // literal "[]" is reported with size 0.
        regions.onResponse(140, R"([{"name":"x"}])");
        groups.onResponse(222, "{}");
        regions.onResponse(140, "");
        regions.onResponse(141, R"([{"regionId":"1"}])");  // only 140 is a list
        groups.onResponse(223, R"([{"groupId":"1"}])");
        regions.onResponse(140, R"([{"regionId":"1"},{"regionId":"2"}])");
        groups.onResponse(222, R"([{"groupId":"1"}])");
        // Both managers receive the same three notices, and each may react only to its own type
        // name. The lower-case "region" matches neither, so just two calls result.
        for (NxBaseMgr *m : std::initializer_list<NxBaseMgr *>{&regions, &groups}) {
            m->onDelete("Region", 3);
            m->onDelete("MicGroup", 2);
            m->onDelete("region", 4);
        }
        // Six calls in this exact order: two empty lists, two filled ones, then one delete from
        // each manager. An extra call for a malformed answer would break the comparison.
        const QList<QPair<unsigned, int>> expected{{140u, 0}, {222u, 0}, {140u, 2}, {222u, 1}, {143u, 3}, {224u, 2}};
        QCOMPARE(calls, expected);
        // A false result means that the manager did not take the push as its own.
        QVERIFY(!regions.onPush("SqlConfig_region", "[]"));
        QVERIFY(!groups.onXmlPush("<?xml?><MicGroup/>"));
    }

    void noCentre()
    {
        // Each call must check the centre before using it and answer -1. This slot runs before
        // connect(), so no centre exists yet.
        QCOMPARE(centerGetRegionList(nullptr), -1);
        const NxRegion r;
        QCOMPARE(centerModRegion(nullptr, &r, 4), -1);
        QCOMPARE(centerSetRegionCallback(nullptr, &NxRegionListMgr::onRegionResult), -1);
        QCOMPARE(centerGetMicGroupList(nullptr), -1);
        const NxMicGroup g;
        QCOMPARE(centerModMicGroup(nullptr, &g, 4), -1);
        QCOMPARE(centerSetMicGroupCallback(nullptr, &NxMicGroupListMgr::onGroupResult), -1);
    }

    // ---- caches against the simulated server ----

    void connect()
    {
        std::string error;
        // The ids are deliberately out of order, 5, 1, 2 and 3, 1, so that reply order can be told
        // from sorted order and the highest id is not the last one.
        QVERIFY2(m_install->loadJson(R"({
            "region": [{"regionId": "5", "name": "Office", "terminalId": "106"},
                       {"regionId": "1", "name": "Hall", "terminalId": "101 102 103"},
                       {"regionId": "2", "name": "Playground", "terminalId": ""}],
            "callservergroup": [
                {"groupId": "3", "name": "Security", "callWaitRule": "5", "ringTime": "30", "terminalId": "603"},
                {"groupId": "1", "name": "Front desk", "callWaitRule": "1", "ringTime": "60", "terminalId": "601 602"}]
        })", &error), error.c_str());
        m_sim.addAccount("admin", "secret");
        m_sim.addHandler(m_install);
        // Port 0 lets the system choose a free port. The console is given the number actually in
        // use through m_sim.port() below, so start() has to come first.
        QVERIFY(m_sim.start(0));
        m_centre = new NxManageCenter;
        // The managers and the view centre are put in place before start() opens the link, so they
        // are there when the first answers arrive.
        nxInstallManagers(m_centre);
        NxViewCtrCenter::create(m_centre);
        QCOMPARE(m_centre->setServer("127.0.0.1", m_sim.port()), 0);
        QCOMPARE(m_centre->setUser("admin", "secret"), 0);
        m_centre->start();
        // Login goes on after start() has returned, so its result is polled for up to ten seconds.
        // The following slots send requests over this link and fail if it is not up.
        QTRY_COMPARE_WITH_TIMEOUT(m_centre->loginResult(), 7, 10000);
    }

    void regionListOnFirstUse()
    {
        NxRegionListMgr *cache = NxRegionListMgr::instance();
        QCOMPARE(NxRegionListMgr::instance(), cache);
        // The list is fetched from the server and may still be empty on the first call, so the
        // comparison is repeated until the answer has arrived.
        QTRY_COMPARE(ids(cache->getRegionList()), (QList<int>{5, 1, 2}));  // reply order
        const auto asked = m_sim.received("GET", "SqlConfig");
        QVERIFY(!asked.empty());
        QCOMPARE(asked.front().packetSubtype(), std::string("RegionList"));
        QCOMPARE(asked.front().body, std::string("select * from region"));
        NxRegion hall;
        QVERIFY(cache->getRegion(1, hall));
        QCOMPARE(hall.name, std::string("Hall"));
        QCOMPARE(memberIds(hall), (std::vector<int>{101, 102, 103}));
        QVERIFY(!cache->getRegion(4, hall));
        // 5 is the first entry and not the last, so the maximum has to be searched for over the
        // whole list.
        QCOMPARE(cache->getMaxRegionId(), 5);
    }

    void regionCommits()
    {
        NxRegionListMgr *cache = NxRegionListMgr::instance();
        SignalLog changed(cache, &NxRegionListMgr::regionChanged);
        SignalLog deleted(cache, &NxRegionListMgr::regionDeleted);

        QCOMPARE(cache->commitRegion(region(9, "Gym", {107, 108}), 4), 0);
        QCOMPARE(changed.count(), 1);  // emitted before the commit returns
        // takeFirst() also empties the log, which is why the count after the next commit is again
        // expected to be 1.
        QCOMPARE(changed.takeFirst().at(0).toInt(), 9);
        QCOMPARE(ids(cache->getRegionList()), (QList<int>{5, 1, 2, 9}));
        QCOMPARE(column("region", 9, "terminalId"), std::string("107 108"));
        QCOMPARE(cache->getMaxRegionId(), 9);
        NxRegion gym;
        QVERIFY(cache->getRegion(9, gym));
        QCOMPARE(gym.terminalIds, std::string("107 108"));  // the member text follows the members sent
        // The server announces the accepted add with a one-row "SqlConfig_region" push, which
        // the cache does not take for a list.
        roundTrip();
        QCOMPARE(ids(cache->getRegionList()), (QList<int>{5, 1, 2, 9}));

        // An empty member list is a real change: it must clear the members and their text in the
        // cache and in the server's table, not leave the old ones in place.
        QCOMPARE(cache->commitRegion(region(1, "Main hall", {}), 5), 0);
        QCOMPARE(ids(cache->getRegionList()), (QList<int>{5, 1, 2, 9}));  // changed in place
        NxRegion hall;
        QVERIFY(cache->getRegion(1, hall));
        QCOMPARE(hall.name, std::string("Main hall"));
        QVERIFY(hall.members.empty());
        QCOMPARE(hall.terminalIds, std::string());
        QCOMPARE(column("region", 1, "name"), std::string("Main hall"));
        QCOMPARE(column("region", 1, "terminalId"), std::string());
        QCOMPARE(changed.count(), 1);
        changed.clear();

        QCOMPARE(cache->commitRegion(region(9, "Gym", {}), 6), 0);
        // Removed at once, or already by the server's DELETE notice.
        QTRY_COMPARE(deleted.count(), 1);
        QCOMPARE(ids(cache->getRegionList()), (QList<int>{5, 1, 2}));
        QVERIFY(m_install->rowCopy("region", 9).isNull());
        roundTrip();  // the server's DELETE notice for 9 finds nothing more to remove
        // The commit's own answer and the server's notice both report the deletion of 9, and
        // whichever comes second must not emit the signal again.
        QCOMPARE(deleted.count(), 1);
    }

    void refusedRegionCommitsChangeNothing_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("action");
        // The three rows give the server a reason to refuse: id 5 exists already, and 44 and 45 do
        // not exist.
        QTest::newRow("add a held id") << 5 << 4;
        QTest::newRow("change an id the server lacks") << 44 << 5;
        QTest::newRow("delete an id the server lacks") << 45 << 6;
    }

    void refusedRegionCommitsChangeNothing()
    {
        QFETCH(int, id);
        QFETCH(int, action);
        NxRegionListMgr *cache = NxRegionListMgr::instance();
        SignalLog changed(cache, &NxRegionListMgr::regionChanged);
        SignalLog deleted(cache, &NxRegionListMgr::regionDeleted);
        const QList<NxRegion> before = cache->getRegionList();
        QCOMPARE(cache->commitRegion(region(id, "Refused", {1}), action), -1);
        QCOMPARE(ids(cache->getRegionList()), ids(before));
        NxRegion held;
        // Only id 5 is in the cache, so this check applies to the first row alone: the held region
        // must not have taken the refused name.
        if (cache->getRegion(id, held))
            QCOMPARE(held.name == "Refused", false);
        QCOMPARE(changed.count() + deleted.count(), 0);
    }

    void regionLocalChanges()
    {
        NxRegionListMgr *cache = NxRegionListMgr::instance();
        SignalLog changed(cache, &NxRegionListMgr::regionChanged);
        SignalLog deleted(cache, &NxRegionListMgr::regionDeleted);
        // applyRegionChange() works on the cache without asking the server, so these calls leave
        // the server's table as it is.
        cache->applyRegionChange(region(5, "Twice", {}), 4);  // add of a held id: nothing
        cache->applyRegionChange(region(77, "Gone", {}), 6);  // delete of an absent id: nothing
        QCOMPARE(changed.count() + deleted.count(), 0);
        cache->applyRegionChange(region(70, "New", {3}), 5);  // change of an absent id appends
        QCOMPARE(changed.count(), 1);
        QCOMPARE(ids(cache->getRegionList()).last(), 70);
        // Takes 70 out again; regionDeleteNotices() expects 5 and 1 to be the only regions left
        // after its own removal.
        cache->applyRegionChange(region(70, "New", {3}), 6);
        QCOMPARE(deleted.count(), 1);
    }

    void regionDeleteNotices()
    {
        NxRegionListMgr *cache = NxRegionListMgr::instance();
        SignalLog deleted(cache, &NxRegionListMgr::regionDeleted);
        m_sim.push(SimText::remove("MicGroup", 2));  // not a region
        serverRemoves("region", "Region", 2);
        // Both notices were pushed before this wait, so the single signal counted below also
        // proves that the MicGroup notice with the same id 2 removed nothing.
        QVERIFY(readEverythingSent());
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.at(0).at(0).toInt(), 2);
        QCOMPARE(ids(cache->getRegionList()), (QList<int>{5, 1}));
    }

    void groupListOnFirstUse()
    {
        NxMicGroupListMgr *cache = NxMicGroupListMgr::instance();
        QTRY_COMPARE(ids(cache->getGroupList()), (QList<int>{3, 1}));
        NxMicGroup g;
        QVERIFY(cache->getGroup(3, g));
        QCOMPARE(g.name, std::string("Security"));
        QCOMPARE(g.callWaitRule, 5);
        QCOMPARE(g.ringTime, 30);
        QCOMPARE(g.members, std::vector<int>{603});
        QCOMPARE(cache->getMaxGroupId(), 3);
        bool asked = false;
        // The region list is asked for with the same method and packet type, so all such requests
        // are searched and one match is enough.
        for (const SimRequest &r : m_sim.received("GET", "SqlConfig"))
            asked |= r.packetSubtype() == "MicGroupList" && r.body == "select * from callservergroup";
        QVERIFY(asked);
    }

    void groupCommits()
    {
        NxMicGroupListMgr *cache = NxMicGroupListMgr::instance();
        SignalLog changed(cache, &NxMicGroupListMgr::groupChanged);
        SignalLog deleted(cache, &NxMicGroupListMgr::groupDeleted);

        QCOMPARE(cache->commitGroup(group(8, "Night", 2, 45, {604, 605}), 4), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(ids(cache->getGroupList()), (QList<int>{3, 1, 8}));
        QCOMPARE(column("callservergroup", 8, "terminalId"), std::string("604 605"));
        QCOMPARE(column("callservergroup", 8, "callWaitRule"), std::string("2"));
        // The three columns are read from the server's row, which shows that rule and ring time
        // were sent and stored, not just kept in the cache.
        QCOMPARE(column("callservergroup", 8, "ringTime"), std::string("45"));

        QCOMPARE(cache->commitGroup(group(3, "Guards", 4, 20, {}), 5), 0);
        QCOMPARE(ids(cache->getGroupList()), (QList<int>{3, 1, 8}));
        NxMicGroup g;
        QVERIFY(cache->getGroup(3, g));
        QCOMPARE(g.name, std::string("Guards"));
        QCOMPARE(g.ringTime, 20);
        QVERIFY(g.members.empty());

        // Refused: nothing changes, nothing is announced.
        changed.clear();
        QCOMPARE(cache->commitGroup(group(50, "Unknown", 1, 60, {}), 5), -1);
        QCOMPARE(cache->commitGroup(group(1, "Again", 1, 60, {}), 4), -1);
        QCOMPARE(ids(cache->getGroupList()), (QList<int>{3, 1, 8}));
        // Also loads g with the complete group 1, which the delete commit below then sends.
        QVERIFY(cache->getGroup(1, g));
        QCOMPARE(g.name, std::string("Front desk"));
        QCOMPARE(changed.count(), 0);

        QCOMPARE(cache->commitGroup(g, 6), 0);
        QCOMPARE(deleted.count(), 1);
        // Group 8 stays behind on purpose: groupDeleteNotices() has the server remove it later.
        QCOMPARE(ids(cache->getGroupList()), (QList<int>{3, 8}));
    }

    // A commit whose answer comes after its wait ran out is no refusal: the commit returns 3
    // and changes nothing yet. The answer, when it comes, settles it: accepted, the cache holds
    // the change; refused, it does not. Either way the cache tells it, naming the commit's CSeq.
    void lateCommitSettles_data()
    {
        QTest::addColumn<bool>("isRegion");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("region add accepted late") << true << true;
        QTest::newRow("region add refused late") << true << false;
        QTest::newRow("group add accepted late") << false << true;
        QTest::newRow("group add refused late") << false << false;
    }

    void lateCommitSettles()
    {
        QFETCH(bool, isRegion);
        QFETCH(bool, accepted);
        const std::string type = isRegion ? "BroadRegion" : "CallService";
        const int id = 60;
        // The refusal and the hold are set up before the commit is sent, since both act on the
        // next request of this type.
        if (!accepted)
            m_sim.refuseNext(type);
        // Held until the console's wait has run out, however long a busy machine takes to see that.
        m_sim.holdAnswer(type, 600000);
        // A failing QCOMPARE returns from the slot at once, so the clean-up hangs on the scope. It
        // ends refusal and holding, lets a held answer go and removes id 60 from the server's
        // table, because each data row adds that same id.
        const auto release = qScopeGuard([&] {
            m_sim.refuseNext(type, 0);
            m_sim.holdAnswer(type, 0, 0);
            m_sim.releaseHeld();
            std::lock_guard<std::recursive_mutex> lock(m_install->lock());
            m_install->table(isRegion ? "region" : "callservergroup")->remove(id);
        });
        NxRegionListMgr *regions = NxRegionListMgr::instance();
        NxMicGroupListMgr *groups = NxMicGroupListMgr::instance();
        // The two caches are different classes, but a log of either one is a SignalLog, so the
        // rest of the slot can treat both cases alike through one pointer.
        std::unique_ptr<SignalLog> late(isRegion ? new SignalLog(regions, &NxRegionListMgr::lateCommitAnswer)
                                                 : new SignalLog(groups, &NxMicGroupListMgr::lateCommitAnswer));
        // Asks the cache and not the server whether id 60 is there. It is called before the answer
        // and again after it.
        const auto held = [&] {
            NxRegion r;
            NxMicGroup g;
            return isRegion ? regions->getRegion(id, r) : groups->getGroup(id, g);
        };
        int cseq = -1;
        const int result = isRegion ? regions->commitRegion(region(id, "Late", {104}), 4, &cseq)
                                    : groups->commitGroup(group(id, "Late", 2, 40, {604}), 4, &cseq);
        QCOMPARE(result, 3);
        // The commit hands out its CSeq even though no answer came, because that number is what
        // links the late signal to this commit.
        QVERIFY(cseq > 0);
        // The server may have accepted the row by now, but the cache must not show it until the
        // answer is in.
        QVERIFY(!held());
        QCOMPARE(m_sim.heldCount(), 1);
        m_sim.releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(late->count(), 1, 30000);
        const QList<QVariant> told = late->at(0);
        // The signal carries CSeq, id, action, outcome and name in this order, enough to tell
        // which edit was settled without keeping the record.
        QCOMPARE(told.at(0).toInt(), cseq);
        QCOMPARE(told.at(1).toInt(), id);
        QCOMPARE(told.at(2).toInt(), 4);
        QCOMPARE(told.at(3).toBool(), accepted);
        QCOMPARE(told.at(4).toByteArray(), QByteArray("Late"));
        // By the time the signal is logged the cache must be up to date: id 60 is present after an
        // acceptance and absent after a refusal.
        QCOMPARE(held(), accepted);
        // The scope guard clears only the server's table. The cache has to lose its copy here, or
        // id 60 would still be listed in the slots that follow.
        if (accepted) {
            if (isRegion)
                regions->applyRegionChange(region(id, "Late", {}), 6);
            else
                groups->applyGroupChange(group(id, "Late", 1, 60, {}), 6);
        }
    }

    void groupDeleteNotices()
    {
        NxMicGroupListMgr *cache = NxMicGroupListMgr::instance();
        NxRegionListMgr *regions = NxRegionListMgr::instance();
        SignalLog deleted(cache, &NxMicGroupListMgr::groupDeleted);
        m_sim.push(SimText::remove("MicGroup", 99));  // not held: nothing
        m_sim.push(SimText::remove("Region", 8));     // not a group
        // The Region notice above has the same id 8 as this group. Just one deletion may be
        // counted, so the type has to be compared as well as the id.
        serverRemoves("callservergroup", "MicGroup", 8);
        QVERIFY(readEverythingSent());
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.at(0).at(0).toInt(), 8);
        QCOMPARE(ids(cache->getGroupList()), (QList<int>{3}));
        // The regions must be the same as regionDeleteNotices() left them, untouched by the
        // notices for groups.
        QCOMPARE(ids(regions->getRegionList()), (QList<int>{5, 1}));
    }

    void cleanupTestCase()
    {
        // Qt Test calls this after the last slot, even if connect() failed before it created the
        // centre. The console is stopped and waited for first, so it no longer uses the link when
        // the server goes down.
        if (m_centre)
            m_centre->stopAndWait();
        m_sim.stop();
    }
};

// Needs no display, as it creates a QCoreApplication. Its event loop serves the waits above, and
// the .moc file below supplies the meta-object of the class defined in this source file.
QTEST_GUILESS_MAIN(TestRegionGroups)
#include "tst_regiongroups.moc"
