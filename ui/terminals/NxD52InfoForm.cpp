/*
 * Draws the microphones held by NxD52ListMgr in a table and carries the operator's edits and
 * deletions back to that cache. The cache's list, change and removal signals reach slots that pass
 * the work to `rows`, which does the table handling; a change or removal brings only the id.
 * Editing opens NxD52SettingDialog with a commit function built here, which joins two record
 * edits: the microphone's settings first, then its key rows. Both edits share one deletion watch.
 */
#include "ui/terminals/NxD52InfoForm.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxD52ListMgr.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxD52SettingDialog.h"
#include "ui/terminals/NxBtnCallPair.h"
#include "ui/terminals/NxMicPageCells.h"

#include "ui_fCommonTableForm.h"

#include <QTableWidget>

namespace {
// Any value of 1 or more reads "Yes"; 0 and negative values read "No".
QString flagText(int value)
{
    return value >= 1 ? NxD52InfoForm::tr("Yes") : NxD52InfoForm::tr("No");
}
} // namespace

// `ui` is declared before `rows` in the class, so the form object exists when `rows` takes its
// reference. The widgets exist only after setupUi, which therefore precedes initWindow and
// initConnect. The first fill comes last, when the columns and cell texts are set up and the
// cache's signals are connected.
NxD52InfoForm::NxD52InfoForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_fCommonTableForm)
    , rows(*this, *ui)
{
    ui->setupUi(this);
    initWindow();
    initConnect();
    slot_showD52List();
}

// Defined here because QScopedPointer needs the complete form type to delete it, and the header
// only forward-declares that type.
NxD52InfoForm::~NxD52InfoForm() = default;

QWidget* NxD52InfoForm::widget()
{
    return this;
}

QTableWidget* NxD52InfoForm::tableWidget()
{
    return ui->fCommonTableWidget;
}

QString NxD52InfoForm::stateText(int status)
{
    return NxMicPageCells::stateText("NxD52InfoForm", status);
}

void NxD52InfoForm::initWindow()
{
    NxCommonTableLook look;
    look.title = tr("Call Mic");
    look.configText = tr("Call Config");
    look.showConfig = false;
    look.showNew = false;
    look.editText = tr("Attribute");
    // The headers, the strings returned by `cells` and the Column enum share one order. A column
    // moved in one of them must move in all three, or the state and IP updates land in the wrong
    // cells.
    look.headers = QStringList{NxTipsInfo::nameText(), NxTipsInfo::codeText(), NxTipsInfo::isAecText(),
                               NxTipsInfo::isPptText(), NxTipsInfo::statusText(), NxTipsInfo::ipText()};
    rows.applyLook(look);

    // The name comes first and the id second, so a microphone with id 7, aec 1 and ppt 0 gives
    // name, "7", "Yes", "No", state, IP.
    rows.cells = [](const NxMic& m) {
        return QStringList{localToQString(m.name.c_str()), QString::number(m.terminalId), flagText(m.aec),
                           flagText(m.ppt), stateText(m.status), QString::fromStdString(m.ip)};
    };
    // A change rewrites name, state and IP; code and flags keep what the row was drawn with.
    rows.follow(
        NxD52ListMgr::instance(), StateColumn, {NameColumn, StateColumn, IpColumn},
        [](const NxMic& m) { return NxD52ListMgr::instance()->delD52(m); }, tr("Delete Error!"),
        tr("The call microphone list could not be read from the server!"));
}

void NxD52InfoForm::initConnect()
{
    NxD52ListMgr* cache = NxD52ListMgr::instance();
    connect(cache, &NxD52ListMgr::gotD52List, this, &NxD52InfoForm::slot_showD52List);
    connect(cache, &NxD52ListMgr::d52Changed, this, &NxD52InfoForm::slot_updateD52Row);
    connect(cache, &NxD52ListMgr::d52Deleted, this, &NxD52InfoForm::slot_delD52Row);
    connect(ui->fEditBtn, &QPushButton::clicked, this, &NxD52InfoForm::slot_edit_clicked);
    connect(ui->fDelBtn, &QPushButton::clicked, this, &NxD52InfoForm::slot_delete_clicked);
    // A double click on an item takes the same path as the edit button.
    connect(ui->fCommonTableWidget, &QTableWidget::itemDoubleClicked, this, &NxD52InfoForm::slot_edit_clicked);
    connect(ui->fCommonTableWidget, &QTableWidget::itemClicked, this, &NxD52InfoForm::widget_item_clicked);
}

