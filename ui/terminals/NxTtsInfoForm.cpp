/*
 * Shows the cached text-to-speech units in a table and lets the operator delete or rename them.
 * The constructor hands the shared table controller its cell texts and cache calls, and the slots
 * mostly pass on to it. Changes travel through the cache: a delete or rename is sent there, and
 * the cache's signals then bring the table up to date. Renaming runs a modal dialog whose OK
 * commits through a record edit, so a change made elsewhere meanwhile is merged.
 */
#include "ui/terminals/NxTtsInfoForm.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxTtsListMgr.h"
#include "ui/base/BaseSetNameDialog.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/terminals/NxTermMerge.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxTerminalPageSupport.h"

#include "ui_fCommonTableForm.h"

namespace {

// Has to match the context given in the table below, under which the texts are extracted for
// translation.
const char* const Context = "NxTtsInfoForm";

// Indexed by state, so the order is fixed: entry 3 is "Working". The first entry also serves as
// the fallback.
const char* const StateTexts[] = {
    QT_TRANSLATE_NOOP("NxTtsInfoForm", "Off Line"),
    QT_TRANSLATE_NOOP("NxTtsInfoForm", "Idle"),
    QT_TRANSLATE_NOOP("NxTtsInfoForm", "Begin Work"),
    QT_TRANSLATE_NOOP("NxTtsInfoForm", "Working"),
    QT_TRANSLATE_NOOP("NxTtsInfoForm", "End Work"),
};

} // namespace

// The controller is built from the form object, so ui has to stay declared before m_table. The
// form's widgets exist only after setupUi, which therefore comes before any use of the controller.
NxTtsInfoForm::NxTtsInfoForm()
    : QWidget(nullptr)
    , ui(new Ui_fCommonTableForm)
    , m_table(*this, *ui)
{
    setObjectName(QStringLiteral("NxTtsInfoForm"));
    ui->setupUi(this);

    NxCommonTableLook look;
    look.title = tr("TTS List");
    look.headers = QStringList{NxTipsInfo::idText(), NxTipsInfo::nameText(), NxTipsInfo::statusText(),
                               NxTipsInfo::ipText()};
    m_table.applyLook(look);
    // Enabled while a row with an id is selected.
    ui->fEditBtn->setEnabled(false);

    NxTtsListMgr* cache = NxTtsListMgr::instance();
    m_table.readFrom(cache);
    m_table.cells = [](const NxTts& tts) {
        return QStringList{QString::number(tts.terminalId), localToQString(tts.name.c_str()), stateText(tts.status),
                           QString::fromStdString(tts.ip)};
    };
    // Column 0 is the id: the name is column 1.
    m_table.nameColumn = 1;
    // The controller calls these functions later, on a delete or a reread; they capture just the
    // cache pointer.
    m_table.remove = [cache](const NxTts& tts) { return cache->delTts(tts); };
    // The cache's TTsDeleted takes the row out.
    m_table.removeRowWhenDone = false;
    m_table.reread = [cache] { cache->requestTtsList(); };
    m_table.offLine = [](const NxTts& tts) { return nxDrawnOffLine(&stateText, tts.status); };
    m_table.deleteErrorText = tr("Delete Error!");

    connect(cache, &NxTtsListMgr::gotTTsList, this, &NxTtsInfoForm::showTtsList);
    connect(cache, &NxTtsListMgr::TTsDeleted, this, &NxTtsInfoForm::slot_delTts);
    connect(cache, &NxTtsListMgr::TTsChanged, this, &NxTtsInfoForm::updateTTs);
    connect(ui->fCommonTableWidget, &QTableWidget::itemSelectionChanged, this, &NxTtsInfoForm::ttsTableSelected);
    connect(ui->fDelBtn, &QPushButton::clicked, this, &NxTtsInfoForm::delTtsClicked);
    // The signal's row and column are dropped, and the slot works on the selected row as the edit
    // button does.
    connect(ui->fCommonTableWidget, &QTableWidget::cellDoubleClicked, this, &NxTtsInfoForm::slot_editTtsClicked);
    connect(ui->fEditBtn, &QPushButton::clicked, this, &NxTtsInfoForm::slot_editTtsClicked);
    // The signals are connected before the list is requested, so an answer finds its slot in
    // place. The refill after it shows what the cache already holds.
    visitList(*cache, [cache] { cache->requestTtsList(); }, tr("The TTS list could not be read from the server!"));
    showTtsList();
}

