#pragma once

#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxFieldMerge.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxNoticeBurst.h"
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
// the server holds it then (NxFieldMerge). The answer to a commit that came after its wait ran
// out settles it: a refusal is told naming the set, and reaches an editor still open.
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

protected:
    explicit NxGroupListPageBase(QWidget* parent);

    // Called by the page once its form is built: hides Config, sets the Edit text, the title
    // with its style, the columns of both tables (column 0 of the set table headed "Name") and
    // their look, and connects the buttons and the set table.
    void setupPage(const NxGroupPageForm& form, const QString& title, const QStringList& headers,
                   const QString& memberHeader);
    // Each visit of the page reads the list again (rereadList) and tells, with unreadText, an ask
    // of it that failed.
    void readOnVisit(NxListAskState& state, const QString& unreadText);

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
    // A commit's result for an add (kind 4) or an edit (5): true for 0; no answer in time tells
    // so and reads the list again; anything else shows "Setting Error!" and then "Add Error!" or
    // "Edit Error!". False for any failure.
    bool commitResult(int result, int kind);

    // A commit whose wait ran out was answered (the cache's late notice): an editor still open
    // for it takes the answer, and a refusal is told once, naming the set, unless a later send
    // of the same editor made the change meanwhile.
    void lateCommit(int cseq, int action, bool accepted, const QByteArray& name);

    // Asks the cache for the list again; the ask's result (0 read).
    virtual int rereadList() = 0;
    // Reads the list again before an OK sends: true when it was read; otherwise tells that
    // nothing was sent (the editor stays open with what was typed).
    bool readAgainForOk();

    // While an editor runs: its take of late answers (the CSeq and whether it was accepted).
    std::function<void(int, bool)> m_editorLate;
    // Late answers not to tell: sends of an editor whose later send made the change.
    QSet<int> m_quietLate;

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
    // The set whose members the member table shows, -1 for none.
    int m_shownId = -1;
    // The sets selected, and the current one, when the list was last drawn anew.
    QList<int> m_keptSelection;
    int m_keptCurrent = -1;
    // While the list is drawn anew its rows (and so the selection) go; the shown set stays.
    bool m_redrawing = false;
};

// The shared page for one record kind with its editor (constructed on a Record*). The page
// names its cache's calls and writes its rows; the flows are here.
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
    // Whether the cached set holds what the editor wrote (name and the kind's other fields).
    virtual bool holdsEdit(const Record& cached, const Record& typed) const = 0;
    // States each field the editor edits with its value at opening (base), the operator's
    // (mine) and the server's (current, which receives the merged value).
    virtual void mergeFields(NxFieldMerge& merge, const Record& base, const Record& mine, Record& current) const = 0;
    // A new top row for the set.
    virtual void addRow(const Record& record) = 0;
    // Rewrites the cells of an existing row; the id column stays.
    virtual void setRow(int row, const Record& record) = 0;
    virtual void showMembers(const Record& record) = 0;

    // A member list merged by member (NxFieldMerge::memberList).
    static void mergeMembers(const std::vector<int>& base, const std::vector<int>& mine, std::vector<int>& current)
    {
        NxFieldMerge::memberList(base, mine, current);
    }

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

    void editRecord(int id, int kind) override
    {
        // A new set keeps the record's defaults with id 0, which the editor opens as new.
        Record record;
        record.id = 0;
        if (kind != 4 && !cachedRecord(id, record))
            return;
        Edit edit(kind, record);
        Editor editor(&record);
        // A late answer reaches the send it answers while the editor is open.
        m_editorLate = [&edit](int cseq, bool accepted) { edit.lateAnswer(cseq, accepted); };
        // The send runs inside the editor's OK: a refusal shows its errors and gives the operator
        // the editor back with what was typed, and a second OK sends again.
        editor.setCommit([&] { return sendEdit(editor, edit, record); });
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
    // One editor's run: what its sends are counted from and what they were.
    struct Edit
    {
        Edit(int kind, const Record& opened) : kind(kind), action(kind), base(opened) {}

        // What the operator chose: 4 New, 5 Edit.
        const int kind;
        // The change a send settles: an add until the set is known to stand, then a change.
        int action;
        // The set as the editor opened it, or as it was added: the operator's changes are what
        // differs from it.
        Record base;
        // What the last send sent, and its CSeq.
        Record sent;
        int sentCSeq = -1;
        // Sends whose wait ran out, by CSeq.
        QList<int> unanswered;
        NxDialogChange change;

        void lateAnswer(int cseq, bool accepted)
        {
            if (cseq != sentCSeq)
                return;
            change.lateAnswer(accepted ? 0 : 1);
            if (accepted)
                madeAdd();
        }

        // The last send's add stands: the next send changes that set.
        void madeAdd()
        {
            if (action != 4)
                return;
            action = 5;
            base = sent;
        }
    };

    // The commit step of the editor's OK, the typed values in `typed`. After a send whose answer
    // did not come in time, and before any change, the list is read again: a change merges the
    // operator's edits over the set the server holds now (and sends nothing when that set is
    // gone), and an add counts as made only when the server holds the set sent with every value
    // typed.
    bool sendEdit(Editor& editor, Edit& edit, Record& typed)
    {
        if ((edit.action == 5 || edit.change.unanswered()) && !readAgainForOk())
            return false;
        if (edit.action == 4 && edit.change.unanswered()) {
            Record held;
            if (cachedRecord(edit.sent.id, held) && holdsEdit(held, edit.sent))
                edit.madeAdd();
        }
        Record out = typed;
        if (edit.action == 5) {
            out.id = edit.base.id;
            Record current;
            if (!cachedRecord(edit.base.id, current)) {
                NxModal::message(NxDeletedWatch::deletedText());
                editor.reject();
                return false;
            }
            NxFieldMerge merge;
            mergeFields(merge, edit.base, typed, current);
            if (!merge.resolve())
                return false;
            out = current;
        }
        const int result = edit.change.run(
            [&] {
                // A new set's id is taken at each send, from the cache as it is then.
                if (edit.action == 4)
                    out.id = NxNewIdStep::newId(largestCachedId());
                edit.sent = out;
                // This send settles the operator's change and its own outcome is told: a late
                // refusal of an earlier send, even one that comes while this one waits, is not.
                for (int cseq : edit.unanswered)
                    m_quietLate.insert(cseq);
                return commit(out, edit.action, &edit.sentCSeq);
            },
            [&] {
                // An unanswered change stands when the server's set holds what is to be sent.
                Record held;
                return edit.action == 5 && cachedRecord(out.id, held) && holdsEdit(held, out);
            });
        if (result == NxUnanswered::NoAnswer) {
            edit.unanswered << edit.sentCSeq;
        } else if (result == 0) {
            for (int cseq : edit.unanswered)
                m_quietLate.insert(cseq);
        }
        return commitResult(result, edit.kind);
    }

private:
    // The copy being drawn by a fill.
    QList<Record> m_fill;
};
