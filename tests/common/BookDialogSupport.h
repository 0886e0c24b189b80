#pragma once

#include "common/TerminalScreenSupport.h"
#include "sim/SimInstallation.h"

#include <QMetaType>
#include <QScopeGuard>
#include <QStringList>
#include <QTableWidget>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One book table of the simulated installation: each row is owned by a terminal ("terminalId")
// and lists an id under `itemKey`, for the terminal books with its type code under `typeKey`.
struct SimBook
{
    std::string table;
    std::string itemKey;
    std::string typeKey; // empty: the book lists no types
    std::string store = std::string(); // the packet type of its store, where a test looks for it
};
Q_DECLARE_METATYPE(SimBook)

// The owner's items in the server's order: "id", or "type:id" for a book with types.
inline QStringList storedBook(SimInstallation& installation, const SimBook& book, int owner)
{
    QStringList items;
    for (const Json::Value& row : installation.rowsCopy(book.table)) {
        if (row["terminalId"].asString() != std::to_string(owner))
            continue;
        const std::string id = row[book.itemKey].asString();
        items << QString::fromStdString(book.typeKey.empty() ? id : row[book.typeKey].asString() + ":" + id);
    }
    return items;
}

// Stores the owner's book as another console's OK does, without any notice: the owner's rows
// replaced by `items` (written as storedBook reads them), in that order.
inline void storeBookMeanwhile(SimInstallation& installation, const SimBook& book, int owner, const QStringList& items)
{
    std::lock_guard<std::recursive_mutex> guard(installation.lock());
    SimTable* table = installation.table(book.table);
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& row : table->rows()) {
        if (row["terminalId"].asString() != std::to_string(owner))
            kept.append(row);
    }
    table->rows() = kept;
    int order = 1;
    for (const QString& item : items) {
        const QStringList parts = item.split(':');
        Json::Value row(Json::objectValue);
        row[table->idKey()] = std::to_string(table->nextId());
        row["terminalId"] = std::to_string(owner);
        row[book.itemKey] = parts.last().toStdString();
        if (!book.typeKey.empty())
            row[book.typeKey] = parts.first().toStdString();
        row["orderId"] = std::to_string(order++);
        table->insert(row);
    }
}

// Keeps the rows of the named tables and puts them back when it goes, so that a test that
// stores books leaves the demo installation's for the next.
class KeptTables
{
public:
    KeptTables(SimInstallation& installation, const std::vector<std::string>& names)
        : m_installation(installation)
    {
        for (const std::string& name : names)
            m_kept.emplace_back(name, installation.rowsCopy(name));
    }
    ~KeptTables()
    {
        std::lock_guard<std::recursive_mutex> guard(m_installation.lock());
        for (const auto& table : m_kept)
            m_installation.table(table.first)->rows() = table.second;
    }
    KeptTables(const KeptTables&) = delete;
    KeptTables& operator=(const KeptTables&) = delete;

private:
    SimInstallation& m_installation;
    std::vector<std::pair<std::string, Json::Value>> m_kept;
};

// The operator's choice of the entry of that id in a list: a check list's row is clicked (which
// ticks or unticks it); a candidate list without check boxes hands the row on by a double click.
inline void pickEntry(QTableWidget* list, int id)
{
    const int row = rowWithId(list, id);
    QVERIFY2(row >= 0, qPrintable(QString("no row %1 in %2").arg(id).arg(list->objectName())));
    if (list->item(row, 0)->flags() & Qt::ItemIsUserCheckable) {
        clickRow(list, row);
        return;
    }
    list->selectRow(row);
    emit list->cellDoubleClicked(row, 0);
}

// Two consoles on the books of one terminal, the rows of a table over the books: `book` holds
// `opened` and `untouched` holds `untouchedOpened` when the dialog of `owner` opens; another
// console then stores `theirs` for the one and `untouchedTheirs` for the other; the operator
// picks entry `picked` of `list`, and OK stores `stored` for the book (the server's list with
// the operator's change on it) and leaves the other book as the other console stored it: no
// store of it is sent (where its SimBook names the store).
inline void bookMergeColumns()
{
    QTest::addColumn<int>("owner");
    QTest::addColumn<SimBook>("book");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("theirs");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<SimBook>("untouched");
    QTest::addColumn<QStringList>("untouchedOpened");
    QTest::addColumn<QStringList>("untouchedTheirs");
}

