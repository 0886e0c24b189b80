// The terminal dialogs' OK over another console's change: a field the operator left alone keeps
// the server's current value (also one the dialog cannot show), a field both changed is asked
// before it is replaced, and asked again when it changes under the question.
#include "model/devices/NxCapListMgr.h"
#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxFAlarmListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxTtsListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/base/NxEdit.h"
#include "ui/base/BaseSetNameDialog.h"
#include "ui/terminals/NxCapInfoForm.h"
#include "ui/terminals/NxD52InfoForm.h"
#include "ui/terminals/NxD52SettingDialog.h"
#include "ui/terminals/NxD61SettingDialog.h"
#include "ui/terminals/NxFAlarmInfoForm.h"
#include "ui/terminals/NxFAlarmSettingDialog.h"
#include "ui/terminals/NxMicInfoForm.h"
#include "ui/terminals/NxPlayerInfoForm.h"
#include "ui/terminals/NxSetCapDialog.h"
#include "ui/terminals/NxTerDefaultSetCtr.h"
#include "ui/terminals/NxTtsInfoForm.h"

#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"
#include "common/TerminalPageSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TerminalPage;

namespace {

// One dialog kind: the page, how its dialog is opened on a record and how the operator's edit is
// made in it, the table of the record and the field another console changes meanwhile.
struct Kind
{
    // Returns a new page as a raw pointer; the tests hand it straight to `shown`, which owns and
    // deletes it.
    std::function<QWidget*()> page;
    // Object name looked up with findChild on the page, so it must match the button's objectName
    // exactly. A name that is not found gives null, and the click on it would crash.
    const char* openButton;
    const char* tableName;
    int id;
    // The field the other console changes (and the operator leaves alone).
    const char* otherField;
    // The cache holds what the other console set.
    std::function<bool(int id, const std::string& value)> cached;
    // Registers the dialog's handler: `meanwhile` runs once the dialog is open, then the operator
    // types `name` and presses OK.
    std::function<void(ModalScript&, const std::function<void()>& meanwhile, const QString& name)> edit;
};

// Only registers the handler; it runs later, when the page's button opens the dialog. The
// std::functions are captured by value, but whatever `meanwhile` itself captured by reference must
// still be alive at that click. `ok` is passed in because some dialogs are closed by accept() and
// others through their OK button.
template <typename Dialog>
void renameIn(ModalScript& modal, const std::function<void()>& meanwhile, const QString& name,
              const std::function<void(Dialog*)>& ok)
{
    // The order matters: `meanwhile` must end before the name is typed and OK is pressed, so that
    // the dialog meets the other console's change at OK and not after it.
    modal.onDialog<Dialog>([meanwhile, name, ok](Dialog* d) {
        meanwhile();
        // `template` is needed because Dialog is a template parameter; without it the compiler
        // reads the `<` after findChild as less-than.
        d->template findChild<QLineEdit*>("fNameEdit")->setText(name);
        ok(d);
    });
}

} // namespace

class TestTermDialogMerge : public QObject
{
    Q_OBJECT
    SimInstallFixture fx;
    // Declared after `fx`, so it is also destroyed before it: the page goes first, the simulated
    // installation after.
    std::unique_ptr<QWidget> shown;

    // Reads the row in the simulated installation, not this console's cache. Comparing it with
    // what `held` or `cached` gives is how the tests tell the server's state from the console's.
    std::string serverText(const char* tableName, int id, const char* field)
    {
        return SimInstallation::text(fx.installation->rowCopy(tableName, id), field);
    }

