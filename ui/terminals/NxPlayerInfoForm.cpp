#include "ui/terminals/NxPlayerInfoForm.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "ui/base/BaseSetNameDialog.h"
#include "ui/base/NxCommonTableCtrl.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxLateRemovals.h"
#include "ui/base/NxUnanswered.h"
#include "ui/base/NxVolumeControl.h"
#include "ui/terminals/NxSetAmpFormCtr.h"
#include "ui/terminals/NxSetTCPForm.h"
#include "ui/terminals/NxTerDefaultSetCtr.h"
#include "ui/terminals/NxTermMerge.h"
#include "ui/terminals/NxTerminalPageSupport.h"

#include "ui_fPlayerInfoForm.h"

#include <QHeaderView>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace {

const char* const Context = "NxPlayerInfoForm";

const char* const StateTexts[] = {
    QT_TRANSLATE_NOOP("NxPlayerInfoForm", "Off Line"),
    QT_TRANSLATE_NOOP("NxPlayerInfoForm", "Idle"),
    QT_TRANSLATE_NOOP("NxPlayerInfoForm", "Broadcasting"),
    QT_TRANSLATE_NOOP("NxPlayerInfoForm", "Mic Broadcast"),
    QT_TRANSLATE_NOOP("NxPlayerInfoForm", "Warning"),
    QT_TRANSLATE_NOOP("NxPlayerInfoForm", "EmergencyBroadcast"),
};

const char* const SpeakerTexts[] = {
    QT_TRANSLATE_NOOP("NxPlayerInfoForm", "Open Circuit"),
    QT_TRANSLATE_NOOP("NxPlayerInfoForm", "Pass"),
    QT_TRANSLATE_NOOP("NxPlayerInfoForm", "Short Circuit"),
    QT_TRANSLATE_NOOP("NxPlayerInfoForm", "Checking"),
};

// A speaker value outside the four the terminals report.
const char* const UnknownSpeakerText = QT_TRANSLATE_NOOP("NxPlayerInfoForm", "Unknown");

const int EmergencyState = 5;
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
const QColor Grey(192, 192, 192);
const QColor Magenta(255, 0, 255);

// The signs the terminals' texts use, held as GBK bytes: "×" (no reading while off line) and
// "℃".
const char GbkCross[] = "\xA1\xC1";
const char GbkCelsius[] = "\xA1\xE6";

QString gbkText(const char* gbk)
{
    char out[64];
    const int n = NxPlayerInfoForm::gbkToUtf8(gbk, strlen(gbk), out, sizeof out);
    return n < 0 ? QString() : QString::fromUtf8(out, n);
}

const QString& crossSign()
{
    static const QString sign = gbkText(GbkCross);
    return sign;
}

const QString& celsiusSign()
{
    static const QString sign = gbkText(GbkCelsius);
    return sign;
}

QTableWidgetItem* cell(QTableWidget* table, int row, int col)
{
    QTableWidgetItem* item = table->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, col, item);
    }
    return item;
}

void setCellItem(QTableWidgetItem* item, const QString& text, int id)
{
    NxPeerText::setCellText(item, text);
    item->setData(Qt::UserRole, id);
}

void setCell(QTableWidget* table, int row, int col, const QString& text, int id)
{
    setCellItem(cell(table, row, col), text, id);
}

// "---" in grey, centred: a reading the terminal's type does not have.
void setNoReading(QTableWidgetItem* item)
{
    item->setText(QStringLiteral("---"));
    item->setData(Qt::UserRole, 0);
    item->setForeground(Grey);
    item->setTextAlignment(Qt::AlignCenter);
}

NxManageCenter* manageCenter()
{
    NxViewCtrCenter* view = NxViewCtrCenter::instance();
    return view ? view->manageCenter() : nullptr;
}

} // namespace

NxPlayerInfoForm::NxPlayerInfoForm()
    : QWidget(nullptr)
    , ui(new Ui_playerInfoForm)
{
    setObjectName(QStringLiteral("NxPlayerInfoForm"));
    ui->setupUi(this);
    initColumnIndex();
    initWindow();
    initConnect();

    // Rows come from the cache's notices; a list the cache already holds is drawn now.
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    if (cache->hasList())
        showTerminals();
    else if (NxViewCtrCenter::instance())
        cache->requestPlayTermList();
    visitList(*cache, [cache] { cache->requestPlayTermList(); },
              tr("The play terminal list could not be read from the server!"));
}