// Defined here because deleting the form needs its complete type, which the header only declares.
NxTtsInfoForm::~NxTtsInfoForm() = default;

QWidget* NxTtsInfoForm::widget()
{
    return this;
}

QTableWidget* NxTtsInfoForm::tableWidget()
{
    return ui->fCommonTableWidget;
}

// State 3 gives "Working", while 9 lies outside the table and gives "Off Line".
QString NxTtsInfoForm::stateText(int state)
{
    return nxLookupText(Context, StateTexts, state, StateTexts[0]);
}

void NxTtsInfoForm::showTtsList()
{
    m_table.refill();
}

void NxTtsInfoForm::slot_delTts(int id)
{
    m_table.removal(id);
}

void NxTtsInfoForm::updateTTs(int id)
{
    m_table.change(id);
}

void NxTtsInfoForm::updateRow(int row, int id)
{
    m_table.updateRow(row, id);
}

void NxTtsInfoForm::ttsTableSelected()
{
    // Off while no row is selected: a removal or a refill leaves a current row nobody chose.
    ui->fEditBtn->setEnabled(m_table.selectedId() != -1);
}

void NxTtsInfoForm::delTtsClicked()
{
    m_table.deleteSelected();
}

// Does nothing without a selected row or when the cache no longer has the unit. The lambdas
// capture locals by reference, which holds because the modal call keeps this function running
// until the dialog closes.
void NxTtsInfoForm::slot_editTtsClicked()
{
    const int id = m_table.selectedId();
    NxTts tts;
    if (id == -1 || !NxTtsListMgr::instance()->getTts(id, tts))
        return;
    BaseSetNameDialog dialog;
    dialog.setName(tts.name.c_str());
    NxTtsListMgr* cache = NxTtsListMgr::instance();
    auto* watch = new NxDeletedWatch(&dialog, id);
    watch->watchRecord(cache, &NxTtsListMgr::TTsDeleted);
    // The typed name goes onto the unit as the server holds it when the OK sends. The row is
    // redrawn by the cache's TTsChanged, which only an accepted rename brings; a refusal keeps
    // the dialog open with the typed name.
    const NxTts opening = tts;
    NxRecordEdit<NxTts> edit(tts);
    NxTermMerge::fields(edit);
    edit.setWatch(watch);
    edit.setCurrentHeld([cache, id](NxTts& out) { return cache->getTts(id, out); });
    edit.setSend([cache](NxTts& sent, int* cseq) { return cache->commitTts(sent, cseq); });
    edit.followAnswers();
    edit.setRefusedText(tr("Setting Error!"));
    edit.setReread([cache] { cache->requestTtsList(); });
    edit.setName([](const NxTts& t) { return QString::fromLocal8Bit(t.name.c_str()); });
    // The opening record with the dialog's current name, so the name is the one member that can
    // differ.
    const auto shown = [&] {
        NxTts mine = opening;
        mine.name = dialog.getName().toStdString();
        return mine;
    };
    // The starting point is read back through the dialog rather than taken from the record. If the
    // name field alters the text when it is set, that alone does not count as the operator's
    // change.
    edit.opened(shown());
    // Has to be set before the modal call, which returns only once the dialog has closed.
    dialog.setCommit([&] { return edit.commit(dialog, shown()); });
    NxModal::exec(dialog);
}