    // Builds the table entry for one kind. A name that matches no branch falls through to the
    // fire-alarm entry, which is how "fire-alarm" reaches it, so a new kind needs its own branch
    // before the last return.
    Kind kind(const QString& name)
    {
        // Takes the base QDialog, so the same lambda converts to the std::function of each dialog
        // type that has a button named fOkBtn.
        auto renameOk = [](QDialog* d) { d->findChild<QPushButton*>("fOkBtn")->click(); };
        if (name == "play terminal") {
            return {[] { return new NxPlayerInfoForm; }, "fSetTerNameBtn", "ipamp", 1002, "broVol",
                    [](int id, const std::string& v) {
                        NxTerminal t;
                        // The number is turned into text and compared, so the value must be in
                        // plain decimal form: "55" matches a volume of 55, "055" never would.
                        return NxPlayTermListMgr::instance()->getPlayTerm(id, t) && std::to_string(t.broVol) == v;
                    },
                    [](ModalScript& m, const std::function<void()>& meanwhile, const QString& typed) {
                        renameIn<BaseSetNameDialog>(m, meanwhile, typed, [](BaseSetNameDialog* d) { d->accept(); });
                    }};
        }
        if (name == "capture unit") {
            return {[] { return new NxCapInfoForm; }, "fEditBtn", "capd53", 3001, "capVol",
                    [](int id, const std::string& v) {
                        NxCap c;
                        return NxCapListMgr::instance()->getCap(id, c) && std::to_string(c.capVol) == v;
                    },
                    [renameOk](ModalScript& m, const std::function<void()>& meanwhile, const QString& typed) {
                        renameIn<NxSetCapDialog>(m, meanwhile, typed, renameOk);
                    }};
        }
        if (name == "call microphone") {
            return {[] { return new NxD52InfoForm; }, "fEditBtn", "dsk52", 1201, "broVol",
                    [](int id, const std::string& v) {
                        NxMic mic;
                        return NxD52ListMgr::instance()->getRecord(id, mic) && std::to_string(mic.broVol) == v;
                    },
                    [renameOk](ModalScript& m, const std::function<void()>& meanwhile, const QString& typed) {
                        renameIn<NxD52SettingDialog>(m, meanwhile, typed, renameOk);
                    }};
        }
        if (name == "server microphone") {
            return {[] { return new NxMicInfoForm; }, "fSetBtn", "dsk61", 1601, "broVol",
                    [](int id, const std::string& v) {
                        NxMic mic;
                        return NxMicListMgr::instance()->getMic(id, mic) && std::to_string(mic.broVol) == v;
                    },
                    [renameOk](ModalScript& m, const std::function<void()>& meanwhile, const QString& typed) {
                        renameIn<NxD61SettingDialog>(m, meanwhile, typed, renameOk);
                    }};
        }
        if (name == "text-to-speech") {
            return {[] { return new NxTtsInfoForm; }, "fEditBtn", "tts71", 7103, "ver",
                    [](int id, const std::string& v) {
                        NxTts t;
                        // The version is compared as text, so "9.9" must arrive unchanged.
                        return NxTtsListMgr::instance()->getTts(id, t) && t.ver == v;
                    },
                    [](ModalScript& m, const std::function<void()>& meanwhile, const QString& typed) {
                        renameIn<BaseSetNameDialog>(m, meanwhile, typed, [](BaseSetNameDialog* d) { d->accept(); });
                    }};
        }
        // The fire-alarm interface.
        return {[] { return new NxFAlarmInfoForm; }, "fEditBtn", "firealarm", 5102, "triggerType",
                [](int id, const std::string& v) {
                    NxFAlarm a;
                    return NxFAlarmListMgr::instance()->getFAlarm(id, a) && std::to_string(a.triggerType) == v;
                },
                [renameOk](ModalScript& m, const std::function<void()>& meanwhile, const QString& typed) {
                    renameIn<NxFAlarmSettingDialog>(m, meanwhile, typed, renameOk);
                }};
    }

    // Gives the first table found under the page. `shown` must already hold a page, since it is
    // dereferenced without a check.
    QTableWidget* pageTable() const { return shown->findChild<QTableWidget*>(); }

    // A field of the record as this console's cache holds it, in the server's spelling where
    // the record keeps it.
    static std::string held(const QString& kind, int id, const std::string& field)
    {
        if (kind == "play terminal") {
            NxTerminal t;
            // "(none)" keeps a missing record apart from a record whose field is empty. Without
            // it, waiting for an empty volume would succeed while the record is not in the cache
            // at all.
            if (!NxPlayTermListMgr::instance()->getPlayTerm(id, t))
                return "(none)";
            // The volume is taken from the text member rather than from the number, because the
            // tests wait for values such as "abc" and the empty string, which no number can be
            // compared with.
            return field == "name" ? t.name : field == "broVol" ? t.broVolText : std::string();
        }
        if (kind == "capture unit") {
            NxCap c;
            if (!NxCapListMgr::instance()->getCap(id, c))
                return "(none)";
            return field == "name" ? c.name
                   : field == "capVol" ? std::to_string(c.capVol)
                   : field == "capSamplerate" ? std::to_string(c.capSamplerate) : std::string();
        }
        if (kind == "text-to-speech") {
            NxTts t;
            if (!NxTtsListMgr::instance()->getTts(id, t))
                return "(none)";
            return field == "name" ? t.name : field == "ver" ? t.ver : std::string();
        }
        // Every kind without a branch above is looked up as a fire-alarm record, the two
        // microphones too. The tests that use this function pass only play terminal, capture unit,
        // text-to-speech and fire-alarm; a microphone test would need its own branch.
        NxFAlarm a;
        if (!NxFAlarmListMgr::instance()->getFAlarm(id, a))
            return "(none)";
        return field == "name" ? a.name
               : field == "triggerType" ? std::to_string(a.triggerType)
               : field == "broadcast" ? a.broadcast : std::string();
    }

