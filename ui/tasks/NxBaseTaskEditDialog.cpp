/*
 * Runs what the task editors share, from loading a record into the widgets to sending it.
 * initEditor() fills and connects the widgets, editorReady() reads them back into m_opened, and
 * setCommit() hands that snapshot to an NxRecordEdit, so the three run in this order. On OK the
 * checks write the widgets' values into *task, and acceptIfCommitted() sends it or leaves saving
 * to the caller. The same checks take the snapshots, with task pointed at another record for a
 * moment and m_quiet silencing the messages.
 */
#include "ui/tasks/NxBaseTaskEditDialog.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/services/NxSsTask.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/tasks/NxBaseTaskMgrForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>

#include <utility>

// The caller's record is edited in place, so t must not be null and has to stay valid while the
// editor uses it. m_base copies it before a check can write into it.
NxBaseTaskEditDialog::NxBaseTaskEditDialog(NxSsTask* t)
    : task(t)
    , drag(this)
    , m_base(*t)
{
}

// The content goes first: its browser leaves the file client before the media table goes.
NxBaseTaskEditDialog::~NxBaseTaskEditDialog()
{
    content.reset();
}

// Needs initEditor() to have run, which creates the content; before that the pointer is null.
NxTaskMediaListViewCtrl* NxBaseTaskEditDialog::mediaBrowser() const
{
    return content->browser();
}

void NxBaseTaskEditDialog::setVisible(bool visible)
{
    ShadowWidget<QDialog>::setVisible(visible);
    // Showing the form's widgets posts their layout requests, which the event loop would take
    // only after the window's first paint; taken then, they make Qt draw the whole window a
    // second time in the same block of the event loop. Taken here, before the window system's
    // expose, the first paint draws the settled layout once. The posted requests of every window
    // go, which only settles the others sooner.
    if (visible)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The widgets are stored first because initTexts() and the loading below use them. The connects of
// this method come last, so setting the opening values does not run the slots they lead to.
void NxBaseTaskEditDialog::initEditor(const NxTaskEditWidgets& widgets)
{
    w = widgets;
    setMouseTracking(true);
    setWindowIcon(QIcon(QStringLiteral(":/images/edit20x20.png")));
    w.iconLabel->setPixmap(QPixmap(QStringLiteral(":/images/edit20x20.png")));
    w.closeBtn->setFixedSize(23, 25);
    w.nameEdit->setMaxLength(32);
    initTexts();

    const int volume = task->id == 0 ? 75 : task->volume;
    // Ranges go before values: Qt's default maximum is 99, so a stored volume of 100 set first
    // would be cut to 99.
    w.volSpinBox->setRange(0, 100);
    w.volSlider->setRange(0, 100);
    w.volSpinBox->setValue(volume);
    w.volSlider->setValue(volume);

    w.playMode.load(*task, this);
    // A play time of 86400 seconds or more does not fit a time of day. For a stored 90000 (25
    // hours) the number is kept beside the time the field shows, and checkPlayMode() later
    // compares the field with that time.
    if (task->id != 0 && task->playTimes == 0 && task->duration >= 24 * 3600) {
        m_longDuration = task->duration;
        m_longDurationShown = w.playMode.timeEdit->time();
    }
    content.reset(new NxTaskContent(w.content, {NxTipsInfo::nameText(), texts().idHeader, texts().ipHeader}));
    content->load(*task);
    // An existing task the server deletes while the editor is open is not sent again: a change
    // would bring it back.
    if (task->id != 0 && NxViewCtrCenter::instance()) {
        m_deleted = new NxDeletedWatch(this, task->id);
        m_deleted->watchRecord(NxSsTaskDataMgr::instance(), &NxSsTaskDataMgr::taskDeleted);
    }
    // A play terminal the server deletes while the editor is open is not sent as one of the
    // task's terminals; its name is taken now, while the cache still holds it.
    if (NxViewCtrCenter::instance()) {
        NxPlayTermListMgr* terminals = NxPlayTermListMgr::instance();
        m_deletedTerminals = new NxDeletedWatch(this);
        m_deletedTerminals->watchMembers(terminals, &NxPlayTermListMgr::playTermDeleted);
        std::vector<int> ids;
        splitTerminalIds(task->terminalIdText, ids);
        for (int id : ids) {
            // A terminal the cache does not hold gets no name, so leaveOutDeletedTerminals() can
            // drop its id only after the watch has announced its removal.
            NxTerminal held;
            if (terminals->getPlayTerm(id, held))
                m_terminalNames.insert(id, QString::fromLocal8Bit(held.name.c_str()));
        }
    }

    connect(w.okBtn, &QPushButton::clicked, this, &NxBaseTaskEditDialog::slot_okClicked);
    connect(w.cancelBtn, &QPushButton::clicked, this, &NxBaseTaskEditDialog::reject);
    connect(w.closeBtn, &QPushButton::clicked, this, &NxBaseTaskEditDialog::close);
    // Spin box and slider drive one another. This ends by itself, since Qt emits valueChanged only
    // on a real change and both have the range 0 to 100.
    connect(w.volSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), w.volSlider, &QSlider::setValue);
    connect(w.volSlider, &QSlider::valueChanged, w.volSpinBox, &QSpinBox::setValue);
    connect(w.playMode.timeBox, &QCheckBox::stateChanged, this,
            &NxBaseTaskEditDialog::slot_setPlayTimeStateChanged);
    connect(w.playMode.countBox, &QCheckBox::stateChanged, this,
            &NxBaseTaskEditDialog::slot_setPlayCountsStateChanged);
    // The index goes straight to the stack, so the type entries and the pages must stay in the
    // same order.
    connect(w.content.typeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), w.content.stack,
            &QStackedWidget::setCurrentIndex);
    connect(w.content.capTable, &QTableWidget::itemClicked, this, &NxBaseTaskEditDialog::slot_capTableItemClicked);
    connect(w.content.capTable, &QTableWidget::cellChanged, this, &NxBaseTaskEditDialog::slot_capTableCellChanged);
    connect(w.content.fileTable, &QTableWidget::cellDoubleClicked, this, &NxBaseTaskEditDialog::slot_addPlayFile);
    connect(w.content.ttsEdit, &QTextEdit::textChanged, this, &NxBaseTaskEditDialog::slot_textChanged);
}

