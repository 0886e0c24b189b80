/*
 * Fills the widgets with which a task editor chooses what a task plays and for how long, and reads
 * the choice back. load() treats the record's content by its type: a list of paths for type 1, a
 * capture unit's id for type 2, plain text for type 3. From then on the operator's actions change
 * m_playList together with the play table, and m_chosenCapRow together with the ticked box. The
 * editor collects the result through the getters, as nothing here writes into the task record.
 */
#include "ui/tasks/NxTaskContent.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxCapListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/services/NxFtpClient.h"
#include "model/services/NxSsTask.h"
#include "ui/base/NxJoinedText.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxMediaViewCtrl.h"
#include "ui/tasks/NxBaseTaskMgrForm.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimeEdit>

#include <algorithm>
#include <cstdlib>
#include <set>

const char nxContentSeparator[] = "@#$%";

namespace {

// Equals Qt::UserRole, the role under which QComboBox::addItem() keeps its user data, so the type
// box and the capture table are read with the same constant.
const int kIdRole = 256;

} // namespace

// The separator goes between entries only: "/a/1.mp3" and "/a/2.mp3" give "/a/1.mp3@#$%/a/2.mp3",
// and an empty list gives an empty string. Paths are not checked here; addSelectedFiles() has to
// keep out those that hold the separator, or they would split into wrong entries on the next load.
std::string nxJoinContentPaths(const QList<NxMediaFile_t>& playList)
{
    std::string out;
    for (int i = 0; i < playList.size(); ++i) {
        if (i > 0)
            out += nxContentSeparator;
        out += playList.at(i).fileName.toUtf8().toStdString();
    }
    return out;
}

void NxPlayModeFields::load(const NxSsTask& task, QObject* owner) const
{
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    group->addButton(timeBox, 1);
    group->addButton(countBox, 2);
    countEdit->setValidator(new QIntValidator(0, 9999, owner));
    // Both fields start disabled, and each branch below enables the one that belongs to the box it
    // ticks.
    countEdit->setEnabled(false);
    timeEdit->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    timeEdit->setEnabled(false);
    if (task.id == 0) {
        countBox->setChecked(true);
        countEdit->setText(QStringLiteral("1"));
        countEdit->setEnabled(true);
        timeEdit->setTime(QTime(0, 1, 0));
    } else if (task.playTimes != 0) {
        countBox->setChecked(true);
        countEdit->setText(QString::number(task.playTimes));
        countEdit->setEnabled(true);
    } else {
        // The field stops at 23:59:59: a day or more is shown within the day (the editor keeps
        // the stored duration while that time is left unchanged).
        const int s = task.duration;
        // For example, 90061 seconds are 25 h 1 min 1 s: 25 % 24 gives hour 1, 61 / 60 gives
        // minute 1, and the field shows 01:01:01.
        timeEdit->setTime(QTime(s / 3600 % 24, s % 3600 / 60, s % 60));
        timeBox->setChecked(true);
        timeEdit->setEnabled(true);
    }
}

void NxPlayModeFields::timeBoxChanged() const
{
    timeEdit->setEnabled(timeBox->isChecked());
    if (timeEdit->time() == QTime(0, 0, 0))
        timeEdit->setTime(QTime(0, 1, 0));
}

void NxPlayModeFields::countBoxChanged() const
{
    countEdit->setEnabled(countBox->isChecked());
    // A cleared field also converts to 0 and so becomes 1.
    if (countEdit->text().toInt() == 0)
        countEdit->setText(QStringLiteral("1"));
}

NxTaskContent::NxTaskContent(const NxTaskContentWidgets& widgets, const QStringList& capHeaders)
    : w(widgets)
{
    initCapTable(capHeaders);
}

NxTaskContent::~NxTaskContent()
{
    if (m_browser) {
        NxCFtpClient* client = NxFtpManage::instance()->getClient();
        // The client is cleared only while it still points to this browser, so a view registered
        // by another editor since then stays in place. This has to come before the delete, or the
        // client would keep a dangling pointer.
        if (client && client->taskMediaView() == m_browser)
            client->setTaskMediaView(nullptr);
        delete m_browser;
    }
}

