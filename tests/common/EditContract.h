#pragma once

// The edit path's contract, run over every dialog kind that sends a record, as Qt's
// QAbstractItemModelTester runs the model contract over any model. A kind states, in a small
// adapter, where its record lives on the simulated server, how its editor is opened over it from
// the page, how the operator changes each stated field in the widgets, how OK is pressed and what
// the console holds of the record; the tester runs every rule over every kind and every field:
//
// - a field the operator changes is sent (and stored);
// - a field another console changed and the operator did not is sent as the other console left it;
// - a field both changed is asked, in the dialog's own texts (its label, its values as it shows
//   them, a server's long text cut), and OK sends the operator's value;
// - a change under the open question is asked again;
// - a deletion under the question sends nothing and is told;
// - an OK after the cache dropped the deleted record, before its removal notice reached the
//   dialog, sends nothing and tells the deletion;
// - a failed read before the send (refused, late, "{}", an empty body), for kinds that read the
//   record again, asks before it replaces what another console may have changed;
// - a send whose answer comes late: a late success makes the sent record the base (nothing sent
//   twice, a later change of another console kept), a late refusal is told naming the value sent
//   and the next OK sends again, and another request's late answer settles nothing.
//
// Every row starts from the values the kind names for its fields and puts the server's record
// back at its end, so rows run in any order against one simulated installation.

#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace EditContract {

// One field the kind's editor sends.
struct Field
{
    // The row name's part, e.g. "name".
    QString tag;
    // Its label in a question, as the dialog states it.
    QString label;
    // The simulator's column that stores it, and the request member that carries it.
    std::string column;
    QString key;
    // A field stored inside a column with others (a fire-alarm channel in the channel text):
    // its value read from the column's text, and the column's text with the value set.
    std::function<std::string(const std::string& columnText)> ofColumn;
    std::function<std::string(const std::string& columnText, const std::string& value)> inColumn;
    // The field's value in a request body; by default body[key] as text.
    std::function<std::string(const QJsonObject& body)> ofBody;
    // The stored values: before the editor opens, the operator's, another console's, and
    // another console's again while the question is open. An empty `theirs`: no value differs
    // from both the opening and the operator's one (a flag), so nothing can be asked.
    std::string opening, mine, theirs, newest;
    // A stored value as the dialog's question shows it (a name for an id, a word for a code);
    // by default the text itself.
    std::function<QString(const std::string&)> shown;
    // The operator's change of the field in the editor's widgets; empty for a field the editor
    // does not show but sends (another console's change of it must be kept).
    std::function<void(QWidget* editor, const std::string& value)> type;
    // An unordered member list (ids joined by blanks): merged member by member, never asked,
    // and compared as a set (the server may keep the members in its own order).
    bool members = false;

    bool editable() const { return bool(type); }
    bool asks() const { return editable() && !theirs.empty() && !members; }
    std::string read(const std::string& columnText) const { return ofColumn ? ofColumn(columnText) : columnText; }
    QString show(const std::string& value) const { return shown ? shown(value) : QString::fromStdString(value); }
};

// One dialog kind (or row action) that sends a record.
struct Kind
{
    QString name;
    // The simulator's table, the record's id in it, and the Packet-Type of the send.
    std::string table;
    int id = 0;
    std::string packet;
    // Notices keep the console's copy current (the other console's change reaches it); false
    // for a record the editor reads again before it sends.
    bool notices = true;
    // Packet-Subtype of the read before the send, for a kind that reads again.
    std::string readAgain;
    // For a kind no notice keeps current: the console reads the record as a visit of the page
    // does, at the start of a row (never while an editor is open); true once the page holds
    // the server's values.
    std::function<bool(QWidget* page)> refresh;
    std::vector<Field> fields;
    // Builds the page the editor is opened from.
    std::function<QWidget*()> page;
    // Opens the editor over the record from the page and runs `turn` while it is open, then
    // closes whatever the turn left open; returns once the page has sent what the editor gave.
    std::function<void(ModalScript&, QWidget* page, const std::function<void(QWidget* editor)>& turn)> open;
    // The operator's OK.
    std::function<void(QWidget* editor)> ok;
    // The console's copy of the record's column, "" where it holds no such record.
    std::function<std::string(const std::string& column)> held;
    // The editor sends on its own OK and stays open over a refusal or a send with no answer
    // (false for a rows dialog whose page sends after it closed, and for a row action).
    bool staysOpen = true;
    // The editor's question is put by the edit path (false for a row action, which asks nothing).
    bool asks = true;
    // The texts that tell a deletion under the question, after the question.
    QStringList deletedTexts{QStringLiteral("This record was deleted on the server meanwhile. Nothing was sent for it.")};
    // The record's name in the texts of a late answer, as this operator sent it (with the
    // change of `changed`); by default the "name" field's value as sent.
    std::function<QString(const Field& changed)> sentName;
    QString nameSent(const Field& changed) const
    {
        if (sentName)
            return sentName(changed);
        const Field* name = field(QStringLiteral("name"));
        if (!name)
            return QString();
        return QString::fromStdString(&changed == name ? name->mine : name->opening);
    }
    // The request bodies that are this record's; by default those whose "Id" is the record's id.
    std::function<bool(const QJsonObject& body)> sentFor;
    // The server may delete the record (false for one it always holds, a system parameter).
    bool deletable = true;
    // For a kind that adds: opens the editor for a new record from the page and runs `turn` in
    // it, as `open` does; types a whole new record of that name; and whether the console holds a
    // record of that name. Empty: the kind adds nothing.
    std::function<void(ModalScript&, QWidget* page, const std::function<void(QWidget* editor)>& turn)> openNew;
    std::function<void(QWidget* editor, const QString& name)> typeNew;
    std::function<bool(const QString& name)> holdsNamed;
    // Sends a change of another record of the kind through the console (the answer held by the
    // caller): another request whose late answer is not this editor's. Empty: none to send.
    std::function<int()> sendOther;
    // The first editable field other than `not`, or null.
    const Field* editableOther(const Field* other) const
    {
        for (const Field& f : fields) {
            if (f.editable() && &f != other)
                return &f;
        }
        return nullptr;
    }
    const Field* field(const QString& tag) const
    {
        for (const Field& f : fields) {
            if (f.tag == tag)
                return &f;
        }
        return nullptr;
    }
};