bool NxBaseTaskEditDialog::fail(const QString& text)
{
    if (!m_quiet)
        NxModal::message(text, 1, NxTipsInfo::tipsText());
    return false;
}

// An empty name returns before anything is written, so name and volume both keep the values task
// had.
bool NxBaseTaskEditDialog::checkNameVolume()
{
    if (w.nameEdit->text().isEmpty())
        return fail(texts().emptyName);
    task->name = w.nameEdit->text().toLocal8Bit().toStdString();
    task->volume = w.volSpinBox->value();
    return true;
}

// With both boxes checked the time wins. The choice not taken is written as 0, and stateFields()
// tells a count from a time by playTimes being non-zero.
bool NxBaseTaskEditDialog::checkPlayMode()
{
    if (!w.playMode.timeBox->isChecked() && !w.playMode.countBox->isChecked())
        return fail(texts().noPlayMode);
    if (w.playMode.timeBox->isChecked()) {
        const QTime t = w.playMode.timeEdit->time();
        // A field left at the time shown on opening gives back the stored long duration, 90000
        // say. Otherwise the parts are summed: 01:30:05 gives 3600 + 1800 + 5 = 5405 seconds.
        task->duration = m_longDuration && t == m_longDurationShown
                             ? m_longDuration
                             : t.hour() * 3600 + t.minute() * 60 + t.second();
        task->playTimes = 0;
        if (task->duration == 0)
            return fail(texts().zeroTime);
    } else {
        // toInt() gives 0 for an empty or non-numeric text, which the test below refuses.
        task->playTimes = w.playMode.countEdit->text().toInt();
        task->duration = 0;
        if (task->playTimes == 0)
            return fail(texts().zeroCount);
    }
    return true;
}

// The type is written before its content is checked; a refusal leaves the content as it was. Types
// other than 1, 2 and 3 pass with the content untouched.
bool NxBaseTaskEditDialog::checkContent()
{
    task->broadcastType = content->currentType();
    switch (task->broadcastType) {
    case 1:
        if (content->playList().isEmpty())
            return fail(texts().noPlayFile);
        task->content = content->fileContent();
        return true;
    case 2: {
        const int id = content->chosenCapId();
        if (id < 0)
            return fail(texts().noCapUnit);
        task->content = std::to_string(id);
        return true;
    }
    case 3:
        if (w.content.ttsEdit->toPlainText().isEmpty())
            return fail(texts().emptyTts);
        task->content = content->ttsContent();
        return true;
    default:
        return true;
    }
}