// Meant to run once per object, since initTypes() and fillCapTable() append without clearing. The
// tables are prepared before the switch because fillPlayList() needs the split paths and
// selectCapTerminal() searches the rows already filled in.
void NxTaskContent::load(const NxSsTask& task)
{
    initTypes(task.broadcastType);
    initPlayTable(task);
    fillCapTable();
    // Types count from 1 and pages from 0, so type 2 shows page 1. A type outside the pages leaves
    // the current page as it is.
    if (task.broadcastType > 0 && task.broadcastType <= w.stack->count())
        w.stack->setCurrentIndex(task.broadcastType - 1);
    switch (task.broadcastType) {
    case 1:
        fillPlayList();
        break;
    case 2: {
        // The unit's id; a content that is no whole id chooses no unit rather than another one.
        int unit = 0;
        if (readId(task.content, unit))
            selectCapTerminal(unit);
        break;
    }
    case 3:
        w.ttsEdit->setPlainText(QString::fromUtf8(task.content.c_str()));
        break;
    default:
        break;
    }
    showCounter();
}

void NxTaskContent::initTypes(int broadcastType)
{
    for (int type = 1; type <= 3; ++type)
        w.typeBox->addItem(NxBaseTaskMgrForm::broadcastTypeText(type), type);
    // A type that is not offered, such as 4, is not found and leaves the box on its current entry.
    const int index = w.typeBox->findData(broadcastType);
    if (index >= 0)
        w.typeBox->setCurrentIndex(index);
}

void NxTaskContent::initPlayTable(const NxSsTask& task)
{
    m_playList.clear();
    m_paths.clear();
    // Other types hold a unit id or free text, which must not be taken for paths; for them m_paths
    // stays empty.
    if (task.broadcastType == 1)
        splitString(task.content, m_paths, nxContentSeparator);
    m_mediaTableCtrl.setHeaderMode(w.fileTable, 2);
    m_playTableCtrl.setHeaderMode(w.playTable, 1);
    initMediaListView();
}

void NxTaskContent::initMediaListView()
{
    if (!m_browser) {
        m_browser = new NxTaskMediaListViewCtrl(w.fileTable);
        // Registered before openMediaRoot(), so that the browser is already the receiver when the
        // root's listing arrives.
        NxFtpManage::instance()->getClient()->setTaskMediaView(m_browser);
        QHeaderView* header = w.fileTable->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::Stretch);
        if (w.sizeColumnToContents && header->count() > 1)
            header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        m_browser->openMediaRoot();
    }
}

void NxTaskContent::initCapTable(const QStringList& headers)
{
    QTableWidget* t = w.capTable;
    t->setColumnCount(headers.size());
    t->setHorizontalHeaderLabels(headers);
    NxTableHelper::initTable(t);
    NxTableHelper::keepFitted(t);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
}

void NxTaskContent::fillCapTable()
{
    // Without a view centre the console is not logged in: no capture list to ask for.
    if (!NxViewCtrCenter::instance())
        return;
    NxCapListMgr* caps = NxCapListMgr::instance();
    // A null result means no list is held: it is requested and tried once more, and if still null
    // the table stays empty. Only a list that was obtained is unlocked at the end.
    QList<NxCap>* list = caps->lockCapList();
    if (!list) {
        caps->requestCapList();
        list = caps->lockCapList();
    }
    if (!list)
        return;
    QTableWidget* t = w.capTable;
    for (const NxCap& cap : *list) {
        const int row = t->rowCount();
        t->insertRow(row);
        // Column 0 carries both the unit's id and the tick box; selectCapTerminal() and
        // chosenCapId() look for them there.
        QTableWidgetItem* name = NxTableHelper::setItem(t, cap.name.c_str(), row, 0, cap.terminalId);
        name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
        name->setCheckState(Qt::Unchecked);
        NxTableHelper::setItem(t, std::to_string(cap.terminalId).c_str(), row, 1, 0);
        NxTableHelper::setItem(t, cap.ip.c_str(), row, 2, 0);
    }
    caps->unlock();
    t->resizeColumnToContents(0);
}