// What a row asks for.
enum class Rows { Editable, KeptByOther, Asked, Kind, ReadAgain };

// The "kind" and "field" columns of a rule's data table, one row per kind (and field) the rule
// applies to.
inline void addRows(const std::vector<Kind>& kinds, Rows rows, const std::function<bool(const Kind&)>& applies = {})
{
    QTest::addColumn<QString>("kindName");
    QTest::addColumn<QString>("fieldTag");
    for (const Kind& k : kinds) {
        if (applies && !applies(k))
            continue;
        if (rows == Rows::Kind || rows == Rows::ReadAgain) {
            if (rows == Rows::ReadAgain && k.readAgain.empty())
                continue;
            for (const Field& f : k.fields) {
                if (!f.editable())
                    continue;
                QTest::newRow(qPrintable(k.name + ": " + f.tag)) << k.name << f.tag;
                break;
            }
            continue;
        }
        for (const Field& f : k.fields) {
            const bool take = rows == Rows::Editable ? f.editable()
                              : rows == Rows::Asked  ? f.asks() && k.asks
                                                     : k.editableOther(&f) != nullptr;
            if (take)
                QTest::newRow(qPrintable(k.name + ": " + f.tag)) << k.name << f.tag;
        }
    }
}

// The texts the edit path shows, literally.
inline QString conflictText(const QString& label, const QString& theirs, const QString& mine)
{
    return QStringLiteral("%1 was changed on the server meanwhile to \"%2\". Replace it with \"%3\"?").arg(label, theirs, mine);
}
inline QString noAnswerText()
{
    return QStringLiteral("No answer came in time. The change may have been made: the page shows what the server holds now.");
}
inline QString lateRefusalText(const QString& name)
{
    return QStringLiteral("The server refused the change of \"%1\" after all. OK sends it again.").arg(name);
}
inline QString lateAddRefusalText(const QString& name)
{
    return QStringLiteral("The server refused to add \"%1\" after all. OK sends it again.").arg(name);
}
// The question before a second add while another record of its name, with the values sent, stood
// before the add was sent.
inline QString addAgainText(const QString& name)
{
    return QStringLiteral("No answer has come yet to the add of \"%1\". The server holds a record of that name with "
                          "the values sent, which stood before this add was sent. Add it again?")
        .arg(name);
}
inline QString unreadText()
{
    return QStringLiteral("The server's record could not be read again: changes another console made since this "
                          "console last read it would be replaced. Send anyway?");
}

// A server's long text (longer than a question shows) and the form a question shows it in: the
// first 256 characters and an ellipsis.
inline std::string longText(const char* word)
{
    std::string out;
    while (out.size() < 300)
        out += word;
    return out;
}
inline QString cutText(const std::string& text)
{
    return QString::fromStdString(text).left(256) + QChar(0x2026);
}

// Runs the rules against one simulated installation, for the kinds of one test program.
class Tester
{
public:
    Tester(SimInstallFixture& fx, std::vector<Kind> kinds)
        : m_fx(fx)
        , m_kinds(std::move(kinds))
    {
    }

    const std::vector<Kind>& kinds() const { return m_kinds; }

    // The kind and field named by the current data row's "kind" and "field" columns; false
    // when the kinds hold none such.
    bool pick(const Kind*& kind, const Field*& field) const
    {
        QFETCH(QString, kindName);
        QFETCH(QString, fieldTag);
        kind = nullptr;
        field = nullptr;
        for (const Kind& k : m_kinds) {
            if (k.name == kindName)
                kind = &k;
        }
        field = kind ? kind->field(fieldTag) : nullptr;
        return field != nullptr;
    }

    // --- Each rule's rows and its run over the current row -------------------------------------
    // A test program's slots are pairs `<rule>_data() { tester-><rule>Rows(); }` and
    // `<rule>() { tester->run<Rule>(); }`, the same in every program of the tester.

