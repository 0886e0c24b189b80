/*
 * Checks how terminal notices travel from a record holder's view control to a Qt slot. A connector
 * built on the holder links one kind of notice to a slot named by a string, then the tests raise
 * notices and look at what the receiver recorded, on the same thread and from a worker. The last
 * test covers creating view controls and the single view centre, which must not exist before it
 * runs.
 */
#include "model/devices/NxRecordCache.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/devices/NxViewCtrl.h"

#include <QThread>
#include <QtTest>

namespace {

class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<int> ids;
    int lists = 0;
    QThread *thread = nullptr;
public slots:
    void slot_show() { ++lists; }
    void slot_id(int id)
    {
        ids << id;
        thread = QThread::currentThread();
    }
};

} // namespace

class TestViewGlue : public QObject
{
    Q_OBJECT
private slots:
    void connectKinds_data();
    void connectKinds();
    void noticesCrossThreads();
    void makerAndCentre();
};

void TestViewGlue::connectKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("lists");
    // The leading 1 is what Qt's SLOT() macro puts before a slot's signature.
    QTest::newRow("have") << 0 << "1slot_show()" << 0 << QList<int>{} << 1;
    QTest::newRow("add") << 1 << "1slot_id(int)" << 0 << QList<int>{11} << 0;
    QTest::newRow("del") << 2 << "1slot_id(int)" << 0 << QList<int>{12} << 0;
    QTest::newRow("update") << 3 << "1slot_id(int)" << 0 << QList<int>{13} << 0;
    // An unknown kind returns 0 yet connects nothing, while an empty slot name returns -1.
    QTest::newRow("kind outside") << 4 << "1slot_id(int)" << 0 << QList<int>{} << 0;
    QTest::newRow("no slot") << 1 << "" << -1 << QList<int>{} << 0;
}

void TestViewGlue::connectKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, slot);
    QFETCH(int, result);
    QFETCH(QList<int>, ids);
    QFETCH(int, lists);
    NxRecordCache holder;
    NxViewConnector connector(&holder);
    QVERIFY(holder.viewCtrl());
    Receiver receiver;
    QCOMPARE(connector.connectView(kind, &receiver, slot.toLatin1().constData()), result);
    // All four notices are raised, the last three with distinct ids, so the recorded id shows
    // which one was connected: kind 2 must leave just 12.
    holder.viewCtrl()->haveTerminals();
    holder.viewCtrl()->addTerminal(11);
    holder.viewCtrl()->delTerminal(12);
    holder.viewCtrl()->updateTerminal(13);
    QCOMPARE(receiver.ids, ids);
    QCOMPARE(receiver.lists, lists);

    NxViewConnector empty(nullptr);
    QCOMPARE(empty.connectView(1, &receiver, "1slot_id(int)"), -1);
}

void TestViewGlue::noticesCrossThreads()
{
    NxRecordCache holder;
    NxViewConnector connector(&holder);
    Receiver receiver;
    QCOMPARE(connector.connectView(3, &receiver, "1slot_id(int)"), 0);
    QThread *worker = QThread::create([&holder] { holder.viewCtrl()->updateTerminal(42); });
    worker->start();
    // wait() runs no event loop here, so the queued call is delivered later, inside QTRY_COMPARE.
    worker->wait();
    delete worker;
    QTRY_COMPARE(receiver.ids, QList<int>{42});
    QCOMPARE(receiver.thread, QThread::currentThread());
}

void TestViewGlue::makerAndCentre()
{
    QVERIFY(!NxCreateViewCtrMgr::create()->createViewCtrl(1));
    NxQtViewCtrl *ctrl = NxCreateViewCtrMgr::instance()->createViewCtrl(0);
    QVERIFY(ctrl && ctrl->signalObject());
    delete ctrl;

    QVERIFY(!NxViewCtrCenter::instance());
    // A non-null marker the test never dereferences; the second create must return the first
    // object and keep its null centre.
    NxManageCenter *first = reinterpret_cast<NxManageCenter *>(0x10);
    NxViewCtrCenter *view = NxViewCtrCenter::create(nullptr);
    QVERIFY(view);
    QCOMPARE(NxViewCtrCenter::create(first), view);
    QVERIFY(!view->manageCenter());
    QCOMPARE(view->requestCapList(), -1); // no capture-unit holder yet
    QVERIFY(view->viewConnector());
}

QTEST_GUILESS_MAIN(TestViewGlue)
#include "tst_viewglue.moc"
