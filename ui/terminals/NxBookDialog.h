#pragma once

#include "model/devices/NxBookItem.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxDragMove.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/base/ShadowWidget.h"

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class NxBaseTerminal;
struct NxRequestParam;
class NxSsTask;
class QLabel;
class QPushButton;
class QTableWidget;

// One book as a record of the edit path: the texts of its items, in the order stored.
struct NxBookList
{
    std::vector<std::string> items;
};

// Base of the settings dialogs of the terminals whose lists ("books") the server keeps: the
// server microphone and the mobile terminal. The dialog is frameless and dragged by its
// surface; it reads each book of the edited terminal when it opens and stores on OK each book
// the operator changed, through the edit path (NxRecordEdit) over the book read again (no notice
// tells of another console's store), and it draws its choice lists from the candidates below.
//
// Texts shown by the dialogs are handed in by them, so they keep their own translation context.
class NxBookDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
protected:
    explicit NxBookDialog(int terminalId);
    ~NxBookDialog() override;

    // The cache's sub-list read of the edited terminal (the answer replaces the cache's copy of
    // that book before it returns), and its book store; the request results.
    virtual int requestBook(NxRequestParam& param) = 0;
    virtual int sendBook(NxRequestParam& param) = 0;

    // Mouse tracking, the title row's icon, and the caption, also the window title.
    void initHead(QLabel* icon, QLabel* caption, const QString& title);
    // Cancel rejects, the title row's close button closes.
    void connectCloseButtons(QPushButton* cancel, QPushButton* close);

    // One book of the edited terminal. The dialog reads it when it opens and keeps that copy as
    // the base; its OK stores the operator's changes (what the list shows against what it showed
    // at opening) on the book read again, since another console may have stored the book
    // meanwhile and no notice tells of it.
    struct Book
    {
        Book() = default;
        Book(int readCode, int storeCode, QWidget* page, const QString& label, const QString& unreadTip,
             const QString& error, std::function<QList<NxBookItem>()> held,
             std::function<std::string(const NxBookItem&)> text, std::function<std::vector<std::string>()> mine)
            : readCode(readCode), storeCode(storeCode), page(page), label(label), unreadTip(unreadTip),
              error(error), held(std::move(held)), text(std::move(text)), mine(std::move(mine))
        {
        }

        int readCode = 0;
        int storeCode = 0;
        // The list page: disabled, with unreadTip (which names the book), when the book could
        // not be read at opening.
        QWidget* page = nullptr;
        // The book's name in a question.
        QString label;
        QString unreadTip;
        // Shown when the server refuses the store.
        QString error;
        // The cache's copy of the book, as the last read of readCode left it.
        std::function<QList<NxBookItem>()> held;
        // The text an item is stored as, the one the dialog writes for the row that lists it.
        std::function<std::string(const NxBookItem&)> text;
        // The items the list shows now, as OK stores them.
        std::function<std::vector<std::string>()> mine;
        // How a list of items is shown in a question; the items joined by blanks without one.
        std::function<QString(const std::vector<std::string>&)> show;
        // An order the operator sets (the sound-source list): a book both changed is asked. A
        // check list's book merges the operator's ticks and unticks into the server's.
        bool ordered = false;
        // Stored on every OK, touched or not, while the server still holds the base.
        bool alwaysStored = false;
        bool read = false;
        QList<NxBookItem> base;
        // The edit of the book, from openBooks() on.
        std::shared_ptr<NxRecordEdit<NxBookList>> edit;
    };

    // Reads the book; false when the read failed. Such a book is never stored, since its empty
    // table would replace the server's list: its page is disabled and carries its unread tip. On
    // success the book's base is the copy read.
    bool readBook(Book& book);
    // Once every list is filled: the edits of the books read, with what each list shows.
    void openBooks(std::initializer_list<Book*> books);
    // The books' part of the OK, after the terminal's own settings: each book read at opening
    // goes through its edit (over the book read again; a store that is refused shows the book's
    // error). Each book is stored or told on its own, so a refusal of one leaves the others
    // stored. `settingsStored`, when not empty, is the dialog's text saying that its settings
    // went to the server in this OK; a book's refusal is then told after it ("%1" the book's
    // error). True when every book is settled and the dialog may close; false keeps it open, or
    // the terminal was deleted and the dialog closed.
    bool storeBooks(std::initializer_list<Book*> books, const QString& settingsStored);

    // Watches the server's removal of the edited terminal; the dialog connects its cache.
    NxDeletedWatch& deletedWatch() { return *watch; }

    // The talk and monitor candidates both dialogs offer first, in this order: every call
    // microphone, every LED microphone, every server microphone but `exceptMic` (read under the
    // cache's lock).
    static void forEachMicCandidate(std::optional<int> exceptMic,
                                    const std::function<void(const NxBaseTerminal&)>& add);
    // The sound-source tasks (kind 1) of the task cache, in its order.
    static QList<NxSsTask> soundSourceTasks();
    // Checked when the book lists that id.
    static Qt::CheckState bookState(const QList<NxBookItem>& book, int id);
    // The item text of a book that lists ids: the id.
    static std::string idText(const NxBookItem& item);
    // The ids of the checked rows, from the top.
    static std::vector<std::string> checkedIdItems(const QTableWidget* table);

    // A check list whose rows are stored as "type_id" items: type is typePart applied to the text
    // of column typeColumn, id the row's id.
    struct TypedRows
    {
        const QTableWidget* table = nullptr;
        int typeColumn = 0;
        std::function<std::string(const std::string&)> typePart;
        // Whether a book item names the row of that id and type text.
        std::function<bool(const NxBookItem&, int id, const std::string& type)> names;
        // The type part of an item no row names (a terminal the dialog does not offer).
        std::function<std::string(const NxBookItem&)> ownType;

        // The checked rows, from the top.
        std::vector<std::string> checked() const;
        // The text of the row the item names; ownType for an item no row names.
        std::string itemText(const NxBookItem& item) const;

    private:
        std::string rowType(int row) const;
        std::string rowText(int row) const;
    };

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The book's read request; its result.
    int askBook(const Book& book);

    NxDragMove drag;
    int terminalId;
    NxDeletedWatch* watch;
};