void NxD52InfoForm::addRow(const NxMic& mic)
{
    rows.addRow(mic);
}

void NxD52InfoForm::setRow(int row, const NxMic& mic)
{
    rows.setRow(row, mic);
}

void NxD52InfoForm::updateRow(int row, int id)
{
    rows.redraw(row, id);
}

void NxD52InfoForm::slot_showD52List()
{
    rows.refill();
}

void NxD52InfoForm::slot_updateD52Row(int id)
{
    rows.changed(id);
}

void NxD52InfoForm::slot_delD52Row(int id)
{
    rows.removal(id);
}

void NxD52InfoForm::slot_edit_clicked()
{
    NxD52ListMgr* cache = NxD52ListMgr::instance();
    // The callback prepares both edits and returns the function that the dialog's OK runs. The
    // watch is handed on by address and the returned function holds `dialog` and `mic` by
    // reference, so all three must outlive the dialog's run.
    rows.editCurrent<NxD52SettingDialog>(
        cache, &NxD52ListMgr::d52Deleted, [cache](NxD52SettingDialog& dialog, NxMic& mic, NxDeletedWatch& watch) {
            // Shared pointers keep both edits alive after this callback returns, because the
            // returned function holds copies. The same edits thus serve a second OK after a
            // refused one.
            std::shared_ptr<NxRecordEdit<NxMic>> settings = NxMicBasicFields::kindEdit(
                *cache, mic, &watch, [cache](const NxMic& sent, int* cseq) { return cache->modD52(sent, cseq); },
                tr("Setting Error!"));
            settings->followAnswers();
            NxMicBasicFields::fields(*settings);
            // The settings go on every OK, changed or not, while the server holds them as opened;
            // the key rows likewise.
            settings->setSendUnchanged(true);
            // The starting point is what the widgets show, not the raw record. A value that a
            // widget displays differently from what is stored is then not mistaken for an
            // operator's change.
            settings->opened(dialog.shownRecord());
            // The key rows have no notice: each OK reads them again, and the operator's changes go
            // onto them.
            auto keys = std::make_shared<NxKeyRowsEdit>(dialog.storedBtnCalls(), NxD52SettingDialog::targetKeys(),
                                                        NxD52SettingDialog::alarmKey());
            // The request asks the server for this microphone's rows, and the second function
            // fetches what the cache then holds.
            keys->readFrom(
                mic.terminalId, [cache](const NxMic* asked) { return cache->requestD52BtnCallList(asked); },
                [cache] { return cache->getD52BtnCallList(); });
            keys->setSend([cache](const std::vector<NxMicBtnCall>& rows) { return cache->modD52BtnCall(rows); });
            keys->setRefusedText(tr("Button Call Config Setting Error!"));
            keys->setSendUnchanged(true);
            keys->setWatch(&watch);
            // As with the settings, later changes are measured against the rows the widgets gave
            // at opening, while the rows stored on the server went to the constructor as the base.
            keys->opened(dialog.shownBtnCalls());
            // The key rows go only once the settings were taken, and only with the call
            // configuration on.
            return [&dialog, &mic, settings, keys] {
                // The && stops at the first failure: refused settings mean that no key rows are
                // sent. With the call configuration off, the result is that of the settings alone.
                // If the settings pass and the key rows fail, the result is false although the
                // settings have already gone out, and the next OK goes through both again. `mic`
                // and btnCallRows() are read when OK runs, after the dialog has filled them.
                return settings->commit(dialog, mic) &&
                       (!dialog.callConfigChecked() || keys->commit(dialog, dialog.btnCallRows()));
            };
        });
}

void NxD52InfoForm::slot_delete_clicked()
{
    rows.deleteSelected();
}

void NxD52InfoForm::widget_item_double_clicked(QTableWidgetItem*)
{
}

void NxD52InfoForm::widget_item_clicked(QTableWidgetItem*)
{
    // A click on any item turns both buttons on, whatever state its microphone is in.
    ui->fEditBtn->setEnabled(true);
    ui->fDelBtn->setEnabled(true);
}
