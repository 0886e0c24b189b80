#pragma once

#include "model/devices/NxListCache.h"
#include "model/devices/NxNoticeBatch.h"
#include "ui/base/NxLateRemovals.h"
#include "ui/base/NxNoticeBurst.h"
#include "ui/base/NxSlicedFill.h"
#include "ui/base/NxTerBaseCtr.h"
#include "ui/base/NxUnanswered.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <functional>

class Ui_fCommonTableForm;

// The text of a peer's number from a fixed table, translated in `context`; `fallback` for a
// number outside the table. The table entries are marked with QT_TRANSLATE_NOOP by the caller.
QString nxLookupText(const char* context, const char* const* texts, int count, int index,
                     const char* fallback);

template <int N>
QString nxLookupText(const char* context, const char* const (&texts)[N], int index, const char* fallback)
{
    return nxLookupText(context, texts, N, index, fallback);
}

// The removal check of a page whose state 0 is its off-line state: a state the page draws with
// the text of state 0 (a number outside its table falls back to it) is off line, so the check
// never refuses a terminal the operator sees as off line.
inline bool nxDrawnOffLine(QString (*stateText)(int), int state)
{
    return stateText(state) == stateText(0);
}

// What a page of the shared list form changes on it: the title, the columns, which of the
// four buttons show and what two of them read. An empty text keeps the form's own.
struct NxCommonTableLook
{
    QString title;
    QStringList headers;
    bool showConfig = false;
    bool showNew = false;
    bool showEdit = true;
    bool showDelete = true;
    QString configText;
    QString editText;
};

// The part of the shared list controller that does not depend on the record kind: the form's
// set-up and the ids of the current and selected rows (column 0, role 256).
//
// A page with a form of its own (the LED-microphone page) is made without the shared form: the
// controller then works on the page's tableWidget(), and applyLook sets only the table.
class NxCommonTableCtrl
{
public:
    NxCommonTableCtrl(NxTerBaseCtr& page, Ui_fCommonTableForm& form);
    explicit NxCommonTableCtrl(NxTerBaseCtr& page);
    virtual ~NxCommonTableCtrl();

    NxCommonTableCtrl(const NxCommonTableCtrl&) = delete;
    NxCommonTableCtrl& operator=(const NxCommonTableCtrl&) = delete;

    // The page's window set-up: table look, title (with the form's label style again), buttons,
    // columns and their header items.
    void applyLook(const NxCommonTableLook& look);

    QTableWidget* table() const;
    // Only for a controller made with the shared form.
    Ui_fCommonTableForm& form() const { return *m_form; }
    // Id of the current row, -1 when there is none.
    int currentId() const;
    // Id of the row a one-row action works on (NxTableHelper::selectedCurrentRow), -1 when no
    // row is selected.
    int selectedId() const;
    // Ids of the selected rows, walking the selected items from the last to the first and
    // taking column-0 items only; each id once.
    QList<int> selectedIds() const;

protected:
    NxTerBaseCtr& m_page;
    Ui_fCommonTableForm* m_form;
};

// The out-of-line steps the typed controllers share.
namespace NxCommonTableDetail {
// A new item with the text and the id (as int) in role 256.
void setCell(QTableWidget* table, int row, int col, const QString& text, int id);
// "Delete current record?"; true for OK.
bool confirmDelete();
// "Terminal can not be removed without offline!"
void showOnlineRefusal();
void showError(const QString& text);
} // namespace NxCommonTableDetail

// The shared list controller of one record kind: refill, change, removal and the delete flow
// of the pages built on fCommonTableForm. A page sets the hooks that reach its cache and the
// texts of its rows; the page's slots call the operations.
//
// Rows: each refilled record gets a new top row (row 0), so a list drawn in cache order shows
// reversed. Column 0 carries the record id in role 256, every other cell 0.
template <typename Record>
class NxCommonTable : public NxCommonTableCtrl
{
public:
    using NxCommonTableCtrl::NxCommonTableCtrl;