    // Another console's change of the record, waited for until this console's cache holds it.
    bool otherConsoleSets(const QString& kind, const char* tableName, int id, const std::string& field,
                          const std::string& value)
    {
        // A refused write returns false at once, without the wait. qWaitFor runs the event loop
        // while it polls, for up to 5 seconds, so the notice can be handled even inside an open
        // dialog or message box.
        return fx.installation->setValue(tableName, id, field, value)
               && QTest::qWaitFor([&] { return held(kind, id, field) == value; }, 5000);
    }

    // The body of the last request of that Packet-Type.
    QJsonObject lastBody(const char* packet) const
    {
        // With no such request the result is an empty object, and value(key).toString() on it
        // gives an empty string. toString() also gives an empty string for a JSON number, so
        // comparing with "2" requires the field to be sent as a string.
        const std::vector<SimRequest> got = fx.sim.received("POST", packet);
        return got.empty() ? QJsonObject() : QJsonDocument::fromJson(QByteArray::fromStdString(got.back().body)).object();
    }

private slots:
    // Runs once, before the first test. All tests then share one installation, so a value that a
    // test does not put back is what later tests find there.
    void initTestCase()
    {
        useConsoleLook();
        QVERIFY(fx.start());
        // The fire-alarm channel dialog offers the manual tasks.
        NxSsTaskDataMgr::instance();
        QTRY_VERIFY(NxSsTaskDataMgr::instance()->hasList());
    }

    // Qt Test calls this after every data row, also after a failed one, so each row starts with a
    // page of its own.
    void cleanup() { shown.reset(); }

