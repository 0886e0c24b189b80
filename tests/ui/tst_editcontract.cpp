// The edit path's rules (tests/common/EditContract.h) run over every dialog kind and row action
// that sends a record, each given by a small adapter below: the page it opens from, how its
// widgets change each field, its OK, and the console's copy of the record.
#include "model/devices/NxCapListMgr.h"
#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxFAlarmListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxTtsListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/base/BaseSetNameDialog.h"
#include "ui/terminals/NxCapInfoForm.h"
#include "ui/terminals/NxD52InfoForm.h"
#include "ui/terminals/NxD52SettingDialog.h"
#include "ui/terminals/NxD54InfoForm.h"
#include "ui/terminals/NxD54SettingDialog.h"
#include "ui/terminals/NxD61SettingDialog.h"
#include "ui/terminals/NxD62InfoForm.h"
#include "ui/terminals/NxD62SettingDialog.h"
#include "ui/terminals/NxFAlarmInfoForm.h"
#include "ui/terminals/NxFAlarmSettingDialog.h"
#include "ui/terminals/NxMicInfoForm.h"
#include "ui/terminals/NxPlayerInfoForm.h"
#include "ui/terminals/NxSetCapDialog.h"
#include "ui/terminals/NxSetTCPForm.h"
#include "ui/terminals/NxTerDefaultSetCtr.h"
#include "ui/terminals/NxTtsInfoForm.h"

#include "common/EditContract.h"
#include "common/TerminalPageSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using namespace EditContract;