    void changeSentRows() const { addRows(m_kinds, Rows::Editable); }
    void otherChangeKeptRows() const { addRows(m_kinds, Rows::KeptByOther); }
    void askedRows() const { addRows(m_kinds, Rows::Asked); }
    void membersRows() const
    {
        QTest::addColumn<QString>("kindName");
        QTest::addColumn<QString>("fieldTag");
        for (const Kind& k : m_kinds) {
            for (const Field& f : k.fields) {
                if (f.members)
                    QTest::newRow(qPrintable(k.name + ": " + f.tag)) << k.name << f.tag;
            }
        }
    }
    void deletedRows() const
    {
        addRows(m_kinds, Rows::Kind, [](const Kind& k) { return k.deletable && k.asks && askedField(k); });
    }
    // Kinds whose cache follows the server's removals.
    void deletedBeforeTheNoticeRows() const
    {
        addRows(m_kinds, Rows::Kind, [](const Kind& k) { return k.deletable && k.notices; });
    }
    void failedReadRows() const
    {
        QTest::addColumn<QString>("kindName");
        QTest::addColumn<QString>("fieldTag");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("yes");
        for (const Kind& k : m_kinds) {
            if (k.readAgain.empty())
                continue;
            const Field* f = k.editableOther(nullptr);
            for (const char* how : {"refused", "late", "{}", "empty"}) {
                for (bool yes : {true, false}) {
                    QTest::newRow(qPrintable(QStringLiteral("%1: %2, %3").arg(k.name, how, yes ? "Yes" : "No")))
                        << k.name << f->tag << QString::fromLatin1(how) << yes;
                }
            }
        }
    }
    void unansweredChangeRows() const
    {
        QTest::addColumn<QString>("kindName");
        QTest::addColumn<QString>("fieldTag");
        QTest::addColumn<bool>("refused");
        for (const Kind& k : m_kinds) {
            if (!k.staysOpen)
                continue;
            // A late answer settles the edit whatever field it sent: one field per kind.
            const Field* f = k.editableOther(nullptr);
            for (bool refused : {false, true}) {
                QTest::newRow(qPrintable(k.name + ": " + f->tag + (refused ? ", refused late" : ", made late")))
                    << k.name << f->tag << refused;
            }
        }
    }
    void otherLateAnswerRows() const
    {
        addRows(m_kinds, Rows::Kind, [](const Kind& k) { return k.staysOpen && bool(k.sendOther); });
    }
    void unansweredAddRows() const
    {
        QTest::addColumn<QString>("kindName");
        QTest::addColumn<QString>("fieldTag");
        QTest::addColumn<bool>("refused");
        for (const Kind& k : m_kinds) {
            if (!k.openNew)
                continue;
            for (bool refused : {false, true})
                QTest::newRow(qPrintable(k.name + (refused ? ": refused late" : ": made late"))) << k.name << "name" << refused;
        }
    }
    void standingRecordRows() const
    {
        QTest::addColumn<QString>("kindName");
        QTest::addColumn<QString>("fieldTag");
        QTest::addColumn<bool>("okFirst");
        for (const Kind& k : m_kinds) {
            if (!k.openNew)
                continue;
            for (bool okFirst : {false, true}) {
                QTest::newRow(qPrintable(k.name + (okFirst ? ": OK before the refusal" : ": refusal told")))
                    << k.name << "name" << okFirst;
            }
        }
    }

    void runChangeSent() { run([this](const Kind& k, const Field& f) { changeSent(k, f); }); }
    void runOtherChangeKept() { run([this](const Kind& k, const Field& f) { otherChangeKept(k, f); }); }
    void runBothChangedAsked() { run([this](const Kind& k, const Field& f) { bothChangedAsked(k, f); }); }
    void runChangedAgain() { run([this](const Kind& k, const Field& f) { bothChangedAsked(k, f, ChangedAgain); }); }
    void runMembersMerged() { run([this](const Kind& k, const Field& f) { membersMerged(k, f); }); }
    void runDeletedUnderQuestion()
    {
        run([this](const Kind& k, const Field&) { bothChangedAsked(k, *askedField(k), Deleted); });
    }
    void runDeletedBeforeTheNotice() { run([this](const Kind& k, const Field& f) { deletedBeforeTheNotice(k, f); }); }
    // A rule's own columns are fetched once the row is known to be there.
    void runFailedRead()
    {
        run([this](const Kind& k, const Field& f) {
            QFETCH(QString, how);
            QFETCH(bool, yes);
            failedRead(k, f, how, yes);
        });
    }
    void runUnansweredChange()
    {
        run([this](const Kind& k, const Field& f) {
            QFETCH(bool, refused);
            unansweredChange(k, f, refused);
        });
    }
    void runOtherLateAnswerIgnored() { run([this](const Kind& k, const Field& f) { otherLateAnswerIgnored(k, f); }); }
    void runUnansweredAdd()
    {
        run([this](const Kind& k, const Field&) {
            QFETCH(bool, refused);
            unansweredAdd(k, refused);
        });
    }
    void runStandingRecordNotTaken()
    {
        run([this](const Kind& k, const Field&) {
            QFETCH(bool, okFirst);
            standingRecordNotTaken(k, okFirst);
        });
    }

    // --- Rules -------------------------------------------------------------------------------

    // The operator changes the field: it is sent, once, and stored; nothing is asked.
    void changeSent(const Kind& k, const Field& f)
    {
        Row row(*this, k);
        QVERIFY(row.ready());
        ModalScript modal;
        Turn turn;
        k.open(modal, page(k), [&](QWidget* editor) {
            turn.watch(editor);
            f.type(editor, f.mine);
            k.ok(editor);
            turn.look(editor);
        });
        QCOMPARE(modal.unhandled, QStringList());
        QCOMPARE(modal.texts(), QStringList());
        QVERIFY2(turn.closed || !turn.dialog, "the editor closed");
        QCOMPARE(sentCount(k, row), 1);
        QCOMPARE(norm(f, sentValue(k, f, row)), norm(f, text(f.mine)));
        QTRY_COMPARE(norm(f, text(stored(k, f))), norm(f, text(f.mine)));
    }

