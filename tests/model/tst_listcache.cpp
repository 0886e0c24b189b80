#include "model/devices/NxListCache.h"

#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

struct Row
{
    int terminalId = 0;
    QString tag;
};

// A kind that records which notices it got.
class RowCache : public NxListCache<Row>
{
public:
    explicit RowCache(const NxListRules &rules) : NxListCache<Row>(rules) {}
    QStringList notices;
    QList<int> ids() const
    {
        QList<int> out;
        for (const Row &r : listCopy())
            out << r.terminalId;
        return out;
    }

protected:
    void notifyList() override { notices << "list"; }
    void notifyChanged(int id) override { notices << QString("changed %1").arg(id); }
    void notifyDeleted(int id) override { notices << QString("deleted %1").arg(id); }
};

QList<Row> rows(const QList<int> &ids)
{
    QList<Row> out;
    for (int id : ids)
        out.append(Row{id, QString::number(id)});
    return out;
}

NxListRules ascendingRules()
{
    NxListRules r;
    r.listSort = NxListSort::IdAscending;
    r.changeSort = NxListSort::IdAscending;
    r.changePlace = NxChangePlace::MoveToEnd;
    return r;
}

std::atomic<int> pauses{0};
std::atomic<int> pausedMs{0};
void countPause(int ms)
{
    ++pauses;
    pausedMs += ms;
}

} // namespace

class TestListCache : public QObject
{
    Q_OBJECT
private slots:
    void pushBeforeListDropped();
    void orders_data();
    void orders();
    void placementMatchesStableSort();
    void pushOfRepeatedIds_data();
    void pushOfRepeatedIds();
    void indexFollowsChanges();
    void deleteNotice();
    void lockListWithoutList();
    void readersCopy();
    void busyRetry_data();
    void busyRetry();
    void onlyDoneApplies_data();
    void onlyDoneApplies();
};

void TestListCache::pushBeforeListDropped()
{
    RowCache cache(ascendingRules());
    cache.receivePush(Row{4, "x"});
    QVERIFY(!cache.hasList());
    QVERIFY(cache.notices.isEmpty());
    QCOMPARE(cache.addRecord(Row{4, "x"}), -1);
    QCOMPARE(cache.updateRecord(Row{4, "x"}), -1);
    QCOMPARE(cache.removeRecord(4), -1);

    cache.receiveList(QList<Row>());
    QVERIFY(cache.hasList());
    QCOMPARE(cache.notices, QStringList{"list"});
    cache.receivePush(Row{4, "x"});
    QCOMPARE(cache.ids(), QList<int>{4});
}

void TestListCache::orders_data()
{
    QTest::addColumn<int>("rule"); // 0 ascending/move, 1 reply order/in place, 2 descending list, changes appended
    QTest::addColumn<QList<int>>("listIds");
    QTest::addColumn<QList<int>>("afterList");
    QTest::addColumn<QList<int>>("afterPushes"); // after pushing 7 (held) and 4 (new)
    QTest::newRow("ascending") << 0 << QList<int>{5, 7, 2, 9} << QList<int>{2, 5, 7, 9} << QList<int>{2, 4, 5, 7, 9};
    QTest::newRow("reply order in place") << 1 << QList<int>{5, 7, 2, 9} << QList<int>{5, 7, 2, 9}
                                          << QList<int>{5, 7, 2, 9, 4};
    QTest::newRow("descending then appended") << 2 << QList<int>{5, 7, 2, 9} << QList<int>{9, 7, 5, 2}
                                              << QList<int>{9, 5, 2, 7, 4};
}

void TestListCache::orders()
{
    QFETCH(int, rule);
    QFETCH(QList<int>, listIds);
    QFETCH(QList<int>, afterList);
    QFETCH(QList<int>, afterPushes);
    NxListRules rules = ascendingRules();
    if (rule == 1) {
        rules = NxListRules();
    } else if (rule == 2) {
        rules.listSort = NxListSort::IdDescending;
        rules.changeSort = NxListSort::None;
    }
    RowCache cache(rules);
    cache.receiveList(rows(listIds));
    QCOMPARE(cache.ids(), afterList);
    cache.receivePush(Row{7, "new"});
    cache.receivePush(Row{4, "four"});
    QCOMPARE(cache.ids(), afterPushes);
    Row seven;
    QVERIFY(cache.getRecord(7, seven));
    QCOMPARE(seven.tag, QString("new"));
    QCOMPARE(cache.notices, (QStringList{"list", "changed 7", "changed 4"}));
}