namespace {

// Finds a child at any depth by object name and by type; a widget of that name but another class
// counts as missing too. qFatal ends the whole program with the name in the message, so callers
// can use the result without a null check.
template <typename T>
T* need(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// QPushButton::click() does nothing on a disabled button, so a button that the page has not
// enabled sends nothing and opens no dialog.
void click(QWidget* parent, const char* button)
{
    need<QPushButton>(parent, button)->click();
}

// Selects the record's row of the page's table (the role-256 id of column 0, or of `column`).
bool selectRecord(QWidget* page, const char* table, int id, int column = 0)
{
    // A null table name takes the first table found below the page, which suits pages with a
    // single table.
    auto* t = table ? need<QTableWidget>(page, table) : page->findChild<QTableWidget*>();
    // Pages fill their tables after construction, so the row is awaited for up to 10 seconds while
    // events run. False means that the record never appeared, and nothing has been selected then.
    if (!QTest::qWaitFor([&] { return TerminalPage::rowOf(t, id, column) >= 0; }, 10000))
        return false;
    TerminalPage::selectIds(t, {id}, column);
    return true;
}

// Opens `Dialog` from the page's button over the selected record and runs the turn in it; a
// dialog the turn left open is cancelled.
template <typename Dialog>
void openFrom(ModalScript& modal, QWidget* page, const char* table, int id, const char* button,
              const std::function<void(QWidget*)>& turn, int column = 0)
{
    // The handler has to be registered before the click, because the dialog runs modally inside
    // it. The turn is captured by value, so the handler does not depend on the caller's reference.
    modal.onDialog<Dialog>([turn](Dialog* d) {
        turn(d);
        // A turn that pressed OK successfully has already set Accepted. In the other cases the
        // dialog must be closed here, or its modal loop would keep click() from returning.
        if (d->result() != QDialog::Accepted)
            d->reject();
    });
    QVERIFY(selectRecord(page, table, id, column));
    click(page, button);
}

void typeName(QWidget* editor, const std::string& value, const char* edit = "fNameEdit")
{
    // setText() replaces the whole content, so the value does not mix with the name that the
    // dialog was opened with.
    need<QLineEdit>(editor, edit)->setText(QString::fromStdString(value));
}

// The play-terminal cache's copy of a column, in the server's spelling.
std::string heldTerminal(int id, const std::string& column)
{
    // A terminal that is not in the cache gives an empty string, which is also what the other held
    // functions here return for a missing record.
    NxTerminal t;
    if (!NxPlayTermListMgr::instance()->getPlayTerm(id, t))
        return std::string();
    if (column == "name")
        return t.name;
    // The volume is compared as the text the cache keeps for it, while the other numbers are
    // formatted from integers.
    if (column == "broVol")
        return t.broVolText;
    if (column == "defaultVol")
        return std::to_string(t.defaultVolume);
    if (column == "defaultPower")
        return t.defaultPower ? "1" : "0";
    if (column == "defaultFlag")
        return t.defaultFlag ? "1" : "0";
    if (column == "tcpMode")
        return std::to_string(t.tcpTransport);
    // A misspelt column name thus gives a visible wrong value instead of an empty one, which would
    // read as a missing record.
    return "(no such column)";
}

// A row of a rows dialog's table, by the terminal id its name cell holds.
int rowOfTerminal(QTableWidget* table, int id, int column)
{
    return TerminalPage::rowOf(table, id, column);
}

// The task of channel 1 in a fire-alarm channel text ("name#$%task" entries joined by "!!!"),
// and the text with channel 1's task or name set.
std::string firstChannel(const std::string& text)
{
    // With a single channel there is no "!!!", find() returns npos and substr() yields the whole
    // text.
    return text.substr(0, text.find("!!!"));
}
std::string channelTask(const std::string& text)
{
    // For "Gate#$%5!!!Hall#$%6" the first entry is "Gate#$%5"; the mark is found at 4, and
    // skipping its 3 characters leaves "5". An entry without the mark has no task and gives an
    // empty string.
    const std::string first = firstChannel(text);
    const size_t at = first.find("#$%");
    return at == std::string::npos ? std::string() : first.substr(at + 3);
}
std::string channelName(const std::string& text)
{
    // For "Gate#$%5!!!Hall#$%6" this gives "Gate". An entry without the mark is taken as a name in
    // full.
    const std::string first = firstChannel(text);
    return first.substr(0, first.find("#$%"));
}
std::string withFirstChannel(const std::string& text, const std::string& name, const std::string& task)
{
    // The rest is copied from the "!!!" onward, separator included, so the other channels stay
    // byte for byte. Setting name "Gate" and task "7" in "Gate#$%5!!!Hall#$%6" gives
    // "Gate#$%7!!!Hall#$%6".
    const size_t end = text.find("!!!");
    return name + "#$%" + task + (end == std::string::npos ? std::string() : text.substr(end));
}

QString taskName(const std::string& id)
{
    // The channel dialog offers the manual tasks.
    for (const NxSsTask& task : NxSsTaskDataMgr::instance()->getTaskList()) {
        // Both tests are needed: a task of another kind with the same id is not on offer and must
        // fall through to the texts below.
        if (task.kind == 2 && std::to_string(task.id) == id)
            return QString::fromLocal8Bit(task.name.c_str());
    }
    // Id 0 means that no task is configured. Another id that the loop did not find is worded as a
    // task that does not exist.
    return id == "0" ? QStringLiteral("[未配置]") : QStringLiteral("[任务不存在]");
}

QString triggerText(const std::string& type)
{
    // Types 1 and 2 have words, ordinary and fire triggering; another value, such as 3, appears as
    // its plain number.
    return type == "1" ? QStringLiteral("常规触发") : type == "2" ? QStringLiteral("消防触发") : QString::fromStdString(type);
}

// A name field: the operator's short name, another console's long one (cut in the question).
Field nameField(const QString& kind, const std::function<void(QWidget*, const std::string&)>& type,
                const char* key = "Name")
{
    // The four values differ from one another, so a comparison can tell whose name ended up in the
    // record. For kind "capture" they are "Opening capture", "Mine capture", a long text starting
    // with "Theirs " and "Newest capture".
    Field f;
    f.tag = "name";
    f.label = "Name";
    f.column = "name";
    f.key = key;
    const std::string word = kind.toStdString();
    f.opening = "Opening " + word;
    f.mine = "Mine " + word;
    f.theirs = longText("Theirs ");
    f.newest = "Newest " + word;
    // The limit counts the bytes of the std::string, not characters. Names of up to 256 bytes are
    // expected unshortened.
    f.shown = [](const std::string& v) { return v.size() > 256 ? cutText(v) : QString::fromStdString(v); };
    f.type = type;
    return f;
}

// The list holds, in this order, the opening value, the operator's, the other console's and the
// newest. The first two are required, since at() throws without them; the last two may be left out
// and stay empty. {"40", "63"} is thus opening 40 and mine 63. An empty second value together with
// an empty type function describes a field that this editor cannot change.
Field numberField(const char* tag, const char* label, const char* column, const char* key, std::vector<std::string> v,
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

// A microphone's settings dialog: its name and four volumes, sent as one "ModTalkTerminal".
template <typename Dialog>
Kind micSettings(const QString& name, const std::string& table, int id, std::function<QWidget*()> page,
                 const char* button, std::function<bool(int, NxMic&)> get)
{
    Kind k;
    k.name = name;
    k.table = table;
    k.id = id;
    k.packet = "ModTalkTerminal";
    k.page = std::move(page);
    // The null table name makes openFrom use the page's own table, with the record id expected in
    // column 0.
    k.open = [id, button](ModalScript& m, QWidget* p, const std::function<void(QWidget*)>& turn) {
        openFrom<Dialog>(m, p, nullptr, id, button, turn);
    };
    k.ok = [](QWidget* d) { click(d, "fOkBtn"); };
    // The record is fetched anew on each call, so the answer follows the cache. Column names other
    // than the four tested ones end in the broadcast volume, so a new field needs its own branch
    // here.
    k.held = [id, get](const std::string& c) {
        NxMic mic;
        if (!get(id, mic))
            return std::string();
        return c == "name"      ? mic.name
               : c == "capVol"  ? std::to_string(mic.capVol)
               : c == "callVol" ? std::to_string(mic.callVol)
               : c == "bellVol" ? std::to_string(mic.bellVol)
                                : std::to_string(mic.broVol);
    };
    // The first word of the kind's name tells the values apart: "call microphone settings" types
    // "Mine call", and "server microphone settings" types "Mine server".
    k.fields.push_back(nameField(name.section(' ', 0, 0), [](QWidget* d, const std::string& v) { typeName(d, v); }));
    struct Volume
    {
        const char *tag, *label, *column, *key, *spin;
    };
    // One row per volume: tag, question label, database column, packet key and spin box. A further
    // volume needs a row here and a branch in held above.
    static const Volume volumes[] = {
        {"capture volume", "Capture volume", "capVol", "CapVol", "fCapSpinBox"},
        {"talk volume", "Talk volume", "callVol", "CallVol", "fTalkSpinBox"},
        {"ring volume", "Ring volume", "bellVol", "BellVol", "fRingSpinBox"},
        {"broadcast volume", "Broadcast volume", "broVol", "BroVol", "fBcastSpinBox"},
    };
    for (const Volume& v : volumes) {
        // The lambda captures this pointer by value; it refers to a string literal, so it stays
        // valid after the loop and after this function returns.
        const char* spin = v.spin;
        k.fields.push_back(numberField(v.tag, v.label, v.column, v.key, {"20", "31", "42", "53"},
                                       [spin](QWidget* d, const std::string& value) {
                                           need<QSpinBox>(d, spin)->setValue(std::stoi(value));
                                       }));
    }
    return k;
}

// A page's volume bar: its release sends every selected row, the bar's volume on each record as
// the server holds it (a row action: no dialog, nothing asked). The row is found in `table`
// (the page's only table where null) by the id in `idColumn`.
Kind volumeBar(const QString& name, const std::string& table, int id, std::function<QWidget*()> page,
               const char* rows, int idColumn, const char* label, std::function<std::string(const std::string&)> held)
{
    // Unlike the dialog kinds, the editor passed to the turn is the page itself, so type and ok
    // look for the slider on the page.
    Kind k;
    k.name = name;
    k.table = table;
    k.id = id;
    k.packet = "IpAmpSet";
    k.staysOpen = false;
    k.asks = false;
    k.page = std::move(page);
    // The row must be selected before the turn runs, because the release sends the selected rows
    // and would find none of the test's otherwise.
    k.open = [id, rows, idColumn](ModalScript&, QWidget* p, const std::function<void(QWidget*)>& turn) {
        QVERIFY(selectRecord(p, rows, id, idColumn));
        turn(p);
    };
    // Setting the slider's value and releasing the mouse are separate steps: type moves the bar,
    // and this release makes the page send.
    k.ok = [](QWidget* p) { QTest::mouseRelease(need<QSlider>(p, "fVolumeSlider"), Qt::LeftButton); };
    k.held = std::move(held);
    k.fields.push_back(numberField("volume", label, "broVol", "BroVol", {"40", "63"}, [](QWidget* p, const std::string& v) {
        need<QSlider>(p, "fVolumeSlider")->setValue(std::stoi(v));
    }));
    // The bar offers no way to edit the name, hence the empty type function. The field is still
    // listed, because the sent record has a name that another console can change.
    k.fields.push_back(nameField("volume", {}));
    return k;
}

} // namespace

// Runs the shared edit rules over the kinds built here. initTestCase starts the simulated
// installation, loads the caches, then builds the kinds and hands them to the tester; the test
// slots only forward to it. That order matters, since building the kinds reads rows of the running
// installation. A kind ties together a page, a way to open the editor, its OK, the fields with
// their values, and a reader for the console's cached record. A new dialog is covered by adding a
// kind, without a new slot.
class TestEditContract : public QObject
{
    Q_OBJECT

    SimInstallFixture fx;
    // Created at the end of initTestCase, because the kinds it takes cannot be built before the
    // fixture runs.
    std::unique_ptr<Tester> tester;

    // Needs the started fixture: two kinds read their terminal's name from the installation while
    // they are built. Each kind edits a record id of its own, so a change made for one does not
    // alter the opening state of another.
    std::vector<Kind> terminalKinds()
    {
        std::vector<Kind> kinds;

        // Play-terminal rename: the name dialog; the request carries the volume too.
        {
            Kind k;
            k.name = "play-terminal rename";
            k.table = "ipamp";
            k.id = 1002;
            k.packet = "IpAmpSet";
            k.page = [] { return new NxPlayerInfoForm; };
            // The id is copied into the lambda. Capturing k by reference would dangle, because k
            // is a local that ends with its block while its copy lives on in the list.
            k.open = [id = k.id](ModalScript& m, QWidget* page, const std::function<void(QWidget*)>& turn) {
                // This page's table keeps the terminal id in column 2, not in the default column
                // 0; with the default the row would not be found by its terminal id.
                openFrom<BaseSetNameDialog>(m, page, "fTerListViewWidget", id, "fSetTerNameBtn", turn, 2);
            };
            k.ok = [](QWidget* d) { click(d, "fOkBtn"); };
            k.held = [id = k.id](const std::string& c) { return heldTerminal(id, c); };
            k.fields.push_back(nameField("terminal", [](QWidget* d, const std::string& v) { typeName(d, v); }));
            // The name dialog cannot edit the volume, so there is no value of the operator's and
            // no type function. Another console may set it to 55, and a rename that sent the
            // opening 40 would undo that.
            k.fields.push_back(numberField("volume", "Volume", "broVol", "BroVol", {"40", "", "55"}, {}));
            // Sends terminal 1008, a different record from the one being edited, with its cached
            // values unchanged. This gives a request of the same manager that does not belong to
            // the open dialog.
            k.sendOther = [] {
                NxTerminal other;
                NxPlayTermListMgr::instance()->getPlayTerm(1008, other);
                return NxPlayTermListMgr::instance()->setPlayTermVolume(other);
            };
            kinds.push_back(k);
        }
        // Play-terminal volume.
        kinds.push_back(volumeBar("play-terminal volume", "ipamp", 1003, [] { return new NxPlayerInfoForm; },
                                  "fTerListViewWidget", 2, "Volume",
                                  [](const std::string& c) { return heldTerminal(1003, c); }));
        // Default settings: one row per local terminal, sent by the page after the OK.
        {
            Kind k;
            k.name = "default-setting rows";
            k.table = "ipamp";
            k.id = 1005;
            k.packet = "Terminal";
            k.staysOpen = false;
            // Labels in this dialog start with the terminal's name, as one OK covers several
            // terminals. For a terminal called "Hall" the prefix is "Hall: ".
            const QString prefix =
                QString::fromStdString(SimInstallation::text(fx.installation->rowCopy(k.table, k.id), "name")) + ": ";
            // Cuts the two characters ": " off the prefix again, so "Hall: " gives "Hall was
            // deleted on the server meanwhile and is left out."
            k.deletedTexts = QStringList{prefix.left(prefix.size() - 2) + " was deleted on the server meanwhile and is left out."};
            k.page = [] { return new NxPlayerInfoForm; };
            // openFrom is not used, because this dialog lists the local terminals itself and needs
            // no selected row on the page. The handler still has to be set before the slot is
            // called, as the dialog runs inside that call.
            k.open = [](ModalScript& m, QWidget* page, const std::function<void(QWidget*)>& turn) {
                m.onDialog<NxTerDefaultSetCtr>([turn](NxTerDefaultSetCtr* d) {
                    turn(d);
                    if (d->result() != QDialog::Accepted)
                        d->reject();
                });
                // The slot is called by its name in a string, so renaming it in the page is not
                // noticed by the compiler and has to be followed here.
                QMetaObject::invokeMethod(page, "defaultSetClicked");
            };
            k.ok = [](QWidget* d) { click(d, "fOkBtn"); };
            k.held = [id = k.id](const std::string& c) { return heldTerminal(id, c); };
            // The volume box and the amplifier buttons stand outside the rows, so the terminal's
            // row must be selected first. Clearing the selection beforehand keeps other terminals
            // out of the change.
            auto row = [id = k.id](QWidget* d) {
                auto* t = need<QTableWidget>(d, "fTerTableWidget");
                t->clearSelection();
                t->selectRow(rowOfTerminal(t, id, 0));
                return t;
            };
            k.fields.push_back(numberField("default volume", "", "defaultVol", "DefaultVol", {"10", "42", "31", "27"},
                                           [row](QWidget* d, const std::string& v) {
                                               row(d);
                                               need<QSpinBox>(d, "fVolumnSpinBox")->setValue(std::stoi(v));
                                           }));
            // The label depends on the terminal's name, known only at run time, while numberField
            // takes a plain literal. It is therefore filled in after the field has been added.
            k.fields.back().label = prefix + "Default volume";
            // A switch has just two values, so there is no third one for the other console and
            // both later values stay empty.
            k.fields.push_back(numberField("default power", "", "defaultPower", "DefaultPower", {"0", "1"},
                                           [row](QWidget* d, const std::string& v) {
                                               row(d);
                                               click(d, v == "1" ? "fOpenAmpBtn" : "fCloseAmpBtn");
                                           }));
            k.fields.push_back(numberField("default flag", "", "defaultFlag", "DefaultFlag", {"0", "1"},
                                           [id = k.id](QWidget* d, const std::string& v) {
                                               // The flag is a check box inside the terminal's own
                                               // row, in column 3, so no selection is needed.
                                               // setChecked() sets the wanted state directly, where
                                               // a click would toggle whatever is there.
                                               auto* t = need<QTableWidget>(d, "fTerTableWidget");
                                               qobject_cast<QCheckBox*>(t->cellWidget(rowOfTerminal(t, id, 0), 3))
                                                   ->setChecked(v == "1");
                                           }));
            // This dialog does not offer the transport, but the other console may set it to 1;
            // saving default settings has to leave that value in place.
            k.fields.push_back(numberField("transport", "", "tcpMode", "TcpMode", {"0", "", "1"}, {}));
            kinds.push_back(k);
        }
        // Transport rows: a TCP box per terminal, sent by the page after the OK.
        {
            // The counterpart of the default-setting rows: the same "Terminal" packet, with the
            // transport edited here and the default volume only changed from elsewhere. Terminal
            // 1006 keeps the two kinds on separate records.
            Kind k;
            k.name = "transport rows";
            k.table = "ipamp";
            k.id = 1006;
            k.packet = "Terminal";
            k.staysOpen = false;
            const QString name = QString::fromStdString(SimInstallation::text(fx.installation->rowCopy(k.table, k.id), "name"));
            // This expected text starts with the bare terminal name, so no prefix has to be cut as
            // in the default-setting kind.
            k.deletedTexts = QStringList{name + " was deleted on the server meanwhile and is left out."};
            k.page = [] { return new NxPlayerInfoForm; };
            k.open = [](ModalScript& m, QWidget* page, const std::function<void(QWidget*)>& turn) {
                m.onDialog<NxSetTCPForm>([turn](NxSetTCPForm* d) {
                    turn(d);
                    if (d->result() != QDialog::Accepted)
                        d->reject();
                });
                QMetaObject::invokeMethod(page, "tcpModeClicked");
            };
            k.ok = [](QWidget* d) { click(d, "fOkBtn"); };
            k.held = [id = k.id](const std::string& c) { return heldTerminal(id, c); };
            // Not editable in the transport dialog, so the operator's value is empty. The other
            // console's 37 must survive the sending of the transport.
            k.fields.push_back(numberField("default volume", "", "defaultVol", "DefaultVol", {"10", "", "37"}, {}));
            k.fields.push_back(numberField("transport", "", "tcpMode", "TcpMode", {"0", "1"},
                                           [id = k.id](QWidget* d, const std::string& v) {
                                               // The box sits in column 2 of this table, while the
                                               // default-settings table has its flag in column 3;
                                               // the id is in column 0 in both.
                                               auto* t = need<QTableWidget>(d, "fTableWidget");
                                               qobject_cast<QCheckBox*>(t->cellWidget(rowOfTerminal(t, id, 0), 2))
                                                   ->setChecked(v == "1");
                                           }));
            kinds.push_back(k);
        }
        // Capture unit: name, capture volume, sample rate.
        {
            Kind k;
            k.name = "capture unit";
            k.table = "capd53";
            k.id = 3001;
            k.packet = "CapD53Set";
            k.page = [] { return new NxCapInfoForm; };
            k.open = [id = k.id](ModalScript& m, QWidget* page, const std::function<void(QWidget*)>& turn) {
                openFrom<NxSetCapDialog>(m, page, "fCommonTableWidget", id, "fEditBtn", turn);
            };
            k.ok = [](QWidget* d) { click(d, "fOkBtn"); };
            k.held = [id = k.id](const std::string& c) {
                NxCap cap;
                if (!NxCapListMgr::instance()->getCap(id, cap))
                    return std::string();
                // Names other than "name" and "capVol" give the sample rate, so a further field
                // needs a branch of its own.
                return c == "name" ? cap.name : c == "capVol" ? std::to_string(cap.capVol) : std::to_string(cap.capSamplerate);
            };
            k.fields.push_back(nameField("capture", [](QWidget* d, const std::string& v) { typeName(d, v); }));
            k.fields.push_back(numberField("capture volume", "Capture volume", "capVol", "CapVol", {"50", "61", "72", "83"},
                                           [](QWidget* d, const std::string& v) {
                                               need<QSpinBox>(d, "fCapVolSpinBox")->setValue(std::stoi(v));
                                           }));
            k.fields.push_back(numberField("sample rate", "Sample rate", "capSamplerate", "CapSamplerate",
                                           {"24000", "16000", "32000", "8000"}, [](QWidget* d, const std::string& v) {
                                               // Three radio buttons stand for the rates: 16000 is
                                               // normal, 24000 medium, and any other value picks
                                               // high. The operator's value is 16000, so the edit
                                               // moves from the opening 24000 to the normal button.
                                               const char* radio = v == "16000"   ? "fNormalQualityRBtn"
                                                                   : v == "24000" ? "fMediumQualityRBtn"
                                                                                  : "fHighQualityRBtn";
                                               need<QRadioButton>(d, radio)->setChecked(true);
                                           }));
            // Sends capture unit 3002 while 3001 is the one being edited. The lambda captures
            // nothing and reaches the manage centre through the static fxCenter().
            k.sendOther = [] {
                NxCap other;
                NxCapListMgr::instance()->getCap(3002, other);
                return NxCapListMgr::instance()->modCap(fxCenter(), other);
            };
            kinds.push_back(k);
        }
        // Text-to-speech unit: the name dialog.
        {
            Kind k;
            k.name = "text-to-speech unit";
            k.table = "tts71";
            k.id = 7104;
            k.packet = "TTs71Name";
            k.page = [] { return new NxTtsInfoForm; };
            k.open = [id = k.id](ModalScript& m, QWidget* page, const std::function<void(QWidget*)>& turn) {
                openFrom<BaseSetNameDialog>(m, page, "fCommonTableWidget", id, "fEditBtn", turn);
            };
            k.ok = [](QWidget* d) { click(d, "fOkBtn"); };
            // The column argument is ignored, since the name is the only field of this kind. A
            // second field would need a branch here, or it would be compared with the name.
            k.held = [id = k.id](const std::string&) {
                NxTts t;
                return NxTtsListMgr::instance()->getTts(id, t) ? t.name : std::string();
            };
            k.fields.push_back(nameField("speech", [](QWidget* d, const std::string& v) { typeName(d, v); }));
            // Unit 7105 is sent as cached, as a request for a record other than the edited 7104.
            k.sendOther = [] {
                NxTts other;
                NxTtsListMgr::instance()->getTts(7105, other);
                return NxTtsListMgr::instance()->commitTts(other);
            };
            kinds.push_back(k);
        }
        // Fire-alarm interface: name and trigger type.
        {
            Kind k;
            k.name = "fire-alarm interface";
            k.table = "firealarm";
            k.id = 5102;
            k.packet = "SetFRName";
            k.page = [] { return new NxFAlarmInfoForm; };
            k.open = [id = k.id](ModalScript& m, QWidget* page, const std::function<void(QWidget*)>& turn) {
                openFrom<NxFAlarmSettingDialog>(m, page, "fCommonTableWidget", id, "fEditBtn", turn);
            };
            k.ok = [](QWidget* d) { click(d, "fOkBtn"); };
            k.held = heldAlarm(k.id);
            k.fields.push_back(nameField("alarm", [](QWidget* d, const std::string& v) { typeName(d, v); }));
            // 0 is a type the boxes cannot show (it shows as fire-alarm triggering).
            k.fields.push_back(numberField("trigger type", "Trigger type", "triggerType", "TriggerType", {"0", "1", "2", "3"},
                                           [](QWidget* d, const std::string& v) {
                                               // Only "1" checks the ordinary box, and that is the
                                               // operator's value; other values check the fire box.
                                               // Since the opening type 0 already shows as fire
                                               // triggering, choosing 1 is a visible change.
                                               need<QCheckBox>(d, v == "1" ? "fNormalCb" : "fEmergencyCb")->setChecked(true);
                                           }));
            // The question shows words rather than numbers. The other console's 2 is expected as
            // the fire-triggering text, while the newest value 3 has no word and is expected as
            // "3".
            k.fields.back().shown = triggerText;
            k.sendOther = [] {
                NxFAlarm other;
                NxFAlarmListMgr::instance()->getFAlarm(5101, other);
                return NxFAlarmListMgr::instance()->modFAlarm(&other);
            };
            kinds.push_back(k);
        }
        // Fire-alarm channel 1: its task and name, from the interface's dialog.
        {
            Kind k;
            k.name = "fire-alarm channel";
            k.table = "firealarm";
            k.id = 5101;
            k.packet = "SetFRTrigger";
            k.page = [] { return new NxFAlarmInfoForm; };
            // Two dialogs are nested here: the interface's settings dialog opens the channel
            // dialog. Both handlers must be registered before the page's button is clicked, since
            // the whole chain runs inside that click.
            k.open = [id = k.id](ModalScript& m, QWidget* page, const std::function<void(QWidget*)>& turn) {
                m.onDialog<NxFAlarmSettingDialog>([](NxFAlarmSettingDialog* d) {
                    // Row 0 is channel 1, the channel that the text helpers above read and write.
                    // The edit button works from the current row, so this comes before its click.
                    need<QTableWidget>(d, "fChannelTb")->setCurrentCell(0, 0);
                    click(d, "fEditChannelBtn");
                    // Reached after the channel dialog has closed. The settings dialog is
                    // cancelled, so its own OK takes no part and the channel's request stands
                    // alone.
                    d->reject();
                });
                m.onDialog<NxFAlarmChannelDialog>([turn](NxFAlarmChannelDialog* d) {
                    turn(d);
                    if (d->result() != QDialog::Accepted)
                        d->reject();
                });
                QVERIFY(selectRecord(page, "fCommonTableWidget", id));
                click(page, "fEditBtn");
            };
            k.ok = [](QWidget* d) { click(d, "fOkBtn"); };
            k.held = heldAlarm(k.id);
            // The expected name is "通道1" (channel 1) whichever field was edited, because the
            // request concerns a channel and not the interface's own name.
            k.sentName = [](const Field&) { return QStringLiteral("通道1"); };
            Field task = numberField("channel task", "通道1: Task", "broadcast", "SourceId", {"0", "5", "6", "7"},
                                     [](QWidget* d, const std::string& v) {
                                         auto* tasks = need<QTableWidget>(d, "fChannelTb");
                                         // Walks the offered tasks and picks the one whose stored
                                         // id equals the value, emitting itemClicked as the user's
                                         // click would. If the id is not on offer, nothing is
                                         // emitted and the former choice stays.
                                         for (int row = 0; row < tasks->rowCount(); ++row) {
                                             if (std::to_string(tasks->item(row, 0)->data(Qt::UserRole).toInt()) == v)
                                                 emit tasks->itemClicked(tasks->item(row, 0));
                                         }
                                     });
            // Task and name share the one "broadcast" column, so each field needs a reader for its
            // part and a writer that leaves the other part alone.
            task.ofColumn = channelTask;
            // With "Gate#$%0!!!Hall#$%5" and the value "6" the result is "Gate#$%6!!!Hall#$%5":
            // the name is read back from the same text and only the task changes.
            task.inColumn = [](const std::string& text, const std::string& v) {
                return withFirstChannel(text, channelName(text), v);
            };
            // The question names tasks by title, so the ids have to be translated. The lookup runs
            // when the text is needed and depends on the loaded task list.
            task.shown = taskName;
            k.fields.push_back(task);
            Field name = nameField("channel", [](QWidget* d, const std::string& v) { typeName(d, v, "fChannelNameLe"); },
                                   "ChannelName");
            name.label = QStringLiteral("通道1: Name");
            // Replaces the "name" column that nameField set: the interface's own name lives there,
            // while the channel's name is part of the broadcast text.
            name.column = "broadcast";
            name.ofColumn = channelName;
            // The mirror of the task's writer: the current task is read from the text and kept, so
            // a name change does not reset it.
            name.inColumn = [](const std::string& text, const std::string& v) {
                return withFirstChannel(text, v, channelTask(text));
            };
            k.fields.push_back(name);
            kinds.push_back(k);
        }
        return kinds;
    }

    // Builds the kinds for mobile terminals and microphones. The three microphone settings dialogs
    // have the same widgets and differ only in dialog class, page, button and cache, so they share
    // micSettings.
    std::vector<Kind> micKinds()
    {
        // Mobile terminal: the settings dialog's name (its books have tests of their own).
        Kind mobile;
        mobile.name = "mobile terminal settings";
        mobile.table = "d62";
        mobile.id = 1402;
        mobile.packet = "ModTalkTerminal";
        mobile.page = [] { return new NxD62InfoForm; };
        mobile.open = [id = mobile.id](ModalScript& m, QWidget* page, const std::function<void(QWidget*)>& turn) {
            m.onDialog<NxD62SettingDialog>([turn](NxD62SettingDialog* d) {
                turn(d);
                if (d->result() != QDialog::Accepted)
                    d->reject();
            });
            // The null name selects in the page's own table, by the id in column 0.
            QVERIFY(selectRecord(page, nullptr, id));
            // The editor is opened through the page's slot instead of a button. The QVERIFY
            // catches a slot name that no longer matches, which would otherwise leave the dialog
            // unopened.
            QVERIFY(QMetaObject::invokeMethod(page, "slot_editClicked"));
        };
        mobile.ok = [](QWidget* d) { click(d, "fOkBtn"); };
        mobile.held = [id = mobile.id](const std::string&) {
            NxD62 d62;
            return NxD62ListMgr::instance()->getD62(id, d62) ? d62.name : std::string();
        };
        mobile.fields.push_back(nameField("mobile", [](QWidget* d, const std::string& v) { typeName(d, v); }));
        // nameField sets the label "Name", but this dialog's question is expected to use "名称", the
        // Chinese word for name.
        mobile.fields.back().label = QStringLiteral("名称");
        // Sends mobile terminal 1403 as cached, a different record from the edited 1402.
        mobile.sendOther = [] {
            NxD62 other;
            NxD62ListMgr::instance()->getD62(1403, other);
            return NxD62ListMgr::instance()->modD62(other);
        };
        // LED microphone volume.
        Kind led = volumeBar("LED microphone volume", "dsk54", 1302, [] { return new NxD54InfoForm; }, nullptr, 0,
                             "Broadcast volume", [](const std::string& c) {
                                 NxMic mic;
                                 // An LED microphone missing from the cache reads as empty, the
                                 // same convention as in heldTerminal.
                                 if (!NxD54ListMgr::instance()->getD54(1302, mic))
                                     return std::string();
                                 return c == "name" ? mic.name : std::to_string(mic.broVol);
                             });
        // The LED page occurs twice, with 1302 for the volume bar and 1301 for the settings
        // dialog, so the two kinds do not disturb each other's broadcast volume.
        return {
            mobile,
            led,
            micSettings<NxD52SettingDialog>("call microphone settings", "dsk52", 1202, [] { return new NxD52InfoForm; },
                                            "fEditBtn", [](int id, NxMic& m) { return NxD52ListMgr::instance()->getD52(id, m); }),
            micSettings<NxD54SettingDialog>("LED microphone settings", "dsk54", 1301, [] { return new NxD54InfoForm; },
                                            "fEditBtn", [](int id, NxMic& m) { return NxD54ListMgr::instance()->getD54(id, m); }),
            micSettings<NxD61SettingDialog>("server microphone settings", "dsk61", 1602, [] { return new NxMicInfoForm; },
                                            "fSetBtn", [](int id, NxMic& m) { return NxMicListMgr::instance()->getMic(id, m); }),
        };
    }

    static NxManageCenter* fxCenter();
    // Lets lambdas without a captured test object reach the fixture. It does not own the fixture,
    // which remains a member of the test object.
    static SimInstallFixture* s_fx;

    // Serves both the interface and the channel kind. Columns other than the name and the trigger
    // type return the raw broadcast text, from which the channel fields take their part with
    // ofColumn.
    static std::function<std::string(const std::string&)> heldAlarm(int id)
    {
        return [id](const std::string& c) {
            NxFAlarm a;
            if (!NxFAlarmListMgr::instance()->getFAlarm(id, a))
                return std::string();
            return c == "name" ? a.name : c == "triggerType" ? std::to_string(a.triggerType) : a.broadcast;
        };
    }


private slots:
    void initTestCase()
    {
        TerminalPage::useConsoleLook();
        // Set before the kinds can run, because the capture unit's sendOther asks fxCenter() for
        // the centre of this fixture.
        s_fx = &fx;
        QVERIFY(fx.start());
        // The fire-alarm channel dialog offers the manual tasks.
        NxSsTaskDataMgr::instance();
        // The caches the rows wait on before any page is built.
        QCOMPARE(NxPlayTermListMgr::instance()->requestPlayTermList(), 0);
        // A result of 0 only says that the request went out well; the QTRY checks below wait for
        // lists that may arrive later.
        QCOMPARE(NxCapListMgr::instance()->requestCapList(), 0);
        QCOMPARE(NxTtsListMgr::instance()->requestTtsList(), 0);
        QCOMPARE(NxFAlarmListMgr::instance()->requestFAlarmList(), 0);
        QCOMPARE(NxMicListMgr::instance()->requestMicList(), 0);
        QCOMPARE(NxD62ListMgr::instance()->requestD62List(), 0);
        QTRY_VERIFY(NxSsTaskDataMgr::instance()->hasList());
        // These two lists have no request of their own in this function; they are awaited after
        // the microphone list has been requested.
        QTRY_VERIFY(NxD52ListMgr::instance()->hasList() && NxD54ListMgr::instance()->hasList());
        QTRY_VERIFY(NxD62ListMgr::instance()->hasList());
        // Built only now, with the installation running and the awaited lists present.
        std::vector<Kind> kinds = terminalKinds();
        for (Kind& k : micKinds())
            kinds.push_back(std::move(k));
        // The tester takes over the kinds but works on the fixture owned by this object, so the
        // fixture has to outlive it.
        tester.reset(new Tester(fx, std::move(kinds)));
    }

    // Drops the tester, and with it the kinds it was given, while the fixture is still alive.
    void cleanupTestCase() { tester.reset(); }

    // The rules (EditContract.h), the same slots in every program of the tester.
    void changeSent_data() { tester->changeSentRows(); }
    // Qt Test pairs the slots by name: changeSent_data fills the table and changeSent then runs
    // once per row. The same holds for the pairs below, so a slot and its _data slot must be
    // renamed together.
    void changeSent() { tester->runChangeSent(); }
    void otherChangeKept_data() { tester->otherChangeKeptRows(); }
    void otherChangeKept() { tester->runOtherChangeKept(); }
    void bothChangedAsked_data() { tester->askedRows(); }
    void bothChangedAsked() { tester->runBothChangedAsked(); }
    // Uses the same rows as bothChangedAsked, because a further change under the question needs a
    // question to be open in the first place.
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

// A static data member declared in the class needs this one definition outside it. It stays null
// until initTestCase sets it.
SimInstallFixture* TestEditContract::s_fx = nullptr;

NxManageCenter* TestEditContract::fxCenter()
{
    // Before initTestCase has run there is no fixture, and the result is null instead of a read
    // through a null pointer.
    return s_fx ? s_fx->center : nullptr;
}

// The generated moc source follows the class because this file defines the Q_OBJECT class itself;
// without it the slots would have no meta-object to be run through.
QTEST_MAIN(TestEditContract)
#include "tst_editcontract.moc"