    // A copy of the cache's records in cache order; false while the cache holds no list.
    std::function<bool(QList<Record>& out)> records;
    // A copy of one cached record; false when the cache has none.
    std::function<bool(int id, Record& out)> find;
    // The cell texts of one record, column 0 first.
    std::function<QStringList(const Record& record)> cells;
    // Optional: colours or alignment after the cells of a row were written.
    std::function<void(int row, const Record& record)> decorate;
    // The removal request of one record; its request result (only 0 is done).
    std::function<int(const Record& record)> remove;
    // Whether the page takes the row out itself when the removal was done; false when the
    // cache's deleted notice does it.
    bool removeRowWhenDone = true;
    // Shown (Tips, OK) for a removal whose result is not 0; empty shows nothing.
    QString deleteErrorText;
    // Set where a refusal (result 1) already reaches the operator with the server's own text,
    // through the play-terminal cache's removal-failure notice: deleteErrorText is then shown
    // only for a removal that got no answer or was not sent.
    bool refusalShownByNotice = false;
    // The column whose text names a record in a message (a late refusal of its removal).
    int nameColumn = 0;
    // Optional: whether the record is off line for the removal check. The page sets it to what
    // its state column draws as off line; without it only state 0 is.
    std::function<bool(const Record& record)> offLine;

    // records and find read from a list cache of the kind (copies taken under its lock).
    void readFrom(NxListCache<Record>* cache)
    {
        records = [cache](QList<Record>& out) {
            QList<Record>* list = cache->lockList();
            if (!list)
                return false;
            out = *list;
            cache->NxListCache<Record>::unlock();
            return true;
        };
        find = [cache](int id, Record& out) { return cache->getRecord(id, out); };
    }

    // The cache's list notice: clear and add one top row per record, so the last record is on
    // top. Nothing while the cache holds no list. A long list is drawn in slices (NxSlicedFill).
    void refill()
    {
        QList<Record> list;
        if (!records || !records(list))
            return;
        m_fill = list;
        // From the last record to the first, each row appended: the rows a top insert of each
        // record in list order gives, without moving every row drawn before.
        const int count = m_fill.size();
        m_slices.start(m_page.widget(), table(), count,
                       [this, count](int i) { writeCells(appendRow(), m_fill.at(count - 1 - i), 0); },
                       [this] { fillFinished(); });
    }

    // True while a refill adds rows, or waits for the next turn to draw a burst of new records.
    bool filling() const { return m_slices.filling() || m_adds.overflowDue(); }

    // The cache's changed notice: rewrite the row of the id (the page's updateRow), or add the
    // record as the top row; a record the cache no longer holds changes nothing.
    void change(int id)
    {
        // While a fill runs, the row is drawn again when it ends (in slices): a push of thousands
        // of records is thousands of notices in one turn, each of them only noted.
        if (m_slices.noteChanged(id))
            return;
        // A burst of new records waits for its refill, which draws every record.
        if (m_adds.overflowDue())
            return;
        const int row = m_page.findRowById(id);
        if (row >= 0) {
            // A push of many changed records, told together: their rows are drawn again in
            // slices from the next turn, and the notices that follow only note their ids.
            if (NxNoticeBatch::left() >= BurstLimit) {
                m_slices.redrawLater(m_page.widget(), id, heldTest(), [this](int held) { redrawAfterFill(held); },
                                     [this](int gone) { m_page.removeRowById(gone); });
                return;
            }
            // The page's rewrite: some pages rewrite column 0 too.
            m_page.updateRow(row, id);
            return;
        }
        // A push of many new records: past the first few of a turn (or at once, when the rest of
        // the push told together would pass them), one refill draws them all.
        if (!m_adds.take(m_page.widget(), NxNoticeBatch::addedLeft()))
            return;
        Record record;
        if (find && find(id, record))
            addRow(record);
    }

