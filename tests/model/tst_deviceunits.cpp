// Capture units, fire-alarm interfaces, text-to-speech units and permission levels against the
// simulated installation over loopback. The caches are process-wide, so one installation and one
// link serve every test function, in order.
#include "common/LinkFixture.h"
#include "core/NxRequestCodes.h"
#include "model/devices/NxBroadcastManage.h"
#include "model/devices/NxCapListMgr.h"
#include "model/devices/NxFAlarmListMgr.h"
#include "model/devices/NxInstall.h"
#include "model/devices/NxLevelListMgr.h"
#include "model/devices/NxTtsListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/devices/NxViewCtrl.h"
#include "sim/SimInstallation.h"
#include "sim/SimKinds.h"
#include "sim/SimMessage.h"

#include <QtTest>

#include <thread>

namespace {

// Receives notices on the test's thread (queued from the receive thread) as "kind:id" texts.
class Recorder : public QObject {
    Q_OBJECT
public:
    QStringList seen;
    bool saw(const QString& notice) const { return seen.contains(notice); }
    int count(const QString& notice) const { return seen.count(notice); }
public slots:
    void haveTerminals() { seen << "list"; }
    void delTerminal(int id) { seen << QString("del:%1").arg(id); }
    void updateTerminal(int id) { seen << QString("upd:%1").arg(id); }
};

template <typename Record>
QList<int> idsOf(const QList<Record>& list)
{
    QList<int> ids;
    for (const Record& r : list)
        ids << r.terminalId;
    return ids;
}

std::string rowsPush(const std::string& table, const std::string& rows)
{
    return SimText::push("SqlConfig", table, rows);
}

} // namespace

class TstDeviceUnits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void levelsArriveAfterLogin();
    void captureUnits();
    void captureUnitRefusals();
    void fireAlarms();
    void fireAlarmTrigger();
    void ttsUnits();
    void ttsRefusals();
    void cleanupTestCase();
    void cleanup();

private:
    LinkFixture* link = nullptr;
    std::shared_ptr<SimInstallation> installation;
    // Answers "SetFRTrigger" with a body that reads as an interface list, as an odd server might.
    std::shared_ptr<SimFunctionHandler> oddTriggerAnswer;
    bool oddTrigger = false;
    std::atomic<int> broadcastPushed{0};
    std::atomic<int> broadcastFiles{0};
};

void TstDeviceUnits::initTestCase()
{
    link = new LinkFixture;
    oddTriggerAnswer = std::make_shared<SimFunctionHandler>([this](const SimRequest& r, SimReply& reply) {
        if (!oddTrigger || r.packetType() != "SetFRTrigger")
            return false;
        reply.status = 200;
        reply.body = R"([{"terminalId":"77"}])";
        return true;
    });
    link->sim.addHandler(oddTriggerAnswer);
    installation = std::make_shared<SimInstallation>();
    link->sim.addHandler(installation);
    nxInstallManagers(link->center.get());
    NxViewCtrCenter::create(link->center.get());
    // Nothing in the console registers here; the test watches what the parser makes of the
    // document the server sends after login.
    link->center->findManager<NxBroadcastManage>()->pushCallback = [this](unsigned, void* record) {
        auto* b = static_cast<NxBroadcast*>(record);
        broadcastFiles = int(b->files.size());
        broadcastPushed = b->id;
        return 0;
    };

    // No capture list before the first answer: null, and the mutex left free for others.
    NxCapListMgr* caps = NxCapListMgr::instance();
    QVERIFY(!caps->lockCapList());
    bool free = false;
    std::thread other([&] {
        free = caps->mutex.tryLock();
        if (free)
            caps->mutex.unlock();
    });
    other.join();
    QVERIFY(free);
    NxLevel level;
    QCOMPARE(NxLevelListMgr::instance()->getAdvancedLevel(level), -1);

    QVERIFY(link->loginOnline());
}