    // Another console changes `other` while the editor is open (the console hears of it where
    // notices keep it current; elsewhere only the server's record changes); the operator changes
    // another field: the other console's value is what goes out.
    void otherChangeKept(const Kind& k, const Field& other)
    {
        const Field* f = k.editableOther(&other);
        QVERIFY(f);
        Row row(*this, k);
        QVERIFY(row.ready());
        ModalScript modal;
        bool changed = false;
        k.open(modal, page(k), [&](QWidget* editor) {
            changed = otherConsoleSets(k, other, other.theirs.empty() ? other.mine : other.theirs);
            f->type(editor, f->mine);
            k.ok(editor);
        });
        QVERIFY2(changed, "the other console's change reached the console");
        QCOMPARE(modal.unhandled, QStringList());
        QCOMPARE(modal.texts(), QStringList());
        QCOMPARE(sentCount(k, row), 1);
        QCOMPARE(norm(*f, sentValue(k, *f, row)), norm(*f, text(f->mine)));
        QCOMPARE(norm(other, sentValue(k, other, row)), norm(other, text(other.theirs.empty() ? other.mine : other.theirs)));
    }

    // Both changed the field: asked in the dialog's texts; OK sends the operator's value. With
    // `again`, the other console changes it once more under the open question, which is asked
    // again; with `deleted`, it deletes the record under the question instead: nothing is sent
    // and the deletion is told.
    enum Under { Nothing, ChangedAgain, Deleted };
    void bothChangedAsked(const Kind& k, const Field& f, Under under = Nothing)
    {
        Row row(*this, k);
        QVERIFY(row.ready());
        ModalScript modal;
        bool changed = false;
        bool underDone = under == Nothing;
        modal.onBox = [&](BaseMessageDialog*) {
            if (modal.boxes.size() != 1 || under == Nothing)
                return;
            underDone = under == ChangedAgain ? otherConsoleSets(k, f, f.newest) : otherConsoleDeletes(k);
        };
        Turn turn;
        k.open(modal, page(k), [&](QWidget* editor) {
            turn.watch(editor);
            changed = otherConsoleSets(k, f, f.theirs);
            f.type(editor, f.mine);
            k.ok(editor);
            turn.look(editor);
        });
        QVERIFY2(changed, "the other console's change reached the console");
        QVERIFY2(underDone, "the change under the question reached the console");
        QCOMPARE(modal.unhandled, QStringList());
        QStringList expected{conflictText(f.label, f.show(f.theirs), f.show(f.mine))};
        if (under == ChangedAgain)
            expected << conflictText(f.label, f.show(f.newest), f.show(f.mine));
        if (under == Deleted)
            expected << k.deletedTexts;
        QCOMPARE(modal.texts(), expected);
        if (under == Deleted) {
            QCOMPARE(sentCount(k, row), 0);
            QVERIFY2(turn.closed || !turn.dialog, "the editor closed");
            // A rows dialog closes as saved: the page sends its other rows.
            QVERIFY2(!turn.accepted || !k.staysOpen, "the editor did not close as saved");
            return;
        }
        QCOMPARE(sentCount(k, row), 1);
        QCOMPARE(sentValue(k, f, row), text(f.mine));
        QTRY_COMPARE(text(stored(k, f)), text(f.mine));
    }

    // The server deletes the record and the console's receive thread drops it from the cache;
    // the operator's OK comes before the cache's removal notice reaches the dialog's watch. The
    // deletion is told and nothing is sent (the server would refuse a change of a record it no
    // longer holds).
    void deletedBeforeTheNotice(const Kind& k, const Field& f)
    {
        Row row(*this, k);
        QVERIFY(row.ready());
        ModalScript modal;
        Turn turn;
        bool dropped = false;
        k.open(modal, page(k), [&](QWidget* editor) {
            turn.watch(editor);
            f.type(editor, f.mine);
            dropped = cacheDropsUnheard(k);
            if (!dropped)
                return;
            k.ok(editor);
            turn.look(editor);
        });
        QVERIFY2(dropped, "the console's cache dropped the deleted record");
        QCOMPARE(modal.unhandled, QStringList());
        QCOMPARE(modal.texts(), k.deletedTexts);
        QCOMPARE(sentCount(k, row), 0);
        QVERIFY2(turn.closedFirst || !turn.dialog, "the editor closed at the OK");
        // A rows dialog closes as saved: the page sends its other rows.
        QVERIFY2(!turn.accepted || !k.staysOpen, "the editor did not close as saved");
    }

