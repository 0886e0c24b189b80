/*
 * Carries the books of a terminal dialog from the first read to the OK. readBook() fetches a
 * book's base, openBooks() wraps each book that was read in an edit able to compare, read again
 * and send, and storeBooks() commits those edits one after another. The lists have to be filled
 * between the first two steps, because openBooks() takes what they show as the operator's starting
 * point. The remaining functions supply candidates for the lists and turn rows and items into the
 * texts that are compared and stored.
 */
#include "ui/terminals/NxBookDialog.h"

#include "core/NxRequestParam.h"
#include "model/devices/NxBookItem.h"
#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/terminals/NxTerminalPageSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

NxBookDialog::NxBookDialog(int terminalId)
    : drag(this)
    , terminalId(terminalId)
    , watch(new NxDeletedWatch(this, terminalId))
{
}

NxBookDialog::~NxBookDialog() = default;

void NxBookDialog::initHead(QLabel* icon, QLabel* caption, const QString& title)
{
    // With tracking on, mouseMoveEvent() also runs while no button is held, so drag sees those
    // moves too.
    setMouseTracking(true);
    icon->setPixmap(QPixmap(":/images/edit20x20.png"));
    setWindowIcon(QIcon(":/images/edit20x20.png"));
    setWindowTitle(title);
    caption->setText(title);
}