// A failed check must not leave the server's notices held for the next test.
void TstDeviceUnits::cleanup()
{
    link->sim.setHoldBroadcasts(false);
}

void TstDeviceUnits::levelsArriveAfterLogin()
{
    NxLevelListMgr* levels = NxLevelListMgr::instance();
    NxLevel level;
    QTRY_COMPARE(levels->getTerminalLevel(level), 0);
    QTRY_COMPARE(broadcastPushed.load(), 8001);
    QCOMPARE(broadcastFiles.load(), 1);
    QCOMPARE(int(level.id), 1);
    QCOMPARE(int(level.level), 30);
    QCOMPARE(level.name, std::string("Operator"));
    QCOMPARE(levels->getAdvancedLevel(level), 0);
    QCOMPARE(int(level.id), 2);

    // A changed table, sent again as a SET, replaces the held levels.
    {
        std::lock_guard<std::recursive_mutex> guard(installation->lock());
        Json::Value row(Json::objectValue);
        row["id"] = "9";
        row["lv"] = "15";
        row["type"] = "5";
        installation->table("level")->insert(row);
    }
    link->sim.push(simLevelListSet(*installation));
    QTRY_VERIFY(levels->getTerminalLevel(level) == 0 && level.id == 9);
    QCOMPARE(int(level.level), 15);

    // The same document as a push under any key reaches the level manager as well.
    link->sim.push(SimText::push("Level", "List", std::string("<?xml version=\"1.0\"?><LevelList>")
                                                      + "<Level id=\"4\" lv=\"12\" type=\"5\"/></LevelList>"));
    QTRY_VERIFY(levels->getTerminalLevel(level) == 0 && level.id == 4);
    QCOMPARE(levels->getAdvancedLevel(level), -1);
}

void TstDeviceUnits::captureUnits()
{
    NxCapListMgr* caps = NxCapListMgr::instance();
    Recorder view;
    NxViewConnector* connector = NxViewCtrCenter::instance()->viewConnector();
    QCOMPARE(connector->connectView(0, &view, SLOT(haveTerminals())), 0);
    QCOMPARE(connector->connectView(2, &view, SLOT(delTerminal(int))), 0);
    QCOMPARE(connector->connectView(3, &view, SLOT(updateTerminal(int))), 0);

    QCOMPARE(NxViewCtrCenter::instance()->requestCapList(), 0);
    QTRY_VERIFY(view.saw("list"));
    QList<NxCap>* list = caps->lockCapList();
    QVERIFY(list);
    const QList<int> ids = idsOf(*list);
    caps->unlock();
    QCOMPARE(ids, (QList<int>{10003005, 3004, 3003, 3002, 3001}));
    NxCap cap;
    QVERIFY(caps->getCap(3003, cap));
    QCOMPARE(cap.name, std::string("Cap_3003"));
    QCOMPARE(cap.capSamplerate, 16000);
    QVERIFY(!caps->getCap(42, cap));

    // A change moves the unit to the end at once, without a notice; the server's push of the
    // row follows, kept back here until the console's own change has been looked at.
    QVERIFY(caps->getCap(3002, cap));
    cap.name = "Organ";
    cap.capVol = 85;
    cap.capSamplerate = 24000;
    link->sim.setHoldBroadcasts(true);
    QCOMPARE(caps->modCap(link->center.get(), cap), 0);
    QCOMPARE(idsOf(caps->listCopy()), (QList<int>{10003005, 3004, 3003, 3001, 3002}));
    QCOMPARE(installation->rowCopy("capd53", 3002)["capVol"].asString(), std::string("85"));
    NxCap held;
    QVERIFY(caps->getCap(3002, held));
    QCOMPARE(held.name, std::string("Organ"));
    QCOMPARE(held.capSamplerate, 24000);
    link->sim.setHoldBroadcasts(false);
    // The page refreshes its own row, so only the server's push is announced.
    QTRY_COMPARE(view.count("upd:3002"), 1);
    QCOMPARE(idsOf(caps->listCopy()), (QList<int>{10003005, 3004, 3003, 3001, 3002}));
    QVERIFY(caps->getCap(3002, held));
    QCOMPARE(held.name, std::string("Organ"));
    QCOMPARE(held.capSamplerate, 24000);

    // Pushed rows, applied in id-descending order: a held id moves to the end, a new one is
    // appended.
    link->sim.push(rowsPush("capd53", R"([{"terminalId":"3004","name":"Moved"},{"terminalId":"3100"}])"));
    QTRY_VERIFY(view.saw("upd:3100") && view.saw("upd:3004"));
    QCOMPARE(idsOf(caps->listCopy()), (QList<int>{10003005, 3003, 3001, 3002, 3100, 3004}));

    // Removing the offline unit takes it out at once (the server's DELETE notice follows).
    QVERIFY(caps->getCap(3003, cap));
    QCOMPARE(caps->delCap(link->center.get(), cap), 0);
    QVERIFY(!caps->getCap(3003, cap));
    // A DELETE notice from the server removes and notifies.
    // Sent in this order, so the other spelling was handled once the real notice is in.
    link->sim.push(SimText::remove("Cap", 3001));
    link->sim.push(SimText::remove("CAP", 3100));
    QTRY_VERIFY(view.saw("del:3100"));
    QVERIFY(caps->getCap(3001, cap));
    QVERIFY(!view.saw("del:3001"));
    QCOMPARE(caps->count(), 4);
}

