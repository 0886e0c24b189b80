// Cancel on the delete question of the media, play-terminal, region and call-group pages: no
// removal goes out and the rows (and the media files) stay.
#include "common/MediaLibrarySupport.h"
#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"
#include "common/TerminalPageSupport.h"
#include "core/NxLoginConfig.h"
#include "core/NxProcessSettings.h"
#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/services/TcpSocketClient.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/system/NxMediaMgrForm.h"
#include "ui/terminals/NxMicGroupInfoForm.h"
#include "ui/terminals/NxPlayerInfoForm.h"
#include "ui/terminals/NxRegionMgrForm.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TerminalPage;

namespace {

// The index in the returned list equals the row number, because a row without an item in column 0
// still adds an empty string. The test relies on this when it uses indexOf() as a row to select or
// open.
QStringList names(const QTableWidget* t)
{
    QStringList out;
    for (int row = 0; row < t->rowCount(); ++row)
        out << (t->item(row, 0) ? t->item(row, 0)->text() : QString());
    return out;
}

// A request that is not a JSON object adds an empty string instead of being skipped, so a stray
// request still breaks the exact comparison with the expected command list.
QStringList commandsOf(const SimFileService& sim)
{
    QStringList out;
    for (const QByteArray& r : sim.requests())
        out << QJsonDocument::fromJson(r.trimmed()).object().value("Command").toString();
    return out;
}

} // namespace

// The pages are built once in initTestCase and shared by the data rows, which works because a
// cancelled delete leaves them as they were. Being declared after the services, the pages are
// destroyed before them.
class TestDeleteCancel : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;
    QTemporaryDir work;
    QTemporaryDir served;
    SimFileService files;
    std::unique_ptr<NxMediaMgrForm> media;
    std::unique_ptr<NxPlayerInfoForm> players;
    std::unique_ptr<NxRegionMgrForm> regions;
    std::unique_ptr<NxMicGroupInfoForm> groups;

    // An off-line play terminal, which the page would remove.
    static int offLinePlayer()
    {
        for (const NxTerminal& t : NxPlayTermListMgr::instance()->listCopy()) {
            if (t.status == 0)
                return t.terminalId;
        }
        // initTestCase checks for this value, so the play-terminal row has a real record to
        // select.
        return -1;
    }

private slots:
    void initTestCase()
    {
        useConsoleLook();
        // Relative paths used from here on resolve inside the temporary directory.
        QVERIFY(QDir::setCurrent(work.path()));
        // The media page's file service: the simulated one, reached through the client's port seam.
        QVERIFY(QDir().mkpath(served.path() + MediaLibrary::kRoot));
        // The served root must exist before the service is filled, and the port handed to
        // TcpSocketClient below is read from the started service.
        QVERIFY(files.start(served.path()));
        QVERIFY(MediaLibrary::fill(files));
        auto* login = new NxLoginConfig("config.ini");
        login->setServerIp("127.0.0.1");
        NxLoginConfig::setInstance(login);
        TcpSocketClient::setMediaPort(files.port());
        media = std::make_unique<NxMediaMgrForm>();
        // The listing arrives through the event loop, so the rows are polled until they match the
        // whole root folder.
        QTRY_COMPARE(names(media->findChild<QTableWidget*>("fMediaTableWidget")), MediaLibrary::rootNames());

        QVERIFY(fx.start());
        NxMicListMgr::instance()->requestMicList();
        players = std::make_unique<NxPlayerInfoForm>();
        regions = std::make_unique<NxRegionMgrForm>(nullptr);
        groups = std::make_unique<NxMicGroupInfoForm>(nullptr);
        QTRY_VERIFY(players->findChild<QTableWidget*>("fTerListViewWidget")->rowCount() > 0);
        // Rows can be present while the page still reports filling, and the test later compares
        // the complete id list.
        QTRY_VERIFY(!players->filling());
        QTRY_VERIFY(regions->findChild<QTableWidget*>("fGroupTableWidget")->rowCount() > 0);
        QTRY_VERIFY(groups->findChild<QTableWidget*>("fGroupTableWidget")->rowCount() > 0);
        QVERIFY(offLinePlayer() != -1);
    }

    void cancelSendsNothing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("media page") << "media";
        QTest::newRow("play-terminal page") << "players";
        QTest::newRow("region page") << "regions";
        QTest::newRow("call-group page") << "groups";
    }

    void cancelSendsNothing()
    {
        QFETCH(QString, page);
        ModalScript modal;
        // Set before the click, because the question is raised and answered inside click().
        modal.boxAnswer = 0;
        if (page == "media") {
            QTableWidget* t = media->findChild<QTableWidget*>("fMediaTableWidget");
            // The selection flags below contain no Clear, so the second setCurrentCell adds its
            // row to the first: one folder and one file are chosen together. Any older selection
            // has to be dropped here.
            t->clearSelection();
            for (const QString& n : {QStringLiteral("empty"), QStringLiteral("bell.mp3")})
                t->setCurrentCell(names(t).indexOf(n), 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // Forgets the listing made while the page was built, so that the comparison further
            // down sees just what follows the click.
            files.clearRequests();
            media->findChild<QPushButton*>("fDelBtn")->click();
            QCOMPARE(modal.texts(), QStringList{"Delete chosen media?"});
            QCOMPARE(names(t), MediaLibrary::rootNames());
            // Opening a folder goes through the same queue: a removal sent before would be seen
            // before this listing.
            const int news = names(t).indexOf("news");
            // The double click is emitted as a signal on the row found by name, so neither the
            // row's position on screen nor the sort order matters.
            t->setCurrentCell(news, 0);
            emit t->cellDoubleClicked(news, 0);
            QTRY_VERIFY(names(t).contains("morning.mp3"));
            QCOMPARE(commandsOf(files), QStringList{"GetFileList"});
            QVERIFY(QFileInfo(served.path() + MediaLibrary::kRoot + "/bell.mp3").isFile());
            QVERIFY(QFileInfo(served.path() + MediaLibrary::kRoot + "/empty").isDir());
            return;
        }

        QWidget* p = nullptr;
        QTableWidget* t = nullptr;
        const char* deleteButton = "fDelBtn";
        std::string removal;
        int id = 0;
        if (page == "players") {
            p = players.get();
            t = p->findChild<QTableWidget*>("fTerListViewWidget");
            deleteButton = "fDelTerBtn";
            removal = "RemoveDevice";
            id = offLinePlayer();
        } else {
            p = page == "regions" ? static_cast<QWidget*>(regions.get()) : static_cast<QWidget*>(groups.get());
            t = p->findChild<QTableWidget*>("fGroupTableWidget");
            removal = page == "regions" ? "BroadRegion" : "CallService";
            // first() needs a non-empty list; initTestCase has waited until both tables hold rows.
            id = columnIds(t).first();
        }
        // The ids are copied before the click, so a row that is removed, added or moved by the
        // cancelled delete shows up in the last comparison.
        const QList<int> rows = columnIds(t);
        selectIds(t, {id});
        fx.sim.clearReceived();
        p->findChild<QPushButton*>(deleteButton)->click();
        // Comparing the whole list also proves that exactly one question was asked; without it a
        // button that did nothing would pass the two checks below.
        QCOMPARE(modal.texts(), QStringList{NxTipsInfo::deleteRecordText()});
        QVERIFY(fx.sim.received("POST", removal).empty());
        QCOMPARE(columnIds(t), rows);
    }
};

// QTEST_MAIN supplies main() with the application object that widgets need. The moc file is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDeleteCancel)
#include "tst_deletecancel.moc"