NxPlayerInfoForm::~NxPlayerInfoForm() = default;

void NxPlayerInfoForm::initWindow()
{
    sliderStyleSheet(ui->fVolumeSlider, QStringLiteral("#FFFFFF"), QStringLiteral("#869FAB"),
                     QStringLiteral("#869FAB"));
    // Enabled while a row is selected.
    ui->fSetTerNameBtn->setEnabled(false);
    ui->fTcpModeBtn->hide();
    ui->fDefaultSetBtn->hide();
    ui->fSpeakerCheckBtn->hide();
    initTable();
    ui->fTerListViewWidget->horizontalHeader()->setMinimumSectionSize(80);
    ui->fTerListViewWidget->hideColumn(SpeakerColumn);
}

void NxPlayerInfoForm::initConnect()
{
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    connect(cache, &NxPlayTermListMgr::gotPlayTermList, this, [this] {
        if (m_lists.take(this))
            showTerminals();
    });
    connect(cache, &NxPlayTermListMgr::playTermChanged, this, &NxPlayerInfoForm::updateTer);
    // A terminal removed elsewhere (the server's DELETE notice) loses its row here too.
    connect(cache, &NxPlayTermListMgr::playTermDeleted, this, &NxPlayerInfoForm::delTer);
    // Every kind's removal is answered through this cache: the late refusal of one told as
    // unanswered is told by the shared list, by name; this page shows the others.
    connect(NxLateRemovals::instance(), &NxLateRemovals::refused, this, &NxPlayerInfoForm::slot_delError);
    connect(cache, &NxPlayTermListMgr::changeRefused, this, &NxPlayerInfoForm::slot_changeRefused);
    QTableWidget* table = ui->fTerListViewWidget;
    connect(table, &QTableWidget::itemSelectionChanged, this, &NxPlayerInfoForm::slot_tableItemSelected);
    connect(table, &QTableWidget::cellDoubleClicked, this, &NxPlayerInfoForm::slot_setTermClicked);
    connect(ui->fSetTerNameBtn, &QPushButton::clicked, this, &NxPlayerInfoForm::slot_setTermClicked);
    connect(ui->fDelTerBtn, &QPushButton::clicked, this, &NxPlayerInfoForm::slot_delTermClicked);
    connect(ui->fAmpOpenBtn, &QPushButton::clicked, this, &NxPlayerInfoForm::openAmpClicked);
    connect(ui->fAmpCloseBtn, &QPushButton::clicked, this, &NxPlayerInfoForm::closeAmpClicked);
    connect(ui->fAddVolumnBtn, &QPushButton::released, this, &NxPlayerInfoForm::addVolumnReleased);
    connect(ui->fAddVolumnBtn, &QPushButton::pressed, this, &NxPlayerInfoForm::addVolumnPressed);
    connect(ui->fDecVolumnBtn, &QPushButton::pressed, this, &NxPlayerInfoForm::decVolumnPressed);
    connect(ui->fDecVolumnBtn, &QPushButton::released, this, &NxPlayerInfoForm::decVolumnReleased);
    connect(ui->fDefaultSetBtn, &QPushButton::clicked, this, &NxPlayerInfoForm::defaultSetClicked);
    connect(ui->fTcpModeBtn, &QPushButton::clicked, this, &NxPlayerInfoForm::tcpModeClicked);
    connect(ui->fSpeakerCheckBtn, &QPushButton::clicked, this, &NxPlayerInfoForm::speakerCheckClicked);

    // The volume bar: the control runs both timers and watches the slider's mouse releases.
    m_volume = new NxVolumeControl(ui->fVolumeSlider, [this](int v) { progressVolumnChange(v); }, this);
    connect(ui->fVolumeSlider, &QSlider::valueChanged, this, &NxPlayerInfoForm::slot_sliderChanged);

    m_speakerTimer = new QTimer(this);
    connect(m_speakerTimer, &QTimer::timeout, this, &NxPlayerInfoForm::setSpeakerEn);
    m_ampTimer = new QTimer(this);
    connect(m_ampTimer, &QTimer::timeout, this, &NxPlayerInfoForm::offAmpSet);
}