void NxTaskContent::fillPlayList()
{
    for (const std::string& path : m_paths) {
        const QString full = QString::fromUtf8(path.c_str());
        appendEntry(QString::fromUtf8(fileNameOf(path).c_str()), full);
    }
}

// List and table grow together, because removing and moving use one index for both the entry and
// its row.
void NxTaskContent::appendEntry(const QString& name, const QString& path)
{
    NxMediaFile_t entry;
    entry.name = name;
    entry.fileName = path;
    m_playList.append(entry);
    m_playTableCtrl.addMediaRow(name.toLocal8Bit().toStdString());
}

// When no row has the id, nothing is ticked and chosenCapId() returns -1, so a stored unit missing
// from the list is not replaced by another.
void NxTaskContent::selectCapTerminal(int id)
{
    QTableWidget* t = w.capTable;
    for (int row = 0; row < t->rowCount(); ++row) {
        QTableWidgetItem* item = t->item(row, 0);
        if (item && item->data(kIdRole).toInt() == id) {
            item->setCheckState(Qt::Checked);
            m_chosenCapRow = row;
            t->selectRow(row);
            t->setCurrentItem(item);
            return;
        }
    }
}

QStringList NxTaskContent::addSelectedFiles()
{
    QStringList refused;
    if (!m_browser)
        return refused;
    // Rows in table order, each once, so the play list follows what the operator sees.
    std::set<int> rows;
    for (QTableWidgetItem* item : w.fileTable->selectedItems())
        if (item->column() == 0)
            rows.insert(item->row());
    for (int row : rows) {
        // Rows that are not files are passed over silently and do not count as refused.
        if (!m_browser->isFileRow(row))
            continue;
        const QString name = NxPeerText::sourceText(w.fileTable->item(row, 0));
        const QString path = m_browser->getRemotePath(name);
        // The whole path goes into the content, so a folder's name counts as well as the file's
        // (the path ends in "/" and the name, so it holds every separator the name holds).
        if (NxJoinedText::holdsSeparator(path)) {
            // The message gets the shorter text where that explains the refusal: the file name if
            // the separator is in it, otherwise the whole path, as the fault then lies in a
            // folder's name.
            refused << (NxJoinedText::holdsSeparator(name) ? name : path);
            continue;
        }
        appendEntry(name, path);
    }
    return refused;
}

void NxTaskContent::removePlayRow(int row)
{
    // Tested before either side is touched, so list and table lose the same entry or none.
    if (row < 0 || row >= m_playList.size())
        return;
    m_playList.removeAt(row);
    w.playTable->removeRow(row);
}

void NxTaskContent::removeSelectedPlayRows()
{
    std::set<int> rows;
    for (QTableWidgetItem* item : w.playTable->selectedItems())
        if (item->column() == 0)
            rows.insert(item->row());
    // From the bottom up, so each removal leaves the positions of the others as they were.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        removePlayRow(*it);
}

void NxTaskContent::moveUp()
{
    const int r = w.playTable->currentRow();
    // currentRow() is -1 without a current cell, and row 0 has nothing above it.
    if (r <= 0 || r >= m_playList.size())
        return;
    m_playList.swapItemsAt(r - 1, r);
    NxTableHelper::swapRows(w.playTable, r - 1, r, w.playTable->columnCount());
    // The current cell follows the moved entry, so repeated presses carry the same one further.
    w.playTable->setCurrentCell(r - 1, 0);
}

void NxTaskContent::moveDown()
{
    const int r = w.playTable->currentRow();
    // With three rows, r = 2 stops here since 2 >= 3 - 1; the last test keeps r + 1 inside the
    // list as well.
    if (r < 0 || r >= w.playTable->rowCount() - 1 || r + 1 >= m_playList.size())
        return;
    m_playList.swapItemsAt(r, r + 1);
    NxTableHelper::swapRows(w.playTable, r, r + 1, w.playTable->columnCount());
    w.playTable->setCurrentCell(r + 1, 0);
}

