// The edit path's rules (tests/common/EditContract.h) run over the task editors, the region and
// call-group editors and the system parameters, each given by a small adapter below: the page it
// opens from, how its widgets change each field, its OK, and the console's copy of the record.
#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/services/NxSchemeListMgr.h"
#include "model/services/NxServerConfigMgr.h"
#include "model/services/TcpSocketClient.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/system/NxSystemSettingForm.h"
#include "ui/tasks/NxBaseTaskMgrForm.h"
#include "ui/tasks/NxExecTimeDialog.h"
#include "ui/tasks/NxPlanTaskEditDialog.h"
#include "ui/tasks/NxPlanTaskMgrForm.h"
#include "ui/tasks/NxSsTaskMgrForm.h"
#include "ui/tasks/NxTimerTaskEditDialog.h"
#include "ui/tasks/NxTimerTaskMgrForm.h"
#include "ui/tasks/QtSchemePropertyDialog.h"
#include "ui/terminals/NxMicGroupEditDialog.h"
#include "ui/terminals/NxMicGroupInfoForm.h"
#include "ui/terminals/NxRegionEditDialog.h"
#include "ui/terminals/NxRegionMgrForm.h"

#include "common/EditContract.h"
#include "common/MediaLibrarySupport.h"
#include "common/TaskScreenSupport.h"
#include "common/TerminalPageSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace EditContract;

