#pragma once

#include "common/ModalScript.h"
#include "common/SimInstallFixture.h"
#include "common/TerminalPageSupport.h"
#include "model/devices/NxD52ListMgr.h"
#include "ui/base/NxTableHelper.h"
#include "ui/terminals/NxNewIdStep.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QScopeGuard>
#include <QString>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the region and call-group page tests share: one login to the simulated installation, the
// page with its set and member tables, the set's commits as the server received them, and the
// editor answers.
namespace GroupPage {

// What an editor showed once its first OK was refused.
struct Kept
{
    bool open = false;
    QString name;
    QList<int> ticked;
};

inline QList<int> checkedIds(const QTableWidget* table);

template <typename Page>
struct Fixture
{
    SimInstallFixture fx;
    std::unique_ptr<Page> page;
    QTableWidget* groups = nullptr;
    QTableWidget* members = nullptr;
    // The Packet-Type of the page's commits.
    std::string commitType;

    explicit Fixture(std::string type) : commitType(std::move(type)) {}

    // Builds the page (after the test filled the caches it reads) and waits for its rows.
    bool open(int rows)
    {
        page.reset(new Page(nullptr));
        groups = page->template findChild<QTableWidget*>("fGroupTableWidget");
        members = page->template findChild<QTableWidget*>("fTermTableWidget");
        return groups && members && QTest::qWaitFor([this, rows] { return groups->rowCount() == rows; }, 5000);
    }

    QPushButton* button(const char* name) const { return page->template findChild<QPushButton*>(name); }
    std::vector<SimRequest> commits() { return fx.sim.received("POST", commitType); }

    // A click on the set's row, as the table reports it.
    void click(int id)
    {
        const int row = TerminalPage::rowOf(groups, id);
        QVERIFY2(row >= 0, qPrintable(QStringLiteral("no row of id %1").arg(id)));
        groups->setCurrentCell(row, 0);
        emit groups->itemClicked(groups->item(row, 0));
    }

    // The operator's click on the set's row, with the keys held (Ctrl+click toggles the row).
    void mouseClick(int id, Qt::KeyboardModifiers keys)
    {
        const int row = TerminalPage::rowOf(groups, id);
        QVERIFY2(row >= 0, qPrintable(QStringLiteral("no row of id %1").arg(id)));
        const QPoint at = groups->visualItemRect(groups->item(row, 0)).center();
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, keys, at);
    }

    // The editor's answer `fill` (which ends with OK). With `refuseFirst` the server refuses the
    // commit of that first OK; what the editor then shows goes into `kept`, and OK is pressed again
    // with the server accepting.
    template <typename Editor>
    std::function<void(Editor*)> refusedFirst(std::function<void(Editor*)> fill, const char* tableName,
                                              bool refuseFirst, Kept& kept)
    {
        return [this, fill, tableName, refuseFirst, &kept](Editor* d) {
            if (refuseFirst)
                fx.refuse(commitType);
            fill(d);
            if (!refuseFirst)
                return;
            fx.clearFaults();
            kept.open = d->result() != QDialog::Accepted;
            kept.name = d->template findChild<QLineEdit*>("fNameEdit")->text();
            kept.ticked = checkedIds(d->template findChild<QTableWidget*>(tableName));
            d->template findChild<QPushButton*>("fOkBtn")->click();
        };
    }

    // Runs New (isNew) or Edit with the editor's answer `fill`, refused first when `refuseFirst`
    // (see refusedFirst), and holds the server's notices back from then on, so that what the
    // caller checks afterwards is the page's own doing (the caller lets them go). Every commit
    // the server received (two after a refusal) must be `sent`; a refusal shows "Setting Error!"
    // and the add's or edit's error, and the editor kept `name` and `ticked`.
    template <typename Editor>
    void checkEditorRun(bool isNew, bool refuseFirst, const char* tableName, std::function<void(Editor*)> fill,
                        const QString& name, const QList<int>& ticked, const QString& sent)
    {
        Kept kept;
        ModalScript modal;
        modal.onDialog<Editor>(refusedFirst<Editor>(fill, tableName, refuseFirst, kept));
        const size_t before = commits().size();
        fx.sim.setHoldBroadcasts(true);
        button(isNew ? "fNewBtn" : "fEditBtn")->click();
        const std::vector<SimRequest> got = commits();
        QCOMPARE(got.size(), before + (refuseFirst ? 2 : 1));
        for (size_t i = before; i < got.size(); ++i)
            QCOMPARE(QString::fromStdString(got[i].body), sent);
        if (!refuseFirst) {
            QCOMPARE(modal.count(), 0);
            return;
        }
        QCOMPARE(modal.texts(), (QStringList{"Setting Error!", isNew ? "Add Error!" : "Edit Error!"}));
        QVERIFY(kept.open);
        QCOMPARE(kept.name, name);
        QCOMPARE(kept.ticked, ticked);
    }