// A click on any column chooses the row's unit. Clicking the chosen row again leaves it ticked,
// even if the click landed on the box and had just cleared it.
void NxTaskContent::capItemClicked(QTableWidgetItem* item)
{
    if (!item)
        return;
    QTableWidget* t = w.capTable;
    if (m_chosenCapRow >= 0 && m_chosenCapRow < t->rowCount() && m_chosenCapRow != item->row())
        if (QTableWidgetItem* old = t->item(m_chosenCapRow, 0))
            old->setCheckState(Qt::Unchecked);
    m_chosenCapRow = item->row();
    if (QTableWidgetItem* first = t->item(m_chosenCapRow, 0))
        first->setCheckState(Qt::Checked);
}

void NxTaskContent::capCellChanged(int row, int col)
{
    QTableWidget* t = w.capTable;
    QTableWidgetItem* item = t->item(row, col);
    // Clearing a box fails this test, so unticking the previous row below cannot move the choice
    // back.
    if (item && (item->flags() & Qt::ItemIsUserCheckable) && item->checkState() == Qt::Checked) {
        // A box ticked without a click (the space key) moves the choice as a click does, so
        // one unit stays checked and it is the one stored.
        if (row != m_chosenCapRow) {
            const int old = m_chosenCapRow;
            // Stored before the old box is cleared, so a call caused by that change already sees
            // the new row.
            m_chosenCapRow = row;
            if (QTableWidgetItem* previous = old >= 0 ? t->item(old, 0) : nullptr)
                previous->setCheckState(Qt::Unchecked);
        }
        t->selectRow(row);
        t->setCurrentItem(t->item(row, 0));
    }
}

int NxTaskContent::chosenCapId() const
{
    // The checked unit, not the current cell: a keyboard move of the current cell to another
    // row or column would otherwise store a unit the operator did not tick.
    const QTableWidgetItem* item =
        m_chosenCapRow >= 0 ? w.capTable->item(m_chosenCapRow, 0) : nullptr;
    // The space key can clear the box while m_chosenCapRow still names its row, so the tick
    // decides.
    if (!item || item->checkState() != Qt::Checked)
        return -1;
    return item->data(kIdRole).toInt();
}

void NxTaskContent::textChanged()
{
    const QString text = w.ttsEdit->toPlainText();
    const int n = text.size();
    if (n > NxTtsMaxChars) {
        // The excess is cut just before the cursor, where typing or pasting put it. With 205
        // characters and the cursor at 50, excess is 5 and start 45, so positions 45 to 49 go. A
        // cursor closer to the beginning than the excess cuts from position 0. Lengths are in
        // UTF-16 units, so an emoji outside the basic plane counts as two.
        const int excess = n - NxTtsMaxChars;
        const int p = w.ttsEdit->textCursor().position();
        const int start = std::max(0, p - excess);
        QString cut = text;
        cut.remove(start, excess);
        // Setting the text runs this slot again, which then only updates the counter.
        w.ttsEdit->setPlainText(cut);
        // setPlainText() moves the cursor to the beginning, so it is put back at the cut for
        // typing to go on there.
        QTextCursor cursor = w.ttsEdit->textCursor();
        cursor.setPosition(std::min(start, cut.size()));
        w.ttsEdit->setTextCursor(cursor);
    }
    showCounter();
}

void NxTaskContent::showCounter()
{
    // Shows what is left, not what is used: 30 characters give "170/200". The lower bound keeps a
    // text that is too long from showing a negative number.
    const int left = std::max(0, NxTtsMaxChars - w.ttsEdit->toPlainText().size());
    w.sizeLabel->setText(QStringLiteral("%1/%2").arg(left).arg(NxTtsMaxChars));
}

std::string NxTaskContent::ttsContent() const
{
    return w.ttsEdit->toPlainText().toUtf8().toStdString();
}

int NxTaskContent::currentType() const
{
    return w.typeBox->currentData(kIdRole).toInt();
}