    // The read before the send fails (`how`: "refused", "late", "{}", "empty"): asked whether to
    // send over the copy held; Yes sends it, No keeps the editor with what was typed.
    void failedRead(const Kind& k, const Field& f, const QString& how, bool yes)
    {
        Row row(*this, k);
        QVERIFY(row.ready());
        ModalScript modal;
        modal.boxAnswers = {yes ? 1 : 0};
        Turn turn;
        QString shownAfter;
        k.open(modal, page(k), [&](QWidget* editor) {
            turn.watch(editor);
            f.type(editor, f.mine);
            failNextRead(k, how);
            k.ok(editor);
            turn.look(editor);
        });
        m_fx.clearFaults();
        m_fx.sim.answerNextWith(k.readAgain, std::string(), 0);
        m_fx.sim.refuseNext(k.readAgain, 0);
        QCOMPARE(modal.unhandled, QStringList());
        QCOMPARE(modal.texts().value(0), unreadText());
        if (yes) {
            QCOMPARE(sentCount(k, row), 1);
            QCOMPARE(sentValue(k, f, row), text(f.mine));
            // A row action has no editor to close.
            QVERIFY2(!turn.dialog || turn.accepted, "the editor closed as saved");
        } else {
            QCOMPARE(modal.count(), 1);
            QCOMPARE(sentCount(k, row), 0);
            QVERIFY2(!turn.closedAfterOk, "the editor stayed open");
        }
    }

    // A send whose answer comes only after the console told its time-out; `refused`: the late
    // answer refuses it.
    void unansweredChange(const Kind& k, const Field& f, bool refused)
    {
        Row row(*this, k);
        QVERIFY(row.ready());
        ModalScript modal;
        Turn turn;
        bool heard = false;
        int sendsAfterLate = -1;
        const int late = m_fx.center->lateCount(); // requests of earlier rows never answered
        k.open(modal, page(k), [&](QWidget* editor) {
            turn.watch(editor);
            f.type(editor, f.mine);
            if (refused)
                m_fx.refuse(k.packet);
            // Held until the console has told that the wait ran out, however long that takes.
            m_fx.sim.holdAnswer(k.packet, 600000);
            k.ok(editor);
            turn.look(editor);
            if (turn.closed || m_fx.sim.heldCount() != 1)
                return;
            m_fx.clearFaults();
            m_fx.sim.releaseHeld();
            if (refused) {
                heard = QTest::qWaitFor([&] { return modal.count() >= 2; }, 15000);
                k.ok(editor);
            } else {
                // The late success is handled before the other console's change comes.
                if (!QTest::qWaitFor([&] { return m_fx.center->lateCount() <= late; }, 15000))
                    return;
                QCoreApplication::processEvents();
                // Another console changes the field after the late success came (the answer goes
                // out before the change's notice): the sent record is the base, so the operator's
                // next OK changes nothing and asks nothing.
                heard = otherConsoleSets(k, f, f.theirs.empty() ? f.opening : f.theirs);
                // The late answer's report was posted before the notice reached the cache: the
                // console's loop hands it to the editor before the operator's next click.
                QCoreApplication::processEvents();
                k.ok(editor);
            }
            sendsAfterLate = sentCount(k, row);
            turn.look(editor);
        });
        QCOMPARE(modal.unhandled, QStringList());
        QCOMPARE(modal.texts().value(0), noAnswerText());
        QVERIFY2(!turn.closedFirst, "the editor stayed open over the send with no answer");
        QVERIFY2(heard, "the late answer reached the console");
        if (refused) {
            QCOMPARE(QStringList(modal.texts().mid(1)), QStringList{lateRefusalText(k.nameSent(f))});
            QCOMPARE(sendsAfterLate, 2);
            QCOMPARE(norm(f, sentValue(k, f, row)), norm(f, text(f.mine)));
            QTRY_COMPARE(norm(f, text(stored(k, f))), norm(f, text(f.mine)));
        } else {
            QCOMPARE(QStringList(modal.texts().mid(1)), QStringList());
            QCOMPARE(sendsAfterLate, 1);
        }
        QVERIFY2(turn.accepted, "the next OK closed the editor as saved");
    }

    // While this editor's send has no answer, another request of the same kind gets its late
    // success: this editor's send stays open, and its own late refusal is then told.
    void otherLateAnswerIgnored(const Kind& k, const Field& f)
    {
        Row row(*this, k);
        QVERIFY(row.ready());
        ModalScript modal;
        bool heard = false;
        int otherResult = -1;
        k.open(modal, page(k), [&](QWidget* editor) {
            f.type(editor, f.mine);
            m_fx.refuse(k.packet);
            m_fx.sim.holdAnswer(k.packet, 600000);
            k.ok(editor);
            if (m_fx.sim.heldCount() != 1)
                return;
            const int mineCseq = m_fx.sim.received("POST", k.packet).back().cseq();
            m_fx.clearFaults();
            m_fx.sim.holdAnswer(k.packet, 600000);
            otherResult = k.sendOther();
            if (m_fx.sim.heldCount() != 2)
                return;
            const int otherCseq = m_fx.sim.received("POST", k.packet).back().cseq();
            m_fx.sim.releaseHeld(otherCseq);
            m_fx.sim.releaseHeld(mineCseq);
            heard = QTest::qWaitFor([&] { return modal.count() >= 2; }, 15000);
        });
        QCOMPARE(otherResult, 3);
        QCOMPARE(modal.unhandled, QStringList());
        QVERIFY2(heard, "this editor's late refusal was told");
        QCOMPARE(modal.texts(), (QStringList{noAnswerText(), lateRefusalText(k.nameSent(f))}));
    }

