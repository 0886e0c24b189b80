#pragma once

#include "ui/base/NxListVisit.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxNoticeBurst.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/base/NxSlicedFill.h"
#include "ui/base/NxTerBaseCtr.h"
#include "ui/base/NxUnanswered.h"
#include "ui/terminals/NxNewIdStep.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <string>

class NxListAskState;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// The widgets of a group page's form; the region and call-group forms have the same ones.
struct NxGroupPageForm
{
    QLabel* title = nullptr;
    QTableWidget* groups = nullptr;
    QTableWidget* members = nullptr;
    QPushButton* configBtn = nullptr;
    QPushButton* newBtn = nullptr;
    QPushButton* editBtn = nullptr;
    QPushButton* delBtn = nullptr;
};

// What the pages of named terminal sets (broadcast regions, call groups) share: the sets of one
// cache in a table (each row inserted at the top, so the last set of the list is on top), the
// members of the clicked set in a second table, and New, Edit and Delete through the kind's
// editor and cache. NxGroupListPage below states the record kind; each page states its columns,
// its members and its cache, and its own slots take the cache's notices.
//
// The server pushes no changes of these sets, so the list is read again on each visit of the
// page and before an edit is sent; an edit sends the operator's changes merged over the set as
// the server holds it then (NxRecordEdit). The answer to a commit that came after its wait ran
// out settles it: it reaches an editor still open, and a refusal no editor told is told naming
// the set.
//
// The texts written here ("Edit" and the error tips) are translated in the context of the
// page's own class, where each page's translations are.
class NxGroupListPageBase : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    ~NxGroupListPageBase() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;

    // Whether a visit's read of the list is out, or a fill of the list is still drawing rows.
    bool settling() const { return m_visitRead.running() || m_slices.filling(); }

protected:
    explicit NxGroupListPageBase(QWidget* parent);

    // Called by the page once its form is built: hides Config, sets the Edit text, the title
    // with its style, the columns of both tables (column 0 of the set table headed "Name") and
    // their look, and connects the buttons and the set table.
    void setupPage(const NxGroupPageForm& form, const QString& title, const QStringList& headers,
                   const QString& memberHeader);
    // Each visit of the page reads the list again (rereadList, aside: the window keeps its
    // clicks meanwhile) and tells, with unreadText, an ask of it that failed. With
    // `askedAtBuild` the cache asked for the list as the page was built, which stands for the
    // first visit's read.
    void readOnVisit(NxListAskState& state, const QString& unreadText, bool askedAtBuild);

    // The cache's list notice: clear the set table and add every cached set (a long list in
    // slices, NxSlicedFill); the member table keeps its rows while the set it shows is still
    // cached, and is emptied otherwise.
    void showList();
    // The cache's changed notice: add the set's row, or rewrite it; when it is the set the member
    // table shows, the member table follows.
    void changeRow(int id);
    // The cache's deleted notice: the set's row goes, and the member table is emptied when it
    // shows that set (or, with `anySet`, whichever set it shows).
    void removeSet(int id, bool anySet);
    void clearMembers();
    // A new top row of the member table: the name (local 8-bit) with the id in role 256.
    void addMemberRow(int id, const std::string& name);
    // "Tips" with the text of the page's context, OK only.
    void tip(const char* source) const;
    // What a refused add (kind 4) or change tells, in one box: "Setting Error!" over the add's
    // or the change's error.
    QString refusedText(int kind) const;
    // A commit whose wait ran out was answered (the cache's late notice): an editor still open
    // for it takes the answer, and a refusal is told once, naming the set, unless the editor
    // spoke for it (NxEdit::takeTold).
    void lateCommit(int cseq, int action, bool accepted, const QByteArray& name);

    // Asks the cache for the list again; the ask's result (0 read).
    virtual int rereadList() = 0;
    // What a list read again before an OK showed.
    enum ListRead { Listed, NoSets, Unread };
    virtual ListRead readListAgain() = 0;

    // While an editor runs: its take of late answers (the CSeq and whether it was accepted).
    std::function<void(int, bool)> m_editorLate;

    // Adds the top row of every cached set, in the cache's order.
    virtual void addListRows() = 0;

    // Ids changed or removed while a fill runs, drawn again when it ends.
    NxSlicedFill m_slices;
    // Each new top row moves every row below it: a burst of new sets beyond this many in a turn
    // is drawn by one refill in the next.
    NxNoticeBurst m_adds{64, [this] { showList(); }};
    // Called when a fill of the whole list ends: the sets selected before it are selected again.
    void fillEnded();
    // Adds the top row of the cached set of the id; false when the cache has none.
    virtual bool addCachedRow(int id) = 0;
    // Fills the member table from the cached set of the id; false when the cache has none.
    virtual bool showCachedMembers(int id) = 0;
    // Kind 4: a new set; kind 5: the cached set of the id (nothing when it is not cached).
    virtual void editRecord(int id, int kind) = 0;
    // Sends the removal of the cached set of the id. 0 when done or not cached; otherwise the
    // commit's result (NxUnanswered::NoAnswer when no answer came in time).
    virtual int deleteRecord(int id) = 0;

private slots:
    void slot_add_clicked();
    void slot_edit_clicked();
    void slot_delete_clicked();
    void widget_item_clicked(QTableWidgetItem* widget_item);
    // The keyboard moves the selection too: the member table follows it as it follows a click.
    void selectionMoved();

