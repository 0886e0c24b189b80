// Record ids the server lists that are not ids of the records' type (beyond 32 bits, not numbers,
// missing): the rows are left out of every list, so no request is built from a wrapped or made-up
// id; and the server's DELETE notice of a play terminal removes it from the cache and the page.
#include "common/RequestParamSupport.h"
#include "common/SimInstallFixture.h"
#include "common/TerminalPageSupport.h"
#include "model/devices/NxCapListMgr.h"
#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxFAlarmListMgr.h"
#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxMicManage.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/devices/NxTtsListMgr.h"
#include "model/services/NxSchemeListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "sim/SimMessage.h"
#include "ui/terminals/NxPlayerInfoForm.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using namespace TerminalPage;

namespace {

// The ids every table holds, and the id texts a wrapping or guessing reader turns into other ids:
// 2147483648 into -2147483648, 4294967297 into 1, 2^63 into -1, "12x" into 12, the others into 0.
const char* const GoodIds[] = {"7", "-5", "2147483647", "31"};
const char* const BadIds[] = {"2147483648", "4294967297", "9223372036854775808", "abc", "", "12x"};
const QSet<QString> Wrapped{"-2147483648", "1", "-1", "0", "12"};

// The members of region 7, call group 7 and task 7.
const char* const MemberText = "7 4294967297 12x -5 abc 2147483648 2147483647";
const std::vector<int> Members{7, -5, 2147483647};

QString goodName(const char* id) { return QStringLiteral("good %1").arg(id); }

// The rows of one table: one per good id, one per bad id text, and one without the id.
Json::Value hostileRows(const char* idKey)
{
    Json::Value rows(Json::arrayValue);
    for (const char* id : GoodIds) {
        Json::Value row;
        row[idKey] = id;
        row["name"] = goodName(id).toStdString();
        row["status"] = "0";
        rows.append(row);
    }
    for (const char* id : BadIds) {
        Json::Value row;
        row[idKey] = id;
        row["name"] = std::string("bad ") + id;
        rows.append(row);
    }
    Json::Value missing;
    missing["name"] = "bad missing";
    rows.append(missing);
    return rows;
}

// A book answer of microphone 7: the good item ids, the bad ones, and rows whose owner is bad.
std::string hostileBook(const char* itemKey)
{
    Json::Value rows(Json::arrayValue);
    int order = 1;
    auto add = [&](const char* owner, const char* item) {
        Json::Value row;
        row["terminalId"] = owner;
        row[itemKey] = item;
        row["orderId"] = std::to_string(order++);
        rows.append(row);
    };
    for (const char* id : GoodIds)
        add("7", id);
    for (const char* id : BadIds) {
        add("7", id);
        add(id, "7");
    }
    Json::StreamWriterBuilder writer;
    return Json::writeString(writer, rows);
}

template <typename List>
QStringList namesOf(const List& list)
{
    QStringList names;
    for (const auto& r : list)
        names << QString::fromStdString(std::string(r.name));
    names.sort();
    return names;
}

template <typename List>
QList<int> idsOf(const List& list)
{
    QList<int> ids;
    for (const auto& r : list)
        ids << r.terminalId;
    return ids;
}

// The names and ids of held records: terminals by their terminal id, the others by their id.
template <typename List>
QPair<QStringList, QList<int>> heldTerminals(const List& list)
{
    return qMakePair(namesOf(list), idsOf(list));
}

template <typename List>
QPair<QStringList, QList<int>> heldRecords(const List& list)
{
    QList<int> ids;
    for (const auto& r : list)
        ids << r.id;
    return qMakePair(namesOf(list), ids);
}

QString playTermName(int id)
{
    NxTerminal t;
    NxPlayTermListMgr::instance()->getPlayTerm(id, t);
    return QString::fromStdString(t.name);
}

QStringList expectedNames()
{
    QStringList names;
    for (const char* id : GoodIds)
        names << goodName(id);
    names.sort();
    return names;
}

// Every id a request carried: the "Id" of JSON bodies, the ids of book commits and the terminal of
// "where terminalId = N" queries.
QStringList sentIds(SimServer& sim)
{
    QStringList ids;
    for (const SimRequest& r : sim.received()) {
        const QByteArray body = QByteArray::fromStdString(r.body);
        const QJsonObject json = QJsonDocument::fromJson(body).object();
        if (json.contains("Id"))
            ids << json.value("Id").toString();
        if (json.contains("SoundSource"))
            ids << json.value("SoundSource").toString().split(QLatin1Char(32), Qt::SkipEmptyParts);
        const QRegularExpressionMatch m = QRegularExpression("terminalId = (\\S+)").match(QString::fromUtf8(body));
        if (m.hasMatch())
            ids << m.captured(1);
    }
    return ids;
}

QString jsonField(const SimRequest& r, const char* key)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).object().value(key).toString();
}

} // namespace

