// Switching the main window to the play-terminal page and to the server-microphone page, each
// with four of its terminals named by the server, on the offscreen platform, fed by the simulated
// server over loopback. A switch is the button's click and a synchronous repaint of the window.
// The hostile names are one letter followed by 60,000 combining acute accents (U+0301, one
// character of 60,001 UTF-16 units); the baseline is the same pages with plain names. The names
// come once in the list answers the pages are filled from, and once as the server's change
// notices (`SqlConfig` pushes) while both pages are filled.

#include "NxBenchSupport.h"
#include "NxLoginBenchSupport.h"

#include "core/NxManageCenter.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "sim/SimServer.h"
#include "ui/app/InfoCenterMgr.h"
#include "ui/app/NxStartup.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <vector>

namespace {

const int kRuns = 5;
// The terminals of the four top rows of each page, which are on screen.
QList<int> players;
QList<int> mics;

bool nameAll(SimInstallation& installation, const std::string& name)
{
    for (int id : players)
        installation.setValue("ipamp", id, "name", name);
    for (int id : mics)
        installation.setValue("dsk61", id, "name", name);
    return QTest::qWaitFor([&] {
        NxTerminal t;
        NxMic m;
        return NxPlayTermListMgr::instance()->getPlayTerm(players.last(), t) && t.name == name
               && NxMicListMgr::instance()->getMic(mics.last(), m) && m.name == name;
    }, 20000);
}

QList<int> topIds(InfoCenterMgr& window, const char* button, const char* tableName)
{
    window.findChild<QPushButton*>(button)->click();
    auto* table = window.currentPage()->findChild<QTableWidget*>(tableName);
    QList<int> ids;
    if (!table || !QTest::qWaitFor([table] { return table->rowCount() >= 4; }, 10000))
        return ids;
    for (int row = 0; row < 4; ++row)
        ids << table->item(row, 0)->data(Qt::UserRole).toInt();
    return ids;
}

struct Switches {
    double player = 0;
    double mic = 0;
};

// Median time of a switch to each page, the window built and both pages shown once before. The
// names come with the list the pages are filled from, or, `pushed`, as the server's change
// notices while both pages are already filled and the play-terminal page is shown.
Switches measure(SimInstallation& installation, const std::string& name, bool pushed = false)
{
    Switches out;
    if (!pushed && !nameAll(installation, name)) {
        std::printf("the names did not reach the caches\n");
        return out;
    }
    InfoCenterMgr window(1);
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("the window was not shown\n");
    auto* player = window.findChild<QPushButton*>("fPlayerMgrBtn");
    auto* mic = window.findChild<QPushButton*>("fMicMgrBtn");
    if (pushed) {
        mic->click();
        player->click();
        NxBench::spin(20);
        if (!nameAll(installation, name)) {
            std::printf("the names did not reach the caches\n");
            return out;
        }
        NxBench::spin(20);
    }
    std::vector<double> toPlayer;
    std::vector<double> toMic;
    for (int run = 0; run <= kRuns; ++run) {
        double t0 = NxBench::nowMs();
        mic->click();
        window.repaint();
        double t1 = NxBench::nowMs();
        player->click();
        window.repaint();
        double t2 = NxBench::nowMs();
        NxBench::spin(20);
        // The first round builds and fills the pages: not a switch.
        if (run > 0) {
            toMic.push_back(t1 - t0);
            toPlayer.push_back(t2 - t1);
        }
    }
    out.player = NxBench::median(toPlayer);
    out.mic = NxBench::median(toMic);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The console's style sheet and images: the pages are drawn as an operator sees them.
    nxInitResources();
    applyStyleSheet();
    auto installation = std::make_shared<SimInstallation>();
    SimServer sim;
    if (!NxBench::logIn(sim, installation))
        return 1;
    NxPlayTermListMgr::instance()->requestPlayTermList();
    NxMicListMgr::instance()->requestMicList();
    {
        InfoCenterMgr window(1);
        window.resize(1280, 800);
        window.show();
        players = topIds(window, "fPlayerMgrBtn", "fTerListViewWidget");
        mics = topIds(window, "fMicMgrBtn", "fTermTableWidget");
    }
    if (players.size() < 4 || mics.size() < 4) {
        std::printf("the pages did not fill\n");
        return 1;
    }
    const Switches plain = measure(*installation, "Plain name");
    std::string marked = "e";
    for (int i = 0; i < 60000; ++i)
        marked += "\xCC\x81"; // U+0301 in UTF-8
    const Switches marks = measure(*installation, marked);
    const Switches plainPushed = measure(*installation, "Plain pushed name", true);
    const Switches marksPushed = measure(*installation, marked, true);
    NxBench::report("switch to the play-terminal page, four names of 60,000 marks", marks.player, "ms",
                    "plain names", plain.player);
    NxBench::report("switch to the server-microphone page, four names of 60,000 marks", marks.mic, "ms",
                    "plain names", plain.mic);
    NxBench::report("switch to the play-terminal page, four names of 60,000 marks pushed", marksPushed.player, "ms",
                    "plain names pushed", plainPushed.player);
    NxBench::report("switch to the server-microphone page, four names of 60,000 marks pushed", marksPushed.mic, "ms",
                    "plain names pushed", plainPushed.mic);
    return 0;
}