    // The keys of a keyboardSteps row on the shown page's set table, after a click on the set
    // `from`: an arrow key selects its neighbour `to` and the member table shows `toMembers`;
    // Ctrl+Space unselects the selected set and the member table empties.
    void checkKeyboard(const QString& keys, int from, const QList<int>& fromMembers, int to,
                       const QList<int>& toMembers)
    {
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        mouseClick(from, Qt::NoModifier);
        QCOMPARE(TerminalPage::columnIds(members), fromMembers);
        groups->setFocus();
        for (const QString& key : keys.split(QLatin1Char(' '))) {
            if (key == QLatin1String("arrow")) {
                const int rowFrom = TerminalPage::rowOf(groups, from), rowTo = TerminalPage::rowOf(groups, to);
                QVERIFY2(qAbs(rowFrom - rowTo) == 1, "the two sets are not neighbours");
                QTest::keyClick(groups, rowTo > rowFrom ? Qt::Key_Down : Qt::Key_Up);
                QCOMPARE(NxTableHelper::selectedIds(groups), QList<int>{to});
                QCOMPARE(TerminalPage::columnIds(members), toMembers);
            } else {
                QTest::keyClick(groups, Qt::Key_Space, Qt::ControlModifier);
                QVERIFY(groups->selectedItems().isEmpty());
                QCOMPARE(members->rowCount(), 0);
            }
        }
    }

    // After each test function: the page hidden once its visit's read and fill ended, no
    // refusals, the random id step back.
    void reset()
    {
        page->hide();
        if (!QTest::qWaitFor([this] { return !page->settling(); }, 30000))
            QTest::qFail("the visit's read or fill did not end", __FILE__, __LINE__);
        fx.clearFaults();
        fx.sim.refuseNext(commitType, 0);
        fx.sim.holdAnswer(commitType, 0, 0);
        fx.sim.releaseHeld();
        NxNewIdStep::setStepSource({});
    }

    // The answers of the next `times` commits are held until released (fx.sim.releaseHeld()),
    // however long a busy machine takes to see their waits run out; the first is refused when
    // `refused`.
    void answerNextLate(bool refused, int times = 1)
    {
        if (refused)
            fx.sim.refuseNext(commitType);
        fx.sim.holdAnswer(commitType, 600000, times);
    }

    // Counts the cache's late commit notices for the commit sent under `cseq` once the page took
    // them (a queued connection made after the page's runs after it), until the returned guard
    // goes. Late answers of other rows' commits are not counted.
    template <typename Cache, typename Signal>
    auto countLateAnswers(Cache* cache, Signal signal, const int& cseq, int& count)
    {
        const QMetaObject::Connection c = QObject::connect(
            cache, signal, page.get(), [&cseq, &count](int answered) { count += answered == cseq ? 1 : 0; },
            Qt::QueuedConnection);
        return qScopeGuard([c] { QObject::disconnect(c); });
    }

    // The delete of the set of the id is answered late with a refusal: the page says no answer
    // came, and once the refusal comes it names the set, once; the set stays listed.
    template <typename Cache, typename Signal>
    void checkLateDeleteRefusal(Cache* cache, Signal late, int id, const QString& name)
    {
        int answered = 0;
        int cseq = -1;
        const auto counting = countLateAnswers(cache, late, cseq, answered);
        ModalScript modal;
        TerminalPage::selectIds(groups, {id});
        answerNextLate(true);
        button("fDelBtn")->click();
        cseq = commits().back().cseq();
        QCOMPARE(modal.texts(), (QStringList{"Delete current record?", noAnswerText()}));
        QCOMPARE(fx.sim.heldCount(), 1);
        fx.sim.releaseHeld();
        QVERIFY(QTest::qWaitFor([&answered] { return answered > 0; }, 30000));
        QCOMPARE(modal.texts(), (QStringList{"Delete current record?", noAnswerText(),
                                             QStringLiteral("The server refused to delete \"%1\".").arg(name)}));
        QVERIFY(TerminalPage::rowOf(groups, id) >= 0);
    }

