#include "ui/terminals/NxD54InfoForm.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxD54ListMgr.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/NxVolumeControl.h"
#include "ui/terminals/NxD54SettingDialog.h"
#include "ui/terminals/NxBtnCallPair.h"
#include "ui/terminals/NxMicBasicFields.h"
#include "ui/terminals/NxMicPageCells.h"
#include "ui/terminals/NxPlayerInfoForm.h"

#include "ui_fD54TableForm.h"

#include <QTableWidget>

namespace {
const char* const moveTexts[] = {
    QT_TRANSLATE_NOOP("NxD54InfoForm", "Left Move"),
    QT_TRANSLATE_NOOP("NxD54InfoForm", "Right Move"),
    QT_TRANSLATE_NOOP("NxD54InfoForm", "Up Move"),
    QT_TRANSLATE_NOOP("NxD54InfoForm", "Down Move"),
};
const int firstMoveMode = 2;
} // namespace

NxD54InfoForm::NxD54InfoForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_fD54TableForm)
    , rows(*this)
{
    ui->setupUi(this);
    initWindow();
    initConnect();
    slot_showD54List();
}

NxD54InfoForm::~NxD54InfoForm() = default;

QWidget* NxD54InfoForm::widget()
{
    return this;
}

QTableWidget* NxD54InfoForm::tableWidget()
{
    return ui->fCommonTableWidget;
}

QString NxD54InfoForm::stateText(int status)
{
    return NxMicPageCells::stateText("NxD54InfoForm", status);
}

QString NxD54InfoForm::switchModeText(int mode)
{
    return nxLookupText("NxD54InfoForm", moveTexts, mode - firstMoveMode, moveTexts[0]);
}

QString NxD54InfoForm::ledColorText(int color)
{
    switch (color) {
    case NxD54SettingDialog::Green: return tr("Green");
    case NxD54SettingDialog::Yellow: return tr("Yellow");
    default: return tr("Red");
    }
}

void NxD54InfoForm::initWindow()
{
    NxPlayerInfoForm::sliderStyleSheet(ui->fVolumeSlider, QStringLiteral("#FFFFFF"), QStringLiteral("#869FAB"),
                                       QStringLiteral("#869FAB"));
    ui->fEditBtn->setText(tr("Attribute"));
    ui->fConfigBtn->hide();
    ui->tableNameLable->setText(tr("Emergency Phone"));
    ui->tableNameLable->setStyleSheet(QStringLiteral("font: 9pt \"微软雅黑\";\ncolor:white"));

    NxCommonTableLook look;
    look.headers = QStringList{NxTipsInfo::nameText(), NxTipsInfo::codeText(), NxTipsInfo::statusText(),
                               QStringLiteral("广播音量"), NxTipsInfo::ipText(), tr("Move Mode"), tr("Color"),
                               tr("Text Content")};
    rows.applyLook(look);
    rows.cells = [](const NxMic& m) {
        return QStringList{localToQString(m.name.c_str()), QString::number(m.terminalId), stateText(m.status),
                           QString::number(m.broVol), QString::fromStdString(m.ip), switchModeText(m.switchMode),
                           ledColorText(m.ledColor), localToQString(m.ledTxt.c_str())};
    };
    // A change rewrites every cell but the code.
    rows.follow(
        NxD54ListMgr::instance(), StateColumn,
        {NameColumn, StateColumn, VolumeColumn, IpColumn, ModeColumn, ColorColumn, TextColumn},
        [](const NxMic& m) { return NxD54ListMgr::instance()->delD54(m); }, tr("Delete Error!"),
        tr("The LED microphone list could not be read from the server!"));
}

