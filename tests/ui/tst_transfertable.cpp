// The transfer queue drawing into a real table on the offscreen platform,
// against the simulated file service.

#include "common/NxFileTestSupport.h"
#include "core/NxClock.h"
#include "model/services/NxDownAndUploadViewCtr.h"
#include "model/services/TcpSocketClient.h"
#include "sim/SimFileService.h"
#include "ui/system/NxTransferTableCtrl.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kRoot = QStringLiteral("/media/Mp3Root");
}

// Both tests share one simulated service and the singleton worker, set up once in initTestCase.
// Each test builds its own table widget, so no rows carry over from one to the other.
class TestTransferTable : public QObject
{
    Q_OBJECT

    QTemporaryDir work;
    // Root that the service is started on: the remote path /media/Mp3Root/d.mp3 is the file at
    // dir.path() + kRoot + "/d.mp3".
    QTemporaryDir dir;
    SimFileService sim;

private slots:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(work.path()));
        QVERIFY(sim.start(dir.path()));
        TcpSocketClient *worker = TcpSocketClient::instance();
        // The port is read from the started service, and the worker is aimed at it before its
        // thread starts.
        nxAimFileWorker(worker, sim.port());
        worker->start();
    }

    void downloadsRunAndFail()
    {
        QTableWidget widget(0, 4);
        widget.resize(600, 300);
        widget.show();
        NxTransferTableCtrl table(&widget);
        NxDownAndUploadViewCtr queue(&table, 0);
        table.connectQueue(&queue);
        connect(TcpSocketClient::instance(), &TcpSocketClient::updateProgressIndicator, &queue,
                &NxDownAndUploadViewCtr::slot_progressIndicator);
        QCOMPARE(widget.contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(table.menu()->actions().size(), 4);
        QCOMPARE(table.action(0)->text(), QString("正在下载"));
        QCOMPARE(table.action(3)->text(), QString("空闲"));

        const QByteArray content = nxPattern(200000);
        QVERIFY(nxWriteFile(dir.path() + kRoot + "/d.mp3", content));
        const QString local = QDir(work.path()).filePath("d.mp3");
        QCOMPARE(queue.addDownloadJob("d.mp3", (kRoot + "/d.mp3").toUtf8().constData(),
                                      local.toUtf8().constData(), content.size()), 0);
        // No such file was written under dir, yet adding the job still returns 0: the failure
        // shows only once the transfer is tried. The size of 10 is made up.
        QCOMPARE(queue.addDownloadJob("gone.mp3", (kRoot + "/gone.mp3").toUtf8().constData(),
                                      QDir(work.path()).filePath("gone.mp3").toUtf8().constData(), 10), 0);
        QCOMPARE(widget.rowCount(), 2);
        QCOMPARE(widget.item(0, 0)->text(), QString("正在下载"));
        QCOMPARE(table.itemId(0, 1), content.size());
        auto *bar = qobject_cast<QProgressBar *>(widget.cellWidget(0, 2));
        QVERIFY(bar);
        QCOMPARE(bar->maximum(), 100);

        // Selecting a running job leaves only the pause entry enabled.
        widget.selectRow(0);
        QVERIFY(!table.action(0)->isEnabled() && !table.action(1)->isEnabled());
        QVERIFY(table.action(2)->isEnabled() && !table.action(3)->isEnabled());

        // The failed one turns to the failure colour and the service's reason, and the finished
        // one above it still ends and goes in the same tick.
        QTRY_VERIFY(queue.jobs().size() == 2 && queue.jobs().back().state == NxTransferJob::Failed
                    && queue.jobs().front().doneBytes == content.size());
        // Installed only after the transfers have ended, so real time drives those and this clock
        // drives just how long the failed row stays.
        NxManualClock clock;
        NxClock::setInstance(&clock);
        // Declared after clock, so it runs first on leaving the scope, even when a failed check
        // returns early, and NxClock never keeps a pointer to a destroyed clock.
        auto restore = qScopeGuard([] { NxClock::setInstance(nullptr); });
        // One refresh drops the finished row, so the failed job moves from row 1 to row 0, and its
        // reason takes the place of the progress bar.
        queue.refresh();
        QCOMPARE(widget.rowCount(), 1);
        QCOMPARE(widget.item(0, 1)->text(), QString("gone.mp3"));
        QCOMPARE(widget.item(0, 2)->text(), QString("no such file"));
        QVERIFY(!widget.cellWidget(0, 2));
        for (int col = 0; col < 4; ++col)
            QCOMPARE(widget.item(0, col)->background().color(), QColor("#fdf6ec"));
        QCOMPARE(nxReadFile(local), content);
        // Clicked by the operator at once, it still stays its 10 s.
        QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, widget.visualItemRect(widget.item(0, 1)).center());
        // Tests the exact limit: at failShownMs - 1 the row is still there, and one more
        // millisecond removes it.
        clock.advanceMs(NxDownAndUploadViewCtr::failShownMs - 1);
        queue.refresh();
        QCOMPARE(widget.rowCount(), 1);
        clock.advanceMs(1);
        queue.refresh();
        QCOMPARE(widget.rowCount(), 0);
    }

    void menuOpensOnItemsOnly()
    {
        QTableWidget widget(0, 4);
        widget.resize(600, 300);
        widget.show();
        NxTransferTableCtrl table(&widget);
        widget.insertRow(0);
        table.setItem(0, 0, "x", 1);
        // The only item sits in the top left cell, so a point near the bottom right corner of the
        // 600x300 widget hits none.
        table.showMediaMenu(QPoint(590, 290));
        QVERIFY(!table.menu()->isVisible());
        table.showMediaMenu(widget.visualItemRect(widget.item(0, 0)).center());
        QTRY_VERIFY(table.menu()->isVisible());
        table.menu()->close();
    }
};

// Creates the application object that widgets need before the tests run.
QTEST_MAIN(TestTransferTable)
#include "tst_transfertable.moc"