    // Rewrites every cell but column 0 from the cached record (the page's updateRow).
    void updateRow(int row, int id)
    {
        Record record;
        if (find && find(id, record))
            writeCells(row, record, 1);
    }

    // The cache's deleted notice.
    void removal(int id)
    {
        m_page.removeRowById(id);
        // The fill may not have drawn the row yet.
        m_slices.noteChanged(id);
    }

    // A new row 0 filled from the record.
    void addRow(const Record& record)
    {
        table()->insertRow(0);
        writeCells(0, record, 0);
    }

    // The delete button: confirm, then for each selected id ask the cache to remove an off-line
    // record. The ids are taken before the first request and each row is found again by id after
    // it, since a request processes events and a list push may redraw the table meanwhile.
    void deleteSelected()
    {
        if (selectedIds().isEmpty())
            return;
        if (!NxCommonTableDetail::confirmDelete())
            return;
        // Taken after the confirmation: the rows may have been redrawn while it was open.
        const QList<int> ids = selectedIds();
        bool unanswered = false;
        for (int id : ids) {
            Record record;
            if (!find || !find(id, record))
                continue;
            if (!(offLine ? offLine(record) : NxTerBaseCtr::isOffLine(record.status))) {
                NxCommonTableDetail::showOnlineRefusal();
                continue;
            }
            NxLateRemovals::instance()->sending(id);
            const int result = remove ? remove(record) : -1;
            if (result == 0) {
                if (removeRowWhenDone)
                    m_page.removeRowById(id);
            } else if (result == NxResult::NoAnswer) {
                // A refusal that comes later is told naming the record.
                NxLateRemovals::instance()->unanswered(id, cells ? cells(record).value(nameColumn) : QString());
                unanswered = true;
            } else if (refusalShownByNotice && result == NxResult::Refused) {
                // One box for one refusal: the notice shows the server's text.
            } else if (!deleteErrorText.isEmpty()) {
                NxCommonTableDetail::showError(deleteErrorText);
            }
        }
        // No refusal: the server may have removed them. Told once; the list read again shows.
        if (unanswered)
            NxUnanswered::tell(NxResult::NoAnswer, QString(), reread);
    }

    // Asks the cache for its list again, after a removal whose answer did not come in time.
    std::function<void()> reread;

protected:
    // A record changed or removed while the rows were drawn from the older copy: drawn again as a
    // changed notice draws it, or its row removed when the cache no longer holds it.
    virtual void redrawAfterFill(int id) { change(id); }

    // Ids changed or removed while a fill runs (noteChanged), drawn again when it ends.
    NxSlicedFill m_slices;

private:
    int appendRow()
    {
        const int row = table()->rowCount();
        table()->insertRow(row);
        return row;
    }

    // Whether the cache still holds a record of the id.
    std::function<bool(int)> heldTest()
    {
        return [this](int id) {
            Record record;
            return find && find(id, record);
        };
    }

    void fillFinished()
    {
        m_fill.clear();
        m_slices.redrawChangedInSlices(heldTest(), [this](int id) { redrawAfterFill(id); },
                                       [this](int id) { m_page.removeRowById(id); });
    }

    void writeCells(int row, const Record& record, int firstColumn)
    {
        const QStringList texts = cells ? cells(record) : QStringList();
        for (int col = firstColumn; col < texts.size(); ++col)
            NxCommonTableDetail::setCell(table(), row, col, texts.at(col), col == 0 ? record.terminalId : 0);
        if (decorate)
            decorate(row, record);
    }

    // The copy being drawn by a fill.
    QList<Record> m_fill;
    // Each new top row moves every row below it: a burst beyond this many is drawn by a refill;
    // a push of more changed records than this is drawn again in slices.
    static constexpr int BurstLimit = 64;
    NxNoticeBurst m_adds{BurstLimit, [this] { refill(); }};
};