    // An add answered late (see lateAddRows): the editor's first OK gets no answer in time, and
    // its second OK sends what the server does not hold yet, never more. `fill` types `name` and
    // ticks the members (`members` as the commit's `membersKey` sends them) and presses OK;
    // `othersRow(id)` is another console's set of the same name under the id, with other members;
    // `reverse(on)` makes the server store members in the reverse order.
    template <typename Editor, typename Cache, typename Signal>
    void checkLateAdd(const QString& mode, Cache* cache, Signal late, std::function<void(Editor*)> fill,
                      const QString& name, const char* membersKey, const QString& members,
                      const std::string& table, std::function<Json::Value(int id)> othersRow,
                      std::function<void(bool)> reverse)
    {
        NxNewIdStep::setStepSource([] { return 1; });
        int answered = 0;
        int cseq = -1;
        const auto counting = countLateAnswers(cache, late, cseq, answered);
        const auto unreversed = qScopeGuard([&reverse] { reverse(false); });
        // A set at the id the console chose stands before the late answer comes: it is the add's.
        const bool standsAtTheId = mode == QLatin1String("other") || mode == QLatin1String("reordered");
        reverse(mode == QLatin1String("reordered"));
        ModalScript modal;
        int firstResult = -1, lastResult = -1;
        const size_t before = commits().size();
        modal.onDialog<Editor>([&](Editor* d) {
            answerNextLate(mode == QLatin1String("other") || mode == QLatin1String("refused"));
            fill(d);
            firstResult = d->result();
            cseq = commits().back().cseq();
            // The first add's wait ran out and the editor is open again.
            QCOMPARE(modal.texts(), QStringList{noAnswerText()});
            QCOMPARE(fx.sim.heldCount(), 1);
            if (mode == QLatin1String("other")) {
                const int firstId = TerminalPage::body(commits().back()).value("Id").toString().toInt();
                QVERIFY(fx.installation->addRow(table, othersRow(firstId)));
            } else if (!standsAtTheId) {
                // The console told its time-out already: the held answer goes now.
                fx.sim.releaseHeld();
                QVERIFY(QTest::qWaitFor([&answered] { return answered > 0; }, 30000));
            }
            if (mode == QLatin1String("accepted"))
                d->template findChild<QLineEdit*>("fNameEdit")->setText(name + QStringLiteral(" 2"));
            d->template findChild<QPushButton*>("fOkBtn")->click();
            lastResult = d->result();
        });
        button("fNewBtn")->click();
        const std::vector<SimRequest> got = commits();
        QCOMPARE(got.size(), before + (standsAtTheId ? 1 : 2));
        const QJsonObject first = TerminalPage::body(got[before]);
        const int firstId = first.value("Id").toString().toInt();
        const int secondId = standsAtTheId ? firstId : TerminalPage::body(got[before + 1]).value("Id").toString().toInt();
        const auto removeBoth = qScopeGuard([&] {
            for (int id : {firstId, secondId}) {
                if (fx.installation->removeRow(table, id)
                    && !QTest::qWaitFor([&] { return TerminalPage::rowOf(groups, id) < 0; }, 5000))
                    QTest::qFail("the removed row stayed listed", __FILE__, __LINE__);
            }
        });
        QCOMPARE(firstResult, int(QDialog::Rejected));
        QCOMPARE(lastResult, int(QDialog::Accepted));
        QCOMPARE(first.value("Action").toString(), QStringLiteral("Add"));
        QCOMPARE(first.value(membersKey).toString(), members);
        if (standsAtTheId) {
            // The second OK sent nothing; the late answer, when it comes, tells nothing more.
            fx.sim.releaseHeld();
            QVERIFY(QTest::qWaitFor([&answered] { return answered > 0; }, 30000));
            QCOMPARE(modal.texts(), QStringList{noAnswerText()});
            return;
        }
        const QJsonObject second = TerminalPage::body(got[before + 1]);
        if (mode == QLatin1String("accepted")) {
            // The add was made: the rename changes that set.
            QCOMPARE(second.value("Action").toString(), QStringLiteral("Mod"));
            QCOMPARE(secondId, firstId);
            QCOMPARE(second.value("Name").toString(), name + QStringLiteral(" 2"));
            QCOMPARE(modal.texts(), QStringList{noAnswerText()});
        } else {
            QCOMPARE(second.value("Action").toString(), QStringLiteral("Add"));
            QCOMPARE(second.value("Name").toString(), name);
            QCOMPARE(modal.texts(),
                     (QStringList{noAnswerText(),
                                  QStringLiteral("The server refused to add \"%1\" after all. OK sends it again.").arg(name)}));
        }
        QCOMPARE(second.value(membersKey).toString(), members);
    }

