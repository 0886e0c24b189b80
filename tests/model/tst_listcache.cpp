#include "model/devices/NxListCache.h"

#include "common/PostedCalls.h"

#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <random>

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

NxListRules rulesNamed(int rule) // 0 ascending, 1 in place, 2 descending list, changes to the end
{
    NxListRules rules = ascendingRules();
    if (rule == 1) {
        rules = NxListRules();
    } else if (rule == 2) {
        rules.listSort = NxListSort::IdDescending;
        rules.changeSort = NxListSort::None;
    }
    return rules;
}

// The ids of a push of `added` new records and `changed` held ones onto held ids 0, 2, 4, ...
// (2 * held - 2): the new ids odd, so that each lands between held ones, in the named order.
std::vector<int> pushIds(const QString &order, int held, int added, int changed)
{
    std::vector<int> ids;
    for (int i = 0; i < added; ++i)
        ids.push_back(2 * (held / 2 - added / 2 + i) + 1);
    for (int i = 0; i < changed; ++i)
        ids.push_back(2 * (i * held / std::max(changed, 1)));
    std::sort(ids.begin(), ids.end());
    if (order == "descending") {
        std::reverse(ids.begin(), ids.end());
    } else if (order == "shuffled" || order == "repeated") {
        std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
        if (order == "repeated") {
            // Every id twice, the second rows in another order.
            std::vector<int> again = ids;
            std::shuffle(again.begin(), again.end(), std::mt19937(11));
            ids.insert(ids.end(), again.begin(), again.end());
        }
    }
    return ids;
}

// Counts the reads of a record's id, the cache's unit of work: every look-up, comparison and
// position taken reads one or two.
std::atomic<long> idReads{0};
struct CountingIdOf
{
    int operator()(const Row &r) const
    {
        ++idReads;
        return r.terminalId;
    }
};
class CountingCache : public NxListCache<Row, CountingIdOf>
{
public:
    explicit CountingCache(const NxListRules &rules) : NxListCache<Row, CountingIdOf>(rules) {}

protected:
    void notifyList() override {}
    void notifyChanged(int) override {}
    void notifyDeleted(int) override {}
};

// A kind whose pushes are told together on the application's thread: each notice is kept with
// the thread it came on and what the batch said follows it. Its removal notice is posted to the
// application's thread, as a queued signal is.
class BatchCache : public NxListCache<Row>
{
public:
    BatchCache(const NxListRules &rules, QStringList &notices) : NxListCache<Row>(rules), m_notices(notices) {}

protected:
    void notifyList() override { m_notices << "list"; }
    void notifyChanged(int id) override
    {
        m_notices << QString("changed %1, %2 left, %3 new, %4")
                         .arg(id)
                         .arg(NxNoticeBatch::left())
                         .arg(NxNoticeBatch::addedLeft())
                         .arg(QThread::currentThread() == qApp->thread() ? "app thread" : "other thread");
    }
    void notifyDeleted(int id) override
    {
        QStringList *notices = &m_notices;
        QMetaObject::invokeMethod(qApp, [notices, id] { *notices << QString("deleted %1").arg(id); },
                                  Qt::QueuedConnection);
    }

private:
    QStringList &m_notices;
};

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
    void pushesAppliedTogether_data();
    void pushesAppliedTogether();
    void pushNoticesToldTogether();
    void pushWorkWhateverTheOrder_data();
    void pushWorkWhateverTheOrder();
    void indexFollowsChanges();
    void deleteNotice();
    void lockListWithoutList();
    void readersCopy();
    void busyRetry_data();
    void busyRetry();
    void pauseTakesTheWindowsEvents();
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

void TestListCache::pushesAppliedTogether_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("order");
    const char *rules[] = {"kept in id order", "changed in place", "changed to the end"};
    for (int rule = 0; rule < 3; ++rule) {
        for (const char *order : {"ascending", "descending", "shuffled", "repeated"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(rules[rule], order))) << rule << QString(order);
    }
}

// The rows of one push applied together leave the list, the values and the notices that
// applying them one by one leaves (one row per id: the last one's values), whatever their order.
void TestListCache::pushesAppliedTogether()
{
    QFETCH(int, rule);
    QFETCH(QString, order);
    const NxListRules rules = rulesNamed(rule);
    const auto tagged = [](const RowCache &cache) {
        QStringList out;
        for (const Row &r : cache.listCopy())
            out << QString("%1:%2").arg(r.terminalId).arg(r.tag);
        return out;
    };
    const int held = 300;
    QList<int> heldIds;
    for (int i = 0; i < held; ++i)
        heldIds << 2 * ((i * 7) % held); // held in another order than the ids'
    std::vector<Row> pushed;
    int k = 0;
    for (int id : pushIds(order, held, 200, 60))
        pushed.push_back(Row{id, QString("p%1").arg(k++)});
    std::vector<Row> once = pushed;
    nxLastRowOfEachId(once, NxTerminalIdOf(), rules.changePlace, "test push");

    RowCache oneByOne(rules);
    RowCache together(rules);
    oneByOne.receiveList(rows(heldIds));
    together.receiveList(rows(heldIds));
    for (const Row &r : once)
        oneByOne.receivePush(r);
    if (order == "repeated")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^push: 260 rows repeat an id held before"));
    together.receivePushes(pushed);
    QCOMPARE(tagged(together), tagged(oneByOne));
    QCOMPARE(together.notices, oneByOne.notices);
    QCOMPARE(together.count(), held + 200);
    // Every record is found by its id after the push, with the values of its last row.
    for (const Row &r : once) {
        Row found;
        QVERIFY2(together.getRecord(r.terminalId, found), qPrintable(QString::number(r.terminalId)));
        QCOMPARE(found.tag, r.tag);
    }

    // Before the first list nothing is applied and nothing told.
    NxListRules noList = rules;
    noList.listAtStart = false;
    RowCache early(noList);
    std::vector<Row> few{Row{1, "a"}, Row{3, "b"}};
    early.receivePushes(few);
    QVERIFY(!early.hasList());
    QVERIFY(early.notices.isEmpty());
}