class TestServerIds : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;

private slots:
    void initTestCase()
    {
        useConsoleLook();
        Json::Value data(Json::objectValue);
        for (const char* table : {"ipamp", "capd53", "firealarm", "tts71", "dsk52", "dsk54", "dsk61", "d62"})
            data[table] = hostileRows("terminalId");
        data["region"] = hostileRows("regionId");
        data["callservergroup"] = hostileRows("groupId");
        data["timerplan"] = hostileRows("timerplanId");
        data["soundsource"] = hostileRows("sourceId");
        // Row 0 is the one of id 7: its member list holds bad ids too.
        data["region"][0]["terminalId"] = MemberText;
        data["callservergroup"][0]["terminalId"] = MemberText;
        data["soundsource"][0]["terminalId"] = MemberText;
        // A task without a whole scheme reference is left out as well: these have none.
        for (Json::Value& task : data["soundsource"])
            task["timerPlanId"] = "-1";
        Json::StreamWriterBuilder writer;
        std::string error;
        fx.installation.reset(new SimInstallation(false));
        QVERIFY2(fx.installation->loadJson(Json::writeString(writer, data), &error), error.c_str());
        QVERIFY(fx.start());
        NxPlayTermListMgr::instance()->requestPlayTermList();
    }

    void cleanup() { fx.clearFaults(); }

    // Each kind's list answer: only the rows with good ids are held, each under its own id.
    void listsLeaveBadRowsOut_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"ipamp", "capd53", "firealarm", "tts71", "dsk52", "dsk54", "dsk61", "d62",
                                 "region", "callservergroup", "timerplan", "soundsource"})
            QTest::newRow(kind) << QString(kind);
    }

    void listsLeaveBadRowsOut()
    {
        QFETCH(QString, kind);
        // The held rows' names and ids, after the kind's list was asked for.
        std::function<QPair<QStringList, QList<int>>()> held;
        if (kind == "ipamp") {
            NxPlayTermListMgr::instance()->requestPlayTermList();
            held = [] { return heldTerminals(NxPlayTermListMgr::instance()->listCopy()); };
        } else if (kind == "capd53") {
            NxViewCtrCenter::instance()->requestCapList();
            held = [] { return heldTerminals(NxCapListMgr::instance()->listCopy()); };
        } else if (kind == "firealarm") {
            NxFAlarmListMgr::instance()->requestFAlarmList();
            held = [] { return heldTerminals(NxFAlarmListMgr::instance()->listCopy()); };
        } else if (kind == "tts71") {
            held = [] { return heldTerminals(NxTtsListMgr::instance()->listCopy()); };
        } else if (kind == "dsk52") {
            held = [] { return heldTerminals(NxD52ListMgr::instance()->getD52List()); };
        } else if (kind == "dsk54") {
            held = [] { return heldTerminals(NxD54ListMgr::instance()->getD54List()); };
        } else if (kind == "dsk61") {
            NxMicListMgr::instance()->requestMicList();
            held = [] { return heldTerminals(NxMicListMgr::instance()->listCopy()); };
        } else if (kind == "d62") {
            NxD62ListMgr::instance()->requestD62List();
            held = [] { return heldTerminals(NxD62ListMgr::instance()->listCopy()); };
        } else if (kind == "region") {
            held = [] { return heldRecords(NxRegionListMgr::instance()->getRegionList()); };
        } else if (kind == "callservergroup") {
            held = [] { return heldRecords(NxMicGroupListMgr::instance()->getGroupList()); };
        } else if (kind == "timerplan") {
            NxSchemeListMgr::instance()->requestList();
            held = [] {
                QList<NxScheme> l;
                if (QList<NxScheme>* schemes = NxSchemeListMgr::instance()->getSchemeList(0))
                    l = *schemes;
                return heldRecords(l);
            };
        } else if (kind == "soundsource") {
            held = [] { return heldRecords(NxSsTaskDataMgr::instance()->getTaskList()); };
        }
        QTRY_COMPARE(held().first, expectedNames());
        QList<int> ids = held().second;
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, (QList<int>{-5, 7, 31, 2147483647}));
    }

    // The candidate lists of the settings dialogs are unions over the terminal tables.
    void candidateListsLeaveBadRowsOut()
    {
        NxMicListMgr* mics = NxMicListMgr::instance();
        NxRequestParam plays = requestParam(NxMicCode::AllPlayTerms, 7);
        NxRequestParam calls = requestParam(NxMicCode::AllCallMics, 7);
        QCOMPARE(mics->requestMicSubList(plays), 0);
        QCOMPARE(mics->requestMicSubList(calls), 0);
        for (const QList<NxMic>& list : {mics->getAllPlayTermList(), mics->getAllCallMicList()}) {
            QVERIFY(!list.isEmpty());
            for (const NxMic& m : list)
                QVERIFY2(QString::fromStdString(m.name).startsWith("good "), m.name.c_str());
        }
    }

    // A book row is left out when its item or its owner is no id.
    void bookRowsLeaveBadIdsOut()
    {
        fx.answerPlain("FixSsTaskList", hostileBook("sourceId"));
        NxMicListMgr* mics = NxMicListMgr::instance();
        NxRequestParam read = requestParam(NxMicCode::SoundSourceBook, 7);
        QCOMPARE(mics->requestMicSubList(read), 0);
        QList<int> items;
        for (const NxBookItem& item : mics->getSoundSourceBook()) {
            QCOMPARE(item.terminalId, 7);
            items << item.itemId;
        }
        QCOMPARE(items, (QList<int>{7, -5, 2147483647, 31}));

        fx.answerPlain("D52ButtonCall", hostileBook("dsk61Id"));
        NxMic d52;
        QVERIFY(NxD52ListMgr::instance()->getD52(7, d52));
        QCOMPARE(NxD52ListMgr::instance()->requestD52BtnCallList(d52), 0);
        QList<int> owners;
        for (const NxMicBtnCall& call : NxD52ListMgr::instance()->getD52BtnCallList())
            owners << call.terminalId;
        // The button-call rows are the microphone's own: rows of a bad owner are left out.
        QCOMPARE(owners.count(), 4 + 6);
        QCOMPARE(owners.count(7), owners.count());
    }

    // Member lists hold only whole ids. A call group's commit sends back only those; a region's
    // sends back the pieces of the server's text it could not read as ids as the server wrote
    // them, after the ids, so that a commit never drops what the console cannot show.
    void memberListsLeaveBadIdsOut()
    {
        NxRegion region;
        QVERIFY(NxRegionListMgr::instance()->getRegion(7, region));
        std::vector<int> ids;
        for (const NxBaseTerminal& m : region.members)
            ids.push_back(m.terminalId);
        QCOMPARE(ids, Members);
        NxMicGroup group;
        QVERIFY(NxMicGroupListMgr::instance()->getGroup(7, group));
        QCOMPARE(group.members, Members);
        NxSsTask task;
        QVERIFY(NxSsTaskDataMgr::instance()->findTask(7, task));
        QCOMPARE(task.terminalIds, Members);

        fx.sim.clearReceived();
        NxRegionListMgr::instance()->commitRegion(region, 5);
        NxMicGroupListMgr::instance()->commitGroup(group, 5);
        const std::vector<SimRequest> regions = fx.sim.received("POST", "BroadRegion");
        const std::vector<SimRequest> groups = fx.sim.received("POST", "CallService");
        QCOMPARE(regions.size(), size_t(1));
        QCOMPARE(groups.size(), size_t(1));
        QCOMPARE(jsonField(regions[0], "TerminalId"), QStringLiteral("7 -5 2147483647 4294967297 12x abc 2147483648"));
        QCOMPARE(jsonField(groups[0], "Dsk61Id"), QStringLiteral("7 -5 2147483647"));
    }

    // The changes the screens send for every held record carry only the ids the server listed.
    void requestsCarryOnlyListedIds()
    {
        NxManageCenter* centre = fx.center;
        fx.sim.clearReceived();
        NxPlayTermListMgr* players = NxPlayTermListMgr::instance();
        for (const NxTerminal& t : players->listCopy()) {
            players->setAmpPower(centre, t.terminalId, "", 1);
            players->setPlayTermVolume(t);
        }
        NxFAlarmListMgr* alarms = NxFAlarmListMgr::instance();
        for (const NxFAlarm& a : alarms->listCopy())
            alarms->modFAlarm(&a);
        for (const NxMic& m : NxD52ListMgr::instance()->getD52List()) {
            NxD52ListMgr::instance()->modD52(m);
            NxD52ListMgr::instance()->requestD52BtnCallList(m);
        }
        for (const NxMic& m : NxD54ListMgr::instance()->getD54List()) {
            NxD54ListMgr::instance()->modD54(m, 0);
            NxD54ListMgr::instance()->requestD54BtnCallList(m);
        }
        NxMicListMgr* mics = NxMicListMgr::instance();
        for (NxMic m : mics->listCopy()) {
            mics->modMic(m);
            NxRequestParam read = requestParam(NxMicCode::SoundSourceBook, m.terminalId);
            mics->requestMicSubList(read);
            std::string items;
            for (const NxBookItem& item : mics->getSoundSourceBook())
                items += (items.empty() ? "" : " ") + std::to_string(item.itemId);
            NxRequestParam commit = requestParam(NxMicCode::SoundSourceCommit, m.terminalId, items);
            mics->modMicBook(commit);
        }
        NxSsTaskDataMgr* tasks = NxSsTaskDataMgr::instance();
        for (const NxSsTask& t : tasks->getTaskList())
            tasks->commitTask(&t, NxSsTask::OpDel);

        const QStringList ids = sentIds(fx.sim);
        for (const char* type : {"IpAmpPower", "IpAmpSet", "SetFRName", "ModTalkTerminal", "D61SoundSource", "SoundSource"})
            QVERIFY2(!fx.sim.received("POST", type).empty(), type);
        QVERIFY(ids.size() > 40);
        for (const QString& id : ids)
            QVERIFY2(!Wrapped.contains(id) && QStringList({"7", "-5", "2147483647", "31"}).contains(id), qPrintable(id));
    }

    // A change push is read as the list is: its bad rows change and add nothing.
    void pushesLeaveBadRowsOut_data()
    {
        QTest::addColumn<QString>("id");
        for (const char* id : BadIds)
            QTest::newRow(*id ? id : "empty") << QString(id);
        QTest::newRow("missing") << QString();
    }

    void pushesLeaveBadRowsOut()
    {
        QFETCH(QString, id);
        NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
        const QList<int> before = idsOf(cache->listCopy());
        const QString renamed = QStringLiteral("pushed after %1").arg(id);
        Json::Value rows(Json::arrayValue);
        Json::Value bad;
        if (QTest::currentDataTag() != QLatin1String("missing"))
            bad["terminalId"] = id.toStdString();
        bad["name"] = "bad pushed";
        rows.append(bad);
        Json::Value good;
        good["terminalId"] = "7";
        good["name"] = renamed.toStdString();
        rows.append(good);
        Json::StreamWriterBuilder writer;
        fx.sim.push(SimText::push("SqlConfig", "ipamp", Json::writeString(writer, rows)));
        QTRY_COMPARE(playTermName(7), renamed);
        QCOMPARE(idsOf(cache->listCopy()), before);
        for (const NxTerminal& t : cache->listCopy())
            QVERIFY2(t.name != "bad pushed", std::to_string(t.terminalId).c_str());
    }

    // A DELETE notice names its record by a whole id; a cut or clamped one removes nothing.
    void deleteNoticesWithBadIds_data()
    {
        QTest::addColumn<QString>("idText");
        QTest::newRow("2^32 + 1 (clamped to 2147483647)") << "4294967297";
        QTest::newRow("2^31") << "2147483648";
        QTest::newRow("trailing letters") << "7x";
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty") << "";
    }

    void deleteNoticesWithBadIds()
    {
        QFETCH(QString, idText);
        NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
        // Terminal 0 is what a reader that makes numbers of letters would remove.
        fx.sim.push(SimText::push("SqlConfig", "ipamp", "[{\"terminalId\":\"0\",\"name\":\"zero\"}]"));
        QTRY_VERIFY(idsOf(cache->listCopy()).contains(0));
        const QList<int> before = idsOf(cache->listCopy());
        QVERIFY(before.contains(2147483647) && before.contains(7));
        fx.sim.push("DELETE OVP/1.0\r\nPacket-Type:01\r\nId: " + idText.toStdString() + "\r\n\r\n");
        // The push behind it shows when the notice has been read.
        fx.sim.push(SimText::push("SqlConfig", "ipamp", "[{\"terminalId\":\"-5\",\"name\":\"marker " +
                                                          idText.toStdString() + "\"}]"));
        QTRY_COMPARE(playTermName(-5), "marker " + idText);
        QCOMPARE(idsOf(cache->listCopy()), before);
    }

    // The server's removal notice of terminal 31, as a peer sends it: the cache and the page (built
    // before the notice, and open while it comes) drop the terminal.
    void deleteNoticeRemovesThePlayTerminal()
    {
        NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
        NxPlayerInfoForm page;
        QTableWidget* table = page.findChild<QTableWidget*>("fTerListViewWidget");
        QVERIFY(table);
        QTRY_COMPARE(table->rowCount(), cache->count());
        QTRY_VERIFY(!page.filling());
        QVERIFY(rowOf(table, 31) >= 0);
        fx.sim.push("DELETE OVP/1.0\r\nPacket-Type:01\r\nId: 31\r\n\r\n");
        QTRY_VERIFY(rowOf(table, 31) < 0);
        NxTerminal gone;
        QVERIFY(!cache->getPlayTerm(31, gone));
        QCOMPARE(columnIds(table, 0).size(), cache->count());

        NxPlayerInfoForm reopened;
        QTableWidget* again = reopened.findChild<QTableWidget*>("fTerListViewWidget");
        QTRY_VERIFY(!reopened.filling());
        QCOMPARE(again->rowCount(), cache->count());
        QVERIFY(rowOf(again, 31) < 0);
    }
};

QTEST_MAIN(TestServerIds)
#include "tst_serverids.moc"
