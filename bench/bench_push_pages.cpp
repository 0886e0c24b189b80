// Pushes and big answers onto shown pages other than the play-terminal page, on the offscreen
// platform, fed by the simulated server over loopback:
//  - one SqlConfig push of 5,000 new capture units onto the shown capture-unit page, and of
//    5,000 new server microphones onto the shown server-microphone page: until every row shows,
//    against a bare QTableWidget of the same texts filled in one go; and the longest time the GUI
//    event loop was blocked meanwhile (a 1 ms timer's lateness; its lateness on an idle loop is
//    the baseline);
//  - the parameter read the system page makes before a name change, with 5,000 parameter rows:
//    the OK's click until the name is sent, against the same read of the installation's few rows,
//    and the same again with 5,000 more rows that all name the system;
//  - a region with a 20,000-character name and 50,000 copies of one member: the list read while
//    the region page shows it, and its deletion and return under its open editor, each against
//    the same for a region of a short name and one member;
//  - the member merge of 100,000 members (NxRecordEdit::mergeMemberList, the operator and the
//    server each changed 1,000), with the added ids far from the others and next to them, against
//    sorting the 100,000 ids once.

#include "NxBenchSupport.h"
#include "NxLatenessProbe.h"
#include "NxLoginBenchSupport.h"
#include "NxTableBenchSupport.h"

#include "model/devices/NxCapListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/services/NxServerConfigMgr.h"
#include "sim/SimServer.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/base/NxSlicedFill.h"
#include "ui/system/NxSystemSettingForm.h"
#include "ui/terminals/NxCapInfoForm.h"
#include "ui/terminals/NxMicInfoForm.h"
#include "ui/terminals/NxRegionEditDialog.h"
#include "ui/terminals/NxRegionMgrForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