private:
    // Shows the members of the selected set (the current row when selected, else the topmost
    // selected), or none when no set is selected.
    void showSelectedMembers();
    QString pageText(const char* source) const;
    // Fills the member table from the cached set of the id, which it then shows.
    void showMembersOf(int id);

    NxGroupPageForm m_form;
    NxListAskState* m_listState = nullptr;
    // The visit's read of the list, off the GUI thread.
    NxAsideAsk m_visitRead;
    // The cache's ask at the page's build stands for the first visit's.
    bool m_askedAtBuild = false;
    // The set whose members the member table shows, -1 for none.
    int m_shownId = -1;
    // The sets selected, and the current one, when the list was last drawn anew.
    QList<int> m_keptSelection;
    int m_keptCurrent = -1;
    // While the list is drawn anew its rows (and so the selection) go; the shown set stays.
    bool m_redrawing = false;
};

// The shared page for one record kind with its editor (constructed on a Record*). The page
// names its cache's calls, states the editor's fields and writes its rows; the flows are here.
template <typename Record, typename Editor>
class NxGroupListPage : public NxGroupListPageBase
{
public:
    // Rewrites the row from the cached set; a set the cache no longer holds changes nothing.
    void updateRow(int row, int id) override
    {
        Record record;
        if (cachedRecord(id, record))
            setRow(row, record);
    }

protected:
    using NxGroupListPageBase::NxGroupListPageBase;

    // Copies taken under the cache's lock.
    virtual QList<Record> cachedList() const = 0;
    virtual bool cachedRecord(int id, Record& out) const = 0;
    // The largest cached id, 0 for none.
    virtual int largestCachedId() const = 0;
    // Action 4 add, 5 change, 6 delete; 0 done, NxUnanswered::NoAnswer when no answer came in
    // time (`sentCSeq` then names the commit's late answer), -1 failed (the cache then is
    // unchanged).
    virtual int commit(const Record& record, int action, int* sentCSeq = nullptr) = 0;
    // States the fields the editor edits (NxRecordEdit::field, members).
    virtual void stateFields(NxRecordEdit<Record>& edit) const = 0;
    // Has the edit look for the set an unanswered add made at the cache's notices (lookOn).
    virtual void lookForMade(NxRecordEdit<Record>& edit) = 0;
    // A new top row for the set.
    virtual void addRow(const Record& record) = 0;
    // Rewrites the cells of an existing row; the id column stays.
    virtual void setRow(int row, const Record& record) = 0;
    virtual void showMembers(const Record& record) = 0;

    void addListRows() override
    {
        m_fill = cachedList();
        m_slices.start(this, tableWidget(), m_fill.size(), [this](int i) { addRow(m_fill.at(i)); }, [this] {
            m_fill.clear();
            // Changes and removals that came meanwhile were drawn from the older copy.
            m_slices.redrawChanged(
                [this](int id) {
                    Record record;
                    return cachedRecord(id, record);
                },
                [this](int id) { changeRow(id); }, [this](int id) { removeRowById(id); });
            fillEnded();
        });
    }

    bool addCachedRow(int id) override
    {
        Record record;
        if (!cachedRecord(id, record))
            return false;
        addRow(record);
        return true;
    }

    bool showCachedMembers(int id) override
    {
        Record record;
        if (!cachedRecord(id, record))
            return false;
        showMembers(record);
        return true;
    }

    // One editor's run on the edit path (NxRecordEdit, docs/edits.md): the fields the page
    // states, the set as a list read again shows it (the cached set where that read fails), the
    // commit, and the kind's texts. An add takes a new id at each send; once its answer is late,
    // the set at that id that the console did not hold before is the one it made.
    void editRecord(int id, int kind) override
    {
        // A new set keeps the record's defaults with id 0, which the editor opens as new.
        Record record;
        record.id = 0;
        if (kind != 4 && !cachedRecord(id, record))
            return;
        NxRecordEdit<Record> edit(record, kind == 4);
        stateFields(edit);
        edit.setCurrentHeld([this, &edit](Record& out) { return cachedRecord(edit.base().id, out); });
        edit.setReadAgain([this, &edit](Record& out) {
            const ListRead read = readListAgain();
            if (read == NoSets)
                return NxEdit::Deleted;
            if (read == Unread)
                return NxEdit::Unread;
            return cachedRecord(edit.base().id, out) ? NxEdit::Holds : NxEdit::Deleted;
        });
        edit.setSend([this, &edit](Record& sent, int* cseq) {
            const bool adding = edit.adding();
            // A new set's id is taken at each send, from the cache as it is then.
            sent.id = adding ? NxNewIdStep::newId(largestCachedId()) : edit.base().id;
            return commit(sent, adding ? 4 : 5, cseq);
        });
        edit.setReread([this] { rereadList(); });
        edit.setRefusedText(refusedText(kind));
        edit.setName([](const Record& r) { return QString::fromLocal8Bit(r.name.c_str()); });
        // The console chose the id: a set there that was not held before the send is the one
        // the add made, whatever form the server gave its fields.
        edit.setListed([this] {
            typename NxRecordEdit<Record>::Listed listed;
            for (const Record& r : cachedList())
                listed.emplace_back(r.id, r);
            return listed;
        });
        edit.setChosenId([](const Record& r) { return r.id; });
        lookForMade(edit);
        Editor editor(&record);
        editor.writeShown();
        edit.opened(record);
        // A late answer reaches the send it answers while the editor is open.
        m_editorLate = [&edit](int cseq, bool accepted) { edit.lateAnswer(cseq, accepted ? 0 : 1); };
        editor.setCommit([&] {
            // No notice brings these sets: over an add whose answer has not come, the list is
            // read first, so a set the add made is found.
            if (edit.adding() && edit.unanswered())
                rereadList();
            return edit.commit(editor, record);
        });
        NxModal::exec(editor);
        m_editorLate = {};
    }

    int deleteRecord(int id) override
    {
        Record record;
        if (!cachedRecord(id, record))
            return 0;
        return commit(record, 6);
    }

private:
    // The copy being drawn by a fill.
    QList<Record> m_fill;
};