    // The list read again at the editor's OK fails as `fault` says (see failedReadAgainRows) for
    // the set of the id, which `fill` renames to `name` leaving the rest. A failed read asks, and
    // on Yes sends the rename over the set the console holds; a list without the set ("[]") is
    // its deletion: told, nothing sent, the editor closed. A read answered after the rename went
    // out is older than it and leaves the page showing the new name.
    template <typename Editor>
    void checkFailedReadAgain(const QString& fault, const std::string& listName, int id,
                              std::function<void(Editor*)> fill, const QString& name)
    {
        const bool gone = fault == QLatin1String("[]");
        ModalScript modal;
        int result = -1;
        const auto faultsOff = qScopeGuard([&] {
            fx.sim.refuseNext(listName, 0);
            fx.sim.answerNextWith(listName, std::string(), 0);
            fx.sim.releaseHeld();
        });
        modal.onDialog<Editor>([&](Editor* d) {
            if (fault == QLatin1String("refused"))
                fx.sim.refuseNext(listName);
            else if (fault == QLatin1String("late"))
                fx.sim.holdAnswer(listName, 600000);
            else
                fx.sim.answerNextWith(listName, fault.toStdString());
            fill(d);
            result = d->result();
        });
        const size_t before = commits().size();
        click(id);
        button("fEditBtn")->click();
        if (gone) {
            QCOMPARE(modal.texts(), QStringList{"This record was deleted on the server meanwhile. Nothing was sent for it."});
            QCOMPARE(commits().size(), before);
            QCOMPARE(result, int(QDialog::Rejected));
            return;
        }
        // Sent on the operator's word (the script answers Yes).
        QCOMPARE(modal.texts(), QStringList{QStringLiteral("The server's record could not be read again: changes "
                                                       "another console made since this console last read it "
                                                       "would be replaced. Send anyway?")});
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(commits().size(), before + 1);
        const QJsonObject sent = TerminalPage::body(commits().back());
        QCOMPARE(sent.value("Action").toString(), QStringLiteral("Mod"));
        QCOMPARE(sent.value("Name").toString(), name);
        if (fault == QLatin1String("late")) {
            // The held list goes out now; a request answered after it shows it dispatched, and
            // the events it posted are handled.
            fx.sim.releaseHeld();
            QCOMPARE(NxD52ListMgr::instance()->requestList(), 0);
            QCoreApplication::processEvents();
        }
        QCOMPARE(groups->item(TerminalPage::rowOf(groups, id), 0)->text(), name);
    }

    // The list asks `listName` the server received.
    int listAsks(const std::string& listName) const
    {
        int asks = 0;
        for (const SimRequest& r : fx.sim.received())
            asks += r.header("Packet-Subtype") == listName || r.packetType() == listName ? 1 : 0;
        return asks;
    }

    // Shows the page and returns once its visit ran: the visit waits for the event loop, and a
    // zero timer started after it runs after it.
    void showAndVisit()
    {
        page->show();
        bool turned = false;
        QTimer::singleShot(0, [&turned] { turned = true; });
        QVERIFY(QTest::qWaitFor([&turned] { return turned; }, 5000));
    }