namespace {

using NxBench::runUntil;

const int kPushed = 5000;
const int kParameters = 5000;
const int kNameLength = 20000;
const int kCopies = 50000;
const int kMembers = 100000;

// The row of table `name` that the installation holds first, as a template for new rows.
Json::Value firstRow(SimInstallation& installation, const char* name)
{
    const Json::Value rows = installation.rowsCopy(name);
    return rows.empty() ? Json::Value(Json::objectValue) : rows[0];
}

// Whether a sliced fill of the table runs, as NxSlicedFill tells it.
struct FillWatch
{
    const QTableWidget* table = nullptr;
    int running = 0;
    FillWatch()
    {
        NxSlicedFill::setWatcher([this](NxSlicedFill::Step step, const QTableWidget* filled) {
            if (filled != table)
                return;
            if (step == NxSlicedFill::Step::Started)
                running = 1;
            else if (step == NxSlicedFill::Step::Finished)
                running = 0;
        });
    }
    ~FillWatch() { NxSlicedFill::setWatcher({}); }
};

// One push of `count` new rows of `table`, ids from `firstId`, then the time until the page's
// table holds `until` rows and has stopped filling, and the longest block meanwhile.
struct PushRun
{
    double ms = -1;
    double late = -1;
};

template <typename Page>
PushRun pushNew(SimServer& sim, SimInstallation& installation, NxBench::LatenessProbe& probe, Page& page,
                const char* tableName, const char* idKey, int firstId, int count)
{
    QTableWidget* table = page.tableWidget();
    FillWatch fill;
    fill.table = table;
    const int before = table->rowCount();
    Json::Value rows(Json::arrayValue);
    const Json::Value model = firstRow(installation, tableName);
    for (int i = 0; i < count; ++i) {
        Json::Value row = model;
        row[idKey] = std::to_string(firstId + i);
        row["name"] = "Pushed unit " + std::to_string(firstId + i);
        row["status"] = "0";
        rows.append(row);
    }
    const std::string push = SimText::push("SqlConfig", tableName, SimInstallation::rowsText(rows));
    PushRun out;
    probe.start();
    NxBench::spin(20);
    const double t0 = NxBench::nowMs();
    sim.push(push);
    // The simulated server runs in this process: its writing of the push is not the page's.
    const double pushed = NxBench::nowMs();
    // Held over two looks with the event loop run between: a refill for a burst starts a turn
    // after the burst.
    int settled = 0;
    if (!runUntil([&] {
            settled = table->rowCount() == before + count && !fill.running ? settled + 1 : 0;
            return settled > 2;
        }, 600000)) {
        std::printf("%s: the pushed rows were not all shown, %d rows\n", tableName, table->rowCount());
        probe.stop();
        return out;
    }
    out.ms = NxBench::nowMs() - t0;
    NxBench::spin(20);
    out.late = probe.stop(pushed);
    return out;
}

double idleLateness(NxBench::LatenessProbe& probe)
{
    probe.start();
    NxBench::spin(300);
    return probe.stop();
}

// The system page's name change, its OK clicked from the event loop: until the name is sent.
double nameChange(NxSystemSettingForm& page, const QString& name, NxBench::LatenessProbe& probe, double* late)
{
    auto* group = page.findChild<QGroupBox*>("fTitleNameGb");
    auto* edit = page.findChild<QLineEdit*>("fTitleLe");
    auto* button = group->findChild<QPushButton*>();
    group->setChecked(true);
    edit->setText(name);
    bool sent = false;
    QObject::connect(&page, &NxSystemSettingForm::sendTitleString, &page, [&sent, name](const QString& s) {
        sent = sent || s == name;
    });
    probe.start();
    NxBench::spin(20);
    const double t0 = NxBench::nowMs();
    QTimer::singleShot(0, button, &QPushButton::click);
    if (!runUntil([&] { return sent && !group->isChecked(); }, 120000)) {
        std::printf("the name was not sent\n");
        *late = probe.stop();
        return -1;
    }
    const double ms = NxBench::nowMs() - t0;
    NxBench::spin(20);
    *late = probe.stop(t0);
    return ms;
}

// kParameters more rows in the installation's parameter table, row i named name(i) holding value(i).
void addParameters(SimInstallation& installation, const std::function<std::string(int)>& name,
                   const std::function<std::string(int)>& value)
{
    std::lock_guard<std::recursive_mutex> lock(installation.lock());
    SimTable* t = installation.table("parameter");
    for (int i = 0; i < kParameters; ++i) {
        Json::Value row(Json::objectValue);
        row["parameterId"] = std::to_string(t->nextId());
        row["name"] = name(i);
        row["value"] = value(i);
        t->insert(row);
    }
}

struct RegionRun
{
    double readMs = -1;
    double readLate = -1;
    double backMs = -1;
    double backLate = -1;
};

// Region 900 named `name` with `members` (ids as the server writes them): the page shown, the
// region clicked, then the list read and the time until the page shows the region's members; and
// with its editor open, its deletion and return, until the page shows it again.
RegionRun regionRun(SimInstallation& installation, NxBench::LatenessProbe& probe, const std::string& name,
                    const std::string& members, int memberRows)
{
    RegionRun out;
    Json::Value row(Json::objectValue);
    row["regionId"] = "900";
    row["name"] = name;
    row["terminalId"] = members;
    installation.removeRow("region", 900);
    installation.addRow("region", row);
    NxRegionMgrForm page(nullptr);
    page.resize(1100, 700);
    page.show();
    QTableWidget* regions = page.tableWidget();
    auto* memberTable = page.findChild<QTableWidget*>("fTermTableWidget");
    const auto rowOf900 = [regions] {
        for (int r = 0; r < regions->rowCount(); ++r)
            if (regions->item(r, 0) && regions->item(r, 0)->data(Qt::UserRole).toInt() == 900)
                return r;
        return -1;
    };
    probe.start();
    const double t0 = NxBench::nowMs();
    NxRegionListMgr::instance()->requestRegionList();
    if (!runUntil([&] { return rowOf900() >= 0 && !page.settling(); }, 600000)) {
        std::printf("region 900 was not listed\n");
        probe.stop();
        return out;
    }
    regions->selectRow(rowOf900());
    if (!runUntil([&] { return memberTable->rowCount() == memberRows; }, 600000)) {
        std::printf("region 900's members were not shown: %d rows\n", memberTable->rowCount());
        probe.stop();
        return out;
    }
    out.readMs = NxBench::nowMs() - t0;
    NxBench::spin(20);
    out.readLate = probe.stop(t0);

    // The editor, opened by the Edit button; meanwhile the server deletes the region and adds it
    // back, and the page reads the list.
    bool done = false;
    NxModal::setDialogHook([&](QDialog* dialog) {
        if (!qobject_cast<NxRegionEditDialog*>(dialog))
            return false;
        probe.start();
        NxBench::spin(20);
        const double t1 = NxBench::nowMs();
        installation.removeRow("region", 900);
        runUntil([&] { return rowOf900() < 0; }, 600000);
        installation.addRow("region", row);
        NxRegionListMgr::instance()->requestRegionList();
        if (runUntil([&] { return rowOf900() >= 0 && !page.settling(); }, 600000)) {
            out.backMs = NxBench::nowMs() - t1;
            NxBench::spin(20);
            out.backLate = probe.stop(t1);
        } else {
            std::printf("region 900 did not come back\n");
            probe.stop();
        }
        done = true;
        dialog->reject();
        return true;
    });
    page.findChild<QPushButton*>("fEditBtn")->click();
    NxModal::setDialogHook({});
    if (!done)
        std::printf("the region editor did not open\n");
    installation.removeRow("region", 900);
    return out;
}

// A record kind for the merge alone.
struct MergeRecord
{
};

// The merge of `count` members with 1,000 removed by the operator, 1,000 added by the operator and
// 1,000 added by the server: median of 5. The added ids lie far from the others (`far`) or next
// to them.
double mergeMs(int count, bool far)
{
    std::vector<int> base(count);
    for (int i = 0; i < count; ++i)
        base[i] = 1000 + i;
    std::mt19937 random(7);
    std::shuffle(base.begin(), base.end(), random);
    std::vector<int> mine(base.begin() + 1000, base.end());
    std::vector<int> current = base;
    for (int i = 0; i < 1000; ++i) {
        mine.push_back(far ? 10000000 + i : 1000 + count + i);
        current.push_back(far ? 20000000 + i : 1000 + count + 1000 + i);
    }
    std::vector<double> ms;
    for (int rep = 0; rep < 5; ++rep) {
        std::vector<int> out = current;
        const double t0 = NxBench::nowMs();
        NxRecordEdit<MergeRecord>::mergeMemberList(base, mine, out);
        ms.push_back(NxBench::nowMs() - t0);
        if (out.size() != std::size_t(count + 1000))
            std::printf("merge gave %zu members\n", out.size());
    }
    return NxBench::median(ms);
}

double sortMs(int count)
{
    std::vector<int> base(count);
    for (int i = 0; i < count; ++i)
        base[i] = 1000 + i;
    std::mt19937 random(7);
    std::vector<double> ms;
    for (int rep = 0; rep < 5; ++rep) {
        std::shuffle(base.begin(), base.end(), random);
        std::vector<int> copy = base;
        const double t0 = NxBench::nowMs();
        std::sort(copy.begin(), copy.end());
        ms.push_back(NxBench::nowMs() - t0);
    }
    return NxBench::median(ms);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList only = app.arguments().mid(1);
    const auto runs = [&only](const char* part) { return only.isEmpty() || only.contains(part); };

    if (runs("merge")) {
        const double sort = sortMs(kMembers);
        NxBench::report("member merge of 100,000 members, the added ids far from the others (median of 5)",
                        mergeMs(kMembers, true), "ms", "one sort of the 100,000 ids", sort);
        NxBench::report("member merge of 100,000 members, the added ids next to the others (median of 5)",
                        mergeMs(kMembers, false), "ms", "one sort of the 100,000 ids", sort);
    }

    auto installation = std::make_shared<SimInstallation>();
    SimServer sim;
    if (!NxBench::logIn(sim, installation))
        return 1;
    NxBench::LatenessProbe probe;

    if (runs("caps")) {
        NxCapInfoForm page;
        page.resize(1100, 700);
        page.show();
        runUntil([&] { return NxCapListMgr::instance()->hasList() && page.tableWidget()->rowCount() > 0; }, 20000);
        NxBench::spin(200);
        const double idle = idleLateness(probe);
        const PushRun run = pushNew(sim, *installation, probe, page, "capd53", "terminalId", 530001, kPushed);
        std::printf("capture-unit page: %d rows after the push\n", page.tableWidget()->rowCount());
        NxBench::report("push of 5,000 new capture units onto the shown page until shown", run.ms, "ms",
                        "bare table filled in one go", NxBench::bareFillMs(page.tableWidget()));
        NxBench::report("(its longest GUI event-loop block)", run.late, "ms", "idle event loop", idle);
    }

    if (runs("mics")) {
        NxMicInfoForm page;
        page.resize(1100, 700);
        page.show();
        runUntil([&] { return NxMicListMgr::instance()->hasList() && page.tableWidget()->rowCount() > 0; }, 20000);
        NxBench::spin(200);
        const double idle = idleLateness(probe);
        const PushRun run = pushNew(sim, *installation, probe, page, "dsk61", "terminalId", 610001, kPushed);
        std::printf("server-microphone page: %d rows after the push\n", page.tableWidget()->rowCount());
        NxBench::report("push of 5,000 new server microphones onto the shown page until shown", run.ms, "ms",
                        "bare table filled in one go", NxBench::bareFillMs(page.tableWidget()));
        NxBench::report("(its longest GUI event-loop block)", run.late, "ms", "idle event loop", idle);
    }

    if (runs("parameters")) {
        NxSystemSettingForm page;
        page.resize(1100, 700);
        page.show();
        runUntil([] { return !NxServerConfigMgr::instance()->parameterListCopy().isEmpty(); }, 20000);
        NxBench::spin(100);
        double fewLate = 0;
        const double few = nameChange(page, QStringLiteral("Few rows"), probe, &fewLate);
        addParameters(*installation, [](int i) { return "Extra_Parameter_" + std::to_string(i); },
                      [](int i) { return std::to_string(i); });
        double manyLate = 0;
        const double many = nameChange(page, QStringLiteral("Many rows"), probe, &manyLate);
        NxBench::report("system name change whose read brings 5,000 parameter rows, click until sent", many, "ms",
                        "the same with the installation's own rows", few);
        NxBench::report("(its longest GUI event-loop block)", manyLate, "ms", "the same with its own rows", fewLate);
        // 5,000 more rows that all name the system, holding the name the page shows: each is
        // the system's name in turn as the page reads the list.
        addParameters(*installation, [](int) { return std::string("System_Name"); },
                      [](int) { return std::string("Many rows"); });
        double namedLate = 0;
        const double named = nameChange(page, QStringLiteral("Named rows"), probe, &namedLate);
        NxBench::report("the same with 5,000 more System_Name rows, click until sent", named, "ms",
                        "the same with the installation's own rows", few);
        NxBench::report("(its longest GUI event-loop block)", namedLate, "ms", "the same with its own rows", fewLate);
    }

    if (runs("region")) {
        // The member table shows the members the play-terminal cache holds.
        NxPlayTermListMgr::instance()->requestPlayTermList();
        runUntil([] { return NxPlayTermListMgr::instance()->hasList(); }, 20000);
        const std::string member = std::to_string(installation->rowsCopy("ipamp")[0]["terminalId"].asString() == ""
                                                      ? 1001
                                                      : std::stoi(installation->rowsCopy("ipamp")[0]["terminalId"].asString()));
        std::string copies;
        for (int i = 0; i < kCopies; ++i) {
            if (i)
                copies += ' ';
            copies += member;
        }
        const RegionRun small = regionRun(*installation, probe, "Library", member, 1);
        const RegionRun big = regionRun(*installation, probe, std::string(kNameLength, 'R'), copies, 1);
        NxBench::report("region of a 20,000-character name and 50,000 copies of one member, list read until its "
                        "members show",
                        big.readMs, "ms", "a short name and one member", small.readMs);
        NxBench::report("(its longest GUI event-loop block)", big.readLate, "ms", "short name, one member",
                        small.readLate);
        NxBench::report("that region deleted and back under its open editor, until listed again", big.backMs, "ms",
                        "a short name and one member", small.backMs);
        NxBench::report("(its longest GUI event-loop block)", big.backLate, "ms", "short name, one member",
                        small.backLate);
    }
    return 0;
}