// The row's flow; openDialog() opens the settings dialog of `owner`.
template <typename Script, typename OpenDialog>
void checkBookMerge(SimServer& sim, SimInstallation& installation, const Script& script, OpenDialog openDialog)
{
    QFETCH(int, owner);
    QFETCH(SimBook, book);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, theirs);
    QFETCH(QString, list);
    QFETCH(int, picked);
    QFETCH(QStringList, stored);
    QFETCH(SimBook, untouched);
    QFETCH(QStringList, untouchedOpened);
    QFETCH(QStringList, untouchedTheirs);
    storeBookMeanwhile(installation, book, owner, opened);
    storeBookMeanwhile(installation, untouched, owner, untouchedOpened);
    const auto dialog = openDialog();
    storeBookMeanwhile(installation, book, owner, theirs);
    storeBookMeanwhile(installation, untouched, owner, untouchedTheirs);
    pickEntry(child<QTableWidget>(dialog.get(), list.toLatin1().constData()), picked);
    sim.clearReceived();
    pressOk(dialog.get());
    QCOMPARE(script.texts(), QStringList{});
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(storedBook(installation, book, owner), stored);
    QCOMPARE(storedBook(installation, untouched, owner), untouchedTheirs);
    if (!untouched.store.empty())
        QVERIFY(sim.received("POST", untouched.store).empty());
}

// A book read again at OK that fails (refused, answered after the wait, or answered with no
// list): nothing is told and the OK does not stay: the operator's pick goes onto the book as read
// at opening, and the dialog closes. The book holds `opened` when the dialog opens; `subtype`
// names the book's read, `store` its store's packet type; `readAgain` is "refused", "late" or the
// body the read is answered with.
inline void failedReadAgainColumns()
{
    QTest::addColumn<int>("owner");
    QTest::addColumn<SimBook>("book");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QString>("subtype");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("readAgain");
    QTest::addColumn<QStringList>("stored");
}

// The row's flow; openDialog() opens the settings dialog of `owner`.
template <typename Fixture, typename Script, typename OpenDialog>
void checkFailedReadAgain(Fixture& fixture, const Script& script, OpenDialog openDialog)
{
    QFETCH(int, owner);
    QFETCH(SimBook, book);
    QFETCH(QStringList, opened);
    QFETCH(QString, list);
    QFETCH(int, picked);
    QFETCH(QString, subtype);
    QFETCH(QString, store);
    QFETCH(QString, readAgain);
    QFETCH(QStringList, stored);
    SimInstallation& installation = *fixture.installation;
    const std::string read = subtype.toStdString();
    auto restore = qScopeGuard([&] {
        fixture.sim.refuseNext(read, 0);
        fixture.sim.answerNextWith(read, "", 0);
        fixture.sim.holdAnswer(read, 0, 0);
        fixture.sim.releaseHeld();
    });
    storeBookMeanwhile(installation, book, owner, opened);
    const auto dialog = openDialog();
    pickEntry(child<QTableWidget>(dialog.get(), list.toLatin1().constData()), picked);
    if (readAgain == "refused")
        fixture.sim.refuseNext(read);
    else if (readAgain == "late")
        fixture.sim.holdAnswer(read, 600000); // released when the row ends
    else
        fixture.sim.answerNextWith(read, readAgain.trimmed().toStdString());
    fixture.sim.clearReceived();
    pressOk(dialog.get());
    // Sent on the operator's word (the script answers Yes).
    QCOMPARE(script.texts(), QStringList{QStringLiteral("The server's record could not be read again: changes another "
                                                        "console made since this console last read it would be "
                                                        "replaced. Send anyway?")});
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(fixture.sim.received("POST", store.toStdString()).size(), size_t(1));
    QCOMPARE(storedBook(installation, book, owner), stored);
}