    void otherConsoleChangeKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("otherValue");
        QTest::newRow("play terminal: volume") << "play terminal" << "55";
        QTest::newRow("capture unit: capture volume") << "capture unit" << "77";
        QTest::newRow("call microphone: broadcast volume") << "call microphone" << "66";
        QTest::newRow("server microphone: broadcast volume") << "server microphone" << "44";
        // This kind has no branch of its own in `kind`; it gets the entry at the end.
        QTest::newRow("fire-alarm interface: trigger type") << "fire-alarm" << "2";
        QTest::newRow("text-to-speech: version") << "text-to-speech" << "9.9";
    }

    // The other console's change reaches this console (its notice) while the dialog is open;
    // the operator renames and presses OK.
    void otherConsoleChangeKept()
    {
        QFETCH(QString, kind);
        QFETCH(QString, otherValue);
        // `this->` is needed because the fetched QString hides the member function of the same
        // name.
        const Kind k = this->kind(kind);
        shown.reset(k.page());
        // The row appears only after events have run, and selecting it before that would leave the
        // button without a record.
        QTRY_VERIFY(rowOf(pageTable(), k.id) >= 0);
        const std::string other = otherValue.toStdString();
        // If the server already held this value, the later comparisons would pass without any
        // change having taken place. This test does not restore its rows, so the values in its
        // data must differ from what the installation starts with.
        QVERIFY2(serverText(k.tableName, k.id, k.otherField) != other, "the other console's value is new");
        const QString typed = QStringLiteral("Renamed %1").arg(k.id);
        ModalScript modal;
        bool noticed = false;
        // The handler must be registered before the click below, because the dialog opens and
        // finishes inside that click. For the same reason the lambda can capture the locals by
        // reference.
        k.edit(modal,
               [&] {
                   // Inside the lambda a failing QVERIFY returns from the lambda only, not from
                   // the test. `noticed` then stays false and the check after the click ends the
                   // test.
                   QVERIFY(fx.installation->setValue(k.tableName, k.id, k.otherField, other));
                   noticed = QTest::qWaitFor([&] { return k.cached(k.id, other); }, 5000);
               },
               typed);
        selectIds(pageTable(), {k.id});
        shown->findChild<QPushButton*>(k.openButton)->click();
        QVERIFY2(noticed, "the other console's change reached the cache");
        QCOMPARE(modal.unhandled, QStringList());
        // The name is polled because the server's row may change only after the dialog has closed.
        // Once it has arrived, the other field can be compared directly: it is part of the same
        // record.
        QTRY_COMPARE(QString::fromStdString(serverText(k.tableName, k.id, "name")), typed);
        QCOMPARE(serverText(k.tableName, k.id, k.otherField), other);
        // Only one side changed each field, the operator the name and the other console the other
        // field, so no question may have been shown.
        QCOMPARE(modal.texts(), QStringList());
        // The console takes what it sent for the record: the other console's value with it.
        QVERIFY(k.cached(k.id, other));
    }

    void unshownValueKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("packet");
        QTest::addColumn<QString>("key");
        QTest::newRow("play terminal rename: volume that is no number")
            << "play terminal" << "broVol" << "abc" << "IpAmpSet" << "BroVol";
        QTest::newRow("play terminal rename: volume beyond 100")
            << "play terminal" << "broVol" << "128" << "IpAmpSet" << "BroVol";
        QTest::newRow("play terminal rename: empty volume") << "play terminal" << "broVol" << "" << "IpAmpSet" << "BroVol";
        QTest::newRow("capture unit: a rate without a button")
            << "capture unit" << "capSamplerate" << "44100" << "CapD53Set" << "CapSamplerate";
        QTest::newRow("fire-alarm interface: trigger type without a box")
            << "fire-alarm" << "triggerType" << "0" << "SetFRName" << "TriggerType";
        QTest::newRow("fire-alarm channel: a task the dialog does not offer")
            << "fire-alarm channel" << "broadcast" << "Gate#$%2!!!Lobby#$%6!!!Roof#$%0" << "SetFRTrigger"
            << "SourceId";
    }

    // The server holds a value the dialog cannot show (no box for it, beyond the widget's
    // range, no number); the operator only renames: the request carries the server's value.
    void unshownValueKept()
    {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, packet);
        QFETCH(QString, key);
        // The channel row uses the fire-alarm record and page, but its edit is made two dialogs
        // deep and sends a different request, so it needs its own script below.
        const bool channel = kind == "fire-alarm channel";
        const Kind k = this->kind(channel ? QStringLiteral("fire-alarm") : kind);
        const QString cacheKind = channel ? QStringLiteral("fire-alarm") : kind;
        const std::string earlier = serverText(k.tableName, k.id, field.toStdString().c_str());
        const std::string earlierName = serverText(k.tableName, k.id, "name");
        // Runs on every way out, including the return of a failed QVERIFY, so the odd value does
        // not stay in the record for the rows after it. The old values are read before the guard
        // is set up.
        auto restore = qScopeGuard([&] {
            fx.installation->setValue(k.tableName, k.id, field.toStdString(), earlier);
            fx.installation->setValue(k.tableName, k.id, "name", earlierName);
        });
        shown.reset(k.page());
        QTRY_VERIFY(rowOf(pageTable(), k.id) >= 0);
        // The value is in the cache before the dialog opens, unlike in otherConsoleChangeKept. The
        // dialog therefore starts from a value it cannot display, and the risk is that its
        // widget's substitute gets sent.
        QVERIFY(otherConsoleSets(cacheKind, k.tableName, k.id, field.toStdString(), value.toStdString()));
        // Cuts the name to 30 characters: the capture unit row gives "Unshown capture unit: a rate
        // w". The three play terminal rows share their first 30 characters, so the name put back
        // between them is what makes each one a real rename.
        const QString typed = QStringLiteral("Unshown %1").arg(QTest::currentDataTag()).left(30);
        ModalScript modal;
        if (channel) {
            QString taskShown;
            // The dialogs are nested. The click on fEditChannelBtn opens the channel dialog, whose
            // handler runs to its end before the click returns; only then is the outer dialog
            // rejected. Both handlers must be registered before the page's button is clicked.
            modal.onDialog<NxFAlarmSettingDialog>([&](NxFAlarmSettingDialog* d) {
                auto* channels = d->findChild<QTableWidget*>("fChannelTb");
                taskShown = channels->item(0, 3)->text();
                // Makes the first channel the current one, so that the edit button opens that
                // channel.
                channels->setCurrentCell(0, 0);
                d->findChild<QPushButton*>("fEditChannelBtn")->click();
                d->reject();
            });
            modal.onDialog<NxFAlarmChannelDialog>([&](NxFAlarmChannelDialog* d) {
                d->findChild<QLineEdit*>("fChannelNameLe")->setText(typed);
                d->findChild<QPushButton*>("fOkBtn")->click();
            });
            selectIds(pageTable(), {k.id});
            shown->findChild<QPushButton*>(k.openButton)->click();
            // The table shows this placeholder, "task does not exist", for task 2, which confirms
            // that the dialog really has no entry for it before the request is checked.
            QCOMPARE(taskShown, QString::fromUtf8("[任务不存在]"));
            QCOMPARE(lastBody("SetFRTrigger").value("ChannelName").toString(), typed);
            // The column `value` holds the whole channel list, so it cannot be compared here. In
            // "Gate#$%2!!!Lobby#$%6!!!Roof#$%0" the first channel, Gate, has task 2, and row 0 was
            // the one edited, so SourceId must be "2".
            QCOMPARE(lastBody("SetFRTrigger").value(key).toString(), QStringLiteral("2"));
        } else {
            // Nothing happens meanwhile: the other console's change was already made before the
            // dialog opens.
            k.edit(modal, [] {}, typed);
            selectIds(pageTable(), {k.id});
            shown->findChild<QPushButton*>(k.openButton)->click();
            QCOMPARE(lastBody(packet.toLatin1().constData()).value("Name").toString(), typed);
            // The server's text must come back character for character, so "128" may not be
            // clamped to 100 and "abc" may not become a number.
            QCOMPARE(lastBody(packet.toLatin1().constData()).value(key).toString(), value);
        }
        QCOMPARE(modal.unhandled, QStringList());
        QCOMPARE(modal.texts(), QStringList());
    }

    void pushUnderQuestion_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("packet");
        QTest::addColumn<QString>("key");
        QTest::newRow("play terminal: name and volume") << "play terminal" << "broVol" << "61" << "IpAmpSet" << "BroVol";
        QTest::newRow("capture unit: name and capture volume")
            << "capture unit" << "capVol" << "62" << "CapD53Set" << "CapVol";
        QTest::newRow("fire-alarm interface: name and trigger type")
            << "fire-alarm" << "triggerType" << "1" << "SetFRName" << "TriggerType";
        // Here the name is the only field in play. The empty field and key make the test skip the
        // second push and the second comparison.
        QTest::newRow("text-to-speech: name") << "text-to-speech" << "" << "" << "TTs71Name" << "";
    }

    // Another console renames the record under the open dialog, so the OK asks; while the
    // question is open it renames it again and changes a field the operator left alone. The
    // answer is given against the record as it stands then: the new name is asked again, and
    // the request carries the other field's newest value.
    void pushUnderQuestion()
    {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, packet);
        QFETCH(QString, key);
        const Kind k = this->kind(kind);
        const std::string earlierName = serverText(k.tableName, k.id, "name");
        const std::string earlier = field.isEmpty() ? std::string() : serverText(k.tableName, k.id, field.toStdString().c_str());
        auto restore = qScopeGuard([&] {
            fx.installation->setValue(k.tableName, k.id, "name", earlierName);
            if (!field.isEmpty())
                fx.installation->setValue(k.tableName, k.id, field.toStdString(), earlier);
        });
        shown.reset(k.page());
        QTRY_VERIFY(rowOf(pageTable(), k.id) >= 0);
        // Three different names for one record, for example "Theirs 1002", "Newest 1002" and "Mine
        // 1002", let the question texts show which server state each question was based on.
        const QString theirs = QStringLiteral("Theirs %1").arg(k.id);
        const QString newest = QStringLiteral("Newest %1").arg(k.id);
        const QString mine = QStringLiteral("Mine %1").arg(k.id);
        ModalScript modal;
        bool pushed = false;
        // Called while a message box is open. Only the first question triggers the push; at the
        // second one boxes.size() is 2 and the record is left alone, so that the second answer can
        // settle the matter.
        modal.onBox = [&](BaseMessageDialog*) {
            if (modal.boxes.size() != 1)
                return;
            // Each push is waited for in the cache, so both changes are known to this console
            // before the first question is answered. A failure in either leaves `pushed` false.
            pushed = otherConsoleSets(kind, k.tableName, k.id, "name", newest.toStdString())
                     && (field.isEmpty()
                         || otherConsoleSets(kind, k.tableName, k.id, field.toStdString(), value.toStdString()));
        };
        bool renamed = false;
        // This first rename comes before the operator types, so at OK the name has changed on both
        // sides and the first question is asked.
        k.edit(modal, [&] { renamed = otherConsoleSets(kind, k.tableName, k.id, "name", theirs.toStdString()); }, mine);
        // The simulator keeps the requests of earlier rows and tests, so only the difference
        // counts. Two questions must still lead to exactly one request.
        const size_t before = fx.sim.received("POST", packet.toLatin1().constData()).size();
        selectIds(pageTable(), {k.id});
        shown->findChild<QPushButton*>(k.openButton)->click();
        QVERIFY(renamed);
        QVERIFY(pushed);
        QCOMPARE(modal.unhandled, QStringList());
        // The order is part of the check: first the name found at OK, then the one pushed under
        // that question.
        QCOMPARE(modal.texts(), (QStringList{NxEdit::conflictText("Name", theirs, mine),
                                             NxEdit::conflictText("Name", newest, mine)}));
        // The comparison above takes its expected text from conflictText itself, so it would
        // follow any change in the wording. This one pins the literal sentence. value(1) gives an
        // empty string instead of failing when there is no second text.
        QCOMPARE(modal.texts().value(1),
                 QStringLiteral("Name was changed on the server meanwhile to \"%1\". Replace it with \"%2\"?").arg(newest, mine));
        QCOMPARE(fx.sim.received("POST", packet.toLatin1().constData()).size(), before + 1);
        QCOMPARE(lastBody(packet.toLatin1().constData()).value("Name").toString(), mine);
        if (!key.isEmpty())
            QCOMPARE(lastBody(packet.toLatin1().constData()).value(key).toString(), value);
        QTRY_COMPARE(QString::fromStdString(serverText(k.tableName, k.id, "name")), mine);
    }

    void channelTaskUnderOtherConsole_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("sourceId");
        // The channel goes from task 2 to task 6 under the dialog and the operator ticks nothing,
        // so the request must carry 6, the server's current task, and not the 2 the dialog opened
        // with. No question is due.
        QTest::newRow("renamed only, its task not offered") << "Gate#$%2!!!Lobby#$%6" << 0 << QStringList() << "6";
        // The channel opens with task 0, the other console sets 6 and the operator ticks 5. Both
        // sides changed the task, so the question names both, 6 as "Manual bell" and 5 as "Fire
        // evacuation", and 5 is sent after the answer.
        QTest::newRow("a task ticked: asked by task names")
            << "Gate#$%0!!!Lobby#$%6" << 5
            << QStringList{QString::fromUtf8("通道1: Task was changed on the server meanwhile to \"Manual bell\". "
                                             "Replace it with \"Fire evacuation\"?")}
            << "5";
    }

    // Another console gives the channel task 6 while its dialog is open; the operator renames
    // the channel, ticking a task or not.
    void channelTaskUnderOtherConsole()
    {
        QFETCH(QString, opening);
        QFETCH(int, ticked);
        QFETCH(QStringList, texts);
        QFETCH(QString, sourceId);
        const int id = 5102;
        const std::string earlier = serverText("firealarm", id, "broadcast");
        auto restore = qScopeGuard([&] { fx.installation->setValue("firealarm", id, "broadcast", earlier); });
        shown.reset(new NxFAlarmInfoForm);
        QTRY_VERIFY(rowOf(pageTable(), id) >= 0);
        // Sets the state the dialog opens with, and waits for the cache so that the dialog does
        // not read an older list.
        QVERIFY(otherConsoleSets("fire-alarm", "firealarm", id, "broadcast", opening.toStdString()));
        ModalScript modal;
        modal.onDialog<NxFAlarmSettingDialog>([&](NxFAlarmSettingDialog* d) {
            auto* channels = d->findChild<QTableWidget*>("fChannelTb");
            channels->setCurrentCell(0, 0);
            d->findChild<QPushButton*>("fEditChannelBtn")->click();
            d->reject();
        });
        bool noticed = false;
        modal.onDialog<NxFAlarmChannelDialog>([&](NxFAlarmChannelDialog* d) {
            // Only the first channel changes, to task 6; Lobby keeps 6 as in both opening texts. A
            // wrong result can therefore come only from the edited channel.
            noticed = otherConsoleSets("fire-alarm", "firealarm", id, "broadcast", "Gate#$%6!!!Lobby#$%6");
            // The same object name as in the outer dialog, but a different table: this one lists
            // tasks, one per row, with the task's number in the UserRole data of column 0.
            auto* tasks = d->findChild<QTableWidget*>("fChannelTb");
            // A `ticked` of 0 means that the operator touches no task, so the loop is not entered.
            // Otherwise the row with that number is found and its click signal is emitted
            // directly, without a mouse event.
            for (int row = 0; row < tasks->rowCount() && ticked; ++row) {
                if (tasks->item(row, 0)->data(Qt::UserRole).toInt() == ticked)
                    emit tasks->itemClicked(tasks->item(row, 0));
            }
            d->findChild<QLineEdit*>("fChannelNameLe")->setText("Gate north");
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        const size_t before = fx.sim.received("POST", "SetFRTrigger").size();
        selectIds(pageTable(), {id});
        shown->findChild<QPushButton*>("fEditBtn")->click();
        QVERIFY(noticed);
        QCOMPARE(modal.unhandled, QStringList());
        QCOMPARE(modal.texts(), texts);
        QCOMPARE(fx.sim.received("POST", "SetFRTrigger").size(), before + 1);
        QCOMPARE(lastBody("SetFRTrigger").value("ChannelName").toString(), QStringLiteral("Gate north"));
        QCOMPARE(lastBody("SetFRTrigger").value("SourceId").toString(), sourceId);
    }

    void deletedUnderTheDialog_data()
    {
        QTest::addColumn<bool>("back");
        QTest::newRow("deleted and pushed back: sent") << true;
        QTest::newRow("deleted: told, nothing sent") << false;
    }

    // The server deletes the record while its dialog is open (its DELETE notice reaches the
    // cache), and another console may add it back before the OK.
    void deletedUnderTheDialog()
    {
        QFETCH(bool, back);
        const int id = 7101;
        // Copied before the record is removed, because the same row is needed both to add it back
        // in the test and to restore it afterwards.
        const Json::Value row = fx.installation->rowCopy("tts71", id);
        // The row is added only when it is missing, since in the "pushed back" case it already
        // exists. The name is then reset in both cases, as a sent rename would have changed it.
        auto restore = qScopeGuard([&] {
            if (!fx.installation->rowCopy("tts71", id).isObject())
                fx.installation->addRow("tts71", row);
            fx.installation->setValue("tts71", id, "name", row["name"].asString());
        });
        shown.reset(new NxTtsInfoForm);
        QTRY_VERIFY(rowOf(pageTable(), id) >= 0);
        ModalScript modal;
        bool followed = false;
        // Neither Accepted (1) nor Rejected (0), so a handler that never ran cannot pass for a
        // result.
        int result = -1;
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
            NxTts t;
            // The page's row goes on the cache's removal signal; the dialog's watch hears the
            // same signal, posted with it, by the next round of events.
            followed = fx.installation->removeRow("tts71", id)
                       && QTest::qWaitFor([&] { return rowOf(pageTable(), id) < 0; }, 5000);
            QCoreApplication::processEvents();
            // The wait ends only when the cache has the record again; pressing OK earlier would
            // test the deleted case instead.
            if (back) {
                followed = followed && fx.installation->addRow("tts71", row)
                           && QTest::qWaitFor([&] { return NxTtsListMgr::instance()->getTts(id, t); }, 5000);
            }
            d->findChild<QLineEdit*>("fNameEdit")->setText("Reading room voice");
            d->accept();
            // Read inside the handler, while the dialog still exists.
            result = d->result();
        });
        const size_t before = fx.sim.received("POST", "TTs71Name").size();
        selectIds(pageTable(), {id});
        shown->findChild<QPushButton*>("fEditBtn")->click();
        QVERIFY(followed);
        QCOMPARE(modal.unhandled, QStringList());
        QCOMPARE(result, int(back ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(fx.sim.received("POST", "TTs71Name").size(), before + (back ? 1 : 0));
        QCOMPARE(modal.texts(), back ? QStringList()
                                     : QStringList{"This record was deleted on the server meanwhile. Nothing was sent for it."});
        if (back)
            QTRY_COMPARE(serverText("tts71", id, "name"), std::string("Reading room voice"));
    }

    // The rows dialog of the default settings: another console's default volume of one terminal
    // stays while the operator changes another terminal's.
    void defaultSettingRowsKeepOtherChange()
    {
        shown.reset(new NxPlayerInfoForm);
        QTRY_VERIFY(rowOf(pageTable(), 1004) >= 0);
        ModalScript modal;
        bool noticed = false;
        modal.onDialog<NxTerDefaultSetCtr>([&](NxTerDefaultSetCtr* d) {
            QVERIFY(fx.installation->setValue("ipamp", 1003, "defaultVol", "31"));
            noticed = QTest::qWaitFor(
                [] {
                    NxTerminal t;
                    return NxPlayTermListMgr::instance()->getPlayTerm(1003, t) && t.defaultVolume == 31;
                },
                5000);
            auto* table = d->findChild<QTableWidget*>();
            // Drops whatever the dialog selected on opening, so that the new volume goes to
            // terminal 1004 alone and not to 1003 as well.
            table->clearSelection();
            table->selectRow(rowOf(table, 1004));
            d->findChild<QSpinBox*>("fVolumnSpinBox")->setValue(42);
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        // Calls the slot by name through the meta-object system. In the same thread this is a
        // direct call, so it returns only after the dialog has closed. If the name did not match,
        // the handler would never run and `noticed` would stay false.
        QMetaObject::invokeMethod(shown.get(), "defaultSetClicked");
        QVERIFY(noticed);
        QCOMPARE(modal.unhandled, QStringList());
        // Waiting for 1004 first means that 1003 is read after the dialog's change has reached the
        // server, when an overwritten 31 would show.
        QTRY_COMPARE(serverText("ipamp", 1004, "defaultVol"), std::string("42"));
        QCOMPARE(serverText("ipamp", 1003, "defaultVol"), std::string("31"));
    }

    void bothChangedIsAsked_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("replace") << 1;
        QTest::newRow("keep the server's") << 0;
    }

    // Another console renames the terminal under the open rename dialog: the operator is asked,
    // naming the server's name; Cancel sends nothing and keeps the dialog open with what was
    // typed.
    void bothChangedIsAsked()
    {
        QFETCH(int, answer);
        shown.reset(new NxPlayerInfoForm);
        QTRY_VERIFY(rowOf(pageTable(), 1007) >= 0);
        // The answer is part of both names because this test does not restore the record: the
        // first row leaves "Mine 1" on the server, and "Theirs 0" is then still a real change for
        // the second.
        const QString theirs = QStringLiteral("Theirs %1").arg(answer);
        const QString mine = QStringLiteral("Mine %1").arg(answer);
        ModalScript modal;
        // One scripted answer for the one expected question: 1 replaces the server's name, 0 is
        // Cancel.
        modal.boxAnswers = {answer};
        bool keptOpen = false;
        modal.onDialog<BaseSetNameDialog>([&](BaseSetNameDialog* d) {
            QVERIFY(fx.installation->setValue("ipamp", 1007, "name", theirs.toStdString()));
            QVERIFY(QTest::qWaitFor(
                [&] {
                    NxTerminal t;
                    return NxPlayTermListMgr::instance()->getPlayTerm(1007, t) && QString::fromStdString(t.name) == theirs;
                },
                5000));
            d->findChild<QLineEdit*>("fNameEdit")->setText(mine);
            // With answer 0 this returns without having accepted the dialog, which is what
            // `keptOpen` records. The dialog must then be rejected by hand, or the click that
            // opened it would not return.
            d->accept();
            keptOpen = d->result() != QDialog::Accepted;
            if (keptOpen)
                d->reject();
        });
        const size_t before = fx.sim.received("POST", "IpAmpSet").size();
        selectIds(pageTable(), {1007});
        shown->findChild<QPushButton*>("fSetTerNameBtn")->click();
        QCOMPARE(modal.texts(),
                 QStringList{QStringLiteral("Name was changed on the server meanwhile to \"%1\". Replace it with \"%2\"?")
                                 .arg(theirs, mine)});
        QCOMPARE(keptOpen, answer != 1);
        QCOMPARE(fx.sim.received("POST", "IpAmpSet").size(), before + (answer == 1 ? 1 : 0));
        // Replacing ends with "Mine 1" on the server, and cancelling leaves "Theirs 0".
        QTRY_COMPARE(QString::fromStdString(serverText("ipamp", 1007, "name")), answer == 1 ? mine : theirs);
    }
};

// Supplies main() with an application object that can show widgets. The .moc include after it is
// needed because the Q_OBJECT class is defined in this .cpp, and it must come after the class.
QTEST_MAIN(TestTermDialogMerge)
#include "tst_termdialogmerge.moc"