// Whatever shortcut the cache takes, the order (equal ids included) is the one a stable sort of
// the whole list gives.
void TestListCache::placementMatchesStableSort()
{
    for (int descending = 0; descending < 2; ++descending) {
        NxListRules rules = ascendingRules();
        if (descending)
            rules.listSort = rules.changeSort = NxListSort::IdDescending;
        const auto before = [descending](const Row &a, const Row &b) {
            return descending ? a.terminalId > b.terminalId : a.terminalId < b.terminalId;
        };
        for (int round = 0; round < 200; ++round) {
            QRandomGenerator random{quint32(round)};
            QList<Row> list;
            const int n = random.bounded(8);
            for (int i = 0; i < n; ++i)
                list.append(Row{random.bounded(5), QString("l%1").arg(i)});
            RowCache cache(rules);
            cache.receiveList(list);
            // A list keeps one row per id: the last one's values, in the first one's place.
            QList<Row> expected;
            for (const Row &r : list) {
                const auto held = std::find_if(expected.begin(), expected.end(),
                                               [&r](const Row &e) { return e.terminalId == r.terminalId; });
                if (held == expected.end())
                    expected.append(r);
                else
                    *held = r;
            }
            std::stable_sort(expected.begin(), expected.end(), before);
            const Row added{random.bounded(5), "added"};
            cache.addRecord(added);
            expected.append(added);
            std::stable_sort(expected.begin(), expected.end(), before);
            QStringList got, want;
            for (const Row &r : cache.listCopy())
                got << QString("%1:%2").arg(r.terminalId).arg(r.tag);
            for (const Row &r : expected)
                want << QString("%1:%2").arg(r.terminalId).arg(r.tag);
            QCOMPARE(got, want);
        }
    }
}

void TestListCache::pushOfRepeatedIds_data()
{
    QTest::addColumn<int>("rule"); // 0 ascending, 1 in place, 2 descending list, changes to the end
    QTest::newRow("kept in id order") << 0;
    QTest::newRow("changed in place, new appended") << 1;
    QTest::newRow("changed to the end") << 2;
}

// One push whose rows repeat ids leaves what applying every row in order leaves (the values of
// each id's last row, in the places the cache's rule gives), with one notice per id.
void TestListCache::pushOfRepeatedIds()
{
    QFETCH(int, rule);
    NxListRules rules = ascendingRules();
    if (rule == 1) {
        rules = NxListRules();
    } else if (rule == 2) {
        rules.listSort = NxListSort::IdDescending;
        rules.changeSort = NxListSort::None;
    }
    const auto tagged = [](const RowCache &cache) {
        QStringList out;
        for (const Row &r : cache.listCopy())
            out << QString("%1:%2").arg(r.terminalId).arg(r.tag);
        return out;
    };
    for (int round = 0; round < 300; ++round) {
        QRandomGenerator random{quint32(round)};
        // Held ids 0..4 and new ones 5..8 mixed in one body.
        std::vector<Row> pushed;
        const int n = 2 + random.bounded(12);
        for (int i = 0; i < n; ++i)
            pushed.push_back(Row{random.bounded(9), QString("p%1").arg(i)});
        RowCache inOrder(rules);
        RowCache reduced(rules);
        inOrder.receiveList(rows({3, 0, 4, 1, 2}));
        reduced.receiveList(rows({3, 0, 4, 1, 2}));
        for (const Row &r : pushed)
            inOrder.receivePush(r);
        std::vector<Row> once = pushed;
        nxLastRowOfEachId(once, NxTerminalIdOf(), rules.changePlace, "test push");
        for (const Row &r : once)
            reduced.receivePush(r);
        QCOMPARE(tagged(reduced), tagged(inOrder));
        QSet<int> ids;
        for (const Row &r : pushed)
            ids.insert(r.terminalId);
        QCOMPARE(reduced.notices.size(), 1 + ids.size());
    }
    // The repeated rows of one push cost one line with their count.
    std::vector<Row> oneId;
    for (int i = 0; i < 1000; ++i)
        oneId.push_back(Row{7, QString("r%1").arg(i)});
    QTest::ignoreMessage(QtWarningMsg, "test push: 999 rows repeat an id held before, the last row of each kept "
                                       "(the first id 7)");
    nxLastRowOfEachId(oneId, NxTerminalIdOf(), rules.changePlace, "test push");
    QCOMPARE(int(oneId.size()), 1);
    QCOMPARE(oneId.front().tag, QString("r999"));
}

// Records found by id after every kind of change, also for a list of the cache's that was
// changed through lockList.
void TestListCache::indexFollowsChanges()
{
    for (int rule = 0; rule < 3; ++rule) {
        NxListRules rules = ascendingRules();
        if (rule == 1) {
            rules = NxListRules();
        } else if (rule == 2) {
            rules.listSort = NxListSort::IdDescending;
            rules.changeSort = NxListSort::None;
        }
        RowCache cache(rules);
        cache.receiveList(rows({5, 1, 9, 3, 7}));
        cache.receivePush(Row{1, "one"});
        cache.receivePush(Row{4, "four"});
        QCOMPARE(cache.removeRecord(9), 0);
        cache.receivePush(Row{3, "three"});
        QCOMPARE(cache.removeRecord(5), 0);
        if (rule == 1) {
            QList<Row> *list = cache.lockList();
            list->append(Row{11, "eleven"});
            cache.unlock();
        }
        QStringList found;
        for (int id = 0; id <= 11; ++id) {
            Row r;
            if (cache.getRecord(id, r))
                found << QString("%1:%2").arg(id).arg(r.tag);
        }
        QStringList want{"1:one", "3:three", "4:four", "7:7"};
        if (rule == 1)
            want << "11:eleven";
        QCOMPARE(found, want);
        QCOMPARE(cache.removeRecord(5), -1);
        QCOMPARE(cache.updateRecord(Row{9, "gone"}), -1);
    }
}