void NxD54InfoForm::initConnect()
{
    NxD54ListMgr* cache = NxD54ListMgr::instance();
    connect(cache, &NxD54ListMgr::gotD54List, this, &NxD54InfoForm::slot_showD54List);
    connect(cache, &NxD54ListMgr::d54Changed, this, &NxD54InfoForm::slot_updateD54Row);
    connect(cache, &NxD54ListMgr::d54Deleted, this, &NxD54InfoForm::slot_delD54Row);
    connect(ui->fEditBtn, &QPushButton::clicked, this, &NxD54InfoForm::slot_edit_clicked);
    connect(ui->fDelBtn, &QPushButton::clicked, this, &NxD54InfoForm::slot_delete_clicked);
    connect(ui->fCommonTableWidget, &QTableWidget::itemDoubleClicked, this, &NxD54InfoForm::slot_edit_clicked);
    connect(ui->fCommonTableWidget, &QTableWidget::itemClicked, this, &NxD54InfoForm::widget_item_clicked);
    connect(ui->fAddVolumnBtn, &QPushButton::released, this, &NxD54InfoForm::addVolumnReleased);
    connect(ui->fAddVolumnBtn, &QPushButton::pressed, this, &NxD54InfoForm::addVolumnPressed);
    connect(ui->fDecVolumnBtn, &QPushButton::pressed, this, &NxD54InfoForm::decVolumnPressed);
    connect(ui->fDecVolumnBtn, &QPushButton::released, this, &NxD54InfoForm::decVolumnReleased);
    // The volume bar: the shared control runs both timers and watches the slider's releases.
    volume = new NxVolumeControl(ui->fVolumeSlider, [this](int v) { applyVolumeToSelection(v); }, this);
    connect(ui->fVolumeSlider, &QSlider::valueChanged, this, &NxD54InfoForm::slot_sliderChanged);
}

void NxD54InfoForm::addRow(const NxMic& mic)
{
    rows.addRow(mic);
}

void NxD54InfoForm::setRow(int row, const NxMic& mic)
{
    rows.setRow(row, mic);
}

void NxD54InfoForm::updateRow(int row, int id)
{
    rows.redraw(row, id);
}

void NxD54InfoForm::slot_showD54List()
{
    rows.refill();
}

void NxD54InfoForm::slot_updateD54Row(int id)
{
    rows.changed(id);
    // The slider follows what the server holds for the microphone it shows (a late answer, the
    // list read again), unless the operator is working it.
    if (volume && !volume->settling() && !volume->repeating() && id == currentMicId())
        showHeldVolume();
}

int NxD54InfoForm::currentMicId()
{
    return itemId(tableWidget()->currentRow(), NameColumn);
}

void NxD54InfoForm::showHeldVolume()
{
    NxMic mic;
    const int id = currentMicId();
    if (id != -1 && NxD54ListMgr::instance()->getD54(id, mic))
        ui->fVolumeSlider->setValue(mic.broVol);
}

void NxD54InfoForm::slot_delD54Row(int id)
{
    rows.removal(id);
}

void NxD54InfoForm::slot_edit_clicked()
{
    NxD54ListMgr* cache = NxD54ListMgr::instance();
    rows.editCurrent<NxD54SettingDialog>(
        cache, &NxD54ListMgr::d54Deleted, [cache](NxD54SettingDialog& dialog, NxMic& mic, NxDeletedWatch& watch) {
            // Each request carries the fields it does not set as the server holds them: the cache
            // takes the whole record a request sends.
            std::shared_ptr<NxRecordEdit<NxMic>> settings = NxMicBasicFields::kindEdit(
                *cache, mic, &watch, [cache](const NxMic& sent, int* cseq) { return cache->modD54(sent, 0, cseq); },
                tr("Setting Error!"));
            settings->followAnswers();
            NxMicBasicFields::fields(*settings);
            // The settings go on every OK, changed or not, while the server holds them as opened;
            // the key rows likewise.
            settings->setSendUnchanged(true);
            settings->opened(dialog.shownRecord());
            std::shared_ptr<NxRecordEdit<NxMic>> led = NxMicBasicFields::kindEdit(
                *cache, mic, &watch, [cache](const NxMic& sent, int* cseq) { return cache->modD54(sent, 1, cseq); },
                tr("Led Config Setting Error!"));
            led->followAnswers();
            NxMicBasicFields::ledFields(*led);
            led->opened(dialog.shownRecord());
            // The key row has no notice: each OK reads it again, and the operator's change goes
            // onto it.
            auto keys = std::make_shared<NxKeyRowsEdit>(dialog.storedBtnCalls(), dialog.targetKeys());
            keys->readFrom(
                mic.terminalId, [cache](const NxMic* asked) { return cache->requestD54BtnCallList(asked); },
                [cache] { return cache->getD54BtnCallList(); });
            keys->setSend([cache](const std::vector<NxMicBtnCall>& rows) { return cache->modD54BtnCall(rows.front()); });
            keys->setRefusedText(tr("Button Call Config Setting Error!"));
            keys->setSendUnchanged(true);
            keys->setWatch(&watch);
            keys->opened(dialog.shownBtnCalls());
            // In this order, each only once the one before was taken: the settings, the key row
            // (with the call configuration on), the LED settings.
            return [&dialog, &mic, settings, keys, led] {
                return settings->commit(dialog, mic) &&
                       (!dialog.callConfigChecked() || keys->commit(dialog, {dialog.btnCallRow()})) &&
                       led->commit(dialog, mic);
            };
        });
}