    // A visit reads the list again (once) while the window keeps answering: the server renamed
    // the set of the id to `renamed` while the page was hidden, and holds the answer to the
    // visit's read. Meanwhile a click on the set `other` shows its members, and nothing is told;
    // once the answer comes the rename shows and `other` stays selected.
    void checkVisitRead(const std::string& listName, const std::string& table, int id, int other,
                        const QString& renamed)
    {
        ModalScript modal;
        const auto hide = qScopeGuard([this] {
            fx.sim.releaseHeld();
            page->hide();
        });
        page->hide();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        mouseClick(other, Qt::NoModifier);
        const QList<int> otherMembers = TerminalPage::columnIds(members);
        mouseClick(id, Qt::NoModifier);
        page->hide();
        QVERIFY(fx.installation->setValue(table, id, "name", renamed.toStdString()));
        fx.sim.holdAnswer(listName, 600000);
        const int asked = listAsks(listName);
        page->show();
        QVERIFY(QTest::qWaitFor([&] { return listAsks(listName) == asked + 1; }, 10000));
        // The read waits for its answer, and the window takes the operator's click meanwhile.
        QCOMPARE(modal.texts(), QStringList{});
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        mouseClick(other, Qt::NoModifier);
        QCOMPARE(TerminalPage::columnIds(members), otherMembers);
        fx.sim.releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return groups->item(TerminalPage::rowOf(groups, id), 0)->text() == renamed; }, 10000));
        QCOMPARE(NxTableHelper::selectedIds(groups), QList<int>{other});
        QCOMPARE(listAsks(listName), asked + 1);
        QCOMPARE(modal.texts(), QStringList{});
    }

    // The first visit of the page, built just after login, asks nothing more than the cache's
    // first read (made as the page was built, `asksAtBuild` the asks before); the next visit
    // reads again, once, and shows what the server renamed.
    void checkFirstVisit(const std::string& listName, const std::string& table, int asksAtBuild, int id,
                         const QString& renamed)
    {
        const auto restore = qScopeGuard([this] { page->hide(); });
        QCOMPARE(listAsks(listName), asksAtBuild + 1);
        showAndVisit();
        page->hide();
        const QString name = groups->item(TerminalPage::rowOf(groups, id), 0)->text();
        QVERIFY(fx.installation->setValue(table, id, "name", renamed.toStdString()));
        const auto back = qScopeGuard([&] {
            fx.installation->setValue(table, id, "name", name.toStdString());
        });
        showAndVisit();
        QVERIFY(QTest::qWaitFor([&] { return groups->item(TerminalPage::rowOf(groups, id), 0)->text() == renamed; }, 10000));
        QCOMPARE(listAsks(listName), asksAtBuild + 2);
    }

    static QString noAnswerText()
    {
        return QStringLiteral("No answer came in time. The change may have been made: the page shows what the "
                              "server holds now.");
    }
};

// The role-256 ids of the ticked rows the table shows, from the top.
inline QList<int> checkedIds(const QTableWidget* table)
{
    QList<int> ids;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->checkState() == Qt::Checked && !table->isRowHidden(row))
            ids << table->item(row, 0)->data(Qt::UserRole).toInt();
    }
    return ids;
}

// An editor's answer: the name, the rows of these ids ticked and all others cleared, then
// `more` (the kind's other fields), then OK.
template <typename Editor>
std::function<void(Editor*)> answer(const QString& name, const char* tableName, const QList<int>& ticked,
                                    std::function<void(Editor*)> more = {})
{
    return [=](Editor* d) {
        d->template findChild<QLineEdit*>("fNameEdit")->setText(name);
        auto* t = d->template findChild<QTableWidget*>(tableName);
        for (int row = 0; row < t->rowCount(); ++row) {
            const bool tick = ticked.contains(t->item(row, 0)->data(Qt::UserRole).toInt());
            t->item(row, 0)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        }
        if (more)
            more(d);
        d->template findChild<QPushButton*>("fOkBtn")->click();
    };
}