// A push applied on the link's thread reaches the application's thread as one posted call, its
// notices told there in row order, each knowing how many of the push (and how many new records)
// follow it; a removal sent after the push is told after them. A cache gone before the call
// runs tells nothing.
void TestListCache::pushNoticesToldTogether()
{
    NxListRules rules;
    rules.listAtStart = true;
    rules.pushNoticesTogether = true;
    QStringList notices;
    BatchCache cache(rules, notices);
    cache.receiveList(rows({1, 2, 3}));
    std::vector<Row> push{Row{2, "b"}, Row{5, "e"}, Row{1, "a"}, Row{6, "f"}};
    PostedCalls posted;
    std::unique_ptr<QThread> link(QThread::create([&cache, &push] {
        cache.receivePushes(push);
        cache.receiveDelete(5);
    }));
    link->start();
    QVERIFY(link->wait(30000));
    QCOMPARE(notices, QStringList{"list"});
    QTRY_COMPARE(notices.size(), 6);
    QCOMPARE(notices, (QStringList{"list", "changed 2, 3 left, 2 new, app thread", "changed 5, 2 left, 1 new, app thread",
                                   "changed 1, 1 left, 1 new, app thread", "changed 6, 0 left, 0 new, app thread",
                                   "deleted 5"}));
    QCOMPARE(posted.count, 2);
    QCOMPARE(NxNoticeBatch::left(), 0);

    // Told at once on the application's thread itself.
    std::vector<Row> here{Row{7, "g"}};
    cache.receivePushes(here);
    QCOMPARE(notices.last(), QString("changed 7, 0 left, 0 new, app thread"));

    QStringList goneNotices;
    auto gone = std::make_unique<BatchCache>(rules, goneNotices);
    std::vector<Row> late{Row{9, "i"}};
    link.reset(QThread::create([&gone, &late] { gone->receivePushes(late); }));
    link->start();
    QVERIFY(link->wait(30000));
    gone.reset();
    QCoreApplication::processEvents();
    QVERIFY(goneNotices.isEmpty());
}

void TestListCache::pushWorkWhateverTheOrder_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("order");
    const char *rules[] = {"kept in id order", "changed in place", "changed to the end"};
    for (int rule = 0; rule < 3; ++rule) {
        for (const char *order : {"ascending", "descending", "shuffled", "repeated"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(rules[rule], order))) << rule << QString(order);
    }
}

// A push of N rows (new and held ids) onto M held records reads ids about (N + M) log N times,
// whatever the order of the ids: no row costs a pass over the list (a changed record moved to
// the end must not take the positions of every record after it again).
void TestListCache::pushWorkWhateverTheOrder()
{
    QFETCH(int, rule);
    QFETCH(QString, order);
    const int held = 20000;
    const int added = 10000;
    const int changed = 10000;
    CountingCache cache(rulesNamed(rule));
    QList<Row> list;
    for (int i = 0; i < held; ++i)
        list.append(Row{2 * i, QString()});
    cache.storeList(list);
    Row any;
    cache.getRecord(0, any); // the index, where the cache keeps one, is built before counting
    std::vector<Row> pushed;
    for (int id : pushIds(order, held, added, changed))
        pushed.push_back(Row{id, "pushed"});
    const int rows = int(pushed.size());
    if (order == "repeated")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^push: 20000 rows repeat an id held before"));
    idReads = 0;
    std::vector<std::pair<int, NxListCache<Row, CountingIdOf>::PushResult>> results;
    cache.applyPushes(pushed, results);
    const long reads = idReads;
    const double bound = 8.0 * (rows + held) * std::log2(double(rows));
    QVERIFY2(reads <= bound, qPrintable(QString("%1 id reads for %2 rows onto %3 records (bound %4)")
                                            .arg(reads).arg(rows).arg(held).arg(qint64(bound))));
    QCOMPARE(cache.count(), held + added);
    QCOMPARE(int(results.size()), added + changed);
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

// A pause taken on the application's thread handles its events meanwhile: a timer due during it
// runs before it ends, and the pause still lasts at least as long as asked.
void TestListCache::pauseTakesTheWindowsEvents()
{
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    QElapsedTimer clock;
    clock.start();
    NxRetry::pause(60);
    QVERIFY(ran);
    QVERIFY(clock.elapsed() >= 60);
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