    // A member list both changed: another console's added member and the operator's ticks are
    // merged member by member, and nothing is asked.
    void membersMerged(const Kind& k, const Field& f)
    {
        Row row(*this, k);
        QVERIFY(row.ready());
        ModalScript modal;
        bool changed = false;
        k.open(modal, page(k), [&](QWidget* editor) {
            changed = otherConsoleSets(k, f, f.theirs);
            f.type(editor, f.mine);
            k.ok(editor);
        });
        QVERIFY2(changed, "the other console's change reached the console");
        QCOMPARE(modal.unhandled, QStringList());
        QCOMPARE(modal.texts(), QStringList());
        // The other console's members, less those the operator unticked, with those the operator ticked.
        const QStringList opening = text(f.opening).split(' ', Qt::SkipEmptyParts);
        const QStringList mine = text(f.mine).split(' ', Qt::SkipEmptyParts);
        QStringList merged;
        for (const QString& m : text(f.theirs).split(' ', Qt::SkipEmptyParts)) {
            if (mine.contains(m) || !opening.contains(m))
                merged << m;
        }
        for (const QString& m : mine) {
            if (!opening.contains(m) && !merged.contains(m))
                merged << m;
        }
        QCOMPARE(sentCount(k, row), 1);
        QCOMPARE(norm(f, sentValue(k, f, row)), norm(f, merged.join(' ')));
    }

    // An add whose answer comes only after the console told its time-out: a late success made
    // the record (the next OK adds nothing and closes the editor as saved); a late refusal is
    // told by name and the next OK adds again.
    void unansweredAdd(const Kind& k, bool refused)
    {
        const QString name = QStringLiteral("Late add ") + k.name;
        Added added(*this, k, name);
        ModalScript modal;
        Turn turn;
        bool heard = false;
        int addsAfterLate = -1;
        const int late = m_fx.center->lateCount(); // requests of earlier rows never answered
        k.openNew(modal, page(k), [&](QWidget* editor) {
            turn.watch(editor);
            k.typeNew(editor, name);
            if (refused)
                m_fx.refuse(k.packet);
            m_fx.sim.holdAnswer(k.packet, 600000);
            k.ok(editor);
            turn.look(editor);
            if (turn.closed || m_fx.sim.heldCount() != 1)
                return;
            m_fx.clearFaults();
            m_fx.sim.releaseHeld();
            if (refused)
                heard = QTest::qWaitFor([&] { return modal.count() >= 2; }, 15000);
            else
                heard = QTest::qWaitFor([&] { return m_fx.center->lateCount() <= late && k.holdsNamed(name); }, 15000);
            QCoreApplication::processEvents();
            k.ok(editor);
            addsAfterLate = added.count();
            turn.look(editor);
        });
        QCOMPARE(modal.unhandled, QStringList());
        QCOMPARE(modal.texts().value(0), noAnswerText());
        QVERIFY2(!turn.closedFirst, "the editor stayed open over the add with no answer");
        QVERIFY2(heard, "the late answer reached the console");
        QCOMPARE(QStringList(modal.texts().mid(1)), refused ? QStringList{lateAddRefusalText(name)} : QStringList());
        QCOMPARE(addsAfterLate, refused ? 2 : 1);
        QTRY_COMPARE(added.stored(), 1);
        QVERIFY2(turn.accepted, "the next OK closed the editor as saved");
    }

    // A record holding every field this add sends stood before it was sent (another console's,
    // or an earlier add's): it is not the add's. The add's late refusal is told by name and the
    // next OK adds again; with `okFirst`, an OK before the refusal comes is asked whether to add
    // again (told that a record of the name stands), Yes adds, and the refusal then tells nothing.
    void standingRecordNotTaken(const Kind& k, bool okFirst)
    {
        const QString name = QStringLiteral("Standing ") + k.name;
        Added added(*this, k, name);
        {
            ModalScript first;
            k.openNew(first, page(k), [&](QWidget* editor) {
                k.typeNew(editor, name);
                k.ok(editor);
            });
            QCOMPARE(first.unhandled, QStringList());
            QCOMPARE(first.texts(), QStringList());
        }
        QVERIFY2(QTest::qWaitFor([&] { return added.stored() == 1 && k.holdsNamed(name); }, 10000),
                 "the standing record is held");
        ModalScript modal;
        Turn turn;
        bool heard = false;
        const int late = m_fx.center->lateCount(); // requests of earlier rows never answered
        k.openNew(modal, page(k), [&](QWidget* editor) {
            turn.watch(editor);
            k.typeNew(editor, name);
            m_fx.refuse(k.packet);
            m_fx.sim.holdAnswer(k.packet, 600000);
            k.ok(editor);
            if (turn.closed || m_fx.sim.heldCount() != 1)
                return;
            m_fx.clearFaults();
            if (okFirst) {
                k.ok(editor);
                m_fx.sim.releaseHeld();
                heard = QTest::qWaitFor([&] { return m_fx.center->lateCount() <= late; }, 15000);
                QCoreApplication::processEvents();
                return;
            }
            m_fx.sim.releaseHeld();
            heard = QTest::qWaitFor([&] { return modal.count() >= 2; }, 15000);
            k.ok(editor);
        });
        QCOMPARE(modal.unhandled, QStringList());
        QVERIFY2(heard, "the late refusal came");
        QCOMPARE(modal.texts(), (QStringList{noAnswerText(), okFirst ? addAgainText(name) : lateAddRefusalText(name)}));
        QCOMPARE(added.count(), 3);
        QTRY_COMPARE(added.stored(), 2);
        QVERIFY2(turn.accepted, "the next OK closed the editor as saved");
    }