// Rows of the keyboard test of both group pages (see Fixture::checkKeyboard): the keys pressed
// after a click on a set, in order.
inline void keyboardSteps()
{
    QTest::addColumn<QString>("keys");
    QTest::newRow("arrow key to the neighbour") << "arrow";
    QTest::newRow("Ctrl+Space unselects the clicked set") << "ctrl+space";
    QTest::newRow("arrow key, then Ctrl+Space") << "arrow ctrl+space";
}

// Rows of Fixture::checkLateAdd: how the late answer of the editor's first OK comes.
inline void lateAddRows()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("refused late, another console set a set of the name at its id") << "other";
    QTest::newRow("refused late while the editor is open") << "refused";
    QTest::newRow("accepted late, then renamed") << "accepted";
    QTest::newRow("late, the server keeps the members in its own order") << "reordered";
}

// Rows of Fixture::checkFailedReadAgain: how the list read again at OK fails; "[]" is a list
// without the set.
inline void failedReadAgainRows()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("refused") << "refused";
    QTest::newRow("not answered in time") << "late";
    QTest::newRow("an object") << "{}";
    QTest::newRow("an empty body") << "";
    QTest::newRow("rows without ids") << R"([{"name":"Elsewhere"}])";
    QTest::newRow("an empty list: the set is gone") << "[]";
}

// Rows of a new-id test: the random step and how far above the largest id the new one lies.
inline void newIdSteps()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("offset");
    QTest::newRow("step 0 counts as 1") << 0 << 1;
    QTest::newRow("step 10") << 10 << 10;
}

// The console's Chinese translation, installed for the life of the object.
class Chinese
{
public:
    bool install()
    {
        if (!translator.load(QString::fromLocal8Bit(qgetenv("NX_BINARY_DIR")) + QStringLiteral("/translate/zh.qm")))
            return false;
        installed = QCoreApplication::installTranslator(&translator);
        return installed;
    }
    ~Chinese()
    {
        if (installed)
            QCoreApplication::removeTranslator(&translator);
    }

private:
    QTranslator translator;
    bool installed = false;
};

// What a page and its editor showed in refusedRoundTrip.
struct ShownTexts
{
    // The title, the Edit button, the set table's headers after "Name", the member header.
    QStringList page;
    // Per editor run: its title, then its table's headers after "Name" joined by blanks.
    QStringList editors;
    // The message boxes, in order.
    QStringList tips;
};

// Builds another page (so that texts set at construction follow an installed translation)
// and, with the test refusing the page's commits: Edit of the set of the id, New, then Delete
// of that set. Each editor is first refused for an empty name, then confirmed with a name.
template <typename Page, typename Editor>
ShownTexts refusedRoundTrip(int id, const char* editorTable)
{
    ShownTexts shown;
    Page page(nullptr);
    auto* table = page.template findChild<QTableWidget*>("fGroupTableWidget");
    shown.page << page.template findChild<QLabel*>("tableNameLable")->text()
               << page.template findChild<QPushButton*>("fEditBtn")->text();
    for (int col = 1; col < table->columnCount(); ++col)
        shown.page << table->horizontalHeaderItem(col)->text();
    shown.page << page.template findChild<QTableWidget*>("fTermTableWidget")->horizontalHeaderItem(0)->text();

    ModalScript modal;
    modal.onDialog<Editor>([&shown, editorTable](Editor* d) {
        shown.editors << d->windowTitle();
        auto* t = d->template findChild<QTableWidget*>(editorTable);
        QStringList headers;
        for (int col = 1; col < t->columnCount(); ++col)
            headers << t->horizontalHeaderItem(col)->text();
        shown.editors << headers.join(QLatin1Char(' '));
        auto* name = d->template findChild<QLineEdit*>("fNameEdit");
        name->clear();
        d->template findChild<QPushButton*>("fOkBtn")->click();
        name->setText(QStringLiteral("x"));
        d->template findChild<QPushButton*>("fOkBtn")->click();
    });
    table->setCurrentCell(TerminalPage::rowOf(table, id), 0);
    page.template findChild<QPushButton*>("fEditBtn")->click();
    page.template findChild<QPushButton*>("fNewBtn")->click();
    TerminalPage::selectIds(table, {id});
    page.template findChild<QPushButton*>("fDelBtn")->click();
    shown.tips = modal.texts();
    return shown;
}

} // namespace GroupPage