namespace {

NxSsTaskDataMgr* taskCache()
{
    return NxViewCtrCenter::instance() ? NxSsTaskDataMgr::instance() : nullptr;
}

} // namespace

// Points task at a local copy of m_base, so readAll() writes there and the caller's record stays
// untouched. Fields no check writes keep their opening values. task has to be restored before the
// copy goes out of scope.
NxSsTask NxBaseTaskEditDialog::readQuietly()
{
    NxSsTask shown = m_base;
    NxSsTask* const edited = task;
    task = &shown;
    m_quiet = true;
    readAll();
    m_quiet = false;
    task = edited;
    return shown;
}

void NxBaseTaskEditDialog::editorReady()
{
    m_opened = readQuietly();
}

// Uses the same swap as readQuietly(), with m_opened as the target, so what read() does not write
// stays as first read. An edit made earlier by setCommit() is given the new snapshot.
void NxBaseTaskEditDialog::readOpenedAgain(const std::function<void()>& read)
{
    NxSsTask* const edited = task;
    task = &m_opened;
    m_quiet = true;
    read();
    m_quiet = false;
    task = edited;
    if (m_edit)
        m_edit->opened(m_opened);
}

// An empty commit drops the edit, and acceptIfCommitted() then leaves saving to the caller. The
// edit is given m_opened in the last line, so editorReady() has to come before this call.
void NxBaseTaskEditDialog::setCommit(Commit commit)
{
    m_commit = std::move(commit);
    m_edit.reset();
    if (!m_commit)
        return;
    const bool adding = m_base.id == 0;
    m_edit.reset(new NxRecordEdit<NxSsTask>(m_base, adding));
    stateFields(*m_edit);
    m_edit->setWatch(m_deleted);
    const int id = m_base.id;
    // The task cache follows the server's notices of every task change.
    m_edit->setCurrent([id](NxSsTask& out) {
        NxSsTaskDataMgr* cache = taskCache();
        if (!cache)
            return NxEdit::Unread;
        NxSsTask held;
        // An id in out goes first: an add starts from id 0, and once out carries 57, say, task 57
        // is looked up. With no id in out, the task the editor opened on is meant.
        if (!cache->findTask(out.id != 0 ? out.id : id, held))
            return NxEdit::Deleted;
        out = held;
        return NxEdit::Holds;
    });
    // The operation is asked of the edit at the moment of sending, not taken from the adding flag
    // above. Deleted terminals leave the record before it goes out.
    m_edit->setSend([this](NxSsTask& sent, int* cseq) {
        leaveOutDeletedTerminals(sent);
        const int result = m_commit.send(sent, m_edit->adding() ? NxSsTask::OpAdd : NxSsTask::OpMod, cseq);
        if (m_commit.lastResult)
            *m_commit.lastResult = result;
        return result;
    });
    m_edit->followAnswers();
    m_edit->setReread(m_commit.reread);
    if (adding) {
        // The tasks of the page the add goes to (its kind, and a timer task's scheme), among
        // which the edit finds the one an unanswered add made, as its notice comes.
        const int kind = m_base.kind;
        const int scheme = m_base.schemeId;
        m_edit->setListed([kind, scheme] {
            NxRecordEdit<NxSsTask>::Listed listed;
            if (NxSsTaskDataMgr* cache = taskCache()) {
                for (const NxSsTask& held : cache->getTaskList()) {
                    // Same test as NxBaseTaskMgrForm::belongsToPage(); the two have to agree, or
                    // the edit would look for the new task among other tasks than the page shows.
                    if (held.kind == kind && (kind != 3 || held.schemeId == scheme))
                        listed.emplace_back(held.id, held);
                }
            }
            return listed;
        });
        if (NxSsTaskDataMgr* cache = taskCache()) {
            m_edit->lookOn(cache, &NxSsTaskDataMgr::taskChanged);
            m_edit->lookOn(cache, &NxSsTaskDataMgr::gotTaskList);
        }
    }
    m_edit->setRefusedText(m_commit.refusedText);
    m_edit->setName([](const NxSsTask& t) { return QString::fromLocal8Bit(t.name.c_str()); });
    m_edit->opened(m_opened);
}

void NxBaseTaskEditDialog::acceptIfCommitted()
{
    // Without a commit the caller saves the record; the editor only fills it.
    if (!m_edit) {
        if (m_deleted && m_deleted->refuseDeleted()) {
            reject();
            return;
        }
        accept();
        return;
    }
    if (!m_edit->commit(*this, *task))
        return;
    // What was sent, as the page's record of the accepted editor.
    *task = m_edit->sent();
    accept();
}