namespace {

// Finds a child by object name at any depth below the parent. A missing one ends the whole test
// program through qFatal instead of failing one row, so callers use the result without a null
// check.
template <typename T>
T* need(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// click() runs the connected slots before it returns, and does nothing on a disabled button. When
// a slot opens a modal dialog, control comes back only after that dialog closes, so the dialog's
// turn must be registered with ModalScript beforehand.
void click(QWidget* parent, const char* button)
{
    need<QPushButton>(parent, button)->click();
}

// setText replaces the whole text and emits textChanged but not textEdited; it also bypasses a
// validator, so the value arrives exactly as given.
void typeText(QWidget* editor, const char* edit, const std::string& value)
{
    need<QLineEdit>(editor, edit)->setText(QString::fromStdString(value));
}

// Runs the turn in the editor of class `Dialog` the page opens; a dialog the turn left open is
// cancelled.
template <typename Dialog>
void onEditor(ModalScript& modal, const std::function<void(QWidget*)>& turn)
{
    // The turn is captured by value because the handler runs later, when the button opens the
    // dialog; by then the reference passed to onEditor need not be valid.
    modal.onDialog<Dialog>([turn](Dialog* d) {
        turn(d);
        // result() is Accepted only once OK has gone through. If it was refused or never pressed,
        // reject() ends the dialog's event loop; without that the click that opened it would not
        // return.
        if (d->result() != QDialog::Accepted)
            d->reject();
    });
}

// Gives the one spelling in which member sets are compared: ascending ids with single blanks.
// {1008, 1006, 1007} becomes "1006 1007 1008" and an empty set becomes "". The vector is taken by
// value, so sorting leaves the caller's order alone.
std::string joined(std::vector<int> ids)
{
    std::sort(ids.begin(), ids.end());
    std::string out;
    for (int id : ids)
        out += (out.empty() ? "" : " ") + std::to_string(id);
    return out;
}

// Ticks exactly the members of `value` (ids joined by blanks) in an editor's member table.
void tickMembers(QWidget* editor, const char* table, const std::string& value)
{
    // Skipping empty parts turns an empty value into an empty list, which unticks every row.
    const QStringList ids = QString::fromStdString(value).split(' ', Qt::SkipEmptyParts);
    auto* t = need<QTableWidget>(editor, table);
    for (int row = 0; row < t->rowCount(); ++row) {
        // Ids are compared as whole strings, so 100 would not match 1006. An id in the value that
        // has no row in the table is passed over without a message.
        const bool tick = ids.contains(QString::number(t->item(row, 0)->data(Qt::UserRole).toInt()));
        // The state is set on each row, not just on the wanted ones, so earlier members are
        // cleared too: going from "1006 1007 1008" to "1002 1006 1007" ticks 1002 and unticks
        // 1008.
        t->item(row, 0)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
}

// Builds a Field from its values in the order opening, mine, theirs, newest. The first two are
// required, since at() throws without them; the other two stay empty when left out, as the member
// fields (three values) and the scheme's state (two) do.
Field field(const char* tag, const QString& label, const char* column, const char* key, std::vector<std::string> v,
            const std::function<void(QWidget*, const std::string&)>& type)
{
    Field f;
    f.tag = tag;
    f.label = label;
    f.column = column;
    f.key = key;
    f.opening = v.at(0);
    f.mine = v.at(1);
    f.theirs = v.size() > 2 ? v[2] : std::string();
    f.newest = v.size() > 3 ? v[3] : std::string();
    f.type = type;
    return f;
}

// A name field: the operator's short name, another console's long one (cut in the question).
Field nameField(const QString& kind, const char* edit = "fNameEdit", const QString& label = QStringLiteral("Name"))
{
    // The kind's word goes into the names to tell the records apart: "region" gives "Opening
    // region", "Mine region" and "Newest region".
    const std::string word = kind.toStdString();
    Field f = field("name", label, "name", "Name", {"Opening " + word, "Mine " + word, longText("Theirs "), "Newest " + word},
                    [edit](QWidget* d, const std::string& v) { typeText(d, edit, v); });
    // The limit counts the bytes of the std::string, not characters: 256 bytes are shown whole,
    // 257 go through cutText.
    f.shown = [](const std::string& v) { return v.size() > 256 ? cutText(v) : QString::fromStdString(v); };
    return f;
}

// --- Tasks ---------------------------------------------------------------------------------------

int taskRow(const QTableWidget* t, int id)
{
    // Finds the row by the task id kept in column 0 under role 256, which is Qt::UserRole. A row
    // whose first item is not set yet is skipped, so this can be polled while the table is still
    // filling.
    for (int row = 0; row < t->rowCount(); ++row) {
        if (t->item(row, 0) && t->item(row, 0)->data(256).toInt() == id)
            return row;
    }
    // No row is a normal answer while the list loads; the waits below poll until the result is 0
    // or more.
    return -1;
}

// Reads the console's cached task under the server table's column names, as text, so that it can
// be compared with the field values. A task that is not in the cache gives an empty string, the
// same as an empty column.
std::string heldTask(int id, const std::string& column)
{
    NxSsTask t;
    if (!NxSsTaskDataMgr::instance()->findTask(id, t))
        return std::string();
    if (column == "name")
        return t.name;
    if (column == "playVol")
        return std::to_string(t.volume);
    if (column == "playTimes")
        return std::to_string(t.playTimes);
    if (column == "sourceContent")
        return t.content;
    // A column missing above yields a text that matches none of the field values, so a mistyped
    // column shows up as a mismatch instead of passing for an empty value.
    return "(no such column)";
}

// Looks for the name in the cached list, for added tasks whose id the test does not know in
// advance. It stops at the first match, so it does not tell one task from two with the same name.
bool holdsTaskNamed(const QString& name)
{
    for (const NxSsTask& t : NxSsTaskDataMgr::instance()->getTaskList()) {
        if (QString::fromLocal8Bit(t.name.c_str()) == name)
            return true;
    }
    return false;
}

// A task editor's kind: the page, the task (a spoken text, so its content is typed), and the
// editor's class; `timer` tasks need an execution time when added.
template <typename Dialog>
Kind taskKind(const QString& name, int id, const std::function<QWidget*()>& page, bool timer)
{
    Kind k;
    k.name = name;
    k.table = "soundsource";
    k.id = id;
    k.packet = "SoundSource";
    k.page = page;
    // The editor's turn is registered first, then the row is selected, then Edit is pressed; the
    // press runs the whole turn before it returns.
    k.open = [id](ModalScript& m, QWidget* page, const std::function<void(QWidget*)>& turn) {
        onEditor<Dialog>(m, turn);
        auto* list = need<QTableWidget>(page, "fTaskTableWidget");
        // The list may fill after the page opens, so the row is awaited for up to 10 seconds. On a
        // time-out QVERIFY records the failure and leaves this lambda, so Edit is not pressed on a
        // wrong row.
        QVERIFY(QTest::qWaitFor([&] { return taskRow(list, id) >= 0; }, 10000));
        list->setCurrentCell(taskRow(list, id), 0);
        click(page, "fEditBtn");
    };
    k.ok = [](QWidget* d) { click(d, "fOkBtn"); };
    k.held = [id](const std::string& c) { return heldTask(id, c); };
    k.fields.push_back(nameField(name));
    // The values go through std::stoi, so each must be a number, and the spin box clamps whatever
    // lies outside its range.
    k.fields.push_back(field("volume", "Volume", "playVol", "PlayVol", {"40", "61", "72", "83"},
                             [](QWidget* d, const std::string& v) { need<QSpinBox>(d, "fVolSpinBox")->setValue(std::stoi(v)); }));
    // The play-count box is ticked before the number is typed. Ticking it again when it is already
    // on changes nothing, so the step works however the task opened.
    Field count = field("play count", "Play count or time", "playTimes", "PlayTimes", {"2", "4", "6", "7"},
                        [](QWidget* d, const std::string& v) {
                            need<QCheckBox>(d, "fPlayCountCheckBox")->setChecked(true);
                            typeText(d, "fPlayCountLineEdit", v);
                        });
    k.fields.push_back(count);
    Field content = field("play content", "Play content", "sourceContent", "SourceContent",
                          {"Opening text.", "Mine text.", "Theirs text.", "Newest text."}, [](QWidget* d, const std::string& v) {
                              need<QTextEdit>(d, "fTtsContentTextEdit")->setPlainText(QString::fromStdString(v));
                          });
    // The displayed form carries a prefix that the stored value lacks: "Mine text." is shown as
    // "TTS Broadcast: Mine text.".
    content.shown = [](const std::string& v) { return QStringLiteral("TTS Broadcast: ") + QString::fromStdString(v); };
    k.fields.push_back(content);
    // Sends a modification of a different record, with the values the cache holds for it. Task 1
    // is none of the edited ones (3, 5 and 7), so the send leaves the record under test alone.
    k.sendOther = [] {
        NxSsTask other;
        NxSsTaskDataMgr::instance()->findTask(1, other);
        return NxSsTaskDataMgr::instance()->commitTask(&other, NxSsTask::OpMod);
    };
    k.openNew = [](ModalScript& m, QWidget* page, const std::function<void(QWidget*)>& turn) {
        onEditor<Dialog>(m, turn);
        // Accepts the execution-time dialog with whatever it proposes. It is registered for all
        // task kinds, though typeNew presses the button for adding a time only when `timer` is
        // set.
        m.onDialog<NxExecTimeDialog>([](NxExecTimeDialog* d) { click(d, "fOkBtn"); });
        click(page, "fNewBtn");
    };
    k.typeNew = [timer](QWidget* d, const QString& name) {
        need<QLineEdit>(d, "fNameEdit")->setText(name);
        auto* type = need<QComboBox>(d, "fTypeComboBox");
        // The type is chosen by its item data, not by its position, so reordering the combo box
        // does no harm. 3 is the value initTestCase stores as sourceType for the spoken texts.
        type->setCurrentIndex(type->findData(3));
        need<QTextEdit>(d, "fTtsContentTextEdit")->setPlainText(QStringLiteral("Ring the bell"));
        // Uses findChild instead of need because an editor may have no terminal table; the
        // terminal step is then skipped rather than ending the program.
        if (auto* terms = d->findChild<QTableWidget*>("fTerminalTable")) {
            QVERIFY(QTest::qWaitFor([&] { return taskRow(terms, 1001) >= 0; }, 10000));
            QTableWidgetItem* item = terms->item(taskRow(terms, 1001), 0);
            terms->setCurrentItem(item);
            // setCurrentItem does not emit itemClicked, so the signal is emitted by hand to run
            // the slots that a mouse click would reach.
            emit terms->itemClicked(item);
        }
        if (timer)
            click(d, "fTimeAddBtn");
    };
    k.holdsNamed = holdsTaskNamed;
    return k;
}

// --- Regions and call groups ---------------------------------------------------------------------

// Selects the set's row on a group page, as a click does.
void clickSet(QWidget* page, int id)
{
    // The row is awaited because the page may still be filling. Making the cell current does not
    // emit itemClicked, so the signal follows by hand, after the selection, as it would with a
    // mouse.
    auto* sets = need<QTableWidget>(page, "fGroupTableWidget");
    QVERIFY(QTest::qWaitFor([&] { return TerminalPage::rowOf(sets, id) >= 0; }, 10000));
    const int row = TerminalPage::rowOf(sets, id);
    sets->setCurrentCell(row, 0);
    emit sets->itemClicked(sets->item(row, 0));
}

// Shared by the region and call-group kinds. The turn has to be registered before Edit is pressed,
// and the set selected before that, since the button carries no id of its own.
template <typename Dialog>
void openSet(ModalScript& m, QWidget* page, int id, const std::function<void(QWidget*)>& turn)
{
    onEditor<Dialog>(m, turn);
    clickSet(page, id);
    click(page, "fEditBtn");
}

// Only "name" is told apart here; any other column gives the member ids, sorted by joined so that
// their order in the cache does not matter. A region missing from the cache gives an empty string.
std::string heldRegion(int id, const std::string& column)
{
    NxRegion r;
    if (!NxRegionListMgr::instance()->getRegion(id, r))
        return std::string();
    if (column == "name")
        return r.name;
    std::vector<int> ids;
    for (const NxBaseTerminal& m : r.members)
        ids.push_back(m.terminalId);
    return joined(ids);
}

// Columns not named here fall through to the member list, which is how "terminalId" is answered. A
// group missing from the cache gives an empty string.
std::string heldGroup(int id, const std::string& column)
{
    NxMicGroup g;
    if (!NxMicGroupListMgr::instance()->getGroup(id, g))
        return std::string();
    if (column == "name")
        return g.name;
    if (column == "ringTime")
        return std::to_string(g.ringTime);
    if (column == "callWaitRule")
        return std::to_string(g.callWaitRule);
    return joined(g.members);
}

// The set's list read again, as a visit does, until the cache holds what the server stores.
bool readSets(const Kind& k, const std::function<int()>& ask, SimInstallFixture& fx)
{
    // A non-zero answer means the request failed, so there is nothing to wait for and the caller
    // learns of it at once.
    if (ask() != 0)
        return false;
    // The server's row is copied once, before the wait. The cache is compared with this fixed
    // copy, so a change made on the server during the wait is not taken in.
    const Json::Value row = fx.installation->rowCopy(k.table, k.id);
    return QTest::qWaitFor(
        [&] {
            for (const Field& f : k.fields) {
                QString stored = QString::fromStdString(SimInstallation::text(row, f.column.c_str()));
                // The stored member list may be in any order, while k.held returns it sorted.
                // Parsing and joining it again makes both sides alike: a stored "1008 1006"
                // compares as "1006 1008".
                if (f.members) {
                    std::vector<int> ids;
                    for (const QString& id : stored.split(' ', Qt::SkipEmptyParts))
                        ids.push_back(id.toInt());
                    stored = QString::fromStdString(joined(ids));
                }
                // One differing field makes the check false, and qWaitFor tries again until every
                // field agrees or 10 seconds have passed.
                if (QString::fromStdString(k.held(f.column)) != stored)
                    return false;
            }
            return true;
        },
        10000);
}

// --- Schemes -------------------------------------------------------------------------------------

// Chooses the scheme in the timer-task page's scheme pane, as a click does.
void chooseScheme(QWidget* page, int id)
{
    auto* schemes = need<QTableWidget>(page, "fTblSchemeList");
    QVERIFY(QTest::qWaitFor([&] { return TerminalPage::rowOf(schemes, id) >= 0; }, 10000));
    const int row = TerminalPage::rowOf(schemes, id);
    schemes->setCurrentCell(row, 0);
    // setCurrentCell does not emit cellClicked, so the slots connected to it run only through this
    // emit.
    emit schemes->cellClicked(row, 0);
}

// Any column other than "name" and "comment" gives the enable flag as a number. A scheme missing
// from the cache gives an empty string.
std::string heldScheme(int id, const std::string& column)
{
    NxScheme s;
    if (!NxSchemeListMgr::instance()->findScheme(id, 0, s))
        return std::string();
    return column == "name" ? s.name : column == "comment" ? s.comment : std::to_string(s.enable);
}

// --- System parameters ---------------------------------------------------------------------------

int parameterId(SimInstallation& installation, const std::string& name)
{
    // Parameters are known by name here while the kinds need a row id, so the id is looked up in
    // the installation. 0 means that no row has this name.
    for (const Json::Value& row : installation.rowsCopy("parameter")) {
        if (SimInstallation::text(row, "name") == name)
            return std::atoi(SimInstallation::text(row, "parameterId").c_str());
    }
    return 0;
}

// The loop runs to the end, so if a name occurred twice the last value would win. A name that is
// not in the list gives an empty string.
std::string heldParameter(const std::string& name)
{
    std::string value;
    for (const NxServerParam& p : NxServerConfigMgr::instance()->parameterListCopy()) {
        if (p.name == name)
            value = p.value;
    }
    return value;
}

} // namespace

// Runs the shared edit rules over ten kinds: three task editors, the region and call-group
// editors, two scheme actions and three system parameters. initTestCase starts the simulated
// installation and file service, fills the caches and builds the Tester from kinds(); each rule is
// then a pair of slots, one supplying rows and one running them, both forwarded to the Tester. All
// rows share one installation and one set of caches.
class TestEditContractTasks : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;
    // The task editors list the media library of the file service.
    QTemporaryDir dir;
    SimFileService files;
    // Created only in initTestCase, since kinds() needs the running installation. It is declared
    // after fx, from which it is constructed, so it would also be destroyed first.
    std::unique_ptr<Tester> tester;

    // Call this only after fx.start(): the parameter kinds look up their row ids in the
    // installation while the list is being built.
    std::vector<Kind> kinds()
    {
        std::vector<Kind> kinds;
        // The sound-source editor over a spoken announcement; the task editor over a manual
        // task and a timer task of scheme 1, both spoken texts.
        kinds.push_back(taskKind<NxPlanTaskEditDialog>("sound-source task", 3, [] { return new NxPlanTaskMgrForm; }, false));
        kinds.push_back(taskKind<NxTimerTaskEditDialog>("manual task", 5, [] { return new NxSsTaskMgrForm(2); }, false));
        kinds.push_back(taskKind<NxTimerTaskEditDialog>("timer task", 7, [] { return new NxTimerTaskMgrForm(3); }, true));

        // The region editor: a name and a set of members, read again before the send.
        {
            Kind k;
            k.name = "region";
            k.table = "region";
            k.id = 2;
            k.packet = "BroadRegion";
            k.notices = false;
            k.readAgain = "RegionList";
            k.page = [] { return new NxRegionMgrForm(nullptr); };
            // The id is copied into the lambda because k is local to this block, while the lambda
            // lives on in the copy pushed to the list.
            k.open = [id = k.id](ModalScript& m, QWidget* page, const std::function<void(QWidget*)>& turn) {
                openSet<NxRegionEditDialog>(m, page, id, turn);
            };
            k.ok = [](QWidget* d) { click(d, "fOkBtn"); };
            k.held = [id = k.id](const std::string& c) { return heldRegion(id, c); };
            k.fields.push_back(nameField("region"));
            // The two changes touch different members: mine adds 1002 and drops 1008, theirs adds
            // 1001. Applying both to the opening set gives 1001 1002 1006 1007.
            Field members = field("members", "Player", "terminalId", "TerminalId",
                                  {"1006 1007 1008", "1002 1006 1007", "1001 1006 1007 1008"},
                                  [](QWidget* d, const std::string& v) { tickMembers(d, "fTableWidget", v); });
            members.members = true;
            k.fields.push_back(members);
            // k is captured by value at this point, so held and the fields must be set before this
            // line; a field pushed afterwards would not be compared by readSets.
            k.refresh = [this, k](QWidget*) { return readSets(k, [] { return NxRegionListMgr::instance()->requestRegionList(); }, fx); };
            kinds.push_back(k);
        }
        // The call-group editor: name, ring time, rule and a set of server microphones.
        {
            Kind k;
            k.name = "call group";
            k.table = "callservergroup";
            k.id = 2;
            k.packet = "CallService";
            k.notices = false;
            k.readAgain = "MicGroupList";
            k.page = [] { return new NxMicGroupInfoForm(nullptr); };
            k.open = [id = k.id](ModalScript& m, QWidget* page, const std::function<void(QWidget*)>& turn) {
                openSet<NxMicGroupEditDialog>(m, page, id, turn);
            };
            k.ok = [](QWidget* d) { click(d, "fOkBtn"); };
            k.held = [id = k.id](const std::string& c) { return heldGroup(id, c); };
            k.fields.push_back(nameField("group"));
            // The stored value is a bare number of seconds and the displayed one has the unit:
            // "40" is shown as "40 s".
            Field ring = field("ring time", "Ring Time", "ringTime", "RingTime", {"30", "40", "50", "70"},
                               [](QWidget* d, const std::string& v) { need<QSpinBox>(d, "timeSpinBox")->setValue(std::stoi(v)); });
            ring.shown = [](const std::string& v) { return QString::fromStdString(v) + " s"; };
            k.fields.push_back(ring);
            // Rules count from 1 and combo rows from 0, so "3" selects row 2. In questions the
            // rule appears as the text the page itself uses for that number.
            Field rule = field("rule", "Rule", "callWaitRule", "CallWaitRule", {"2", "3", "4", "5"},
                               [](QWidget* d, const std::string& v) {
                                   need<QComboBox>(d, "ruleComboBox")->setCurrentIndex(std::stoi(v) - 1);
                               });
            rule.shown = [](const std::string& v) { return NxMicGroupInfoForm::ruleText(std::stoi(v)); };
            k.fields.push_back(rule);
            // The table column and the packet key have different names here. As with the region,
            // the changes do not overlap: mine adds 1601 and drops 1605, theirs adds 1602, and
            // both together give 1601 1602 1603 1604.
            Field members = field("members", "Server Mic", "terminalId", "Dsk61Id",
                                  {"1603 1604 1605", "1601 1603 1604", "1602 1603 1604 1605"},
                                  [](QWidget* d, const std::string& v) { tickMembers(d, "fMicTableWidget", v); });
            members.members = true;
            k.fields.push_back(members);
            // Assigned after the fields for the same reason as in the region: the captured copy of
            // k is what readSets checks.
            k.refresh = [this, k](QWidget*) { return readSets(k, [] { return NxMicGroupListMgr::instance()->requestGroupList(); }, fx); };
            kinds.push_back(k);
        }
        // The scheme pane of the timer-task page: 方案属性 (name and comment) and the toggle
        // 启用/禁用方案, which sends the whole scheme; both read the scheme list again.
        for (bool toggle : {false, true}) {
            Kind k;
            k.name = toggle ? "scheme toggle" : "scheme properties";
            k.table = "timerplan";
            k.id = 2;
            k.packet = "TimerPlan";
            k.notices = false;
            k.readAgain = "schemelist";
            k.page = [] { return new NxTimerTaskMgrForm(3); };
            const int id = k.id;
            if (toggle) {
                // The toggle is a button on the page, so there is no dialog to keep open; the turn
                // below receives the page itself once the scheme is chosen.
                k.staysOpen = false;
                k.asks = false;
                k.open = [id](ModalScript&, QWidget* page, const std::function<void(QWidget*)>& turn) {
                    chooseScheme(page, id);
                    turn(page);
                };
                k.ok = [](QWidget* page) { click(page, "fSchEnableBtn"); };
            } else {
                k.open = [id](ModalScript& m, QWidget* page, const std::function<void(QWidget*)>& turn) {
                    // The turn is registered first because pressing the edit button opens the
                    // dialog. The scheme is chosen before the press, so the dialog opens on that
                    // scheme.
                    onEditor<QtSchemePropertyDialog>(m, turn);
                    chooseScheme(page, id);
                    click(page, "fSchEditBtn");
                };
                k.ok = [](QWidget* d) { click(d, "fOkButton"); };
            }
            k.held = [id](const std::string& c) { return heldScheme(id, c); };
            Field name = nameField("scheme", "fSchemeNameLe");
            Field comment = field("comment", "Comment", "comment", "Comment", {"Opening note", "Mine note", "Theirs note", "Newest note"},
                                  [](QWidget* d, const std::string& v) { typeText(d, "fSchemeCommentLe", v); });
            // The toggle's flag is its only change: the operator's press.
            Field state = field("state", "State", "enable", "Enable", {"1", "0"}, {});
            // An empty `type` means the operator has no way to change the field. In the properties
            // dialog that is the state; for the toggle it is the name and the comment. The
            // toggle's state gets a function that does nothing, because the actual change is the
            // button press in k.ok.
            if (toggle) {
                name.type = {};
                comment.type = {};
                state.type = [](QWidget*, const std::string&) {};
            }
            // Both kinds keep all three fields, so the refresh waits for name, comment and flag
            // alike, including those the kind cannot edit.
            k.fields = {name, comment, state};
            k.refresh = [this, k](QWidget*) { return readSets(k, [] { return NxSchemeListMgr::instance()->requestSchemeList(0); }, fx); };
            kinds.push_back(k);
        }
        // The system parameters: each group of the page sends one parameter, read again first.
        struct Parameter
        {
            // The pointers refer to string literals, so the copies taken by the lambdas below stay
            // valid after the array is gone.
            const char* kind;
            const char* name;
            const char* label;
            // The object names of the checkable group box, its line edit and its send button on
            // the settings page.
            const char* group;
            const char* edit;
            const char* button;
            // In the order that field() expects: opening, mine, theirs, newest.
            std::vector<std::string> values;
        };
        const Parameter parameters[] = {
            {"system name", "System_Name", "修改名称", "fTitleNameGb", "fTitleLe", "fSaveTileBtn",
             {"Opening centre", "Mine centre", longText("Theirs "), "Newest centre"}},
            {"silence time-out", "Vad_Ptt_Time_Out", "静音检测", "fVadgroupBox", "fVadlineEdit", "fVadpushButton",
             {"300", "450", "900", "600"}},
            {"recording server", "Record_Server", "IP地址", "fRecordServerGb", "fTbRecordIp", "fRecordButton",
             {"10.0.0.4:8906", "10.0.0.5:8906", "10.0.0.6:8906", "10.0.0.7:8906"}},
        };
        for (const Parameter& p : parameters) {
            Kind k;
            k.name = p.kind;
            k.table = "parameter";
            k.id = parameterId(*fx.installation, p.name);
            k.packet = "SystemParameter";
            k.notices = false;
            k.readAgain = "SystemParameter";
            // The page sends from its groups, not from a dialog that stays open.
            k.staysOpen = false;
            k.deletable = false;
            const QString name = QString::fromLatin1(p.name);
            // The three parameter kinds send the same packet type, so the Name in the body decides
            // whether a packet belongs to this one.
            k.sentFor = [name](const QJsonObject& body) { return body.value("Name").toString() == name; };
            k.page = [] { return new NxSystemSettingForm; };
            // No dialog opens: the turn works directly on the page, and k.ok presses the group's
            // own button there.
            k.open = [](ModalScript&, QWidget* page, const std::function<void(QWidget*)>& turn) { turn(page); };
            const char* button = p.button;
            k.ok = [button](QWidget* page) { click(page, button); };
            const std::string param = p.name;
            // A parameter has a single value, so the column asked for is ignored.
            k.held = [param](const std::string&) { return heldParameter(param); };
            const char* group = p.group;
            const char* edit = p.edit;
            // The recording server is stored as one "host:port" text but edited in two boxes, so
            // its value is split at the colon for typing and for display. The values need that
            // colon: without it both boxes would receive the whole text.
            const bool server = std::string(p.name) == "Record_Server";
            Field f = field("value", QString::fromUtf8(p.label), "value", "Value", p.values,
                            [group, edit, server](QWidget* page, const std::string& v) {
                                // The group is ticked before typing, since a ticked group keeps
                                // what was typed when the parameters are read again.
                                need<QGroupBox>(page, group)->setChecked(true);
                                typeText(page, edit, server ? v.substr(0, v.find(':')) : v);
                                if (server)
                                    typeText(page, "fTbRecordPort", v.substr(v.find(':') + 1));
                            });
            // The address and the port are asked one by one.
            if (server)
                f.shown = [](const std::string& v) { return QString::fromStdString(v.substr(0, v.find(':'))); };
            if (std::string(p.name) == "System_Name")
                f.shown = [](const std::string& v) { return v.size() > 256 ? cutText(v) : QString::fromStdString(v); };
            k.fields.push_back(f);
            k.refresh = [param, group, edit, server, this](QWidget* page) {
                // A ticked group keeps what was typed (a row that kept the page with it): the
                // operator unticks it before the row begins.
                need<QGroupBox>(page, group)->setChecked(false);
                if (NxServerConfigMgr::instance()->requestSystemParameter() != 0)
                    return false;
                // The expected value is taken from the installation's row, not from the console's
                // cache, so the wait below proves that the new reading has arrived.
                const std::string stored = SimInstallation::text(
                    fx.installation->rowCopy("parameter", parameterId(*fx.installation, param)), "value");
                // For the recording server only the host part is compared, because this edit holds
                // no port.
                const QString shown = QString::fromStdString(server ? stored.substr(0, stored.find(':')) : stored);
                // Waits for the page's own edit rather than for the cache, so the row begins with
                // the opening value already on screen.
                return QTest::qWaitFor([&] { return need<QLineEdit>(page, edit)->text() == shown; }, 10000);
            };
            kinds.push_back(k);
        }
        return kinds;
    }

private slots:
    void initTestCase()
    {
        TaskScreen::initUi();
        TerminalPage::useConsoleLook();
        // The installation has to run before the requests and setValue calls below, and before
        // kinds() is built at the end.
        QVERIFY(fx.start());
        QVERIFY(files.start(dir.path()));
        QVERIFY(MediaLibrary::fill(files));
        TcpSocketClient* worker = TcpSocketClient::instance();
        // The worker is pointed at the file service's port before it starts; the port is read
        // after files.start(). The media root arrives later, hence the wait.
        nxAimFileWorker(worker, files.port());
        worker->start();
        worker->requestFileRoot();
        QTRY_VERIFY(!worker->getMediaRoot().isEmpty());
        // The manual and timer tasks edited play a spoken text, so their content is typed in
        // the editor.
        for (int task : {5, 7}) {
            // Written straight into the server's table, not through the console, so the waits for
            // "Opening text." below are needed before an editor may open on the cached tasks.
            QVERIFY(fx.installation->setValue("soundsource", task, "sourceType", "3"));
            QVERIFY(fx.installation->setValue("soundsource", task, "sourceContent", "Opening text."));
        }
        QCOMPARE(NxPlayTermListMgr::instance()->requestPlayTermList(), 0);
        // Calling instance() creates the managers, and no request is made for them here. Their
        // lists are awaited below until they are as long as the server's dsk52 and dsk54 tables.
        NxD52ListMgr::instance();
        NxD54ListMgr::instance();
        QCOMPARE(NxMicListMgr::instance()->requestMicList(), 0);
        QCOMPARE(NxRegionListMgr::instance()->requestRegionList(), 0);
        QCOMPARE(NxMicGroupListMgr::instance()->requestGroupList(), 0);
        QCOMPARE(NxServerConfigMgr::instance()->requestSystemParameter(), 0);
        QTRY_VERIFY(NxSsTaskDataMgr::instance()->hasList());
        QTRY_COMPARE(heldTask(5, "sourceContent"), std::string("Opening text."));
        QTRY_COMPARE(heldTask(7, "sourceContent"), std::string("Opening text."));
        QTRY_COMPARE(NxD52ListMgr::instance()->getD52List().size(), int(fx.installation->rowsCopy("dsk52").size()));
        QTRY_COMPARE(NxD54ListMgr::instance()->getD54List().size(), int(fx.installation->rowsCopy("dsk54").size()));
        // Comes last: the kinds need the parameter rows, and the tester's rows count on the caches
        // filled above.
        tester.reset(new Tester(fx, kinds()));
    }

    // Releases the tester while the fixture and the file service still exist.
    void cleanupTestCase() { tester.reset(); }

    // The rules (EditContract.h), the same slots in every program of the tester.
    void changeSent_data() { tester->changeSentRows(); }
    // Qt Test calls the slot with the _data suffix first and then runs this one once for each row
    // it supplied. The two names must match apart from the suffix, or the rows are not found.
    void changeSent() { tester->runChangeSent(); }
    void otherChangeKept_data() { tester->otherChangeKeptRows(); }
    void otherChangeKept() { tester->runOtherChangeKept(); }
    void bothChangedAsked_data() { tester->askedRows(); }
    void bothChangedAsked() { tester->runBothChangedAsked(); }
    // Takes the same rows as bothChangedAsked but runs them through a different rule.
    void changeUnderQuestionAskedAgain_data() { tester->askedRows(); }
    void changeUnderQuestionAskedAgain() { tester->runChangedAgain(); }
    void membersMerged_data() { tester->membersRows(); }
    void membersMerged() { tester->runMembersMerged(); }
    void deletedUnderQuestion_data() { tester->deletedRows(); }
    void deletedUnderQuestion() { tester->runDeletedUnderQuestion(); }
    void deletedBeforeTheNotice_data() { tester->deletedBeforeTheNoticeRows(); }
    void deletedBeforeTheNotice() { tester->runDeletedBeforeTheNotice(); }
    void failedRead_data() { tester->failedReadRows(); }
    void failedRead() { tester->runFailedRead(); }
    void unansweredChange_data() { tester->unansweredChangeRows(); }
    void unansweredChange() { tester->runUnansweredChange(); }
    void otherLateAnswerIgnored_data() { tester->otherLateAnswerRows(); }
    void otherLateAnswerIgnored() { tester->runOtherLateAnswerIgnored(); }
    void unansweredAdd_data() { tester->unansweredAddRows(); }
    void unansweredAdd() { tester->runUnansweredAdd(); }
    void standingRecordNotTaken_data() { tester->standingRecordRows(); }
    void standingRecordNotTaken() { tester->runStandingRecordNotTaken(); }
};

// Creates the application object the widgets need and runs the slots in the order of their
// declaration. The .moc include must follow because the Q_OBJECT class is defined in this source
// file, not in a header.
QTEST_MAIN(TestEditContractTasks)
#include "tst_editcontract_tasks.moc"