QWidget* NxPlayerInfoForm::widget()
{
    return this;
}

QTableWidget* NxPlayerInfoForm::tableWidget()
{
    return ui->fTerListViewWidget;
}

void NxPlayerInfoForm::initColumnIndex()
{
    volumeColumn = VolumeColumn;
    ampColumn = AmpColumn;
}

void NxPlayerInfoForm::sliderStyleSheet(QSlider* slider, const QString& grooveColor,
                                        const QString& subPageColor, const QString& handleColor)
{
    if (!slider)
        return;
    const QString groove = QStringLiteral(
        "QSlider::groove:horizontal,QSlider::add-page:horizontal{height:%2px;border-radius:%3px;background:%1;}")
        .arg(grooveColor).arg(8).arg(4);
    const QString subPage = QStringLiteral(
        "QSlider::sub-page:horizontal{height:%2px;border-radius:%3px;background:%1;}")
        .arg(subPageColor).arg(8).arg(4);
    const QString handle = QStringLiteral(
        "QSlider::handle:horizontal{width:%2px;margin-top:-%3px;margin-bottom:-%3px;border-radius:%4px;"
        "background:qradialgradient(spread:pad,cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,stop:0.6 #FFFFFF,"
        "stop:0.8 %1);}")
        .arg(handleColor).arg(13).arg(3).arg(6);
    slider->setStyleSheet(groove + subPage + handle);
}

int NxPlayerInfoForm::gbkToUtf8(const char* in, size_t inLength, char* out, size_t outSize)
{
    if (!out || outSize == 0)
        return -1;
    memset(out, 0, outSize);
    if (!in)
        return -1;
    iconv_t cd = iconv_open("utf-8", "gbk");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return -1;
    char* src = const_cast<char*>(in);
    size_t srcLeft = inLength;
    char* dst = out;
    // One byte stays free for the terminating NUL.
    size_t dstLeft = outSize - 1;
    const size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1))
        return -1;
    return static_cast<int>(dst - out);
}

QString NxPlayerInfoForm::typeNameText(const NxTerminal& terminal)
{
    // The extension model names the device when it has one; an empty text is no model either.
    const std::string& model = terminal.exten.empty() || terminal.exten == "--" ? terminal.type : terminal.exten;
    switch (terminalTypeIndex(model)) {
    case 1:
        return QCoreApplication::translate(Context, "PRTerm");
    case 2:
        return QCoreApplication::translate(Context, "IPTerm");
    case 18:
        return QCoreApplication::translate(Context, "KRTSTerm");
    case 19:
        return QCoreApplication::translate(Context, "KRTTerm");
    case 30:
        return QCoreApplication::translate(Context, "CLTerm");
    default:
        return QCoreApplication::translate(Context, "01Term");
    }
}

QString NxPlayerInfoForm::stateText(int state)
{
    return nxLookupText(Context, StateTexts, state, StateTexts[0]);
}

QString NxPlayerInfoForm::speakerText(int speaker)
{
    return nxLookupText(Context, SpeakerTexts, speaker, UnknownSpeakerText);
}

void NxPlayerInfoForm::setRow(int row, const NxTerminal& t)
{
    QTableWidget* table = ui->fTerListViewWidget;
    QTableWidgetItem* items[ColumnCount];
    for (int col = 0; col < ColumnCount; ++col)
        items[col] = cell(table, row, col);
    writeRow(items, t);
}