void TestListCache::deleteNotice()
{
    RowCache cache(ascendingRules());
    cache.receiveList(rows({1, 2, 3}));
    cache.receiveDelete(2);
    cache.receiveDelete(8);
    QCOMPARE(cache.ids(), (QList<int>{1, 3}));
    QCOMPARE(cache.notices, (QStringList{"list", "deleted 2"}));
}

void TestListCache::lockListWithoutList()
{
    RowCache cache(ascendingRules());
    QVERIFY(!cache.lockList());
    // The mutex must be free again: another thread can take it.
    bool taken = false;
    QThread *t = QThread::create([&] {
        taken = cache.mutex.tryLock(1000);
        if (taken)
            cache.mutex.unlock();
    });
    t->start();
    t->wait();
    delete t;
    QVERIFY(taken);

    cache.storeList(rows({3}));
    QList<Row> *list = cache.lockList();
    QVERIFY(list);
    Row r;
    QVERIFY(cache.getRecord(3, r)); // recursive: readers work while the list is held
    QCOMPARE(list->size(), 1);
    cache.unlock();
}

void TestListCache::readersCopy()
{
    RowCache cache(ascendingRules());
    Row out{99, "untouched"};
    QVERIFY(!cache.getRecord(1, out));
    QCOMPARE(out.tag, QString("untouched"));
    QVERIFY(!cache.findRecord(1));
    cache.storeList(rows({1}));
    Row *copy = cache.findRecord(1);
    QVERIFY(copy);
    copy->tag = "changed";
    delete copy;
    QVERIFY(cache.getRecord(1, out));
    QCOMPARE(out.tag, QString("1"));
}

void TestListCache::busyRetry_data()
{
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("pauses");
    // untilNotBusy pauses only before a repeat
    QTest::addColumn<int>("repeatPauses");
    QTest::newRow("done at once") << QList<int>{0} << 100 << 1 << 0 << 1 << 0;
    QTest::newRow("busy twice then done") << QList<int>{2, 2, 0} << 10 << 3 << 0 << 3 << 2;
    QTest::newRow("busy then refused") << QList<int>{2, 1} << 100 << 2 << 1 << 2 << 1;
    QTest::newRow("busy then no answer") << QList<int>{2, 3} << 100 << 2 << 3 << 2 << 1;
    QTest::newRow("no pause") << QList<int>{2, 2, 3} << 0 << 3 << 3 << 0 << 0;
    QTest::newRow("no centre") << QList<int>{-1} << 100 << 1 << -1 << 1 << 0;
}

void TestListCache::busyRetry()
{
    QFETCH(QList<int>, results);
    QFETCH(int, pauseMs);
    QFETCH(int, calls);
    QFETCH(int, last);
    QFETCH(int, pauses);
    NxRetry::setSleeper(&countPause);
    ::pauses = 0;
    ::pausedMs = 0;
    int made = 0;
    const int result = NxRetry::whileBusy(pauseMs, [&] { return results.value(made++, 0); });
    NxRetry::setSleeper(nullptr);
    QCOMPARE(made, calls);
    QCOMPARE(result, last);
    QCOMPARE(::pauses.load(), pauses);
    QCOMPARE(::pausedMs.load(), pauses * pauseMs);

    QFETCH(int, repeatPauses);
    NxRetry::setSleeper(&countPause);
    ::pauses = 0;
    ::pausedMs = 0;
    made = 0;
    const int repeated = NxRetry::untilNotBusy(pauseMs, [&] { return results.value(made++, 0); });
    NxRetry::setSleeper(nullptr);
    QCOMPARE(made, calls);
    QCOMPARE(repeated, last);
    QCOMPARE(::pauses.load(), repeatPauses);
    QCOMPARE(::pausedMs.load(), repeatPauses * pauseMs);

    // once: a busy result is not repeated
    made = 0;
    NxRetry::setSleeper(&countPause);
    QCOMPARE(NxRetry::once(100, [&] { ++made; return 2; }), 2);
    NxRetry::setSleeper(nullptr);
    QCOMPARE(made, 1);
}

void TestListCache::onlyDoneApplies_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("applied");
    QTest::newRow("done") << 0 << true;
    QTest::newRow("refused") << 1 << false;
    QTest::newRow("busy") << 2 << false;
    QTest::newRow("no answer") << 3 << false;
    QTest::newRow("closed") << 4 << false;
    QTest::newRow("no centre") << -1 << false;
}

void TestListCache::onlyDoneApplies()
{
    QFETCH(int, result);
    QFETCH(bool, applied);
    bool ran = false;
    QCOMPARE(RowCache::applyIfDone(result, [&] { ran = true; }), result);
    QCOMPARE(ran, applied);
}

QTEST_GUILESS_MAIN(TestListCache)
#include "tst_listcache.moc"
