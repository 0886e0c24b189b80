#include "ui/tasks/NxBaseTaskEditDialog.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/services/NxSsTask.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxFieldMerge.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/tasks/NxBaseTaskMgrForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>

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

NxTaskMediaListViewCtrl* NxBaseTaskEditDialog::mediaBrowser() const
{
    return content->browser();
}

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
    w.volSpinBox->setRange(0, 100);
    w.volSlider->setRange(0, 100);
    w.volSpinBox->setValue(volume);
    w.volSlider->setValue(volume);

    w.playMode.load(*task, this);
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
        splitInts(task->terminalIdText, ids, " ");
        for (int id : ids) {
            NxTerminal held;
            if (terminals->getPlayTerm(id, held))
                m_terminalNames.insert(id, QString::fromLocal8Bit(held.name.c_str()));
        }
    }

    connect(w.okBtn, &QPushButton::clicked, this, &NxBaseTaskEditDialog::slot_okClicked);
    connect(w.cancelBtn, &QPushButton::clicked, this, &NxBaseTaskEditDialog::reject);
    connect(w.closeBtn, &QPushButton::clicked, this, &NxBaseTaskEditDialog::close);
    connect(w.volSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), w.volSlider, &QSlider::setValue);
    connect(w.volSlider, &QSlider::valueChanged, w.volSpinBox, &QSpinBox::setValue);
    connect(w.playMode.timeBox, &QCheckBox::stateChanged, this,
            &NxBaseTaskEditDialog::slot_setPlayTimeStateChanged);
    connect(w.playMode.countBox, &QCheckBox::stateChanged, this,
            &NxBaseTaskEditDialog::slot_setPlayCountsStateChanged);
    connect(w.content.typeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), w.content.stack,
            &QStackedWidget::setCurrentIndex);
    connect(w.content.capTable, &QTableWidget::itemClicked, this, &NxBaseTaskEditDialog::slot_capTableItemClicked);
    connect(w.content.capTable, &QTableWidget::cellChanged, this, &NxBaseTaskEditDialog::slot_capTableCellChanged);
    connect(w.content.fileTable, &QTableWidget::cellDoubleClicked, this, &NxBaseTaskEditDialog::slot_addPlayFile);
    connect(w.content.ttsEdit, &QTextEdit::textChanged, this, &NxBaseTaskEditDialog::slot_textChanged);
}

bool NxBaseTaskEditDialog::fail(const QString& text)
{
    NxModal::message(text, 1, NxTipsInfo::tipsText());
    return false;
}

bool NxBaseTaskEditDialog::checkNameVolume()
{
    if (w.nameEdit->text().isEmpty())
        return fail(texts().emptyName);
    task->name = w.nameEdit->text().toLocal8Bit().toStdString();
    task->volume = w.volSpinBox->value();
    return true;
}

bool NxBaseTaskEditDialog::checkPlayMode()
{
    if (!w.playMode.timeBox->isChecked() && !w.playMode.countBox->isChecked())
        return fail(texts().noPlayMode);
    if (w.playMode.timeBox->isChecked()) {
        const QTime t = w.playMode.timeEdit->time();
        task->duration = m_longDuration && t == m_longDurationShown
                             ? m_longDuration
                             : t.hour() * 3600 + t.minute() * 60 + t.second();
        task->playTimes = 0;
        if (task->duration == 0)
            return fail(texts().zeroTime);
    } else {
        task->playTimes = w.playMode.countEdit->text().toInt();
        task->duration = 0;
        if (task->playTimes == 0)
            return fail(texts().zeroCount);
    }
    return true;
}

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

void NxBaseTaskEditDialog::acceptIfCommitted()
{
    if (m_deleted && m_deleted->refuseDeleted()) {
        reject();
        return;
    }
    // Without a commit step the caller saves the record; the editor only fills it.
    if (m_commit) {
        if (!mergeOverServer())
            return;
        leaveOutDeletedTerminals();
        const NxTaskEditors::Merge merge = [this](const NxSsTask& base, const NxSsTask& mine, NxSsTask& current) {
            return mergeInto(base, mine, current);
        };
        if (!m_commit(*task, merge))
            return;
    }
    accept();
}

bool NxBaseTaskEditDialog::mergeOverServer()
{
    NxSsTaskDataMgr* cache = NxViewCtrCenter::instance() ? NxSsTaskDataMgr::instance() : nullptr;
    if (task->id == 0 || !cache)
        return true;
    NxSsTask current;
    if (!cache->findTask(task->id, current)) {
        // The server no longer holds the task: a change would bring it back.
        NxModal::message(NxDeletedWatch::deletedText(), 1, NxTipsInfo::tipsText());
        reject();
        return false;
    }
    if (!mergeInto(m_base, *task, current))
        return false;
    *task = current;
    return true;
}

bool NxBaseTaskEditDialog::mergeInto(const NxSsTask& base, const NxSsTask& mine, NxSsTask& current) const
{
    NxFieldMerge merge;
    mergeFields(merge, base, mine, current);
    return merge.resolve();
}

void NxBaseTaskEditDialog::mergeFields(NxFieldMerge& merge, const NxSsTask& base, const NxSsTask& mine,
                                       NxSsTask& current) const
{
    merge.field(NxTipsInfo::nameText(), base.name, mine.name, current.name);
    merge.field(tr("Volume"), base.volume, mine.volume, current.volume);
    merge.group(
        tr("Play count or time"), base, mine, current,
        [](const NxSsTask& t) {
            return t.playTimes != 0 ? QString::number(t.playTimes) : NxBaseTaskMgrForm::hmsText(t.duration);
        },
        [](NxSsTask& to, const NxSsTask& from) {
            to.playTimes = from.playTimes;
            to.duration = from.duration;
        });
    merge.group(
        tr("Play content"), base, mine, current,
        [](const NxSsTask& t) {
            return NxBaseTaskMgrForm::broadcastTypeText(t.broadcastType) + QStringLiteral(": ")
                   + QString::fromLocal8Bit(t.content.c_str());
        },
        [](NxSsTask& to, const NxSsTask& from) {
            to.broadcastType = from.broadcastType;
            to.content = from.content;
        });
}

void NxBaseTaskEditDialog::leaveOutDeletedTerminals()
{
    if (!m_deletedTerminals)
        return;
    NxPlayTermListMgr* terminals = NxPlayTermListMgr::instance();
    std::vector<int> ids;
    splitInts(task->terminalIdText, ids, " ");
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
        if (!kept.empty())
            kept += ' ';
        kept += std::to_string(id);
        keptIds.push_back(id);
    }
    if (names.isEmpty())
        return;
    task->terminalIdText = kept;
    task->terminalIds = keptIds;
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