void NxD54InfoForm::slot_delete_clicked()
{
    rows.deleteSelected();
}

void NxD54InfoForm::widget_item_double_clicked(QTableWidgetItem*)
{
}

void NxD54InfoForm::widget_item_clicked(QTableWidgetItem*)
{
    ui->fEditBtn->setEnabled(true);
    ui->fDelBtn->setEnabled(true);
    const QTableWidgetItem* cell = tableWidget()->item(tableWidget()->currentRow(), VolumeColumn);
    if (cell)
        ui->fVolumeSlider->setValue(static_cast<int>(cell->text().toUInt()));
}

void NxD54InfoForm::addVolumnReleased()
{
    volume->release();
}

void NxD54InfoForm::addVolumnPressed()
{
    volume->press(+1);
}

void NxD54InfoForm::decVolumnPressed()
{
    volume->press(-1);
}

void NxD54InfoForm::decVolumnReleased()
{
    volume->release();
}

void NxD54InfoForm::doChangeVol()
{
    applyVolumeToSelection(ui->fVolumeSlider->value());
}

void NxD54InfoForm::slot_sliderChanged(int volumn)
{
    volume->sliderChanged(volumn);
}

void NxD54InfoForm::applyVolumeToSelection(int v)
{
    // Ids first: each request processes events, and a list notice may redraw the rows meanwhile.
    QList<int> ids;
    for (const QTableWidgetItem* item : tableWidget()->selectedItems()) {
        if (item->column() != VolumeColumn)
            continue;
        const int id = itemId(item->row(), NameColumn);
        if (id != -1 && !ids.contains(id))
            ids << id;
    }
    for (int id : ids)
        setRowVolume(id, v);
}

void NxD54InfoForm::setRowVolume(int id, int v)
{
    NxD54ListMgr* cache = NxD54ListMgr::instance();
    std::shared_ptr<NxRecordEdit<NxMic>>& edit = volumeEdits[id];
    // The row's edit opens over the record the row shows now; one whose send is unanswered
    // stays, so that the server's record settles it first.
    if (!edit || !edit->unanswered()) {
        // A row whose microphone the cache no longer holds was deleted, its removal notice not
        // yet here: the edit tells it and sends nothing.
        NxMic shown;
        shown.terminalId = id;
        cache->getD54(id, shown);
        edit = NxMicBasicFields::kindEdit(
            *cache, shown, nullptr, [cache](const NxMic& sent, int*) { return cache->modD54(sent, 2); }, tr("Setting Error!"));
        NxMicBasicFields::volumeField(*edit);
        auto* watch = new NxDeletedWatch(edit.get(), id);
        watch->watchRecord(cache, &NxD54ListMgr::d54Deleted);
        edit->setWatch(watch);
    }
    // Held here as well: the send runs an event loop, in which another action may replace the
    // row's edit.
    const std::shared_ptr<NxRecordEdit<NxMic>> acting = edit;
    if (!acting->act([v](NxMic& mic) { mic.broVol = v; })) {
        // The slider shows again what the server holds (after a time-out: as read again).
        showHeldVolume();
        return;
    }
    const int row = findRowById(id);
    if (row >= 0 && tableWidget()->item(row, VolumeColumn))
        NxCommonTableDetail::setCell(tableWidget(), row, VolumeColumn, QString::number(v), v);
    ui->fVolumeSlider->setValue(v);
}
