#pragma once

#include "ui/base/NxModal.h"
#include "ui/base/NxSlicedFill.h"
#include "ui/base/NxTerBaseCtr.h"
#include "ui/base/NxUnanswered.h"
#include "ui/terminals/NxNewIdStep.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>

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

    // Asks the cache for the list again (after a change whose answer did not come in time).
    virtual void rereadList() = 0;

    // Adds the top row of every cached set, in the cache's order.
    virtual void addListRows() = 0;

    // Ids changed or removed while a fill runs, drawn again when it ends.
    NxSlicedFill m_slices;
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
    // The set whose members the member table shows, -1 for none.
    int m_shownId = -1;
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
    // time, -1 failed (the cache then is unchanged).
    virtual int commit(const Record& record, int action) = 0;
    // Whether the cached set holds what the editor wrote (name and the kind's other fields).
    virtual bool holdsEdit(const Record& cached, const Record& typed) const = 0;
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
        QSet<int> idsBefore;
        for (const Record& held : cachedList())
            idsBefore.insert(held.id);
        Editor editor(&record);
        NxDialogChange change;
        // The send runs inside the editor's OK: a refusal shows its errors and gives the operator
        // the editor back with what was typed, and a second OK sends again. After a send whose
        // answer did not come in time, the list read again decides first whether it was made.
        editor.setCommit([&] {
            if (editor.deletedWatch().refuseDeleted()) {
                editor.reject();
                return false;
            }
            const int result = change.run(
                [&] {
                    // A new set's id is taken at each send, from the cache as it is then.
                    if (kind == 4)
                        record.id = NxNewIdStep::newId(largestCachedId());
                    return commit(record, kind);
                },
                [&] { return editSettled(record, kind, idsBefore); });
            return commitResult(result, kind);
        });
        NxModal::exec(editor);
    }

    // An add stands when a set of the typed name that was not cached before the editor opened
    // is cached now; an edit when the cached set holds what was typed.
    bool editSettled(const Record& typed, int kind, const QSet<int>& idsBefore) const
    {
        if (kind == 4) {
            for (const Record& held : cachedList()) {
                if (!idsBefore.contains(held.id) && held.name == typed.name)
                    return true;
            }
            return false;
        }
        Record held;
        return cachedRecord(typed.id, held) && holdsEdit(held, typed);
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