    // --- The simulated server ----------------------------------------------------------------

    std::string stored(const Kind& k, const Field& f)
    {
        return f.read(SimInstallation::text(m_fx.installation->rowCopy(k.table, k.id), f.column.c_str()));
    }

    // Another console stores the value; where notices keep the console current, the notice is
    // sent and waited for; elsewhere the server's record changes and nothing tells the console.
    bool otherConsoleSets(const Kind& k, const Field& f, const std::string& value)
    {
        const std::string text = columnWith(k, f, value);
        if (!k.notices) {
            std::lock_guard<std::recursive_mutex> lock(m_fx.installation->lock());
            Json::Value* row = m_fx.installation->table(k.table)->find(k.id);
            if (!row)
                return false;
            (*row)[f.column] = text;
            return true;
        }
        return m_fx.installation->setValue(k.table, k.id, f.column, text)
               && QTest::qWaitFor([&] { return f.read(k.held(f.column)) == value; }, 10000);
    }

    // Another console deletes the record: true once the console's receive thread has dropped it
    // from the cache. Polled without the event loop, which would hand the cache's removal notice,
    // posted to this thread, to the open dialog.
    bool cacheDropsUnheard(const Kind& k)
    {
        if (!m_fx.installation->removeRow(k.table, k.id))
            return false;
        const QDeadlineTimer deadline(10000);
        while (!k.held(k.fields.front().column).empty()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(2);
        }
        return true;
    }

    bool otherConsoleDeletes(const Kind& k)
    {
        if (!m_fx.installation->removeRow(k.table, k.id))
            return false;
        if (!k.notices)
            return true;
        if (!QTest::qWaitFor([&] { return k.held(k.fields.front().column).empty(); }, 10000))
            return false;
        // The edit's deleted watch hears the cache's removal signal, posted with it.
        QCoreApplication::processEvents();
        return true;
    }

private:
    // Runs `rule` over the current data row's kind and field; a rule no kind of this program has
    // rows for is skipped.
    void run(const std::function<void(const Kind&, const Field&)>& rule)
    {
        if (!QTest::currentDataTag()) {
            QTest::qSkip("no kind here has a row for this rule", __FILE__, __LINE__);
            return;
        }
        const Kind* k = nullptr;
        const Field* f = nullptr;
        if (!pick(k, f)) {
            QTest::qFail("the row names a kind and field the tester holds", __FILE__, __LINE__);
            return;
        }
        rule(*k, *f);
    }

    // The first field of the kind that a question can ask, or null.
    static const Field* askedField(const Kind& k)
    {
        for (const Field& f : k.fields) {
            if (f.asks())
                return &f;
        }
        return nullptr;
    }

    // One row's record: set to the kind's opening values (and held so by the console where
    // notices keep it current) at the start, put back as it was at the end; the faults and
    // held answers the row set end with it.
    class Row
    {
    public:
        Row(Tester& t, const Kind& k)
            : m_t(t)
            , m_k(k)
            , m_original(t.m_fx.installation->rowCopy(k.table, k.id))
        {
            m_ready = m_original.isObject() && t.setAll(k, [](const Field& f) { return f.opening; });
            if (m_ready && !k.notices && k.refresh)
                m_ready = k.refresh(t.page(k));
            m_sentFrom = t.m_fx.sim.received("POST", k.packet).size();
        }
        ~Row()
        {
            SimInstallFixture& fx = m_t.m_fx;
            fx.clearFaults();
            fx.sim.holdAnswer(m_k.packet, 0, 0);
            fx.sim.releaseHeld();
            if (!fx.installation->rowCopy(m_k.table, m_k.id).isObject())
                fx.installation->addRow(m_k.table, m_original);
            // A column the record did not have keeps the opening value: the console reads no
            // absent value back.
            if (!m_t.setAll(m_k, [this](const Field& f) {
                    return m_original.isMember(f.column) ? f.read(SimInstallation::text(m_original, f.column.c_str()))
                                                         : f.opening;
                }))
                qWarning("the record of %s was not put back", qPrintable(m_k.name));
        }
        bool ready() const { return m_ready; }
        size_t sentFrom() const { return m_sentFrom; }

    private:
        Tester& m_t;
        const Kind& m_k;
        Json::Value m_original;
        size_t m_sentFrom = 0;
        bool m_ready = false;
    };

    // The adds of records of one name since it began, and the records of that name the server
    // stores; those are removed at its end, with the faults and held answers.
    class Added
    {
    public:
        Added(Tester& t, const Kind& k, const QString& name)
            : m_t(t)
            , m_k(k)
            , m_name(name.toStdString())
            , m_from(t.m_fx.sim.received("POST", k.packet).size())
        {
        }
        ~Added()
        {
            SimInstallFixture& fx = m_t.m_fx;
            fx.clearFaults();
            fx.sim.holdAnswer(m_k.packet, 0, 0);
            fx.sim.releaseHeld();
            for (int id : ids())
                fx.installation->removeRow(m_k.table, id);
            if (m_k.holdsNamed && !QTest::qWaitFor([this] { return !m_k.holdsNamed(QString::fromStdString(m_name)); }, 10000))
                qWarning("the adds of %s are still held", qPrintable(m_k.name));
        }
        int count() const
        {
            int n = 0;
            const std::vector<SimRequest> got = m_t.m_fx.sim.received("POST", m_k.packet);
            for (size_t i = m_from; i < got.size(); ++i) {
                const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(got[i].body)).object();
                n += body.value("Action").toString() == "Add" && body.value("Name").toString().toStdString() == m_name;
            }
            return n;
        }
        int stored() const { return static_cast<int>(ids().size()); }