void NxPlayerInfoForm::writeRow(QTableWidgetItem* const* items, const NxTerminal& t) const
{
    const int id = t.terminalId;
    setCellItem(items[TypeColumn], typeNameText(t), id);
    setCellItem(items[NameColumn], localToQString(t.name.c_str()), id);
    setCellItem(items[IdColumn], QString::number(id), id);
    setCellItem(items[VolumeColumn], QString::number(t.broVol), 0);
    setCellItem(items[StateColumn], stateText(t.status), 0);
    items[StateColumn]->setForeground(t.status == EmergencyState ? Red : Black);
    setCellItem(items[AmpColumn], tableTexts.ampStateText(t.power ? 1 : 0), 0);

    if (!t.isIpAmp()) {
        setNoReading(items[AmpTempColumn]);
        setNoReading(items[SpeakerColumn]);
    } else if (t.status == 0) {
        for (int col : {AmpTempColumn, SpeakerColumn}) {
            QTableWidgetItem* item = items[col];
            setCellItem(item, crossSign(), 0);
            item->setForeground(Black);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    } else {
        QTableWidgetItem* temp = items[AmpTempColumn];
        setCellItem(temp, QString::number(t.ampTemp) + QLatin1Char(' ') + celsiusSign(), 0);
        temp->setData(Qt::ForegroundRole, QVariant());
        temp->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QTableWidgetItem* speaker = items[SpeakerColumn];
        setCellItem(speaker, speakerText(t.speaker), 0);
        speaker->setForeground(t.speaker == 1 ? Black : Red);
        speaker->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    setCellItem(items[IpColumn], QString::fromStdString(t.ip), 0);
}

int NxPlayerInfoForm::addTerminalRow(NxTerminal* terminal)
{
    return terminal ? insertTerminalRow(*terminal) : -1;
}

int NxPlayerInfoForm::rowOfFirstAbove(int id)
{
    QTableWidget* table = ui->fTerListViewWidget;
    // Rows are in ascending id order: a terminal of a greater id than the last row's (every row
    // of a refill) goes at the end, any other before the first row of a greater id, found by
    // halving.
    const int rows = table->rowCount();
    if (rows == 0 || itemId(rows - 1, IdColumn) <= id)
        return rows;
    int low = 0;
    int high = rows - 1;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (itemId(mid, IdColumn) > id)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

int NxPlayerInfoForm::insertTerminalRow(const NxTerminal& terminal)
{
    QTableWidget* table = ui->fTerListViewWidget;
    // Each item is written whole before the table holds it: a held item tells the view of every
    // change on its own.
    QTableWidgetItem* items[ColumnCount];
    for (QTableWidgetItem*& item : items)
        item = new QTableWidgetItem;
    writeRow(items, terminal);
    const int row = rowOfFirstAbove(terminal.terminalId);
    table->insertRow(row);
    for (int col = 0; col < ColumnCount; ++col)
        table->setItem(row, col, items[col]);
    return row;
}

int NxPlayerInfoForm::findRowById(int id)
{
    // The rows are in ascending id order: the row before the first of a greater id, if it is
    // that id's.
    const int above = rowOfFirstAbove(id);
    return above > 0 && itemId(above - 1, IdColumn) == id ? above - 1 : -1;
}

void NxPlayerInfoForm::showTerminals()
{
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    QList<NxTerminal>* list = cache->lockPlayTermList();
    if (!list)
        return;
    // A keeping fill that starts over (the list came again before its last row) has cleared the
    // rows already: rows selected now were selected while it ran, the operator's latest choice,
    // and are the ones it keeps.
    if (m_fillKeeps) {
        const QList<int> chosen = selectedIds(IdColumn);
        if (!chosen.isEmpty()) {
            m_reselect = chosen;
            m_reselectCurrent = currentTerminalId();
        }
    }
    if (m_rereadPending) {
        m_rereadPending = false;
        // What stands when the rows are drawn again is the operator's latest choice, also when
        // it changed while the list was on its way. A keeping fill that starts over has cleared
        // the rows already and keeps what it took.
        if (!m_fillKeeps) {
            m_reselect = selectedIds(IdColumn);
            m_reselectCurrent = currentTerminalId();
        }
        m_fillKeeps = true;
    }
    // The cache keeps its list in id order. A shared copy: the records are copied only if the cache changes its list meanwhile, and
    // then on the cache's side.
    m_fill = *list;
    cache->unlock();
    // The fill empties the table first. Read-only access keeps the copy shared with the cache.
    m_slices.start(this, ui->fTerListViewWidget, m_fill.size(), [this](int i) { insertTerminalRow(m_fill.at(i)); },
                   [this] { fillFinished(); });
}

void NxPlayerInfoForm::rereadKeepingSelection()
{
    m_rereadPending = true;
    NxPlayTermListMgr::instance()->requestPlayTermList();
}

void NxPlayerInfoForm::fillFinished()
{
    m_fill.clear();
    // A list read again after a change the server did not answer in time: the operator's rows
    // stay selected, so the next change goes to them again. Rows the operator selected while
    // the list was drawn are that choice, and stay as they are.
    if (m_fillKeeps && selectedIds(IdColumn).isEmpty())
        selectKeptRows();
    m_fillKeeps = false;
    m_reselect.clear();
    m_reselectCurrent = -1;
    // Changes and removals that came while the rows were being added were drawn from the older
    // copy: a terminal the cache no longer holds loses its row.
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    m_slices.redrawChanged(
        [cache](int id) {
            NxTerminal terminal;
            return cache->getPlayTerm(id, terminal);
        },
        [this](int id) { updateRowById(id); }, [this](int id) { removeRowById(id); });
}

void NxPlayerInfoForm::selectKeptRows()
{
    // Selecting the rows again moves the slider to the current row's volume, except while the
    // operator works the slider: the step taken then is the one to apply.
    const bool working = m_volume && (m_volume->settling() || m_volume->repeating());
    const int held = ui->fVolumeSlider->value();
    QTableWidget* table = ui->fTerListViewWidget;
    const int current = findRowById(m_reselectCurrent);
    if (current >= 0)
        table->setCurrentCell(current, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // A copy: the selection's signals run the page's slots meanwhile.
    const QList<int> reselect = m_reselect;
    for (int id : reselect) {
        const int row = findRowById(id);
        if (row >= 0 && id != m_reselectCurrent)
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (working)
        ui->fVolumeSlider->setValue(held);
}

void NxPlayerInfoForm::removeTerminalRow(int id)
{
    removeRowById(id);
    // The refill may not have drawn the row yet.
    m_slices.noteChanged(id);
}

void NxPlayerInfoForm::delTer(int id)
{
    removeTerminalRow(id);
}

void NxPlayerInfoForm::updateTer(int id)
{
    m_slices.noteChanged(id);
    updateRowById(id);
    // The slider follows what the server holds for the terminal it shows (a late answer, the
    // list read again), unless the operator is working it.
    if (m_volume && id == currentTerminalId() && !m_volume->settling() && !m_volume->repeating())
        showHeldVolume(id);
}

int NxPlayerInfoForm::currentTerminalId()
{
    const int row = NxTableHelper::selectedCurrentRow(ui->fTerListViewWidget);
    return row < 0 ? -1 : itemId(row, IdColumn);
}

void NxPlayerInfoForm::showHeldVolume(int id)
{
    NxTerminal terminal;
    if (id != -1 && NxPlayTermListMgr::instance()->getPlayTerm(id, terminal))
        ui->fVolumeSlider->setValue(terminal.broVol);
}

void NxPlayerInfoForm::updateRow(int row, int id)
{
    std::unique_ptr<NxTerminal> terminal(NxPlayTermListMgr::instance()->findPlayTerm(id));
    if (terminal)
        setRow(row, *terminal);
}

void NxPlayerInfoForm::slot_delError(const QString& text)
{
    // A refusal without a text still says what failed.
    NxModal::message(text.isEmpty() ? NxTipsInfo::deleteFailedText() : text, 1);
}

void NxPlayerInfoForm::slot_changeRefused(int id)
{
    // A change told as unanswered and refused after all: the list read again shows the terminal
    // as the server holds it, and the refusal is told once, by name.
    const auto late = m_unansweredChanges.find(id);
    if (late == m_unansweredChanges.end())
        return;
    const QString name = NxPeerText::cellText(late.value());
    m_unansweredChanges.erase(late);
    NxModal::message(lateChangeRefusedText(name), 1);
}

QString NxPlayerInfoForm::lateChangeRefusedText(const QString& name)
{
    return tr("The server refused the change of %1.").arg(name);
}

void NxPlayerInfoForm::slot_tableItemSelected()
{
    QTableWidget* table = ui->fTerListViewWidget;
    // A removal or a refill leaves a current row nobody selected: rename is off until one is.
    const QTableWidgetItem* volume = table->item(NxTableHelper::selectedCurrentRow(table), VolumeColumn);
    ui->fSetTerNameBtn->setEnabled(volume != nullptr);
    if (volume)
        ui->fVolumeSlider->setValue(static_cast<int>(volume->text().toUInt()));
}

QList<int> NxPlayerInfoForm::selectedIds(int column) const
{
    QList<int> ids;
    for (const QTableWidgetItem* item : ui->fTerListViewWidget->selectedItems()) {
        if (item->column() != column)
            continue;
        const int id = item->data(Qt::UserRole).toInt();
        if (!ids.contains(id))
            ids << id;
    }
    return ids;
}

void NxPlayerInfoForm::slot_setTermClicked()
{
    QTableWidget* table = ui->fTerListViewWidget;
    const int row = NxTableHelper::selectedCurrentRow(table);
    if (row < 0)
        return;
    const int id = itemId(row, IdColumn);
    NxTerminal terminal;
    if (!NxPlayTermListMgr::instance()->getPlayTerm(id, terminal))
        return;
    BaseSetNameDialog dialog;
    dialog.setTitle(NxTipsInfo::setNameText());
    dialog.setName(terminal.name.c_str());
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    auto* watch = new NxDeletedWatch(&dialog, id);
    watch->watchRecord(cache, &NxPlayTermListMgr::playTermDeleted);
    const NxTerminal opening = terminal;
    NxRecordEdit<NxTerminal> edit(opening);
    stateEdit(edit);
    edit.setWatch(watch);
    // The rename's late answer, by its CSeq, settles the edit while the dialog is open.
    edit.followAnswers();
    edit.setReread([this] { rereadKeepingSelection(); });
    // A late refusal of the rename sent from this dialog: told, and the next OK sends it again.
    connect(cache, &NxPlayTermListMgr::changeRefused, &dialog, [&edit, id](int refused) {
        if (refused == id)
            edit.lateAnswer(-1, 1);
    });
    const auto shown = [&] {
        NxTerminal mine = opening;
        mine.name = dialog.getName().toStdString();
        return mine;
    };
    edit.opened(shown());
    dialog.setCommit([&] { return edit.commit(dialog, shown()); });
    const bool accepted = NxModal::exec(dialog);
    keepUnanswered(edit);
    if (!accepted)
        return;
    // The request processed events: the row is found again by its id.
    const int now = findRowById(id);
    if (now >= 0)
        setCell(table, now, NameColumn, localToQString(edit.sent().name.c_str()), id);
}

void NxPlayerInfoForm::stateEdit(NxRecordEdit<NxTerminal>& edit)
{
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    const int id = edit.base().terminalId;
    // The request carries the whole record (volume and name): the operator's change goes onto
    // the terminal as the server holds it when it is sent, so a value another console set
    // meanwhile stays.
    NxTermMerge::fields(edit);
    edit.setCurrentHeld([cache, id](NxTerminal& out) { return cache->getPlayTerm(id, out); });
    edit.setSend([this, cache](NxTerminal& sent, int* cseq) {
        // The answer to this send decides what stands: a late refusal of an earlier change is
        // not told apart from this one's.
        m_unansweredChanges.remove(sent.terminalId);
        return cache->setPlayTermVolume(sent, cseq);
    });
    edit.setRefusedText(tr("Setting Error!"));
    // Named by what this operator sent: another console may have renamed the terminal since.
    edit.setName([](const NxTerminal& t) { return localToQString(t.name.c_str()); });
}

void NxPlayerInfoForm::keepUnanswered(const NxRecordEdit<NxTerminal>& edit)
{
    // The edit is over while its send's answer has not come: the late refusal is the page's to
    // tell, naming what was sent.
    if (edit.unanswered())
        m_unansweredChanges.insert(edit.sent().terminalId, localToQString(edit.sent().name.c_str()));
}

void NxPlayerInfoForm::slot_delTermClicked()
{
    QTableWidget* table = ui->fTerListViewWidget;
    if (table->selectedItems().isEmpty())
        return;
    if (NxModal::message(NxTipsInfo::deleteRecordText(), 1) != 1)
        return;
    // Ids first (the rows may have been redrawn while the box was open), last selected first.
    QList<int> ids = selectedIds(IdColumn);
    std::reverse(ids.begin(), ids.end());
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    bool unanswered = false;
    for (int id : ids) {
        NxTerminal terminal;
        if (!cache->getPlayTerm(id, terminal))
            continue;
        if (!nxDrawnOffLine(&stateText, terminal.status)) {
            NxModal::message(NxTipsInfo::removeOfflineOnlyText(), 1);
            continue;
        }
        NxLateRemovals* late = NxLateRemovals::instance();
        late->sending(id);
        const int result = cache->delPlayTerm(terminal);
        if (result == 0) {
            removeTerminalRow(id);
        } else if (result == NxUnanswered::NoAnswer) {
            // The server may have removed it; a refusal that comes later is told by name.
            late->unanswered(id, localToQString(terminal.name.c_str()));
            unanswered = true;
        } else {
            NxModal::message(tr("Delete Error!"), 1);
        }
    }
    // Told once; the list read again shows what the server holds.
    if (unanswered)
        NxUnanswered::tell(NxUnanswered::NoAnswer, QString(), [this] { rereadKeepingSelection(); });
}

void NxPlayerInfoForm::setAmpPower(int on)
{
    NxManageCenter* centre = manageCenter();
    if (!centre)
        return;
    // One box per refused or unanswered terminal, as for the volume.
    bool unanswered = false;
    for (int id : selectedIds(TypeColumn)) {
        m_unansweredChanges.remove(id);
        const int result = NxPlayTermListMgr::instance()->setAmpPower(centre, id, "", on);
        if (result == NxUnanswered::NoAnswer) {
            NxTerminal terminal;
            if (NxPlayTermListMgr::instance()->getPlayTerm(id, terminal))
                m_unansweredChanges.insert(id, localToQString(terminal.name.c_str()));
            unanswered = true;
            NxUnanswered::tellChange();
        } else if (result != 0) {
            NxModal::message(tr("Setting Error!"), 1);
        }
    }
    if (unanswered)
        rereadKeepingSelection();
}

void NxPlayerInfoForm::openAmpClicked()
{
    setAmpPower(1);
}

void NxPlayerInfoForm::closeAmpClicked()
{
    setAmpPower(0);
}

void NxPlayerInfoForm::addVolumnPressed()
{
    m_volume->press(+1);
}

void NxPlayerInfoForm::decVolumnPressed()
{
    m_volume->press(-1);
}

void NxPlayerInfoForm::addVolumnReleased()
{
    m_volume->release();
}

void NxPlayerInfoForm::decVolumnReleased()
{
    m_volume->release();
}

void NxPlayerInfoForm::slot_sliderChanged(int volumn)
{
    m_volume->sliderChanged(volumn);
}

void NxPlayerInfoForm::doChangeVol()
{
    progressVolumnChange(ui->fVolumeSlider->value());
}

void NxPlayerInfoForm::progressVolumnChange(int volumn)
{
    const int shown = currentTerminalId();
    bool failed = false;
    bool unanswered = false;
    // Ids first: every request processes events, and a list push may redraw the rows.
    for (int id : selectedIds(IdColumn)) {
        if (findRowById(id) < 0)
            continue;
        failed = !setVolume(id, volumn, unanswered) || failed;
    }
    // The server may have set the volumes it did not answer for in time: the list read again
    // shows what it holds, once for all of them.
    if (unanswered)
        rereadKeepingSelection();
    // After a failure the slider shows again what the server holds, not the value refused.
    if (failed)
        showHeldVolume(shown);
}

bool NxPlayerInfoForm::setVolume(int id, int volume, bool& unanswered)
{
    // Opened over the terminal as the cache holds it. A row whose terminal the cache no longer
    // holds was deleted, its removal notice not yet here: the edit tells it and sends nothing.
    NxTerminal terminal;
    terminal.terminalId = id;
    NxPlayTermListMgr::instance()->getPlayTerm(id, terminal);
    NxRecordEdit<NxTerminal> edit(terminal);
    stateEdit(edit);
    // The operator chose a volume: it goes out even where it equals what the server holds.
    edit.setSendUnchanged(true);
    edit.setReread([&unanswered] { unanswered = true; });
    const bool done = edit.act([volume](NxTerminal& t) {
        t.broVol = volume;
        // The volume is the operator's: sent as the number chosen.
        t.broVolText = std::to_string(volume);
    });
    keepUnanswered(edit);
    if (!done)
        return false;
    const int now = findRowById(id);
    if (now >= 0)
        setNumberCell(now, VolumeColumn, volume);
    ui->fVolumeSlider->setValue(volume);
    return true;
}

void NxPlayerInfoForm::speakerCheckClicked()
{
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    bool busy = false;
    for (int id : selectedIds(IdColumn)) {
        NxTerminal terminal;
        if (!cache->getPlayTerm(id, terminal) || !terminal.isIpAmp())
            continue;
        if (terminal.status != 1) {
            busy = true;
            continue;
        }
        const int row = findRowById(id);
        if (row >= 0) {
            setCell(ui->fTerListViewWidget, row, SpeakerColumn, speakerText(3), 0);
            cell(ui->fTerListViewWidget, row, SpeakerColumn)->setForeground(Magenta);
        }
        // Stored before the request, so a reading the server pushes while it is pending wins.
        const int reading = terminal.speaker;
        terminal.speaker = 3;
        cache->updatePlayTerm(&terminal);
        if (cache->speakerCheck(manageCenter(), &terminal) == 0)
            continue;
        // No check runs: the reading shown before comes back.
        NxTerminal now;
        if (cache->getPlayTerm(id, now) && now.speaker == 3) {
            now.speaker = reading;
            cache->updatePlayTerm(&now);
        }
        updateRowById(id);
    }
    if (busy)
        NxModal::message(NxTipsInfo::speakerCheckBusyText(), 1);
}

// The three settings dialogs send nothing themselves: what they return is sent here, one
// request per terminal; the cache keeps a change only when the server accepted it.
void NxPlayerInfoForm::defaultSetClicked()
{
    NxTerDefaultSetCtr dialog;
    dialog.setTerminals();
    if (!NxModal::exec(dialog))
        return;
    NxManageCenter* centre = manageCenter();
    sendEach(dialog.resultList, [centre](const NxTerminal& t) {
        return NxPlayTermListMgr::instance()->modPlayTerm(centre, &t);
    });
}

void NxPlayerInfoForm::tcpModeClicked()
{
    NxSetTCPForm dialog(1);
    if (!NxModal::exec(dialog))
        return;
    NxManageCenter* centre = manageCenter();
    sendEach(dialog.resultList, [centre](const NxTerminal& t) {
        return NxPlayTermListMgr::instance()->modPlayTerm(centre, &t);
    });
}

void NxPlayerInfoForm::ampTmptSetClick()
{
    NxSetAmpFormCtr dialog;
    dialog.listTerminals();
    if (!NxModal::exec(dialog))
        return;
    NxManageCenter* centre = manageCenter();
    sendEach(dialog.resultList, [centre](const NxTerminal& t) {
        return NxPlayTermListMgr::instance()->setAmpConfig(centre, &t);
    });
}

void NxPlayerInfoForm::sendEach(const QList<NxTerminal>& terminals, const std::function<int(const NxTerminal&)>& send)
{
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    QStringList deleted;
    bool refused = false;
    bool unanswered = false;
    for (const NxTerminal& terminal : terminals) {
        // A terminal the server deleted while an earlier one was sent is not sent, or it would
        // be brought back.
        NxTerminal held;
        if (!cache->getPlayTerm(terminal.terminalId, held)) {
            deleted << localToQString(terminal.name.c_str());
            continue;
        }
        const int result = send(terminal);
        unanswered = result == NxUnanswered::NoAnswer || unanswered;
        refused = (result != 0 && result != NxUnanswered::NoAnswer) || refused;
    }
    if (!deleted.isEmpty())
        NxModal::message(NxDeletedWatch::memberDeletedText(deleted.join(QStringLiteral(", "))), 1);
    // The dialog closed as if its values were set: a refusal is told once.
    if (refused)
        NxModal::message(tr("Setting Error!"), 1);
    if (unanswered)
        NxUnanswered::tell(NxUnanswered::NoAnswer, QString(), [this] { rereadKeepingSelection(); });
}

void NxPlayerInfoForm::setSpeakerEn()
{
}

void NxPlayerInfoForm::offAmpSet()
{
    m_ampTimer->stop();
}