void TstDeviceUnits::captureUnitRefusals()
{
    NxCapListMgr* caps = NxCapListMgr::instance();
    NxCap cap;
    QVERIFY(caps->getCap(3001, cap));
    const QList<int> before = idsOf(caps->listCopy());

    // An online unit cannot be removed: the refusal is reported and the unit stays.
    QCOMPARE(caps->delCap(link->center.get(), cap), int(NxResult::Refused));
    QVERIFY(caps->getCap(3001, cap));

    // A change the server refuses is reported as refused and not applied.
    NxCap ghost;
    ghost.terminalId = 4242;
    ghost.name = "Ghost";
    QCOMPARE(caps->modCap(link->center.get(), ghost), int(NxResult::Refused));
    QVERIFY(!caps->getCap(4242, ghost));
    QCOMPARE(idsOf(caps->listCopy()), before);

    QCOMPARE(caps->modCap(nullptr, cap), -1);
    QCOMPARE(caps->delCap(nullptr, cap), -1);
}

void TstDeviceUnits::fireAlarms()
{
    NxFAlarmListMgr* alarms = NxFAlarmListMgr::instance();
    NxFAlarm alarm;
    QCOMPARE(alarms->modFAlarm(&alarm), -1); // no centre before the list was asked for

    QStringList seen;
    QObject context; // ends the connections with this function
    connect(alarms, &NxFAlarmListMgr::gotFAlarmList, &context, [&] { seen << "list"; });
    connect(alarms, &NxFAlarmListMgr::fAlarmChanged, &context, [&](int id) { seen << QString("upd:%1").arg(id); });
    connect(alarms, &NxFAlarmListMgr::d62Deleted, &context, [&](int id) { seen << QString("del:%1").arg(id); });

    QCOMPARE(alarms->requestFAlarmList(), 0);
    QTRY_VERIFY(seen.contains("list"));
    QCOMPARE(idsOf(alarms->listCopy()), (QList<int>{5103, 5102, 5101, 5100}));
    QVERIFY(alarms->getFAlarm(5103, alarm));
    QCOMPARE(alarm.name, std::string("FAlarm_5103"));
    QVERIFY(alarms->getFAlarm(5101, alarm));
    QCOMPARE(alarm.broadcast, std::string("Hall#$%1!!!Stairs#$%2"));
    QCOMPARE(alarm.triggerType, 2);
    std::unique_ptr<NxFAlarm> copy(alarms->findFAlarm(5102));
    QVERIFY(copy);
    QCOMPARE(copy->shortCircuit, 2);
    QVERIFY(!alarms->findFAlarm(1));

    // A rename moves the interface to the end and is announced.
    copy->name = "Annex panel";
    copy->triggerType = 1;
    seen.clear();
    link->sim.setHoldBroadcasts(true); // the server's push waits until ours has been seen
    QCOMPARE(alarms->modFAlarm(copy.get()), 0);
    QCOMPARE(idsOf(alarms->listCopy()), (QList<int>{5103, 5101, 5100, 5102}));
    QVERIFY(alarms->getFAlarm(5102, alarm));
    QCOMPARE(alarm.name, std::string("Annex panel"));
    QCOMPARE(alarm.triggerType, 1);
    QTRY_COMPARE(seen.count("upd:5102"), 1);
    QCOMPARE(installation->rowCopy("firealarm", 5102)["triggerType"].asString(), std::string("1"));
    link->sim.setHoldBroadcasts(false);
    QTRY_COMPARE(seen.count("upd:5102"), 2);
    QCOMPARE(idsOf(alarms->listCopy()), (QList<int>{5103, 5101, 5100, 5102}));

    // Removal: the online interface is refused and stays; the offline one goes.
    QVERIFY(alarms->getFAlarm(5101, alarm));
    QCOMPARE(alarms->delFAlarm(alarm), int(NxResult::Refused));
    QVERIFY(alarms->getFAlarm(5101, alarm));
    QVERIFY(alarms->getFAlarm(5103, alarm));
    QCOMPARE(alarms->delFAlarm(alarm), 0);
    QVERIFY(!alarms->getFAlarm(5103, alarm));

    // Server pushes and DELETE notices.
    link->sim.push(rowsPush("firealarm", R"([{"terminalId":"5104","broadcast":"Roof#$%9"}])"));
    QTRY_VERIFY(seen.contains("upd:5104"));
    QCOMPARE(idsOf(alarms->listCopy()), (QList<int>{5101, 5100, 5102, 5104}));
    link->sim.push(SimText::remove("FAlarm", 5104));
    QTRY_VERIFY(seen.contains("del:5104"));
    QCOMPARE(idsOf(alarms->listCopy()), (QList<int>{5101, 5100, 5102}));
}

void TstDeviceUnits::fireAlarmTrigger()
{
    NxFAlarmListMgr* alarms = NxFAlarmListMgr::instance();
    NxFAlarmTrigger trigger;
    trigger.terminalId = 5101;
    trigger.channelName = "Stairs";
    trigger.channel = 2;
    trigger.sourceId = 17;
    trigger.triggerSwitch = 1;
    link->sim.clearReceived();
    QCOMPARE(alarms->modFAlarmTrigger(&trigger), 0);
    const std::vector<SimRequest> sent = link->sim.received("POST", "SetFRTrigger");
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(QByteArray::fromStdString(sent[0].body),
             QByteArray(R"({"Channel":"2","ChannelName":"Stairs","Id":"5101","SourceId":"17",)"
                        R"("StopPlay":"0","TriggerSwitch":"1"})" "\n"));
    QTRY_COMPARE(QByteArray::fromStdString(installation->rowCopy("firealarm", 5101)["broadcast"].asString()),
                 QByteArray("Hall#$%1!!!Stairs#$%17"));

    // The change goes under one fixed code that no manager reads: an answer that looks like a
    // list does not replace the cache.
    QCOMPARE(int(NxCode::FAlarmTrigger), 293);
    oddTrigger = true;
    trigger.terminalId = NxCode::FAlarmList;
    QCOMPARE(alarms->modFAlarmTrigger(&trigger), 0);
    oddTrigger = false;
    // A push sent after the answer: once it is in, the answer was handled too.
    link->sim.push(rowsPush("firealarm", R"([{"terminalId":"5199"}])"));
    NxFAlarm alarm;
    QTRY_VERIFY(alarms->getFAlarm(5199, alarm));
    QVERIFY(!alarms->getFAlarm(77, alarm));
    QVERIFY(alarms->getFAlarm(5101, alarm));

    trigger.channel = 40; // refused by the server, reported as such
    trigger.terminalId = 5101;
    QCOMPARE(alarms->modFAlarmTrigger(&trigger), int(NxResult::Refused));
}

void TstDeviceUnits::ttsUnits()
{
    QStringList seen;
    QObject context; // ends the connections with this function
    NxTtsListMgr* tts = NxTtsListMgr::instance();
    connect(tts, &NxTtsListMgr::gotTTsList, &context, [&] { seen << "list"; });
    connect(tts, &NxTtsListMgr::TTsChanged, &context, [&](int id) { seen << QString("upd:%1").arg(id); });
    connect(tts, &NxTtsListMgr::TTsDeleted, &context, [&](int id) { seen << QString("del:%1").arg(id); });

    QList<NxTts> list;
    QTRY_COMPARE(idsOf(tts->getTtsList(list)), (QList<int>{7103, 7102, 7101, 7104, 7105, 7106}));
    NxTts unit;
    QVERIFY(tts->getTts(7102, unit));
    QCOMPARE(unit.name, std::string("7102"));

    // A rename rewrites the unit in place.
    unit.name = "Gate voice";
    QCOMPARE(tts->commitTts(unit), 0);
    QVERIFY(seen.contains("upd:7102"));
    QVERIFY(tts->getTts(7102, unit));
    QCOMPARE(unit.name, std::string("Gate voice"));
    QCOMPARE(idsOf(tts->getTtsList(list)), (QList<int>{7103, 7102, 7101, 7104, 7105, 7106}));

    // Offline unit removed.
    QVERIFY(tts->getTts(7101, unit));
    QCOMPARE(tts->delTts(unit), 0);
    // Removed at once, or already by the server's DELETE notice, whose signal may still be queued.
    QTRY_VERIFY(seen.contains("del:7101"));

    // Pushes: in place for a held id, appended for a new one; DELETE only for "Tts".
    link->sim.push(rowsPush("tts71", R"([{"terminalId":"7103","name":"Renamed"},{"terminalId":"7200"}])"));
    QTRY_VERIFY(seen.contains("upd:7200"));
    QCOMPARE(idsOf(tts->getTtsList(list)), (QList<int>{7103, 7102, 7104, 7105, 7106, 7200}));
    QCOMPARE(list[0].name, std::string("Renamed"));
    link->sim.push(SimText::remove("tts", 7200));
    link->sim.push(SimText::remove("Tts", 7102));
    QTRY_VERIFY(seen.contains("del:7102"));
    QCOMPARE(idsOf(tts->getTtsList(list)), (QList<int>{7103, 7104, 7105, 7106, 7200}));
}

void TstDeviceUnits::ttsRefusals()
{
    NxTtsListMgr* tts = NxTtsListMgr::instance();
    QList<NxTts> before;
    tts->getTtsList(before);

    NxTts unit;
    QVERIFY(tts->getTts(7103, unit));
    QCOMPARE(tts->delTts(unit), int(NxResult::Refused)); // online
    NxTts ghost;
    ghost.terminalId = 9999;
    ghost.name = "Ghost";
    QCOMPARE(tts->commitTts(ghost), int(NxResult::Refused));
    QList<NxTts> after;
    QCOMPARE(idsOf(tts->getTtsList(after)), idsOf(before));
}

void TstDeviceUnits::cleanupTestCase()
{
    delete link;
    link = nullptr;
}

QTEST_GUILESS_MAIN(TstDeviceUnits)
#include "tst_deviceunits.moc"