    private:
        std::vector<int> ids() const
        {
            std::vector<int> out;
            SimInstallation& installation = *m_t.m_fx.installation;
            std::lock_guard<std::recursive_mutex> lock(installation.lock());
            SimTable* table = installation.table(m_k.table);
            for (const Json::Value& row : table->rows()) {
                if (SimInstallation::text(row, "name") == m_name)
                    out.push_back(std::atoi(SimInstallation::text(row, table->idKey().c_str()).c_str()));
            }
            return out;
        }
        Tester& m_t;
        const Kind& m_k;
        std::string m_name;
        size_t m_from = 0;
    };

    // Watches an editor dialog: whether it closed (and as saved), after the first OK and at all.
    struct Turn
    {
        QPointer<QDialog> dialog;
        bool closed = false;
        bool accepted = false;
        bool closedFirst = false;
        bool closedAfterOk = false;
        bool looked = false;
        std::shared_ptr<QMetaObject::Connection> link = std::make_shared<QMetaObject::Connection>();
        void watch(QWidget* editor)
        {
            dialog = qobject_cast<QDialog*>(editor);
            if (!dialog)
                return;
            *link = QObject::connect(dialog, &QDialog::finished, [this](int result) {
                closed = true;
                accepted = result == QDialog::Accepted;
            });
        }
        // After an OK.
        void look(QWidget*)
        {
            if (!looked)
                closedFirst = closed;
            looked = true;
            closedAfterOk = closed;
        }
        ~Turn() { QObject::disconnect(*link); }
    };

    QWidget* page(const Kind& k)
    {
        if (m_pageOf != k.name) {
            m_page.reset();
            m_page.reset(k.page());
            m_pageOf = k.name;
        }
        return m_page.get();
    }

    std::string columnWith(const Kind& k, const Field& f, const std::string& value)
    {
        if (!f.inColumn)
            return value;
        const std::string now = SimInstallation::text(m_fx.installation->rowCopy(k.table, k.id), f.column.c_str());
        return f.inColumn(now, value);
    }

    // Stores each field's value (one column at a time, each change pushed where notices keep
    // the console current) and waits until the console holds them.
    bool setAll(const Kind& k, const std::function<std::string(const Field&)> value)
    {
        for (const Field& f : k.fields) {
            const std::string v = value(f);
            if (stored(k, f) == v)
                continue;
            if (k.notices) {
                if (!m_fx.installation->setValue(k.table, k.id, f.column, columnWith(k, f, v)))
                    return false;
            } else {
                const std::string text = columnWith(k, f, v);
                std::lock_guard<std::recursive_mutex> lock(m_fx.installation->lock());
                Json::Value* row = m_fx.installation->table(k.table)->find(k.id);
                if (!row)
                    return false;
                (*row)[f.column] = text;
            }
        }
        if (!k.notices)
            return true;
        return QTest::qWaitFor(
            [&] {
                for (const Field& f : k.fields) {
                    if (f.read(k.held(f.column)) != value(f))
                        return false;
                }
                return true;
            },
            10000);
    }

    void failNextRead(const Kind& k, const QString& how)
    {
        if (how == "refused")
            m_fx.sim.refuseNext(k.readAgain);
        else if (how == "late")
            m_fx.sim.holdAnswer(k.readAgain, 600000);
        else if (how == "{}")
            m_fx.sim.answerNextWith(k.readAgain, "{}");
        else
            m_fx.sim.answerNextWith(k.readAgain, std::string());
    }

    // The request bodies of the kind's Packet-Type for this record since the row began.
    std::vector<QJsonObject> sentBodies(const Kind& k, const Row& row)
    {
        std::vector<QJsonObject> out;
        const std::vector<SimRequest> got = m_fx.sim.received("POST", k.packet);
        for (size_t i = row.sentFrom(); i < got.size(); ++i) {
            const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(got[i].body)).object();
            if (k.sentFor ? k.sentFor(body) : body.value("Id").toString() == QString::number(k.id))
                out.push_back(body);
        }
        return out;
    }
    int sentCount(const Kind& k, const Row& row) { return static_cast<int>(sentBodies(k, row).size()); }
    QString sentValue(const Kind& k, const Field& f, const Row& row)
    {
        const std::vector<QJsonObject> bodies = sentBodies(k, row);
        if (bodies.empty())
            return QStringLiteral("(nothing sent)");
        return f.ofBody ? text(f.ofBody(bodies.back())) : bodies.back().value(f.key).toString();
    }
    static QString text(const std::string& value) { return QString::fromStdString(value); }
    // A member list as a set (its members in order), any other value as it is.
    static QString norm(const Field& f, const QString& value)
    {
        if (!f.members)
            return value;
        QStringList ids = value.split(' ', Qt::SkipEmptyParts);
        std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return ids.join(' ');
    }

    SimInstallFixture& m_fx;
    std::vector<Kind> m_kinds;
    std::unique_ptr<QWidget> m_page;
    QString m_pageOf;
};

} // namespace EditContract
