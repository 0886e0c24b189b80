// The terminal dialogs' OK over another console's change: a field the operator left alone keeps
// the server's current value, and a field both changed is asked before it is replaced.
#include "model/devices/NxCapListMgr.h"
#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxFAlarmListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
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

#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"
#include "common/TerminalPageSupport.h"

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
    std::function<QWidget*()> page;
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

template <typename Dialog>
void renameIn(ModalScript& modal, const std::function<void()>& meanwhile, const QString& name,
              const std::function<void(Dialog*)>& ok)
{
    modal.onDialog<Dialog>([meanwhile, name, ok](Dialog* d) {
        meanwhile();
        d->template findChild<QLineEdit*>("fNameEdit")->setText(name);
        ok(d);
    });
}

} // namespace

class TestTermDialogMerge : public QObject
{
    Q_OBJECT
    SimInstallFixture fx;
    std::unique_ptr<QWidget> shown;

    std::string serverText(const char* tableName, int id, const char* field)
    {
        return SimInstallation::text(fx.installation->rowCopy(tableName, id), field);
    }

    Kind kind(const QString& name)
    {
        auto renameOk = [](QDialog* d) { d->findChild<QPushButton*>("fOkBtn")->click(); };
        if (name == "play terminal") {
            return {[] { return new NxPlayerInfoForm; }, "fSetTerNameBtn", "ipamp", 1002, "broVol",
                    [](int id, const std::string& v) {
                        NxTerminal t;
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

    QTableWidget* pageTable() const { return shown->findChild<QTableWidget*>(); }

private slots:
    void initTestCase()
    {
        useConsoleLook();
        QVERIFY(fx.start());
    }

    void cleanup() { shown.reset(); }

    void otherConsoleChangeKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("otherValue");
        QTest::newRow("play terminal: volume") << "play terminal" << "55";
        QTest::newRow("capture unit: capture volume") << "capture unit" << "77";
        QTest::newRow("call microphone: broadcast volume") << "call microphone" << "66";
        QTest::newRow("server microphone: broadcast volume") << "server microphone" << "44";
        QTest::newRow("fire-alarm interface: trigger type") << "fire-alarm" << "2";
    }

    // The other console's change reaches this console (its notice) while the dialog is open;
    // the operator renames and presses OK.
    void otherConsoleChangeKept()
    {
        QFETCH(QString, kind);
        QFETCH(QString, otherValue);
        const Kind k = this->kind(kind);
        shown.reset(k.page());
        QTRY_VERIFY(rowOf(pageTable(), k.id) >= 0);
        const std::string other = otherValue.toStdString();
        QVERIFY2(serverText(k.tableName, k.id, k.otherField) != other, "the other console's value is new");
        const QString typed = QStringLiteral("Renamed %1").arg(k.id);
        ModalScript modal;
        bool noticed = false;
        k.edit(modal,
               [&] {
                   QVERIFY(fx.installation->setValue(k.tableName, k.id, k.otherField, other));
                   noticed = QTest::qWaitFor([&] { return k.cached(k.id, other); }, 5000);
               },
               typed);
        selectIds(pageTable(), {k.id});
        shown->findChild<QPushButton*>(k.openButton)->click();
        QVERIFY2(noticed, "the other console's change reached the cache");
        QCOMPARE(modal.unhandled, QStringList());
        QTRY_COMPARE(QString::fromStdString(serverText(k.tableName, k.id, "name")), typed);
        QCOMPARE(serverText(k.tableName, k.id, k.otherField), other);
        QCOMPARE(modal.texts(), QStringList());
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
            table->clearSelection();
            table->selectRow(rowOf(table, 1004));
            d->findChild<QSpinBox*>("fVolumnSpinBox")->setValue(42);
            d->findChild<QPushButton*>("fOkBtn")->click();
        });
        QMetaObject::invokeMethod(shown.get(), "defaultSetClicked");
        QVERIFY(noticed);
        QCOMPARE(modal.unhandled, QStringList());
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
        const QString theirs = QStringLiteral("Theirs %1").arg(answer);
        const QString mine = QStringLiteral("Mine %1").arg(answer);
        ModalScript modal;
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
        QTRY_COMPARE(QString::fromStdString(serverText("ipamp", 1007, "name")), answer == 1 ? mine : theirs);
    }
};

QTEST_MAIN(TestTermDialogMerge)
#include "tst_termdialogmerge.moc"