void NxBaseTaskEditDialog::stateFields(NxRecordEdit<NxSsTask>& edit) const
{
    edit.field(NxTipsInfo::nameText(), &NxSsTask::name);
    edit.field(tr("Volume"), &NxSsTask::volume);
    // Count and time form one field because checkPlayMode() sets one and zeroes the other. Going
    // from 3 plays to ten minutes turns {3, 0} into {0, 600}; merged apart, the halves could leave
    // both set.
    edit.fieldBy(
        tr("Play count or time"), [](const NxSsTask& t) { return std::make_pair(t.playTimes, t.duration); },
        [](NxSsTask& to, const std::pair<int, int>& v) {
            to.playTimes = v.first;
            to.duration = v.second;
        },
        [](const std::pair<int, int>& v) {
            return v.first != 0 ? QString::number(v.first) : NxBaseTaskMgrForm::hmsText(v.second);
        });
    // Type and content travel together, as the type decides how the content is read: with type 2
    // the text 12 is a capture unit's id.
    edit.fieldBy(
        tr("Play content"), [](const NxSsTask& t) { return std::make_pair(t.broadcastType, t.content); },
        [](NxSsTask& to, const std::pair<int, std::string>& v) {
            to.broadcastType = v.first;
            to.content = v.second;
        },
        [](const std::pair<int, std::string>& v) {
            return NxBaseTaskMgrForm::broadcastTypeText(v.first) + QStringLiteral(": ")
                   + QString::fromLocal8Bit(v.second.c_str());
        });
}

void NxBaseTaskEditDialog::leaveOutDeletedTerminals(NxSsTask& sent)
{
    if (!m_deletedTerminals)
        return;
    NxPlayTermListMgr* terminals = NxPlayTermListMgr::instance();
    std::vector<int> ids;
    splitTerminalIds(sent.terminalIdText, ids);
    std::string kept;
    QStringList names;
    std::vector<int> keptIds;
    for (int id : ids) {
        NxTerminal held;
        // Removed: announced so, or held at opening and no longer held (its notice may still
        // be on its way to the watch). One that stands again is a terminal again.
        const bool removed = m_deletedTerminals->deletedMembers().contains(id) || m_terminalNames.contains(id);
        if (removed && !terminals->getPlayTerm(id, held)) {
            names << m_terminalNames.value(id, QString::number(id));
            continue;
        }
        // Ids are joined by single spaces: 3, 8 and 12 without 8 become "3 12".
        if (!kept.empty())
            kept += ' ';
        kept += std::to_string(id);
        keptIds.push_back(id);
    }
    if (names.isEmpty())
        return;
    // Text and list are replaced together so that they name the same terminals.
    sent.terminalIdText = kept;
    sent.terminalIds = keptIds;
    NxModal::message(NxDeletedWatch::memberDeletedText(names.join(QStringLiteral(", "))), 1, NxTipsInfo::tipsText());
}

void NxBaseTaskEditDialog::showRefusedNames(const QStringList& names)
{
    if (!names.isEmpty())
        fail(texts().refusedNames.arg(names.join('\n')));
}

void NxBaseTaskEditDialog::slot_stateChanged(int state)
{
    for (int row = 0; row < w.content.fileTable->rowCount(); ++row)
        if (QTableWidgetItem* item = w.content.fileTable->item(row, 0))
            item->setCheckState(static_cast<Qt::CheckState>(state));
}

void NxBaseTaskEditDialog::slot_setPlayTimeStateChanged(int)
{
    w.playMode.timeBoxChanged();
}

void NxBaseTaskEditDialog::slot_setPlayCountsStateChanged(int)
{
    w.playMode.countBoxChanged();
}

void NxBaseTaskEditDialog::slot_capTableItemClicked(QTableWidgetItem* item)
{
    content->capItemClicked(item);
}

void NxBaseTaskEditDialog::slot_capTableCellChanged(int row, int col)
{
    content->capCellChanged(row, col);
}

// The double-clicked cell is ignored: the files added are the selected ones.
void NxBaseTaskEditDialog::slot_addPlayFile(int, int)
{
    showRefusedNames(content->addSelectedFiles());
}

void NxBaseTaskEditDialog::slot_textChanged()
{
    content->textChanged();
}

void NxBaseTaskEditDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxBaseTaskEditDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxBaseTaskEditDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