void NxBookDialog::connectCloseButtons(QPushButton* cancel, QPushButton* close)
{
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

// The result is 0 on success; the answer itself is picked up afterwards through book.held().
int NxBookDialog::askBook(const Book& book)
{
    NxRequestParam param;
    param.code = book.readCode;
    param.id = terminalId;
    return requestBook(param);
}

bool NxBookDialog::readBook(Book& book)
{
    book.read = askBook(book) == 0;
    if (!book.read) {
        book.page->setEnabled(false);
        book.page->setToolTip(book.unreadTip);
        return false;
    }
    // Copied now, because a later read of this book replaces what held() returns.
    book.base = book.held();
    return true;
}

// The callbacks set here keep a pointer to the Book, so each Book must stay at its address for as
// long as its edit is used.
void NxBookDialog::openBooks(std::initializer_list<Book*> books)
{
    for (Book* bookAt : books) {
        Book& book = *bookAt;
        // An unread book gets no edit, and the empty pointer is what makes storeBooks() pass over
        // it.
        if (!book.read)
            continue;
        auto texts = [&book](const QList<NxBookItem>& items) {
            NxBookList list;
            list.items.reserve(static_cast<size_t>(items.size()));
            for (const NxBookItem& item : items)
                list.items.push_back(book.text(item));
            return list;
        };
        std::function<QString(const std::vector<std::string>&)> show = book.show;
        if (!show)
            show = [](const std::vector<std::string>& items) { return NxRecordEdit<NxBookList>::valueText(items); };
        book.edit = std::make_shared<NxRecordEdit<NxBookList>>(texts(book.base));
        book.edit->members(
            book.label, [](const NxBookList& list) { return list.items; },
            [](NxBookList& list, const std::vector<std::string>& items) { list.items = items; }, show,
            book.ordered);
        // The cache's copy holds only the answer of the last read: a read that fails leaves the
        // book as read at opening (the edit's base).
        book.edit->setReadAgain([this, bookAt, texts](NxBookList& out) {
            if (askBook(*bookAt) != 0)
                return NxEdit::Unread;
            out = texts(bookAt->held());
            return NxEdit::Holds;
        });
        book.edit->setSend([this, bookAt](NxBookList& sent, int*) {
            NxRequestParam param;
            param.code = bookAt->storeCode;
            param.id = terminalId;
            param.text = nxJoinItems(sent.items);
            return sendBook(param);
        });
        book.edit->setRefusedText(book.error);
        book.edit->setSendUnchanged(book.alwaysStored);
        book.edit->setWatch(watch);
        // What the list shows may differ from the base, for instance when the base names a
        // terminal the dialog does not offer. Handing it over here keeps such a difference from
        // counting as the operator's change.
        book.edit->opened(NxBookList{book.mine()});
    }
}

bool NxBookDialog::storeBooks(std::initializer_list<Book*> books, const QString& settingsStored)
{
    bool settled = true;
    for (Book* book : books) {
        // A book unread at opening is never stored: its empty list would replace the server's.
        if (!book->edit)
            continue;
        // Set anew on each OK, since the text depends on whether the settings went out this time.
        book->edit->setRefusedText(settingsStored.isEmpty() ? book->error : settingsStored.arg(book->error));
        if (book->edit->commit(*this, NxBookList{book->mine()}))
            continue;
        // The edit told the deletion and closed the dialog: nothing further is sent for it.
        if (watch->deleted())
            return false;
        settled = false;
    }
    return settled;
}

void NxBookDialog::forEachMicCandidate(std::optional<int> exceptMic,
                                       const std::function<void(const NxBaseTerminal&)>& add)
{
    for (const NxMic& m : NxD52ListMgr::instance()->getD52List())
        add(m);
    for (const NxMic& m : NxD54ListMgr::instance()->getD54List())
        add(m);
    NxMicListMgr* mics = NxMicListMgr::instance();
    if (QList<NxMic>* list = mics->lockMicList()) {
        for (const NxMic& m : *list) {
            // An empty exceptMic differs from every id, so nothing is skipped; with 7, only
            // terminal 7 is. The lock is held while add runs, so add should be short and copy what
            // it needs.
            if (m.terminalId != exceptMic)
                add(m);
        }
        mics->unlock();
    }
}

QList<NxSsTask> NxBookDialog::soundSourceTasks()
{
    QList<NxSsTask> tasks;
    for (const NxSsTask& task : NxSsTaskDataMgr::instance()->getTaskList()) {
        if (task.kind == 1)
            tasks << task;
    }
    return tasks;
}

Qt::CheckState NxBookDialog::bookState(const QList<NxBookItem>& book, int id)
{
    return nxBookHolds(book, id) ? Qt::Checked : Qt::Unchecked;
}

// Must give the same decimal text as checkedIdItems(), such as "12", or a stored item would not
// match its own checked row.
std::string NxBookDialog::idText(const NxBookItem& item)
{
    return std::to_string(item.itemId);
}

std::vector<std::string> NxBookDialog::checkedIdItems(const QTableWidget* table)
{
    std::vector<std::string> items;
    for (int id : nxCheckedIds(table))
        items.push_back(std::to_string(id));
    return items;
}

std::string NxBookDialog::TypedRows::rowType(int row) const
{
    const QTableWidgetItem* type = table->item(row, typeColumn);
    return type ? type->text().toStdString() : std::string();
}

// Needs the cell in column 0, which holds the id; both callers test for it first. Type part "mic"
// and id 12 give "mic_12".
std::string NxBookDialog::TypedRows::rowText(int row) const
{
    return typePart(rowType(row)) + "_" + std::to_string(table->item(row, 0)->data(Qt::UserRole).toInt());
}

std::vector<std::string> NxBookDialog::TypedRows::checked() const
{
    std::vector<std::string> items;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* name = table->item(row, 0);
        if (name && name->checkState() == Qt::Checked)
            items.push_back(rowText(row));
    }
    return items;
}

// Going through the matching row, ticked or not, gives the item exactly the text checked() would
// write for it. The first matching row decides.
std::string NxBookDialog::TypedRows::itemText(const NxBookItem& item) const
{
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* name = table->item(row, 0);
        if (name && names(item, name->data(Qt::UserRole).toInt(), rowType(row)))
            return rowText(row);
    }
    return ownType(item) + "_" + std::to_string(item.itemId);
}

void NxBookDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxBookDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxBookDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
